#pragma once
// Time sources. The game reads a monotonic millisecond clock for its deadlines
// (shop timer, countdowns, frame gaps) and the wall date for stamps; tests
// replace the clock with a manual one they move by hand.

#include <QDateTime>
#include <QElapsedTimer>

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started; never goes backwards.
    virtual qint64 msec() const = 0;
    double seconds() const { return double(msec()) / 1000.0; }
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

class SteadyClock final : public Clock
{
public:
    SteadyClock() { _timer.start(); }
    qint64 msec() const override { return _timer.elapsed(); }

private:
    QElapsedTimer _timer;
};

class ManualClock final : public Clock
{
public:
    qint64 msec() const override { return _now; }
    QDateTime now() const override { return _date.addMSecs(_now); }
    void advance(qint64 ms) { _now += ms > 0 ? ms : 0; }
    void set(qint64 ms) { _now = ms > _now ? ms : _now; }
    void set_date(const QDateTime& d) { _date = d; }

private:
    qint64 _now = 0;
    QDateTime _date = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
};

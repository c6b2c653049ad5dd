#pragma once
// The pacer owns the waits inside long sequences (combat steps, countdowns,
// fades). In the program a wait is a real timer, divided by the battle speed
// when it is a scaled wait and stretched by the hit-stop time scale. In tests
// (instant mode) every wait completes at once and is recorded, so a whole
// match runs in milliseconds on the same code path and tests can read the
// timings that were asked for.

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class Pacer : public QObject
{
    Q_OBJECT
public:
    enum class Scale { Scaled, Unscaled };
    enum class Mode { RealTime, Instant };

    struct Record
    {
        double seconds;       // game seconds asked for
        Scale scale;
        double real_seconds;  // wall time it would take (or took) at that moment
        QString tag;          // optional label the caller gave
    };

    explicit Pacer(Mode mode = Mode::RealTime, QObject* parent = nullptr);

    Mode mode() const { return _mode; }
    void set_mode(Mode m) { _mode = m; }

    // Scaled waits are divided by this (the match screen sets it from the
    // "battle_speed" setting times 1.61 when it opens).
    double battle_speed() const { return _battle_speed; }
    void set_battle_speed(double s) { _battle_speed = s > 0.0 ? s : 1.0; }

    // The game's only speed change: the hit-stop runs the world at 0.1.
    double time_scale() const { return _time_scale; }
    void set_time_scale(double s) { _time_scale = s > 0.0 ? s : 1.0; }

    // Wall seconds a wait of `seconds` takes right now.
    double real_seconds(double seconds, Scale scale) const;

    // Wait `seconds` of game time. Instant mode returns a finished task.
    QCoro::Task<> wait(double seconds, Scale scale = Scale::Scaled, QString tag = {});

    // Record of every wait asked for since the last clear.
    const QList<Record>& recorded() const { return _recorded; }
    void clear_record() { _recorded.clear(); }
    bool record_enabled() const { return _record; }
    void set_record_enabled(bool on) { _record = on; }

    // Restores the time scale when it leaves scope, on every exit path.
    class TimeScaleGuard
    {
    public:
        TimeScaleGuard(Pacer* p, double scale) : _p(p), _old(p->time_scale()) { p->set_time_scale(scale); }
        ~TimeScaleGuard() { _p->set_time_scale(_old); }
        TimeScaleGuard(const TimeScaleGuard&) = delete;
        TimeScaleGuard& operator=(const TimeScaleGuard&) = delete;

    private:
        Pacer* _p;
        double _old;
    };

private:
    Mode _mode;
    double _battle_speed = 1.0;
    double _time_scale = 1.0;
    bool _record = true;
    QList<Record> _recorded;
};

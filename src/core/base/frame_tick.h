#pragma once
// The frame tick: about sixty times a second in the program (driven by a
// timer against the clock), by hand in tests. Per-frame work listens to
// `frame` in connection order; `defer` runs a call at the next frame, which
// is how "at the end of this frame" and "one frame later" steps are made.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class Clock;

class FrameTick : public QObject
{
    Q_OBJECT
public:
    explicit FrameTick(Clock* clock, QObject* parent = nullptr);

    // Start the program's own frame timer (about 60 per second).
    void start();
    void stop();
    bool running() const { return _timer.isActive(); }

    // Run one frame by hand: emits `frame` with `delta` seconds, then runs
    // the calls that were deferred before this frame began.
    void tick(double delta);

    // Run `fn` at the next frame, unless `owner` is gone by then.
    void defer(QObject* owner, std::function<void()> fn);

    quint64 frame_count() const { return _frames; }

signals:
    void frame(double delta);

private:
    void on_timer();

    Clock* _clock;
    QTimer _timer;
    qint64 _last_ms = -1;
    quint64 _frames = 0;
    struct Deferred { QPointer<QObject> owner; bool has_owner; std::function<void()> fn; };
    QList<Deferred> _deferred;
};

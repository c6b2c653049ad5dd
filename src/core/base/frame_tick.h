#pragma once
// The frame tick: about sixty times a second in the program (driven by a
// timer against the clock), by hand in tests. Per-frame work listens to
// `frame` in connection order; `defer` runs a call at the next frame, which
// is how "at the end of this frame" and "one frame later" steps are made.
//
// While its own timer runs, the frame tick is also Qt's animation clock:
// every running animation steps inside the frame, before `frame`, so what
// the game and the animations change in one frame is repainted once, not
// in two passes a few milliseconds apart.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class Clock;
class FrameAnimationDriver;

class FrameTick : public QObject
{
    Q_OBJECT
public:
    explicit FrameTick(Clock* clock, QObject* parent = nullptr);
    ~FrameTick() override;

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

    // Whether looks that move in coarse steps (a sweep's thirty steps a
    // second, a pulse's colours, the drifting particles) may take their next
    // step in this frame. While the timer runs that is every other frame, so
    // the steps of every such look fall in the same frames and share their
    // repaints; each look still moves at its own pace, a step at most one
    // frame late. Ticked by hand, every frame is one.
    bool look_step() const { return !running() || _frames % 2 == 0; }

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
    std::unique_ptr<FrameAnimationDriver> _animations;
};

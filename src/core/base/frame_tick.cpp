#include "core/base/frame_tick.h"

#include "core/base/clock.h"

#include <QAnimationDriver>

// Qt's animation clock driven by the frame tick: Qt starts it while any
// animation runs and stops it when the last one ends; each frame advances it
// once. Its time is Qt's own (the wall time since it started).
class FrameAnimationDriver : public QAnimationDriver
{
public:
    void step()
    {
        if (isRunning())
            advance();
    }
};

FrameTick::FrameTick(Clock* clock, QObject* parent) : QObject(parent), _clock(clock)
{
    setObjectName(QStringLiteral("FrameTick"));
    _timer.setInterval(16);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &FrameTick::on_timer);
}

FrameTick::~FrameTick() { stop(); }

void FrameTick::start()
{
    _last_ms = _clock ? _clock->msec() : -1;
    _timer.start();
    if (!_animations) {
        _animations = std::make_unique<FrameAnimationDriver>();
        _animations->install();
    }
}

void FrameTick::stop()
{
    _timer.stop();
    if (_animations) {
        _animations->uninstall();
        _animations.reset();
    }
}

void FrameTick::on_timer()
{
    const qint64 now = _clock ? _clock->msec() : 0;
    const double delta = _last_ms < 0 ? 0.016 : double(now - _last_ms) / 1000.0;
    _last_ms = now;
    tick(delta);
}

void FrameTick::tick(double delta)
{
    ++_frames;
    // Calls deferred during this frame wait for the next one.
    QList<Deferred> due;
    due.swap(_deferred);
    // The animations step first: what they and the frame's work change is
    // then repainted in one pass.
    if (_animations)
        _animations->step();
    emit frame(delta);
    for (Deferred& d : due) {
        if (d.has_owner && d.owner.isNull())
            continue;
        d.fn();
    }
}

void FrameTick::defer(QObject* owner, std::function<void()> fn)
{
    _deferred.append({QPointer<QObject>(owner), owner != nullptr, std::move(fn)});
}

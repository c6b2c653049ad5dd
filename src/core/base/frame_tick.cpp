#include "core/base/frame_tick.h"

#include "core/base/clock.h"

FrameTick::FrameTick(Clock* clock, QObject* parent) : QObject(parent), _clock(clock)
{
    setObjectName(QStringLiteral("FrameTick"));
    _timer.setInterval(16);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &FrameTick::on_timer);
}

void FrameTick::start()
{
    _last_ms = _clock ? _clock->msec() : -1;
    _timer.start();
}

void FrameTick::stop() { _timer.stop(); }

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

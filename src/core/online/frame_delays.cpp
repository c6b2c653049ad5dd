#include "core/online/frame_delays.h"

#include "core/base/frame_tick.h"

namespace {
// A frame's time is summed from deltas, so a wait of 5.0 s reached by
// frames of 1/60 s must not miss its frame by a rounding error.
constexpr double kEpsilon = 1e-9;
} // namespace

FrameDelays::FrameDelays(FrameTick* frames, QObject* parent) : QObject(parent), _frames(frames) {}

void FrameDelays::after(double seconds, std::function<void()> fn)
{
    _waits.append({seconds, std::move(fn)});
    listen(true);
}

void FrameDelays::clear()
{
    ++_generation;
    _waits.clear();
    listen(false);
}

void FrameDelays::listen(bool on)
{
    if (on && !_connection && _frames)
        _connection = connect(_frames, &FrameTick::frame, this, &FrameDelays::on_frame);
    else if (!on && _connection)
        disconnect(_connection);
    if (!on)
        _connection = {};
}

void FrameDelays::on_frame(double delta)
{
    // Take the due waits out first: a wait's call may ask for new waits
    // (they start counting at the next frame) or clear them all.
    QList<std::function<void()>> due;
    for (qsizetype i = 0; i < _waits.size();) {
        _waits[i].remaining -= delta;
        if (_waits[i].remaining <= kEpsilon) {
            due.append(std::move(_waits[i].fn));
            _waits.removeAt(i);
        } else {
            ++i;
        }
    }
    if (_waits.isEmpty())
        listen(false);
    QPointer<FrameDelays> self(this);
    const quint64 generation = _generation;
    for (auto& fn : due) {
        if (!self || _generation != generation)
            return;
        fn();
    }
}

/*
 * Turns a requested length of game time into a timer wait, logging it first so that instant mode
 * leaves a record as well.
 */
#include "core/base/pacer.h"

#include <chrono>
#include <cmath>
#include <qcoro/qcorotimer.h>

Pacer::Pacer(Mode mode, QObject* parent) : QObject(parent), _mode(mode)
{
    setObjectName(QStringLiteral("Pacer"));
}

double Pacer::real_seconds(double seconds, Scale scale) const
{
    // The negated test catches NaN too, which would pass a plain check for zero or less.
    if (!(seconds > 0.0))
        return 0.0;
    double s = seconds;
    if (scale == Scale::Scaled)
        s /= _battle_speed;
    return s / _time_scale;
}

QCoro::Task<> Pacer::wait(double seconds, Scale scale, QString tag)
{
    const double real = real_seconds(seconds, scale);
    if (_record) {
        if (_recorded.size() >= 100000)
            _recorded.clear();
        _recorded.append({seconds, scale, real, tag});
    }
    if (_mode == Mode::Instant || real <= 0.0)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(qint64(std::lround(real * 1000.0))));
}

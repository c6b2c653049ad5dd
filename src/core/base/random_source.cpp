/*
 * Draws come from the script while it lasts, then from the engine.
 */
#include "core/base/random_source.h"

#include <algorithm>
#include <cmath>

double RandomSource::randf()
{
    if (!_script.isEmpty()) {
        const double v = _script.dequeue();
        return std::clamp(v, 0.0, std::nextafter(1.0, 0.0));
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(_engine);
}

int RandomSource::randi_range(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    // For 1 to 6, a draw of 0.5 gives offset 3 and result 4.
    const double span = double(hi) - double(lo) + 1.0;
    const int offset = int(std::floor(randf() * span));
    return lo + std::min(offset, hi - lo);
}

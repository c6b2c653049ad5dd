#pragma once
// Comparing pictures in the tests: how far apart two pictures are, for
// drawings that may round a level or so differently.

#include <QImage>
#include <algorithm>
#include <cstdlib>

// The largest difference of any colour channel of any pixel (255 when the
// sizes differ); `with_alpha` counts the alpha channel as well.
inline int max_channel_difference(const QImage& a, const QImage& b, bool with_alpha = false)
{
    if (a.size() != b.size())
        return 255;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), with_alpha ? std::abs(qAlpha(p) - qAlpha(q)) : 0});
        }
    return worst;
}

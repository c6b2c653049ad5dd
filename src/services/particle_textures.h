#pragma once
// Small soft particle images drawn in memory (ARGB, 8 bits per channel) and
// cached for the whole run by kind, size and colour. The match screen's
// particle effects and the main menu's embers use them.

#include <QColor>
#include <QImage>

class ParticleTextures
{
public:
    static QImage soft_circle(int size = 16, const QColor& color = Qt::white);
    static QImage star_spark(int size = 16, const QColor& color = Qt::white);
    static QImage smoke_puff(int size = 16, const QColor& color = Qt::white);

    // Number of cached images (never emptied).
    static int cache_size();
};

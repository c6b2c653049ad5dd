#include "ui/match/particle_floor.h"

#include "ui/match/atmosphere.h"

#include <cstring>

bool ParticleFloor::follow(const QImage& backdrop, QPoint origin, QSize size, qreal dpr)
{
    const bool fits = dpr == 1.0 && !size.isEmpty() && backdrop.format() == QImage::Format_RGB32
                      && QRect(origin, backdrop.size()).contains(QRect(QPoint(0, 0), size));
    // While the backdrop moves (the parallax following the pointer) every
    // repaint is a whole new floor: painting it directly costs less than
    // building the floor first. It is kept again once the backdrop holds
    // still for a repaint.
    const bool still = backdrop.cacheKey() == _backdrop.cacheKey() && origin == _origin && size == _size;
    _backdrop = backdrop;
    _origin = origin;
    _size = size;
    if (!fits || !still) {
        _image = {};
        _stale = {};
        return false;
    }
    if (_image.isNull()) {
        // Starting over: all of it stale, filled as the repaints reach it.
        _image = QImage(size, QImage::Format_RGB32);
        _stale = QRegion(QRect(QPoint(0, 0), size));
    }
    return true;
}

void ParticleFloor::mark(const QRegion& area)
{
    // A floor not kept starts over, all of it stale, when it is kept again.
    if (!_image.isNull())
        _stale += area & _image.rect();
}

void ParticleFloor::refresh(const QRegion& area, const QList<AmbientEmitter*>& emitters, bool glow)
{
    const QRegion todo = _stale & area & _image.rect();
    if (todo.isEmpty())
        return;
    _stale -= todo;
    // The backdrop again, then the particles as they are drawn now.
    for (const QRect& r : todo)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(reinterpret_cast<quint32*>(_image.scanLine(y)) + r.left(),
                        reinterpret_cast<const quint32*>(_backdrop.constScanLine(y - _origin.y())) + (r.left() - _origin.x()),
                        std::size_t(r.width()) * sizeof(quint32));
    for (const AmbientEmitter* e : emitters)
        e->blend_into(_image, todo, glow);
}

#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRegion>
#include <QSize>

class AmbientEmitter;

// The screen's floor: the backdrop where the parallax puts it with the
// particles blended in, kept between repaints at one device pixel per pixel.
// A repaint copies it; only what a particle step marked stale is blended
// again, when a repaint reaches it, so a repaint of something else (a card's
// sweep) costs the particles nothing. A floor that no longer matches the
// backdrop, its offset or the screen's size starts over, all of it stale,
// once the backdrop holds still.
class ParticleFloor
{
public:
    // Follows `backdrop` at `origin` on a screen of `size` pixels, `dpr`
    // device pixels each. False (and nothing kept) where the floor cannot
    // stand for the backdrop: a fractional or scaled screen, a backdrop
    // that leaves part of the screen bare, or one that moved since the last
    // call (the screen then paints the backdrop and particles itself).
    bool follow(const QImage& backdrop, QPoint origin, QSize size, qreal dpr);
    // The particles changed their pixels inside `area` (of which only what
    // lies on the screen is kept).
    void mark(const QRegion& area);
    // Brings what is stale inside `area` up to date with the particles as
    // `emitters` draw them now.
    void refresh(const QRegion& area, const QList<AmbientEmitter*>& emitters, bool glow);
    const QImage& image() const { return _image; }
    const QRegion& stale() const { return _stale; }
    // The backdrop the floor shows (or was last asked to), and where its
    // corner lies on the screen.
    const QImage& backdrop() const { return _backdrop; }
    QPoint origin() const { return _origin; }

private:
    QImage _image; // null while not kept
    QRegion _stale;
    // What the last call to `follow` asked for; the kept floor's own.
    QImage _backdrop; // shared with the screen's kept backdrop
    QPoint _origin;
    QSize _size;
};

#pragma once
// A widget's own painting kept as a picture: painted once into a transparent
// picture of the widget's size, again only when what the painting depends on
// (the key) changes, and copied piece by piece into each repaint. A repaint
// that only passes over the widget (a mote drifting behind it) then costs a
// copy, not the painting: text shaped anew, an outline stroked, a rounded
// box filled through Qt's worker threads.

#include "ui/region_paint.h"

#include <QPainter>
#include <QImage>
#include <QRegion>
#include <QWidget>

template <class Key>
class KeptPicture
{
public:
    // Paints `paint(painter)` into the picture when the widget's size or the
    // key changed since the last time, then copies the parts of `region`
    // onto the widget.
    template <class Paint>
    void draw(QWidget* widget, const QRegion& region, const Key& key, Paint paint)
    {
        const qreal dpr = widget->devicePixelRatioF();
        const QSize size = widget->size() * dpr;
        if (size.isEmpty())
            return;
        if (_picture.size() != size || !(key == _key)) {
            _picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
            _picture.setDevicePixelRatio(dpr);
            _picture.fill(Qt::transparent);
            QPainter c(&_picture);
            paint(c);
            _key = key;
        }
        QPainter p(widget);
        region_paint::lay_on(p, _picture, region);
    }

private:
    QImage _picture;
    Key _key{};
};

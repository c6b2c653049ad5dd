#include "ui/widgets/kept_button.h"

#include "ui/region_paint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>
#include <cmath>

void BevelCache::paint(QPainter& p, QPushButton* button, const QStyleOptionButton& opt, const QTransform& t,
                       bool smooth)
{
    // The picture is made again whenever the state, the size, the sheet or
    // the face's transform change. A push button is its box, then its label.
    const qreal dpr = button->devicePixelRatioF();
    const Key key{opt.state, button->size(), dpr, t, button->styleSheet()};
    if (!(key == _key) || _picture.isNull()) {
        _key = key;
        _picture = QImage(button->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        _picture.setDevicePixelRatio(dpr);
        _picture.fill(Qt::transparent);
        QPainter q(&_picture);
        q.setTransform(t);
        q.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        button->style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &q, button);
    }
    p.resetTransform();
    region_paint::lay_on(p, _picture, QRect(QPoint(0, 0), button->size()));
    // The label is drawn over it each time, by the button's own painter: a
    // style sheet that gives the label only a size takes the rest of its
    // font from the painter's device, and a picture is not the button.
    p.setTransform(t);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    button->style()->drawControl(QStyle::CE_PushButtonLabel, &opt, &p, button);
}

KeptBoxButton::Look KeptBoxButton::look_now() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return {opt.state, size(),  devicePixelRatioF(),   styleSheet(),
            opt.text,  font(),  opt.icon.cacheKey(),   opt.palette.cacheKey(), look_extra()};
}

void KeptBoxButton::keep_picture()
{
    _picture_due = false;
    const Look look = look_now();
    // Drawn through an effect (a fade), the picture would keep the effect.
    if (look.size.isEmpty() || graphicsEffect())
        return;
    _picture = QImage(look.size * look.dpr, QImage::Format_ARGB32_Premultiplied);
    _picture.setDevicePixelRatio(look.dpr);
    _picture.fill(Qt::transparent);
    _drawing_picture = true;
    render(&_picture, QPoint(), QRegion(), QWidget::RenderFlags());
    _drawing_picture = false;
    _look = look;
}

void KeptBoxButton::paint_live(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    _bevel.paint(p, this, opt, {}, false);
}

void KeptBoxButton::paintEvent(QPaintEvent* event)
{
    if (!_keep_label) {
        paint_live(event);
        return;
    }
    // At a fractional scale a picture of whole device pixels would be laid
    // on a button of fractional ones a pixel or so off (notched borders,
    // and at the repaint's edges pixels left as they were): there the
    // button paints itself each time.
    const qreal dpr = devicePixelRatioF();
    const bool whole_pixels = dpr == std::floor(dpr);
    const Look look = look_now();
    if (whole_pixels && !_drawing_picture && !_picture.isNull() && !graphicsEffect() && look == _look) {
        QPainter p(this);
        region_paint::lay_on(p, _picture, event->region());
        return;
    }
    paint_live(event);
    if (!whole_pixels || _drawing_picture || _picture_due || graphicsEffect())
        return;
    const bool held = _live_known && look == _live_look;
    _live_look = look;
    _live_known = true;
    if (!held)
        return;
    // Rendered once this paint is over: a widget cannot be rendered from
    // inside its own paint event.
    _picture_due = true;
    QTimer::singleShot(0, this, &KeptBoxButton::keep_picture);
}

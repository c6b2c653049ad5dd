#include "ui/cards/art_crop.h"

#include "core/cards/database.h"
#include "core/world.h"

#include <cmath>

ArtCrop ArtCrop::for_card(const QString& card_id)
{
    ArtCrop c;
    const World* w = World::current();
    if (!w || !w->database)
        return c;
    const QVariantMap crop = w->database->get_card_art_crop(card_id);
    if (crop.isEmpty())
        return c;
    // A value that cannot place a picture (not a finite number, a zoom of
    // 0 or below) leaves that part of the crop as it is.
    const auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
    c.offset_x = finite(crop.value(QStringLiteral("offset_x")).toDouble(), 0.0);
    c.offset_y = finite(crop.value(QStringLiteral("offset_y")).toDouble(), 0.0);
    const double zoom = finite(crop.value(QStringLiteral("zoom"), 1.0).toDouble(), 1.0);
    c.zoom = zoom > 0.0 ? zoom : 1.0;
    return c;
}

QTransform ArtCrop::transform_for(const QRectF& art_window) const
{
    const QPointF centre = art_window.center();
    QTransform t;
    t.translate(centre.x() + offset_x, centre.y() + offset_y);
    t.scale(zoom, zoom);
    t.translate(-centre.x(), -centre.y());
    return t;
}

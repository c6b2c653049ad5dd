/*
 * Paints a round keyword badge, either from the picture the card art object supplies or, when that
 * is null, as a coloured disc with a glyph drawn over it. The picture is asked for at each paint,
 * so one that becomes ready later needs only a repaint, which the database's signal triggers once
 * the icon has been shown.
 */
#include "ui/widgets/keyword_icon.h"

#include "core/cards/database.h"
#include "core/world.h"
#include "services/card_art.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

// An open polyline along an arc of `points` points about `c`.
QPolygonF arc(QPointF c, double radius, double from, double to, int points)
{
    QPolygonF out;
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts the last point exactly on `to`, so at least two points are
        // needed. Angles grow clockwise on screen, since y points down.
        const double a = from + (to - from) * i / (points - 1);
        out << c + QPointF(std::cos(a) * radius, std::sin(a) * radius);
    }
    return out;
}

void line(QPainter& p, QPointF a, QPointF b) { p.drawLine(a, b); }

// Saves and restores the painter, so the pen and brush a glyph has set for its strokes survive a
// dot.
void dot(QPainter& p, QPointF c, double radius, const QColor& color)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, radius, radius);
    p.restore();
}

// Draws the glyph about the origin, so the caller must first move the painter to the badge's
// centre. The shapes stay within about 9 units of it, inside the disc. After `fill` there is no
// pen, so a stroke that follows has to call `pen` again.
void glyph(QPainter& p, KeywordIcon::Glyph g)
{
    using G = KeywordIcon::Glyph;
    const QColor white = QColor::fromRgbF(1, 1, 1, 0.95f);
    const auto pen = [&p, &white](double width, const QColor& c = {}) {
        p.setPen(QPen(c.isValid() ? c : white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };
    const auto fill = [&p, &white](const QPolygonF& poly) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawPolygon(poly);
    };
    switch (g) {
    case G::Crest:
        pen(2);
        p.drawPolygon(QPolygonF{{-7, -6}, {7, -6}, {7, 1}, {0, 8}, {-7, 1}});
        break;
    case G::Bars:
        pen(2.5);
        for (double y : {-4.0, 0.0, 4.0})
            line(p, {-6, y}, {6, y});
        break;
    case G::Snowflake:
        pen(1.5);
        // Six spokes 60 degrees apart; the second ends at about (3.5, 6.1).
        for (int i = 0; i < 6; ++i) {
            const double a = i * PI / 3;
            line(p, {0, 0}, {std::cos(a) * 7, std::sin(a) * 7});
        }
        break;
    case G::Droplet:
        dot(p, {0, 2}, 4, white);
        // The tip of the drop. Its base at y = 1 lies inside the circle, which is about 3.9 wide
        // to either side there against the triangle's 3.5, so no corners stick out.
        fill(QPolygonF{{0, -7}, {-3.5, 1}, {3.5, 1}});
        break;
    case G::SlashedEye:
        pen(1.5);
        p.drawPolyline(arc({0, 0}, 5, -0.6, 0.6, 12));
        p.drawPolyline(arc({0, 0}, 5, PI - 0.6, PI + 0.6, 12));
        dot(p, {0, 0}, 2, white);
        // The red slash comes last so that it crosses over the eye.
        pen(2, rgb(1, 0.3, 0.3));
        line(p, {-6, -6}, {6, 6});
        break;
    case G::Rings:
        pen(1.5);
        // drawPolygon closes the ring itself, so the 16 points stop one step short of a full turn;
        // going all the way round would repeat the first point.
        p.drawPolygon(arc({0, 0}, 3, 0, 2 * PI * 15 / 16, 16));
        p.drawPolyline(arc({0, 0}, 6, -0.8, 0.8, 8));
        p.drawPolyline(arc({0, 0}, 6, PI - 0.8, PI + 0.8, 8));
        break;
    case G::Slashes:
        pen(2);
        line(p, {-2, -7}, {-6, 7});
        line(p, {2, -7}, {6, 7});
        break;
    case G::Bolt:
        pen(2);
        p.drawPolyline(QPolygonF{{2, -8}, {-2, -1}, {2, -1}, {-2, 8}});
        break;
    case G::Charge:
        fill(QPolygonF{{-4, -6}, {-4, 6}, {6, 0}});
        pen(1.5);
        p.drawPolyline(arc({5, 0}, 4, -0.6, 0.6, 6));
        break;
    case G::Skull:
        pen(1.5);
        // From PI to 2 * PI the arc passes over the top, through (0, -6.5), and makes the dome of
        // the skull.
        p.drawPolyline(arc({0, -1}, 5.5, PI, 2 * PI, 16));
        dot(p, {-2.5, -2}, 1.5, QColor::fromRgbF(0, 0, 0, 0.8f));
        dot(p, {2.5, -2}, 1.5, QColor::fromRgbF(0, 0, 0, 0.8f));
        pen(1.5);
        line(p, {-3, 4}, {3, 4});
        pen(1);
        line(p, {-1, 4}, {-1, 6});
        line(p, {1, 4}, {1, 6});
        break;
    case G::Die:
        pen(1.5);
        p.drawRect(QRectF(-6, -6, 12, 12));
        dot(p, {-3, -3}, 1.5, white);
        dot(p, {3, 3}, 1.5, white);
        break;
    case G::Flask:
        pen(1.5);
        line(p, {-2, -7}, {-2, -2});
        line(p, {2, -7}, {2, -2});
        line(p, {-2, -2}, {-5, 6});
        line(p, {2, -2}, {5, 6});
        line(p, {-5, 6}, {5, 6});
        pen(1);
        line(p, {-3, 3}, {3, 3});
        break;
    case G::Dot:
        dot(p, {0, 0}, 3, white);
        break;
    }
}

// Null when there is no current world or it finds no CardArt object; the badge is then drawn by
// hand.
CardArt* card_art()
{
    World* w = World::current();
    return w ? qobject_cast<CardArt*>(w->find(QStringLiteral("CardArt"))) : nullptr;
}

} // namespace

// Keys must match the keyword's exact spelling, capitals and spaces included. Two keywords share
// the plain dot and are told apart by the colour of their disc alone.
const QHash<QString, KeywordIcon::Look> KeywordIcon::KW_COLORS = {
    {QStringLiteral("Guard"), {rgb(0.85, 0.7, 0.2), Glyph::Crest}},
    {QStringLiteral("Plating"), {rgb(0.7, 0.72, 0.74), Glyph::Bars}},
    {QStringLiteral("Frostbite"), {rgb(0.3, 0.7, 1.0), Glyph::Snowflake}},
    {QStringLiteral("Poison"), {rgb(0.3, 0.95, 0.15), Glyph::Droplet}},
    {QStringLiteral("Camouflage"), {rgb(0.6, 0.35, 0.85), Glyph::SlashedEye}},
    {QStringLiteral("Aura"), {rgb(0.4, 0.56, 0.9), Glyph::Rings}},
    {QStringLiteral("Cleave"), {rgb(0.9, 0.6, 0.1), Glyph::Slashes}},
    {QStringLiteral("Overdrive"), {rgb(0.85, 0.5, 0.2), Glyph::Bolt}},
    {QStringLiteral("Surge"), {rgb(0.2, 0.55, 0.85), Glyph::Charge}},
    {QStringLiteral("Last Stand"), {rgb(0.7, 0.35, 0.1), Glyph::Skull}},
    {QStringLiteral("Wager"), {rgb(0.88, 0.68, 0.15), Glyph::Die}},
    {QStringLiteral("Brew"), {rgb(0.78, 0.2, 0.78), Glyph::Flask}},
    {QStringLiteral("Compost"), {rgb(0.45, 0.6, 0.25), Glyph::Dot}},
    {QStringLiteral("Hatch"), {rgb(0.7, 0.35, 0.15), Glyph::Dot}},
};

// A keyword without an entry gets a grey disc with a dot, so a new keyword still shows something.
KeywordIcon::Look KeywordIcon::look_for(const QString& keyword)
{
    return KW_COLORS.value(keyword, Look{rgb(0.5, 0.5, 0.5), Glyph::Dot});
}

KeywordIcon::KeywordIcon(const QString& keyword, QWidget* parent) : QWidget(parent), _keyword(keyword)
{
    setObjectName(QStringLiteral("KeywordIcon"));
    setMinimumSize(int(ICON_SIZE), int(ICON_SIZE));
    resize(int(ICON_SIZE), int(ICON_SIZE));
    // Clicks and hovering pass through to the widget beneath the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An icon that was never shown holds an empty link, for which disconnect does nothing.
KeywordIcon::~KeywordIcon() { disconnect(_art_link); }

QImage KeywordIcon::picture() const
{
    CardArt* art = card_art();
    return art ? art->get_keyword_icon_texture(_keyword) : QImage();
}

// Works from its arguments and the size constants alone, without the icon's own state. The painter
// is restored on both ways out, so the caller's transform and hints are kept.
void KeywordIcon::paint_badge(QPainter& p, const QString& keyword, const QImage& picture)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture.isNull()) {
        p.drawImage(QRectF(0, 0, ICON_SIZE, ICON_SIZE), picture);
        p.restore();
        return;
    }
    p.translate(HALF, HALF);
    // The dark disc reaches one unit beyond the coloured one and shows as a thin rim around it.
    dot(p, {0, 0}, 13.5, QColor::fromRgbF(0, 0, 0, 0.6f));
    dot(p, {0, 0}, 12.5, look_for(keyword).disc);
    glyph(p, look_for(keyword).glyph);
    p.restore();
}

void KeywordIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint_badge(p, _keyword, picture());
}

void KeywordIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    World* w = World::current();
    // Every show comes through here, so an existing link is kept rather than doubled, which would
    // run the slot twice per signal. Without a world or database nothing is linked, and the next
    // show tries again.
    if (_art_link || !w || !w->database)
        return;
    _art_link = connect(w->database, &Database::decorative_art_ready, this, &KeywordIcon::on_art_ready);
}

void KeywordIcon::on_art_ready(const QString& key)
{
    // The signal carries the key of whichever art became ready, so only the icon whose own key
    // matches repaints.
    if (key == Database::keyword_icon_key(_keyword))
        update();
}

/*
 * Draws a spell card once, in a fixed layout, into a cached picture and then shows copies of it at
 * the size its zone gives, moved by the hover lift. A change of the card runs through
 * refresh_look, which refills the look and the art and empties the cache; the next paintEvent
 * finds it empty and has paint_face draw it anew. Whatever is baked into the picture (tint, frozen
 * marks) must empty the cache when it changes, while opacity and hover need just an update. Drags
 * paint their own preview through the same paint_face, and the pointer handlers pass clicks, drags
 * and tooltips on to the game.
 */
#include "ui/cards/spell_card_view.h"
#include "ui/region_paint.h"

#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "core/match_screen/game_manager.h"
#include "core/world.h"
#include "ui/cards/minion_card_view.h"
#include "ui/text_fit.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Used both to measure the name in refresh_look and to draw it in paint_face, so the two agree on
// its width. The spacing is in pixels, not a percentage of the letter width.
QFont display_font(int px, double spacing)
{
    UITheme::ensure_fonts();
    QFont f = UITheme::font(UITheme::font_display, px);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

} // namespace

SpellCardView::SpellCardView(SpellCard* card, QWidget* parent) : QWidget(parent), _card(card)
{
    setObjectName(QStringLiteral("SpellCardView"));
    setFixedSize(NATIVE + QSize(2 * MARGIN, 2 * MARGIN));
    setAttribute(Qt::WA_Hover);
    connect(card, &SpellCard::stats_changed, this, &SpellCardView::refresh_look);
    // The signal reports later changes; the first look has to be filled in here.
    refresh_look();
}

// Picks by length in characters: 10 still gets 16 px, 11 to 14 get 14 px, and from 15 on both size
// and spacing shrink.
SpellCardView::NameStyle SpellCardView::name_style(const QString& name)
{
    const auto n = name.size();
    if (n <= 10)
        return {16, 2};
    if (n <= 14)
        return {14, 2};
    return {12, 1};
}

void SpellCardView::refresh_look()
{
    if (!_card)
        return;
    _look.cost_text = _card->cost == 0 ? QStringLiteral("—") : QString::number(_card->cost);
    _look.kind_text = _card->is_brew() ? QStringLiteral("BREW") : QStringLiteral("CURIO");
    const NameStyle ns = name_style(_card->spell_name);
    _look.name_pixel_size = ns.pixel_size;
    _look.name_letter_spacing = ns.letter_spacing;
    // Cut here, once per name, to what its line shows: painting then only
    // narrows it, however long a name the server sent.
    _look.name_text = text_fit::narrowable(text_fit::capped(_card->spell_name, text_fit::CARD_NAME_CHARS).toUpper(),
                                           display_font(ns.pixel_size, ns.letter_spacing),
                                           name_box(NATIVE).width());
    // Capped before it goes to capitals, so the limit counts the card's own characters. It also
    // bounds the text that text_pixel_size lays out again for each size it tries.
    _look.ability_text = text_fit::capped(_card->ability_text, text_fit::CARD_TEXT_CHARS).toUpper();
    _art = MinionCardView::find_portrait(_card->spell_id);
    _look.has_art = !_art.isNull();
    _look.art_crop = ArtCrop::for_card(_card->spell_id);
    // A null picture is the sign for paintEvent to paint the face anew; without this the old look
    // would stay on screen.
    _face = {};
    update();
}

// Only the face scales, the margin stays: twice the native height gives twice the native width
// plus the same 2 * MARGIN. A height of 0 or less means the native size. The cache needs no
// emptying here, since paintEvent compares its size with the face's.
void SpellCardView::set_face_height(double height)
{
    // A unit's face of that height has this card's height here, with the
    // same room around it.
    const double k = height > 0 ? height / NATIVE.height() : 1.0;
    const QSize want(int(std::round(NATIVE.width() * k)) + 2 * MARGIN, int(std::round(NATIVE.height() * k)) + 2 * MARGIN);
    if (want != size())
        setFixedSize(want);
}

QRectF SpellCardView::face_rect() const
{
    return QRectF(MARGIN, MARGIN, width() - 2 * MARGIN, height() - 2 * MARGIN);
}

void SpellCardView::set_tint(const QColor& c)
{
    _tint = c;
    _face = {};
    update();
}

void SpellCardView::paintEvent(QPaintEvent* event)
{
    if (!_card)
        return;
    // The face is painted once and then copied, until the card or its tint
    // changes: the screen repaints small pieces of it often (particles), and
    // the hover lift only moves the copy.
    const qreal dpr = devicePixelRatioF();
    const QSize face = face_rect().size().toSize();
    // The picture's size counts device pixels, so a face of 100 by 140 at a ratio of 1.5 must be
    // 150 by 210. A resize or a move to a screen with another ratio therefore repaints it too.
    if (_face.isNull() || _face.size() != face * dpr) {
        _face = QPixmap(face * dpr);
        _face.setDevicePixelRatio(dpr);
        // A new pixmap's content is undefined; cleared, it lets the background show around the
        // rounded corners.
        _face.fill(Qt::transparent);
        {
            // The inner block ends this painter before the finished picture is read below.
            QPainter f(&_face);
            // Laid out at the usual size, drawn at the size the zone gives.
            f.scale(face.width() / double(NATIVE.width()), face.height() / double(NATIVE.height()));
            paint_face(f);
        }
        // Worked out once per painted picture and kept beside it, for opaque_face to map to the
        // widget.
        _opaque_core = region_paint::opaque_core(_face.toImage());
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The two dimmings multiply: a card dragged at 0.5 during a motion at 0.5 is drawn at 0.25.
    p.setOpacity(_drag_dim * _motion_opacity);
    const QTransform placed = _hover.transform(face_rect().topLeft(), 1.0);
    // At rest, undimmed: laid on over the whole repaint at once.
    if (region_paint::lay_on_moved(p, placed, _face, event->region()))
        return;
    // Piece by piece: see region_paint.
    region_paint::for_each_piece(p, event->region(), [this, &p, &placed](const QRect& piece) {
        region_paint::draw_moved(p, placed, _face, piece);
    });
}

// Empty unless the cached picture fits the present size and is drawn at full opacity; so it is
// empty between a change of the look and the next paint. The result follows the hover lift and is
// cut to the widget.
QRect SpellCardView::opaque_face() const
{
    const qreal dpr = devicePixelRatioF();
    if (!_card || _face.isNull() || _face.size() != face_rect().size().toSize() * dpr || _drag_dim * _motion_opacity < 1.0)
        return {};
    return region_paint::inside_mapped(_hover.transform(face_rect().topLeft(), 1.0), _opaque_core) & rect();
}

void SpellCardView::set_motion_opacity(double opacity)
{
    // Clamped before the comparison, so a value of 1.2 on a card already at 1.0 causes no repaint.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == _motion_opacity)
        return;
    _motion_opacity = opacity;
    update();
}

void SpellCardView::set_frozen_marks(bool on)
{
    if (_frozen == on)
        return;
    _frozen = on;
    _face = {};
    update();
}

// The three boxes share the 4 px inset and must be moved together. From the card's top the name
// takes 38 to 60, the art 62 to 112, and the text starts at 116 and takes what is left down to 4
// px above the inset edge.
QRectF SpellCardView::art_window(QSize card)
{
    const QRectF r = QRectF(QPointF(), QSizeF(card)).adjusted(4, 4, -4, -4);
    return {r.left() + 8, r.top() + 58, r.width() - 16, 50};
}

QRectF SpellCardView::name_box(QSize card)
{
    const QRectF r = QRectF(QPointF(), QSizeF(card)).adjusted(4, 4, -4, -4);
    return {r.left() + 6, r.top() + 34, r.width() - 12, 22};
}

QRectF SpellCardView::text_box(QSize card)
{
    const QRectF r = QRectF(QPointF(), QSizeF(card)).adjusted(4, 4, -4, -4);
    return {r.left() + 8, r.top() + 112, r.width() - 16, r.height() - 116};
}

// Tries 12, 11 and 10 and takes the first that fits; 9 is the floor and is not measured. The width
// is checked as well because a single long word cannot wrap. The flags must match those of the
// drawText in paint_face, or the measured layout is not the drawn one.
int SpellCardView::text_pixel_size(const QFont& font, QSizeF box, const QString& text)
{
    // The card's text at 12 px, smaller only as far as a long text needs to
    // fit its box, down to 9 px.
    QFont f = font;
    for (int px = 12; px > 9; --px) {
        f.setPixelSize(px);
        const QRectF need = QFontMetricsF(f).boundingRect(QRectF(QPointF(), box), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        if (need.height() <= box.height() && need.width() <= box.width())
            return px;
    }
    return 9;
}

void SpellCardView::paint_emblem(QPainter& p, const QRectF& r) const
{
    // The built-in picture of a spell without art: a glow in the card's
    // colour with a four-pointed star (a flask for a brew).
    const bool brew = _card->is_brew();
    const QColor hue = brew ? QColor(0xcc, 0x55, 0xcc) : QColor(0x7a, 0x8c, 0xe0);
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0, hue.darker(300));
    bg.setColorAt(1, QColor(0x12, 0x0e, 0x16));
    p.fillRect(r, bg);
    const QPointF c = r.center();
    QRadialGradient glow(c, r.height() * 0.7);
    glow.setColorAt(0, QColor(hue.red(), hue.green(), hue.blue(), 150));
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(r, glow);
    p.setPen(QPen(hue.lighter(150), 1.5));
    p.setBrush(hue.lighter(120));
    // All shapes scale with the window: at its height of 50, s is 17.
    const double s = r.height() * 0.34;
    if (brew) {
        QPainterPath flask;
        flask.addEllipse(QPointF(c.x(), c.y() + s * 0.35), s * 0.75, s * 0.65);
        flask.addRect(QRectF(c.x() - s * 0.22, c.y() - s * 0.95, s * 0.44, s * 0.7));
        // The neck reaches a little into the body; merging the two outlines keeps the stroke from
        // crossing the flask where they overlap.
        p.drawPath(flask.simplified());
    } else {
        QPolygonF star;
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees starting straight up: even points lie at the full radius s, odd
            // ones at 0.32 of it, which makes the four long tips and the notches between them.
            const double a = M_PI / 4 * i - M_PI / 2;
            const double rad = i % 2 ? s * 0.32 : s;
            star << c + QPointF(std::cos(a) * rad, std::sin(a) * rad);
        }
        p.drawPolygon(star);
    }
}

// Works in native coordinates, so the caller scales the painter first, and needs a card. The order
// matters: the tint multiplies everything painted before it, and the frost and its label go on
// afterwards untinted.
void SpellCardView::paint_face(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(NATIVE)).adjusted(4, 4, -4, -4);
    const bool brew = _card->is_brew();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, brew ? QColor(0x3a, 0x1c, 0x40) : QColor(0x2c, 0x24, 0x40));
    g.setColorAt(1, brew ? QColor(0x1c, 0x0e, 0x20) : QColor(0x16, 0x12, 0x24));
    p.setBrush(g);
    p.setPen(QPen(brew ? QColor(0xcc, 0x55, 0xcc) : QColor(0x7a, 0x8c, 0xe0), 2));
    p.drawRoundedRect(r, 8, 8);

    // Cost gem; a free card shows a dash.
    p.setBrush(QColor(0xd4, 0xa5, 0x4a));
    p.setPen(QPen(QColor(0x20, 0x14, 0x08), 2));
    p.drawEllipse(QPointF(r.left() + 18, r.top() + 18), 14, 14);
    p.setFont(display_font(18, 0));
    p.setPen(QColor(0x20, 0x14, 0x08));
    p.drawText(QRectF(r.left() + 4, r.top() + 4, 28, 28), Qt::AlignCenter, _look.cost_text);

    // Kind, top right.
    p.setFont(display_font(11, 1));
    p.setPen(brew ? QColor(0xcc, 0x66, 0xcc) : QColor(0x8c, 0x9c, 0xe8));
    p.drawText(QRectF(r.left() + 36, r.top() + 6, r.width() - 44, 22), Qt::AlignRight | Qt::AlignVCenter,
               _look.kind_text);

    // Name (card data, drawn as plain text, cut to its line already),
    // narrowed when it is too wide.
    p.setFont(display_font(_look.name_pixel_size, _look.name_letter_spacing));
    p.setPen(QColor(0xe8, 0xdc, 0xc8));
    text_fit::draw_fitted_line(p, name_box(NATIVE), _look.name_text);

    // Art window: the card's art placed by its crop, else the emblem.
    const QRectF art = art_window(NATIVE);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(art, 4, 4);
    p.setClipPath(clip);
    // The clip is set before this transform, so the window stays put while the crop moves the
    // picture within it.
    if (!_look.art_crop.is_identity())
        p.setTransform(_look.art_crop.transform_for(art), true);
    if (_look.has_art) {
        const QSizeF src = _art.size();
        // The larger ratio makes the art cover the window without distortion. Art of 200 by 200 in
        // a window of 124 by 50 gives 0.62 against 0.25, so it is drawn 124 by 124 and the clip
        // cuts 37 from top and bottom.
        const double k = std::max(art.width() / src.width(), art.height() / src.height());
        QRectF target(QPointF(), src * k);
        target.moveCenter(art.center());
        p.drawPixmap(target, _art, QRectF(QPointF(), src));
    } else {
        paint_emblem(p, art);
    }
    p.restore();
    // The restore brings back the gem's gold brush, which would fill the window over the art.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 140), 1));
    p.drawRoundedRect(art, 4, 4);

    // Ability text in capitals, smaller only as far as it must be to fit.
    const QRectF box = text_box(NATIVE);
    QFont body = font();
    body.setBold(false);
    body.setPixelSize(text_pixel_size(body, box.size(), _look.ability_text));
    p.setFont(body);
    p.setPen(QColor(0xc9, 0xbf, 0xae));
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, _look.ability_text);

    // The tint multiplies the face (the frozen shop's ice blue on top).
    QColor tint = _tint;
    // Channel by channel, 0.5 in one tint and 0.8 in the other give 0.4.
    if (_frozen)
        tint = QColor::fromRgbF(tint.redF() * card_motion::FROZEN_TINT.redF(),
                                tint.greenF() * card_motion::FROZEN_TINT.greenF(),
                                tint.blueF() * card_motion::FROZEN_TINT.blueF());
    if (tint != Qt::white) {
        QPainterPath shape;
        shape.addRoundedRect(r, 8, 8);
        p.save();
        // Multiplying onto transparent pixels would leave the plain tint there, so the fill is
        // kept off the corners outside the rounded frame.
        p.setClipPath(shape);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(r, tint);
        p.restore();
    }
    if (_frozen) {
        QPainterPath shape;
        shape.addRoundedRect(r, 8, 8);
        p.save();
        p.setClipPath(shape);
        card_motion::paint_frost(p, r);
        p.restore();
        card_motion::paint_frozen_label(p, r);
    }
}

// Covers the face without the margin, so half of face_rect's size is its middle, which
// mouseMoveEvent uses as the hot spot. The painter's opacity is set before paint_face, whose saves
// and restores leave it in force.
QPixmap SpellCardView::drag_preview() const
{
    const qreal dpr = devicePixelRatioF();
    const QSize face = face_rect().size().toSize();
    QPixmap preview(face * dpr);
    preview.setDevicePixelRatio(dpr);
    preview.fill(Qt::transparent);
    if (_card) {
        QPainter p(&preview);
        p.setOpacity(0.85);
        p.scale(face.width() / double(NATIVE.width()), face.height() / double(NATIVE.height()));
        paint_face(p);
    }
    return preview;
}

// The click is sent on the press itself, and the same press arms a possible drag.
void SpellCardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        _press_pos = event->position().toPoint();
        _armed = true;
        emit clicked();
    } else if (event->button() == Qt::RightButton && _card) {
        _card->handle_right_press();
    }
    event->accept();
}

void SpellCardView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_armed || !_card || !(event->buttons() & Qt::LeftButton))
        return;
    // The distance is the sum of both axes: 6 across and 5 down count as 11.
    if ((event->position().toPoint() - _press_pos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed before the rules are asked, so one press starts at most one drag, and a refused one
    // is not asked about again on every further move.
    _armed = false;
    if (!MinionCard::drag_allowed(MinionCard::match_context()))
        return;
    // The preview hangs centred under the pointer; the card itself shows at
    // half opacity until the drag ends, dropped or not.
    auto* drag = new QDrag(this);
    drag->setMimeData(new CardDragPayload(_card));
    drag->setPixmap(drag_preview());
    drag->setHotSpot(QPoint(int(face_rect().width() / 2), int(face_rect().height() / 2)));
    // exec runs its own event loop until the drag ends, and a drop handled in it may destroy this
    // view. The guarded pointer tells whether the members may still be touched.
    QPointer<SpellCardView> self(this);
    _drag_dim = 0.5;
    update();
    drag->exec(Qt::MoveAction);
    if (self) {
        _drag_dim = 1.0;
        update();
    }
    MinionCardView::restore_all_opacity();
}

void SpellCardView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    World* w = World::current();
    // The lift and the tooltip belong to the shop phase, and to cards in a zone that is not a mere
    // display.
    if (_card && w && w->game && w->game->current_state == GameState::SHOP_PHASE && _card->zone()
        && _card->zone()->kind() != ZoneKind::Display) {
        _hover.raise(event->position().x(), width());
        w->game->show_card_tooltip(_card);
    }
}

void SpellCardView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (_hover.raised())
        _hover.lower();
    // Hidden without checking phase or zone, as either may have changed since the pointer came in.
    if (World* w = World::current(); w && w->game)
        w->game->hide_card_tooltip();
}

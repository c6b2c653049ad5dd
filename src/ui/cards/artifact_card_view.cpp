/*
 * Draws an artifact offer from copies of the card's values and a cached picture of the finished
 * face. The copies are taken at construction and again on each stats_changed, and painting reads
 * those instead of the card's fields. A change of look, pixel size or frozen state empties the
 * cached picture, and the next paint event rebuilds it in native 168 x 232 coordinates under a
 * scaled painter. Opacity is applied only while the picture is copied to the widget, so a fade
 * costs no rebuild. Once the card is gone, nothing is painted and clicks do nothing.
 */
#include "ui/cards/artifact_card_view.h"

#include "core/cards/spell_card.h"
#include "ui/cards/minion_card_view.h"
#include "ui/cards/spell_card_view.h"
#include "ui/region_paint.h"
#include "ui/text_fit.h"
#include "ui/ui_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Texts from the server are cut before they are measured: a name of a
// million characters costs no more to draw than one of forty.
constexpr qsizetype NAME_MAX_CHARS = 48;
constexpr qsizetype TEXT_MAX_CHARS = 240;

const QColor GOLD(0xd4, 0xa5, 0x4a);
const QColor GOLD_LIGHT(0xf0, 0xd9, 0xa0);
const QColor INK(0x20, 0x14, 0x08);
constexpr double RADIUS = 6.0;

// The panel leaves room at the right and the bottom for its shadow.
QRectF panel_rect() { return QRectF(1, 1, ArtifactCardView::NATIVE.width() - 5, ArtifactCardView::NATIVE.height() - 5); }

// Sizes are in pixels, not points, so text keeps its proportion to the native layout when the
// painter is scaled.
QFont display_font(int px)
{
    UITheme::ensure_fonts();
    QFont f = UITheme::font(UITheme::font_display, px);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

} // namespace

ArtifactCardView::ArtifactCardView(ArtifactCard* card, QWidget* parent) : QWidget(parent), _card(card)
{
    setObjectName(QStringLiteral("ArtifactCard"));
    setAttribute(Qt::WA_Hover);
    set_face_height(MAX_BOARD_HEIGHT);
    if (card)
        connect(card, &ArtifactCard::stats_changed, this, &ArtifactCardView::refresh_look);
    // The signal reports later changes only, so the first look is fetched directly. With a null
    // card this returns at once and the texts stay empty.
    refresh_look();
}

// A height of 0 or below falls back to 210, giving 210 / 232, about 0.905. A height of 500 would
// give 2.16 and is held at 1.8; 40 would give 0.17 and is raised to 0.25.
double ArtifactCardView::scale_for(double row_height)
{
    const double h = row_height > 0 ? row_height : MAX_BOARD_HEIGHT;
    return std::clamp(h / NATIVE.height(), MIN_SCALE, MAX_SCALE);
}

void ArtifactCardView::set_face_height(double row_height)
{
    _scale = scale_for(row_height);
    const QSize want(int(std::round(NATIVE.width() * _scale)), int(std::round(NATIVE.height() * _scale)));
    // Rounded pixel sizes are compared, so a height change too small to move either side by a
    // pixel keeps the cached face.
    if (want == size())
        return;
    setFixedSize(want);
    setMinimumSize(want);
    _face = {};
    update();
}

QRectF ArtifactCardView::art_rect()
{
    return QRectF(QPointF(4, 4), QPointF(NATIVE.width() - 4, NATIVE.height() * 0.60));
}

QRectF ArtifactCardView::name_rect()
{
    return QRectF(QPointF(8, NATIVE.height() * 0.60), QPointF(NATIVE.width() - 8, NATIVE.height() * 0.74));
}

QRectF ArtifactCardView::text_rect()
{
    return QRectF(QPointF(10, NATIVE.height() * 0.74), QPointF(NATIVE.width() - 10, NATIVE.height() * 0.93));
}

// The badge spans 213.44 to 232 in height while the panel ends at 228, so it straddles the bottom
// border and has to be painted after it.
QRectF ArtifactCardView::cost_badge_rect()
{
    return QRectF(QPointF(NATIVE.width() * 0.40, NATIVE.height() * 0.92),
                  QPointF(NATIVE.width() * 0.60, NATIVE.height() * 1.00));
}

void ArtifactCardView::refresh_look()
{
    // If the card is gone, the last texts and art stay as they were.
    if (!_card)
        return;
    _name = text_fit::capped(_card->artifact_name, NAME_MAX_CHARS).toUpper();
    _cost = QString::number(_card->cost);
    _ability = text_fit::capped(_card->ability_text, TEXT_MAX_CHARS);
    _art = _card->artifact_id.isEmpty() ? QPixmap() : MinionCardView::find_portrait(_card->artifact_id);
    _face = {};
    update();
}

void ArtifactCardView::set_motion_opacity(double opacity)
{
    // Clamping comes before the comparison, so asking for 1.3 when the face is already at 1.0
    // triggers no repaint.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == _motion_opacity)
        return;
    _motion_opacity = opacity;
    update();
}

void ArtifactCardView::set_frozen_marks(bool on)
{
    if (_frozen == on)
        return;
    _frozen = on;
    // The frost is painted into the cached face, so unlike an opacity change this needs a rebuild.
    _face = {};
    update();
}

void ArtifactCardView::paintEvent(QPaintEvent* event)
{
    if (!_card)
        return;
    // Painted once per look and size, then copied piece by piece.
    const qreal dpr = devicePixelRatioF();
    // The cache is kept in device pixels: 152 x 210 at a ratio of 1.5 is 228 x 315. Comparing that
    // size also catches a move to a screen with another ratio.
    if (_face.isNull() || _face.size() != size() * dpr) {
        _face = QPixmap(size() * dpr);
        _face.setDevicePixelRatio(dpr);
        _face.fill(Qt::transparent);
        // This painter ends with the block, before the pixmap is used as a source below.
        QPainter f(&_face);
        f.scale(_scale, _scale);
        paint_face(f);
    }
    QPainter p(this);
    p.setOpacity(_motion_opacity);
    // The target box is in widget coordinates but the source rectangle is in pixmap pixels, hence
    // the factor: at a ratio of 1.5, a 30 x 40 box at (10, 20) reads 45 x 60 pixels from (15, 30).
    for (const QRect& box : region_paint::pieces(event->region(), devicePixelRatioF()))
        p.drawPixmap(box, _face, QRectF(QPointF(box.topLeft()) * dpr, QSizeF(box.size()) * dpr));
}

void ArtifactCardView::paint_face(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF panel = panel_rect();

    // The drop shadow, soft at its edge.
    p.setPen(Qt::NoPen);
    // The wider, fainter layer goes first and the darker one over it. The panel ends at (164,
    // 228), so an offset of 3.5 still stays inside the native face.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(panel.translated(3.5, 3.5), RADIUS + 1, RADIUS + 1);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(panel.translated(2, 2), RADIUS, RADIUS);

    // The dark panel.
    QLinearGradient bg(panel.topLeft(), panel.bottomLeft());
    bg.setColorAt(0, QColor(0x2c, 0x22, 0x18));
    bg.setColorAt(1, QColor(0x14, 0x10, 0x0c));
    p.setBrush(bg);
    p.drawRoundedRect(panel, RADIUS, RADIUS);

    // The art, filling its area and cropped; an empty area without one.
    const QRectF art = art_rect();
    // The saved state confines the clip to the art; without the restore, the name, text and badge
    // would be cut away.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(art, 3, 3);
    p.setClipPath(clip);
    p.fillRect(art, QColor(0x0e, 0x0b, 0x08));
    if (!_art.isNull()) {
        const QSizeF src = _art.size();
        // The larger ratio covers the whole area. A 320 x 400 picture in the 160 x 135.2 area
        // gives 0.5 and 0.338, so it is drawn at 160 x 200 and loses 32.4 at the top and at the
        // bottom.
        const double k = std::max(art.width() / src.width(), art.height() / src.height());
        QRectF target(QPointF(), src * k);
        target.moveCenter(art.center());
        p.drawPixmap(target, _art, QRectF(QPointF(), src));
    }
    p.restore();
    p.setPen(QPen(QColor(GOLD.red(), GOLD.green(), GOLD.blue(), 110), 1));
    p.drawLine(QPointF(art.left() + 6, art.bottom() + 0.5), QPointF(art.right() - 6, art.bottom() + 0.5));

    // The name in capitals, narrowed when it is too wide.
    p.setFont(display_font(17));
    p.setPen(GOLD_LIGHT);
    text_fit::draw_fitted_line(p, name_rect(), _name);

    // The ability text, wrapped, smaller only as far as it must be to fit.
    const QRectF box = text_rect();
    QFont body = UITheme::font(UITheme::font_body, 11);
    body.setPixelSize(SpellCardView::text_pixel_size(body, box.size(), _ability));
    p.setFont(body);
    p.setPen(QColor(0xc9, 0xbf, 0xae));
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, _ability);

    // The gold border over everything but the badge.
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the panel's edge, so 1 unit falls outside it, which the panel's start
    // at (1, 1) leaves room for.
    p.setPen(QPen(GOLD, 2));
    p.drawRoundedRect(panel, RADIUS, RADIUS);

    // The cost badge, bottom centre.
    const QRectF badge = cost_badge_rect();
    p.setPen(QPen(INK, 1));
    p.setBrush(GOLD);
    p.drawRoundedRect(badge, 5, 5);
    p.setFont(display_font(15));
    p.setPen(INK);
    p.drawText(badge, Qt::AlignCenter, _cost);

    if (_frozen) {
        QPainterPath shape;
        shape.addRoundedRect(panel, RADIUS, RADIUS);
        p.save();
        p.setClipPath(shape);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(panel, card_motion::FROZEN_TINT);
        // Normal blending must be back before the frost, or its pale wash and crystals would
        // darken the face instead of lying over it.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        card_motion::paint_frost(p, panel);
        p.restore();
        // The label builds on the painter's current font, here the badge's display font, so
        // changing the last font set above changes the label too.
        card_motion::paint_frozen_label(p, panel);
    }
}

void ArtifactCardView::mousePressEvent(QMouseEvent* event)
{
    // A click buys; there is no drag to start.
    if (event->button() == Qt::LeftButton && _card)
        _card->handle_left_press();
    // Every button's press is accepted, so none is passed on to the parent widget.
    event->accept();
}

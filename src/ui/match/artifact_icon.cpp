/*
 * Draws one artifact's icon from a cached picture and adds a count badge, a gold flash and a hover
 * label. setup() and set_count() change the state, drop the cached `_look` and ask for a repaint;
 * paintEvent() rebuilds it through render_look() when needed. A flash changes only `_tint`, which
 * paintEvent() applies to a copy, so the cache survives the animation. The hover label is made
 * when the pointer enters and deleted when it leaves or the icon is destroyed.
 */
#include "ui/match/artifact_icon.h"

#include "core/cards/card_record.h"
#include "core/online/artifact_inventory.h"
#include "ui/cards/minion_card_view.h"
#include "ui/text_fit.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>

namespace {

// Texts from the server, cut before they reach the hover label.
constexpr qsizetype HOVER_NAME_MAX_CHARS = 64;
constexpr qsizetype HOVER_TEXT_MAX_CHARS = 300;
constexpr int HOVER_MAX_WIDTH = 260;

} // namespace

ArtifactIcon::ArtifactIcon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ArtifactIcon"));
    setFixedSize(ICON_SIZE);
    setAttribute(Qt::WA_Hover);
}

ArtifactIcon::~ArtifactIcon()
{
    // The hover text lives on the window, not in the icon.
    remove_hover();
}

void ArtifactIcon::setup(const QVariantMap& data, int owned_count)
{
    artifact_id = rec::get_string(data, QStringLiteral("id"));
    artifact_name = rec::get_string(data, QStringLiteral("name"), artifact_id);
    ability_text = rec::get_string(data, QStringLiteral("ability_text"));
    QPixmap art;
    // With an empty id the lookup is skipped; `_image` then stays null, which is what selects the
    // placeholder square.
    if (!artifact_id.isEmpty())
        art = MinionCardView::find_portrait(artifact_id + QStringLiteral("_icon"));
    _image = art.isNull() ? QImage() : art.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    _look = {};
    // Must come last: it rebuilds the badge and schedules the repaint for the new art as well.
    set_count(owned_count);
}

void ArtifactIcon::set_count(int n)
{
    count = n;
    _badge = ArtifactInventory::badge_text(n);
    _look = {};
    update();
}

void ArtifactIcon::set_tint_progress(double t)
{
    // Linear blend from FLASH_TINT at t = 0 to 1.0 at t = 1; halfway, red is 1.6 - 0.6 * 0.5 = 1.3
    // and blue 0.6 + 0.4 * 0.5 = 0.8. It must end on exactly 1.0, because paintEvent() compares
    // for equality to take its short path.
    for (int i = 0; i < 3; ++i)
        _tint[i] = FLASH_TINT[i] + (1.0 - FLASH_TINT[i]) * t;
    update();
}

void ArtifactIcon::flash()
{
    if (_flash)
        _flash->stop(); // it frees itself
    auto* anim = new QVariantAnimation(this);
    anim->setObjectName(QStringLiteral("ArtifactFlash"));
    anim->setDuration(FLASH_DURATION_MS);
    anim->setEasingCurve(QEasingCurve::OutSine);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { set_tint_progress(v.toDouble()); });
    _flash = anim;
    set_tint_progress(0.0);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

QImage ArtifactIcon::render_look() const
{
    const qreal dpr = devicePixelRatioF();
    // Allocated in device pixels, 48 x 48 at a ratio of 1.5; setting the ratio on the image lets
    // the drawing below keep using the widget's 32 x 32 coordinates.
    QImage img(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (_image.isNull()) {
        p.fillRect(rect(), PLACEHOLDER_COLOR);
    } else {
        // The whole picture, centred, keeping its proportions.
        const QSizeF fit = QSizeF(_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        // For example, 64 x 32 art shrinks to 32 x 16 and is centred with 8 pixels free above and
        // below.
        QRectF target(QPointF(), fit);
        target.moveCenter(QRectF(rect()).center());
        p.drawImage(target, _image);
    }
    if (!_badge.isEmpty()) {
        QFont f = font();
        f.setPixelSize(11);
        f.setBold(true);
        QPainterPath text;
        const double w = QFontMetricsF(f).horizontalAdvance(_badge);
        text.addText(QPointF(width() - w - 2, height() - 3), f, _badge);
        // The black outline goes first: the pen straddles the glyph edge, and the white fill then
        // covers its inner half, leaving a 1.5 pixel rim.
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(text);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(text);
    }
    return img;
}

void ArtifactIcon::paintEvent(QPaintEvent*)
{
    // The look is drawn once per state; a flash lifts each colour of a copy
    // above its own value, the way a glow does.
    if (_look.isNull() || _look.size() != size() * devicePixelRatioF())
        _look = render_look();
    QPainter painter(this);
    if (_tint[0] == 1.0 && _tint[1] == 1.0 && _tint[2] == 1.0) {
        painter.drawImage(0, 0, _look);
        return;
    }
    // Tinting `_look` itself would multiply the colours again on every frame of the flash.
    QImage img = _look.copy();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            // In a premultiplied format no colour may exceed its alpha, hence the cap: at alpha
            // 128, red 100 * 1.6 = 160 becomes 128.
            line[x] = qRgba(std::min(a, int(qRed(c) * _tint[0])), std::min(a, int(qGreen(c) * _tint[1])),
                            std::min(a, int(qBlue(c) * _tint[2])), a);
        }
    }
    painter.drawImage(0, 0, img);
}

void ArtifactIcon::enterEvent(QEnterEvent*)
{
    remove_hover();
    QWidget* top = window();
    if (!top || top == this)
        return;
    ArtifactEntry e;
    e.name = text_fit::capped(artifact_name, HOVER_NAME_MAX_CHARS);
    e.ability_text = text_fit::capped(ability_text, HOVER_TEXT_MAX_CHARS);
    // Parented to the window because a child of the icon would be clipped to its 32 x 32 area.
    auto* label = new QLabel(top);
    label->setObjectName(QStringLiteral("ArtifactHoverText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("QLabel{color:#f0e6d2; background:rgba(16,12,8,220); border:1px solid #d4a54a;"
                                        " border-radius:4px; padding:4px 6px; font-size:12px;}"));
    label->setText(ArtifactInventory::hover_text(e));
    label->setMaximumWidth(HOVER_MAX_WIDTH);
    label->adjustSize();
    // Below the icon and to its left, kept inside the window.
    QPoint at = mapTo(top, HOVER_OFFSET);
    // In an 800 wide window with a 260 wide label, an icon at x = 780 gives 720, pulled back to
    // 540. The inner max keeps the upper bound at 0 or more when the label is wider than the
    // window, as std::clamp requires.
    at.setX(std::clamp(at.x(), 0, std::max(0, top->width() - label->width())));
    label->move(at);
    label->show();
    label->raise();
    _hover = label;
}

void ArtifactIcon::leaveEvent(QEvent*) { remove_hover(); }

void ArtifactIcon::remove_hover()
{
    // The QPointer turns null on deletion, also when the window destroys the label first, so
    // repeated calls do nothing.
    if (_hover)
        delete _hover;
}

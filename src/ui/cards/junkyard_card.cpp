/*
 * Builds a fixed-size card out of child widgets and animates it, and paints a small health bar.
 * set_card stores its values in the public fields, and refresh pushes them into labels, dots and
 * plate, while paintEvent draws the metal body, art backdrop and dark plates beneath those
 * children. One graphics effect holds the opacity, scale and white wash for the whole card; the
 * setters write to it and the death motion reaches it through the card's properties. The attack,
 * hit and death motions are chains of steps that each continue from where the previous step left
 * the property.
 */
#include "ui/cards/junkyard_card.h"

#include "ui/cards/factions.h"
#include "ui/effects/junkyard_frost_overlay.h"
#include "ui/effects/junkyard_plating_ring.h"
#include "ui/effects/junkyard_poison_overlay.h"

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

// ---- ColorRect ------------------------------------------------------------------

ColorRect::ColorRect(QWidget* parent) : QWidget(parent) {}

void ColorRect::set_color(const QColor& c)
{
    // Setting the same colour again costs no repaint, which helps because refresh() sets every dot
    // each time.
    if (c == _color)
        return;
    _color = c;
    update();
}

void ColorRect::set_border(const QColor& c, int width)
{
    _border = c;
    _border_width = width;
    update();
}

void ColorRect::set_corner_radius(int r)
{
    _radius = r;
    update();
}

void ColorRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, _radius > 0);
    // A pen is centred on its path, so half the border would fall outside the widget and be cut
    // off. With a width of 1 the path moves in by 0.5 and the stroke covers exactly the outermost
    // pixel.
    const double inset = _border_width / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Width 0 has to become NoPen: Qt draws a zero-width QPen as a one-pixel hairline, not as
    // nothing.
    p.setPen(_border_width > 0 ? QPen(_border, _border_width) : Qt::NoPen);
    p.setBrush(_color);
    p.drawRoundedRect(r, _radius, _radius);
}

// ---- The card's look over its whole picture: opacity, scale, white wash ----------

class JunkyardCardFx : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;
    // The setters on JunkyardCard write these fields directly and then call changed(); a write
    // without that call would not reach the screen by itself.
    double opacity = 1.0;
    double scale = 1.0;
    double flash = 0.0;

    void changed()
    {
        // boundingRectFor depends on scale, and Qt has to be told when its result may differ;
        // update() then asks for the redraw.
        updateBoundingRect();
        update();
    }

    // A card drawn larger than its widget (the detail sheet's 1.4) reaches
    // past its own rectangle.
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        if (scale <= 1.0)
            return rect;
        // Grows the rectangle about its centre. For a 150x210 card at 1.4 the result is 210x294,
        // starting at (-30, -42).
        const QPointF c = rect.center();
        return QRectF(c.x() - rect.width() * scale / 2, c.y() - rect.height() * scale / 2, rect.width() * scale,
                      rect.height() * scale);
    }

protected:
    void draw(QPainter* painter) override
    {
        // With nothing to change, the source is drawn straight through, without the detour over a
        // pixmap.
        if (opacity >= 1.0 && scale == 1.0 && flash <= 0.0) {
            drawSource(painter);
            return;
        }
        if (opacity <= 0.0)
            return;
        QPoint offset;
        // The whole card, children included, comes as one picture, so opacity applies once to the
        // finished image and overlapping parts do not show through each other. The offset tells
        // where that picture belongs in logical coordinates.
        QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
        if (flash > 0.0) {
            QPainter wash(&picture);
            // SourceAtop keeps the picture's own alpha, so the wash whitens painted pixels and
            // leaves the transparent corners transparent. The wash painter ends with this block,
            // before the picture is drawn.
            wash.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            wash.fillRect(picture.rect(), QColor::fromRgbF(1, 1, 1, float(qMin(flash, 1.0))));
        }
        painter->save();
        // Multiplies with the opacity already set on the painter instead of replacing it; save and
        // restore keep the change local.
        painter->setOpacity(painter->opacity() * opacity);
        if (scale != 1.0) {
            const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
            // Moving the origin to the centre and back makes the card scale about its middle
            // rather than its top left corner.
            painter->translate(centre);
            painter->scale(scale, scale);
            painter->translate(-centre);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
        }
        painter->drawPixmap(offset, picture);
        painter->restore();
    }
};

// ---- JunkyardCard ------------------------------------------------------------------

namespace {

QLabel* make_label(QWidget* parent, const QString& name, int px, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps a name that contains markup characters from being interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(px);
    f.setBold(bold);
    label->setFont(f);
    return label;
}

void set_text_color(QLabel* label, const QColor& c)
{
    // Changes a copy of the label's palette, so its other colour roles stay as they were.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

QWidget* make_part(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

// A step of a keyframe list: the property moves to `to` over `seconds`.
QPropertyAnimation* step(QObject* target, const QByteArray& property, const QVariant& to, double seconds,
                         QEasingCurve::Type curve = QEasingCurve::Linear)
{
    // No start value is set, so Qt takes the property's current value when the step begins; that
    // is what lets steps be chained without repeating the previous end. The animation has no
    // parent here: the group it is added to takes ownership.
    auto* anim = new QPropertyAnimation(target, property);
    anim->setEndValue(to);
    anim->setDuration(qRound(seconds * 1000.0));
    anim->setEasingCurve(curve);
    return anim;
}

} // namespace

JunkyardCard::JunkyardCard(QWidget* parent, bool with_fx_overlays) : QWidget(parent)
{
    setFixedSize(CARD_SIZE);
    build(with_fx_overlays);
    // The effect has to exist before any opacity, scale or flash accessor runs, as they use
    // _effect unchecked. The widget owns its graphics effect, so installing a different one would
    // delete this object and leave _effect dangling.
    _effect = new JunkyardCardFx(this);
    setGraphicsEffect(_effect);
    refresh();
}

// Creation order is stacking order: later children lie above earlier ones, so FxContainer comes
// last to cover the card. Positions are absolute, and paintEvent repeats some of them.
void JunkyardCard::build(bool with_fx_overlays)
{
    const int w = CARD_SIZE.width();
    const int h = CARD_SIZE.height();

    _tab = new ColorRect(this);
    _tab->setObjectName(QStringLiteral("FactionTab"));
    _tab->setGeometry(8, 8, 36, 16);
    _tab->set_corner_radius(2);
    _abbr = make_label(_tab, QStringLiteral("AbbrLabel"), 10, true);
    _abbr->setGeometry(0, 0, 36, 16);

    // Dots are 6 wide at a pitch of 9, so the last one has an unused gap of 3 behind it, which the
    // +3 cancels. The row starts at 150 - 8 - 54 + 3 = 91, and the last dot ends at 91 + 45 + 6 =
    // 142, leaving the same margin of 8 as the other parts.
    _dots = make_part(this, QStringLiteral("TierDots"), QRect(w - 8 - TIER_DOT_COUNT * 9 + 3, 13, TIER_DOT_COUNT * 9, 6));
    for (int i = 0; i < TIER_DOT_COUNT; ++i) {
        auto* dot = new ColorRect(_dots);
        dot->setGeometry(i * 9, 0, 6, 6);
        dot->set_corner_radius(1);
    }

    _art = new QLabel(this);
    _art->setObjectName(QStringLiteral("ArtRect"));
    _art->setGeometry(8, 30, w - 16, 98);
    // The picture is stretched to the label's 134x98 without keeping its proportions, so art of
    // another shape is distorted.
    _art->setScaledContents(true);

    QWidget* strip = make_part(this, QStringLiteral("NameStrip"), QRect(8, 132, w - 16, 22));
    _name = make_label(strip, QStringLiteral("NameLabel"), 11, true);
    _name->setGeometry(0, 0, w - 16, 22);
    set_text_color(_name, QColor::fromRgbF(0.91f, 0.867f, 0.788f));

    QWidget* band = make_part(this, QStringLiteral("StatBand"), QRect(8, 158, w - 16, 44));
    QWidget* left = make_part(band, QStringLiteral("LeftStat"), QRect(0, 0, 36, 44));
    _atk = make_label(left, QStringLiteral("AtkValue"), 22, true);
    _atk->setGeometry(0, 0, 36, 44);
    set_text_color(_atk, QColor::fromRgbF(0.95f, 0.78f, 0.38f));
    QWidget* right = make_part(band, QStringLiteral("RightStat"), QRect(w - 16 - 36, 0, 36, 44));
    _hp = make_label(right, QStringLiteral("HpValue"), 22, true);
    _hp->setGeometry(0, 0, 36, 44);
    _keyword_box = new ColorRect(band);
    _keyword_box->setObjectName(QStringLiteral("KeywordBox"));
    // The band is 134 wide with a 36 wide stat at each end; a box 54 wide at 40 ends at 94 and
    // leaves a gap of 4 on both sides.
    _keyword_box->setGeometry(40, 10, w - 16 - 80, 24);
    _keyword_box->set_corner_radius(2);
    _keyword_text = make_label(_keyword_box, QStringLiteral("KeywordText"), 9, true);
    _keyword_text->setGeometry(0, 0, w - 16 - 80, 24);

    _fx = make_part(this, QStringLiteral("FxContainer"), QRect(0, 0, w, h));
    // The container covers the whole card, so without this it would take the clicks meant for the
    // widgets below.
    _fx->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The overlays are later looked up by object name, and the frost and poison methods do nothing
    // when the lookup finds none. That is how a card built without overlays stays usable.
    if (with_fx_overlays) {
        auto* frost = new JunkyardFrostOverlay(_fx);
        frost->setObjectName(QStringLiteral("FrostOverlay"));
        frost->setGeometry(0, 0, w, h);
        // The band's geometry is relative to the card, and the overlay starts at the card's
        // origin, so the rectangle needs no mapping.
        frost->set_clear_rect(QRectF(band->geometry()));
        frost->hide();
        auto* poison = new JunkyardPoisonOverlay(_fx);
        poison->setObjectName(QStringLiteral("PoisonOverlay"));
        poison->setGeometry(0, 0, w, h);
        poison->hide();
    }
}

void JunkyardCard::set_card(const QString& name, const QString& faction_key, int atk, int hp, int tier_in,
                            const QPixmap& art, const QString& keyword_in)
{
    card_name = name;
    faction = Factions::lookup(faction_key).key;
    attack = atk;
    health = hp;
    // Has to be set before refresh(), which compares health with it to choose the colour of the
    // number.
    max_health = hp;
    tier = tier_in;
    keyword = keyword_in;
    refresh();
    // refresh() merely schedules the repaint, so paintEvent runs after this line and sees the new
    // art, or its absence.
    _art->setPixmap(art);
}

void JunkyardCard::set_buffed_stats(int atk, int hp)
{
    attack = atk;
    health = hp;
    _atk->setText(QString::number(attack));
    _hp->setText(QString::number(health));
    // Strictly above the maximum counts as buffed. After set_card with 3 health, a value of 5 is
    // shown in the buff colour, while 3 and 2 both get the base colour.
    set_text_color(_hp, health > max_health ? HP_BUFF_COLOR : HP_BASE_COLOR);
}

void JunkyardCard::refresh()
{
    const FactionRow& row = Factions::lookup(faction);
    // A faction whose row has no abbreviation shows no tab at all, rather than an empty coloured
    // chip.
    _tab->setVisible(!row.abbr.isEmpty());
    _tab->set_color(row.color);
    _abbr->setText(row.abbr);
    set_text_color(_abbr, readable_text_on(row.color));

    // The name fits its strip: a long one is set smaller, down to 8 px.
    const QString shown = card_name.toUpper();
    QFont f = _name->font();
    // Starts again from 11 each time, so a short name following a long one grows back. The text
    // may take 134 - 6 = 128 pixels; if even 8 px is too wide, the loop ends with 8 set and the
    // label cuts the text.
    for (int px = 11; px >= 8; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(shown) <= _name->width() - 6)
            break;
    }
    _name->setFont(f);
    _name->setText(shown);
    set_buffed_stats(attack, health);

    int i = 0;
    // Children come in creation order, which is left to right. Tier 3 fills the first three dots,
    // tier 0 none, and a tier above six fills all of them.
    for (QObject* child : _dots->children()) {
        if (auto* dot = qobject_cast<ColorRect*>(child))
            dot->set_color(i < tier ? DOT_FILLED : DOT_EMPTY);
        ++i;
    }

    // The plate stays visible without a keyword, in muted colours, so the stat band keeps its
    // layout.
    if (keyword.isEmpty()) {
        _keyword_box->set_color(PLATE_EMPTY_FILL);
        _keyword_box->set_border(PLATE_EMPTY_BORDER, 1);
        _keyword_text->setText(QString());
    } else {
        _keyword_box->set_color(row.color);
        _keyword_box->set_border(row.ink, 1);
        _keyword_text->setText(keyword.toUpper());
        set_text_color(_keyword_text, readable_text_on(row.color));
    }
    _keyword_box->show();
    update();
}

void JunkyardCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const FactionRow& row = Factions::lookup(faction);
    // The outline is 2 wide, so an inset of 1 keeps it wholly inside the widget.
    const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient metal(0, 0, 0, height());
    metal.setColorAt(0, QColor(42, 35, 30));
    metal.setColorAt(1, QColor(22, 18, 15));
    p.setPen(QPen(QColor(70, 58, 48), 2));
    p.setBrush(metal);
    p.drawRoundedRect(body, 6, 6);
    // The art window: a faction-tinted backdrop the picture (if any) covers.
    const QRectF art = _art->geometry();
    QLinearGradient wash(art.topLeft(), art.bottomLeft());
    wash.setColorAt(0, row.color.darker(160));
    wash.setColorAt(1, QColor(14, 11, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawRoundedRect(art, 3, 3);
    // Without art, a circle and a rounded block form a simple head-and-shoulders figure. Sizes are
    // fractions of the window's height: at 98 the circle has a radius of 19.6.
    if (_art->pixmap().isNull()) {
        p.setBrush(row.ink.darker(220));
        p.drawEllipse(QPointF(art.center().x(), art.top() + art.height() * 0.42), art.height() * 0.2,
                      art.height() * 0.2);
        p.drawRoundedRect(QRectF(art.center().x() - art.height() * 0.3, art.top() + art.height() * 0.66,
                                 art.height() * 0.6, art.height() * 0.4),
                          8, 8);
    }
    // The name strip and the stat band sit on darker plates.
    p.setBrush(QColor(12, 10, 8, 200));
    // These rectangles repeat the NameStrip and StatBand geometry from build(); moving one means
    // moving the other, or the text leaves its plate.
    p.drawRect(QRectF(8, 132, width() - 16, 22));
    p.drawRoundedRect(QRectF(8, 158, width() - 16, 44), 3, 3);
}

QColor JunkyardCard::readable_text_on(const QColor& background)
{
    // Green weighs most: pure green gives 0.587 and gets dark text, pure red gives 0.299 and gets
    // white. Alpha plays no part, so a translucent background is judged as if it were opaque.
    const double luminance = 0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    return luminance > 0.55 ? QColor::fromRgbF(0.05f, 0.05f, 0.05f) : QColor(Qt::white);
}

void JunkyardCard::apply_frost()
{
    if (auto* frost = _fx->findChild<JunkyardFrostOverlay*>(QStringLiteral("FrostOverlay"))) {
        frost->show();
        frost->apply();
    }
}

void JunkyardCard::remove_frost()
{
    // Leaves the ending to the overlay's own remove() instead of hiding it here, unlike
    // remove_poison().
    if (auto* frost = _fx->findChild<JunkyardFrostOverlay*>(QStringLiteral("FrostOverlay")))
        frost->remove();
}

void JunkyardCard::apply_poison()
{
    if (auto* poison = _fx->findChild<JunkyardPoisonOverlay*>(QStringLiteral("PoisonOverlay")))
        poison->show();
}

void JunkyardCard::remove_poison()
{
    if (auto* poison = _fx->findChild<JunkyardPoisonOverlay*>(QStringLiteral("PoisonOverlay")))
        poison->hide();
}

void JunkyardCard::poison_tick(int value)
{
    // Passes the value on unchanged and does not show the overlay; that is the task of
    // apply_poison().
    if (auto* poison = _fx->findChild<JunkyardPoisonOverlay*>(QStringLiteral("PoisonOverlay")))
        poison->spawn_tick(value);
}

void JunkyardCard::play_plating_deflection()
{
    // Each call makes its own ring, so deflections close together do not restart one another. The
    // ring belongs to FxContainer, and the card keeps no pointer to it.
    auto* ring = new JunkyardPlatingRing(_fx);
    ring->setGeometry(_fx->rect());
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    ring->show();
    ring->play();
}

void JunkyardCard::set_flash_amount(double amount)
{
    _effect->flash = qBound(0.0, amount, 1.0);
    _effect->changed();
}

double JunkyardCard::flash_amount() const { return _effect->flash; }

double JunkyardCard::card_opacity() const { return _effect->opacity; }

void JunkyardCard::set_card_opacity(double o)
{
    _effect->opacity = qBound(0.0, o, 1.0);
    _effect->changed();
}

double JunkyardCard::card_scale() const { return _effect->scale; }

void JunkyardCard::set_card_scale(double s)
{
    // Unlike opacity and flash, the scale is not clamped, because values above 1 are valid.
    _effect->scale = s;
    _effect->changed();
}

QAbstractAnimation* JunkyardCard::play_attack_arc(bool opponent)
{
    // Screen y grows downwards, so -1 sends the card up and 1 sends an opponent's card down. From
    // y = 400 the player's card passes 340, 310 and 370 and is back at 400 after 0.9 seconds.
    const int d = opponent ? 1 : -1;
    const QPoint start = pos();
    auto* list = new QSequentialAnimationGroup(this);
    list->addAnimation(step(this, "pos", start + QPoint(0, 60 * d), 0.25, QEasingCurve::OutCubic));
    list->addAnimation(step(this, "pos", start + QPoint(0, 90 * d), 0.13));
    list->addAnimation(step(this, "pos", start + QPoint(0, 30 * d), 0.17));
    list->addAnimation(step(this, "pos", start, 0.35, QEasingCurve::InCubic));
    // The group deletes itself when it stops, so callers should connect to finished() and not keep
    // the returned pointer beyond that.
    list->start(QAbstractAnimation::DeleteWhenStopped);
    return list;
}

// The white rectangle of a hit: painted at an opacity the flash animates.
class HitFlashRect : public QWidget
{
public:
    explicit HitFlashRect(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The rectangle has its own opacity effect, apart from the card's, so a hit flash leaves
        // flash_amount() untouched. It starts invisible.
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.0);
        setGraphicsEffect(effect);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

QAbstractAnimation* JunkyardCard::play_hit_flash()
{
    // The white rectangle covers the whole card, above every part of it.
    auto* flash = new HitFlashRect(this);
    flash->setObjectName(QStringLiteral("HitFlash"));
    flash->setGeometry(rect());
    flash->raise();
    flash->show();
    // The fade is a child of the rectangle, and finishing schedules the rectangle's deletion,
    // which takes the fade along. That is why it is started without DeleteWhenStopped.
    auto* fade = new QSequentialAnimationGroup(flash);
    QGraphicsEffect* effect = flash->graphicsEffect();
    fade->addAnimation(step(effect, "opacity", 0.9, 0.02));
    fade->addAnimation(step(effect, "opacity", 0.7, 0.04));
    fade->addAnimation(step(effect, "opacity", 0.5, 0.06));
    fade->addAnimation(step(effect, "opacity", 0.3, 0.06));
    fade->addAnimation(step(effect, "opacity", 0.0, 0.1));
    connect(fade, &QAbstractAnimation::finished, flash, &QObject::deleteLater);
    fade->start();

    // The offsets are all relative to this position, so the sideways shake adds up to nothing. It
    // lasts 0.28 seconds, as long as the fade.
    const QPoint start = pos();
    auto* shake = new QSequentialAnimationGroup(this);
    shake->addAnimation(step(this, "pos", start + QPoint(-4, 0), 0.02));
    shake->addAnimation(step(this, "pos", start + QPoint(5, 0), 0.04));
    shake->addAnimation(step(this, "pos", start + QPoint(-3, 0), 0.06));
    shake->addAnimation(step(this, "pos", start + QPoint(2, 0), 0.06));
    shake->addAnimation(step(this, "pos", start, 0.1));
    shake->start(QAbstractAnimation::DeleteWhenStopped);
    return shake;
}

QAbstractAnimation* JunkyardCard::play_death()
{
    const QPoint start = pos();
    auto* all = new QParallelAnimationGroup(this);
    auto* fade = new QSequentialAnimationGroup;
    // On a card already fully opaque this step changes nothing and serves as a pause of 0.2
    // seconds before the fading starts.
    fade->addAnimation(step(this, "card_opacity", 1.0, 0.2));
    fade->addAnimation(step(this, "card_opacity", 0.4, 0.3));
    fade->addAnimation(step(this, "card_opacity", 0.0, 0.4));
    auto* sink = new QSequentialAnimationGroup;
    sink->addAnimation(step(this, "pos", start + QPoint(0, 6), 0.2));
    sink->addAnimation(step(this, "pos", start + QPoint(0, 14), 0.3));
    sink->addAnimation(step(this, "pos", start + QPoint(0, 24), 0.4));
    auto* shrink = new QSequentialAnimationGroup;
    shrink->addAnimation(step(this, "card_scale", 1.0, 0.2));
    shrink->addAnimation(step(this, "card_scale", 0.96, 0.3));
    shrink->addAnimation(step(this, "card_scale", 0.9, 0.4));
    // The outer group takes ownership of the three chains, each 0.9 seconds long, and deletes them
    // with itself.
    all->addAnimation(fade);
    all->addAnimation(sink);
    all->addAnimation(shrink);
    all->start(QAbstractAnimation::DeleteWhenStopped);
    // The returned chain ends together with the others and dies with the group. The card itself
    // remains, transparent, 24 pixels lower and at scale 0.9; a caller that wants to use it again
    // must reset all three.
    return fade;
}

// ---- JunkyardHPGauge ------------------------------------------------------------------

JunkyardHPGauge::JunkyardHPGauge(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 14); }

void JunkyardHPGauge::set_hp(int current, int max_value_in)
{
    _hp = current;
    // A maximum of at least 1 keeps ratio() and the bar width from dividing by zero.
    _max = qMax(1, max_value_in);
    // The comparison is strict: 32 of 100 picks the danger picture, 33 of 100 does not. The
    // textures are read here, so one assigned later takes effect with the next set_hp().
    const QPixmap& wanted = ratio() < DANGER_THRESHOLD ? danger_texture : ok_texture;
    // A missing picture leaves the previous fill in place, and equal cache keys mean the same
    // pixmap is already in use.
    if (!wanted.isNull() && wanted.cacheKey() != _fill.cacheKey())
        _fill = wanted;
    update();
}

void JunkyardHPGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0.063f, 0.051f, 0.043f, 0.85f));
    // Uses the clamped value, so health above the maximum fills the bar and negative health
    // empties it. At 120 pixels, 7 of 20 gives 42, while 1 of 300 rounds to 0 and shows no fill.
    const int width = qRound(double(rect().width()) * bar_value() / _max);
    if (width > 0) {
        const QRect filled(0, 0, width, height());
        if (_fill.isNull())
            p.fillRect(filled, QColor::fromRgbF(0.435f, 0.659f, 0.29f));
        else
            p.drawTiledPixmap(filled, _fill);
    }
    p.setPen(QColor::fromRgbF(0.227f, 0.18f, 0.133f));
    // drawRect with a one-pixel pen reaches one pixel beyond the given width and height, hence the
    // -1 to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

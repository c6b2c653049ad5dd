#include "ui/cards/minion_card_view.h"
#include "ui/region_paint.h"

#include "ui/text_fit.h"

#include "core/cards/database.h"
#include "core/base/frame_tick.h"
#include "core/cards/minion_card.h"
#include "core/world.h"
#include "core/cards/zone.h"
#include "ui/effects/junkyard_buff_aura.h"
#include "ui/effects/junkyard_frost_overlay.h"
#include "ui/effects/junkyard_plating_ring.h"
#include "ui/cards/gradient_fill.h"
#include "ui/look_step.h"
#include "ui/ui_theme.h"
#include "ui/widgets/tier_dot.h"

#include <QApplication>
#include <QDrag>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QRandomGenerator>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVariantAnimation>
#include <QtMath>
#include <cstring>
#include <cmath>
#include <limits>

using namespace MinionCardLook;

// ---- Drag payload ----------------------------------------------------------

CardDragPayload::CardDragPayload(Card* c) : card(c) { setData(MIME_TYPE, QByteArray()); }

Card* CardDragPayload::card_of(const QMimeData* data)
{
    const auto* p = qobject_cast<const CardDragPayload*>(data);
    return p ? p->card.data() : nullptr;
}

// ---- Layout of the face, in native card pixels -----------------------------

namespace {

const QRectF CARD_RECT(0, 0, NATIVE_WIDTH, NATIVE_HEIGHT);
const QRectF ART_RECT(6, 6, 156, 146);
const QRectF NAME_BAND(0, 150, 168, 34);
const QRectF PILL_RECT(28, 192, 112, 32);
const QRectF TIER_MARK(116, 8, 46, 20);
const QRectF ICON_RECT(8, 8, 24, 24);
constexpr double RADIUS = 8.0;

MinionCardView::TextureLookup& texture_lookup()
{
    static MinionCardView::TextureLookup lookup;
    return lookup;
}

MinionCardView::PortraitLookup& portrait_lookup()
{
    static MinionCardView::PortraitLookup lookup;
    return lookup;
}

QVector4D vec(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

QVariantAnimation* tween(QObject* owner, double from, double to, int ms, const QEasingCurve& curve,
                         std::function<void(double)> apply)
{
    auto* a = new QVariantAnimation(owner);
    a->setStartValue(from);
    a->setEndValue(to);
    a->setDuration(ms);
    a->setEasingCurve(curve);
    QObject::connect(a, &QVariantAnimation::valueChanged, owner,
                     [apply = std::move(apply)](const QVariant& v) { apply(v.toDouble()); });
    return a;
}

QEasingCurve slight_overshoot()
{
    QEasingCurve c(QEasingCurve::OutBack);
    c.setOvershoot(1.2);
    return c;
}

QFont card_font(int px, double spacing = 0.0)
{
    UITheme::ensure_fonts();
    QFont f = UITheme::font(UITheme::font_display, px);
    if (spacing != 0.0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

QColor scaled(const QColor& c, double k, double alpha = 1.0)
{
    return QColor::fromRgbF(float(std::clamp(c.redF() * k, 0.0, 1.0)), float(std::clamp(c.greenF() * k, 0.0, 1.0)),
                            float(std::clamp(c.blueF() * k, 0.0, 1.0)), float(alpha));
}

QColor with_alpha(QColor c, double a)
{
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}

// The strip a sweep colours: a linear gradient from `from` to `to` that is
// transparent at both ends shows nothing outside the band between the lines
// through its two ends, across its direction. The band, a pixel wider on
// each side, within `bounds`.
QPolygonF sweep_strip(const QLinearGradient& sweep, const QRectF& bounds)
{
    const QPointF along = sweep.finalStop() - sweep.start();
    const double length = std::hypot(along.x(), along.y());
    if (length <= 0)
        return QPolygonF(bounds);
    const QPointF u = along / length, across(-u.y(), u.x());
    const QPointF a = sweep.start() - u, b = sweep.finalStop() + u;
    const double reach = 2.0 * (NATIVE_WIDTH + NATIVE_HEIGHT);
    return QPolygonF({a - across * reach, a + across * reach, b + across * reach, b - across * reach})
        .intersected(QPolygonF(bounds));
}

// A sweep's strip (see sweep_strip) where a transform puts it, as the band
// lo <= n . q + k <= hi of the points q it maps to.
struct MappedStrip
{
    QPointF n;
    double k = 0, lo = 0, hi = 0;
};

MappedStrip mapped_strip(const QLinearGradient& sweep, const QTransform& t)
{
    const QPointF along = sweep.finalStop() - sweep.start();
    const double length = std::hypot(along.x(), along.y());
    const QTransform inv = t.inverted();
    if (length <= 0)
        return {QPointF(0, 0), 0, -1, 1}; // everywhere
    const QPointF u = along / length;
    MappedStrip m;
    m.n = QPointF(u.x() * inv.m11() + u.y() * inv.m12(), u.x() * inv.m21() + u.y() * inv.m22());
    m.k = u.x() * inv.dx() + u.y() * inv.dy();
    m.lo = QPointF::dotProduct(u, sweep.start()) - 1.0;
    m.hi = QPointF::dotProduct(u, sweep.finalStop()) + 1.0;
    return m;
}

// The columns of the rows y0 .. y1 (a band of whole rows, y1 its bottom
// edge) that a mapped strip covers, a pixel wider on each side; empty when
// it covers none.
std::pair<int, int> strip_columns(const MappedStrip& m, double y0, double y1)
{
    if (std::abs(m.n.x()) < 1e-9) {
        const double a = m.n.y() * y0 + m.k, b = m.n.y() * y1 + m.k;
        if (std::max(a, b) < m.lo || std::min(a, b) > m.hi)
            return {0, -1};
        return {std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2};
    }
    double x_min = std::numeric_limits<double>::max(), x_max = std::numeric_limits<double>::lowest();
    for (const double c : {m.lo, m.hi})
        for (const double y : {y0, y1}) {
            const double x = (c - m.n.y() * y - m.k) / m.n.x();
            x_min = std::min(x_min, x);
            x_max = std::max(x_max, x);
        }
    return {int(std::floor(x_min)) - 1, int(std::ceil(x_max)) + 1};
}

// Fills `shape` with a sweep (see sweep_strip): only the strip is filled;
// the rest of the card is left alone, which costs nothing.
void fill_sweep(QPainter& p, const QPainterPath& shape, const QLinearGradient& sweep)
{
    const QPolygonF strip = sweep_strip(sweep, shape.boundingRect().adjusted(-1, -1, 1, 1));
    if (strip.isEmpty())
        return;
    // Band by band, each clipped to the strip's extent in its rows: a path
    // clip, or one fill as tall as the card, would go span by span through
    // Qt's worker threads. Neighbouring bands meet at a whole row, so no row
    // is filled twice.
    const QRectF box = strip.boundingRect();
    const QTransform to_device = p.transform();
    constexpr double kBand = 24.0;
    for (double y = box.top(); y < box.bottom(); y += kBand) {
        const QRectF band(box.left(), y, box.width(), kBand);
        const QPolygonF part = strip.intersected(QPolygonF(band));
        if (part.isEmpty())
            continue;
        const QRectF across = to_device.map(part).boundingRect();
        const QRectF rows = to_device.mapRect(band);
        const QRect clip(QPoint(int(std::floor(across.left())), qRound(rows.top())),
                         QPoint(int(std::ceil(across.right())), qRound(rows.bottom()) - 1));
        p.save();
        p.resetTransform();
        p.setClipRect(clip, Qt::IntersectClip);
        p.setTransform(to_device);
        p.fillPath(shape, sweep);
        p.restore();
    }
}

QPainterPath card_path()
{
    QPainterPath path;
    path.addRoundedRect(CARD_RECT, RADIUS, RADIUS);
    return path;
}
} // namespace

// ---- Life of the face ------------------------------------------------------

void MinionCardView::set_texture_lookup(TextureLookup lookup) { texture_lookup() = std::move(lookup); }
void MinionCardView::set_portrait_lookup(PortraitLookup lookup) { portrait_lookup() = std::move(lookup); }

QPixmap MinionCardView::find_portrait(const QString& card_id)
{
    return portrait_lookup() ? portrait_lookup()(card_id) : QPixmap();
}

MinionCardView::MinionCardView(MinionCard* card, QWidget* parent) : QWidget(parent), _card(card)
{
    setObjectName(QStringLiteral("MinionCard"));
    setAcceptDrops(true);
    setMouseTracking(false);
    setAttribute(Qt::WA_Hover);
    if (!card)
        return;
    connect(card, &MinionCard::stats_changed, this, &MinionCardView::update_stats_ui);
    connect(card, &MinionCard::data_applied, this, &MinionCardView::on_data_applied);
    connect(card, &MinionCard::status_look_requested, this, &MinionCardView::_apply_static_status_visuals);
    connect(card, &MinionCard::faction_look_requested, this, &MinionCardView::apply_faction_color);
    connect(card, &MinionCard::keyword_flash_requested, this,
            [this](const QString& hex) { play_keyword_trigger_flash(QColor(hex)); });
    connect(card, &MinionCard::hit_reaction_requested, this, &MinionCardView::play_hit_reaction);
    // Plating that swallows a hit bursts off the card in a steel ring.
    connect(card, &MinionCard::damage_number_requested, this, [this](int, const QString& type) {
        if (type == QLatin1String("blocked"))
            play_plating_ring();
    });
    connect(card, &MinionCard::action_border_flash_requested, this,
            [this](const QString& hex, double hold) { flash_action_border(QColor(hex), hold); });
    connect(card, &MinionCard::idle_breathing_stop_requested, this, &MinionCardView::stop_idle_breathing);
    connect(card, &QObject::destroyed, this, [this] { hide(); });
    if (World* w = World::current(); w && w->frames)
        connect(w->frames, &FrameTick::frame, this, [this](double) { check_status(); });

    _shimmer_anim = new QVariantAnimation(this);
    _shimmer_anim->setStartValue(0.0);
    _shimmer_anim->setEndValue(1.0);
    _shimmer_anim->setDuration(2400);
    _shimmer_anim->setLoopCount(-1);
    connect(_shimmer_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The loop's looks move slowly (a sweep crosses the card in over two
        // seconds, the foil and the pulses slower still): they are drawn in
        // steps, thirty a second for a sweep and fifteen for the rest, rather
        // than every frame, each step a new picture of the whole face.
        const bool sweeping = _face.holo.visible || _face.border.effect == StatusEffect::PlatingSheen;
        const double steps = sweeping ? SHIMMER_STEPS_SWEEP : SHIMMER_STEPS_SLOW;
        const double stepped = std::floor(v.toDouble() * steps) / steps;
        if (stepped == _shimmer || !look_step_now())
            return;
        const double before = _shimmer;
        _shimmer = stepped;
        update(shimmer_region(before, stepped));
    });

    _apply_scale_to_zone();
    on_data_applied();
}

MinionCardView::~MinionCardView() = default;

QSize MinionCardView::sizeHint() const { return minimumSize(); }

void MinionCardView::on_data_applied()
{
    if (!_card)
        return;
    // A card set up as another card (the Evolution Serum) shows the new art.
    if (!_explicit_portrait && portrait_lookup())
        _portrait = portrait_lookup()(_card->card_id);
    // No band shows more than a few dozen letters, even narrowed.
    _face.name_text = text_fit::capped(_card->card_name, text_fit::CARD_NAME_CHARS).toUpper();
    _face.art_crop = ArtCrop::for_card(_card->card_id);
    const NameStyle ns = name_style(_card->card_name);
    _face.name_font_size = ns.font_size;
    _face.name_letter_spacing = ns.letter_spacing;
    apply_faction_color();
    update_stats_ui();
    _status_key.reset();
    check_status();
}

void MinionCardView::set_face_height(double height)
{
    if (height == _face_height)
        return;
    _face_height = height;
    _apply_scale_to_zone();
}

void MinionCardView::_apply_scale_to_zone()
{
    _fit = _face_height > 0 ? _face_height / NATIVE_HEIGHT : fit_scale();
    // The size is the fitted face plus the room around it.
    const QSize want(int(std::round(NATIVE_WIDTH * _fit)) + 2 * MARGIN, int(std::round(NATIVE_HEIGHT * _fit)) + 2 * MARGIN);
    setMinimumSize(want);
    if (size() != want)
        resize(want);
    _card_scale = 1.0;
    layout_decorations();
    update();
}

void MinionCardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_entered_once || !_card)
        return;
    _entered_once = true;
    // One frame after the card first appears: breathe only on the human's
    // board in the shop phase.
    QPointer<MinionCardView> self(this);
    auto check = [self] {
        if (self && self->isVisible() && self->_card && self->_card->should_breathe(MinionCard::match_context()))
            self->start_idle_breathing();
    };
    if (World* w = World::current(); w && w->frames && w->frames->running())
        w->frames->defer(this, check);
    else
        QTimer::singleShot(16, this, check);
}

void MinionCardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout_decorations();
}

// ---- Stats -----------------------------------------------------------------

void MinionCardView::update_stats_ui()
{
    if (!_card)
        return;
    const MinionCard& c = *_card;
    _face.attack_text = QString::number(c.current_attack);
    _face.attack_color = attack_color(c);
    if (!_health_hold) {
        _face.health_text = QString::number(c.current_health);
        _face.health_color = health_color(c);
        _face.health_font_size = 20;
    }
    _face.dead = c.current_health <= 0;
    const bool common_status = c.is_frostbitten || c.has_poison || c.has_plating || c.has_camouflage;
    if (!common_status)
        _apply_static_status_visuals();
    if (_drawn_attack >= 0 && c.current_attack != _drawn_attack)
        punch_number(&_attack_punch);
    if (!_health_hold && _drawn_health >= 0 && c.current_health != _drawn_health)
        punch_number(&_health_punch);
    _drawn_attack = c.current_attack;
    if (!_health_hold)
        _drawn_health = c.current_health;
    update();
}

void MinionCardView::punch_number(double* scale)
{
    auto* seq = new QSequentialAnimationGroup(this);
    seq->addAnimation(tween(this, 1.0, 1.4, 80, QEasingCurve::Linear, [this, scale](double v) {
        *scale = v;
        update();
    }));
    seq->addAnimation(tween(this, 1.4, 1.0, 120, QEasingCurve::Linear, [this, scale](double v) {
        *scale = v;
        update();
    }));
    // Exactly back at rest, so the number returns into the cached face.
    connect(seq, &QAbstractAnimation::finished, this, [this, scale] {
        *scale = 1.0;
        update();
    });
    seq->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- Faction colouring and tier finish --------------------------------------

void MinionCardView::apply_faction_color()
{
    if (!_card)
        return;
    const FactionPalette pal = faction_palette(_card->faction);
    _face.pill_border = mix(pal.main, QColor("#0e0a08"), 0.6);
    _face.abbreviation = faction_abbreviation(_card->faction);
    _face.tab_visible = !_face.abbreviation.isEmpty();
    _face.tab_color = pal.main;
    if (_face.tab_visible) {
        apply_logo();
        if (!_logo_listening) {
            if (World* w = World::current(); w && w->database) {
                _logo_listening = true;
                connect(w->database, &Database::decorative_art_ready, this, [this](const QString& key) {
                    if (key.startsWith(QStringLiteral("faction_logos/")) && isVisible())
                        apply_logo();
                });
            }
        }
    }
    _face.tier_grade = tier_grade(_card->tier);
    _face.tier_numeral = tier_numeral(_card->tier);
    _face.name_band = with_alpha(mix(pal.second, QColor("#0a0807"), 0.28), 0.78);
    _face.foil = foil(_card->tier);
    _face.holo = holo(*_card);
    update();
}

void MinionCardView::apply_logo()
{
    if (!_card || !texture_lookup())
        return;
    const QPixmap logo = texture_lookup()(Database::faction_logo_key(_card->faction));
    if (logo.isNull())
        return;
    _logo = logo;
    _face.logo_shown = true;
    update();
}

// ---- Status look -------------------------------------------------------------

void MinionCardView::check_status()
{
    if (!_card)
        return;
    if (!_status_key || status_key(*_card) != *_status_key)
        _apply_static_status_visuals();
}

void MinionCardView::_apply_static_status_visuals()
{
    if (!_card)
        return;
    const MinionCard& c = *_card;
    _status_key = status_key(c);
    _frame_styled = true;
    _face.status_tint = status_tint(c);
    if (!_modulate_anim)
        _modulate = vec(_face.status_tint);
    _face.border = border(c);
    _face.aura_received = shows_aura_received(c);
    _face.holo = holo(c);
    _face.guard_frame = c.has_guard();
    _face.keyword_icon = keyword_icon(c);

    // Frost decoration: made or freed only when Frostbite changes.
    if (c.is_frostbitten && !_frost) {
        _frost = new JunkyardFrostOverlay(this);
        _frost->show();
        _frost->raise();
        _frost->apply();
    } else if (!c.is_frostbitten && _frost) {
        delete _frost;
        _frost = nullptr;
    }
    _face.frost_overlay = _frost != nullptr;

    // Aura decoration under the aura-received condition.
    if (_face.aura_received && !_aura) {
        _aura = new JunkyardBuffAura(this);
        _aura->set_buff_color(with_alpha(QColor("#94e59d"), 0.85));
        _aura->show();
    } else if (!_face.aura_received && _aura) {
        delete _aura;
        _aura = nullptr;
    }
    _face.buff_aura = _aura != nullptr;
    if (_aura && _frost)
        _frost->raise(); // frost draws above the aura border
    layout_decorations();

    // Only looks that move need frames: the sweeps, pulses and drips, and
    // the camouflage pattern's steps.
    const bool animated = has_moving_overlays() || _face.border.effect == StatusEffect::DigitalCamouflage;
    if (animated && _shimmer_anim->state() != QAbstractAnimation::Running)
        _shimmer_anim->start();
    else if (!animated)
        _shimmer_anim->stop();
    update();
}

QColor MinionCardView::tint() const
{
    const auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return QColor::fromRgbF(c(_modulate.x()), c(_modulate.y()), c(_modulate.z()), c(_modulate.w()));
}

QColor MinionCardView::get_resting_tint() const { return _card ? resting_tint(*_card) : QColor(Qt::white); }

void MinionCardView::layout_decorations()
{
    // The decorations follow the face's resting rectangle (they do not tilt).
    const double s = _fit * _hover.scale();
    const QRectF face(MARGIN, MARGIN - _hover.lift(), NATIVE_WIDTH * s, NATIVE_HEIGHT * s);
    if (_frost) {
        const QRect g = face.toAlignedRect();
        _frost->setGeometry(g);
        // Frost leaves the stat pill (and a little room around it) clear.
        const QRectF pill(face.left() + PILL_RECT.left() * s, face.top() + PILL_RECT.top() * s,
                          PILL_RECT.width() * s, PILL_RECT.height() * s);
        _frost->set_clear_rect(pill.translated(-g.topLeft()).adjusted(-3 * s, -3 * s, 3 * s, 3 * s));
    }
    if (_aura) {
        const double grow = 0.02 * face.width();
        _aura->setGeometry(face.adjusted(-grow, -grow, grow, grow).toAlignedRect());
    }
}

// ---- Animations --------------------------------------------------------------

void MinionCardView::animate_modulate(const QList<std::tuple<QVector4D, int, QEasingCurve>>& steps)
{
    if (_modulate_anim)
        _modulate_anim->stop();
    auto* seq = new QSequentialAnimationGroup(this);
    QVector4D from = _modulate;
    for (const auto& [to, ms, curve] : steps) {
        const QVector4D a = from, b = to;
        seq->addAnimation(tween(this, 0.0, 1.0, ms, curve, [this, a, b](double t) {
            _modulate = a + (b - a) * float(t);
            update();
        }));
        from = to;
    }
    _modulate_anim = seq;
    seq->start(QAbstractAnimation::DeleteWhenStopped);
}

void MinionCardView::play_keyword_trigger_flash(const QColor& color)
{
    if (!isVisible())
        return;
    QVector4D to = vec(color);
    to.setW(_modulate.w());
    animate_modulate({{to, 50, QEasingCurve::Linear}, {QVector4D(1, 1, 1, 1), 250, QEasingCurve::OutQuad}});
}

void MinionCardView::play_hit_reaction(int amount)
{
    if (!isVisible() || !_card)
        return;
    // Tint flash: hot, then red, then back to the resting tint.
    const float a = _modulate.w();
    animate_modulate({{QVector4D(2.0f, 1.5f, 0.8f, a), 30, QEasingCurve::Linear},
                      {QVector4D(1.5f, 0.3f, 0.3f, a), 60, QEasingCurve::Linear},
                      {vec(get_resting_tint()), 200, QEasingCurve::Linear}});

    // Punch.
    if (_punch_anim)
        _punch_anim->stop();
    const double base = _breathing ? 1.0 : _card_scale;
    auto* punch = new QSequentialAnimationGroup(this);
    punch->addAnimation(tween(this, base, base * 1.08, 40, QEasingCurve::Linear, [this](double v) {
        _card_scale = v;
        update();
    }));
    punch->addAnimation(tween(this, base * 1.08, base, 150, slight_overshoot(), [this](double v) {
        _card_scale = v;
        update();
    }));
    _punch_anim = punch;
    punch->start(QAbstractAnimation::DeleteWhenStopped);

    // Shake.
    if (_shake_anim)
        _shake_anim->stop();
    QRandomGenerator* rng = QRandomGenerator::global();
    const QPointF off((rng->generateDouble() * 2 - 1) * 5, (rng->generateDouble() * 2 - 1) * 4);
    auto* shake = new QSequentialAnimationGroup(this);
    shake->addAnimation(tween(this, 0.0, 1.0, 40, QEasingCurve::Linear, [this, off](double t) {
        _shake = off * t;
        update();
    }));
    shake->addAnimation(tween(this, 1.0, 0.0, 80, QEasingCurve::Linear, [this, off](double t) {
        _shake = off * t;
        update();
    }));
    _shake_anim = shake;
    shake->start(QAbstractAnimation::DeleteWhenStopped);

    // The damage in the health number, then the number again after 0.4 s.
    _health_hold = true;
    _face.health_text = QStringLiteral("-") + QString::number(amount);
    _face.health_color = QColor("#ff2626");
    _face.health_font_size = 24;
    punch_number(&_health_punch);
    _drawn_health = _card->current_health;
    const int gen = ++_hold_gen;
    QPointer<MinionCardView> self(this);
    QTimer::singleShot(400, this, [self, gen] {
        if (!self || gen != self->_hold_gen)
            return;
        self->_health_hold = false;
        self->_face.health_font_size = 20;
        if (self->isVisible())
            self->update_stats_ui();
    });
    update();
}

void MinionCardView::flash_action_border(const QColor& color, double hold_seconds)
{
    if (!isVisible())
        return;
    if (_action_anim)
        _action_anim->stop();
    const int gen = ++_action_gen;
    _action_color = color;
    auto* seq = new QSequentialAnimationGroup(this);
    seq->addAnimation(tween(this, 0.0, 0.8, 100, QEasingCurve::Linear, [this](double v) {
        _action_glow = v;
        update();
    }));
    seq->addPause(int(hold_seconds * 1000.0));
    seq->addAnimation(tween(this, 0.8, 0.0, 200, QEasingCurve::Linear, [this](double v) {
        _action_glow = v;
        update();
    }));
    // Only this flash's own end takes the glow away; a newer flash keeps it.
    connect(seq, &QAbstractAnimation::finished, this, [this, gen] {
        if (gen == _action_gen)
            _action_glow = 0.0;
        update();
    });
    _action_anim = seq;
    seq->start(QAbstractAnimation::DeleteWhenStopped);
}

JunkyardPlatingRing* MinionCardView::play_plating_ring()
{
    if (!isVisible())
        return nullptr;
    // Over the face where it stands now, with room for the ring to grow.
    auto* ring = new JunkyardPlatingRing(this);
    ring->setGeometry(rect());
    ring->play();
    return ring;
}

void MinionCardView::start_idle_breathing()
{
    if (_breathing || !_card)
        return;
    _breathing = new QSequentialAnimationGroup(this);
    _breathing->addPause(std::max(0, _card->index()) * 400);
    // The breath grows the face by about a pixel: it is drawn in steps of a
    // quarter of that, so a breathing card repaints a few times a second
    // rather than every frame, and looks the same.
    const auto breathe = [this](double v) {
        const double stepped = 1.0 + std::round((v - 1.0) / BREATH_STEP) * BREATH_STEP;
        if (stepped == _card_scale || !look_step_now())
            return;
        _card_scale = stepped;
        update();
    };
    _breathing->addAnimation(tween(this, 1.0, 1.008, 1500, QEasingCurve::InOutSine, breathe));
    _breathing->addAnimation(tween(this, 1.008, 1.0, 1500, QEasingCurve::InOutSine, breathe));
    _breathing->setLoopCount(-1);
    _breathing->start();
}

void MinionCardView::stop_idle_breathing()
{
    if (!_breathing)
        return;
    _breathing->stop();
    delete _breathing;
    _breathing = nullptr;
    _card_scale = 1.0;
    update();
}

void MinionCardView::show_hover_look(double pointer_x)
{
    _hover.raise(pointer_x, width());
    if (_glow_anim)
        _glow_anim->stop();
    const QVector4D g0 = _glow_tint, g1(1.12f, 1.09f, 1.05f, 1.0f);
    auto* glow = tween(this, 0.0, 1.0, 100, QEasingCurve::Linear, [this, g0, g1](double k) {
        _glow_tint = g0 + (g1 - g0) * float(k);
        update();
    });
    _glow_anim = glow;
    glow->start(QAbstractAnimation::DeleteWhenStopped);
}

void MinionCardView::hide_hover_look()
{
    _hover.lower();
    if (_glow_anim)
        _glow_anim->stop();
    const QVector4D g0 = _glow_tint;
    auto* glow = tween(this, 0.0, 1.0, 100, QEasingCurve::Linear, [this, g0](double k) {
        _glow_tint = k >= 1.0 ? QVector4D(1, 1, 1, 1) : g0 + (QVector4D(1, 1, 1, 1) - g0) * float(k);
        update();
    });
    _glow_anim = glow;
    glow->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- Input -----------------------------------------------------------------

void MinionCardView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (_card && _card->handle_hover_enter() != HoverReaction::None)
        show_hover_look(event->position().x());
}

void MinionCardView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (_hover.raised())
        hide_hover_look();
    if (_card)
        _card->handle_hover_leave();
}

void MinionCardView::mousePressEvent(QMouseEvent* event)
{
    if (!_card)
        return QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        if (_card->handle_left_press()) {
            event->accept();
            return;
        }
        _press_pos = event->position().toPoint();
        _press_armed = true;
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        _card->handle_right_press();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MinionCardView::mouseMoveEvent(QMouseEvent* event)
{
    if (_press_armed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - _press_pos).manhattanLength() >= QApplication::startDragDistance()) {
        _press_armed = false;
        if (_card && _card->can_start_drag())
            start_drag();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void MinionCardView::mouseReleaseEvent(QMouseEvent* event)
{
    _press_armed = false;
    QWidget::mouseReleaseEvent(event);
}

void MinionCardView::start_drag()
{
    // The preview: the card's own look at 85 % opacity, centred under the pointer.
    const double s = _fit;
    QPixmap preview(QSize(int(NATIVE_WIDTH * s), int(NATIVE_HEIGHT * s)) * devicePixelRatioF());
    preview.setDevicePixelRatio(devicePixelRatioF());
    preview.fill(Qt::transparent);
    {
        QPainter p(&preview);
        p.setOpacity(0.85);
        p.scale(s, s);
        paint_face(p, true);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(new CardDragPayload(_card));
    drag->setPixmap(preview);
    drag->setHotSpot(QPoint(int(NATIVE_WIDTH * s / 2), int(NATIVE_HEIGHT * s / 2)));
    _drag_dim = 0.5;
    update();
    drag->exec(Qt::MoveAction);
    restore_all_opacity();
}

void MinionCardView::restore_all_opacity()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<MinionCardView*>(w); v && v->_drag_dim != 1.0) {
            v->_drag_dim = 1.0;
            v->update();
        }
}

void MinionCardView::dragEnterEvent(QDragEnterEvent* event)
{
    if (_card && _card->can_accept_drop(CardDragPayload::card_of(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MinionCardView::dropEvent(QDropEvent* event)
{
    Card* payload = CardDragPayload::card_of(event->mimeData());
    if (_card && _card->receive_drop(payload))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- Painting ----------------------------------------------------------------

void MinionCardView::set_portrait(const QPixmap& art)
{
    _portrait = art;
    _explicit_portrait = !art.isNull();
    update();
}

QTransform MinionCardView::visuals_transform() const
{
    // The visual panel pivots at its top-left corner (fit, hover lift, tilt);
    // the card then scales about the centre of its fitted size (punch,
    // breathing) and shakes.
    const QSizeF fitted(NATIVE_WIDTH * _fit, NATIVE_HEIGHT * _fit);
    const QPointF centre(MARGIN + fitted.width() / 2, MARGIN + fitted.height() / 2);
    QTransform card;
    card.translate(centre.x() + _shake.x(), centre.y() + _shake.y());
    card.scale(_card_scale, _card_scale);
    card.translate(-centre.x(), -centre.y());
    return _hover.transform(QPointF(MARGIN, MARGIN), _fit) * card;
}

QTransform MinionCardView::rest_transform() const
{
    // The face with no punch, shake, breathing or hover: what the cache holds.
    QTransform t;
    t.translate(MARGIN, MARGIN);
    t.scale(_fit, _fit);
    return t;
}

QRectF MinionCardView::stat_pill_rect() const { return rest_transform().mapRect(PILL_RECT); }

QPointF MinionCardView::floating_word_anchor() const
{
    const QRectF face = visuals_transform().mapRect(CARD_RECT);
    return {face.center().x(), face.top() - 10.0};
}

namespace {
bool& cache_enabled()
{
    static bool on = true;
    return on;
}

// A colour multiplied by a tint, channel by channel (alpha kept).
QColor tinted(const QColor& c, const QVector4D& k)
{
    if (k.x() == 1.0f && k.y() == 1.0f && k.z() == 1.0f)
        return c;
    return QColor::fromRgbF(float(std::clamp(c.redF() * k.x(), 0.0f, 1.0f)),
                            float(std::clamp(c.greenF() * k.y(), 0.0f, 1.0f)),
                            float(std::clamp(c.blueF() * k.z(), 0.0f, 1.0f)), c.alphaF());
}

// Multiplies every pixel of a premultiplied picture by a tint of at most 1
// per channel: the same as painting the tint over it in multiply mode,
// without colouring its transparent parts.
void tint_pixels(QImage& img, const std::array<int, 3>& tint)
{
    if (tint == std::array<int, 3>{255, 255, 255})
        return;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            if (qAlpha(px) == 0)
                continue;
            line[x] = qRgba(qRed(px) * tint[0] / 255, qGreen(px) * tint[1] / 255, qBlue(px) * tint[2] / 255,
                            qAlpha(px));
        }
    }
}
} // namespace

void MinionCardView::set_face_cache_enabled(bool enabled) { cache_enabled() = enabled; }
bool MinionCardView::face_cache_enabled() { return cache_enabled(); }

bool MinionCardView::has_moving_overlays() const
{
    const StatusEffect e = _face.border.effect;
    return e == StatusEffect::PlatingSheen || e == StatusEffect::PoisonDrip || e == StatusEffect::AuraShimmer ||
           _face.aura_received || _face.holo.visible || _face.foil.visible;
}

int MinionCardView::camo_step() const
{
    // The camouflage pattern shifts in six steps per shimmer cycle.
    return _face.border.effect == StatusEffect::DigitalCamouflage ? int(_shimmer * 6) : 0;
}

QVector4D MinionCardView::total_tint() const
{
    QVector4D m = _modulate * _glow_tint;
    if (_face.shop_frozen)
        m *= vec(card_motion::FROZEN_TINT);
    if (_face.dead)
        m *= QVector4D(0.45f, 0.42f, 0.42f, 1.0f);
    return m;
}

MinionCardView::CacheKey MinionCardView::wanted_cache_key(double opacity) const
{
    CacheKey k;
    k.face = _face;
    k.card_id = _card->card_id;
    k.faction = _card->faction;
    k.tier = _card->tier;
    k.portrait = _portrait.isNull() ? 0 : _portrait.cacheKey();
    k.logo = _logo.isNull() ? 0 : _logo.cacheKey();
    k.size = size();
    k.dpr = devicePixelRatioF();
    k.fit = _fit;
    k.opacity = int(std::lround(opacity * 255.0));
    // At rest the tint is painted into the cache; while a flash or the hover
    // glow moves it, it is painted over everything each frame instead.
    const QVector4D m = total_tint();
    const bool moving = (_modulate_anim && _modulate_anim->state() == QAbstractAnimation::Running) ||
                        (_glow_anim && _glow_anim->state() == QAbstractAnimation::Running) ||
                        (_glow_tint - QVector4D(1, 1, 1, 1)).lengthSquared() > 1e-8f;
    k.tint_baked = !moving && m.x() <= 1.0f && m.y() <= 1.0f && m.z() <= 1.0f;
    if (k.tint_baked) {
        // The tint is laid on at the card's opacity, as the painted one is.
        const auto channel = [opacity](float v) {
            return int(std::lround((1.0 - opacity * (1.0 - std::clamp(double(v), 0.0, 1.0))) * 255.0));
        };
        k.tint = {channel(m.x()), channel(m.y()), channel(m.z())};
    }
    k.attack = std::abs(_attack_punch - 1.0) < 1e-9;
    k.health = std::abs(_health_punch - 1.0) < 1e-9;
    k.camo_step = camo_step();
    k.split = has_moving_overlays();
    return k;
}

QImage MinionCardView::render_layer(const CacheKey& key, bool base_layer) const
{
    const qreal dpr = key.dpr > 0 ? key.dpr : 1.0;
    QImage img(key.size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    {
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        q.setTransform(rest_transform());
        q.setOpacity(key.opacity / 255.0);
        if (base_layer)
            paint_base(q, true, key.attack, key.health, key.camo_step);
        if (!base_layer || !key.split)
            paint_top(q);
    }
    if (key.tint_baked)
        tint_pixels(img, key.tint);
    return img;
}

void MinionCardView::ensure_cache(const CacheKey& key)
{
    if (_cache_valid && key == _cache_key)
        return;
    _cache_key = key;
    _cache_valid = true;
    ++_cache_rebuilds;
    _live = {};
    if (key.split) {
        _sheen_top = render_layer(key, false);
        _sheen_base = render_layer(key, true);
        const qreal dpr = key.dpr > 0 ? key.dpr : 1.0;
        _sheen_mask = gradient_fill::coverage_mask(_sheen_base.size(), card_path(),
                                                   rest_transform() * QTransform::fromScale(dpr, dpr));
        _cache_base = {};
    } else {
        _cache_base = QPixmap::fromImage(render_layer(key, true));
        _sheen_top = {};
        _sheen_base = {};
        _sheen_mask = {};
    }
    // What is laid over the picture later (the sweeps, the numbers, a glow
    // or the tint) is laid on by source over and its like, which keep an
    // opaque pixel opaque.
    _opaque_core = region_paint::opaque_core(key.split ? _sheen_base : _cache_base.toImage());
}

double MinionCardView::face_opacity() const { return std::clamp(double(_modulate.w()), 0.0, 1.0) * _drag_dim; }

QVector4D MinionCardView::baked_tint(const CacheKey& key)
{
    return QVector4D(key.tint[0] / 255.0f, key.tint[1] / 255.0f, key.tint[2] / 255.0f, 1.0f);
}

QRect MinionCardView::opaque_face() const
{
    if (!_card || _motion_opacity < 1.0 || !face_cache_enabled() || !_cache_valid || size().isEmpty())
        return {};
    // Only the picture the next paint draws counts.
    const double opacity = face_opacity();
    if (!(wanted_cache_key(opacity) == _cache_key))
        return {};
    return region_paint::inside_mapped(rest_transform().inverted() * visuals_transform(), _opaque_core) & rect();
}

void MinionCardView::paint_live_face(const CacheKey& key, double opacity, const QVector4D& k)
{
    // A face whose overlays move is composed here, in its own picture, and
    // drawn once: Qt composes a gradient in screen mode slowly and hands each
    // fill as tall as a card to its worker threads, so the sweeps and the
    // foil are laid on by hand through the card's shape.
    // The picture changes only with the loop's phase, the opacity, the tint
    // and the numbers: a repaint for anything else (a mote passing by, a
    // neighbour's update) copies the last one.
    const LiveKey live_key{_shimmer, opacity, k, _attack_punch, _health_punch, _face.attack_text, _face.health_text};
    const bool same_picture = !_live.isNull() && _live.size() == _sheen_base.size()
                              && _live.format() == _sheen_base.format() && _live_built_from == _sheen_base.cacheKey();
    if (same_picture && live_key == _live_key)
        return;
    const qreal dpr = key.dpr > 0 ? key.dpr : 1.0;
    const QTransform device = rest_transform() * QTransform::fromScale(dpr, dpr);
    // A step of the loop that moves only the sweeps, with the numbers at
    // rest, composes again only the rows and columns they cross.
    LiveKey moved = _live_key;
    moved.shimmer = _shimmer;
    if (same_picture && moved == live_key && key.attack && key.health && sweeps_only(_live_key.shimmer, _shimmer)) {
        const QList<QRect> bands = sweep_bands(device, _live_key.shimmer, _shimmer, _live.rect());
        _live_key = live_key;
        for (const QRect& band : bands)
            for (int y = band.top(); y <= band.bottom(); ++y)
                std::memcpy(reinterpret_cast<QRgb*>(_live.scanLine(y)) + band.left(),
                            reinterpret_cast<const QRgb*>(_sheen_base.constScanLine(y)) + band.left(),
                            std::size_t(band.width()) * sizeof(QRgb));
        if (!bands.isEmpty())
            lay_on_sweeps(device, opacity, k, bands);
        return;
    }
    _live_key = live_key;
    _live_built_from = _sheen_base.cacheKey();
    if (_live.size() != _sheen_base.size() || _live.format() != _sheen_base.format())
        _live = QImage(_sheen_base.size(), _sheen_base.format());
    _live.setDevicePixelRatio(_sheen_base.devicePixelRatio());
    std::memcpy(_live.bits(), _sheen_base.constBits(), std::size_t(_sheen_base.sizeInBytes()));
    const auto with_painter = [this, opacity](const auto& draw) {
        QPainter q(&_live);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        q.setTransform(rest_transform());
        q.setOpacity(opacity);
        draw(q);
    };
    const bool plating = _face.border.effect == StatusEffect::PlatingSheen;
    with_painter([&](QPainter& q) {
        paint_live_numbers(q, !key.attack, !key.health, k);
        if (!plating)
            paint_moving_overlays(q, k, false);
    });
    if (plating && _face.aura_received) {
        // The glow lies over the plating's sweep.
        gradient_fill::fill(_live, _sheen_mask, plating_gradient(k, _shimmer), device, opacity,
                            gradient_fill::Mode::SourceOver);
        with_painter([&](QPainter& q) { paint_aura_glow(q, k); });
        lay_on_sweeps(device, opacity, k, {}, false);
        return;
    }
    lay_on_sweeps(device, opacity, k, {});
}

void MinionCardView::lay_on_sweeps(const QTransform& device, double opacity, const QVector4D& k,
                                   const QList<QRect>& areas, bool plating)
{
    if (plating && _face.border.effect == StatusEffect::PlatingSheen)
        gradient_fill::fill(_live, _sheen_mask, plating_gradient(k, _shimmer), device, opacity,
                            gradient_fill::Mode::SourceOver, areas);
    if (_face.holo.visible)
        gradient_fill::fill(_live, _sheen_mask, holo_gradient(k, _shimmer), device, opacity,
                            gradient_fill::Mode::SourceOver, areas);
    if (_face.foil.visible)
        gradient_fill::fill(_live, _sheen_mask, foil_gradient(k), device, opacity, gradient_fill::Mode::Screen, areas);
    if (areas.isEmpty())
        gradient_fill::compose(_live, _sheen_top);
    for (const QRect& area : areas)
        gradient_fill::compose(_live, _sheen_top, area);
}

double MinionCardView::foil_phase(double phase)
{
    // The foil drifts slowly: it steps as often as the slow looks, even on a
    // face whose holo sweep steps twice as often.
    return std::floor(phase * SHIMMER_STEPS_SLOW + 1e-6) / SHIMMER_STEPS_SLOW;
}

bool MinionCardView::sweeps_only(double from, double to) const
{
    const StatusEffect e = _face.border.effect;
    if (_face.aura_received || e == StatusEffect::PoisonDrip || e == StatusEffect::AuraShimmer
        || e == StatusEffect::DigitalCamouflage)
        return false;
    return !_face.foil.visible || foil_phase(from) == foil_phase(to);
}

QList<QRect> MinionCardView::sweep_bands(const QTransform& t, double from, double to, const QRect& bounds,
                                         int grid_offset) const
{
    const QVector4D none(1, 1, 1, 1);
    QList<MappedStrip> strips;
    for (const double phase : {from, to}) {
        if (_face.border.effect == StatusEffect::PlatingSheen)
            strips.append(mapped_strip(plating_gradient(none, phase), t));
        if (_face.holo.visible)
            strips.append(mapped_strip(holo_gradient(none, phase), t));
    }
    QList<QRect> bands;
    // The bands break at multiples of their height once offset, so that
    // every face's bands (and the particles' cells) share their rows.
    constexpr int grid = region_paint::SCREEN_ROW_GRID;
    for (int y = bounds.top(); y <= bounds.bottom();) {
        const int next = region_paint::floor_to_grid(y + grid_offset + grid, grid) - grid_offset;
        const int rows = std::min(next, bounds.bottom() + 1) - y;
        int left = bounds.right() + 1, right = bounds.left() - 1;
        for (const MappedStrip& m : std::as_const(strips)) {
            const auto [a, b] = strip_columns(m, y, y + rows);
            if (a > b)
                continue;
            left = std::min(left, std::max(a, bounds.left()));
            right = std::max(right, std::min(b, bounds.right()));
        }
        if (left <= right)
            bands.append(QRect(left, y, right - left + 1, rows));
        y += rows;
    }
    return bands;
}

int MinionCardView::screen_row_offset() const { return mapTo(window(), QPoint(0, 0)).y(); }

QRegion MinionCardView::shimmer_region(double from, double to) const
{
    // The face where it is drawn now, a pixel wider for its smoothed rim.
    const QTransform t = visuals_transform();
    // What the screen repaints is one region for the whole window, cut into
    // bands wherever any rectangle in it starts or ends; rows shared with
    // the other faces and the particles' cells keep it to few rectangles.
    const int offset = screen_row_offset();
    QRect face = t.mapRect(CARD_RECT).toAlignedRect().adjusted(-1, -1, 1, 1);
    constexpr int grid = region_paint::SCREEN_ROW_GRID;
    face.setTop(region_paint::floor_to_grid(face.top() + offset, grid) - offset);
    face.setBottom(region_paint::floor_to_grid(face.bottom() + offset + grid, grid) - offset - 1);
    face &= rect();
    if (_face.border.effect == StatusEffect::DigitalCamouflage && !has_moving_overlays())
        return int(from * 6) == int(to * 6) ? QRegion() : QRegion(face);
    // Drips run over the top edge.
    if (_face.border.effect == StatusEffect::PoisonDrip)
        return rect();
    if (!sweeps_only(from, to))
        return face;
    // Only the sweeps move: the strips they cover before and after the step.
    const QList<QRect> bands = sweep_bands(t, from, to, face, offset);
    QRegion out;
    out.setRects(bands.constData(), int(bands.size()));
    return out;
}

void MinionCardView::paintEvent(QPaintEvent* event)
{
    if (!_card || _motion_opacity <= 0.0)
        return;
    if (_motion_opacity >= 1.0) {
        QPainter p(this);
        if (lay_on_at_rest(p, event->region()))
            return;
        // Piece by piece: each a simple clipped copy (see region_paint).
        region_paint::for_each_piece(p, event->region(), [this, &p](const QRect& piece) { paint_card(p, piece); });
        return;
    }
    // A motion's fade is laid on the finished face, so the cached face
    // stays as it is while the opacity moves.
    const qreal dpr = devicePixelRatioF();
    if (_motion_buffer.size() != size() * dpr)
        _motion_buffer = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    _motion_buffer.setDevicePixelRatio(dpr);
    _motion_buffer.fill(Qt::transparent);
    {
        QPainter q(&_motion_buffer);
        paint_card(q, rect());
    }
    QPainter p(this);
    p.setOpacity(_motion_opacity);
    for (const QRect& piece : region_paint::pieces(event->region(), devicePixelRatioF()))
        p.drawImage(piece, _motion_buffer, QRectF(QPointF(piece.topLeft()) * dpr, QSizeF(piece.size()) * dpr));
}

void MinionCardView::set_motion_opacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == _motion_opacity)
        return;
    _motion_opacity = opacity;
    if (_motion_opacity >= 1.0)
        _motion_buffer = {};
    update();
}

void MinionCardView::set_frozen_marks(bool on)
{
    if (_face.shop_frozen == on)
        return;
    _face.shop_frozen = on;
    update();
}

bool MinionCardView::lay_on_at_rest(QPainter& p, const QRegion& region)
{
    // A face whose picture is all there is to draw (no glow, tint, slash or
    // punched number painted over it), moved by whole pixels, is laid on by
    // hand over the whole repaint at once, as `paint_card` would lay it on
    // piece by piece.
    if (!face_cache_enabled() || size().isEmpty() || _action_glow > 0.0 || _face.dead)
        return false;
    const double opacity = face_opacity();
    const CacheKey key = wanted_cache_key(opacity);
    if (!key.tint_baked || (!key.split && !(key.attack && key.health)) || key.dpr != 1.0)
        return false;
    const QTransform moved = rest_transform().inverted() * visuals_transform();
    if (moved.type() > QTransform::TxScale)
        return false;
    ensure_cache(key);
    if (key.split)
        paint_live_face(key, opacity, baked_tint(key));
    const QImage face = key.split ? _live : _cache_base.toImage();
    if (moved.type() <= QTransform::TxTranslate)
        return region_paint::lay_on_moved(p, moved, face, region);
    // Scaled (a breath, a punch): the face is drawn at that scale once, into
    // a picture of the widget, and kept while the scale and the face stay;
    // a breathing card holds each of its few sizes for a good part of a
    // second while the particles repaint pieces of it. A face whose sweeps
    // move changes every step: it is scaled piece by piece as it repaints.
    if (key.split)
        return false;
    const ScaledKey scaled{moved, face.cacheKey()};
    if (_scaled.size() != size() || !(scaled == _scaled_key)) {
        _scaled = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        _scaled.fill(Qt::transparent);
        QPainter q(&_scaled);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        region_paint::draw_moved(q, moved, face, _scaled.rect());
        _scaled_key = scaled;
    }
    return region_paint::lay_on_moved(p, QTransform(), _scaled, region);
}

void MinionCardView::paint_card(QPainter& p, const QRect& piece)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double opacity = face_opacity();
    const QTransform v = visuals_transform();
    if (!face_cache_enabled() || size().isEmpty()) {
        p.setTransform(v);
        p.setOpacity(opacity);
        paint_face(p, false);
        return;
    }

    const CacheKey key = wanted_cache_key(opacity);
    ensure_cache(key);
    // The cache was painted at rest; the punch, shake, breathing and hover
    // move it as a whole.
    const QTransform moved = rest_transform().inverted() * v;
    const auto draw_cached = [&p, &moved, &piece](const QPixmap& pix) {
        region_paint::draw_moved(p, moved, pix, piece);
    };
    const QVector4D k = key.tint_baked ? baked_tint(key) : QVector4D(1, 1, 1, 1);
    if (key.split) {
        paint_live_face(key, opacity, k);
        region_paint::draw_moved(p, moved, _live, piece);
    } else {
        draw_cached(_cache_base);
        p.setTransform(v);
        p.setOpacity(opacity);
        paint_live_numbers(p, !key.attack, !key.health, k);
    }
    p.setTransform(v);
    p.setOpacity(opacity);
    paint_action_glow(p, k);
    if (!key.tint_baked)
        paint_tint(p, total_tint());
    if (_face.dead)
        paint_dead_slash(p);
}

void MinionCardView::paint_face(QPainter& p, bool for_drag) const
{
    // Every layer painted directly: the drag preview, and the face with the
    // cache turned off.
    const QVector4D none(1, 1, 1, 1);
    paint_base(p, !for_drag, true, true, camo_step());
    paint_moving_overlays(p, none);
    paint_top(p);
    if (for_drag)
        return;
    paint_action_glow(p, none);
    paint_tint(p, total_tint());
    if (_face.dead)
        paint_dead_slash(p);
}

void MinionCardView::paint_base(QPainter& p, bool shadow, bool attack, bool health, int camo) const
{
    const FactionPalette pal = faction_palette(_card->faction);
    const QPainterPath shape = card_path();

    // Frame: shadow, then the dark card body.
    if (shadow) {
        for (int i = 7; i >= 1; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, int(0.6 * 255 * (1.0 - i / 8.0) / 3.0)));
            p.drawRoundedRect(CARD_RECT.translated(2, 4).adjusted(-i, -i, i, i), RADIUS + i, RADIUS + i);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#171614"));
    p.drawPath(shape);

    // Art.
    p.save();
    QPainterPath art_clip;
    art_clip.addRoundedRect(ART_RECT, 5, 5);
    p.setClipPath(art_clip, Qt::IntersectClip);
    if (!_face.art_crop.is_identity())
        p.setTransform(_face.art_crop.transform_for(ART_RECT), true);
    if (!_portrait.isNull()) {
        const QSizeF src = _portrait.size();
        const double k = std::max(ART_RECT.width() / src.width(), ART_RECT.height() / src.height());
        QRectF target(QPointF(0, 0), src * k);
        target.moveCenter(ART_RECT.center());
        p.drawPixmap(target, _portrait, QRectF(QPointF(0, 0), src));
    } else {
        paint_portrait(p, ART_RECT);
    }
    p.restore();

    // Name band.
    p.setBrush(_face.name_band);
    p.drawRect(NAME_BAND);
    p.setPen(QPen(mix(pal.main, QColor("#0a0807"), 0.3), 1));
    p.drawLine(NAME_BAND.topLeft(), NAME_BAND.topRight());
    p.setPen(QColor("#e8ddc9"));
    {
        // Names too long for the band at their size are narrowed to fit, down
        // to what still reads; a longer one is elided at that narrowing.
        const QFont f = card_font(_face.name_font_size, _face.name_letter_spacing);
        const QRectF box = NAME_BAND.adjusted(8, 6, -8, -6);
        p.save();
        p.setFont(f);
        text_fit::draw_fitted_line(p, box, text_fit::narrowable(_face.name_text, f, box.width()));
        p.restore();
    }

    paint_stat_pill(p, PILL_RECT, attack, health);
    paint_top_right(p);

    // The still part of the status effect, over the whole card.
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    paint_still_status(p, CARD_RECT, camo);
    if (_face.shop_frozen)
        card_motion::paint_frost(p, CARD_RECT);
    p.restore();
}

void MinionCardView::paint_moving_overlays(QPainter& p, const QVector4D& k, bool sweeps) const
{
    const QPainterPath shape = card_path();
    const double t = _shimmer;
    const QRectF& r = CARD_RECT;
    switch (_face.border.effect) {
    case StatusEffect::PlatingSheen:
        // Plating: the steel sheen sweeping across the plates.
        if (sweeps)
            fill_sweep(p, shape, plating_gradient(k, t));
        break;
    case StatusEffect::PoisonDrip: {
        // Poison: drips running down from the stain.
        p.setPen(Qt::NoPen);
        p.setBrush(tinted(QColor(110, 240, 70, 150), k));
        for (int i = 0; i < 6; ++i) {
            const double x = 18 + i * 26;
            const double y = std::fmod(20 + i * 37 + t * 120, 150.0);
            p.drawRoundedRect(QRectF(x - 2, 0, 4, y), 2, 2);
            p.drawEllipse(QPointF(x, y), 4.5, 5.5);
        }
        break;
    }
    case StatusEffect::AuraShimmer: {
        const double pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
        const QColor faction(MinionCard::faction_color(_card->faction, QStringLiteral("#bfae96")));
        QRadialGradient g(r.center(), r.height() * 0.7);
        g.setColorAt(0.3, Qt::transparent);
        g.setColorAt(1.0, tinted(with_alpha(faction, 0.25 + 0.25 * pulse), k));
        p.fillPath(shape, g);
        break;
    }
    default:
        break;
    }
    paint_aura_glow(p, k);
    if (!sweeps)
        return;
    if (_face.holo.visible)
        fill_sweep(p, shape, holo_gradient(k, t));
    if (_face.foil.visible) {
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Screen);
        p.fillPath(shape, foil_gradient(k));
        p.restore();
    }
}

void MinionCardView::paint_aura_glow(QPainter& p, const QVector4D& k) const
{
    if (!_face.aura_received)
        return;
    // Aura received: a soft inner glow in the faction colour.
    const FactionPalette pal = faction_palette(_card->faction);
    const double pulse = 0.5 + 0.5 * std::sin(_shimmer * 2 * M_PI);
    QRadialGradient g(CARD_RECT.center(), CARD_RECT.height() * 0.62);
    g.setColorAt(0.6, Qt::transparent);
    g.setColorAt(1.0, tinted(with_alpha(pal.main, 0.35 + 0.2 * pulse), k));
    p.fillPath(card_path(), g);
}

QLinearGradient MinionCardView::plating_gradient(const QVector4D& k, double phase) const
{
    const double x = -60 + phase * (CARD_RECT.width() + 120);
    QLinearGradient g(QPointF(x - 30, 0), QPointF(x + 30, 40));
    g.setColorAt(0.0, Qt::transparent);
    g.setColorAt(0.5, tinted(QColor(230, 235, 245, 120), k));
    g.setColorAt(1.0, Qt::transparent);
    return g;
}

QLinearGradient MinionCardView::holo_gradient(const QVector4D& k, double phase) const
{
    // Holo sweep: a bright diagonal band crossing the card.
    const double x = -80 + phase * (NATIVE_WIDTH + 160);
    QLinearGradient g(QPointF(x - 40, 0), QPointF(x + 40, 60));
    g.setColorAt(0.0, Qt::transparent);
    g.setColorAt(0.5, tinted(with_alpha(_face.holo.sweep, 0.55 * _face.holo.intensity), k));
    g.setColorAt(1.0, Qt::transparent);
    return g;
}

QLinearGradient MinionCardView::foil_gradient(const QVector4D& k) const
{
    // Metallic foil: alternating bands of the two tints, shifting slowly;
    // laid on in screen mode.
    QLinearGradient g(QPointF(0, 0), QPointF(NATIVE_WIDTH, NATIVE_HEIGHT));
    g.setSpread(QGradient::ReflectSpread);
    const double in = _face.foil.intensity;
    for (int i = 0; i <= 6; ++i) {
        const double at = std::fmod(i / 6.0 + foil_phase(_shimmer) * 0.2, 1.0);
        g.setColorAt(at, tinted(with_alpha(i % 2 ? _face.foil.tint_a : _face.foil.tint_b, 0.45 * in), k));
    }
    return g;
}

void MinionCardView::paint_top(QPainter& p) const
{
    const QPainterPath shape = card_path();
    if (_face.foil.visible) {
        // Foil edge: a bright metallic inner rim.
        QLinearGradient rim(CARD_RECT.topLeft(), CARD_RECT.bottomRight());
        rim.setColorAt(0.0, _face.foil.tint_b);
        rim.setColorAt(0.5, _face.foil.tint_a);
        rim.setColorAt(1.0, _face.foil.tint_b);
        p.setPen(QPen(QBrush(rim), _card->tier >= 6 ? 4.0 : 3.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(CARD_RECT.adjusted(4, 4, -4, -4), RADIUS - 2, RADIUS - 2);
    }
    if (_face.guard_frame) {
        // Guard frame: a heavy bronze frame with a shield on each lower corner.
        p.setPen(QPen(QColor("#b08a3a"), 5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(CARD_RECT.adjusted(3, 3, -3, -3), RADIUS, RADIUS);
        for (const double cx : {14.0, NATIVE_WIDTH - 14.0}) {
            QPainterPath shield;
            const double top = NATIVE_HEIGHT - 34;
            shield.moveTo(cx - 9, top);
            shield.lineTo(cx + 9, top);
            shield.lineTo(cx + 9, top + 8);
            shield.quadTo(cx + 7, top + 16, cx, top + 20);
            shield.quadTo(cx - 7, top + 16, cx - 9, top + 8);
            shield.closeSubpath();
            p.setPen(QPen(QColor("#3a2a10"), 1.5));
            p.setBrush(QColor("#c89a44"));
            p.drawPath(shield);
        }
    }

    // Border by priority: its own widths on top and on the other sides.
    {
        const Border& b = _face.border;
        QPainterPath inner;
        inner.addRoundedRect(CARD_RECT.adjusted(b.others, b.top, -b.others, -b.others), RADIUS - 1, RADIUS - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(b.color);
        p.drawPath(shape.subtracted(inner));
    }

    // Keyword icon (Decor), on the card itself.
    if (!_face.keyword_icon.isEmpty())
        paint_keyword_icon(p, ICON_RECT);

    // The frozen shop's label across the card, 11 px on screen.
    if (_face.shop_frozen)
        card_motion::paint_frozen_label(p, CARD_RECT, 11.0 / std::max(0.1, _fit));
}

void MinionCardView::paint_action_glow(QPainter& p, const QVector4D& k) const
{
    if (_action_glow <= 0.0)
        return;
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(tinted(with_alpha(_action_color, _action_glow * (1.0 - i * 0.22)), k), 3));
        p.drawRoundedRect(CARD_RECT.adjusted(-i * 2, -i * 2, i * 2, i * 2), RADIUS + i * 2, RADIUS + i * 2);
    }
}

void MinionCardView::paint_tint(QPainter& p, const QVector4D& m) const
{
    // Tint of the whole card: status tint and flashes, times the hover glow;
    // a dead unit is dimmed.
    if (m.x() == 1.0f && m.y() == 1.0f && m.z() == 1.0f)
        return;
    const QPainterPath shape = card_path();
    p.save();
    const auto below = [](float v) { return std::clamp(double(v), 0.0, 1.0); };
    const auto above = [](float v) { return std::clamp(double(v) - 1.0, 0.0, 1.0); };
    if (m.x() < 1.0f || m.y() < 1.0f || m.z() < 1.0f) {
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillPath(shape, QColor::fromRgbF(float(below(m.x())), float(below(m.y())), float(below(m.z()))));
    }
    if (m.x() > 1.0f || m.y() > 1.0f || m.z() > 1.0f) {
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.fillPath(shape, QColor::fromRgbF(float(above(m.x()) * 0.5), float(above(m.y()) * 0.5),
                                           float(above(m.z()) * 0.5)));
    }
    p.restore();
}

void MinionCardView::paint_dead_slash(QPainter& p) const
{
    // A dead unit: a dark red slash across the art.
    p.setPen(QPen(QColor(150, 20, 20, 200), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 30), QPointF(144, 130));
    p.drawLine(QPointF(144, 30), QPointF(24, 130));
}

void MinionCardView::paint_stat_pill(QPainter& p, const QRectF& r, bool attack, bool health) const
{
    p.save();
    const double radius = r.height() / 2;
    p.setPen(QPen(_face.pill_border, 2));
    p.setBrush(QColor("#0e0a08"));
    p.drawRoundedRect(r, radius, radius);
    const QRectF hp(r.center().x(), r.top(), r.width() / 2, r.height());
    // The health half carries its own border.
    QPainterPath hp_half;
    hp_half.addRoundedRect(r, radius, radius);
    QPainterPath right;
    right.addRect(hp);
    p.setBrush(QColor("#1a0e0c"));
    p.drawPath(hp_half.intersected(right));
    p.setPen(QPen(_face.pill_border, 1));
    p.drawLine(QPointF(r.center().x(), r.top() + 4), QPointF(r.center().x(), r.bottom() - 4));
    p.restore();
    const QVector4D none(1, 1, 1, 1);
    if (attack)
        paint_number(p, true, none);
    if (health)
        paint_number(p, false, none);
}

void MinionCardView::paint_number(QPainter& p, bool attack, const QVector4D& k) const
{
    const QRectF& r = PILL_RECT;
    const QRectF box = attack ? QRectF(r.left(), r.top(), r.width() / 2, r.height())
                              : QRectF(r.center().x(), r.top(), r.width() / 2, r.height());
    const double punch = attack ? _attack_punch : _health_punch;
    p.save();
    p.translate(box.center());
    p.scale(punch, punch);
    p.translate(-box.center());
    p.setFont(card_font(attack ? 24 : _face.health_font_size + 4));
    const QString& text = attack ? _face.attack_text : _face.health_text;
    p.setPen(tinted(QColor(0, 0, 0, 200), k));
    p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(tinted(attack ? _face.attack_color : _face.health_color, k));
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void MinionCardView::paint_live_numbers(QPainter& p, bool attack, bool health, const QVector4D& k) const
{
    if (attack)
        paint_number(p, true, k);
    if (health)
        paint_number(p, false, k);
}
void MinionCardView::paint_top_right(QPainter& p) const
{
    p.save();
    // Tier mark: numeral and gem on a dark chip.
    p.setPen(QPen(with_alpha(_face.tier_grade.ring, 0.9), 1));
    p.setBrush(with_alpha(QColor("#0e0a08"), 0.85));
    p.drawRoundedRect(TIER_MARK, 3, 3);
    p.setFont(card_font(16));
    p.setPen(QColor("#e8ddc9"));
    p.drawText(TIER_MARK.adjusted(4, 0, -20, 0), Qt::AlignVCenter | Qt::AlignRight, _face.tier_numeral);
    TierDot::paint_gem(p, QRectF(TIER_MARK.right() - 17, TIER_MARK.top() + 3, 14, 14), _face.tier_grade.grade,
                       _face.tier_grade.ring, _face.tier_grade.inner);

    // Faction tab: a chip with the abbreviation, or the logo over it.
    if (_face.tab_visible) {
        const QFont f = card_font(14, 1);
        const QFontMetricsF fm(f);
        const double w = fm.horizontalAdvance(_face.abbreviation) + 12;
        const QRectF tab(TIER_MARK.left() - 4 - w, TIER_MARK.top(), w, TIER_MARK.height());
        p.setPen(QPen(_face.tab_color, 1));
        p.setBrush(with_alpha(QColor("#0e0a08"), 0.85));
        p.drawRoundedRect(tab, 2, 2);
        if (_face.logo_shown && !_logo.isNull()) {
            const QSizeF src = _logo.size();
            const QRectF inner = tab.adjusted(6, 3, -6, -2);
            const double k = std::min(inner.width() / src.width(), inner.height() / src.height());
            QRectF target(QPointF(0, 0), src * k);
            target.moveCenter(inner.center());
            p.drawPixmap(target, _logo, QRectF(QPointF(0, 0), src));
        } else {
            p.setFont(f);
            p.setPen(_face.tab_color);
            p.drawText(tab.adjusted(6, 3, -6, -2), Qt::AlignCenter, _face.abbreviation);
        }
    }
    p.restore();
}

void MinionCardView::paint_portrait(QPainter& p, const QRectF& r) const
{
    // A portrait made from the card itself: the faction's colours, a
    // backdrop and an emblem shaped by the card id, richer at higher tiers.
    const MinionCard& c = *_card;
    const FactionPalette pal = faction_palette(c.faction);
    QRandomGenerator rng(qHash(c.card_id) ^ 0x5eed);
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0.0, scaled(pal.second, 0.9));
    bg.setColorAt(1.0, QColor("#120e0b"));
    p.fillRect(r, bg);
    // Backdrop shards.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        QPolygonF shard;
        const QPointF at(r.left() + rng.generateDouble() * r.width(), r.top() + rng.generateDouble() * r.height());
        for (int k = 0; k < 3; ++k)
            shard << at + QPointF((rng.generateDouble() - 0.5) * 70, (rng.generateDouble() - 0.5) * 70);
        p.setBrush(with_alpha(i % 2 ? pal.main : pal.second.lighter(130), 0.12 + rng.generateDouble() * 0.12));
        p.drawPolygon(shard);
    }
    // Halo rings, one per tier.
    const QPointF centre(r.center().x(), r.center().y() + 6);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < std::clamp(c.tier, 1, 6); ++i) {
        p.setPen(QPen(with_alpha(pal.main, 0.25 + 0.05 * i), 1.2));
        const double rad = 30 + i * 7;
        p.drawEllipse(centre, rad, rad);
    }
    // Emblem: a polygon with a number of sides from the id.
    const int sides = 3 + int(rng.bounded(5));
    const double size = 22 + std::clamp(c.tier, 1, 6) * 2.5;
    const double turn = rng.generateDouble() * M_PI;
    QPolygonF emblem;
    for (int i = 0; i < sides; ++i) {
        const double a = turn + 2 * M_PI * i / sides;
        emblem << centre + QPointF(std::cos(a) * size, std::sin(a) * size);
    }
    QRadialGradient fill(centre, size);
    fill.setColorAt(0.0, pal.main.lighter(150));
    fill.setColorAt(1.0, pal.second);
    p.setPen(QPen(scaled(pal.main, 1.2), 2));
    p.setBrush(fill);
    p.drawPolygon(emblem);
    // An eye of light in the middle.
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(QColor("#fff4d8"), 0.85));
    p.drawEllipse(centre, size * 0.22, size * 0.22);
}

void MinionCardView::paint_still_status(QPainter& p, const QRectF& r, int camo) const
{
    switch (_face.border.effect) {
    case StatusEffect::None:
    case StatusEffect::AuraShimmer: // all of it moves
        return;
    case StatusEffect::PlatingSheen: {
        // Plating: riveted steel plates (the sheen sweeps over them).
        p.fillRect(r, QColor(150, 155, 170, 40));
        p.setPen(QPen(QColor(200, 205, 215, 160), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(5, 5, -5, -5), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 214, 224, 220));
        for (const QPointF& at : {QPointF(12, 40), QPointF(156, 40), QPointF(12, 140), QPointF(156, 140)})
            p.drawEllipse(at, 3, 3);
        return;
    }
    case StatusEffect::Frost: {
        // A cold wash over the card that leaves the stat pill clear.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0.0, QColor(150, 210, 255, 70));
        g.setColorAt(1.0, QColor(210, 240, 255, 110));
        QPainterPath area;
        area.addRect(r);
        QPainterPath pill;
        const QRectF around = PILL_RECT.adjusted(-3, -3, 3, 3);
        pill.addRoundedRect(around, around.height() / 2, around.height() / 2);
        p.fillPath(area.subtracted(pill), g);
        return;
    }
    case StatusEffect::PoisonDrip: {
        // Poison: a green stain from the top (the drips run over it).
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0.0, QColor(90, 220, 60, 120));
        g.setColorAt(0.5, QColor(60, 160, 40, 40));
        g.setColorAt(1.0, Qt::transparent);
        p.fillRect(r, g);
        return;
    }
    case StatusEffect::DigitalCamouflage: {
        // Camouflage: a shifting violet pixel pattern and scanlines.
        QRandomGenerator rng(0xCA70 + quint32(camo));
        p.setPen(Qt::NoPen);
        for (double y = r.top(); y < r.bottom(); y += 8)
            for (double x = r.left(); x < r.right(); x += 8)
                if (rng.bounded(3) == 0)
                    p.fillRect(QRectF(x, y, 8, 8), QColor(130, 70, 200, 40 + int(rng.bounded(60))));
        for (double y = r.top(); y < r.bottom(); y += 3)
            p.fillRect(QRectF(r.left(), y, r.width(), 1), QColor(20, 0, 40, 60));
        return;
    }
    case StatusEffect::Guard: {
        QRadialGradient g(r.center(), r.height() * 0.6);
        g.setColorAt(0.7, Qt::transparent);
        g.setColorAt(1.0, QColor(200, 150, 50, 90));
        p.fillRect(r, g);
        return;
    }
    case StatusEffect::SickMiasma:
        p.fillRect(r, QColor(150, 190, 60, 70));
        return;
    case StatusEffect::BurningFlame: {
        QLinearGradient g(r.bottomLeft(), r.topLeft());
        g.setColorAt(0.0, QColor(255, 120, 30, 150));
        g.setColorAt(0.5, QColor(255, 80, 20, 40));
        g.setColorAt(1.0, Qt::transparent);
        p.fillRect(r, g);
        return;
    }
    case StatusEffect::CursedViolet: {
        QRadialGradient g(r.center(), r.height() * 0.65);
        g.setColorAt(0.4, Qt::transparent);
        g.setColorAt(1.0, QColor(120, 40, 160, 150));
        p.fillRect(r, g);
        return;
    }
    case StatusEffect::MarkedTarget: {
        const QPointF c = ART_RECT.center();
        p.setPen(QPen(QColor(230, 50, 40, 200), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 30, 30);
        p.drawLine(c - QPointF(42, 0), c + QPointF(42, 0));
        p.drawLine(c - QPointF(0, 42), c + QPointF(0, 42));
        return;
    }
    }
}
void MinionCardView::paint_keyword_icon(QPainter& p, const QRectF& r) const
{
    p.save();
    p.setPen(QPen(QColor("#0e0a08"), 1.5));
    p.setBrush(with_alpha(QColor("#0e0a08"), 0.8));
    p.drawEllipse(r);
    const QPointF c = r.center();
    const double s = r.width() / 2 - 4;
    const QString& k = _face.keyword_icon;
    if (k == QStringLiteral("Plating")) {
        QPainterPath shield;
        shield.moveTo(c.x() - s * 0.8, c.y() - s * 0.8);
        shield.lineTo(c.x() + s * 0.8, c.y() - s * 0.8);
        shield.lineTo(c.x() + s * 0.8, c.y());
        shield.quadTo(c.x() + s * 0.6, c.y() + s * 0.7, c.x(), c.y() + s);
        shield.quadTo(c.x() - s * 0.6, c.y() + s * 0.7, c.x() - s * 0.8, c.y());
        shield.closeSubpath();
        p.setPen(QPen(QColor("#f0f0f4"), 1));
        p.setBrush(QColor("#a0a4b0"));
        p.drawPath(shield);
    } else if (k == QStringLiteral("Frostbite")) {
        p.setPen(QPen(QColor("#9fd8ff"), 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3;
            p.drawLine(c + QPointF(std::cos(a) * s, std::sin(a) * s), c - QPointF(std::cos(a) * s, std::sin(a) * s));
        }
    } else if (k == QStringLiteral("Poison")) {
        QPainterPath drop;
        drop.moveTo(c.x(), c.y() - s);
        drop.cubicTo(c.x() + s, c.y(), c.x() + s * 0.7, c.y() + s, c.x(), c.y() + s);
        drop.cubicTo(c.x() - s * 0.7, c.y() + s, c.x() - s, c.y(), c.x(), c.y() - s);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#5de040"));
        p.drawPath(drop);
    } else if (k == QStringLiteral("Camouflage")) {
        p.setPen(QPen(QColor("#c090ff"), 1.8));
        p.setBrush(Qt::NoBrush);
        QPainterPath eye;
        eye.moveTo(c.x() - s, c.y());
        eye.quadTo(c.x(), c.y() - s, c.x() + s, c.y());
        eye.quadTo(c.x(), c.y() + s, c.x() - s, c.y());
        p.drawPath(eye);
        p.setBrush(QColor("#c090ff"));
        p.drawEllipse(c, s * 0.3, s * 0.3);
    }
    p.restore();
}

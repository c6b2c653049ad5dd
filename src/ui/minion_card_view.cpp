/*
 * Draws a MinionCard and passes pointer input on to it. The card's signals, together with a check
 * on each frame tick, refill _face, a record of texts, colours and flags, from which paintEvent
 * draws most of the card. Animations do not paint: they change a number such as _card_scale,
 * _shake or _modulate and call update(), so effects of different kinds can run at once. Painting
 * is done in native card pixels, and visuals_transform maps these to the widget. Whether a hover,
 * press, drag or drop counts is decided by the card, not here.
 */
#include "ui/minion_card_view.h"

#include "core/database.h"
#include "core/frame_tick.h"
#include "core/minion_card.h"
#include "core/world.h"
#include "core/zone.h"
#include "ui/effects/junkyard_buff_aura.h"
#include "ui/effects/junkyard_frost_overlay.h"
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

using namespace MinionCardLook;

// ---- Drag payload ----------------------------------------------------------

CardDragPayload::CardDragPayload(Card* c) : card(c) { setData(MIME_TYPE, QByteArray()); }

// The card travels as a pointer inside the payload object and not as bytes, so only a drag whose
// mime data is that very object yields a card. Any other data, or none, gives null.
Card* CardDragPayload::card_of(const QMimeData* data)
{
    const auto* p = qobject_cast<const CardDragPayload*>(data);
    return p ? p->card.data() : nullptr;
}

// ---- Layout of the face, in native card pixels -----------------------------

namespace {

// The art ends at y 152 and the name band starts at 150, so no strip of the card body shows
// between them.
const QRectF CARD_RECT(0, 0, NATIVE_WIDTH, NATIVE_HEIGHT);
const QRectF ART_RECT(6, 6, 156, 146);
const QRectF NAME_BAND(0, 150, 168, 34);
const QRectF PILL_RECT(28, 192, 112, 32);
const QRectF TIER_MARK(116, 8, 46, 20);
const QRectF ICON_RECT(8, 8, 24, 24);
constexpr double RADIUS = 8.0;

// Shared by all faces and built at first use, so it can be set at any time without regard to
// static initialisation order. It is empty until then; callers test it before they call it.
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

// As a vector a tint may have channels above 1, which a plain RGB colour cannot hold. The hit
// flash goes up to 2.0 to brighten the card.
QVector4D vec(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

// Returns the animation unstarted: the caller starts it or adds it to a group, which then owns it.
// owner is also the context of the connection, so a callback that captures the face is no longer
// called once the face is destroyed.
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

// OutBack runs past its end value before it settles, so callbacks can get numbers slightly outside
// the range from start to end. 1.2 is milder than Qt's default overshoot.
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

// k may be above 1, so each channel is clamped: 0.9 times 1.2 would be 1.08 and becomes 1.0.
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

QPainterPath card_path()
{
    QPainterPath path;
    path.addRoundedRect(CARD_RECT, RADIUS, RADIUS);
    return path;
}
} // namespace

// ---- Life of the face ------------------------------------------------------

void MinionCardView::set_texture_lookup(TextureLookup lookup) { texture_lookup() = std::move(lookup); }
// Faces that exist already are not redrawn by this; they use the new lookup when their card's data
// is next applied.
void MinionCardView::set_portrait_lookup(PortraitLookup lookup) { portrait_lookup() = std::move(lookup); }

// With a null card the face stays an empty shell: nothing is connected and the paint and input
// handlers return early or fall back to QWidget.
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
    connect(card, &MinionCard::action_border_flash_requested, this,
            [this](const QString& hex, double hold) { flash_action_border(QColor(hex), hold); });
    connect(card, &MinionCard::idle_breathing_stop_requested, this, &MinionCardView::stop_idle_breathing);
    // If the card goes before its face, the face only hides itself; deleting it is left to its
    // owner.
    connect(card, &QObject::destroyed, this, [this] { hide(); });
    if (World* w = World::current(); w && w->frames)
        connect(w->frames, &FrameTick::frame, this, [this](double) { check_status(); });

    // _shimmer runs from 0 to 1 in 2.4 s without end and is the clock of the moving overlays. The
    // animation is only made here; _apply_static_status_visuals starts and stops it, so it has to
    // exist before on_data_applied below, which leads there.
    _shimmer_anim = new QVariantAnimation(this);
    _shimmer_anim->setStartValue(0.0);
    _shimmer_anim->setEndValue(1.0);
    _shimmer_anim->setDuration(2400);
    _shimmer_anim->setLoopCount(-1);
    connect(_shimmer_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _shimmer = v.toDouble();
        update();
    });

    // The fit comes first, since applying the data can create decorations whose geometry is worked
    // out from _fit.
    _apply_scale_to_zone();
    on_data_applied();
}

MinionCardView::~MinionCardView() = default;

// ZoneView resizes a face to this hint, so the minimum size set in _apply_scale_to_zone is what
// decides the size on screen.
QSize MinionCardView::sizeHint() const { return minimumSize(); }

void MinionCardView::on_data_applied()
{
    if (!_card)
        return;
    // A card set up as another card (the Evolution Serum) shows the new art.
    if (!_explicit_portrait && portrait_lookup())
        _portrait = portrait_lookup()(_card->card_id);
    _face.name_text = _card->card_name.toUpper();
    const NameStyle ns = name_style(_card->card_name);
    _face.name_font_size = ns.font_size;
    _face.name_letter_spacing = ns.letter_spacing;
    apply_faction_color();
    update_stats_ui();
    // An emptied key makes check_status see a change and rebuild the status look. That has to come
    // after apply_faction_color, which sets the foil, one of the looks that decide whether the
    // shimmer runs.
    _status_key.clear();
    check_status();
}

void MinionCardView::_apply_scale_to_zone()
{
    _fit = fit_scale();
    // The minimum size is the fitted face plus the room around it.
    setMinimumSize(int(std::round(NATIVE_WIDTH * _fit)) + 2 * MARGIN, int(BOARD_HEIGHT) + 2 * MARGIN);
    _card_scale = 1.0;
    layout_decorations();
    update();
}

void MinionCardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_entered_once || !_card)
        return;
    // Set at the first show with a card, so hiding and showing the face again does not schedule a
    // second check.
    _entered_once = true;
    // One frame after the card first appears: breathe only on the human's
    // board in the shop phase.
    QPointer<MinionCardView> self(this);
    // Everything is tested when the check runs and not when it is scheduled: by then the face may
    // be gone, hidden or without its card.
    auto check = [self] {
        if (self && self->isVisible() && self->_card && self->_card->should_breathe(MinionCard::match_context()))
            self->start_idle_breathing();
    };
    // Without a running frame tick, a timer of 16 ms stands in for one frame at about 60 per
    // second.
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
    // While a hit shows its damage in place of the health, the text, colour and size of that
    // number are left alone. The attack and the dead flag are still updated.
    if (!_health_hold) {
        _face.health_text = QString::number(c.current_health);
        _face.health_color = health_color(c);
        _face.health_font_size = 20;
    }
    _face.dead = c.current_health <= 0;
    // Without any of these four statuses a stat change refreshes the status look as well. With one
    // of them, that is left to check_status and the card's own signal.
    const bool common_status = c.is_frostbitten || c.has_poison || c.has_plating || c.has_camouflage;
    if (!common_status)
        _apply_static_status_visuals();
    // _drawn_attack is the number shown last. Below 0 means that none has been shown yet, so a new
    // face gets its first numbers without a punch.
    if (_drawn_attack >= 0 && c.current_attack != _drawn_attack)
        punch_number(&_attack_punch);
    if (!_health_hold && _drawn_health >= 0 && c.current_health != _drawn_health)
        punch_number(&_health_punch);
    _drawn_attack = c.current_attack;
    if (!_health_hold)
        _drawn_health = c.current_health;
    update();
}

// scale points to _attack_punch or _health_punch, members of this face, and the tweens are tied to
// the face too, so the pointer cannot outlive its target. The number grows to 1.4 in 80 ms and is
// back at 1.0 after another 120 ms.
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
        // This method runs again with each faction look request, so the flag keeps it from
        // connecting twice. It is set only when a database is there, so a later call can still
        // connect if there was none before.
        if (!_logo_listening) {
            if (World* w = World::current(); w && w->database) {
                _logo_listening = true;
                connect(w->database, &Database::decorative_art_ready, this, [this](const QString& key) {
                    // The logo of any faction triggers a new try; apply_logo then looks up its own
                    // key and returns if that picture is still missing.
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
    // The picture may not be ready yet. A null result leaves the tab as it is, so the abbreviation
    // shows until a logo has been found.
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
    // This runs on every frame tick, so it compares just one key, and the rebuild with its
    // overlays and layout happens only on a difference.
    const QString key = status_key(*_card);
    if (key != _status_key)
        _apply_static_status_visuals();
}

void MinionCardView::_apply_static_status_visuals()
{
    if (!_card)
        return;
    const MinionCard& c = *_card;
    // Storing the key here, whoever made the call, keeps the next frame's check from doing the
    // same work again.
    _status_key = status_key(c);
    _frame_styled = true;
    _face.status_tint = status_tint(c);
    // A running flash writes _modulate at each step. Setting the resting tint in between would
    // show as a flicker.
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
    // Taken from the pointer and not from the card, so the record tells whether the overlay really
    // exists. The aura's flag below works the same way.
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
    // Overlays made above have no geometry yet; this lays them over the face.
    layout_decorations();

    // The shimmer repaints the card at every step, so it runs only while one of these looks needs
    // it. A look added to this list starts it; one left out would stand still unless another keeps
    // it running.
    const bool animated = _face.border.effect != StatusEffect::None || _face.holo.visible || _face.foil.visible ||
                          _face.aura_received;
    if (animated && _shimmer_anim->state() != QAbstractAnimation::Running)
        _shimmer_anim->start();
    else if (!animated)
        _shimmer_anim->stop();
    update();
}

// During a flash _modulate can go past 1; callers get it clamped to what a colour can hold.
QColor MinionCardView::tint() const
{
    const auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return QColor::fromRgbF(c(_modulate.x()), c(_modulate.y()), c(_modulate.z()), c(_modulate.w()));
}

QColor MinionCardView::get_resting_tint() const { return _card ? resting_tint(*_card) : QColor(Qt::white); }

// The overlays are child widgets and do not follow the painter's transform. Each change of _fit,
// _hover_scale or _hover_lift therefore has to be followed by this call, or the overlays stay
// behind the face.
void MinionCardView::layout_decorations()
{
    // The decorations follow the face's resting rectangle (they do not tilt).
    const double s = _fit * _hover_scale;
    const QRectF face(MARGIN, MARGIN - _hover_lift, NATIVE_WIDTH * s, NATIVE_HEIGHT * s);
    if (_frost)
        _frost->setGeometry(face.toAlignedRect());
    if (_aura) {
        // The aura reaches 2 % of the face's width beyond it on each side, so a face 200 px wide
        // gets 4 px all round.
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
    // Each step starts where the one before it ended, and the first starts from the tint as it is
    // now, so a flash that cuts another short does not jump.
    QVector4D from = _modulate;
    for (const auto& [to, ms, curve] : steps) {
        const QVector4D a = from, b = to;
        seq->addAnimation(tween(this, 0.0, 1.0, ms, curve, [this, a, b](double t) {
            // Blends all four channels with one number: red going from 2.0 to 1.5 is 1.75 at t =
            // 0.5.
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
    // w is the opacity. Keeping it means that the first step of the flash changes the colour only.
    QVector4D to = vec(color);
    to.setW(_modulate.w());
    animate_modulate({{to, 50, QEasingCurve::Linear}, {QVector4D(1, 1, 1, 1), 250, QEasingCurve::OutQuad}});
}

// Starts four effects that run side by side: a tint flash, a punch of the whole card, a shake and
// the damage shown in the health number. Tint, punch and shake each stop an earlier run of their
// own kind first. A hidden face skips them all.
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
    // A random direction for this hit, up to 5 px sideways and 4 px up or down. A draw of 0.75 for
    // x gives (1.5 - 1) * 5 = 2.5 px. The card goes out in 40 ms and comes back in 80 ms.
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
    // Counts the new health as shown already, so the number does not punch a second time when it
    // comes back, unless the health has changed again by then.
    _drawn_health = _card->current_health;
    // Each hit takes a new number. The timer of an earlier hit finds that its number is out of
    // date and does nothing, so the 400 ms count from the latest hit.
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
    // Three phases: up to 0.8 in 100 ms, a pause, and down to 0 in 200 ms. A hold of 0.5 s makes
    // the pause 500 ms.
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

void MinionCardView::start_idle_breathing()
{
    if (_breathing || !_card)
        return;
    _breathing = new QSequentialAnimationGroup(this);
    // The wait grows by 400 ms per place, so the cards do not breathe in step; an index below 0
    // counts as 0. The pause is part of the loop and comes back each round: at index 2 a round
    // takes 800 + 3000 = 3800 ms.
    _breathing->addPause(std::max(0, _card->index()) * 400);
    _breathing->addAnimation(tween(this, 1.0, 1.008, 1500, QEasingCurve::InOutSine, [this](double v) {
        _card_scale = v;
        update();
    }));
    _breathing->addAnimation(tween(this, 1.008, 1.0, 1500, QEasingCurve::InOutSine, [this](double v) {
        _card_scale = v;
        update();
    }));
    _breathing->setLoopCount(-1);
    _breathing->start();
}

void MinionCardView::stop_idle_breathing()
{
    if (!_breathing)
        return;
    // The loop has no end of its own, so it is stopped and deleted by hand. The null pointer also
    // says that the card is not breathing, which start_idle_breathing relies on, and the scale is
    // reset because stopping leaves it at its last value.
    _breathing->stop();
    delete _breathing;
    _breathing = nullptr;
    _card_scale = 1.0;
    update();
}

void MinionCardView::show_hover_look(double pointer_x)
{
    _hover_shown = true;
    const double half = width() / 2.0;
    // -1 at the left edge, 0 in the middle, 1 at the right edge. On a face 200 px wide a pointer
    // at x 150 gives 0.5 and so a tilt of 0.02 radians. A width of 0 gives no tilt instead of a
    // division by zero.
    const double offset = half > 0 ? std::clamp((pointer_x - half) / half, -1.0, 1.0) : 0.0;
    if (_hover_anim)
        _hover_anim->stop();
    // The present values are the start, so a hover that interrupts the way back goes on from there
    // without a jump.
    const double s0 = _hover_scale, l0 = _hover_lift, t0 = _hover_tilt, tilt = offset * 0.04;
    auto* lift = tween(this, 0.0, 1.0, 120, slight_overshoot(), [this, s0, l0, t0, tilt](double k) {
        _hover_scale = s0 + (1.05 - s0) * k;
        _hover_lift = l0 + (6.0 - l0) * k;
        // k runs past 1 for a moment because of the curve. Scale and lift follow it and spring
        // back, while the clamp keeps the tilt from swinging beyond its goal.
        _hover_tilt = t0 + (tilt - t0) * std::clamp(k, 0.0, 1.0);
        layout_decorations();
        update();
    });
    _hover_anim = lift;
    lift->start(QAbstractAnimation::DeleteWhenStopped);

    if (_glow_anim)
        _glow_anim->stop();
    // Slightly above 1 and strongest in red, so the card becomes a little brighter and warmer. The
    // glow is kept apart from _modulate and multiplied with it only in paint_face, so that
    // hovering and flashes do not overwrite each other.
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
    _hover_shown = false;
    if (_hover_anim)
        _hover_anim->stop();
    // Starts from wherever the hover stands and ends at scale 1, lift 0 and tilt 0, so leaving
    // halfway through the lift is smooth too.
    const double s0 = _hover_scale, l0 = _hover_lift, t0 = _hover_tilt;
    auto* back = tween(this, 0.0, 1.0, 100, QEasingCurve::Linear, [this, s0, l0, t0](double k) {
        _hover_scale = s0 + (1.0 - s0) * k;
        _hover_lift = l0 * (1.0 - k);
        _hover_tilt = t0 * (1.0 - k);
        layout_decorations();
        update();
    });
    _hover_anim = back;
    back->start(QAbstractAnimation::DeleteWhenStopped);

    if (_glow_anim)
        _glow_anim->stop();
    const QVector4D g0 = _glow_tint;
    auto* glow = tween(this, 0.0, 1.0, 100, QEasingCurve::Linear, [this, g0](double k) {
        _glow_tint = g0 + (QVector4D(1, 1, 1, 1) - g0) * float(k);
        update();
    });
    _glow_anim = glow;
    glow->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- Input -----------------------------------------------------------------

void MinionCardView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The card decides whether it reacts. On None, _hover_shown stays false and leaveEvent has no
    // look to undo, though the card is still told that the pointer has left.
    if (_card && _card->handle_hover_enter() != HoverReaction::None)
        show_hover_look(event->position().x());
}

void MinionCardView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (_hover_shown)
        hide_hover_look();
    if (_card)
        _card->handle_hover_leave();
}

void MinionCardView::mousePressEvent(QMouseEvent* event)
{
    if (!_card)
        return QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        // True means that the card has used the press itself, so it must not arm a drag as well.
        if (_card->handle_left_press()) {
            event->accept();
            return;
        }
        // The press only arms the drag. It starts in mouseMoveEvent once the pointer has gone far
        // enough, so a click with a small tremble stays a click.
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
        // Disarmed before the card is asked, so a refused drag is not tried again at each further
        // move, only after a new press. The distance is the sum of both directions: with a limit
        // of 10, moving 6 across and 4 down is enough.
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
    // The pixmap is made in device pixels and then given the screen's ratio, so the preview is
    // sharp on a dense screen while the painting below still counts in logical pixels.
    QPixmap preview(QSize(int(NATIVE_WIDTH * s), int(NATIVE_HEIGHT * s)) * devicePixelRatioF());
    preview.setDevicePixelRatio(devicePixelRatioF());
    preview.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the drag.
        QPainter p(&preview);
        p.setOpacity(0.85);
        p.scale(s, s);
        paint_face(p, true);
    }
    // Qt deletes the QDrag after the operation, and the drag owns its mime data, so neither is
    // deleted here.
    auto* drag = new QDrag(this);
    drag->setMimeData(new CardDragPayload(_card));
    drag->setPixmap(preview);
    drag->setHotSpot(QPoint(int(NATIVE_WIDTH * s / 2), int(NATIVE_HEIGHT * s / 2)));
    // exec below returns only when the drag is over, so the dimming has to be set before it and
    // lifted after it.
    _drag_dim = 0.5;
    update();
    drag->exec(Qt::MoveAction);
    restore_all_opacity();
}

void MinionCardView::restore_all_opacity()
{
    // Goes through the faces of the whole application, whatever zone they stand in, and repaints
    // just those that were dimmed.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<MinionCardView*>(w); v && v->_drag_dim != 1.0) {
            v->_drag_dim = 1.0;
            v->update();
        }
}

void MinionCardView::dragEnterEvent(QDragEnterEvent* event)
{
    // An ignored enter event is offered by Qt to the parent widget, so a card that this one does
    // not take can still be dropped on the zone behind it.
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
    // Art set here takes precedence: on_data_applied then leaves the portrait alone. A null pixmap
    // lifts that, and the lookup counts again when data is next applied; until then the painted
    // portrait is shown.
    _portrait = art;
    _explicit_portrait = !art.isNull();
    update();
}

QTransform MinionCardView::visuals_transform() const
{
    // The card scales about the centre of its fitted size (punch, breathing);
    // the visual panel pivots at its top-left corner (fit, hover lift, tilt).
    const QSizeF fitted(NATIVE_WIDTH * _fit, BOARD_HEIGHT);
    const QPointF centre(MARGIN + fitted.width() / 2, MARGIN + fitted.height() / 2);
    // The calls act on a point in reverse order: a native point is scaled to the fit, tilted,
    // moved by margin and lift, then scaled about the card's centre and last shaken. Reordering
    // them would move the pivots, and the shake would grow with the scale.
    QTransform t;
    t.translate(centre.x() + _shake.x(), centre.y() + _shake.y());
    t.scale(_card_scale, _card_scale);
    t.translate(-centre.x(), -centre.y());
    t.translate(MARGIN, MARGIN - _hover_lift);
    t.rotateRadians(_hover_tilt);
    t.scale(_fit * _hover_scale, _fit * _hover_scale);
    return t;
}

void MinionCardView::paintEvent(QPaintEvent*)
{
    if (!_card)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(visuals_transform());
    // The opacity is the tint's fourth channel times the drag dimming, so a fully opaque face is
    // drawn at 0.5 while it is dragged. The three colour channels are applied at the end of
    // paint_face.
    p.setOpacity(std::clamp(double(_modulate.w()), 0.0, 1.0) * _drag_dim);
    paint_face(p, false);
}

// Paints from back to front, so the order of the blocks decides what covers what: the overlays lie
// over art and texts, the border over the overlays, and the tint over all of these. _card must not
// be null. The drag preview uses the same code but leaves out the shadow, the tint and the mark of
// a dead unit.
void MinionCardView::paint_face(QPainter& p, bool for_drag) const
{
    const MinionCard& c = *_card;
    const FactionPalette pal = faction_palette(c.faction);
    const QPainterPath shape = card_path();

    // Frame: shadow, then the dark card body.
    if (!for_drag) {
        // Seven black shapes from the largest to the smallest, whose overlap makes the shadow
        // darker towards the card. Their alpha goes from 6 at i = 7 to 44 at i = 1.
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
    p.setClipPath(art_clip);
    if (!_portrait.isNull()) {
        const QSizeF src = _portrait.size();
        // The larger ratio fills the whole art field and the clip cuts what sticks out. A picture
        // of 312 x 584 has the ratios 0.5 and 0.25, so it is drawn at 156 x 292 and loses 73 px at
        // the top and at the bottom.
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
    // The restore above has brought back the state without a pen, so the band gets no outline.
    p.drawRect(NAME_BAND);
    p.setPen(QPen(mix(pal.main, QColor("#0a0807"), 0.3), 1));
    p.drawLine(NAME_BAND.topLeft(), NAME_BAND.topRight());
    p.setPen(QColor("#e8ddc9"));
    {
        // Names too long for the band at their size are narrowed to fit.
        const QFont f = card_font(_face.name_font_size, _face.name_letter_spacing);
        const QRectF box = NAME_BAND.adjusted(8, 6, -8, -6);
        const double w = QFontMetricsF(f).horizontalAdvance(_face.name_text);
        p.save();
        p.setFont(f);
        if (w > box.width()) {
            // The box is 152 wide, so a name of 190 gets k = 0.8. It is drawn into a rectangle of
            // its full width, which leaves nothing to cut, while the painter squeezes it about the
            // box's centre. The height of the letters does not change.
            const double k = box.width() / w;
            p.translate(box.center());
            p.scale(k, 1.0);
            p.translate(-box.center());
            p.drawText(QRectF(box.center().x() - w / 2, box.top(), w, box.height()),
                       Qt::AlignCenter | Qt::TextSingleLine, _face.name_text);
        } else {
            p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, _face.name_text);
        }
        p.restore();
    }

    paint_stat_pill(p, PILL_RECT);
    paint_top_right(p);

    // Overlay layers over the whole card.
    p.save();
    // The layers below fill the whole rectangle; the clip keeps them inside the rounded corners.
    p.setClipPath(shape);
    paint_status_effect(p, CARD_RECT);
    if (_face.aura_received) {
        // Aura received: a soft inner glow in the faction colour.
        const double pulse = 0.5 + 0.5 * std::sin(_shimmer * 2 * M_PI);
        // The glow begins at 60 % of the radius, and its alpha at the rim swings between 0.35 and
        // 0.55. One full sine per shimmer round gives the same value at both ends, so the loop has
        // no visible seam.
        QRadialGradient g(CARD_RECT.center(), CARD_RECT.height() * 0.62);
        g.setColorAt(0.6, Qt::transparent);
        g.setColorAt(1.0, with_alpha(pal.main, 0.35 + 0.2 * pulse));
        p.fillRect(CARD_RECT, g);
    }
    if (_face.holo.visible) {
        // Holo sweep: a bright diagonal band crossing the card.
        const double x = -80 + _shimmer * (NATIVE_WIDTH + 160);
        // The band's middle moves from 80 px left of the card to 80 px right of it in one shimmer
        // round. The gradient's direction, 80 across and 60 down, makes the band slant.
        QLinearGradient g(QPointF(x - 40, 0), QPointF(x + 40, 60));
        g.setColorAt(0.0, Qt::transparent);
        g.setColorAt(0.5, with_alpha(_face.holo.sweep, 0.55 * _face.holo.intensity));
        g.setColorAt(1.0, Qt::transparent);
        p.fillRect(CARD_RECT, g);
    }
    if (_face.foil.visible) {
        // Metallic foil: alternating bands of the two tints, shifting slowly.
        QLinearGradient g(QPointF(0, 0), QPointF(NATIVE_WIDTH, NATIVE_HEIGHT));
        g.setSpread(QGradient::ReflectSpread);
        const double k = _face.foil.intensity;
        for (int i = 0; i <= 6; ++i) {
            // The stops move on by up to 0.2 per round, and those past 1 wrap to the start: i = 5
            // at _shimmer 1 gives 1.03 and so 0.03. The stops 0 and 6 fall on the same spot, where
            // both have tint_b.
            const double at = std::fmod(i / 6.0 + _shimmer * 0.2, 1.0);
            g.setColorAt(at, with_alpha(i % 2 ? _face.foil.tint_a : _face.foil.tint_b, 0.45 * k));
        }
        // Screen can only brighten, so the bands look like reflected light. The mode has to be set
        // back before the rim, or the rim and the guard frame would be blended this way too.
        p.setCompositionMode(QPainter::CompositionMode_Screen);
        p.fillRect(CARD_RECT, g);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Foil edge: a bright metallic inner rim.
        QLinearGradient rim(CARD_RECT.topLeft(), CARD_RECT.bottomRight());
        rim.setColorAt(0.0, _face.foil.tint_b);
        rim.setColorAt(0.5, _face.foil.tint_a);
        rim.setColorAt(1.0, _face.foil.tint_b);
        p.setPen(QPen(QBrush(rim), c.tier >= 6 ? 4.0 : 3.0));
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
    p.restore();

    // Border by priority: its own widths on top and on the other sides.
    {
        const Border& b = _face.border;
        QPainterPath inner;
        // The border is the card's shape minus a smaller one, since a single pen could not draw a
        // top edge with a width of its own.
        inner.addRoundedRect(CARD_RECT.adjusted(b.others, b.top, -b.others, -b.others), RADIUS - 1, RADIUS - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(b.color);
        p.drawPath(shape.subtracted(inner));
    }

    // Action border glow.
    if (_action_glow > 0.0) {
        // Four rings, each 2 px further out and weaker by 0.22, so the last has 0.34 of the first
        // one's alpha. The clip has been lifted by now, which lets them reach beyond the card's
        // edge.
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(with_alpha(_action_color, _action_glow * (1.0 - i * 0.22)), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(CARD_RECT.adjusted(-i * 2, -i * 2, i * 2, i * 2), RADIUS + i * 2, RADIUS + i * 2);
        }
    }

    // Keyword icon (Decor), on the card itself.
    if (!_face.keyword_icon.isEmpty())
        paint_keyword_icon(p, ICON_RECT);

    // Tint of the whole card: status tint and flashes, times the hover glow;
    // a dead unit is dimmed.
    QVector4D m = _modulate * _glow_tint;
    if (_face.dead)
        m *= QVector4D(0.45f, 0.42f, 0.42f, 1.0f);
    if (!for_drag && (m.x() != 1.0f || m.y() != 1.0f || m.z() != 1.0f)) {
        p.save();
        p.setClipPath(shape.united(QPainterPath()).translated(0, 0));
        const auto below = [](float v) { return std::clamp(double(v), 0.0, 1.0); };
        const auto above = [](float v) { return std::clamp(double(v) - 1.0, 0.0, 1.0); };
        // Multiply can only darken and Plus can only brighten, so each channel is split at 1. A
        // tint of (1.5, 0.3, 0.3) multiplies by (1, 0.3, 0.3) and then adds half of the excess,
        // 0.25, to red.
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
    // Comes after the tint, so the dimming of a dead unit does not dull these lines.
    if (_face.dead && !for_drag) {
        // A dead unit: a dark red slash across the art.
        p.setPen(QPen(QColor(150, 20, 20, 200), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 30), QPointF(144, 130));
        p.drawLine(QPointF(144, 30), QPointF(24, 130));
    }
}

void MinionCardView::paint_stat_pill(QPainter& p, const QRectF& r) const
{
    p.save();
    const double radius = r.height() / 2;
    p.setPen(QPen(_face.pill_border, 2));
    p.setBrush(QColor("#0e0a08"));
    p.drawRoundedRect(r, radius, radius);
    const QRectF atk(r.left(), r.top(), r.width() / 2, r.height());
    const QRectF hp(r.center().x(), r.top(), r.width() / 2, r.height());
    // The health half carries its own border.
    QPainterPath hp_half;
    // The right half is cut out of the pill's own shape, so its darker fill follows the round end
    // instead of showing square corners.
    hp_half.addRoundedRect(r, radius, radius);
    QPainterPath right;
    right.addRect(hp);
    p.setBrush(QColor("#1a0e0c"));
    p.drawPath(hp_half.intersected(right));
    p.setPen(QPen(_face.pill_border, 1));
    p.drawLine(QPointF(r.center().x(), r.top() + 4), QPointF(r.center().x(), r.bottom() - 4));

    // Scales about the middle of its half, so a punched number grows in place. It is drawn twice:
    // first in dark, 1 px down and to the right as a shadow, then in its colour.
    const auto number = [&p](const QRectF& box, const QString& text, const QColor& color, int px, double punch) {
        p.save();
        p.translate(box.center());
        p.scale(punch, punch);
        p.translate(-box.center());
        p.setFont(card_font(px));
        p.setPen(QColor(0, 0, 0, 200));
        p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, text);
        p.restore();
    };
    number(atk, _face.attack_text, _face.attack_color, 24, _attack_punch);
    // The 4 added make the usual health size of 20 as large as the attack's 24; the damage number,
    // with 24, comes out at 28.
    number(hp, _face.health_text, _face.health_color, _face.health_font_size + 4, _health_punch);
    p.restore();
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
    // The 20 px kept free on the right are for the gem, which is 14 wide and stands 3 px from the
    // edge.
    p.drawText(TIER_MARK.adjusted(4, 0, -20, 0), Qt::AlignVCenter | Qt::AlignRight, _face.tier_numeral);
    TierDot::paint_gem(p, QRectF(TIER_MARK.right() - 17, TIER_MARK.top() + 3, 14, 14), _face.tier_grade.grade,
                       _face.tier_grade.ring, _face.tier_grade.inner);

    // Faction tab: a chip with the abbreviation, or the logo over it.
    if (_face.tab_visible) {
        const QFont f = card_font(14, 1);
        const QFontMetricsF fm(f);
        const double w = fm.horizontalAdvance(_face.abbreviation) + 12;
        // The right edge stays 4 px left of the tier mark and the tab grows to the left. A text 30
        // wide makes it 42 wide, from x 70 to 112. The abbreviation sets the width even when the
        // logo is shown.
        const QRectF tab(TIER_MARK.left() - 4 - w, TIER_MARK.top(), w, TIER_MARK.height());
        p.setPen(QPen(_face.tab_color, 1));
        p.setBrush(with_alpha(QColor("#0e0a08"), 0.85));
        p.drawRoundedRect(tab, 2, 2);
        if (_face.logo_shown && !_logo.isNull()) {
            const QSizeF src = _logo.size();
            const QRectF inner = tab.adjusted(6, 3, -6, -2);
            // The smaller ratio, unlike for the art, so that the whole logo fits inside the tab.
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
    // The generator starts from the same seed at each repaint, so a card id keeps its picture.
    // Every draw shifts those after it: an extra one among the shards would change the emblem's
    // sides and angle as well.
    QRandomGenerator rng(qHash(c.card_id) ^ 0x5eed);
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0.0, scaled(pal.second, 0.9));
    bg.setColorAt(1.0, QColor("#120e0b"));
    p.fillRect(r, bg);
    // Backdrop shards.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        QPolygonF shard;
        // The corners lie up to 35 px from this point in each direction and may leave the art
        // field; the clip set by paint_face cuts them off.
        const QPointF at(r.left() + rng.generateDouble() * r.width(), r.top() + rng.generateDouble() * r.height());
        for (int k = 0; k < 3; ++k)
            shard << at + QPointF((rng.generateDouble() - 0.5) * 70, (rng.generateDouble() - 0.5) * 70);
        p.setBrush(with_alpha(i % 2 ? pal.main : pal.second.lighter(130), 0.12 + rng.generateDouble() * 0.12));
        p.drawPolygon(shard);
    }
    // Halo rings, one per tier.
    const QPointF centre(r.center().x(), r.center().y() + 6);
    p.setBrush(Qt::NoBrush);
    // The tier is clamped, so a tier of 0 still gives one ring and one above 6 gives six, with
    // radii from 30 to 65.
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

// The border's effect picks a single overlay, so several statuses on a card do not pile up here.
// paint_face has set the clip to the card's shape. The time t moves only while the shimmer runs,
// which any effect other than None brings about.
void MinionCardView::paint_status_effect(QPainter& p, const QRectF& r) const
{
    const double t = _shimmer;
    switch (_face.border.effect) {
    case StatusEffect::None:
        return;
    case StatusEffect::PlatingSheen: {
        // Plating: a steel sheen sweeping across riveted plates.
        const double x = -60 + t * (r.width() + 120);
        QLinearGradient g(QPointF(x - 30, 0), QPointF(x + 30, 40));
        g.setColorAt(0.0, Qt::transparent);
        g.setColorAt(0.5, QColor(230, 235, 245, 120));
        g.setColorAt(1.0, Qt::transparent);
        p.fillRect(r, QColor(150, 155, 170, 40));
        p.fillRect(r, g);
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
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0.0, QColor(150, 210, 255, 70));
        g.setColorAt(1.0, QColor(210, 240, 255, 110));
        p.fillRect(r, g);
        return;
    }
    case StatusEffect::PoisonDrip: {
        // Poison: a green stain from the top with drips running down.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0.0, QColor(90, 220, 60, 120));
        g.setColorAt(0.5, QColor(60, 160, 40, 40));
        g.setColorAt(1.0, Qt::transparent);
        p.fillRect(r, g);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            const double x = 18 + i * 26;
            // Each drip has its own head start of 37, so they do not fall in step, and one that
            // passes 150 starts again at the top. For i = 3 and t = 0.5 the sum is 20 + 111 + 60 =
            // 191, which gives y = 41.
            const double y = std::fmod(20 + i * 37 + t * 120, 150.0);
            p.setBrush(QColor(110, 240, 70, 150));
            p.drawRoundedRect(QRectF(x - 2, 0, 4, y), 2, 2);
            p.drawEllipse(QPointF(x, y), 4.5, 5.5);
        }
        return;
    }
    // The seed uses only the whole part of t * 6, so the pattern stands still for 400 ms of the
    // 2.4 s round and then changes, instead of flickering at each repaint. About one cell in three
    // is filled.
    case StatusEffect::DigitalCamouflage: {
        // Camouflage: a shifting violet pixel pattern and scanlines.
        QRandomGenerator rng(0xCA70 + quint32(t * 6));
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
    case StatusEffect::AuraShimmer: {
        // One full sine per round, so the pulse goes on without a jump when the shimmer starts
        // over.
        const double pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
        const QColor faction(MinionCard::faction_color(_card->faction, QStringLiteral("#bfae96")));
        QRadialGradient g(r.center(), r.height() * 0.7);
        g.setColorAt(0.3, Qt::transparent);
        g.setColorAt(1.0, with_alpha(faction, 0.25 + 0.25 * pulse));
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
        // The cross-hair is centred on the art and not on the rectangle passed in, so it stays
        // clear of the name and the numbers.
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

// Draws a dark disc and on it the emblem for the keyword's name. A name that matches none of the
// four leaves the bare disc.
void MinionCardView::paint_keyword_icon(QPainter& p, const QRectF& r) const
{
    p.save();
    p.setPen(QPen(QColor("#0e0a08"), 1.5));
    p.setBrush(with_alpha(QColor("#0e0a08"), 0.8));
    p.drawEllipse(r);
    const QPointF c = r.center();
    // Half the size of the emblem, leaving 4 px to the disc's edge: 8 for the icon field of 24.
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
            // Three strokes through the centre, 60 degrees apart, make a star with six arms.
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
        // A quadratic curve reaches only halfway to its control point, so each lid rises s / 2
        // from the middle line and the eye is twice as wide as it is high.
        eye.quadTo(c.x(), c.y() - s, c.x() + s, c.y());
        eye.quadTo(c.x(), c.y() + s, c.x() - s, c.y());
        p.drawPath(eye);
        p.setBrush(QColor("#c090ff"));
        p.drawEllipse(c, s * 0.3, s * 0.3);
    }
    p.restore();
}

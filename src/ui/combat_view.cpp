/*
 * Turns single combat steps into widget opacity changes, sprite animations and effects kit calls
 * on the match screen. dim_other_cards and play_impact store a picture and rect per unit, which
 * animate_death needs once the unit's card has left its row. play_lunge hides the attacker's
 * widget and adds a tagged sprite; play_return finds that sprite, flies it home and makes the
 * widget visible again, so the two belong together in that order. The end-of-match overlays are
 * made on first use and then reused.
 */
#include "ui/combat_view.h"

#include "core/game_manager.h"
#include "core/minion_card.h"
#include "core/zone.h"
#include "ui/effects_kit.h"
#include "ui/main_board.h"
#include "ui/standings_overlay.h"
#include "ui/victory_screen.h"
#include "ui/zone_view.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVariantAnimation>

CombatView::CombatView(MainBoard* board, QObject* parent) : QObject(parent), _board(board) {}

CombatView::~CombatView() = default;

// Gives null without a board, so a caller that gets a widget back can use _board unchecked.
QWidget* CombatView::view_of(const Card* card) const { return _board && card ? _board->view_for(card) : nullptr; }

// Holds the task of an effect that is still running. Finished tasks are dropped only when the next
// one arrives, so ready ones may linger until then.
void CombatView::keep(QCoro::Task<> task)
{
    forget_finished();
    if (!task.isReady())
        _running.push_back(std::move(task));
}

void CombatView::forget_finished()
{
    std::erase_if(_running, [](const QCoro::Task<>& t) { return t.isReady(); });
}

// At 1.0 or more the effect is removed rather than set to 1; the widget owns it, so clearing it
// deletes it. A null widget is ignored, which play_return relies on when the attacker's face no
// longer exists.
void CombatView::set_opacity(QWidget* w, double opacity)
{
    if (!w)
        return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect)
            w->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// No start value is set, so an effect already on the widget continues from its current opacity.
// Only a fresh one starts at the opposite end, 0 for a fade in and 1 for a fade out.
void CombatView::fade(QWidget* w, double to, double seconds, bool hide_at_end)
{
    if (!w)
        return;
    if (to > 0.0)
        w->show();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(to > 0.0 ? 0.0 : 1.0);
        w->setGraphicsEffect(effect);
    }
    auto* anim = new QPropertyAnimation(effect, "opacity", w);
    anim->setDuration(int(seconds * 1000));
    anim->setEndValue(to);
    QPointer<QWidget> guard(w);
    connect(anim, &QPropertyAnimation::finished, w, [guard, hide_at_end] {
        if (!guard)
            return;
        // Hide before dropping the effect: without it the widget is fully opaque again and could
        // flash up after a fade out.
        if (hide_at_end)
            guard->hide();
        guard->setGraphicsEffect(nullptr);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Stores the unit's current look under its address, replacing an older entry. It must run while
// the unit still has a widget; without one the old entry stays.
void CombatView::remember(const MinionCard* unit)
{
    QWidget* w = view_of(unit);
    if (!w || !_board)
        return;
    Face face;
    face.pixmap = w->grab();
    face.rect = _board->card_rect(unit);
    face.faction = unit->faction;
    _faces.insert(unit, face);
}

// ---- Combat ------------------------------------------------------------------

void CombatView::set_combat_layout(bool combat)
{
    if (!_board)
        return;
    // The keys are bare addresses, so a picture from one fight must not be found by a unit of
    // another.
    _faces.clear();
    for (QWidget* w : {static_cast<QWidget*>(_board->shop_view()), static_cast<QWidget*>(_board->hand_view()),
                       static_cast<QWidget*>(_board->sell_view())}) {
        if (combat)
            fade(w, 0.0, 0.2, true);
        else
            fade(w, 1.0, 0.2, false);
    }
}

void CombatView::show_opponent_zone(bool visible)
{
    if (_board)
        fade(_board->opponent_view(), visible ? 1.0 : 0.0, visible ? 0.3 : 0.2, !visible);
}

void CombatView::show_combat_overlay(const QString& title, const QString& subtitle, const QString& color_hex,
                                     double hold)
{
    if (_board && _board->effects())
        keep(_board->effects()->_show_combat_overlay(title, subtitle, QColor(color_hex), hold));
}

void CombatView::show_phase_banner(const QString& text, const QString& subtitle, const QString& color_hex)
{
    Q_UNUSED(subtitle); // the kit's banner looks its subtitle up itself
    if (_board && _board->effects())
        keep(_board->effects()->_show_phase_banner(text, QColor(color_hex)));
}

// Remembers every unit on both boards, so one that dies later has a picture even if it took no
// part in the hit. With also null, only keep_lit stays at full opacity.
void CombatView::dim_other_cards(const MinionCard* keep_lit, const MinionCard* also)
{
    if (!_board || !_board->gm())
        return;
    for (Zone* z : {_board->gm()->player_board, _board->gm()->opponent_board}) {
        for (MinionCard* u : z->units()) {
            remember(u);
            set_opacity(view_of(u), (u == keep_lit || u == also) ? 1.0 : 0.6);
        }
    }
}

void CombatView::restore_card_alphas()
{
    if (!_board || !_board->gm())
        return;
    // The lifted attacker is skipped: its sprite stands in for it, and restoring the widget here
    // would show the unit twice.
    for (Zone* z : {_board->gm()->player_board, _board->gm()->opponent_board})
        for (MinionCard* u : z->units())
            if (QWidget* w = view_of(u); w && w != (_lifted ? _lifted->data() : nullptr))
                set_opacity(w, 1.0);
}

void CombatView::play_surge_flash(const MinionCard* unit)
{
    if (QWidget* w = view_of(unit); w && _board->effects())
        _board->effects()->_flash_white(w);
}

// The sprite stays at the target when the animation ends; play_return takes it away. Without a
// rect for the target it plays the squash but does not leave home.
void CombatView::play_lunge(const MinionCard* attacker, const MinionCard* target, double speed)
{
    if (!_board || !_board->effects_layer())
        return;
    // Must come before the attacker is hidden, since this sets the attacker to full opacity.
    dim_other_cards(attacker, target);
    QWidget* a = view_of(attacker);
    if (!a)
        return;
    const QRectF from = _board->card_rect(attacker);
    const QRectF to = _board->card_rect(target);
    if (from.isEmpty())
        return;
    // The attacker leaves its row: its slot stays (an invisible face) and a
    // picture of it travels above both boards.
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Image;
    s.pixmap = a->grab();
    s.pos = from.center();
    s.z = 30;
    auto sprite = _board->effects_layer()->add(s);
    set_opacity(a, 0.0);
    _lifted = QPointer<QWidget>(a);
    _lunge_home = from;
    // A speed of 0 or less counts as 1. At speed 2 the run takes 490 ms.
    const double k = speed > 0 ? speed : 1.0;
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(int(980 / k));
    QPointer<EffectsLayer> layer = _board->effects_layer();
    const QPointF start = from.center();
    const QPointF end = to.isEmpty() ? start : to.center();
    connect(anim, &QVariantAnimation::valueChanged, this, [sprite, layer, start, end](const QVariant& v) {
        // The value runs evenly from 0 to 1, so t follows the same timetable at any speed: value
        // 0.5 is t = 0.49, just after the squash.
        const double t = v.toDouble() * 0.98; // seconds at speed 1
        if (t < 0.4) {
            sprite->scale = 1.0;
        } else if (t < 0.48) {
            sprite->scale = 0.95; // the squash
        } else if (t < 0.53) {
            sprite->scale = 1.0;
        } else {
            // The flight lasts from 0.53 to 0.83, then the sprite rests until 0.98. At t = 0.68, p
            // is 0.5. OutBack rises past 1 before settling, so the sprite overshoots the target
            // and comes back.
            const double p = std::min(1.0, (t - 0.53) / 0.3);
            const double e = QEasingCurve(QEasingCurve::OutBack).valueForProgress(p);
            sprite->pos = start + (end - start) * e;
        }
        if (layer)
            layer->update();
    });
    connect(anim, &QVariantAnimation::finished, anim, &QObject::deleteLater);
    _lunge_anim = anim;
    anim->start();
    sprite->text = QStringLiteral("lunge"); // found again by the return
}

void CombatView::play_return(const MinionCard* attacker, double speed)
{
    if (!_board || !_board->effects_layer())
        return;
    EffectsLayer* layer = _board->effects_layer();
    EffectsLayer::SpritePtr sprite;
    for (const EffectsLayer::SpritePtr& s : layer->sprites())
        if (s->kind == EffectsLayer::Sprite::Image && s->text == QStringLiteral("lunge"))
            sprite = s;
    // Copied out before the reset, because the finish handler still needs the widget. The QPointer
    // turns null if the widget is destroyed meanwhile.
    QPointer<QWidget> face = _lifted ? *_lifted : QPointer<QWidget>();
    _lifted.reset();
    // With no picture to fly, a face left hidden is shown at once.
    if (!sprite) {
        set_opacity(face, 1.0);
        return;
    }
    const QPointF from = sprite->pos;
    const QRectF home = _board->card_rect(attacker);
    // The card's current rect is preferred, as its slot may have moved since the lunge; the
    // remembered start serves when the card has none.
    const QPointF to = home.isEmpty() ? _lunge_home.center() : home.center();
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(int(300 / (speed > 0 ? speed : 1.0)));
    anim->setEasingCurve(QEasingCurve::InOutSine);
    QPointer<EffectsLayer> guard(layer);
    connect(anim, &QVariantAnimation::valueChanged, this, [sprite, guard, from, to](const QVariant& v) {
        sprite->pos = from + (to - from) * v.toDouble();
        if (guard)
            guard->update();
    });
    // Removing the sprite and revealing the widget in one handler leaves no repaint in between
    // with both or neither.
    connect(anim, &QVariantAnimation::finished, this, [this, sprite, guard, face] {
        if (guard)
            guard->remove(sprite);
        set_opacity(face, 1.0);
    });
    connect(anim, &QVariantAnimation::finished, anim, &QObject::deleteLater);
    anim->start();
}

void CombatView::play_impact(const MinionCard* attacker, const MinionCard* target, int dealt, int taken)
{
    if (!_board || !_board->effects())
        return;
    EffectsKit* kit = _board->effects();
    const QRectF t = _board->card_rect(target);
    // The lunge's start rect is the slot the attacker left, so damage it takes is shown there and
    // not at its travelling picture.
    const QRectF a = _lunge_home.isEmpty() ? _board->card_rect(attacker) : _lunge_home;
    const QColor faction = QColor(MinionCard::faction_color(attacker->faction));
    if (dealt > 0 && !t.isEmpty()) {
        kit->_spawn_flash_impact(t.center(), faction);
        kit->_spawn_damage_number(dealt, t.center());
    }
    if (taken > 0 && !a.isEmpty())
        kit->_spawn_damage_number(taken, a.center());
    remember(attacker);
    remember(target);
}

void CombatView::shiver_unit(const MinionCard* unit)
{
    if (QWidget* w = view_of(unit); w && _board->effects())
        keep(_board->effects()->_shiver_unit(w));
}

// The unit itself must still be readable, as its faction and death cause are taken from it; the
// picture and place come from remember.
void CombatView::animate_death(const MinionCard* unit, const Zone* board, int index)
{
    Q_UNUSED(board);
    Q_UNUSED(index);
    if (!_board || !_board->effects())
        return;
    // The card has left its row; its last look stands in for it.
    Face face = _faces.value(unit);
    // A unit that was not remembered yields an empty Face and gets no animation. The entry is
    // removed below, so a second call for the same death also ends here.
    if (face.rect.isEmpty())
        return;
    _board->effects()->_animate_death(face.pixmap, face.rect, unit->faction,
                                      QColor(MinionCard::faction_color(unit->faction, QStringLiteral("#99948C"))),
                                      unit->death_cause == QStringLiteral("poison"));
    _faces.remove(unit);
}

void CombatView::token_pop_in(const MinionCard* token)
{
    QWidget* w = view_of(token);
    if (!w || !_board->effects())
        return;
    _board->effects()->_flash_white(w);
}

// ---- End of the match ---------------------------------------------------------

void CombatView::show_victory(const VictoryInfo& info)
{
    if (!_board)
        return;
    // Connections are made only with a new overlay; repeating them on each showing would make one
    // press fire several times.
    if (!_victory) {
        _victory = new Victory(_board);
        connect(_victory, &Victory::new_run_pressed, this, [this] {
            if (_board && _board->gm())
                _board->gm()->_on_post_run_new_run();
        });
        connect(_victory, &Victory::share_pressed, this, [this] {
            if (_board && _board->gm())
                _board->gm()->_on_post_run_share();
        });
        connect(_victory, &Victory::view_board_pressed, this, [this] {
            if (_board && _board->gm())
                _board->gm()->_on_post_run_view_board();
        });
    }
    _victory->configure(info.champion, info.defeated, info.run_number, info.rounds);
    // Set on each showing, since the board may have been resized since the last one.
    _victory->setGeometry(_board->rect());
    _victory->show();
    _victory->raise();
    if (_board->effects())
        _board->effects()->_victory_effect();
}

void CombatView::hide_victory()
{
    if (_victory)
        _victory->hide();
}

void CombatView::show_spectating(const QString& placed_line, const QString& heading, const QList<StandingsLine>& lines)
{
    if (!_board)
        return;
    if (!_standings) {
        _standings = new StandingsOverlay(_board);
        connect(_standings, &StandingsOverlay::skip_pressed, this, [this] {
            if (_board && _board->gm())
                _board->gm()->skip_simulation_pressed();
        });
    }
    _standings->setGeometry(_board->rect());
    _standings->show_spectating(placed_line, heading, lines);
    _standings->show();
    _standings->raise();
}

void CombatView::update_spectating(const QString& heading, const QList<StandingsLine>& lines)
{
    if (_standings)
        _standings->set_standings(heading, lines);
}

// Also hides the final standings, which use the same overlay.
void CombatView::hide_spectating()
{
    if (_standings)
        _standings->hide();
}

// Uses the same widget as show_spectating, so the result does not stack a second overlay on top of
// the spectating one.
void CombatView::show_game_over_overlay(const QString& headline, const QString& color_hex, const QString& text)
{
    if (!_board)
        return;
    if (!_standings)
        _standings = new StandingsOverlay(_board);
    _standings->setGeometry(_board->rect());
    _standings->show_final(headline, color_hex, text);
    _standings->show();
    _standings->raise();
}

void CombatView::play_defeat_effect()
{
    if (_board && _board->effects())
        _board->effects()->_defeat_effect();
}

void CombatView::spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size)
{
    if (_board)
        _board->spawn_floating_text(at, text, color_hex, size);
}

void CombatView::set_phase_background(const QString& phase)
{
    if (_board)
        _board->set_phase_background(phase);
}

void CombatView::show_round_banner(const QString& text)
{
    if (_board)
        _board->show_round_banner(text);
}

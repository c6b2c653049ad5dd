/*
 * Plays the fight on the match screen by moving pictures of cards on the effects layer while the
 * real card widgets keep their slots in the rows. Movements are tracks, steps from 0 to 1 driven
 * by one frame clock that a time scale below 1 slows down; Qt animations are paused then and moved
 * on by the same clock. play_lunge leaves one card lifted, and play_impact, play_return and
 * spawn_floating_text work with its picture until land_lifted puts the card back. on_unit_died
 * stores a last picture that animate_death uses up. The end-of-match screens finish all movements
 * through clear_fight before they open.
 */
#include "ui/match/combat_view.h"

#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/pacer.h"
#include "core/base/signal_bus.h"
#include "core/world.h"
#include "core/cards/zone.h"
#include "core/online/network_link.h"
#include "ui/match/effects_kit.h"
#include "ui/match/main_board.h"
#include "ui/scene_transition.h"
#include "ui/screens/standings_overlay.h"
#include "ui/screens/victory_screen.h"
#include "ui/screens/run_summary.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/phase_overlay.h"
#include "ui/match/zone_view.h"

#include <QDesktopServices>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QUrl>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr int FRAME_MS = 16;

double ease(QEasingCurve::Type t, double x) { return QEasingCurve(t).valueForProgress(std::clamp(x, 0.0, 1.0)); }
// The share of the way from a to b that x has covered, held to 0..1: span(0.68, 0.53, 0.83) is
// 0.5. An empty or reversed range counts as covered.
double span(double x, double a, double b) { return b <= a ? 1.0 : std::clamp((x - a) / (b - a), 0.0, 1.0); }

// The picture washed with a colour (its transparent ground stays clear).
QPixmap washed(const QPixmap& src, const QColor& color)
{
    QPixmap out = src;
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(out.rect(), color);
    return out;
}

// The picture squashed about its centre (a wider, shorter card).
QPixmap squashed(const QPixmap& src, double sx, double sy)
{
    QPixmap out(src.size());
    out.setDevicePixelRatio(src.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter works in logical pixels, while the source rectangle is in device pixels. A
    // picture of 200 x 300 at ratio 2 is 100 x 150 here; sy = 0.9 makes it 135 tall, set 7.5 down
    // to keep its centre.
    const QSizeF logical = QSizeF(src.size()) / src.devicePixelRatio();
    const QSizeF to(logical.width() * sx, logical.height() * sy);
    p.drawPixmap(QRectF(QPointF((logical.width() - to.width()) / 2, (logical.height() - to.height()) / 2), to), src,
                 QRectF(src.rect()));
    return out;
}

QPointF unit_vector(QPointF v)
{
    const double len = std::hypot(v.x(), v.y());
    // Two points that coincide give no direction. Straight up is used then, which also keeps the
    // division away from zero.
    return len > 0.001 ? v / len : QPointF(0, -1);
}

} // namespace

CombatView::CombatView(MainBoard* board, QObject* parent) : QObject(parent), _board(board)
{
    _clock.setInterval(FRAME_MS);
    connect(&_clock, &QTimer::timeout, this, &CombatView::tick);
    // A dying unit's face is taken while it still stands in its row, with
    // the stats it died with.
    if (_board && _board->gm() && _board->gm()->world() && _board->gm()->world()->bus)
        connect(_board->gm()->world()->bus, &SignalBus::unit_died, this, &CombatView::on_unit_died);
}

CombatView::~CombatView()
{
    // Paused animations are not owned by this view, so they are set running again before it goes.
    // The tracks are dropped without their last step or done call.
    release_animations();
    _tracks.clear();
}

QWidget* CombatView::view_of(const Card* card) const { return _board && card ? _board->view_for(card) : nullptr; }

void CombatView::keep(QCoro::Task<> task)
{
    // Finished tasks are swept each time a new one comes in, so the list does not grow over a long
    // match. A task that is already done is not stored at all.
    forget_finished();
    if (!task.isReady())
        _running.push_back(std::move(task));
}

void CombatView::forget_finished()
{
    std::erase_if(_running, [](const QCoro::Task<>& t) { return t.isReady(); });
}

QPixmap CombatView::grab_face(QWidget* face)
{
    // A missing or empty face gives a null picture, which animate_death takes as nothing to play.
    if (!face || face->size().isEmpty())
        return {};
    const qreal dpr = face->devicePixelRatioF();
    QPixmap pm(face->size() * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    // The effect is off during the render, or a dimmed or invisible card would come out dimmed or
    // invisible in its picture. It is put back as it was afterwards.
    QGraphicsEffect* effect = face->graphicsEffect();
    const bool was_enabled = effect && effect->isEnabled();
    if (effect)
        effect->setEnabled(false);
    // Children only: the window's ground would paint the card's corners.
    face->render(&pm, QPoint(), QRegion(), QWidget::DrawChildren);
    if (effect)
        effect->setEnabled(was_enabled);
    return pm;
}

void CombatView::set_opacity(QWidget* w, double opacity)
{
    if (!w)
        return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    // Full opacity takes the effect off instead of setting it to 1.0. A card with an opacity
    // effect is therefore one still veiled, and restore_card_alphas looks for exactly that.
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

void CombatView::fade(QWidget* w, double to, double seconds, bool hide_at_end)
{
    if (!w)
        return;
    if (to > 0.0)
        w->show();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    // A widget without a veil starts from the opposite end: 0 for a fade in, 1 for a fade out.
    // With one, the animation starts at the opacity it finds, since no start value is set, so a
    // fade can turn round halfway without a jump.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(to > 0.0 ? 0.0 : 1.0);
        w->setGraphicsEffect(effect);
    }
    // The widget is the animation's parent, so hold_animations finds it when the widget lies under
    // the board.
    auto* anim = new QPropertyAnimation(effect, "opacity", w);
    anim->setDuration(int(seconds * 1000));
    anim->setEndValue(to);
    QPointer<QWidget> guard(w);
    // A row faded to nothing keeps its veil until it is restored, so that
    // nothing can show it again in between; a hidden or opaque one sheds it.
    connect(anim, &QPropertyAnimation::finished, w, [guard, hide_at_end, to] {
        if (!guard)
            return;
        if (hide_at_end)
            guard->hide();
        if (hide_at_end || to > 0.0)
            guard->setGraphicsEffect(nullptr);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- The frame clock ---------------------------------------------------------

void CombatView::add_track(double seconds, std::function<void(double)> step, std::function<void()> done,
                           const void* owner)
{
    auto t = std::make_unique<Track>();
    // A length of zero or less becomes 1 ms, because tick divides by it.
    t->seconds = std::max(0.001, seconds);
    t->step = std::move(step);
    t->done = std::move(done);
    t->owner = owner;
    // The starting state is applied at once, so nothing shows in a wrong place until the first
    // tick.
    if (t->step)
        t->step(0.0);
    _tracks.push_back(std::move(t));
    // The wall timer restarts together with the clock; otherwise the idle time since the last
    // movement would count as the first frame and could end the new track in one step.
    if (!_clock.isActive()) {
        _wall.start();
        _clock.start();
    }
}

void CombatView::finish_tracks(const void* owner)
{
    // The owner's tracks leave the list before their last calls run, because those calls may come
    // back here: play_return's done calls land_lifted, which calls finish_tracks for the same
    // owner.
    std::vector<std::unique_ptr<Track>> ended;
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        if ((*it)->owner == owner) {
            ended.push_back(std::move(*it));
            it = _tracks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : ended) {
        if (t->step)
            t->step(1.0);
        if (t->done)
            t->done();
    }
}

void CombatView::tick()
{
    const double wall = _wall.isValid() ? _wall.restart() / 1000.0 : FRAME_MS / 1000.0;
    // Tracks run on scaled time: at a scale of 0.25 a frame of 16 ms moves them on by 4 ms.
    const double dt = wall * _time_scale;
    // The kit's animations crawl with the world while the hit-stop holds.
    if (_time_scale < 1.0) {
        // Repeated on every slowed tick, so that animations started during the hit-stop are caught
        // as well.
        hold_animations();
        // Paused animations are moved on by hand in whole milliseconds. One with an end gets at
        // least 1 ms a tick, as a small dt would round to 0 and freeze it, and is not pushed past
        // its end.
        for (const QPointer<QAbstractAnimation>& a : std::as_const(_held))
            if (a && a->state() == QAbstractAnimation::Paused)
                a->setCurrentTime(std::min(a->totalDuration() < 0 ? a->currentTime() + int(dt * 1000) : a->totalDuration(),
                                           a->currentTime() + std::max(1, int(std::lround(dt * 1000)))));
    }
    std::vector<std::unique_ptr<Track>> ended;
    // Steps may add tracks; walk by index over the ones present now.
    const size_t n = _tracks.size();
    for (size_t i = 0; i < n && i < _tracks.size(); ++i) {
        // The vector holds pointers, so this reference stays good when a step adds a track and the
        // vector has to grow.
        Track& t = *_tracks[i];
        t.elapsed += dt;
        const double p = std::min(1.0, t.elapsed / t.seconds);
        if (t.step)
            t.step(p);
    }
    // As in finish_tracks, ended tracks are taken out before any done call runs, so a done may add
    // or finish tracks freely.
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        if ((*it)->elapsed >= (*it)->seconds) {
            ended.push_back(std::move(*it));
            it = _tracks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : ended)
        if (t->done)
            t->done();
    if (_board && _board->effects_layer())
        _board->effects_layer()->refresh();
    // During a hit-stop the clock goes on even without tracks, since the held animations are moved
    // from here.
    if (_tracks.empty() && _time_scale >= 1.0)
        _clock.stop();
}

void CombatView::time_scale_changed(double scale)
{
    // A scale of zero or less counts as normal speed, so the fight cannot come to a standstill.
    _time_scale = scale > 0.0 ? scale : 1.0;
    if (_time_scale < 1.0) {
        hold_animations();
        if (!_clock.isActive()) {
            _wall.start();
            _clock.start();
        }
    } else {
        release_animations();
    }
}

void CombatView::hold_animations()
{
    if (!_board)
        return;
    // An animation may turn up in both searches but is held once: after the first pause() it is no
    // longer Running. For the same reason tick can call this on every frame.
    QList<QAbstractAnimation*> all = _board->findChildren<QAbstractAnimation*>();
    if (_board->effects())
        all += _board->effects()->findChildren<QAbstractAnimation*>();
    for (QAbstractAnimation* a : std::as_const(all)) {
        // Only top-level animations: a group steps its own children.
        if (a->group() || a->state() != QAbstractAnimation::Running)
            continue;
        a->pause();
        _held.append(a);
    }
}

void CombatView::release_animations()
{
    // An animation that was stopped or resumed elsewhere in the meantime is left as it is.
    for (const QPointer<QAbstractAnimation>& a : std::as_const(_held))
        if (a && a->state() == QAbstractAnimation::Paused)
            a->resume();
    _held.clear();
}

// ---- Combat ------------------------------------------------------------------

void CombatView::clear_fight()
{
    // The lifted card goes back first, which ends the lunge tracks and removes their picture; the
    // loop below then ends whatever else is moving.
    land_lifted();
    // Every movement ends where it would have ended.
    while (!_tracks.empty()) {
        // Taken one at a time from the back, because a step or done call may add a track; the loop
        // runs until none is left.
        auto t = std::move(_tracks.back());
        _tracks.pop_back();
        if (t->step)
            t->step(1.0);
        if (t->done)
            t->done();
    }
    // Pictures of dead units that no animate_death call took are dropped here. They are keyed by
    // address, which a later unit may get again.
    _faces.clear();
    _lunge_home = {};
}

void CombatView::restore_shop_rows()
{
    if (!_board)
        return;
    clear_fight();
    // The rows stay at opacity 0 through the fight; the match screen shows
    // and fades them in when the shop opens (their visibility follows the
    // phase), so only the veil this view put on them goes.
    for (QWidget* w : {static_cast<QWidget*>(_board->shop_view()), static_cast<QWidget*>(_board->hand_view()),
                       static_cast<QWidget*>(_board->sell_view())})
        set_opacity(w, 1.0);
}

void CombatView::set_combat_layout(bool combat)
{
    if (!_board)
        return;
    if (!combat) {
        restore_shop_rows();
        return;
    }
    clear_fight();
    for (QWidget* w : {static_cast<QWidget*>(_board->shop_view()), static_cast<QWidget*>(_board->hand_view()),
                       static_cast<QWidget*>(_board->sell_view())})
        if (w && w->isVisible())
            fade(w, 0.0, 0.2, false);
}

void CombatView::show_opponent_zone(bool visible)
{
    if (!_board)
        return;
    if (visible) {
        fade(_board->opponent_view(), 1.0, 0.3, false);
        return;
    }
    // The fight is over: the opponent's row fades out and the shop rows
    // come back.
    fade(_board->opponent_view(), 0.0, 0.2, true);
    restore_shop_rows();
}

void CombatView::show_combat_overlay(const QString& title, const QString& subtitle, const QString& color_hex,
                                     double hold)
{
    // The overlay is a coroutine, so its task is kept until it is done.
    if (_board && _board->effects())
        keep(_board->effects()->_show_combat_overlay(title, subtitle, QColor(color_hex), hold));
}

void CombatView::show_phase_banner(const QString& text, const QString& subtitle, const QString& color_hex)
{
    Q_UNUSED(subtitle); // the screen's own table gives the subtitle
    if (!_board)
        return;
    QColor color(color_hex);
    // A hex colour may carry an alpha part (#AARRGGBB); the title is drawn opaque all the same.
    color.setAlphaF(1.0f);
    _board->phase_title()->show_phase(text, EffectsKit::_PHASE_SUBTITLES.value(text), false, color);
}

void CombatView::dim_other_cards(const MinionCard* keep_lit, const MinionCard* also)
{
    if (!_board || !_board->gm())
        return;
    for (Zone* z : {_board->gm()->player_board, _board->gm()->opponent_board}) {
        for (MinionCard* u : z->units()) {
            QWidget* w = view_of(u);
            // The lifted card is passed over: its face is at opacity 0 while its picture travels,
            // and any other value would show the card twice.
            if (!w || !w->isVisible() || w == _lifted)
                continue;
            set_opacity(w, (u == keep_lit || u == also) ? 1.0 : 0.6);
        }
    }
}

void CombatView::restore_card_alphas()
{
    if (!_board || !_board->gm())
        return;
    // Of the units on both boards, those still veiled are restored, except the lifted one;
    // land_lifted brings that one back.
    for (Zone* z : {_board->gm()->player_board, _board->gm()->opponent_board})
        for (MinionCard* u : z->units())
            if (QWidget* w = view_of(u); w && w != _lifted && qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect()))
                set_opacity(w, 1.0);
}

void CombatView::play_surge_flash(const MinionCard* unit)
{
    if (QWidget* w = view_of(unit); w && _board->effects())
        _board->effects()->_flash_white(w);
}

void CombatView::land_lifted()
{
    // The address of _lunge_sprite is just the tag shared by the tracks that move the picture.
    // Finishing them may run play_return's done, which calls this method again; the inner call
    // then does all the work, and the lines below meet null pointers and change nothing.
    finish_tracks(&_lunge_sprite);
    if (_lunge_sprite && _board && _board->effects_layer())
        _board->effects_layer()->remove(_lunge_sprite);
    _lunge_sprite.reset();
    set_opacity(_lifted, 1.0);
    _lifted = nullptr;
    _lifted_unit = nullptr;
}

void CombatView::play_lunge(const MinionCard* attacker, const MinionCard* target, double speed)
{
    if (!_board || !_board->effects_layer())
        return;
    // One card is lifted at a time, so an earlier lunge that has not returned is put back first.
    land_lifted();
    dim_other_cards(attacker, target);
    QWidget* a = view_of(attacker);
    const QRectF from = _board->card_rect(attacker);
    if (!a || from.isEmpty())
        return;
    EffectsLayer* layer = _board->effects_layer();
    // Durations are divided by k: speed 2 plays the 0.98 s lunge in 0.49 s. Zero or less counts as
    // 1.
    const double k = speed > 0 ? speed : 1.0;

    // The attacker leaves its row: its slot stays (the face, invisible) and
    // its picture travels above both boards, under the numbers and words.
    const QPixmap face = grab_face(a);
    const QPixmap aim = washed(face, QColor(0x66, 0xFF, 0x66, 70));
    const QPixmap squash = squashed(face, 1.1, 0.9);
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Image;
    s.pixmap = aim;
    s.pos = from.center();
    s.z = 8;
    _lunge_sprite = layer->add(s);
    set_opacity(a, 0.0);
    _lifted = a;
    _lifted_unit = attacker;
    // Kept for play_return, in case the attacker has no place in its row by then.
    _lunge_home = from;

    // It strikes into the target's near edge and stops there, so both cards
    // stay readable.
    const QRectF to = _board->card_rect(target);
    const QPointF start = from.center();
    QPointF end = start;
    if (!to.isEmpty()) {
        const QPointF dir = unit_vector(to.center() - start);
        // Stops 0.55 of the target's height short of its centre. For a target 100 px tall and 300
        // px straight above, the picture travels 245 px and its centre ends 55 px below the
        // target's.
        end = to.center() - dir * (to.height() * 0.55);
    }

    // The target glows red for the aim.
    if (QWidget* t = view_of(target); t && !to.isEmpty()) {
        EffectsLayer::Sprite glow;
        glow.kind = EffectsLayer::Sprite::Image;
        glow.pixmap = washed(grab_face(t), QColor(0xFF, 0x40, 0x30, 90));
        glow.pos = to.center();
        glow.z = 7;
        auto g = layer->add(glow);
        // The glow has no owner tag, so it fades to its end even if the lunge is cut short. The
        // layer may be gone by then, so it is guarded.
        QPointer<EffectsLayer> guard(layer);
        add_track(
            0.4 / k, [g](double p) { g->opacity = 1.0 - ease(QEasingCurve::InQuad, p); },
            [g, guard] {
                if (guard)
                    guard->remove(g);
            });
    }

    auto sprite = _lunge_sprite;
    add_track(
        0.98 / k,
        [sprite, start, end, face, squash](double p) {
            // The phases at speed 1: green aim until 0.4 s, squashed until 0.48, plain face until
            // 0.53, the strike until 0.83, then a hold at the target. Halfway, p = 0.5 gives t =
            // 0.49, so the plain face still stands in its row.
            const double t = p * 0.98; // seconds at speed 1
            if (t < 0.4) {
                sprite->pos = start;
            } else if (t < 0.48) {
                sprite->pixmap = squash;
            } else if (t < 0.53) {
                sprite->pixmap = face;
            } else {
                // The face is set again here because a lunge finished early jumps straight to p =
                // 1, perhaps from the green or squashed picture.
                sprite->pixmap = face;
                sprite->pos = start + (end - start) * ease(QEasingCurve::OutBack, span(t, 0.53, 0.83));
            }
        },
        {}, &_lunge_sprite);
}

void CombatView::play_return(const MinionCard* attacker, double speed)
{
    if (!_board || !_board->effects_layer())
        return;
    // With no picture of this attacker on its way there is nothing to send back; whichever card is
    // still lifted returns to its row at once.
    if (!_lunge_sprite || _lifted_unit != attacker) {
        land_lifted();
        return;
    }
    // Ending the strike and any recoil first puts the picture at their final position, so the way
    // back starts there and no older track pulls against it.
    finish_tracks(&_lunge_sprite);
    auto sprite = _lunge_sprite;
    const QPointF from = sprite->pos;
    // The row is asked again, as it may have been laid out anew since the lunge; the place stored
    // by play_lunge serves when it has no answer.
    const QRectF home = _board->card_rect(attacker);
    const QPointF to = home.isEmpty() ? _lunge_home.center() : home.center();
    add_track(
        0.3 / (speed > 0 ? speed : 1.0),
        [sprite, from, to](double p) { sprite->pos = from + (to - from) * ease(QEasingCurve::InOutSine, p); },
        [this] { land_lifted(); }, &_lunge_sprite);
}

void CombatView::jolt(QWidget* w, QPointF direction, double distance)
{
    if (!w)
        return;
    const QPoint rest = w->pos();
    // The last place this track gave the face, shared by the step and the done call. A face found
    // anywhere else has been moved by something other than this jolt.
    auto last = std::make_shared<QPoint>(rest);
    QPointer<QWidget> guard(w);
    const QPointF push = unit_vector(direction) * distance;
    add_track(
        0.14,
        [guard, rest, last, push](double p) {
            // A relayout moved the face meanwhile: its new place wins.
            if (!guard || guard->pos() != *last)
                return;
            // Out over the first 30 % and back over the rest. With a distance of 10, p = 0.15
            // gives 5, p = 0.3 gives the full 10 and p = 0.65 gives 5 again.
            const double k = p < 0.3 ? p / 0.3 : 1.0 - (p - 0.3) / 0.7;
            *last = rest + (push * k).toPoint();
            guard->move(*last);
        },
        [guard, rest, last] {
            if (guard && guard->pos() == *last)
                guard->move(rest);
        });
}

void CombatView::play_impact(const MinionCard* attacker, const MinionCard* target, int dealt, int taken)
{
    if (!_board || !_board->effects())
        return;
    EffectsKit* kit = _board->effects();
    EffectsLayer* layer = _board->effects_layer();
    const QRectF t = _board->card_rect(target);
    // The attacker stands where its picture struck, or in its row.
    QPointF a_at;
    // If neither a picture nor a row gives a place, a_at stays null, and both the pushes and the
    // attacker's damage number are left out.
    if (_lunge_sprite && _lifted_unit == attacker)
        a_at = _lunge_sprite->pos;
    else if (const QRectF a = _board->card_rect(attacker); !a.isEmpty())
        a_at = a.center();
    const QColor faction = QColor(MinionCard::faction_color(attacker->faction));
    if (dealt > 0 && !t.isEmpty()) {
        kit->_spawn_flash_impact(t.center(), faction);
        // The impact ring grows with the hit.
        EffectsLayer::Sprite ring;
        ring.kind = EffectsLayer::Sprite::Ring;
        ring.pos = t.center();
        ring.color = faction.lighter(140);
        ring.size = 60;
        ring.z = 19;
        auto r = layer->add(ring);
        // A hit of 2 grows the ring to 1.5 + 0.6 = 2.1 times its size. From 10 damage on the added
        // part stays at 3, so the ring ends at 4.5.
        const double grow = 1.5 + std::min(3.0, 0.3 * dealt);
        QPointer<EffectsLayer> guard(layer);
        add_track(
            0.3,
            [r, grow](double p) {
                r->scale = 1.0 + (grow - 1.0) * ease(QEasingCurve::OutCubic, p);
                r->opacity = 1.0 - p;
            },
            [r, guard] {
                if (guard)
                    guard->remove(r);
            });
        kit->_spawn_damage_number(dealt, t.center());
        if (!a_at.isNull())
            jolt(view_of(target), t.center() - a_at, 10);
    }
    if (taken > 0 && !a_at.isNull()) {
        // Numbers over the attacker sit a little above its centre, clear of the target's.
        kit->_spawn_damage_number(taken, a_at - QPointF(0, 30));
        // A lifted attacker recoils as a picture, since its face is invisible; one in its row is
        // jolted there. The recoil carries the lunge's tag, so play_return ends it before moving
        // the picture, and at p = 1 the push is 0, which leaves the picture at its base.
        if (_lunge_sprite && _lifted_unit == attacker && !t.isEmpty()) {
            auto sprite = _lunge_sprite;
            const QPointF base = sprite->pos;
            const QPointF push = unit_vector(a_at - t.center()) * 8;
            add_track(
                0.14,
                [sprite, base, push](double p) {
                    const double k = p < 0.3 ? p / 0.3 : 1.0 - (p - 0.3) / 0.7;
                    sprite->pos = base + push * k;
                },
                {}, &_lunge_sprite);
        } else if (QWidget* w = view_of(attacker); w && !t.isEmpty()) {
            jolt(w, a_at - t.center(), 8);
        }
    }
}

void CombatView::shiver_unit(const MinionCard* unit)
{
    if (QWidget* w = view_of(unit); w && _board->effects())
        keep(_board->effects()->_shiver_unit(w));
}

void CombatView::on_unit_died(MinionCard* unit)
{
    if (!_board || !unit)
        return;
    // A unit that dies while lifted is put back first, so its travelling picture does not stay on
    // the layer beside the death animation.
    if (_lifted_unit == unit)
        land_lifted();
    QWidget* w = view_of(unit);
    const QRectF r = _board->card_rect(unit);
    if (!w || r.isEmpty())
        return;
    _faces.insert(unit, Face{grab_face(w), r});
}

void CombatView::animate_death(const MinionCard* unit, const Zone* board, int index)
{
    // The stored rectangle already says where the card stood, so the board and index are not
    // needed.
    Q_UNUSED(board);
    Q_UNUSED(index);
    if (!_board || !_board->effects())
        return;
    // The card has left its row; its last look stands in for it.
    const Face face = _faces.take(unit);
    // take() has removed the entry, so a death plays once. A unit whose face was never stored
    // gives an empty Face and plays nothing.
    if (face.rect.isEmpty() || face.pixmap.isNull())
        return;
    _board->effects()->_animate_death(face.pixmap, face.rect, unit->faction,
                                      QColor(MinionCard::faction_color(unit->faction, QStringLiteral("#99948C"))),
                                      unit->death_cause == QStringLiteral("poison"));
}

void CombatView::play_replay_hit(const MinionCard* unit, int amount)
{
    if (!_board || !_board->effects())
        return;
    const QRectF r = _board->card_rect(unit);
    if (amount > 0 && !r.isEmpty())
        _board->effects()->_spawn_damage_number(amount, r.center());
    // The flash does not depend on the amount: a hit of 0 flashes without a number.
    _board->effects()->_flash_white(view_of(unit));
}

void CombatView::token_pop_in(const MinionCard* token)
{
    if (!_board)
        return;
    // The face is laid out by its row at the end of this frame; it pops
    // in one frame later.
    QPointer<const MinionCard> unit(token);
    // A frame later the token may be gone, so it is watched by a guarded pointer and everything is
    // looked up again. With this view as the timer's context, the call is dropped if the view has
    // been destroyed.
    QTimer::singleShot(FRAME_MS, this, [this, unit] {
        if (!unit || !_board || !_board->effects_layer())
            return;
        QWidget* w = view_of(unit);
        const QRectF r = _board->card_rect(unit);
        if (!w || r.isEmpty())
            return;
        const QPixmap face = grab_face(w);
        EffectsLayer* layer = _board->effects_layer();
        EffectsLayer::Sprite s;
        s.kind = EffectsLayer::Sprite::Image;
        s.pixmap = face;
        s.pos = r.center();
        s.scale = 0.0;
        s.z = 8;
        // Two pictures share the same spot, a plain one and one in the faction's colour. The
        // tinted one fades over the first 0.15 s and leaves the plain one showing.
        auto plain = layer->add(s);
        s.pixmap = washed(face, QColor(MinionCard::faction_color(unit->faction, QStringLiteral("#99948C"))));
        auto tinted = layer->add(s);
        set_opacity(w, 0.0);
        QPointer<QWidget> guard(w);
        QPointer<EffectsLayer> lguard(layer);
        add_track(
            0.25,
            [plain, tinted](double p) {
                const double t = p * 0.25;
                // Grows to 1.1 in the first 0.15 s, then settles to 1.0 over the last 0.1 s. At p
                // = 0.8, t is 0.2 and the scale is 1.1 - 0.1 * 0.75 = 1.025.
                const double scale = t < 0.15 ? 1.1 * ease(QEasingCurve::OutBack, t / 0.15)
                                              : 1.1 - 0.1 * ease(QEasingCurve::OutQuad, (t - 0.15) / 0.1);
                plain->scale = tinted->scale = scale;
                tinted->opacity = 1.0 - span(t, 0.0, 0.15);
            },
            [this, plain, tinted, guard, lguard] {
                if (lguard) {
                    lguard->remove(plain);
                    lguard->remove(tinted);
                }
                // If the token has started a lunge meanwhile, its face must stay invisible under
                // the travelling picture; land_lifted shows it later.
                if (guard && guard != _lifted)
                    set_opacity(guard, 1.0);
            });
    });
}

// ---- End of the match ---------------------------------------------------------

void CombatView::show_victory(const VictoryInfo& info)
{
    if (!_board)
        return;
    clear_fight();
    // Built once and used again later: the buttons are connected here, and connecting them at each
    // call would run the game's handlers several times per click.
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
    _victory->setGeometry(_board->rect());
    _victory->show();
    _victory->raise();
    // The victory screen has just been raised over everything, so the effects layer is lifted
    // above it again for the effect that follows.
    if (_board->effects_layer())
        _board->effects_layer()->raise();
    if (_board->effects())
        _board->effects()->_victory_effect();
}

void CombatView::show_run_summary(const RunSummaryInfo& info)
{
    if (!_board)
        return;
    clear_fight();
    // As with the victory screen, the widget and its connections are made once; later calls just
    // fill it anew.
    if (!_run_summary) {
        _run_summary = new RunSummary(_board);
        connect(_run_summary, &RunSummary::new_run_pressed, this, [this] {
            if (_board && _board->gm())
                _board->gm()->_on_post_run_new_run();
        });
        connect(_run_summary, &RunSummary::share_pressed, this, [this] {
            if (_board && _board->gm())
                _board->gm()->_on_post_run_share();
        });
        connect(_run_summary, &RunSummary::main_menu_pressed, this, [this] {
            if (_board && _board->gm())
                _board->gm()->_on_post_run_main_menu();
        });
    }
    _run_summary->configure(info.placement, info.name, info.loss_line, info.board, info.stats, info.mvp);
    _run_summary->setGeometry(_board->rect());
    _run_summary->show();
    _run_summary->raise();
}

RunSummary* CombatView::run_summary() const { return _run_summary; }

void CombatView::switch_to_main_menu()
{
    World* w = _board && _board->gm() ? _board->gm()->world() : nullptr;
    // The changer is looked up by name in the world. Without a game, a world or a changer the call
    // does nothing.
    auto* changer = w ? qobject_cast<SceneTransition*>(w->find(QStringLiteral("SceneTransition"))) : nullptr;
    if (changer)
        changer->switch_to(QStringLiteral("main_menu"));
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
    clear_fight();
    make_standings();
    _standings->setGeometry(_board->rect());
    _standings->show_spectating(placed_line, heading, lines);
    _standings->show();
    _standings->raise();
}

void CombatView::update_spectating(const QString& heading, const QList<StandingsLine>& lines)
{
    // Standings that come before the overlay exists are dropped; show_spectating brings its own
    // list when it opens.
    if (_standings)
        _standings->set_standings(heading, lines);
}

void CombatView::hide_spectating()
{
    if (_standings)
        _standings->hide();
}

void CombatView::show_game_over_overlay(const QString& headline, const QString& color_hex, const QString& text)
{
    if (!_board)
        return;
    clear_fight();
    make_standings();
    _standings->setGeometry(_board->rect());
    // The run's title card ("RUN OVER", "CHAMPION", "ELIMINATED") plays
    // first; the overlay fades in as it goes, and only then takes clicks.
    _standings->show_final(headline, color_hex, text, false);
    _standings->show();
    _standings->raise();
    World* w = _board->gm() ? _board->gm()->world() : nullptr;
    PhaseOverlay::after_title(w, _standings, [s = _standings] { s->fade_in(); });
    // The defeat tint lies over the veil, like every effect of the screen.
    if (_board->effects_layer())
        _board->effects_layer()->raise();
}

void CombatView::make_standings()
{
    // One overlay serves both spectating and the final result, so whichever comes first creates it
    // and connects its buttons, and the other finds it ready.
    if (_standings)
        return;
    _standings = new StandingsOverlay(_board);
    connect(_standings, &StandingsOverlay::skip_pressed, this, [this] {
        if (_board && _board->gm())
            _board->gm()->skip_simulation_pressed();
    });
    connect(_standings, &StandingsOverlay::return_pressed, this, [this] {
        if (_board && _board->gm())
            _board->gm()->_on_menu_button_pressed();
    });
    // The game's own web server's replays page, whatever the result named.
    connect(_standings, &StandingsOverlay::replays_pressed, this, [] {
        QDesktopServices::openUrl(QUrl(NetworkLink::SERVER_BASE_URL() + QStringLiteral("/replays.html")));
    });
}

void CombatView::set_replays_visible(bool visible)
{
    if (_standings)
        _standings->set_replays_visible(visible);
}

void CombatView::play_defeat_effect()
{
    if (_board && _board->effects())
        _board->effects()->_defeat_effect();
}

void CombatView::reload_match_screen()
{
    // A fresh match screen at once, through the screen changer; the old one
    // is freed after this click has been handled.
    World* w = _board && _board->gm() ? _board->gm()->world() : nullptr;
    auto* changer = w ? qobject_cast<SceneTransition*>(w->find(QStringLiteral("SceneTransition"))) : nullptr;
    if (changer)
        changer->switch_to(QStringLiteral("main_board"));
}

void CombatView::spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size)
{
    if (!_board)
        return;
    // Words over the lifted attacker follow its picture.
    if (_lunge_sprite && at && at == _lifted_unit && _board->effects()) {
        _board->effects()->_spawn_floating_text(text, _lunge_sprite->pos, QColor(color_hex), size);
        return;
    }
    // A null card also takes this way, since the check above needs a card to compare.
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

void CombatView::log_board_states()
{
    if (_board)
        _board->log_board_states();
}

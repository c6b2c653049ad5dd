// The replay player of the combat engine: an online combat, as the game
// server decided it, played event by event on the two live boards. It
// decides nothing itself: every number comes from the events, and the
// outcome from the server's result, which the online driver shows.
#include "core/match_screen/mobile_layout_manager.h"
#include "core/match_screen/combat_engine.h"

#include "core/base/pacer.h"
#include "core/base/signal_bus.h"
#include "core/cards/card_record.h"
#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "core/match/match_manager.h"
#include "core/match_screen/game_manager.h"
#include "core/match_screen/match_presenter.h"
#include "core/online/online_bridge.h"
#include "core/world.h"

#include <algorithm>

namespace {

using ovn::Channel;

const QString kType = QStringLiteral("type");
const QString kUid = QStringLiteral("uid");

// A number of the server's events (a stat, an amount), held to the range of
// play: the sums and stat changes below then never overflow, whatever it sends.
int number_of(const QVariantMap& ev, const QString& key, int fallback)
{
    // The fallback passes through the same bound as a sent value, so a caller may hand in a card's
    // current stat as the fallback.
    return rec::bound_safe(rec::get_int(ev, key, fallback));
}

QString stats_of(const MinionCard* u)
{
    // Reads the card without a check, so callers pass only units they have already found on
    // screen. A unit with 3 attack and 2 health gives "3/2".
    return QString::number(u->current_attack) + QLatin1Char('/') + QString::number(u->current_health);
}

// The events an attack's impact applies: the ones after it up to the next
// attack, phase, skip or result.
bool ends_impact_stretch(const QString& type)
{
    // Events such as "damage", "plating_pop" or "death" do not end the stretch, so damage that
    // comes after one of them still belongs to the same attack.
    return type == QLatin1String("attack") || type == QLatin1String("phase") || type == QLatin1String("skip")
           || type == QLatin1String("result");
}

} // namespace

bool CombatEngine::_online_combat_cancelled() const
{
    // Offline, or online without a bridge, this is false, so `stale()` then depends on the
    // generation number alone.
    return gm->is_online && gm->online_bridge && !gm->online_bridge->combat_in_progress;
}

bool CombatEngine::_replay_on_screen(const MinionCard* unit) const
{
    // Null has to be turned away first: it cannot be asked for its zone, and it would compare
    // equal to an entry of `_dying` whose card was already freed.
    if (!unit)
        return false;
    if (unit->zone())
        return true;
    // A dying unit has no zone any more but still counts, so events that follow its death can
    // still show on it until the card is freed.
    return std::any_of(_dying.cbegin(), _dying.cend(), [unit](const QPointer<MinionCard>& d) { return d == unit; });
}

MinionCard* CombatEngine::_replay_unit(const QVariantMap& event, const QString& key) const
{
    // Null comes back in several cases: the event lacks the key, the id was never registered, or
    // the card has been freed since and its QPointer cleared itself. Callers need only the one
    // null check.
    const QString uid = rec::get_string(event, key);
    if (uid.isEmpty())
        return nullptr;
    return _uid_map.value(uid).data();
}

void CombatEngine::play_replay(const QVariantList& events, Zone* my_board, Zone* their_board)
{
    // The new number makes any sequence started earlier stale, so it stops at its next check. It
    // must be raised before the coroutine starts, which gets the new value as its own generation.
    ++_generation;
    _replay_task.emplace(_run_replay(events, my_board, their_board, _generation));
}

// The events come by value because the coroutine outlives the call that starts it; a reference
// would dangle after the first wait. The copy in this frame also serves `_replay_attack`, which
// holds only a reference while this coroutine awaits it.
QCoro::Task<> CombatEngine::_run_replay(QVariantList events, Zone* mine, Zone* theirs, quint64 gen)
{
    // Tracks the engine's life across waits. `self` has to be tested before `stale()`, which reads
    // members of the engine.
    QPointer<CombatEngine> self(this);
    World* w = gm->world();
    w->pacer->set_battle_speed(gm->battle_speed);

    // 1, 2. The leading "boards" event names the units standing now.
    _uid_map.clear();
    // Asking an empty list for its first event is not allowed. With no events the replay still
    // announces the surge phase and goes on to `end_combat_phase()`.
    if (!events.isEmpty()) {
        const QVariantMap first = events.first().toMap();
        if (rec::get_string(first, kType) == QLatin1String("boards")) {
            // Side "a" is the viewer's board and "b" the opponent's, the same reading
            // `_replay_spawn` uses for new units.
            const std::pair<QString, Zone*> sides[2] = {{QStringLiteral("a"), mine}, {QStringLiteral("b"), theirs}};
            for (const auto& [key, board] : sides) {
                const QVariantList entries = rec::get_list(first, key);
                // Ids and cards are paired by position, up to the shorter of the two. With three
                // entries and two cards standing, entries 0 and 1 get slots 0 and 1 and the third
                // is left out, so later events naming it find no unit.
                for (qsizetype j = 0; j < entries.size() && j < board->size(); ++j) {
                    const QString uid = rec::get_string(entries.at(j).toMap(), kUid);
                    // An entry without an id is not registered but still uses up its slot, which
                    // keeps the entries after it aligned with their cards.
                    if (!uid.isEmpty())
                        _uid_map.insert(uid, qobject_cast<MinionCard*>(board->at(int(j))));
                }
            }
        }
    }

    // 3, 4. The surge phase is always announced.
    first_friendly_death.clear();
    ovn::line(QStringLiteral("--- SURGE PHASE ---"), Channel::Both);
    emit w->bus->surge_phase();

    // Turns true at the first combat phase event. From then on `_replay_status_event` leaves
    // damage events alone, because `_replay_attack` has read them ahead; before that it applies
    // them itself.
    bool in_combat_phase = false;
    bool combat_phase_paused = false;
    for (qsizetype i = 0; i < events.size(); ++i) {
        // Checked for each event, which also covers the waits below that go back to the loop
        // without a check of their own. Events that do not wait, such as buffs and deaths, run on
        // within one step.
        if (!self || stale(gen))
            co_return;
        const QVariantMap ev = events.at(i).toMap();
        const QString type = rec::get_string(ev, kType);

        if (type == QLatin1String("phase")) {
            // Other phase names are passed over, and so is a repeated combat phase, so its pause
            // is played once.
            if (rec::get_string(ev, QStringLiteral("name")) != QLatin1String("combat") || combat_phase_paused)
                continue;
            in_combat_phase = true;
            combat_phase_paused = true;
            co_await pause(1.6, true, "replay_phase");
            continue;
        }
        if (type == QLatin1String("surge")) {
            MinionCard* u = _replay_unit(ev, kUid);
            if (!_replay_on_screen(u))
                continue;
            ovn::play_sfx(QStringLiteral("surge_whoosh"));
            view()->play_surge_flash(u);
            gm->_spawn_floating_text(u, QStringLiteral("SURGE"), QStringLiteral("#FFE64C"));
            view()->dim_other_cards(u);
            ovn::line(QStringLiteral("[Surge] ") + u->card_name + QStringLiteral(" activates!"), Channel::Both);
            // The raw pointer `u` is not used after this wait, since the card could be gone by
            // then; only the view is touched, and only once the engine is known to exist.
            co_await pause(0.4, true, "replay_surge");
            if (!self || stale(gen))
                co_return;
            view()->restore_card_alphas();
            continue;
        }
        if (type == QLatin1String("attack")) {
            MinionCard* a = _replay_unit(ev, QStringLiteral("attacker_uid"));
            MinionCard* d = _replay_unit(ev, QStringLiteral("defender_uid"));
            if (!_replay_on_screen(a) || !_replay_on_screen(d))
                continue;
            // The attack looks ahead for its damage but does not consume it. For attack, damage,
            // damage, death, the two damage events land at the impact; the loop then passes over
            // them and plays the death after the attacker has gone back and the pause below is
            // over.
            co_await _replay_attack(events, i, a, d);
            if (!self || stale(gen))
                co_return;
            co_await pause(0.4, true, "replay_after_attack");
            continue;
        }
        if (type == QLatin1String("skip")) {
            QPointer<MinionCard> u = _replay_unit(ev, kUid);
            if (!_replay_on_screen(u))
                continue;
            ovn::line(QStringLiteral("[Frostbite] ") + u->card_name + QStringLiteral(" is frozen and skips!"),
                      Channel::Both);
            ovn::play_sfx(QStringLiteral("frostbite_crackle"));
            gm->_spawn_floating_text(u, QStringLiteral("FROZEN!"), QStringLiteral("#80D1F2"));
            view()->shiver_unit(u); // the cold tint, the shiver and the tint back
            // Unscaled, so the shiver lasts 0.42 s at any battle speed; the 0.4 s pause after it
            // does follow the speed.
            co_await pause(0.42, false, "replay_shiver");
            if (!self || stale(gen))
                co_return;
            co_await pause(0.4, true, "replay_skip");
            continue;
        }
        if (type == QLatin1String("spawn")) {
            _replay_spawn(ev, mine, theirs);
            continue;
        }
        _replay_status_event(type, ev, in_combat_phase);
    }
    // The last event may have ended in a wait, so the check is needed once more: a replay that was
    // replaced or cancelled must not end the combat a second time.
    if (!self || stale(gen))
        co_return;
    co_await end_combat_phase();
}

// An attack: the attacker leaves its slot, strikes, the damage events that
// follow it land at the impact, and it goes back. 0.92 s x spd in all.
QCoro::Task<> CombatEngine::_replay_attack(const QVariantList& events, qsizetype at, MinionCard* attacker_,
                                           MinionCard* defender_)
{
    QPointer<CombatEngine> self(this);
    // Equals the caller's generation: the coroutine starts at once, with no wait since the
    // caller's last check.
    const quint64 gen = _generation;
    // Either card may be freed during the waits below. These pointers then turn null, where the
    // raw parameters would dangle.
    QPointer<MinionCard> attacker = attacker_;
    QPointer<MinionCard> defender = defender_;

    const bool mine = attacker->zone() == gm->player_board;
    ovn::line(
        [&]() -> QString {
            return QStringLiteral("[") + (mine ? QStringLiteral("YOUR") : QStringLiteral("ENEMY")) + QStringLiteral("] ")
                   + attacker->card_name + QStringLiteral(" (") + stats_of(attacker) + QStringLiteral(") attacks ")
                   + defender->card_name + QStringLiteral(" (") + stats_of(defender) + QStringLiteral(")");
        },
        Channel::Both);

    // The lunge is drawn faster than the local fight's: it reaches the
    // target after 0.32 s (the local one after 0.98 s) and returns in 0.2 s.
    view()->play_lunge(attacker, defender, gm->battle_speed * (0.98 / 0.32));
    // The three waits before the impact add up to the lunge's time: 0.12 + 0.15 + 0.05 = 0.32 s.
    // The return adds 0.2 s and the caller's pause 0.4 s, which makes the 0.92 s. Changing one of
    // them alone parts the damage from the moment the lunge connects.
    co_await pause(0.12, true, "replay_tint");
    // Returning early tells the caller nothing about the reason, so `_run_replay` makes the same
    // check again after the attack.
    if (!self || stale(gen))
        co_return;
    if (_replay_on_screen(attacker))
        attacker->_apply_static_status_visuals();
    co_await pause(0.15, true, "replay_move");
    if (!self || stale(gen))
        co_return;
    co_await pause(0.05, true, "replay_hold");
    if (!self || stale(gen))
        co_return;

    // The impact.
    int total = 0;
    // Damage is split by who takes it. If the defender takes 3 and 3, the attacker 2 and a third
    // unit 1, `to_defender` is 6, `to_attacker` 2 and `total` 9; the third unit shows its own hit
    // of 1.
    int to_defender = 0;
    int to_attacker = 0;
    for (qsizetype j = at + 1; j < events.size(); ++j) {
        const QVariantMap ev = events.at(j).toMap();
        const QString type = rec::get_string(ev, kType);
        if (ends_impact_stretch(type))
            break;
        if (type != QLatin1String("damage"))
            continue;
        MinionCard* u = _replay_unit(ev, kUid);
        if (!_replay_on_screen(u))
            continue;
        const int amount = number_of(ev, QStringLiteral("amount"), 0);
        total = rec::stat_add(total, amount);
        // Health is set to the server's value, not reduced by the amount, so after several hits
        // the last event decides it. Without "hp_after" it stays as it was.
        u->current_health = number_of(ev, QStringLiteral("hp_after"), u->current_health);
        u->update_stats_ui();
        if (u == defender)
            to_defender = rec::stat_add(to_defender, amount);
        else if (u == attacker)
            to_attacker = rec::stat_add(to_attacker, amount);
        else
            view()->play_replay_hit(u, amount);
        const QString source = rec::get_string(ev, QStringLiteral("source"));
        // Plain combat damage gets no line of its own, as the attack line above already tells of
        // it; damage from another source is logged under that source's name.
        if (!source.isEmpty() && source != QLatin1String("combat"))
            ovn::line(QStringLiteral("[") + source + QStringLiteral("] ") + u->card_name + QStringLiteral(" takes ")
                          + QString::number(amount) + QStringLiteral(" damage!"),
                      Channel::Both);
    }
    // The trauma counts the whole stretch, including damage to units other than the two fighting.
    gm->world()->match->apply_damage_trauma(total);
    if (attacker && defender)
        view()->play_impact(attacker, defender, to_defender, to_attacker);

    view()->play_return(attacker, gm->battle_speed * 1.5);
    co_await pause(0.2, true, "replay_return");
}

void CombatEngine::_replay_status_event(const QString& type, const QVariantMap& ev, bool in_combat_phase)
{
    MinionCard* u = _replay_unit(ev, kUid);
    // Found means the card still exists, shown that it is also on a board or dying. Events that
    // only clear a flag make do with found; those that put up text or effects need shown.
    const bool found = u != nullptr;
    const bool shown = _replay_on_screen(u);
    // Uses `u` unchecked, so it may be called only after the branch has made sure the unit is
    // shown.
    auto floating = [this, u](const QString& text, const char* color) {
        gm->_spawn_floating_text(u, text, QString::fromLatin1(color));
    };
    auto say = [](const QString& text) { ovn::line(text, Channel::Both); };

    if (type == QLatin1String("damage")) {
        // In the combat phase the attack before it applied it at its impact.
        if (!shown || in_combat_phase)
            return;
        u->current_health = number_of(ev, QStringLiteral("hp_after"), 0);
        u->update_stats_ui();
        floating(QStringLiteral("-") + QString::number(number_of(ev, QStringLiteral("amount"), 0)), "#FF4C4C");
    } else if (type == QLatin1String("plating_pop")) {
        if (!shown)
            return;
        // Only the flag goes here; the "Plating" keyword stays in the list, unlike in the "strip"
        // event, which removes both.
        u->has_plating = false;
        u->update_stats_ui();
        u->play_keyword_trigger_flash(QStringLiteral("Plating"));
        ovn::play_sfx(QStringLiteral("plating_clang"));
        // The face answers a "blocked" number with the plating ring.
        u->spawn_damage_number(number_of(ev, QStringLiteral("amount"), 0), QStringLiteral("blocked"));
        say(QStringLiteral("[Plating] ") + u->card_name + QStringLiteral("'s Plating absorbs the hit!"));
    } else if (type == QLatin1String("buff")) {
        if (!shown)
            return;
        // The new stats are read first, because the base stats move by the difference from the old
        // current ones. With base attack 2, current 3 and "atk_after" 5, the base rises by 2 to 4.
        // The widening to 64 bits keeps the subtraction from overflowing.
        const int atk = number_of(ev, QStringLiteral("atk_after"), u->current_attack);
        const int hp = number_of(ev, QStringLiteral("hp_after"), u->current_health);
        // A replayed buff is permanent: the base stats move with it.
        u->base_attack = rec::stat_add(u->base_attack, (long long)atk - u->current_attack);
        u->base_health = rec::stat_add(u->base_health, (long long)hp - u->current_health);
        // Must come after the base stats: set earlier, the difference would be 0 and the base
        // would not move.
        u->current_attack = atk;
        u->current_health = hp;
        u->update_stats_ui();
        // The deltas serve only the text. With +2 attack and 0 health it reads "+2 ATK"; with
        // neither above 0 nothing is shown, though the stats have been set.
        const int da = number_of(ev, QStringLiteral("atk_delta"), 0);
        const int dh = number_of(ev, QStringLiteral("hp_delta"), 0);
        if (da > 0 || dh > 0) {
            QStringList parts;
            if (da > 0)
                parts.append(QStringLiteral("+") + QString::number(da) + QStringLiteral(" ATK"));
            if (dh > 0)
                parts.append(QStringLiteral("+") + QString::number(dh) + QStringLiteral(" HP"));
            const QString text = parts.join(QLatin1Char(' '));
            floating(text, "#4CFF4C");
            say(QStringLiteral("[Buff] ") + u->card_name + QStringLiteral(" gains ") + text + QStringLiteral(" (now ")
                + stats_of(u) + QStringLiteral(")"));
        }
    } else if (type == QLatin1String("frostbite")) {
        if (!shown)
            return;
        u->is_frostbitten = true;
        u->update_stats_ui();
        floating(QStringLiteral("FROZEN!"), "#80D1F2");
        say(QStringLiteral("[Frostbite] ") + u->card_name + QStringLiteral(" is frozen!"));
    } else if (type == QLatin1String("frostbite_clear")) {
        if (!found)
            return;
        u->is_frostbitten = false;
        u->update_stats_ui();
    } else if (type == QLatin1String("sick") || type == QLatin1String("sick_spread")) {
        if (!shown)
            return;
        u->is_sick = true;
        u->update_stats_ui();
        if (type == QLatin1String("sick")) {
            floating(QStringLiteral("SICK!"), "#A6D94C");
            say(QStringLiteral("[Sick] ") + u->card_name + QStringLiteral(" falls ill!"));
        } else {
            floating(QStringLiteral("SPREAD!"), "#A6D94C");
            say(QStringLiteral("[Sick] ") + u->card_name + QStringLiteral(" catches the sickness!"));
        }
    } else if (type == QLatin1String("burning")) {
        if (!shown)
            return;
        u->is_burning = true;
        u->update_stats_ui();
        floating(QStringLiteral("BURNING!"), "#FF8C26");
        say(QStringLiteral("[Burning] ") + u->card_name + QStringLiteral(" catches fire!"));
    } else if (type == QLatin1String("cursed")) {
        if (!shown)
            return;
        u->is_cursed = true;
        // The curse is worked out here and not read from the event. Neither stat goes below 0, so
        // a 3/1 unit becomes 2/0. It stays on its board at 0 health until a "death" event takes it
        // off.
        u->current_attack = std::max(0, u->current_attack - 1);
        u->current_health = std::max(0, u->current_health - 1);
        u->update_stats_ui();
        floating(QStringLiteral("CURSED!"), "#BF73F2");
        say(QStringLiteral("[Cursed] ") + u->card_name + QStringLiteral(" is cursed (-1/-1)!"));
    } else if (type == QLatin1String("marked")) {
        if (!shown)
            return;
        u->is_marked = true;
        u->update_stats_ui();
        floating(QStringLiteral("MARKED!"), "#FF3326");
        say(QStringLiteral("[Marked] ") + u->card_name + QStringLiteral(" is marked!"));
    } else if (type == QLatin1String("status_strip")) {
        if (!found)
            return;
        // The name must match exactly. An unknown status clears no flag, yet the line is still
        // logged for a shown unit.
        const QString status = rec::get_string(ev, QStringLiteral("status"));
        if (status == QLatin1String("Sick"))
            u->is_sick = false;
        else if (status == QLatin1String("Burning"))
            u->is_burning = false;
        else if (status == QLatin1String("Cursed"))
            u->is_cursed = false;
        else if (status == QLatin1String("Marked"))
            u->is_marked = false;
        u->update_stats_ui();
        if (shown)
            say(QStringLiteral("[Status] ") + u->card_name + QStringLiteral(" is cleansed of ") + status
                + QStringLiteral("."));
    } else if (type == QLatin1String("sick_tick")) {
        if (!shown)
            return;
        const QString kind = rec::get_string(ev, QStringLiteral("kind"));
        if (kind == QLatin1String("atk")) {
            u->current_attack = number_of(ev, QStringLiteral("atk_after"), u->current_attack);
            floating(QStringLiteral("-1 ATK"), "#A6D94C");
            say(QStringLiteral("[Sick] ") + u->card_name + QStringLiteral(" loses 1 ATK."));
        } else if (kind == QLatin1String("hp")) {
            // The loss is only for the text; the health itself comes from "hp_after". A "kind"
            // other than "atk" or "hp" just refreshes the card.
            const int loss = number_of(ev, QStringLiteral("loss"), 1);
            u->current_health = number_of(ev, QStringLiteral("hp_after"), u->current_health);
            floating(QStringLiteral("-") + QString::number(loss) + QStringLiteral(" HP"), "#A6D94C");
            say(QStringLiteral("[Sick] ") + u->card_name + QStringLiteral(" takes ") + QString::number(loss)
                + QStringLiteral(" sickness damage."));
        }
        u->update_stats_ui();
    } else if (type == QLatin1String("burning_tick")) {
        if (!shown)
            return;
        u->current_health = number_of(ev, QStringLiteral("hp_after"), u->current_health);
        floating(QStringLiteral("-1 BURN"), "#FF8C26");
        u->update_stats_ui();
        say(QStringLiteral("[Burning] ") + u->card_name + QStringLiteral(" takes 1 fire damage."));
    } else if (type == QLatin1String("poison_kill")) {
        if (!shown)
            return;
        // The unit is not removed here: a "death" event does that. The cause is noted now so that
        // it is already on the card by then.
        u->current_health = 0;
        u->death_cause = QStringLiteral("poison");
        ovn::play_sfx(QStringLiteral("poison_sizzle"));
        u->spawn_damage_number(0, QStringLiteral("poison_kill"));
        u->update_stats_ui();
        say(QStringLiteral("[Poison] ") + u->card_name + QStringLiteral(" is poisoned!"));
    } else if (type == QLatin1String("death")) {
        if (shown)
            _replay_death(u);
    } else if (type == QLatin1String("strip")) {
        if (!shown)
            return;
        // The three flags are independent, and one event may take several defenses at once.
        // Plating and Camouflage exist both as a flag and as a keyword, so both are cleared.
        if (rec::get_bool(ev, QStringLiteral("guard")))
            u->keywords.removeAll(QStringLiteral("Guard"));
        if (rec::get_bool(ev, QStringLiteral("plating"))) {
            u->has_plating = false;
            u->keywords.removeAll(QStringLiteral("Plating"));
        }
        if (rec::get_bool(ev, QStringLiteral("camouflage"))) {
            u->has_camouflage = false;
            u->keywords.removeAll(QStringLiteral("Camouflage"));
        }
        u->update_stats_ui();
        floating(QStringLiteral("STRIPPED!"), "#FF804C");
        say(QStringLiteral("[Surge] ") + u->card_name + QStringLiteral(" loses defenses!"));
    } else if (type == QLatin1String("camouflage_consumed")) {
        if (found)
            u->has_camouflage = false;
    }
    // "boards" after the first event, "result" and unknown types: nothing.
}

void CombatEngine::_replay_death(MinionCard* u)
{
    u->current_health = 0;
    u->update_stats_ui();
    ovn::line(u->card_name + QStringLiteral(" was destroyed!"), Channel::Both);
    // Sent while the unit still stands in its zone, so a directly connected listener can still see
    // which board it died on.
    emit gm->world()->bus->unit_died(u);
    // Off its board into the death animation; a unit already lifted off
    // (a second death event) stays where it is.
    if (Zone* board = u->zone()) {
        // The slot has to be read before the card is taken off, as the board can no longer tell it
        // afterwards; the death animation needs it.
        const int at = board->index_of(u);
        board->take(u);
        // Keeps the card within reach of `_replay_on_screen` and of `_free_dying`, now that no
        // board holds it.
        _dying.append(u);
        view()->animate_death(u, board, at);
        gm->update_ui();
    }
}

void CombatEngine::_replay_spawn(const QVariantMap& ev, Zone* mine, Zone* theirs)
{
    World* w = gm->world();
    // A missing side counts as "a"; any value other than "a" means the opponent's board.
    Zone* board = rec::get_string(ev, QStringLiteral("side"), QStringLiteral("a")) == QLatin1String("a") ? mine : theirs;
    // On a full board of 7 the spawn is dropped and its id is not registered, so later events that
    // name this unit find nothing and pass.
    if (!board || board->size() >= MAX_BOARD_UNITS)
        return;
    const QString card_id = rec::get_string(ev, QStringLiteral("card_id"));
    // Cards are searched first, then tokens. An id in neither gets a minimal record from the event
    // itself, by default a 1/1 called "Token", so the unit still appears and later events can
    // reach it.
    CardRecord data = w->database->get_card_by_id(card_id);
    if (data.isEmpty())
        data = w->database->get_token_by_id(card_id);
    if (data.isEmpty())
        data = {{QStringLiteral("id"), card_id},
                {QStringLiteral("name"), rec::get_string(ev, QStringLiteral("name"), QStringLiteral("Token"))},
                {QStringLiteral("attack"), number_of(ev, QStringLiteral("atk"), 1)},
                {QStringLiteral("health"), number_of(ev, QStringLiteral("hp"), 1)}};
    // A server index outside the row (negative, or past its end) is held to it.
    const int index = std::clamp(rec::get_int(ev, QStringLiteral("insert_index"), board->size()), 0, board->size());
    auto* card = new MinionCard;
    board->insert(card, index);
    card->setup_from_data(data);
    scale_new_card(gm, card);
    // The event's stats go on after the setup from the record, which would otherwise overwrite
    // them. For a record of 2/2 and an event with only "atk" 4, the unit stands at 4/2.
    if (ev.contains(QStringLiteral("atk")))
        card->current_attack = number_of(ev, QStringLiteral("atk"), card->current_attack);
    if (ev.contains(QStringLiteral("hp")))
        card->current_health = number_of(ev, QStringLiteral("hp"), card->current_health);
    card->update_stats_ui();
    const QString uid = rec::get_string(ev, kUid);
    // From here on later events can name this unit. An id that is already registered now points to
    // the new card.
    if (!uid.isEmpty())
        _uid_map.insert(uid, card);
    ovn::line(QStringLiteral("[Spawn] ") + card->card_name + QStringLiteral(" appears!"), Channel::Both);
    emit w->bus->token_spawned(card);
    view()->token_pop_in(card);
    gm->update_ui();
}

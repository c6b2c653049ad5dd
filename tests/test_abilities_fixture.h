/*
 * Builds a running match without a window and lets a test act on its board directly. The
 * constructor hooks the combat log, stores the tokens, starts the match, then empties the wallet
 * and the world's log, so a test begins with no Scrap and no lines of standard output. Tests put
 * cards into zones, emit signals on the bus by hand and read the recorded lines back by prefix.
 * The helpers all work on the one world in t or the one controller in gm.
 */
#pragma once
// A headless match screen for the ability, spell and brew tests: the
// controller with its zones, a small catalogue with the tokens the rules
// summon, a match with one AI player, and both line channels recorded
// (standard output through the world's log, the combat log through the bus).

#include "core/cards/brew_system.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/match/player_state.h"
#include "core/base/signal_bus.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "support/test_world.h"

#include <QObject>
#include <QStringList>

// The name is the id in capitals, so the unit in a log line is known beforehand: "neutral_002"
// shows up as NEUTRAL_002.
inline CardRecord unit_rec(const QString& id, int attack, int health, const QString& faction = QStringLiteral("Neutral"),
                           const QStringList& keywords = {}, int tier = 1)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), id.toUpper()},
            {QStringLiteral("faction"), faction},
            {QStringLiteral("tier"), tier},
            {QStringLiteral("attack"), attack},
            {QStringLiteral("health"), health},
            {QStringLiteral("keywords"), keywords}};
}

struct AbilityFixture
{
    explicit AbilityFixture(quint64 seed = 7) : t(seed), gm(t.world)
    {
        // The lambda keeps this pointer, so the fixture must stay where it was built; a copy would
        // not receive any lines. The hook is in place before the match starts.
        QObject::connect(t.w().bus, &SignalBus::combat_log_message,
                         [this](const QString& text) { combat_log.append(text); });
        QVariantList tokens;
        for (const auto& [id, name] : QList<QPair<QString, QString>>{{QStringLiteral("token_003"), QStringLiteral("Drone")},
                                                                   {QStringLiteral("token_004"), QStringLiteral("Soldier")},
                                                                   {QStringLiteral("token_005"), QStringLiteral("Rescue-Bot")}})
            tokens.append(QVariantMap{{QStringLiteral("id"), id},
                                      {QStringLiteral("name"), name},
                                      {QStringLiteral("attack"), 1},
                                      {QStringLiteral("health"), 1},
                                      {QStringLiteral("tier"), 1}});
        catalogue.insert(QStringLiteral("tokens"), tokens);
        t.w().database->store(catalogue);
        t.w().match->initialize_game({{QStringLiteral("num_ai"), 1},
                                      {QStringLiteral("factions"), QStringList{QStringLiteral("Rigs")}}});
        gm.current_scrap = 0;
        t.w().log.clear();
    }

    // Replaces the units of the catalogue (the tokens stay) and rebuilds the pool.
    void set_units(const CardList& units)
    {
        QVariantList list;
        for (const CardRecord& r : units)
            list.append(r);
        catalogue.insert(QStringLiteral("units"), list);
        t.w().database->store(catalogue);
        t.w().match->build_card_pool();
    }

    // A test that counts pool copies or needs a deployment sees to that itself, with
    // take_from_pool() or an emitted unit_deployed. Units stand on the board in the order of these
    // calls, which matters for neighbours and for the order of reactions.
    MinionCard* put(Zone* zone, const CardRecord& r) { return gm.spawn_card_in_container(r, zone); }
    MinionCard* put(Zone* zone, const QString& id, int attack, int health,
                    const QString& faction = QStringLiteral("Neutral"), const QStringList& keywords = {}, int tier = 1)
    {
        return put(zone, unit_rec(id, attack, health, faction, keywords, tier));
    }

    SpellCard* spell_in_hand(const CardRecord& r)
    {
        auto* s = new SpellCard;
        s->setup_from_data(r);
        gm.hand_area->insert(s);
        return s;
    }
    // Without a name the id doubles as the name, which is enough when only the spell_id matters.
    SpellCard* spell_in_hand(const QString& id, const QString& name = {})
    {
        return spell_in_hand(CardRecord{{QStringLiteral("id"), id},
                                        {QStringLiteral("name"), name.isEmpty() ? id : name},
                                        {QStringLiteral("cost"), 1}});
    }
    SpellCard* brew_in_hand(const QString& brew_id) { return spell_in_hand(BrewSystem::get_brew_data(brew_id)); }

    PlayerState* human() { return t.w().match->get_human(); }
    PlayerState* opponent() { return t.w().match->get_player(1); }

    // Lines of standard output (S and B) and of the combat log (L and B).
    const QStringList& out() { return t.w().log.lines(); }
    QStringList out_from(const QString& prefix)
    {
        QStringList r;
        for (const QString& l : out())
            if (l.startsWith(prefix))
                r.append(l);
        return r;
    }
    QStringList log_from(const QString& prefix) const
    {
        QStringList r;
        for (const QString& l : combat_log)
            if (l.startsWith(prefix))
                r.append(l);
        return r;
    }
    // Both channels are emptied together, so checks after a second signal see that signal's lines
    // alone.
    void clear_lines()
    {
        t.w().log.clear();
        combat_log.clear();
    }

    // Members are built in this order and destroyed in reverse: gm is constructed from t.world, so
    // t must stay above it.
    TestWorld t;
    GameManager gm;
    QVariantMap catalogue;
    QStringList combat_log;
};


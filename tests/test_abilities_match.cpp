// A whole offline match, headless, with a scripted human who buys, sells,
// rolls, upgrades and casts, against AI players, on a catalogue of units
// whose abilities cover every table: the match plays to its end and its log
// shows each kind of ability firing.

#include "core/base/frame_tick.h"
#include "core/match_screen/shop_manager.h"
#include "core/cards/zone_rules.h"
#include "test_abilities_fixture.h"

#include <QTest>

namespace {

// The tier 1 rows carry most of what the final check looks for, because they can turn up in the
// first shops: bloom_004 is the only Compost unit here, and syndicate_003 answers a shop refresh,
// neutral_002 the end of the turn and alch_014 a brew. Before removing a row, check which tag in
// the test's list depends on it.
QVariantMap catalogue()
{
    // The argument order differs from unit_rec(): faction and tier come before the stats, so a row
    // reads id, faction, tier, attack, health.
    const auto u = [](const QString& id, const QString& faction, int tier, int atk, int hp,
                      const QStringList& kw = {}) { return QVariant(unit_rec(id, atk, hp, faction, kw, tier)); };
    QVariantList units{
        u("neutral_004", "Neutral", 1, 2, 2),
        u("alch_002", "The Apothecaries", 1, 1, 3),
        u("bloom_004", "The Grove", 1, 1, 2, {"Compost"}),
        u("syndicate_003", "Syndicate", 1, 2, 2),
        u("neutral_002", "Neutral", 1, 2, 1),
        u("neutral_011", "Neutral", 1, 1, 3, {"Surge"}),
        u("rig_002", "Rigs", 1, 1, 4, {"Overdrive"}),
        u("neutral_017", "Neutral", 2, 2, 3),
        u("alch_014", "The Apothecaries", 1, 2, 3),
        u("syndicate_012", "Syndicate", 2, 3, 3),
        u("volt_016", "Neutral", 3, 3, 3, {"Surge"}),
        u("rig_001", "Rigs", 3, 3, 5, {"Overdrive"}),
        u("alch_001", "The Apothecaries", 3, 2, 4, {"Brew"}),
        u("syndicate_008", "Syndicate", 4, 4, 4),
        u("glacier_014", "Neutral", 4, 3, 5, {"Surge"}),
        u("rig_016", "Rigs", 5, 5, 5),
        u("neutral_020", "Neutral", 6, 6, 6, {"Surge"}),
    };
    const auto spell = [](const QString& id, const QString& name) {
        return QVariant(QVariantMap{{"id", id}, {"name", name}, {"faction", "Neutral"}, {"tier", 1}, {"cost", 1}});
    };
    QVariantList spells{spell("spell_013", "Complete Overhaul"), spell("spell_004", "Quick Patch"),
                        spell("spell_002", "High-Stakes Wager")};
    QVariantList tokens{QVariantMap{{"id", "token_003"}, {"name", "Drone"}, {"attack", 1}, {"health", 1}}};
    return {{"units", units}, {"spells", spells}, {"tokens", tokens}};
}

// The human's shop turn: casts what the hand holds, sells a Compost unit
// now and then, buys while the Scrap lasts, rolls, upgrades, then fights.
class ScriptedHuman
{
public:
    explicit ScriptedHuman(GameManager& gm) : gm(gm) {}

    // The order matters. Casting first makes room in the hand, selling comes before buying so that
    // the freed place can be filled, and the second cast uses what was bought this turn. The fight
    // button ends the turn, so it comes last.
    void play_shop_turn(int round)
    {
        cast_hand();
        if (round % 2 == 0)
            sell_first_compost_unit();
        buy_round();
        if (gm.current_scrap >= 1) {
            gm._on_roll_button_pressed();
            buy_round();
        }
        // Buying has already happened, so an upgrade is paid from what buy_round() left over. Up
        // to round 2 no upgrade is tried at all.
        if (round >= 3 && gm.workshop_level < 6 && gm.current_scrap >= gm.upgrade_cost)
            gm._on_upgrade_button_pressed();
        cast_hand();
        gm._on_fight_button_pressed();
    }

private:
    void cast_hand()
    {
        // The loop runs over a copy because casting changes the hand. A card that a cast adds is
        // not visited in this pass and waits for the next one.
        for (Card* c : QList<Card*>(gm.hand_area->cards())) {
            auto* s = qobject_cast<SpellCard*>(c);
            if (!s)
                continue;
            // A board-wide spell is dropped on the board itself; any other needs a unit as its
            // target and goes to the first one. With an empty board such a spell stays in the hand
            // for a later call.
            if (zone_rules::BOARD_WIDE_SPELLS.contains(s->spell_id))
                zone_rules::drop(&gm, gm.player_board, s, 0, 0);
            else if (!gm.player_board->units().isEmpty())
                gm.player_board->units().first()->receive_drop(s);
        }
        // Units that came into the hand go onto the board.
        for (MinionCard* u : gm.hand_area->units())
            zone_rules::drop(&gm, gm.player_board, u, 0, 0);
    }

    // Stops after one sale, so the loop never goes on over a board that the sale has changed.
    void sell_first_compost_unit()
    {
        for (MinionCard* u : gm.player_board->units())
            if (u->has_keyword("Compost")) {
                gm.sell_unit(u);
                return;
            }
    }

    void buy_round()
    {
        // The guard limits one call to ten purchases, even if reactions keep refilling the wallet.
        for (int guard = 0; guard < 10 && gm.current_scrap >= GameManager::UNIT_BUY_COST; ++guard) {
            const QList<MinionCard*> offers = gm.shop_container->units();
            if (offers.isEmpty())
                break;
            // A full board gives up the unit with the lowest attack plus health. The comparison is
            // strict, so on a tie the earlier one goes: with a 2/1 before a 1/2, both 3 in sum,
            // the 2/1 is sold.
            if (gm.player_board->unit_count() >= GameManager::MAX_BOARD_SIZE) {
                MinionCard* weakest = gm.player_board->units().first();
                for (MinionCard* u : gm.player_board->units())
                    if (u->current_attack + u->current_health < weakest->current_attack + weakest->current_health)
                        weakest = u;
                gm.sell_unit(weakest);
            }
            // Variety first: a unit not on the board yet, so more abilities meet.
            MinionCard* pick = offers.first();
            // Read after the possible sale, so the variety check compares the offers with the
            // board as it now stands.
            const QList<MinionCard*> board = gm.player_board->units();
            for (MinionCard* o : offers)
                if (!std::any_of(board.cbegin(), board.cend(), [o](MinionCard* b) { return b->card_id == o->card_id; })) {
                    pick = o;
                    break;
                }
            // A refused drop ends the buying, since the same offer would only be tried again.
            if (!zone_rules::drop(&gm, gm.player_board, pick, 1e6, 1000))
                break;
        }
        // Spells are bought with the Scrap that the units left, each checked against its own cost
        // because the wallet shrinks during the loop.
        for (Card* c : QList<Card*>(gm.shop_container->cards()))
            if (auto* s = qobject_cast<SpellCard*>(c); s && gm.current_scrap >= s->cost)
                zone_rules::drop(&gm, gm.hand_area, s, 0, 0);
    }

    GameManager& gm;
};

} // namespace

class TestAbilitiesMatch : public QObject
{
    Q_OBJECT

private slots:
    void a_scripted_match_plays_to_its_end_with_every_kind_of_ability()
    {
        // The fixed seed makes the run repeatable, so a missing line can be reproduced.
        TestWorld t(2024);
        t.w().database->store(catalogue());
        QStringList combat_log;
        QObject::connect(t.w().bus, &SignalBus::combat_log_message, [&](const QString& s) { combat_log.append(s); });
        GameManager gm(t.world);
        // The configuration is placed in the metadata before open_match(), which takes no
        // arguments of its own.
        t.w().match->metadata.insert(
            "custom_config", QVariantMap{{"num_ai", 3},
                                         {"factions", QStringList{"Rigs", "Syndicate", "The Grove", "The Apothecaries"}}});
        gm.open_match();
        ScriptedHuman human(gm);

        int shop_turns = 0;
        int last_round = -1;
        // The step limit turns a stalled match into a failed check instead of an endless run:
        // 20000 steps of a quarter second are 5000 simulated seconds.
        for (int step = 0; step < 20000 && !t.w().match->is_game_over(); ++step) {
            const PlayerState* me = t.w().match->get_human();
            // The shop phase can last over many steps, so last_round lets the human act once per
            // round; the start value -1 lets the first round through. Once the human is out, the
            // loop only moves time on until the match ends.
            if (gm.current_state == GameState::SHOP_PHASE && me->is_alive
                && t.w().match->current_round != last_round) {
                last_round = t.w().match->current_round;
                ++shop_turns;
                human.play_shop_turn(last_round);
            }
            // The clock and the frame tick must advance by the same quarter second, 250 here and
            // 0.25 there, or timers and animations would drift apart.
            t.clock.advance(250);
            t.w().frames->tick(0.25);
            // No event loop is running, so queued signals and posted events are delivered here.
            QCoreApplication::processEvents();
        }

        QVERIFY2(t.w().match->is_game_over(), "the match did not reach its end");
        // Three turns is also the least that can reach the upgrade branch, which opens in round 3.
        QVERIFY(shop_turns >= 3);

        // Some kinds may be written to one channel only, so both are searched as one list; order
        // and duplicates do not matter.
        QStringList all = t.w().log.lines();
        all += combat_log;
        const auto seen = [&](const QString& prefix) {
            return std::any_of(all.cbegin(), all.cend(), [&](const QString& l) { return l.startsWith(prefix); });
        };
        // Missing kinds are collected first, so one failure names them all.
        QStringList missing;
        for (const QString& kind :
             QStringList{"[Deploy] NEUTRAL_004 gives you 1 Scrap!", "[Deploy] ALCH_002 brews a Vial of Gunk!",
                         "[Surge] ", "[Overdrive] ", "[Compost] ", "[Shop Refresh] ", "[End Turn] ", "[Upgrade] ",
                         "[Brew] ", "[Cast] ", "Vial of Gunk: "})
            if (!seen(kind))
                missing.append(kind);
        QVERIFY2(missing.isEmpty(), qPrintable("never seen: " + missing.join(" | ")));
    }
};

QTEST_GUILESS_MAIN(TestAbilitiesMatch)
#include "test_abilities_match.moc"

// The AI's shop turn: the round-1 purchase and its log line, the upgrade
// gates and prices, the adjustment after losses, the kept frozen shop, the
// dealer, swapping against the 1.5x bar, rolling, freezing, and the shared
// pool through all of it.

#include "core/ai/ai_controller.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/base/signal_bus.h"
#include "support/test_world.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The name is the id in upper case, so a log token such as Bought:RIG_002(T1) can be traced
// straight back to the id rig_002. Tests that need another name overwrite it after the call.
CardRecord u(const QString& id, const QString& faction, int atk, int hp, int tier = 1, const QStringList& kws = {})
{
    return {{"id", id}, {"name", id.toUpper()}, {"faction", faction}, {"tier", tier},
            {"attack", atk}, {"health", hp},   {"keywords", kws}};
}

// Only cost can vary. The record carries no attack, health or spell flag, so a test that tells
// spells from units has to read the flag from the shop offer.
CardRecord sp(const QString& id, int cost = 1)
{
    return {{"id", id}, {"name", id.toUpper()}, {"faction", "Neutral"}, {"tier", 1}, {"cost", cost}};
}

QStringList ids(const CardList& list)
{
    QStringList out;
    for (const CardRecord& r : list)
        out.append(rec::id(r));
    return out;
}

// Ids run from neutral_100 upwards and differ from each other, so a board made here never holds a
// pair that could turn a purchase into a triple. rolls_data also counts on neutral_100 being
// present.
CardList plain_board(int n)
{
    CardList out;
    for (int i = 0; i < n; ++i)
        out.append(u(QStringLiteral("neutral_%1").arg(100 + i), "Neutral", 4, 5));
    return out;
}

// Records are appended one by one because the database takes lists of variants, not CardList.
// Tests that use the pool call this before build_card_pool, and several then overwrite single
// counts by hand.
void store(World& w, const CardList& units, const CardList& spells = {}, const CardList& tokens = {})
{
    QVariantList uu, ss, tt;
    for (const CardRecord& r : units) uu.append(r);
    for (const CardRecord& r : spells) ss.append(r);
    for (const CardRecord& r : tokens) tt.append(r);
    w.database->store({{"units", uu}, {"spells", ss}, {"tokens", tt}});
}

// The sum of a card's copies in the pool and in every AI list that holds
// copies taken from it; it must never rise above the card's limit.
int copies_accounted(const MatchManager& m, const PlayerState& p, const QString& id)
{
    // An id without a pool entry counts as 0 here.
    int n = m.card_pool.value(id);
    // Offers marked _outside_pool are left out because no copy was taken for them. Counting them
    // would make the sum exceed the real number of copies.
    for (const CardList* list : {&p.board, &p.hand, &p.shop})
        for (const CardRecord& r : *list)
            if (rec::id(r) == id && !rec::get_bool(r, "_outside_pool"))
                ++n;
    return n;
}

} // namespace

// Qt Test runs the private slots, and a slot named X_data supplies the rows for slot X, so the two
// names must stay in step. Tests that need a database or pool build their own TestWorld, so no
// counts carry over between rows.
class TestAiTurn : public QObject
{
    Q_OBJECT
private slots:
    void round_one_purchase_data();
    void round_one_purchase();
    void upgrade_gates_data();
    void upgrade_gates();
    void highest_accepted_price_data();
    void highest_accepted_price();
    void loss_adjustment_data();
    void loss_adjustment();
    void frozen_shop_is_kept();
    void frozen_empty_shop_is_generated();
    void shop_size_and_spells_by_level_data();
    void shop_size_and_spells_by_level();
    void dealer_on_a_board_of_every_faction();
    void dealer_replacement_keeps_the_pool_whole();
    void shop_without_offers_keeps_its_copies();
    void sell_and_upgrade_bar_data();
    void sell_and_upgrade_bar();
    void rolls_data();
    void rolls();
    void bought_while_rolling_leaves_the_shop();
    void sell_weak_cards_returns_copies();
    void triple_purchase();
    void log_line_data();
    void log_line();
};

// ---------------------------------------------------------------- round 1

void TestAiTurn::round_one_purchase_data()
{
    QTest::addColumn<QVariantMap>("personality");
    QTest::addColumn<QString>("line");
    QTest::newRow("default AI") << QVariantMap{}
                                << "[AI] Bot R1 | W1 $3/3 | Bought:RIG_002(T1) | Board:1 [3/3 avg]";
    // A dream spell outscores every unit but is skipped while board and hand
    // are empty; it stays in the shop, so the shop is frozen for it.
    QTest::newRow("dream spell first in the order")
        << QVariantMap{{"dream_spells", QStringList{"spell_004"}}}
        << "[AI] Bot R1 | W1 $3/3 | Bought:RIG_002(T1) | Froze | Board:1 [3/3 avg]";
}

// Runs the whole turn through do_shop_turn, whereas the later tests call single steps. It
// therefore also covers the order of the steps and the signal sent at the end.
void TestAiTurn::round_one_purchase()
{
    QFETCH(QVariantMap, personality);
    QFETCH(QString, line);
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 1, 1), u("rig_002", "Rigs", 3, 3), u("rig_003", "Rigs", 2, 1)},
          {sp("spell_004")});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    PlayerState p(1, "Bot");
    p.personality = personality;
    p.give_income(1);
    // The shop draws rig_001, rig_002, rig_003 (the only spell needs no draw).
    t.w().rng.script({0.0, 0.5, 0.9});
    // The spy records only signals emitted after it is constructed, so it has to exist before the
    // turn runs.
    QSignalSpy log(t.w().bus, &SignalBus::combat_log_message);

    AIController::do_shop_turn(p, 1, m);

    QCOMPARE(ids(p.board), QStringList{"rig_002"});
    QVERIFY(p.hand.isEmpty());
    // The round-1 income of 3 pays for exactly one unit. The log line still reads $3/3, so its
    // first figure is not the Scrap left at the end of the turn.
    QCOMPARE(p.current_scrap, 0);
    // The offers left over keep their drawn order after rig_002 is taken from the middle, with the
    // spell behind the units.
    QCOMPARE(ids(p.shop), (QStringList{"rig_001", "rig_003", "spell_004"}));
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().first().toString(), line);
    QVERIFY(!t.w().log.contains(line)); // the combat log only
    // A tier 1 unit has 14 copies. The one on the board is still out of the pool, which leaves 13.
    QCOMPARE(m.card_pool.value("rig_002"), 13);
    // The turn writes its working values into the personality map under underscore keys. Neither
    // row supplies preferred factions, so the list checked next was worked out during the turn.
    QCOMPARE(rec::get_int(p.personality, "_round"), 1);
    QCOMPARE(rec::get_string_list(p.personality, "_effective_preferred"), QStringList{"Rigs"});
}

// ---------------------------------------------------------------- upgrades

void TestAiTurn::upgrade_gates_data()
{
    // An empty token means the upgrade must be refused. cost_after is then the old price,
    // otherwise the price of the following upgrade.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("scrap");
    QTest::addColumn<int>("cost");
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("cost_after");
    // In the first three rows the upgrade is free and Scrap is plentiful, so neither can explain
    // the refusal. What stops it is the board size at levels 3 and 4, and the top level at 6.
    QTest::newRow("level 4 with 4 units") << 4 << 4 << 30 << 0 << 9 << "greedy" << "" << 0;
    QTest::newRow("level 3 with 2 units") << 3 << 2 << 30 << 0 << 2 << "greedy" << "" << 0;
    QTest::newRow("level 6") << 6 << 7 << 30 << 0 << 12 << "balanced" << "" << 0;
    QTest::newRow("greedy, empty board, level 1") << 1 << 0 << 4 << 4 << 2 << "greedy" << "+Upgrade(L1>L2,$4)" << 7;
    QTest::newRow("greedy, empty board, level 2") << 2 << 0 << 6 << 6 << 4 << "greedy" << "+Upgrade(L2>L3,$6)" << 8;
    QTest::newRow("greedy short of Scrap falls through") << 1 << 0 << 3 << 4 << 2 << "greedy" << "" << 4;
    // Unlike the greedy rows above, which upgrade with an empty board in rounds 2 and 4, round 5
    // is refused although 6 Scrap covers the price of 4.
    QTest::newRow("greedy in the mid phase is balanced") << 1 << 0 << 6 << 4 << 5 << "greedy" << "" << 4;
    // The price of 2 against 20 Scrap would pass easily, so this refusal comes from the tempo
    // profile itself.
    QTest::newRow("tempo early with a small board") << 1 << 3 << 20 << 2 << 3 << "tempo" << "" << 2;
    QTest::newRow("tempo level 2 round 7") << 2 << 0 << 6 << 6 << 7 << "tempo" << "+Upgrade(L2>L3,$6,TEMPO)" << 8;
    // This row and the next differ only in the round. Both upgrade, and the TEMPO tag in the token
    // shows which rule allowed it.
    QTest::newRow("tempo level 3 round 10") << 3 << 3 << 8 << 8 << 10 << "tempo" << "+Upgrade(L3>L4,$8,TEMPO)" << 9;
    QTest::newRow("tempo level 3 round 9 uses the price rule") << 3 << 3 << 8 << 8 << 9 << "tempo"
                                                              << "+Upgrade(L3>L4,$8)" << 9;
    // Paying 4 out of 6 leaves 2 and is refused, while paying 4 out of 7 in the next row leaves 3
    // and is accepted. A small board must keep the 3 Scrap that a unit costs.
    QTest::newRow("small board needs a reserve") << 1 << 2 << 6 << 4 << 3 << "balanced" << "" << 4;
    QTest::newRow("small board with reserve") << 1 << 2 << 7 << 4 << 3 << "balanced" << "+Upgrade(L1>L2,$4)" << 7;
    QTest::newRow("level 5 to 6 keeps the cost") << 5 << 7 << 20 << 5 << 12 << "balanced" << "+Upgrade(L5>L6,$5)" << 5;
}

void TestAiTurn::upgrade_gates()
{
    QFETCH(int, level);
    QFETCH(int, board);
    QFETCH(int, scrap);
    QFETCH(int, cost);
    QFETCH(int, round);
    QFETCH(QString, profile);
    QFETCH(QString, token);
    PlayerState p(1, "Bot");
    p.workshop_level = level;
    p.board = plain_board(board);
    p.current_scrap = scrap;
    p.upgrade_cost = cost;
    p.personality.insert("phase_profile", profile);
    AIController::_try_upgrade(p, round);
    // A refusal must leave no trace: no token, and the same level and Scrap. An accepted upgrade
    // adds exactly one token and takes the old price, not the new one.
    QCOMPARE(p._ai_log, token.isEmpty() ? QStringList{} : QStringList{token});
    QCOMPARE(p.workshop_level, token.isEmpty() ? level : level + 1);
    QCOMPARE(p.current_scrap, token.isEmpty() ? scrap : scrap - cost);
    QTEST(p.upgrade_cost, "cost_after");
}

// All rows agree with 3 + 5 x priority, plus 1 for each round after the sixth up to 3, rounded
// down. Priority 0.7 in round 8 gives 3 + 3.5 + 2 = 8.5, so 8 is accepted and 9 is not. Round 15
// gives the same as round 9 because the bonus has reached its cap.
void TestAiTurn::highest_accepted_price_data()
{
    QTest::addColumn<double>("priority");
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("highest");
    QTest::newRow("0.0, round 8") << 0.0 << 8 << 5;
    QTest::newRow("0.1, round 1") << 0.1 << 1 << 3;
    QTest::newRow("0.3, round 7") << 0.3 << 7 << 5;
    QTest::newRow("0.4, round 6") << 0.4 << 6 << 5;
    QTest::newRow("0.5, round 9") << 0.5 << 9 << 8;
    QTest::newRow("0.5, round 15") << 0.5 << 15 << 8;
    QTest::newRow("0.6, rounds 1-6") << 0.6 << 3 << 6;
    QTest::newRow("0.7, round 8") << 0.7 << 8 << 8;
    QTest::newRow("0.9, round 7") << 0.9 << 7 << 8;
    QTest::newRow("1.0, round 9") << 1.0 << 9 << 11;
    QTest::newRow("above 1 extrapolates") << 1.2 << 1 << 9;
}

void TestAiTurn::highest_accepted_price()
{
    QFETCH(double, priority);
    QFETCH(int, round);
    QFETCH(int, highest);
    // Trying the highest price and the one above it pins the limit from both sides, so a limit
    // that is too strict fails as surely as one that is too loose.
    for (int cost : {highest, highest + 1}) {
        PlayerState p(1, "Bot");
        p.workshop_level = 2;
        // Five units and 30 Scrap keep the small-board reserve and plain affordability out of
        // play, so only the price limit can decide.
        p.board = plain_board(5);
        p.current_scrap = 30;
        p.upgrade_cost = cost;
        p.personality.insert("upgrade_priority", priority);
        AIController::_try_upgrade(p, round);
        QCOMPARE(p.workshop_level, cost == highest ? 3 : 2);
    }
}

// ---------------------------------------------------------------- losses

void TestAiTurn::loss_adjustment_data()
{
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QVariantMap>("personality");
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("turns");
    QTest::addColumn<double>("upgrade");
    QTest::addColumn<double>("roll");
    QTest::addColumn<double>("synergy");
    // Each turn takes 0.08 from the upgrade priority and adds 0.06 to the roll willingness: 0.5 -
    // 4 x 0.08 = 0.18 and 0.5 + 4 x 0.06 = 0.74. Two losses leave the synergy weight alone.
    QTest::newRow("two losses, mid phase, four turns")
        << QStringList{"L", "W", "L"} << QVariantMap{} << 6 << 4 << 0.18 << 0.74 << 1.0;
    // The last three results hold two losses. Were the oldest one counted too, there would be
    // three and the synergy weight would fall to 0.88.
    QTest::newRow("only the last three results count")
        << QStringList{"L", "L", "W", "L"} << QVariantMap{} << 6 << 1 << 0.42 << 0.56 << 1.0;
    QTest::newRow("three losses") << QStringList{"L", "L", "L"} << QVariantMap{} << 2 << 1 << 0.42 << 0.56 << 0.88;
    QTest::newRow("late phase keeps upgrade priority")
        << QStringList{"L", "L"} << QVariantMap{} << 11 << 1 << 0.5 << 0.56 << 1.0;
    QTest::newRow("one loss") << QStringList{"L", "W", "W", "W"} << QVariantMap{} << 6 << 1 << 0.5 << 0.5 << 1.0;
    QTest::newRow("adaptability below 0.3")
        << QStringList{"L", "L", "L"} << QVariantMap{{"adaptability", 0.29}} << 6 << 1 << 0.5 << 0.5 << 1.0;
    // Unclamped, one turn would give 0.07, 0.96 and 0.43. The expected values are the limits that
    // stop them: 0.1, 0.95 and 0.5.
    QTest::newRow("floors and caps")
        << QStringList{"L", "L", "L"}
        << QVariantMap{{"upgrade_priority", 0.15}, {"roll_willingness", 0.9}, {"synergy_weight", 0.55}} << 6 << 1
        << 0.1 << 0.95 << 0.5;
}

void TestAiTurn::loss_adjustment()
{
    QFETCH(QStringList, results);
    QFETCH(QVariantMap, personality);
    QFETCH(int, round);
    QFETCH(int, turns);
    PlayerState p(1, "Bot");
    p.personality = personality;
    for (const QString& r : results)
        p.record_result(r);
    // Each call starts from the values the previous call stored in the personality, so the changes
    // add up over turns.
    for (int i = 0; i < turns; ++i)
        AIController::_adjust_for_losses(p, round);
    QFETCH(double, upgrade);
    QFETCH(double, roll);
    QFETCH(double, synergy);
    // Repeated steps of 0.08 need not land exactly on the literal, hence the fuzzy comparison. The
    // fallbacks 0.5, 0.5 and 1.0 stand in when no adjustment was stored, as in the row with one
    // old loss.
    QVERIFY(qFuzzyCompare(rec::get_double(p.personality, "upgrade_priority", 0.5), upgrade));
    QVERIFY(qFuzzyCompare(rec::get_double(p.personality, "roll_willingness", 0.5), roll));
    QVERIFY(qFuzzyCompare(rec::get_double(p.personality, "synergy_weight", 1.0), synergy));
}

// ---------------------------------------------------------------- shop

void TestAiTurn::frozen_shop_is_kept()
{
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 1, 1), u("rig_002", "Rigs", 2, 2)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    PlayerState p(1, "Bot");
    p.shop = {u("rig_001", "Rigs", 1, 1), u("rig_001", "Rigs", 1, 1)};
    // The two copies placed in the shop by hand must be missing from the pool: 14 - 2 = 12.
    m.card_pool["rig_001"] = 12;
    p.is_shop_frozen = true;
    p.current_scrap = 3;
    const QHash<QString, int> before = m.card_pool;
    AIController::_generate_and_buy_shop(p, m);
    QVERIFY(!p.is_shop_frozen);
    QCOMPARE(ids(p.hand), QStringList{"rig_001"});
    QCOMPARE(ids(p.shop), QStringList{"rig_001"});
    // Buying only moves a copy from shop to hand. Any change in the pool would mean that the
    // frozen shop had been returned or drawn again.
    QCOMPARE(m.card_pool, before);
}

void TestAiTurn::frozen_empty_shop_is_generated()
{
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 1, 1)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    PlayerState p(1, "Bot");
    p.is_shop_frozen = true;
    // Without Scrap nothing can be bought, so all three generated offers stay in the shop to be
    // counted, and the pool drops from 14 to 11.
    p.current_scrap = 0;
    AIController::_generate_and_buy_shop(p, m);
    QVERIFY(!p.is_shop_frozen);
    QCOMPARE(p.shop.size(), 3);
    QCOMPARE(m.card_pool.value("rig_001"), 11);
}

void TestAiTurn::shop_size_and_spells_by_level_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("spells");
    QTest::newRow("level 1") << 1 << 3 << 1;
    QTest::newRow("level 2") << 2 << 4 << 1;
    QTest::newRow("level 5") << 5 << 5 << 1;
    QTest::newRow("level 6") << 6 << 6 << 2;
}

void TestAiTurn::shop_size_and_spells_by_level()
{
    QFETCH(int, level);
    TestWorld t;
    // rig_006 is of tier 6 and may appear only in the level 6 row. feral_001 has the right tier in
    // every row but belongs to a faction that is not active.
    store(t.w(), {u("rig_001", "Rigs", 1, 1), u("feral_001", "The Pack", 1, 1), u("rig_006", "Rigs", 1, 1, 6)},
          {sp("spell_001"), sp("spell_002")});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    PlayerState p(1, "Bot");
    p.workshop_level = level;
    AIController::_generate_shop(p, m);
    int units = 0, spells = 0;
    for (const CardRecord& r : p.shop) {
        if (rec::get_bool(r, "_is_spell")) {
            ++spells;
        } else {
            ++units;
            QVERIFY(rec::id(r) != "feral_001"); // inactive faction
            QVERIFY(rec::tier(r) <= level);
        }
    }
    QTEST(units, "units");
    QTEST(spells, "spells");
    int taken = 0;
    // Summing the missing copies over all ids shows that each offer took exactly one, spells
    // included. At level 1 that is 3 units + 1 spell = 4.
    for (const QString& id : m.card_pool.keys())
        taken += m.pool_max(id) - m.card_pool.value(id);
    QCOMPARE(taken, int(p.shop.size()));
}

void TestAiTurn::dealer_on_a_board_of_every_faction()
{
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 1, 1), u("feral_001", "The Pack", 1, 1)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    PlayerState p(1, "Bot");
    // Having neutral_016 on the board is what brings the dealer into play: it replaces the last
    // offer with a unit of a faction the board lacks.
    p.board = {u("neutral_016", "Neutral", 1, 1)};
    // With one unit of each faction on the board there is nothing left for the dealer to pick, so
    // the third rig_001 stays. The units share one id, and only their faction field differs.
    for (const QString& f : MatchManager::ALL_FACTIONS)
        p.board.append(u("x_001", f, 1, 1));
    AIController::_generate_shop(p, m);
    QCOMPARE(ids(p.shop), (QStringList{"rig_001", "rig_001", "rig_001"}));
    QCOMPARE(m.card_pool.value("rig_001"), 11);
}

void TestAiTurn::dealer_replacement_keeps_the_pool_whole()
{
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 1, 1), u("feral_001", "The Pack", 1, 1), u("feral_002", "The Pack", 2, 2, 2)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    // Starting one below the limit of 14 makes a wrong return visible as 14. From a full pool, the
    // cap on returns would hide it.
    m.card_pool["feral_001"] = 13; // another player holds one
    PlayerState p(1, "Bot");
    p.board = {u("neutral_016", "Neutral", 1, 1)};
    // rig_001 is the only unit to draw; the dealer then draws "The Pack", the
    // first of the nine factions, whose only unit of tier 1 needs no draw.
    t.w().rng.script({0.0});
    AIController::_generate_shop(p, m);
    QCOMPARE(ids(p.shop), (QStringList{"rig_001", "rig_001", "feral_001"}));
    QCOMPARE(m.card_pool.value("rig_001"), 12); // the replaced copy went back
    QCOMPARE(m.card_pool.value("feral_001"), 13);

    // The next generation gives back what it took, and nothing it did not.
    p.board.clear();
    // With neutral_016 gone there is no replacement this time. Two rig_001 go back and three are
    // drawn, while feral_001 leaves the shop without raising its count.
    AIController::_generate_shop(p, m);
    QCOMPARE(m.card_pool.value("feral_001"), 13);
    QCOMPARE(copies_accounted(m, p, "rig_001"), 14);

    // Bought and sold, the replacement never enters the pool either.
    p.board = {u("neutral_016", "Neutral", 1, 1)};
    t.w().rng.script({0.0});
    AIController::_generate_shop(p, m);
    CardRecord bought = p.shop.takeLast();
    p.board = plain_board(6);
    p.board.prepend(bought);
    // At 0/1 among 4/5 units on a full board of seven, the replacement is the clear one to sell,
    // and the 9/9 in hand gives the reason to make room.
    p.board[0].insert("attack", 0);
    p.hand = {u("rig_009", "Rigs", 9, 9)};
    AIController::_optimize_board(p, m);
    QVERIFY(!ids(p.board).contains("feral_001"));
    QCOMPARE(m.card_pool.value("feral_001"), 13);
}

void TestAiTurn::shop_without_offers_keeps_its_copies()
{
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 1, 1)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"The Hive", "Neutral"}; // nothing to offer
    m.build_card_pool();
    PlayerState p(1, "Bot");
    p.shop = {u("rig_001", "Rigs", 1, 1)};
    // One copy is in the shop, so the pool holds 13. If generation returned that copy but left the
    // offer in place, the copy would exist twice.
    m.card_pool["rig_001"] = 13;
    AIController::_generate_shop(p, m);
    QCOMPARE(ids(p.shop), QStringList{"rig_001"});
    QCOMPARE(m.card_pool.value("rig_001"), 13);
}

// ---------------------------------------------------------------- swaps

void TestAiTurn::sell_and_upgrade_bar_data()
{
    // The board's weakest unit, a Neutral 2/3 of tier 1, scores 6; the bar is 9.
    QTest::addColumn<CardList>("shop");
    QTest::addColumn<int>("scrap");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<int>("scrap_after");
    const CardRecord nine = u("neutral_301", "Neutral", 4, 3);
    const CardRecord ten = u("neutral_302", "Neutral", 4, 5);
    // The bar is 6 x 1.5 = 9 and must be exceeded, not just met. With 3 Scrap there is also no
    // roll, since it would leave too little for a unit.
    QTest::newRow("9 is not above the bar") << CardList{nine} << 3 << QStringList{} << 3;
    QTest::newRow("10 is swapped in") << CardList{nine, ten} << 3
                                      << QStringList{"Sold:WEAK(T1)", "Bought:NEUTRAL_302(T1)"} << 1;
    // The roll costs 1, the sale brings 1 and the unit costs 3: 4 - 1 + 1 - 3 = 1. BIG is the only
    // stored unit, so the roll is certain to offer it.
    QTest::newRow("with 4 Scrap it rolls once and looks again")
        << CardList{nine} << 4 << QStringList{"Rolled x1", "Sold:WEAK(T1)", "Bought:BIG(T1)"} << 1;
    // A sale would lift 2 Scrap to the price of 3, yet nothing is sold: the Scrap is checked
    // before any sale.
    QTest::newRow("2 Scrap does nothing") << CardList{ten} << 2 << QStringList{} << 2;
}

void TestAiTurn::sell_and_upgrade_bar()
{
    QFETCH(CardList, shop);
    QFETCH(int, scrap);
    QFETCH(QStringList, tokens);
    TestWorld t;
    // BIG and WEAK share the id neutral_400, so one pool count covers both, and their names tell
    // them apart in the log.
    CardRecord big = u("neutral_400", "Neutral", 6, 7);
    big.insert("name", "BIG");
    store(t.w(), {big});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Neutral"};
    m.build_card_pool();
    PlayerState p(1, "Bot");
    p.board = plain_board(7);
    CardRecord weak = u("neutral_400", "Neutral", 2, 3);
    weak.insert("name", "WEAK");
    p.board[3] = weak;
    p.shop = shop;
    p.current_scrap = scrap;
    m.card_pool["neutral_400"] = 12;
    AIController::_sell_and_upgrade_board(p, m);
    QCOMPARE(p._ai_log, tokens);
    QTEST(p.current_scrap, "scrap_after");
    QCOMPARE(p.board.size(), 7);
    const bool swapped = !tokens.isEmpty() && tokens.last().startsWith("Bought");
    // After a swap, neutral_400 is on the board once if BIG came in and not at all if another unit
    // did. Without a swap, WEAK still accounts for one.
    QCOMPARE(ids(p.board).count("neutral_400"), swapped ? int(tokens.last().contains("BIG")) : 1);
    // The test starts with 12 copies in the pool and one on the board. Selling, rolling and buying
    // may move these 13 but must not change their sum.
    if (swapped)
        QCOMPARE(copies_accounted(m, p, "neutral_400"), 14 - 1);
}

// ---------------------------------------------------------------- rolling

void TestAiTurn::rolls_data()
{
    QTest::addColumn<double>("willingness");
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("scrap");
    QTest::addColumn<QStringList>("dreams");
    QTest::addColumn<int>("rolls");
    QTest::newRow("big board rolls once") << 0.5 << 5 << 10 << QStringList{} << 1;
    QTest::newRow("below the threshold") << 0.5 << 5 << 3 << QStringList{} << 0;
    // With only two units the AI rolls on from 3 Scrap down to 1, where the five-unit board above
    // refuses to roll at the same 3 Scrap.
    QTest::newRow("small board threshold at most 2") << 0.5 << 2 << 3 << QStringList{} << 2;
    QTest::newRow("willing roller") << 0.9 << 3 << 10 << QStringList{} << 3;
    QTest::newRow("unwilling roller") << 0.0 << 4 << 6 << QStringList{} << 1;
    QTest::newRow("missing dream card rolls twice") << 0.5 << 5 << 10 << QStringList{"rig_777"} << 2;
    QTest::newRow("dream card on board") << 0.5 << 5 << 10 << QStringList{"neutral_100"} << 1;
    QTest::newRow("full board") << 1.0 << 7 << 10 << QStringList{} << 0;
}

void TestAiTurn::rolls()
{
    QFETCH(double, willingness);
    QFETCH(int, board);
    QFETCH(int, scrap);
    QFETCH(QStringList, dreams);
    QFETCH(int, rolls);
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 1, 1)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    // An empty pool means no roll can lead to a purchase, so the Scrap spent equals the number of
    // rolls.
    m.card_pool["rig_001"] = 0; // rolls find nothing to buy
    PlayerState p(1, "Bot");
    p.board = plain_board(board);
    p.current_scrap = scrap;
    p.personality = {{"roll_willingness", willingness}, {"dream_cards", dreams}};
    AIController::_roll_and_buy(p, m);
    QCOMPARE(p._ai_log, rolls > 0 ? QStringList{QStringLiteral("Rolled x%1").arg(rolls)} : QStringList{});
    QCOMPARE(p.current_scrap, scrap - rolls);
}

void TestAiTurn::bought_while_rolling_leaves_the_shop()
{
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 5, 5)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    // With a single copy left, the roll offers one card and the shop is empty once it is bought.
    // The 4 Scrap cover exactly one roll and one unit.
    m.card_pool["rig_001"] = 1;
    PlayerState p(1, "Bot");
    p.board = plain_board(2);
    p.current_scrap = 4;
    p.personality = {{"dream_cards", QStringList{"rig_001"}}};
    AIController::_roll_and_buy(p, m);
    // The purchase comes first in the log because the roll count is added as one total when
    // rolling has ended.
    QCOMPARE(p._ai_log, (QStringList{"Bought:RIG_001(T1,DREAM)", "Rolled x1"}));
    QCOMPARE(ids(p.board).last(), QString("rig_001"));
    QVERIFY(p.shop.isEmpty());
    AIController::_check_freeze(p);
    QVERIFY(!p.is_shop_frozen);
    // The next generation returns nothing for it.
    AIController::_generate_shop(p, m);
    // The only copy is on the board now. A count of 1 here would mean that a stale shop entry had
    // been returned as well.
    QCOMPARE(m.card_pool.value("rig_001"), 0);
}

void TestAiTurn::sell_weak_cards_returns_copies()
{
    TestWorld t;
    store(t.w(), {u("feral_001", "The Pack", 1, 1), u("feral_002", "The Pack", 1, 1)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "The Pack", "Neutral"};
    m.build_card_pool();
    m.card_pool["feral_001"] = 13;
    // A sale returns a copy only up to the card's limit, so this count must stay at 14 and not
    // become 15, while feral_001 rises from 13 to 14.
    m.card_pool["feral_002"] = 14; // at its limit already
    PlayerState p(1, "Bot");
    p.workshop_level = 4;
    p.personality = {{"preferred_factions", QStringList{"Rigs"}}};
    p.board = {u("rig_001", "Rigs", 8, 8, 4), u("rig_002", "Rigs", 8, 8, 4), u("feral_001", "The Pack", 1, 1),
               u("rig_003", "Rigs", 8, 8, 4), u("feral_002", "The Pack", 1, 1), u("feral_003", "The Pack", 1, 1)};
    p.current_scrap = 0;
    AIController::_sell_weak_cards(p, 5, m);
    // The unit further back is sold first. feral_003 has the same stats and faction but stays, so
    // selling ends here after two units, with four left.
    QCOMPARE(p._ai_log, (QStringList{"Sold:FERAL_002(T1)", "Sold:FERAL_001(T1)"}));
    QCOMPARE(ids(p.board), (QStringList{"rig_001", "rig_002", "rig_003", "feral_003"}));
    QCOMPARE(p.current_scrap, 2);
    QCOMPARE(m.card_pool.value("feral_001"), 14);
    QCOMPARE(m.card_pool.value("feral_002"), 14);
}

void TestAiTurn::triple_purchase()
{
    TestWorld t;
    store(t.w(), {u("rig_001", "Rigs", 1, 1)});
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    PlayerState p(1, "Bot");
    p.board = {u("rig_005", "Rigs", 1, 1), u("rig_005", "Rigs", 1, 1)};
    // The 9/9 comes first and is far stronger, yet completing the pair on the board has to win.
    // With 3 Scrap only one of the two can be bought.
    p.shop = {u("rig_001", "Rigs", 9, 9), u("rig_005", "Rigs", 1, 1)};
    p.current_scrap = 3;
    QCOMPARE(AIController::_find_triple_target(p), 1);
    AIController::_evaluate_and_buy_shop(p, m);
    QCOMPARE(p._ai_log, QStringList{"Bought:RIG_005(T1,TRIPLE)"});
    QCOMPARE(ids(p.shop), QStringList{"rig_001"});
    // The purchase waits in hand until this step. Once deployed, the three copies merge into a
    // single unit of tier 2.
    AIController::_deploy_hand(p, m);
    QCOMPARE(p.board.size(), 1);
    QCOMPARE(rec::tier(p.board.first()), 2);
}

// ---------------------------------------------------------------- log line

void TestAiTurn::log_line_data()
{
    QTest::addColumn<CardList>("board");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QString>("line");
    // An empty board has to give 0/0 and not divide by its size.
    QTest::newRow("no actions, empty board") << CardList{} << QStringList{}
                                             << "[AI] Bot %2 R3 | W2 $5/5 | No actions | Board:0 [0/0 avg]";
    // Attack is (3 + 4) / 2 = 3.5 and health (2 + 5) / 2 = 3.5, and both are cut to 3 rather than
    // rounded to 4.
    QTest::newRow("averages truncate")
        << CardList{u("a", "Rigs", 3, 2), u("b", "Rigs", 4, 5)} << QStringList{"Rolled x1", "Froze"}
        << "[AI] Bot %2 R3 | W2 $5/5 | Rolled x1 | Froze | Board:2 [3/3 avg]";
}

void TestAiTurn::log_line()
{
    QFETCH(CardList, board);
    QFETCH(QStringList, tokens);
    PlayerState p(1, "Bot %2"); // a name that looks like a placeholder stays as it is
    p.workshop_level = 2;
    p.max_scrap = 5;
    p.board = board;
    p._ai_log = tokens;
    // Chained QString::arg calls would take the %2 in the name for a place marker and put a later
    // value there. The expected lines keep it as text.
    QTEST(AIController::_ai_log_line(p, 3, 5), "line");
}

// The guiless main needs no display. The .moc include after it is required because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestAiTurn)
#include "test_ai_turn.moc"

// The AI's board building: deploying with the triple merge, board
// optimising, deployment and end-of-turn effects, brews, spells, positioning,
// and the summoned units that leave after a fight.

#include "core/ai/ai_controller.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/base/signal_bus.h"
#include "support/test_world.h"

#include <QTest>

namespace {

// Builds a record with just the fields the AI rules are tested on. The stats are taken as given,
// so a test can hand in a copy that is already stronger than another one with the same id.
CardRecord u(const QString& id, const QString& faction, int atk, int hp, const QStringList& kws = {}, int tier = 1)
{
    return {{"id", id}, {"name", id.toUpper()}, {"faction", faction}, {"tier", tier},
            {"attack", atk}, {"health", hp},   {"keywords", kws}};
}

// The _is_spell mark sets it apart from a unit record. It carries no stats.
CardRecord spell(const QString& id)
{
    return {{"id", id}, {"name", id.toUpper()}, {"cost", 1}, {"_is_spell", true}};
}

// "id a/h" of each unit, for comparing whole boards at a glance.
QStringList stats(const CardList& list)
{
    QStringList out;
    for (const CardRecord& r : list)
        out.append(QStringLiteral("%1 %2/%3")
                       .arg(rec::id(r))
                       .arg(rec::get_int(r, "attack"))
                       .arg(rec::get_int(r, "health")));
    return out;
}

// The order is kept, so comparing the result also checks positions, not just which cards are
// there.
QStringList ids(const CardList& list)
{
    QStringList out;
    for (const CardRecord& r : list)
        out.append(rec::id(r));
    return out;
}

// The ids count up from neutral_100, so no three are alike and the group cannot merge into a
// triple by accident. At 1/1 they are weak enough to be beaten by nearly everything placed beside
// them.
CardList fillers(int n)
{
    CardList out;
    for (int i = 0; i < n; ++i)
        out.append(u(QStringLiteral("neutral_%1").arg(100 + i), "Neutral", 1, 1));
    return out;
}

// Units that outscore anything the tests put beside them.
CardList strong(int n)
{
    CardList out;
    // Numbering from 200 keeps these ids apart from those of fillers(), and distinct ids again
    // rule out a triple.
    for (int i = 0; i < n; ++i)
        out.append(u(QStringLiteral("neutral_%1").arg(200 + i), "Neutral", 8, 8));
    return out;
}

} // namespace

// The steps of AIController are called one by one on a PlayerState filled by hand, so a test sees
// the effect of one step without a whole AI turn. A TestWorld is created where a step needs the
// match, the card database or scripted random numbers, and it has to outlive the MatchManager
// reference taken from it. The deploy and optimise tests also watch the card pool, since both
// steps may change who holds which copies.
class TestAiBoard : public QObject
{
    Q_OBJECT
private slots:
    void positioning_data();
    void positioning();
    void triple_merge_data();
    void triple_merge();
    void merged_card_never_enters_the_pool();
    void deploy_fills_the_board_best_first();
    void optimize_swaps_weakest_once();
    void brews_data();
    void brews();
    void random_brew_is_one_of_four();
    void poison_deployment_data();
    void poison_deployment();
    void end_of_turn_data();
    void end_of_turn();
    void spells_data();
    void spells();
    void black_market_never_kills_the_caster();
    void discovered_unit_is_outside_the_pool();
    void summoned_token_leaves_after_ai_fight();
};

// Taken together the rows give this order: Guard units first, then the units that are neither
// Guard nor aura giver, with Surge ahead of the rest. Aura givers are slotted in after the first
// of these and then after every second one, which gives them a neighbour on both sides while there
// are enough units.
void TestAiBoard::positioning_data()
{
    QTest::addColumn<CardList>("board");
    QTest::addColumn<QStringList>("dreams");
    QTest::addColumn<QStringList>("expected");
    const CardList example{u("A", "The Parish", 1, 1, {"Aura"}), u("G1", "Rigs", 1, 6, {"Guard"}),
                           u("X", "Rigs", 3, 3),          u("S", "The Drift", 1, 1, {"Surge"}),
                           u("G2", "Rigs", 1, 8, {"Guard"}), u("Y", "Rigs", 5, 4)};
    // The guards go by health, 8 before 6. S, Y and X remain as non-aura units, and A goes in
    // after the first of them: S, A, Y, X.
    QTest::newRow("worked example") << example << QStringList{} << QStringList{"G2", "G1", "S", "A", "Y", "X"};
    // Neither amp_009 nor volt_010 has the Aura keyword here, so they are known by their ids. The
    // others stand as T, R, Q, P by strength; amp_009 goes between T and R and volt_010 between Q
    // and P, so the two share no neighbour.
    QTest::newRow("aura givers by id, interleaved")
        << CardList{u("amp_009", "The Parish", 1, 1), u("volt_010", "The Drift", 1, 1), u("P", "Rigs", 2, 2),
                    u("Q", "Rigs", 3, 3), u("R", "Rigs", 4, 4), u("T", "Rigs", 5, 5)}
        << QStringList{} << QStringList{"T", "amp_009", "R", "Q", "volt_010", "P"};
    // One ordinary unit cannot separate three aura givers. Those left over follow in their board
    // order, whether known by id or by keyword.
    QTest::newRow("auras left over follow") << CardList{u("amp_008", "The Parish", 1, 1), u("amp_009", "The Parish", 1, 1),
                                                        u("amp_010", "The Parish", 1, 1, {"Aura"}), u("P", "Rigs", 2, 2)}
                                            << QStringList{} << QStringList{"P", "amp_008", "amp_009", "amp_010"};
    // Surge outranks strength: the 1/1 goes in front of the 2/2.
    QTest::newRow("no aura: rest then nothing") << CardList{u("P", "Rigs", 2, 2), u("S", "Rigs", 1, 1, {"Surge"})}
                                                << QStringList{} << QStringList{"S", "P"};
    // A dream card also outranks strength, so D at 1/1 stands before P at 9/9.
    QTest::newRow("dream cards lead the others") << CardList{u("P", "Rigs", 9, 9), u("D", "Rigs", 1, 1)}
                                                 << QStringList{"D"} << QStringList{"D", "P"};
    QTest::newRow("one unit stays") << CardList{u("P", "Rigs", 2, 2, {"Aura"})} << QStringList{} << QStringList{"P"};
}

void TestAiBoard::positioning()
{
    QFETCH(CardList, board);
    QFETCH(QStringList, dreams);
    PlayerState p(1, "Bot");
    p.board = board;
    // The list is read from the player's personality, so it must be there before the call. The
    // rows without dream cards pass an empty list.
    p.personality.insert("dream_cards", dreams);
    AIController::_position_board(p);
    // QTEST compares with the named column of the current row, so "expected" needs no QFETCH.
    QTEST(ids(p.board), "expected");
}

// Three copies with one id, counted over board and hand together, become one card that goes to the
// end of the hand. It has the stats of the first copy met plus 2/2; the board is searched before
// the hand.
void TestAiBoard::triple_merge_data()
{
    QTest::addColumn<CardList>("board");
    QTest::addColumn<CardList>("hand");
    QTest::addColumn<QStringList>("board_after");
    QTest::addColumn<QStringList>("hand_after");
    const CardList two_on_board{u("feral_001", "The Pack", 4, 5), u("rig_001", "Rigs", 1, 1),
                                u("feral_001", "The Pack", 2, 3)};
    // The first copy is the buffed 4/5, so the result is 6/7. The other two are used up and their
    // stats do not count.
    QTest::newRow("two on board, one in hand, first buffed")
        << two_on_board << CardList{u("feral_001", "The Pack", 2, 3)} << QStringList{"rig_001 1/1"}
        << QStringList{"feral_001 6/7"};
    // The first three copies are the 2/3 ones and give 4/5. The 9/9 copy is fourth in line and
    // stays as it is, so the copies are not picked by strength.
    QTest::newRow("fourth copy stays")
        << CardList{u("feral_001", "The Pack", 2, 3), u("feral_001", "The Pack", 2, 3)}
        << CardList{u("feral_001", "The Pack", 2, 3), u("feral_001", "The Pack", 9, 9)} << QStringList{}
        << QStringList{"feral_001 9/9", "feral_001 4/5"};
    // The result moves to the hand even when all the copies came from the board, which leaves the
    // board empty until the next deployment.
    QTest::newRow("three on board, none in hand")
        << CardList{u("rig_002", "Rigs", 3, 3), u("rig_002", "Rigs", 3, 3), u("rig_002", "Rigs", 3, 3)} << CardList{}
        << QStringList{} << QStringList{"rig_002 5/5"};
    // Both ids have three copies, but rig_002 comes first on the board and is merged. One call
    // makes one merge, so the three feral_001 stay where they are.
    QTest::newRow("first id met with three copies")
        << CardList{u("rig_002", "Rigs", 3, 3), u("feral_001", "The Pack", 2, 3)}
        << CardList{u("feral_001", "The Pack", 2, 3), u("rig_002", "Rigs", 3, 3), u("feral_001", "The Pack", 2, 3),
                    u("rig_002", "Rigs", 3, 3)}
        << QStringList{"feral_001 2/3"} << QStringList{"feral_001 2/3", "feral_001 2/3", "rig_002 5/5"};
    // Two copies are too few, even when they are split over board and hand, and both lists stay
    // unchanged.
    QTest::newRow("two copies only") << CardList{u("rig_002", "Rigs", 3, 3)} << CardList{u("rig_002", "Rigs", 3, 3)}
                                     << QStringList{"rig_002 3/3"} << QStringList{"rig_002 3/3"};
}

void TestAiBoard::triple_merge()
{
    QFETCH(CardList, board);
    QFETCH(CardList, hand);
    PlayerState p(1, "Bot");
    p.board = board;
    p.hand = hand;
    AIController::_try_merge_triples(p);
    QTEST(stats(p.board), "board_after");
    QTEST(stats(p.hand), "hand_after");
}

void TestAiBoard::merged_card_never_enters_the_pool()
{
    TestWorld t;
    t.w().database->store(make_card_file({{"feral_001", "The Pack", 1}}));
    MatchManager& m = *t.w().match;
    m.active_factions = {"The Pack", "Neutral"};
    m.build_card_pool();
    m.card_pool["feral_001"] = 11; // three copies are held by the AI
    PlayerState p(1, "Bot");
    p.board = {u("feral_001", "The Pack", 1, 2), u("feral_001", "The Pack", 1, 2)};
    p.hand = {u("feral_001", "The Pack", 1, 2)};
    // Deploying merges first: the copies on the board and in the hand become one 3/4 card of tier
    // 2 in the hand, which is then played to the empty board.
    AIController::_deploy_hand(p, m);
    QCOMPARE(stats(p.board), QStringList{"feral_001 3/4"});
    QCOMPARE(rec::tier(p.board.first()), 2);
    // The merge itself gives no copies back: the count stays at 11, although three cards have
    // turned into one.
    QCOMPARE(m.card_pool.value("feral_001"), 11);

    // Selling the merged card gives nothing back: the three copies it was
    // made of were used up, and the card itself never left the pool.
    p.board.append(strong(6));
    // One merged card and six 8/8 units fill the board. The 3/4 card is the weakest, so the 9/9 in
    // the hand pushes it out and it is sold.
    p.hand = {u("feral_002", "The Pack", 9, 9)};
    AIController::_optimize_board(p, m);
    QVERIFY(!ids(p.board).contains("feral_001"));
    QCOMPARE(m.card_pool.value("feral_001"), 11);
}

// Five units leave two free places for three hand cards. They go by strength and not by hand
// order, so rig_002 at 6/6 and rig_003 at 3/3 are played and the 1/1 waits in the hand.
void TestAiBoard::deploy_fills_the_board_best_first()
{
    TestWorld t;
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    PlayerState p(1, "Bot");
    p.board = fillers(5);
    p.hand = {u("rig_001", "Rigs", 1, 1), u("rig_002", "Rigs", 6, 6), u("rig_003", "Rigs", 3, 3)};
    AIController::_deploy_hand(p, m);
    // mid(5) skips the units that were there before. New ones are added at the right end in the
    // order they are played.
    QCOMPARE(ids(p.board).mid(5), (QStringList{"rig_002", "rig_003"}));
    QCOMPARE(ids(p.hand), QStringList{"rig_001"});

    // An empty hand with no triple changes nothing.
    PlayerState q(2, "Bot");
    q.board = fillers(3);
    AIController::_deploy_hand(q, m);
    QCOMPARE(q.board.size(), 3);
}

void TestAiBoard::optimize_swaps_weakest_once()
{
    TestWorld t;
    t.w().database->store(make_card_file({{"neutral_100", "Neutral", 1}}));
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    // One copy counts as held by the AI, so selling it must bring the pool to 14.
    m.card_pool["neutral_100"] = 13;
    PlayerState p(1, "Bot");
    p.current_scrap = 0;
    p.board = fillers(7);
    p.board[0] = u("neutral_100", "Neutral", 0, 1); // the weakest
    // The other six are equal at 3/3 and have ids of their own, so the 0/1 unit is the single
    // weakest and no triple is possible.
    for (int i = 1; i < 7; ++i)
        p.board[i] = u(QStringLiteral("neutral_2%1").arg(i), "Neutral", 3, 3);
    // The first hand card only ties with the weakest unit; the second beats it.
    p.hand = {u("neutral_300", "Neutral", 0, 1), u("rig_002", "Rigs", 5, 5), u("rig_003", "Rigs", 6, 6)};
    // neutral_300 ties with the 0/1 unit and a tie is no reason to swap. rig_002 is the next card
    // and beats it, so it goes in. rig_003 would be stronger still, but hand order decides and one
    // call makes one swap.
    AIController::_optimize_board(p, m);
    QCOMPARE(p.board.size(), 7);
    QVERIFY(!ids(p.board).contains("neutral_100"));
    // The new unit stands at the end of the board, not in the place of the one sold.
    QCOMPARE(ids(p.board).last(), QString("rig_002"));
    QCOMPARE(ids(p.hand), (QStringList{"neutral_300", "rig_003"}));
    // The sale pays 1 Scrap and puts the copy back into the pool, 13 to 14. The swap leaves no
    // entry in the AI log.
    QCOMPARE(p.current_scrap, 1);
    QCOMPARE(m.card_pool.value("neutral_100"), 14);
    QVERIFY(p._ai_log.isEmpty());

    // Not full: nothing moves.
    p.board.removeLast();
    // With six units there is a free place, so selling would be a waste. Both cards stay in the
    // hand although rig_003 beats the whole board: filling places is the job of _deploy_hand.
    AIController::_optimize_board(p, m);
    QCOMPARE(p.hand.size(), 2);
}

// A brew goes to the unit with the highest attack plus health, unless alch_006 is on the board.
// The columns atk, hp and plating describe the brew, and doubled is the flag passed along with it.
void TestAiBoard::brews_data()
{
    QTest::addColumn<CardList>("board");
    QTest::addColumn<int>("atk");
    QTest::addColumn<int>("hp");
    QTest::addColumn<bool>("plating");
    QTest::addColumn<bool>("doubled");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("target_keywords");
    // b and c both add up to 6 and a to 4. b comes first and gets the +1/+1.
    QTest::newRow("highest stats, first among equals")
        << CardList{u("a", "Rigs", 2, 2), u("b", "Rigs", 3, 3), u("c", "Rigs", 4, 2)} << 1 << 1 << false << false
        << QStringList{"a 2/2", "b 4/4", "c 4/2"} << QStringList{};
    // alch_006 is chosen although rig_009 is far stronger, and it doubles what it gets: 1 + 2 * 2
    // = 5 attack.
    QTest::newRow("alch_006 favoured and doubled")
        << CardList{u("rig_009", "Rigs", 9, 9), u("alch_006", "The Apothecaries", 1, 1)} << 2 << 0 << false << false
        << QStringList{"rig_009 9/9", "alch_006 5/1"} << QStringList{};
    // The two reasons for doubling do not multiply. +1/+1 counts twice and gives 3/3; four times
    // would give 5/5. The flag comes from the caller.
    QTest::newRow("alch_006 with the double flag: still twice")
        << CardList{u("alch_006", "The Apothecaries", 1, 1), u("alch_016", "The Apothecaries", 1, 1)} << 1 << 1
        << false << true << QStringList{"alch_006 3/3", "alch_016 1/1"} << QStringList{};
    // The flag works on a plain unit as well: 2 + 2 * 3 = 8 health.
    QTest::newRow("double flag on any target")
        << CardList{u("a", "Rigs", 2, 2)} << 0 << 3 << false << true << QStringList{"a 2/8"} << QStringList{};
    // The stats still go up by 5/5, but the keyword list must not hold Plating twice.
    QTest::newRow("elixir adds no second Plating")
        << CardList{u("a", "Rigs", 2, 2, {"Plating"})} << 5 << 5 << true << false << QStringList{"a 7/7"}
        << QStringList{"Plating"};
    QTest::newRow("elixir gives Plating") << CardList{u("a", "Rigs", 2, 2, {"Guard"})} << 5 << 5 << true << false
                                          << QStringList{"a 7/7"} << QStringList{"Guard", "Plating"};
    // Both copies of alch_003 gain 1 health from a brew that went to another unit. They react to
    // the brewing itself, not to being the target.
    QTest::newRow("alch_003 grows on every brew")
        << CardList{u("a", "Rigs", 5, 5), u("alch_003", "The Apothecaries", 1, 1), u("alch_003", "The Apothecaries", 1, 1)}
        << 1 << 1 << false << false << QStringList{"a 6/6", "alch_003 1/2", "alch_003 1/2"} << QStringList{};
    // The brew goes to a, since 10 beats 2. alch_008 then gives +1/+1 to a random unit, and the
    // scripted 0.0 picks the first one, which here is alch_008 itself.
    QTest::newRow("alch_008 feeds a random unit")
        << CardList{u("alch_008", "The Apothecaries", 1, 1), u("a", "Rigs", 5, 5)} << 0 << 3 << false << false
        << QStringList{"alch_008 2/2", "a 5/8"} << QStringList{};
    // Without a unit there is no target, and the call must come back without touching the empty
    // list.
    QTest::newRow("empty board") << CardList{} << 1 << 1 << false << true << QStringList{} << QStringList{};
}

void TestAiBoard::brews()
{
    QFETCH(CardList, board);
    QFETCH(int, atk);
    QFETCH(int, hp);
    QFETCH(bool, plating);
    QFETCH(bool, doubled);
    QFETCH(QStringList, target_keywords);
    TestWorld t;
    t.w().rng.script({0.0}); // alch_008 picks the first unit
    PlayerState p(1, "Bot");
    p.board = board;
    AIController::_auto_apply_brew({atk, hp, plating}, p, doubled);
    QTEST(stats(p.board), "expected");
    // Only rows about Plating fill this column. They have one unit on the board, so looking at the
    // first is enough.
    if (!target_keywords.isEmpty()) {
        QCOMPARE(rec::keywords(p.board.first()), target_keywords);
    }
}

// The draw is scaled to four equal parts: 0.0, 0.3, 0.6 and 0.9 times 4 give 0, 1.2, 2.4 and 3.6,
// cut to 0 to 3. The scripted values are used up in order, so the four calls cover the four brews
// once.
void TestAiBoard::random_brew_is_one_of_four()
{
    TestWorld t;
    t.w().rng.script({0.0, 0.3, 0.6, 0.9});
    QCOMPARE(AIController::_random_brew_stats(), (AiBrew{1, 1, false}));
    QCOMPARE(AIController::_random_brew_stats(), (AiBrew{2, 0, false}));
    QCOMPARE(AIController::_random_brew_stats(), (AiBrew{0, 3, false}));
    QCOMPARE(AIController::_random_brew_stats(), (AiBrew{5, 5, true}));
}

// The last entry of the expected list stands for alch_005 itself, which is added behind the row's
// board. It stays without Poison in all three rows, even when there is no other unit left to give
// it to.
void TestAiBoard::poison_deployment_data()
{
    QTest::addColumn<CardList>("board");
    QTest::addColumn<QList<bool>>("poisoned");
    const CardList all_poisoned{u("a", "Rigs", 1, 1, {"Poison"}), u("b", "Rigs", 1, 1, {"Poison"})};
    QTest::newRow("every other unit has Poison") << all_poisoned << QList<bool>{true, true, false};
    QTest::newRow("the one without Poison gets it")
        << CardList{u("a", "Rigs", 1, 1, {"Poison"}), u("b", "Rigs", 1, 1)} << QList<bool>{true, true, false};
    QTest::newRow("alone on the board") << CardList{} << QList<bool>{false};
}

void TestAiBoard::poison_deployment()
{
    QFETCH(CardList, board);
    QFETCH(QList<bool>, poisoned);
    TestWorld t;
    PlayerState p(1, "Bot");
    p.board = board;
    const CardRecord deployed = u("alch_005", "The Apothecaries", 2, 2);
    // The unit must be on the board before its effect runs, as it is in play by then. The effect
    // has to leave it out when looking for a receiver.
    p.board.append(deployed);
    AIController::_apply_deployment_effects(p, deployed);
    QList<bool> got;
    for (const CardRecord& r : p.board)
        got.append(rec::keywords(r).contains("Poison"));
    QCOMPARE(got, poisoned);
}

// The effects are given as whole boards, so a unit that should gain nothing is checked along with
// the one that gains. Board order matters: neighbours and "first" are read from it.
void TestAiBoard::end_of_turn_data()
{
    QTest::addColumn<CardList>("board");
    QTest::addColumn<int>("scrap");
    QTest::addColumn<QStringList>("expected");
    // r1 is the first Rigs unit and has Plating, which raises the gain to +2/+1. rig_007 comes
    // later in line and gets nothing.
    QTest::newRow("rig_007 buffs the first Rigs unit only")
        << CardList{u("x", "The Pack", 1, 1), u("r1", "Rigs", 1, 1, {"Plating"}), u("rig_007", "Rigs", 1, 1)} << 0
        << QStringList{"x 1/1", "r1 3/2", "rig_007 1/1"};
    // rig_007 stands first here and therefore buffs itself. Without Plating the gain is +1/+1.
    QTest::newRow("rig_007 without Plating") << CardList{u("rig_007", "Rigs", 1, 1), u("r1", "Rigs", 1, 1)} << 0
                                             << QStringList{"rig_007 2/2", "r1 1/1"};
    // At the right end there is only a left neighbour. b gains +1/+1 and a is too far away.
    QTest::newRow("amp_009 at the end has one neighbour")
        << CardList{u("a", "Rigs", 1, 1), u("b", "Rigs", 1, 1), u("amp_009", "The Parish", 1, 1)} << 0
        << QStringList{"a 1/1", "b 2/2", "amp_009 1/1"};
    // The gain is +2 attack and goes to direct neighbours. e belongs to the right faction but is
    // two places away.
    QTest::newRow("volt_010 at the start, Drift only")
        << CardList{u("volt_010", "The Drift", 1, 1), u("d", "The Drift", 1, 1), u("e", "The Drift", 1, 1)} << 0
        << QStringList{"volt_010 1/1", "d 3/1", "e 1/1"};
    QTest::newRow("volt_010 skips other factions")
        << CardList{u("a", "Rigs", 1, 1), u("volt_010", "The Drift", 1, 1)} << 0 << QStringList{"a 1/1", "volt_010 1/1"};
    // The two rules look at opposite cases. With Scrap left syndicate_009 gains +2/+2, and with
    // none neutral_019 gains +3/+3 in the next row.
    QTest::newRow("scrap rules with 3 Scrap")
        << CardList{u("syndicate_009", "Syndicate", 1, 1), u("neutral_019", "Neutral", 1, 1)} << 3
        << QStringList{"syndicate_009 3/3", "neutral_019 1/1"};
    QTest::newRow("scrap rules with 0 Scrap")
        << CardList{u("syndicate_009", "Syndicate", 1, 1), u("neutral_019", "Neutral", 1, 1)} << 0
        << QStringList{"syndicate_009 1/1", "neutral_019 4/4"};
    // glacier_011 counts itself among the Thaw units, so both end at 2/3. neutral_002 is of
    // another faction and ends at 2/1.
    QTest::newRow("glacier_011 and neutral_002")
        << CardList{u("glacier_011", "The Thaw", 1, 1), u("t", "The Thaw", 1, 1), u("neutral_002", "Neutral", 1, 1)}
        << 0 << QStringList{"glacier_011 2/3", "t 2/3", "neutral_002 2/1"};
    // Two gains meet on neutral_002: +1/+1 from amp_009 beside it and 1 attack as in the row
    // above, so 1/1 becomes 3/2. Neither may be worked out from a copy of the old board and
    // overwrite the other.
    QTest::newRow("later rules see earlier changes")
        << CardList{u("neutral_002", "Neutral", 1, 1), u("amp_009", "The Parish", 1, 1)} << 0
        << QStringList{"neutral_002 3/2", "amp_009 1/1"};
    QTest::newRow("alch_010 without brews") << CardList{u("alch_010", "The Apothecaries", 1, 1)} << 0
                                            << QStringList{"alch_010 5/5"};
    // The brews add up to +2/+2 after doubling and go to alch_001, the first among equals.
    // alch_004 lacks the Brew keyword here and makes nothing, so the keyword decides and not the
    // id.
    QTest::newRow("brew units make their brews, doubled by alch_016")
        << CardList{u("alch_001", "The Apothecaries", 1, 1, {"Brew"}), u("alch_016", "The Apothecaries", 1, 1),
                    u("alch_011", "The Apothecaries", 1, 1, {"Brew"}), u("alch_004", "The Apothecaries", 1, 1)}
        << 0 << QStringList{"alch_001 3/3", "alch_016 1/1", "alch_011 1/1", "alch_004 1/1"};
    // The brews give +2/+0 and +0/+3, and both land on alch_004, the first of two equal units: 1/1
    // becomes 3/4.
    QTest::newRow("brews are made before any is given")
        << CardList{u("alch_004", "The Apothecaries", 1, 1, {"Brew"}), u("alch_007", "The Apothecaries", 1, 1, {"Brew"})}
        << 0 << QStringList{"alch_004 3/4", "alch_007 1/1"};
}

void TestAiBoard::end_of_turn()
{
    QFETCH(CardList, board);
    QFETCH(int, scrap);
    TestWorld t;
    PlayerState p(1, "Bot");
    p.board = board;
    p.current_scrap = scrap;
    AIController::_apply_end_of_turn_effects(p);
    QTEST(stats(p.board), "expected");
}

// A spell that is cast leaves the hand and adds one log entry; a spell that has to wait stays in
// the hand without an entry. The columns tokens and left check the two sides of this.
void TestAiBoard::spells_data()
{
    QTest::addColumn<int>("board_size");
    QTest::addColumn<QStringList>("spells");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("board_after");
    // spell_006 summons a unit and needs a free place. With seven units it is kept for later
    // instead of being wasted.
    QTest::newRow("flare on a full board waits")
        << 7 << QStringList{"spell_006"} << QStringList{} << QStringList{"spell_006"} << 7;
    QTest::newRow("flare at six units makes seven")
        << 6 << QStringList{"spell_006"} << QStringList{"Applied:SPELL_006"} << QStringList{} << 7;
    // The room is checked again for the second copy. The first one has filled the seventh place,
    // so the second stays in the hand.
    QTest::newRow("second flare waits once full")
        << 6 << QStringList{"spell_006", "spell_006"} << QStringList{"Applied:SPELL_006"}
        << QStringList{"spell_006"} << 7;
    // The brew card is passed over and does not block the spells behind it, which are cast from
    // left to right.
    QTest::newRow("brews are skipped, no-change spells cast in order")
        << 2 << QStringList{"brew_gunk", "spell_003", "spell_012"}
        << QStringList{"Applied:SPELL_003", "Applied:SPELL_012"} << QStringList{"brew_gunk"} << 2;
    // Even a spell that summons nothing is held back while there is no unit on the board.
    QTest::newRow("empty board casts nothing") << 0 << QStringList{"spell_013"} << QStringList{}
                                               << QStringList{"spell_013"} << 0;
}

void TestAiBoard::spells()
{
    QFETCH(int, board_size);
    QFETCH(QStringList, spells);
    TestWorld t;
    // The summoned unit is looked up in the card database, so token_005 has to be stored before
    // the spell is cast.
    t.w().database->store(make_card_file({}, {}, {"token_005"}));
    PlayerState p(1, "Bot");
    p.board = fillers(board_size);
    for (const QString& s : spells)
        p.spell_hand.append(spell(s));
    AIController::_apply_spells(p, *t.w().match);
    QTEST(p._ai_log, "tokens");
    QTEST(ids(p.spell_hand), "left");
    // QTEST needs the same type as the column, so the size is turned into an int.
    QTEST(int(p.board.size()), "board_after");
    // These rows are the ones that summon. The new unit stands last and carries is_temporary, the
    // mark for a unit that does not stay with the player.
    if (board_size == 6) {
        QCOMPARE(rec::id(p.board.last()), QString("token_005"));
        QVERIFY(rec::get_bool(p.board.last(), "is_temporary"));
    }
}

void TestAiBoard::black_market_never_kills_the_caster()
{
    TestWorld t;
    PlayerState p(1, "Bot");
    p.board = fillers(1);
    p.current_scrap = 0;
    // The spell costs 3 health and pays 2 Scrap. At exactly 3 it would bring the AI to 0, so it is
    // held back with no cost and no log entry.
    p.health = 3;
    p.spell_hand = {spell("spell_001")};
    AIController::_apply_spells(p, *t.w().match);
    QCOMPARE(p.health, 3);
    QVERIFY(p.is_alive);
    QCOMPARE(ids(p.spell_hand), QStringList{"spell_001"});
    QVERIFY(p._ai_log.isEmpty());

    // The same spell is still in the hand from the first call. One more health is enough: 4 - 3 =
    // 1, and now it is cast.
    p.health = 4;
    AIController::_apply_spells(p, *t.w().match);
    QCOMPARE(p.health, 1);
    QCOMPARE(p.current_scrap, 2);
    QCOMPARE(p._ai_log, QStringList{"Applied:SPELL_001"});
}

// The card file leaves two right answers, rig_001 and rig_002. feral_001 belongs to another
// faction and rig_003 is of tier 3, above the workshop level of 2. The checks therefore look at
// tier and faction and not at one id.
void TestAiBoard::discovered_unit_is_outside_the_pool()
{
    TestWorld t;
    QVariantMap file = make_card_file({{"rig_001", "Rigs", 2}, {"rig_002", "Rigs", 2}, {"feral_001", "The Pack", 2},
                                       {"rig_003", "Rigs", 3}});
    t.w().database->store(file);
    MatchManager& m = *t.w().match;
    m.active_factions = {"Rigs", "Neutral"};
    m.build_card_pool();
    // This is a copy with a value of its own, so later changes to the pool do not reach it.
    const QHash<QString, int> before = m.card_pool;
    PlayerState p(1, "Bot");
    p.workshop_level = 2;
    p.board = {u("rig_009", "Rigs", 1, 1)};
    p.spell_hand = {spell("spell_009")};
    AIController::_apply_spells(p, m);
    QCOMPARE(p.hand.size(), 1);
    QCOMPARE(rec::tier(p.hand.first()), 2);
    QCOMPARE(rec::faction(p.hand.first()), QString("Rigs"));
    // The whole pool is compared, so a copy taken from any card would show.
    QCOMPARE(m.card_pool, before);

    // Deployed and later sold, it puts no copy into the pool.
    m.card_pool[rec::id(p.hand.first())] -= 1;
    // The count was lowered by one just before this snapshot, so it is below its starting value. A
    // copy wrongly given back would raise it again and break the comparison at the end.
    const QHash<QString, int> held = m.card_pool;
    p.board = strong(6);
    // The very record made by the spell is moved to the board, so whatever it carries beyond its
    // stats goes along. A card built anew with u() would test something else.
    p.board.prepend(p.hand.takeFirst());
    // At 0/0 it is clearly the weakest of the seven units, so the 9/9 card in the hand makes the
    // AI sell it.
    p.board[0].insert("attack", 0);
    p.board[0].insert("health", 0);
    p.hand = {u("rig_004", "Rigs", 9, 9)};
    AIController::_optimize_board(p, m);
    QCOMPARE(m.card_pool, held);
}

void TestAiBoard::summoned_token_leaves_after_ai_fight()
{
    TestWorld t;
    t.w().database->store(make_card_file({}, {}, {"token_005"}));
    MatchManager& m = *t.w().match;
    // Two AI players are asked for, and they get the ids 1 and 2 used below.
    m.initialize_game({{"num_ai", 2}, {"factions", QStringList{"Rigs"}}});
    PlayerState* a = m.get_player(1);
    PlayerState* b = m.get_player(2);
    a->board = fillers(2);
    a->spell_hand = {spell("spell_006")};
    AIController::_apply_spells(*a, m);
    QCOMPARE(a->board.size(), 3);
    b->board = fillers(1);
    // The second board receives a copy of the summoned unit, mark included. Winner and loser are
    // thus both checked, whichever way the fight goes.
    b->board.append(a->board.last()); // both sides carry a summoned unit
    // The pairing is set by hand so that these two meet, without relying on how opponents are
    // drawn.
    m.pairings = {{1, 2}};
    m.resolve_ai_matches();
    // Only the summoned unit is gone. The ordinary units are all back after the fight, including
    // those that may have fallen in it.
    QCOMPARE(ids(a->board), (QStringList{"neutral_100", "neutral_101"}));
    QCOMPARE(ids(b->board), QStringList{"neutral_100"});
}

// Board building needs no window system either, so this test too runs on a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestAiBoard)
#include "test_ai_board.moc"

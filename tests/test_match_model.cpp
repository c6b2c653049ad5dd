// The player record and the match model: set-up from a run configuration,
// income, pairings (ghost boards, odd counts), AI fights, eliminations and
// placements, the shared pool and screen shake.

#include "core/cards/database.h"
#include "core/base/frame_tick.h"
#include "core/match/match_manager.h"
#include "core/base/signal_bus.h"
#include "services/network_manager.h"
#include "support/test_world.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Runs the match model step by step and checks its rules with small, countable numbers. Slots that
// need the model build a fresh TestWorld, start a run with initialize_game and then often
// overwrite boards, health or pairings by hand, so that one rule shows without chance. The last
// slot joins the steps in the order a round needs them: start_round, generate_pairings,
// resolve_ai_matches, check_eliminations. Player 0 is the human, whose fights resolve_ai_matches
// leaves alone; ids from 1 up are AI players.
CardRecord unit(const QString& id, int atk, int hp, int tier = 1)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), id}, {QStringLiteral("attack"), atk},
            {QStringLiteral("health"), hp}, {QStringLiteral("tier"), tier}};
}

// One unit each of tier 1, 4 and 6 lets the tests see that the number of pooled copies depends on
// the tier: 14, 8 and 4. The spell and the token are there to show that the first kind is pooled
// and the second is not.
void load_small_catalogue(World& w)
{
    w.database->store(make_card_file({{QStringLiteral("feral_001"), QStringLiteral("The Pack"), 1},
                                      {QStringLiteral("rig_004"), QStringLiteral("Rigs"), 4},
                                      {QStringLiteral("neutral_020"), QStringLiteral("Neutral"), 6}},
                                     {QStringLiteral("spell_001")}, {QStringLiteral("token_001")}));
}
} // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data runs
// first, and the slot it is named after then runs once for each row, so the two names must stay in
// step.
class TestMatchModel : public QObject
{
    Q_OBJECT
private slots:
    void player_record_results_data();
    void player_record_results();
    void income_data();
    void income();

    void initialize_from_config_data();
    void initialize_from_config();
    void characters_and_scrappers();
    void fallback_characters_when_file_missing();

    void pairings_even_and_odd();
    void ghost_pairing();
    void ai_fights_data();
    void ai_fights();
    void ai_fights_skipped_online();
    void one_fight_units_last_the_round_data();
    void one_fight_units_last_the_round();
    void eliminations_share_placement();
    void human_result_against_dead_opponent();

    void pool_limits();
    void per_player_limit_data();
    void per_player_limit();
    void trauma_data();
    void trauma();

    void whole_match_to_one_winner();
};

// History is a window of three results, while wins count the whole run. W, L, W, W drops the first
// W from the history but still gives 3 wins; the streak is 2 because the L broke it.
void TestMatchModel::player_record_results_data()
{
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<int>("wins");
    QTest::addColumn<int>("streak");
    QTest::newRow("keeps last three") << QStringList{"W", "L", "W", "W"} << QStringList{"L", "W", "W"} << 3 << 2;
    QTest::newRow("draw resets streak") << QStringList{"W", "W", "D"} << QStringList{"W", "W", "D"} << 2 << 0;
    QTest::newRow("loss resets streak") << QStringList{"W", "L"} << QStringList{"W", "L"} << 1 << 0;
}

void TestMatchModel::player_record_results()
{
    QFETCH(QStringList, results);
    PlayerState p(1, QStringLiteral("A"));
    for (const QString& r : results)
        p.record_result(r);
    // QTEST takes the expected value from the named column of the current row, so that column
    // needs no QFETCH. Its type must be exactly that of the checked expression.
    QTEST(p.match_history, "history");
    QFETCH(int, wins);
    QFETCH(int, streak);
    QCOMPARE(p.total_wins, wins);
    QCOMPARE(p.win_streak, streak);
}

// Scrap is the round plus 2, held at 10: round 1 gives 3, round 4 gives 6, and round 9 would give
// 11 but stops at 10. Each income also takes 1 off the upgrade cost, which stops at 0.
void TestMatchModel::income_data()
{
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("cost_before");
    QTest::addColumn<int>("scrap");
    QTest::addColumn<int>("cost_after");
    QTest::newRow("round 1") << 1 << 1 << 5 << 3 << 4;
    QTest::newRow("round 9 caps at 10") << 9 << 2 << 7 << 10 << 6;
    QTest::newRow("level 6 keeps its cost") << 4 << 6 << 0 << 6 << 0;
    QTest::newRow("cost never below 0") << 3 << 3 << 0 << 5 << 0;
}

void TestMatchModel::income()
{
    QFETCH(int, round);
    QFETCH(int, level);
    QFETCH(int, cost_before);
    PlayerState p;
    p.workshop_level = level;
    p.upgrade_cost = cost_before;
    // One scrap is left over from before. Income replaces it instead of adding to it, so round 1
    // must end with 3 and not 4.
    p.current_scrap = 1;
    p.give_income(round);
    QTEST(p.max_scrap, "scrap");
    QTEST(p.current_scrap, "scrap");
    QTEST(p.upgrade_cost, "cost_after");
}

// The expected player count is one more than num_ai, because the human is always seated. The cost
// column is the price of the next workshop level: 5 at level 1, 8 at level 3 and 0 at level 6,
// where there is no further level.
void TestMatchModel::initialize_from_config_data()
{
    QTest::addColumn<QVariantMap>("config");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("cost");
    QTest::addColumn<int>("factions");
    QTest::newRow("defaults") << QVariantMap{} << 8 << 30 << 1 << 5 << 7;
    // Three AI players and the human make 4. Three factions are named but 4 become active, since
    // Neutral joins any selection.
    QTest::newRow("custom run") << QVariantMap{{"num_ai", 3}, {"health", 15}, {"workshop_level", 3},
                                               {"factions", QStringList{"Rigs", "The Hive", "The Thaw"}}}
                                << 4 << 15 << 3 << 8 << 4;
    QTest::newRow("level 6 has nothing to buy") << QVariantMap{{"workshop_level", 6}} << 8 << 30 << 6 << 0 << 7;
    // Values that cannot work are clamped.
    QTest::newRow("health 0 starts alive") << QVariantMap{{"health", 0}} << 8 << 1 << 1 << 5 << 7;
    QTest::newRow("level 9 becomes 6") << QVariantMap{{"workshop_level", 9}} << 8 << 30 << 6 << 0 << 7;
    QTest::newRow("level 0 becomes 1") << QVariantMap{{"workshop_level", 0}} << 8 << 30 << 1 << 5 << 7;
    // A count of -3 is taken as no AI players at all, which leaves the human alone.
    QTest::newRow("negative AI count") << QVariantMap{{"num_ai", -3}} << 1 << 30 << 1 << 5 << 7;
    QTest::newRow("Neutral not doubled") << QVariantMap{{"factions", QStringList{"Rigs", "Neutral"}}} << 8 << 30
                                         << 1 << 5 << 2;
}

// The catalogue is stored before initialize_game runs, because the pool checked at the end is made
// up of its cards.
void TestMatchModel::initialize_from_config()
{
    TestWorld t;
    load_small_catalogue(t.w());
    t.w().match->load_ai_characters(QString()); // the fallback seven
    QFETCH(QVariantMap, config);
    t.w().match->initialize_game(config);
    MatchManager& m = *t.w().match;
    // The size is cast to int because QTEST looks the column up by the type of the value given,
    // and a qsizetype would not match an int column.
    QTEST(int(m.players.size()), "players");
    for (const PlayerPtr& p : m.players) {
        QTEST(p->health, "health");
        QTEST(p->workshop_level, "level");
        QTEST(p->upgrade_cost, "cost");
        QVERIFY(p->is_alive);
    }
    QTEST(int(m.active_factions.size()), "factions");
    QVERIFY(m.active_factions.contains(QStringLiteral("Neutral")));
    // Set-up leaves the round at 0; the first start_round makes it 1.
    QCOMPARE(m.current_round, 0);
    QCOMPARE(m.card_pool.size(), 4); // three units and one spell; tokens are not pooled
    QCOMPARE(m.card_pool.value(QStringLiteral("rig_004")), 8);
    QCOMPARE(m.card_pool.value(QStringLiteral("neutral_020")), 4);
}

// Two characters are given for four AI seats. Seats 1 and 2 take them in order, and seats 3 and 4
// become Scrappers with an empty personality. A character that lacks a field gets a default: a
// name made from its seat, the balanced profile, an adaptability of 0.4.
void TestMatchModel::characters_and_scrappers()
{
    TestWorld t;
    load_small_catalogue(t.w());
    QVariantList chars{QVariantMap{{"name", "Grit"}, {"title", "the Bold"}, {"aggression", 0.9}},
                       QVariantMap{{"archetype", "tempo"}}};
    // Set-up has to work with no network object at all, so the pointer is cleared before the run
    // starts.
    t.w().network = nullptr;
    t.w().match->initialize_game({{"num_ai", 4}, {"characters", chars}, {"scrap", 6}});
    const MatchManager& m = *t.w().match;
    QCOMPARE(m.players.size(), 5);
    QCOMPARE(m.get_human()->player_name, QStringLiteral("You"));
    QCOMPARE(m.get_player(1)->player_name, QStringLiteral("Grit"));
    QCOMPARE(m.get_player(1)->title, QStringLiteral("the Bold"));
    QCOMPARE(m.get_player(1)->personality.value("aggression").toDouble(), 0.9);
    QCOMPARE(m.get_player(1)->personality.value("phase_profile").toString(), QStringLiteral("balanced"));
    QCOMPARE(m.get_player(2)->player_name, QStringLiteral("AI 2"));
    QCOMPARE(m.get_player(2)->personality.value("adaptability").toDouble(), 0.4);
    QCOMPARE(m.get_player(3)->player_name, QStringLiteral("Scrapper 3"));
    QVERIFY(m.get_player(4)->personality.isEmpty());
    // The configured scrap sets both the amount in hand and the maximum, for AI players as well.
    QCOMPARE(m.get_player(4)->current_scrap, 6);
    QCOMPARE(m.get_player(4)->max_scrap, 6);
}

// Two different failures are told apart. A file that can't be opened gives the seven built-in
// characters and a log line; a file that opens but holds an object instead of an array gives an
// empty list.
void TestMatchModel::fallback_characters_when_file_missing()
{
    TestWorld t;
    t.w().match->load_ai_characters(t.data_dir.filePath(QStringLiteral("nope.json")));
    QVERIFY(t.w().log.contains(QStringLiteral("MatchManager: Could not load ai_characters.json, using fallback names")));
    QStringList names;
    for (const QVariant& c : t.w().match->ai_characters)
        names << c.toMap().value("name").toString();
    QCOMPARE(names, (QStringList{"Rusty", "Magnolia", "Fernwood", "Tinkerbelle", "Quennel", "Professor Vex",
                                 "Shiverfang"}));

    // A file that is not an array leaves no characters: every AI is a Scrapper.
    QFile f(t.data_dir.filePath(QStringLiteral("bad.json")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\"name\": \"x\"}");
    // Closing flushes the buffered bytes. Without it the loader, which opens the file again by
    // name, could find it still empty.
    f.close();
    t.w().match->load_ai_characters(f.fileName());
    QVERIFY(t.w().match->ai_characters.isEmpty());
    // The configuration names no characters here, so the seats are filled from ai_characters,
    // which is empty by now.
    t.w().match->initialize_game({{"num_ai", 2}});
    QCOMPARE(t.w().match->get_player(1)->player_name, QStringLiteral("Scrapper 1"));
}

void TestMatchModel::pairings_even_and_odd()
{
    TestWorld t(7);
    t.w().match->load_ai_characters(QString());
    QSignalSpy spy(t.w().bus, &SignalBus::pairings_generated);

    t.w().match->initialize_game({});
    t.w().match->generate_pairings();
    QCOMPARE(t.w().match->pairings.size(), 4);
    QSet<int> seen;
    // Opponents must point at each other. With four pairs there are eight places, so eight
    // different ids in the set also prove that nobody is drawn twice.
    for (const auto& pair : t.w().match->pairings) {
        seen.insert(pair[0]);
        seen.insert(pair[1]);
        QCOMPARE(t.w().match->get_player(pair[0])->current_opponent_id, pair[1]);
        QCOMPARE(t.w().match->get_player(pair[1])->current_opponent_id, pair[0]);
    }
    QCOMPARE(seen.size(), 8);
    QCOMPARE(spy.count(), 1);

    // Odd count and nobody dead: the leftover fights a random other living
    // player, who so stands in two pairs.
    t.w().match->initialize_game({{"num_ai", 4}});
    t.w().match->generate_pairings();
    const auto& pairs = t.w().match->pairings;
    // Five players need three pairs, which have six places, so exactly one id has to occur twice.
    QCOMPARE(pairs.size(), 3);
    QVERIFY(pairs[2][0] != pairs[2][1]);
    // The second id of the last pair is the player who stands in. It is counted over all pairs:
    // once with its own partner and once against the leftover.
    int appearances = 0;
    for (const auto& pair : pairs)
        appearances += pair.count(pairs[2][1]);
    QCOMPARE(appearances, 2);

    // Alone: paired with itself.
    t.w().match->initialize_game({{"num_ai", 0}});
    t.w().match->generate_pairings();
    QCOMPARE(t.w().match->pairings, (QList<QList<int>>{{0, 0}}));
}

// Five living players are an odd number, so one of them meets the board of a dead player. The
// deaths are written straight into the fields, which fixes the order in which players went out
// without playing any rounds.
void TestMatchModel::ghost_pairing()
{
    TestWorld t(11);
    t.w().match->load_ai_characters(QString());
    MatchManager& m = *t.w().match;
    m.initialize_game({});
    // Player 5 died most recently (placement 8 would be first out; 7 newer).
    m.get_player(5)->is_alive = false;
    m.get_player(5)->placement = 8;
    m.get_player(5)->board = {unit("x", 1, 1)};
    m.get_player(6)->is_alive = false;
    m.get_player(6)->placement = 7;
    m.get_player(6)->board = {unit("y", 1, 1)};
    m.get_player(7)->is_alive = false; // dead without a board: no ghost
    m.get_player(7)->placement = 6;
    // Lowest health among the living fights the ghost board.
    for (int id : {0, 1, 2, 3, 4})
        m.get_player(id)->health = 20;
    m.get_player(3)->health = 4;
    m.generate_pairings();
    const auto& pairs = m.pairings;
    QCOMPARE(pairs.size(), 3);
    // A smaller placement means a later death, so player 6 (placement 7) is preferred to player 5
    // (placement 8). Player 7 went out later still, but has no board to lend. The ghost pair
    // stands last, with the living player first.
    QCOMPARE(pairs.last(), (QList<int>{3, 6}));
    // The four players left over must fill the other two pairs among themselves, without the ghost
    // and without player 3.
    QSet<int> living;
    for (qsizetype i = 0; i < pairs.size() - 1; ++i)
        for (int id : pairs[i])
            living.insert(id);
    QCOMPARE(living, (QSet<int>{0, 1, 2, 4}));
    QCOMPARE(m.get_player(3)->current_opponent_id, 6);
    QCOMPARE(m.get_player(6)->current_opponent_id, 3);
}

// Strength is attack plus health summed over the board: 3+3+2+2 = 10 beats 1+1 = 2. The loser
// takes the sum of the winner's tiers, 2+3 = 5, and drops from 30 to 25. In the last row the
// winner's tier sum is 0, so the minimum of 1 applies and 29 is left.
void TestMatchModel::ai_fights_data()
{
    QTest::addColumn<CardList>("board_a");
    QTest::addColumn<CardList>("board_b");
    QTest::addColumn<int>("health_a");
    QTest::addColumn<int>("health_b");
    QTest::newRow("stronger wins, tier sum damage")
        << CardList{unit("a", 3, 3, 2), unit("b", 2, 2, 3)} << CardList{unit("c", 1, 1, 1)} << 30 << 25;
    QTest::newRow("equal strength, no damage") << CardList{unit("a", 2, 2)} << CardList{unit("b", 1, 3)} << 30 << 30;
    QTest::newRow("empty board takes at least 1") << CardList{} << CardList{unit("t", 0, 1, 0)} << 29 << 30;
}

void TestMatchModel::ai_fights()
{
    TestWorld t;
    MatchManager& m = *t.w().match;
    m.initialize_game({{"num_ai", 2}, {"characters", QVariantList{QVariantMap{}, QVariantMap{}}}});
    QFETCH(CardList, board_a);
    QFETCH(CardList, board_b);
    m.get_player(1)->board = board_a;
    m.get_player(2)->board = board_b;
    // Setting the pairs by hand fixes who fights whom. The second pair holds the human and must be
    // passed over, which also means player 1 can't lose health there.
    m.pairings = {{1, 2}, {0, 1}};
    m.resolve_ai_matches();
    QTEST(m.get_player(1)->health, "health_a");
    QTEST(m.get_player(2)->health, "health_b");
    QCOMPARE(m.get_human()->health, 30); // the human's fight is played on screen
    // Fights between AI players change health but write nothing into the match history.
    QVERIFY(m.get_player(1)->match_history.isEmpty());
}

// Player 1 has a 5/5 unit and player 2 an empty board, so a resolved fight would cost player 2 at
// least 1 health. That it stays at 30 shows that a set room code keeps the fights from being
// worked out locally.
void TestMatchModel::ai_fights_skipped_online()
{
    TestWorld t(1, true);
    MatchManager& m = *t.w().match;
    m.initialize_game({{"num_ai", 2}});
    m.get_player(1)->board = {unit("a", 5, 5)};
    m.pairings = {{1, 2}};
    t.services->network->current_room_code = QStringLiteral("ROOM42");
    m.resolve_ai_matches();
    QCOMPARE(m.get_player(2)->health, 30);
}

void TestMatchModel::one_fight_units_last_the_round_data()
{
    // Player 1 holds a Rescue-Bot summoned for this round: with it its
    // board (12) beats a 3/3 board (6), without it (2) it loses.
    QTest::addColumn<QList<QList<int>>>("pairs");
    QTest::addColumn<bool>("two_dead");
    QTest::addColumn<QList<int>>("health"); // of players 1, 2 and 3 after the fights
    QTest::addColumn<bool>("bot_stays");    // for the fight with the human still to come
    // The unit must last through both fights. Each is won 12 to 6, and the two tier 1 units deal
    // 2, so players 2 and 3 end at 28. If it left after the first fight, player 1 would lose the
    // second 2 to 6 and fall below 30.
    QTest::newRow("two fights against AI players")
        << QList<QList<int>>{{1, 2}, {3, 1}} << false << QList<int>{30, 28, 28} << false;
    // Player 1 still has to meet the human this round, so the unit must stay on the board after
    // the AI fights are done.
    QTest::newRow("an AI fight, then the human's fight")
        << QList<QList<int>>{{2, 1}, {0, 1}} << false << QList<int>{30, 28, 30} << true;
    // Beating a ghost costs the dead player nothing: its health stays at 1. Player 3 is paired
    // with the human and keeps its 30. Player 1 has no fight left, so its unit goes.
    QTest::newRow("a fight against a ghost board")
        << QList<QList<int>>{{3, 0}, {1, 2}} << true << QList<int>{30, 1, 30} << false;
}

void TestMatchModel::one_fight_units_last_the_round()
{
    QFETCH(QList<QList<int>>, pairs);
    QFETCH(bool, two_dead);
    QFETCH(QList<int>, health);
    QFETCH(bool, bot_stays);
    TestWorld t;
    MatchManager& m = *t.w().match;
    m.initialize_game({{"num_ai", 3}});
    CardRecord bot = unit("token_005", 5, 5);
    // This flag is what sets the unit apart from the plain 1/1 beside it, which stays on the board
    // in each case.
    bot.insert("is_temporary", true);
    m.get_player(1)->board = {unit("a", 1, 1), bot};
    m.get_player(2)->board = {unit("b", 3, 3)};
    m.get_player(3)->board = {unit("c", 3, 3)};
    if (two_dead) {
        // Player 2 is out; its board stays as a ghost that nobody settles.
        m.get_player(2)->health = 1;
        m.get_player(2)->is_alive = false;
    }
    m.pairings = pairs;
    m.resolve_ai_matches();
    QCOMPARE((QList<int>{m.get_player(1)->health, m.get_player(2)->health, m.get_player(3)->health}), health);
    QCOMPARE(m.get_player(1)->board.size(), bot_stays ? 2 : 1);
    // The clean-up takes temporary units only, so the board of player 2 is whole whether it lost
    // or served as a ghost.
    QCOMPARE(m.get_player(2)->board.size(), 1);
}

// Three of seven players fall in the same check. Four are left alive, so all three get place 5,
// one worse than the number of survivors, whatever order they are visited in.
void TestMatchModel::eliminations_share_placement()
{
    TestWorld t;
    MatchManager& m = *t.w().match;
    m.initialize_game({{"num_ai", 6}});
    m.current_round = 5;
    QSignalSpy spy(t.w().bus, &SignalBus::player_eliminated);
    QList<int> placements_heard;
    // The placement is read inside the handler, not afterwards, so this fails if the signal goes
    // out before the placement is written.
    connect(t.w().bus, &SignalBus::player_eliminated, this,
            [&](PlayerState* p) { placements_heard << p->placement; });
    for (int id : {2, 4, 6})
        m.get_player(id)->take_damage(99);
    m.check_eliminations();
    QCOMPARE(spy.count(), 3);
    QCOMPARE(placements_heard, (QList<int>{5, 5, 5}));
    QCOMPARE(m.get_player(4)->elimination_round, 5);
    m.check_eliminations(); // already placed: nothing again
    QCOMPARE(spy.count(), 3);
    QVERIFY(t.w().log.contains(QStringLiteral("AI 2 eliminated! Placement: 5")) ||
            t.w().log.contains(QStringLiteral(" eliminated! Placement: 5")));
}

// One call records the result for the human and the opposite result for the opponent, but only if
// that opponent is still in the match. Player 1 has lost all 30 health and gets no entry; player 2
// lives, so the human's L becomes its W.
void TestMatchModel::human_result_against_dead_opponent()
{
    TestWorld t;
    MatchManager& m = *t.w().match;
    m.initialize_game({{"num_ai", 2}});
    m.get_human()->current_opponent_id = 1;
    m.get_player(1)->take_damage(30);
    m.record_human_result(QStringLiteral("W"));
    QCOMPARE(m.get_human()->match_history, QStringList{"W"});
    QVERIFY(m.get_player(1)->match_history.isEmpty());

    m.get_human()->current_opponent_id = 2;
    m.record_human_result(QStringLiteral("L"));
    QCOMPARE(m.get_player(2)->match_history, QStringList{"W"});
}

// The pool count of a card stays between 0 and its starting number. Tier 6 starts at 4, so the
// fifth take changes nothing; tier 1 starts at 14, so returning a copy that was never taken leaves
// 14.
void TestMatchModel::pool_limits()
{
    TestWorld t;
    load_small_catalogue(t.w());
    MatchManager& m = *t.w().match;
    m.initialize_game({});
    const CardList all = t.w().database->all_cards;
    for (int i = 0; i < 4; ++i)
        m.take_from_pool(QStringLiteral("neutral_020"));
    m.take_from_pool(QStringLiteral("neutral_020")); // not below 0
    QCOMPARE(m.card_pool.value("neutral_020"), 0);
    // With neutral_020 used up, two units remain on offer. An empty count must take a card out of
    // the offer even though the catalogue still lists it.
    const CardList offered = m.get_available_from_pool(all);
    QCOMPARE(offered.size(), 2);
    for (const CardRecord& r : offered)
        QVERIFY(rec::id(r) != QStringLiteral("neutral_020"));
    // Returning at the maximum keeps the maximum.
    m.return_to_pool(QStringLiteral("feral_001"));
    QCOMPARE(m.card_pool.value("feral_001"), 14);
    // Ids that are not pooled are ignored and never offered.
    m.return_to_pool(QStringLiteral("token_001"));
    QVERIFY(!m.card_pool.contains("token_001"));
    QVERIFY(m.get_available_from_pool({t.w().database->get_token_by_id("token_001")}).isEmpty());
}

// The limit counts copies of the same card: none up to tier 3 (20 held is still fine), two at
// tiers 4 and 5, one at tier 6. The check asks about one more copy, so holding the full number
// already refuses.
void TestMatchModel::per_player_limit_data()
{
    QTest::addColumn<int>("tier");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("tier 3 any number") << 3 << 20 << true;
    QTest::newRow("tier 4 one held") << 4 << 1 << true;
    QTest::newRow("tier 4 two held") << 4 << 2 << false;
    QTest::newRow("tier 5 two held") << 5 << 2 << false;
    QTest::newRow("tier 6 none held") << 6 << 0 << true;
    QTest::newRow("tier 6 one held") << 6 << 1 << false;
}

void TestMatchModel::per_player_limit()
{
    TestWorld t;
    QFETCH(int, tier);
    QFETCH(int, held);
    QStringList ids;
    for (int i = 0; i < held; ++i)
        ids << QStringLiteral("rig_004");
    // A different card is always held as well. It must not count towards the limit, or the row
    // with tier 6 and none held would be refused.
    ids << QStringLiteral("rig_005");
    // The tier is passed in, not looked up, so one id serves all rows and no catalogue is loaded.
    QTEST(t.w().match->can_player_acquire(QStringLiteral("rig_004"), tier, ids), "allowed");
}

// Trauma is damage divided by 30, raised to the power 2.5, then kept between 0.1 and 1. For 15
// damage that is 0.5 to the power 2.5, about 0.18; 45 would go above 1 and is cut to 1.
void TestMatchModel::trauma_data()
{
    QTest::addColumn<double>("damage");
    QTest::addColumn<double>("expected");
    QTest::newRow("no damage adds 0.1") << 0.0 << 0.1;
    QTest::newRow("15 damage") << 15.0 << std::pow(0.5, 2.5);
    QTest::newRow("30 fills it") << 30.0 << 1.0;
    QTest::newRow("more than 30 fills it") << 45.0 << 1.0;
}

void TestMatchModel::trauma()
{
    TestWorld t;
    QFETCH(double, damage);
    t.w().match->apply_damage_trauma(damage);
    QTEST(t.w().match->trauma, "expected");
    // A zero offset is accepted only while the test clock stands at 0.
    QVERIFY(!t.w().match->get_shake_offset().isNull() || t.clock.msec() == 0);
    // Frames wear it off at 1.5 per second; a full trauma is gone in 0.67 s.
    t.w().frames->tick(0.7);
    // A full trauma would fall to 1 - 0.7 × 1.5 = -0.05. The exact 0.0 shows that the decay stops
    // at zero, and with no trauma the screen must rest at its true position.
    QCOMPARE(t.w().match->trauma, 0.0);
    QCOMPARE(t.w().match->get_shake_offset(), QPointF(0, 0));
}

// Plays rounds in a loop until one player is left, then checks the placements as a whole and not
// against a fixed result, because the pairings are drawn at random.
void TestMatchModel::whole_match_to_one_winner()
{
    TestWorld t(2024);
    load_small_catalogue(t.w());
    t.w().match->load_ai_characters(QString());
    MatchManager& m = *t.w().match;
    m.initialize_game({});
    // Seeded boards of different strength: player i has i units.
    m.get_human()->is_alive = true;
    // Unit k has attack 1+k and health 2, so each board is stronger than the one before: 3 for
    // player 1, 7 for player 2, 12 for player 3. Different strengths mean that fights between two
    // AI boards have a loser, so health goes down and the match can end.
    for (int id = 1; id <= 7; ++id) {
        CardList board;
        for (int k = 0; k < id; ++k)
            board << unit(QStringLiteral("u%1").arg(k), 1 + k, 2, 1 + (k % 3));
        m.get_player(id)->board = board;
    }
    QList<int> heard;
    // The handler gathers its verdict in a flag because a failing QVERIFY returns only from the
    // function it stands in. Inside the lambda it would not stop the test.
    bool placement_rule_held = true;
    connect(t.w().bus, &SignalBus::player_eliminated, this, [&](PlayerState* p) {
        heard << p->placement;
        // Placed one worse than the number still alive, after the placement was written.
        placement_rule_held = placement_rule_held && p->placement == m.count_alive() + 1;
    });

    int rounds = 0;
    // The limit of 200 rounds turns a match that never ends into a failed check below instead of a
    // hanging test.
    while (!m.is_game_over() && rounds < 200) {
        m.start_round();
        m.generate_pairings();
        m.generate_pairings(); // the draw at combat start decides the fights
        m.resolve_ai_matches();
        // The human's fight stands in for the screen: it loses 4 each round.
        if (m.get_human()->is_alive)
            m.get_human()->take_damage(4);
        // Eliminations come after all damage of the round, the human's included, so that everyone
        // who falls in the same round shares a place.
        m.check_eliminations();
        ++rounds;
    }
    QVERIFY(m.is_game_over());
    PlayerState* winner = m.get_winner();
    QVERIFY(winner);
    QCOMPARE(winner->placement, 1);
    QList<int> placements;
    for (const PlayerPtr& p : m.players)
        placements << p->placement;
    std::sort(placements.begin(), placements.end());
    // Every player is placed, the winner alone at 1; shared places skip the next.
    QCOMPARE(placements.first(), 1);
    QCOMPARE(placements.count(1), 1);
    // Eight players give seven announcements: the winner gets place 1 without being reported as
    // eliminated.
    QCOMPARE(heard.size(), 7);
    for (int p : heard)
        QVERIFY(p >= 2 && p <= 8);
    QVERIFY(placement_rule_held);
    // Read from last to first the places must rise, so a later death never gets a worse place than
    // an earlier one. Equal neighbours are allowed for shared places.
    QVERIFY(std::is_sorted(heard.rbegin(), heard.rend()));
    QCOMPARE(m.current_round, rounds);
    // From 30 health at 4 a round, the human is out after the eighth round, since 8 × 4 = 32.
    QVERIFY(m.get_human()->placement > 1); // the human loses 4 a round
}

// The model needs no widgets, so an application object without a GUI is enough. The moc include
// has to follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMatchModel)
#include "test_match_model.moc"

// Targeting and discover prompts: answers, time-outs, replacement, owners
// that are gone, and prompts still open when the ready countdown ends.

#include "match_test_fixture.h"

#include <QTest>

// The cases share one way of working: a fresh MatchFixture, prompts opened on its game manager,
// and time moved by hand with tick. Prompts take their time limit in seconds while tick counts
// milliseconds, so 6.0 runs out at 6'000. Answers land in locals that the callbacks capture by
// reference, and a counter beside them shows a second answer or a missing one.
class TestPrompts : public QObject
{
    Q_OBJECT
private slots:
    void targeting_timeout_choice_data();
    void targeting_timeout_choice();
    void click_answers_once();
    void replaced_request_never_answers();
    void owner_gone_skips_the_callback();
    void discover_by_click_and_by_timeout();
    void prompts_open_at_countdown_end_are_settled_then();
    void ordinal_data();
    void ordinal();
};

void TestPrompts::targeting_timeout_choice_data()
{
    QTest::addColumn<QList<int>>("sums"); // attack (health 1) of each other unit; source first
    QTest::addColumn<int>("chosen");      // index among the others, -1 none
    QTest::newRow("lowest") << QList<int>{5, 2, 7} << 1;
    // Two equal sums of 3: the earlier unit on the board, index 0, wins.
    QTest::newRow("tie goes left") << QList<int>{3, 3} << 0;
    QTest::newRow("only the source") << QList<int>{} << -1;
    // The only candidate is not taken even though nothing else competes, so a very high sum rules
    // a unit out instead of just ranking it last.
    QTest::newRow("huge sums never compete") << QList<int>{1200} << -1;
}

void TestPrompts::targeting_timeout_choice()
{
    QFETCH(QList<int>, sums);
    QFETCH(int, chosen);
    MatchFixture m;
    // The source is 0/1, a sum of 1 and lower than the other sums in the table. If it were not
    // left out of the choice, it would win every row.
    MinionCard* source = m.put(m.gm->player_board, unit_record("bloom_009", 2, "The Grove", 0, 1));
    QList<MinionCard*> others;
    // The sum is split as attack s - 1 and health 1, so 5 becomes a 4/1 unit. The order in the
    // list is also the order on the board.
    for (int s : sums)
        others << m.put(m.gm->player_board, unit_record("rig_100", 1, "Rigs", s - 1, 1));
    MinionCard* got = nullptr;
    int calls = 0;
    m.gm->start_targeting(source, "Select a unit for Rot-Feeder to devour",
                          [&](MinionCard* u) { got = u; ++calls; }, 6.0);
    QVERIFY(m.gm->is_targeting);
    QVERIFY(m.presenter.calls.contains("prompt:Select a unit for Rot-Feeder to devour"));
    // One millisecond short of the 6.0 seconds, so the next tick of 1 is the one that ends the
    // request.
    m.tick(5'999);
    QVERIFY(m.gm->is_targeting);
    m.tick(1);
    QVERIFY(!m.gm->is_targeting);
    QVERIFY(m.gm->targeting_source.isNull());
    QVERIFY(m.presenter.calls.contains("prompt:hide"));
    // Without a candidate the callback is not called at all. The counter is needed to see this,
    // because a call with null would leave got null as well.
    QCOMPARE(calls, chosen >= 0 ? 1 : 0);
    QCOMPARE(got, chosen >= 0 ? others.at(chosen) : nullptr);
}

void TestPrompts::click_answers_once()
{
    MatchFixture m;
    MinionCard* source = m.put(m.gm->player_board, unit_record("bloom_009", 2));
    MinionCard* target = m.put(m.gm->player_board, unit_record("rig_100", 1, "Rigs", 9, 9));
    m.put(m.gm->player_board, unit_record("rig_101", 1));
    int calls = 0;
    MinionCard* got = nullptr;
    m.gm->start_targeting(source, "pick", [&](MinionCard* u) { got = u; ++calls; });
    // The source itself does not answer.
    QVERIFY(!source->handle_left_press());
    QVERIFY(m.gm->is_targeting);
    QVERIFY(target->handle_left_press());
    QCOMPARE(got, target);
    // Its time-out later does nothing, also with a second request open, which
    // keeps its own full time.
    int second = 0;
    m.tick(3'000);
    m.gm->start_targeting(source, "again", [&](MinionCard*) { ++second; });
    // Now 5.5 s have passed since the first request and 2.5 s since the second. A request opened
    // without a time runs out within 5 s, as the last tick shows, so the first one's limit has
    // gone by here and must not settle the second.
    m.tick(2'500);
    QCOMPARE(calls, 1);
    QCOMPARE(second, 0);
    QVERIFY(m.gm->is_targeting);
    m.tick(2'500);
    QCOMPARE(second, 1);
    QCOMPARE(calls, 1);
}

void TestPrompts::replaced_request_never_answers()
{
    MatchFixture m;
    MinionCard* first = m.put(m.gm->player_board, unit_record("bloom_009", 2));
    MinionCard* second = m.put(m.gm->player_board, unit_record("bloom_009", 2));
    MinionCard* prey = m.put(m.gm->player_board, unit_record("rig_100", 1));
    int a = 0, b = 0;
    m.gm->start_targeting(first, "one", [&](MinionCard*) { ++a; }, 6.0);
    m.gm->start_targeting(second, "two", [&](MinionCard*) { ++b; }, 6.0);
    // The single hide belongs to the first prompt, closed by the start of the second, which is
    // still open.
    QCOMPARE(m.presenter.calls.count("prompt:hide"), 1);
    m.gm->resolve_targeting(prey);
    // Longer than both limits of 6 s, so a late answer from either request would show in the
    // counts.
    m.tick(10'000);
    QCOMPARE(a, 0);
    QCOMPARE(b, 1);
}

void TestPrompts::owner_gone_skips_the_callback()
{
    MatchFixture m;
    MinionCard* source = m.put(m.gm->player_board, unit_record("bloom_009", 2));
    MinionCard* prey = m.put(m.gm->player_board, unit_record("rig_100", 1));
    int calls = 0;
    m.gm->start_targeting(source, "pick", [&](MinionCard*) { ++calls; });
    // Taken off the board before the delete, so that the board does not keep a freed card among
    // its units.
    m.gm->player_board->take(source);
    delete source; // sold and freed meanwhile
    m.gm->resolve_targeting(prey);
    QCOMPARE(calls, 0);
    QVERIFY(!m.gm->is_targeting);
    QVERIFY(m.presenter.calls.contains("prompt:hide"));

    auto* owner = new QObject;
    // The last argument ties the callback to an object's life. With that object deleted, choosing
    // still closes the overlay but calls nothing.
    m.gm->show_discover({spell_record("brew_gunk", 0)}, [&](const CardRecord&) { ++calls; }, 8.0, owner);
    delete owner;
    m.gm->choose_discover_option(0);
    QCOMPARE(calls, 0);
    QVERIFY(!m.gm->discover_open());
}

void TestPrompts::discover_by_click_and_by_timeout()
{
    MatchFixture m;
    const QList<CardRecord> brews = {spell_record("brew_gunk", 0), spell_record("brew_serum", 0),
                                     spell_record("brew_elixir", 0)};
    QStringList chosen;
    m.gm->show_discover(brews, [&](const CardRecord& r) { chosen << rec::id(r); });
    QVERIFY(m.presenter.calls.contains("discover:3"));
    m.gm->choose_discover_option(2);
    QCOMPARE(chosen, QStringList{"brew_elixir"});
    // Answered by a click: its time-out does nothing, also with a new overlay open.
    m.tick(4'000);
    m.gm->show_discover(brews, [&](const CardRecord& r) { chosen << rec::id(r); });
    // 8.5 s after the first overlay opened, but only 4.5 s after the second. The remaining 3.5 s
    // complete the second one's 8 s, and its time-out then takes the first option, brew_gunk.
    m.tick(4'500);
    QCOMPARE(chosen.size(), 1);
    m.tick(3'500);
    QCOMPARE(chosen, (QStringList{"brew_elixir", "brew_gunk"}));
    QVERIFY(!m.gm->discover_open());
    // No options: the time-out closes it without an answer.
    m.gm->show_discover({}, [&](const CardRecord& r) { chosen << rec::id(r); });
    m.tick(8'000);
    QVERIFY(!m.gm->discover_open());
    QCOMPARE(chosen.size(), 2);
}

void TestPrompts::prompts_open_at_countdown_end_are_settled_then()
{
    MatchFixture m;
    MinionCard* source = m.put(m.gm->player_board, unit_record("bloom_009", 2));
    MinionCard* prey = m.put(m.gm->player_board, unit_record("rig_100", 1));
    MinionCard* got = nullptr;
    QStringList chosen;
    m.tick(16);
    m.gm->_on_fight_button_pressed();
    // Both prompts open 2 s into the countdown with 6 s and 8 s to run. Only 1 s passes after
    // that, so their own time-outs cannot be what answers them.
    m.tick(2'000);
    m.gm->start_targeting(source, "pick", [&](MinionCard* u) { got = u; }, 6.0);
    m.gm->show_discover({spell_record("brew_gunk", 0)}, [&](const CardRecord& r) { chosen << rec::id(r); }, 8.0);
    m.tick(1'000); // the countdown ends
    QVERIFY(!m.gm->combat_countdown_active);
    // The source is left out here too, which makes prey the one unit that can be chosen.
    QCOMPARE(got, prey);
    QCOMPARE(chosen, QStringList{"brew_gunk"});
    QVERIFY(!m.gm->is_targeting);
    QVERIFY(!m.gm->discover_open());
}

void TestPrompts::ordinal_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "1st";
    QTest::newRow("2") << 2 << "2nd";
    QTest::newRow("3") << 3 << "3rd";
    QTest::newRow("4") << 4 << "4th";
    QTest::newRow("8") << 8 << "8th";
}

void TestPrompts::ordinal()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(GameManager::_ordinal(n), text);
}

QTEST_GUILESS_MAIN(TestPrompts)
#include "test_prompts.moc"

// The online driver against a server client double: the set-up of an online
// match, the round start and shop, the board submission and waiting texts,
// results with their held messages, game over texts, and the catch-ups
// after a long frame gap.
#include "core/cards/artifact_card.h"
#include "core/cards/brew_system.h"
#include "online_test_fixture.h"
#include "support/loopback_game_server.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds one standings row and leaves out each optional key that has its default value, so a test
// can send a row without a name or placement. For example, row("Bo", 0, false, 4) holds health 0,
// alive false, the name and placement 4, but no isYou.
QVariantMap row(const QString& name, int health, bool alive = true, int placement = 0, bool you = false)
{
    QVariantMap r{{QStringLiteral("health"), health}, {QStringLiteral("alive"), alive}};
    if (!name.isEmpty())
        r.insert(QStringLiteral("name"), name);
    if (placement)
        r.insert(QStringLiteral("placement"), placement);
    if (you)
        r.insert(QStringLiteral("isYou"), true);
    return r;
}

// Writes each player as "id:name:health" and adds ":out" with the placement for a player who is
// out, as in "1:Bo:0:out4". Comparing the whole list also checks the order and that nobody appears
// twice.
QStringList player_list(MatchManager* m)
{
    QStringList out;
    for (const PlayerPtr& p : m->players)
        out.append(QStringLiteral("%1:%2:%3%4").arg(p->player_id).arg(p->player_name).arg(p->health)
                       .arg(p->is_alive ? QString() : QStringLiteral(":out%1").arg(p->placement)));
    return out;
}

// Builds a combat result as the server sends it. The winner is given by side: "a" is the human,
// "b" the opponent, and "draw" neither. The fixed keys are inserted after the extra JSON, so they
// replace keys of the same name in it.
QVariantMap result(const QString& winner, int damage, const QString& opponent = QStringLiteral("Bo"),
                   const QString& extra_json = QString())
{
    QVariantMap r = extra_json.isEmpty() ? QVariantMap() : json_map(extra_json);
    r.insert(QStringLiteral("winner"), winner);
    r.insert(QStringLiteral("damage"), damage);
    r.insert(QStringLiteral("opponent_name"), opponent);
    return r;
}

// A unit of the human's board from "id" or "id:Keyword".
MinionCard* put_unit(BridgeFixture& f, const QString& spec)
{
    // "alch_001:Brew" splits into the id and one keyword. Further parts would be further keywords,
    // and a plain id gives an empty keyword list.
    const QStringList parts = spec.split(QLatin1Char(':'));
    const QVariantMap r{{QStringLiteral("id"), parts.first()},         {QStringLiteral("name"), parts.first()},
                        {QStringLiteral("faction"), QStringLiteral("Neutral")}, {QStringLiteral("tier"), 1},
                        {QStringLiteral("attack"), 1},                 {QStringLiteral("health"), 1},
                        {QStringLiteral("keywords"), parts.mid(1)}};
    return f.gm->spawn_card_in_container(r, f.gm->player_board);
}

// Returns the names in the order of the zone and keeps duplicates, so seven equal brews give seven
// entries.
QStringList names_in(const Zone* z)
{
    QStringList out;
    for (Card* c : z->cards())
        out.append(c->card_name);
    return out;
}

} // namespace

// Each test plays the server by emitting signals on f.link, then reads the outcome from the game
// manager, the bridge, the log and the recorded screen calls. Time moves only through the
// fixture's frames, except where a test switches the pacer to real time.
class TestOnlineBridge : public QObject
{
    Q_OBJECT
private slots:
    void set_up_players_data();
    void set_up_players();
    void standings_never_repeat_players();
    void message_toast_data();
    void message_toast();
    void first_round_from_the_lobby_is_taken_once();
    void round_start_sets_wallet_timer_and_ack_data();
    void round_start_sets_wallet_timer_and_ack();
    void server_cards_by_kind();
    void only_the_later_fill_stays();
    void shop_start_waits_a_frame_then_the_fade_data();
    void shop_start_waits_a_frame_then_the_fade();
    void submission_and_waiting_texts();
    void submission_ends_the_turn_then_brews_data();
    void submission_ends_the_turn_then_brews();
    void held_messages_apply_after_the_combat();
    void held_round_opens_after_the_pause();
    void pinned_tooltip_holds_until_the_fight();
    void result_during_a_combat_is_ignored();
    void rebuild_without_a_server_board();
    void game_over_texts_data();
    void game_over_texts();
    void eliminations_and_toasts();
    void catch_up_data();
    void catch_up();
    void catch_up_to_a_held_round_data();
    void catch_up_to_a_held_round();
    void connection_lost_keeps_the_menu();
};

void TestOnlineBridge::set_up_players_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVariantList>("standings");
    QTest::addColumn<QStringList>("players");
    // An opponent whose name is not known is called "Opponent", and both players start with 30
    // health.
    QTest::newRow("duel without a known name") << "duel" << QStringList{} << QVariantList{}
                                               << QStringList{"0:Ana:30", "1:Opponent:30"};
    // A duel has one opponent, so the second room name is not used.
    QTest::newRow("duel names the first room player")
        << "duel" << QStringList{"Bo", "Cy"} << QVariantList{} << QStringList{"0:Ana:30", "1:Bo:30"};
    QTest::newRow("rumble from room names") << "rumble" << QStringList{"Bo", "Cy"} << QVariantList{}
                                            << QStringList{"0:Ana:30", "1:Bo:30", "2:Cy:30"};
    // The row marked isYou updates the human at id 0, so eight rows make eight players and not
    // nine.
    QVariantList eight{row(QStringLiteral("Ana"), 25, true, 0, true)};
    QStringList expected{"0:Ana:25"};
    for (int i = 1; i <= 7; ++i) {
        // P7 is the one who is out, with health 0 and placement 8. The others have 30 - i health,
        // so P1 has 29 and P6 has 24.
        const bool out = i == 7;
        eight.append(row(QStringLiteral("P%1").arg(i), out ? 0 : 30 - i, !out, out ? 8 : 0));
        // Both %1 marks are filled by the first arg, which gives "1:P1:29" for i = 1 and
        // "7:P7:0:out8" for i = 7.
        expected.append(QStringLiteral("%1:P%1:%2%3").arg(i).arg(out ? 0 : 30 - i).arg(out ? QStringLiteral(":out8") : QString()));
    }
    // The room name "Bo" is given as well but does not show up in the result: where there are
    // standings, the players come from them.
    QTest::newRow("rumble from standings: ids 0 to 7") << "rumble" << QStringList{"Bo"} << eight << expected;
    // Neither row is marked isYou, so the human keeps id 0 with 30 health and both rows become
    // opponents. The row without a name is called after its id, "Player 1".
    QTest::newRow("a row without a name") << "rumble" << QStringList{}
                                          << QVariantList{row(QString(), 30), row(QStringLiteral("Bo"), 20)}
                                          << QStringList{"0:Ana:30", "1:Player 1:30", "2:Bo:20"};
}

void TestOnlineBridge::set_up_players()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, names);
    QFETCH(QVariantList, standings);
    QFETCH(QStringList, players);
    BridgeFixture f(mode, names, standings);
    QVERIFY(f.gm->is_online);
    QCOMPARE(f.gm->is_rumble, mode == QLatin1String("rumble"));
    QCOMPARE(player_list(f.match()), players);
    // Setting up the players starts no round. The number stays 0 until the server sends a round
    // start.
    QCOMPARE(f.match()->current_round, 0);
}

void TestOnlineBridge::standings_never_repeat_players()
{
    // Room names first, then standings with more rows: the known players are
    // updated, the new ones join with fresh ids.
    BridgeFixture f(QStringLiteral("rumble"), {QStringLiteral("Bo"), QStringLiteral("Cy")});
    // Cy stands before Bo here although Bo has the lower id. Players are matched by name, so the
    // order of the rows must not change any id, and Di gets the next free one, 3.
    const QVariantList standings{row(QStringLiteral("Ana"), 28, true, 0, true), row(QStringLiteral("Cy"), 22),
                                 row(QStringLiteral("Bo"), 0, false, 4), row(QStringLiteral("Di"), 19)};
    emit f.link.standings_updated(standings, 3, {});
    QCOMPARE(player_list(f.match()), (QStringList{"0:Ana:28", "1:Bo:0:out4", "2:Cy:22", "3:Di:19"}));
    // Taking in the same standings a second time must find all four players and add none.
    f.gm->_populate_from_standings(standings);
    QCOMPARE(f.match()->players.size(), 4);
}

void TestOnlineBridge::message_toast_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("shown");
    // The limit itself: 60 characters are shown unchanged, without dots.
    QTest::newRow("60 characters whole") << 60 << QString(60, QLatin1Char('x'));
    // The text is cut to 60 characters first and the dots are added after that, so 63 characters
    // are shown.
    QTest::newRow("61 characters cut") << 61 << QString(60, QLatin1Char('x')) + QStringLiteral("...");
}

void TestOnlineBridge::message_toast()
{
    QFETCH(int, length);
    QFETCH(QString, shown);
    // Offline too: every match hears direct messages.
    BridgeFixture f(QStringLiteral("duel"), {}, {}, false);
    // Without a room code the match opens offline.
    f.link.current_room_code.clear();
    f.gm->open_match();
    QVERIFY(!f.gm->is_online);
    emit f.link.direct_message_received(QStringLiteral("42"), QStringLiteral("Bo"), QString(length, QLatin1Char('x')),
                                        QString());
    // The whole list is compared, so the message must appear exactly once.
    QCOMPARE(f.screen.of(QStringLiteral("message:")), QStringList{QStringLiteral("message:Bo: ") + shown});
}

// A round start that arrived in the lobby waits in the link's pending_round_data. Opening the
// match has to use it and empty it, or the same round could be opened again later.
void TestOnlineBridge::first_round_from_the_lobby_is_taken_once()
{
    BridgeFixture f(QStringLiteral("duel"), {QStringLiteral("Bo")}, {}, false);
    // Put there before open_match, which is the only thing in this test that can open the round.
    f.link.pending_round_data = RoundStartRecord{1, 3, {server_unit(QStringLiteral("rig_100"))}};
    f.gm->open_match();
    QVERIFY(!f.link.pending_round_data.has_value());
    QCOMPARE(f.bridge()->online_round_num, 1);
    QCOMPARE(f.shop_ids(), QStringList{QStringLiteral("rig_100")});
    // A single acknowledgement shows that the stored round was opened once and not a second time.
    QCOMPARE(f.link.sent_of(QStringLiteral("round_ack")).size(), 1);
}

void TestOnlineBridge::round_start_sets_wallet_timer_and_ack_data()
{
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("seconds");
    QTest::newRow("round 1: 35 s") << 1 << 35;
    QTest::newRow("round 2: 35 s") << 2 << 35;
    QTest::newRow("round 3: 45 s") << 3 << 45;
    QTest::newRow("round 6: 55 s") << 6 << 55;
}

// Checks what one round start sets: the scrap, the upgrade cost, the shop deadline, the texts, the
// cards and the acknowledgement.
void TestOnlineBridge::round_start_sets_wallet_timer_and_ack()
{
    QFETCH(int, round);
    QFETCH(int, seconds);
    BridgeFixture f;
    QSignalSpy bus_round(f.t.w().bus, &SignalBus::round_started);
    // The deadline is a point on the clock, not a duration. Starting at 10000 instead of 0 shows
    // this: round 3 must give 10000 + 45 * 1000 = 55000.
    f.t.clock.set(10'000);
    f.round_start(round, 7, {server_unit(QStringLiteral("rig_100")), server_unit(QStringLiteral("spell_001"))});
    QCOMPARE(f.gm->current_scrap, 7);
    QCOMPARE(f.gm->max_scrap, 7);
    // The reduction goes by round starts received, not by the round number, so the row for round 6
    // also gives 5 - 1 = 4.
    QCOMPARE(f.gm->upgrade_cost, 4); // 5 at the start, 1 off per round below level 6
    QCOMPARE(f.gm->shop_deadline_msec, 10'000 + seconds * 1000);
    QCOMPARE(f.gm->hud.round_text, QStringLiteral("R%1").arg(round));
    QCOMPARE(f.shop_ids(), (QStringList{"rig_100", "spell_001"}));
    QVERIFY(f.logged(QStringLiteral("[Round %1] Shop Phase — 7 Scrap").arg(round)));
    QCOMPARE(f.screen.of(QStringLiteral("banner:")), QStringList{QStringLiteral("banner:Round %1").arg(round)});
    QCOMPARE(f.link.sent_of(QStringLiteral("round_ack")).last().value(QStringLiteral("round")).toInt(), round);
    QCOMPARE(bus_round.count(), 0); // the online round raises no bus round start
    // At level 6 the cost stays.
    f.gm->workshop_level = 6;
    f.gm->upgrade_cost = 11;
    f.round_start(round + 1, 8);
    QCOMPARE(f.gm->upgrade_cost, 11);
    // This round start carried no cards, so the cards of the round before must be gone as well.
    QVERIFY(f.shop_ids().isEmpty());
}

// One shop message with six entries makes five cards. It covers a unit and a spell from the
// catalogue, an artifact known by its id, one known by its type, an entry without an id, and an id
// the catalogue does not supply.
void TestOnlineBridge::server_cards_by_kind()
{
    BridgeFixture f;
    f.round_start(1, 3,
                  json_list(R"([{"id":"rig_200","attack":5},{"id":"spell_001","name":"Server Name"},)"
                            R"({"id":"art_001","name":"Relic"},{"type":"artifact","id":"x"},{"name":"No Id"},)"
                            R"({"id":"volt_999","name":"Stranger","attack":2,"health":0}])"));
    QCOMPARE(f.shop_ids(), (QStringList{"rig_200", "spell_001", "art_001", "x", "volt_999"}));
    // Fields that the server sends replace those of the catalogue, one by one: attack becomes 5,
    // while health, which was not sent, stays at 3.
    auto* unit = qobject_cast<MinionCard*>(f.gm->shop_container->at(0));
    QCOMPARE(unit->current_attack, 5); // the server's number over the catalogue's 2/3
    QCOMPARE(unit->current_health, 3);
    // Unlike a unit, the spell ignores what the server sent: the name "Server Name" is not shown.
    QCOMPARE(f.gm->shop_container->at(1)->card_name, QStringLiteral("spell_001")); // the catalogue's record
    // Artifacts by id prefix or by type become offer cards.
    for (int i : {2, 3})
        QVERIFY(qobject_cast<ArtifactCard*>(f.gm->shop_container->at(i)));
    QCOMPARE(f.gm->shop_container->at(2)->card_name, QStringLiteral("Relic"));
    // An artifact without a name shows its id instead.
    QCOMPARE(f.gm->shop_container->at(3)->card_name, QStringLiteral("x"));
    // The server's own fields are enough to build this unit. Its health of 0 is raised to 1.
    auto* stranger = qobject_cast<MinionCard*>(f.gm->shop_container->at(4));
    QCOMPARE(stranger->current_health, 1); // never below 1
    // The entry without an id is skipped with a warning, and the entries behind it are still read.
    // That is why the stranger stands at index 4 and not 5.
    QVERIFY(f.t.w().log.warnings().contains(QStringLiteral("OnlineBridge: server card without an id skipped")));
}

// Filling the shop waits for a frame, so a newer fill can start while an older one is still
// waiting. The older one must then add no cards, or the row would show both sets.
void TestOnlineBridge::only_the_later_fill_stays()
{
    // Frames take real time here, so two fills can meet in one frame.
    BridgeFixture f;
    f.t.w().pacer->set_mode(Pacer::Mode::RealTime);
    // Starts the first of three fills. The two shop updates below arrive before its wait is over.
    f.round_start(2, 4, {server_unit(QStringLiteral("rig_100")), server_unit(QStringLiteral("rig_100"))});
    emit f.link.shop_updated({server_unit(QStringLiteral("feral_100"))});
    emit f.link.shop_updated({server_unit(QStringLiteral("rig_200"))});
    // The fight button's text is set when the shop phase opens, so it shows that the round start
    // ran to its end although its cards were replaced.
    QTRY_COMPARE(f.gm->hud.fight_text.startsWith(QStringLiteral("FIGHT!")), true);
    // Leaves time for several more frames, so that an outdated fill would have put its cards in
    // the row by now.
    QTest::qWait(80);
    QCOMPARE(f.shop_ids(), QStringList{QStringLiteral("rig_200")});
    QCOMPARE(f.bridge()->online_round_num, 2); // the round start still opened its shop phase
}

void TestOnlineBridge::shop_start_waits_a_frame_then_the_fade_data()
{
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<bool>("after_combat"); // the opponent board is showing
    // The tags of the waits that the pacer is asked for, in order. Waits are recorded with tag,
    // length and time scale, and the end of the test checks all three.
    QTest::addColumn<QStringList>("waits");
    QTest::newRow("after a combat: a frame, the fade, then the rows")
        << false << true << QStringList{"frame", "opponent_fade"};
    QTest::newRow("opponent board hidden: the rows come with the cards") << false << false << QStringList{"frame"};
    // A frozen shop keeps its cards, so there is nothing to swap and the wait for a frame is left
    // out.
    QTest::newRow("frozen shop after a combat: no frame, the fade all the same")
        << true << true << QStringList{"opponent_fade"};
}

// Follows the start of round 2 step by step in real time: first what holds right after the signal,
// then what holds once the cards are there, and last what holds after the fade.
void TestOnlineBridge::shop_start_waits_a_frame_then_the_fade()
{
    QFETCH(bool, frozen);
    QFETCH(bool, after_combat);
    QFETCH(QStringList, waits);
    BridgeFixture f;
    f.round_start(1, 3, {server_unit(QStringLiteral("rig_100"))});
    // Plays a full combat on the instant pacer, because the opponent board shows only after one.
    // The round start that follows then has something to fade out.
    if (after_combat) {
        f.gm->_on_fight_button_pressed();
        emit f.link.combat_result_received(result(QStringLiteral("a"), 1));
        f.run_countdown();
        QVERIFY(f.gm->hud.opponent_board_visible);
        QCOMPARE(f.gm->current_state, GameState::COMBAT_PHASE);
    }
    // Set after the combat and just before round 2, so that only this round start meets a frozen
    // shop.
    f.gm->is_shop_frozen = frozen;
    const QStringList shown{frozen ? QStringLiteral("rig_100") : QStringLiteral("feral_100")};
    const QStringList fade = after_combat ? QStringList{"opponent_zone:0"} : QStringList{};
    // The state is the combat or the shop phase, depending on the row. It is kept to show that the
    // signal alone does not change it while the shop waits for its frame.
    const GameState before = f.gm->current_state;
    // Real time begins only here. Before this the waits end at once, and the steps in between
    // could not be seen.
    f.t.w().pacer->set_mode(Pacer::Mode::RealTime);
    // Drops the waits of round 1 and of the combat, so the record holds those of round 2 alone.
    f.t.w().pacer->clear_record();
    f.screen.calls.clear();
    QElapsedTimer since;
    since.start();
    f.round_start(2, 4, {server_unit(QStringLiteral("feral_100"))});
    // The round start's own frame: the old cards are gone (a frozen shop
    // keeps them), the new ones and the shop phase are not there yet.
    QCOMPARE(f.shop_ids(), frozen ? shown : QStringList{});
    // With a frozen shop there is no frame to wait for, so the fade has already been asked for
    // within the signal.
    QCOMPARE(f.screen.of(QStringLiteral("opponent_zone")), frozen ? fade : QStringList{});
    // The rows could appear at once only with a frozen shop and no combat before it. No row of the
    // table has that pair, so the expected count is 0 throughout.
    QCOMPARE(f.screen.of(QStringLiteral("shop_rows")).size(), frozen && !after_combat ? 1 : 0);
    if (!frozen)
        QCOMPARE(f.gm->current_state, before);
    // A frame later the server's cards stand in the row, the shop phase has
    // begun and the opponent board fades out; the rows wait for that fade.
    QVERIFY(pump_until([&] { return f.shop_ids() == shown; }));
    QCOMPARE(f.gm->current_state, GameState::SHOP_PHASE);
    QCOMPARE(f.screen.of(QStringLiteral("opponent_zone")), fade);
    // Without a combat there is no fade, so the rows are already there. After a combat they are
    // still held back.
    QCOMPARE(f.screen.of(QStringLiteral("shop_rows")).size(), after_combat ? 0 : 1);
    // The banner is the last step, so once it is there the whole sequence has run.
    QVERIFY(pump_until([&] { return !f.screen.of(QStringLiteral("banner:")).isEmpty(); }));
    // The fade lasts 0.2 s. The bound of 180 ms allows for timers that fire slightly early.
    if (after_combat)
        QVERIFY2(since.elapsed() >= 180, qPrintable(QString::number(since.elapsed())));
    QCOMPARE(f.screen.of(QStringLiteral("shop_rows")).size(), 1);
    QVERIFY(f.screen.calls.indexOf(QStringLiteral("shop_rows")) < f.screen.calls.indexOf(QStringLiteral("banner:Round 2")));
    QCOMPARE(f.link.sent_of(QStringLiteral("round_ack")).last().value(QStringLiteral("round")).toInt(), 2);
    QStringList asked;
    for (const Pacer::Record& r : f.t.w().pacer->recorded()) {
        asked.append(r.tag);
        // The frame wait is one sixtieth of a second and the fade 0.2 s. Any other tag would fail
        // here or in the comparison of the list below.
        QCOMPARE(r.seconds, r.tag == QLatin1String("frame") ? 1.0 / 60.0 : 0.2);
        QCOMPARE(r.scale, Pacer::Scale::Unscaled);
    }
    QCOMPARE(asked, waits);
}

// Follows a board from the fight button to the server's result: which fields are sent, what the
// controls show meanwhile, and which message changes the waiting text.
void TestOnlineBridge::submission_and_waiting_texts()
{
    BridgeFixture f;
    f.round_start(1, 3);
    // Attack is not in this message, so the catalogue's 2 is what has to be sent. Effects and
    // ability text come from the server and must go back to it.
    f.bridge()->_spawn_card_from_server_data(json_map(R"({"id":"rig_200","effects":[{"k":1}],"ability_text":"Hi"})"),
                                  f.gm->player_board);
    // This flag is what adds temp_plating to the unit's record. The second unit is spawned without
    // it and must not have that key.
    f.gm->player_board->units().first()->_jumper_cables_plating = true;
    f.bridge()->_spawn_card_from_server_data(json_map(R"({"id":"feral_100"})"), f.gm->player_board);
    f.gm->_on_fight_button_pressed();
    const QList<QVariantMap> sent = f.link.sent_of(QStringLiteral("submit_board"));
    QCOMPARE(sent.size(), 1);
    const QVariantList board = sent.first().value(QStringLiteral("board")).toList();
    QCOMPARE(board.size(), 2);
    // A QVariantMap returns its keys sorted, so the expected list is alphabetical. Comparing all
    // the keys catches a field that is missing as well as one too many.
    QCOMPARE(board.at(0).toMap().keys(), (QStringList{"ability_text", "attack", "effects", "faction", "health", "id",
                                                      "keywords", "name", "temp_plating", "tier"}));
    QCOMPARE(board.at(0).toMap().value(QStringLiteral("attack")).toInt(), 2);
    QVERIFY(!board.at(1).toMap().contains(QStringLiteral("temp_plating")));
    QVERIFY(f.bridge()->waiting_for_server);
    QCOMPARE(f.gm->hud.fight_text, QStringLiteral("Waiting..."));
    QVERIFY(!f.gm->hud.fight_enabled);
    QVERIFY(f.gm->hud.fight_visible);
    QVERIFY(!f.gm->hud.shop_controls_visible);
    // A deadline of 0 means that no shop timer is running.
    QCOMPARE(f.gm->shop_deadline_msec, 0);
    QCOMPARE(f.screen.waiting, QStringLiteral("Waiting for opponents..."));
    // The timer no longer runs while the server decides.
    f.frame(60'000);
    QCOMPARE(f.link.sent_of(QStringLiteral("submit_board")).size(), 1);
    emit f.link.opponent_ready();
    QCOMPARE(f.screen.waiting, QStringLiteral("Opponent ready! Waiting for server..."));
    emit f.link.player_left(QStringLiteral("Bo"));
    QVERIFY(f.logged(QStringLiteral("Bo disconnected!")));
    // The result ends the waiting, so the text has to be cleared before the countdown is shown.
    emit f.link.combat_result_received(result(QStringLiteral("a"), 3));
    QCOMPARE(f.screen.waiting, QString());
    // An empty board sends an empty list.
    BridgeFixture g;
    g.round_start(1, 3);
    g.gm->_on_fight_button_pressed();
    QCOMPARE(g.link.sent_of(QStringLiteral("submit_board")).first().value(QStringLiteral("board")).toList().size(), 0);
}

void TestOnlineBridge::submission_ends_the_turn_then_brews_data()
{
    QTest::addColumn<QStringList>("board"); // "id" or "id:Keyword", each a 1/1
    QTest::addColumn<int>("held");          // Vials of Gunk in the hand before
    QTest::addColumn<QVariantList>("sent_attack");
    QTest::addColumn<QStringList>("hand");
    QTest::addColumn<QStringList>("brew_lines");
    // neutral_002 gains +1 Attack at the end of the turn: once, and before
    // the board is sent.
    QTest::newRow("the turn's end reaches the sent board")
        << QStringList{"neutral_002"} << 0 << QVariantList{2} << QStringList{} << QStringList{};
    // alch_015 combines two brews of the hand at the end of the turn; the
    // brew of this turn comes after it, so it finds only one.
    QTest::newRow("this turn's brew comes after the turn's end")
        << QStringList{"alch_015", "alch_001:Brew"} << 1 << QVariantList{1, 1}
        << QStringList{"Vial of Gunk", "Vial of Gunk"} << QStringList{"[Brew] Vial of Gunk brewed!"};
    // Seven cards fill the hand. The eighth is discarded with a log line, and the hand stays as it
    // was.
    QTest::newRow("a full hand discards the brew")
        << QStringList{"alch_001:Brew"} << 7 << QVariantList{1} << QStringList(7, QStringLiteral("Vial of Gunk"))
        << QStringList{QStringLiteral("[Brew] Vial of Gunk discarded — hand full!")};
}

// Ending the turn has a fixed order: effects at the end of the turn, then sending the board and
// brewing. The board, the hand and the log are each compared with the row.
void TestOnlineBridge::submission_ends_the_turn_then_brews()
{
    QFETCH(QStringList, board);
    QFETCH(int, held);
    QFETCH(QVariantList, sent_attack);
    QFETCH(QStringList, hand);
    QFETCH(QStringList, brew_lines);
    BridgeFixture f;
    f.round_start(1, 3);
    for (const QString& u : std::as_const(board))
        put_unit(f, u);
    // These brews go straight into the hand and write no [Brew] line, so the log later holds only
    // the line of this turn's brew.
    for (int i = 0; i < held; ++i)
        f.gm->_spawn_brew_in_hand(BrewSystem::get_brew_data(QStringLiteral("brew_gunk")));
    // Created just before the press, so it counts how often this turn is ended.
    QSignalSpy ending(f.t.w().bus, &SignalBus::turn_ending);
    f.gm->_on_fight_button_pressed();
    // A second press and the shop time running out change nothing more.
    f.gm->_on_fight_button_pressed();
    // Longer than the 35 seconds of round 1, so a timer left running would end the turn again.
    f.frame(60'000);
    QCOMPARE(ending.count(), 1);
    const QList<QVariantMap> sent = f.link.sent_of(QStringLiteral("submit_board"));
    QCOMPARE(sent.size(), 1);
    QVariantList attacks;
    for (const QVariant& r : sent.first().value(QStringLiteral("board")).toList())
        attacks.append(r.toMap().value(QStringLiteral("attack")).toInt());
    QCOMPARE(attacks, sent_attack);
    QCOMPARE(names_in(f.gm->hand_area), hand);
    // Only lines with the brew mark are compared, because the fixture's log also holds the lines
    // of the shop phase.
    QCOMPARE(f.log.filter(QStringLiteral("[Brew]")), brew_lines);
}

// While a combat is counted down or shown, new health, standings and eliminations are held,
// because they would give away its outcome. They are applied when the combat ends, the standings
// before the eliminations.
void TestOnlineBridge::held_messages_apply_after_the_combat()
{
    BridgeFixture f(QStringLiteral("rumble"), {QStringLiteral("Bo"), QStringLiteral("Cy"), QStringLiteral("Di")});
    f.round_start(2, 4);
    f.gm->_on_fight_button_pressed();
    // The result also carries 2 bonus scrap and the board as the server has it after the combat.
    // Both are checked at the end.
    emit f.link.combat_result_received(
        result(QStringLiteral("a"), 3, QStringLiteral("Bo"), R"({"scrap_bonus":2,"your_board":[{"id":"rig_200"}]})"));
    f.frame();
    QCOMPARE(f.gm->hud.fight_text, QStringLiteral("3..."));
    // Arrivals during the countdown.
    emit f.link.health_updated(24, 10);
    // The link's own copy is filled before the signal is emitted, as with the real link, where the
    // state is written first.
    f.link.last_round_standings = {row(QStringLiteral("Ana"), 24, true, 0, true), row(QStringLiteral("Bo"), 0, false, 4)};
    emit f.link.standings_updated(f.link.last_round_standings, 2, {});
    emit f.link.player_eliminated(QStringLiteral("Bo"), 4); // already placed by the standings
    emit f.link.player_eliminated(QStringLiteral("Cy"), 3);
    emit f.link.player_eliminated(QStringLiteral("Zed"), 2); // nobody of that name: still a toast
    // Still the old values: 24 health and Bo's defeat are known by now but not yet applied.
    QCOMPARE(f.bridge()->online_health, 30);
    QVERIFY(f.player(1)->is_alive);
    f.frame(1000);
    QCOMPARE(f.gm->hud.fight_text, QStringLiteral("2..."));
    f.frame(1000);
    QCOMPARE(f.gm->hud.fight_text, QStringLiteral("1..."));
    f.frame(1000); // the countdown ends: the whole combat is shown
    QVERIFY(!f.bridge()->combat_in_progress);
    QCOMPARE(f.bridge()->online_health, 24);
    const qsizetype overlay = f.screen.calls.indexOf(QStringLiteral("overlay:VICTORY|Dealt 3 damage|2"));
    QVERIFY(overlay >= 0);
    // The opening overlay shows 30 health for the human although 24 had already arrived, and it
    // must come before the result overlay.
    QVERIFY(f.screen.calls.indexOf(QStringLiteral("overlay:VS Bo|You: 30 HP  |  Bo: 30 HP|1.5")) < overlay);
    const qsizetype bonus = f.index_of_line(QStringLiteral("[Scrap] Earned 2 bonus scrap from combat!"));
    const qsizetype cy = f.index_of_line(QStringLiteral("Cy ELIMINATED (3rd place)"));
    const qsizetype zed = f.index_of_line(QStringLiteral("Zed ELIMINATED (2nd place)"));
    // The order in the log: the bonus of the combat first, then the held eliminations in the order
    // in which they arrived.
    QVERIFY(bonus >= 0 && bonus < cy && cy < zed);
    // The standings had already placed Bo, so his own elimination message adds neither a line nor
    // a toast.
    QVERIFY(!f.logged(QStringLiteral("Bo ELIMINATED (4th place)")));
    QCOMPARE(f.screen.of(QStringLiteral("toast:")),
             (QStringList{"toast:Cy eliminated! (3rd place)", "toast:Zed eliminated! (2nd place)"}));
    // Being eliminated sets the placement but leaves the health alone. Cy therefore still shows
    // 30, while Bo has the 0 from the standings.
    QCOMPARE(player_list(f.match()), (QStringList{"0:Ana:24", "1:Bo:0:out4", "2:Cy:30:out3", "3:Di:30"}));
    // The human had no units. The rig_200 comes from your_board in the result, which replaces the
    // board after the combat.
    QCOMPARE(f.board_names(f.gm->player_board), QStringList{QStringLiteral("RIG_200 2/3")});
    // The 4 scrap of round 2 and the bonus of 2.
    QCOMPARE(f.gm->current_scrap, 4 + 2);
    QCOMPARE(f.gm->hud.health_text, QStringLiteral("HP: 24"));
    QVERIFY(!f.gm->hud.fight_visible); // between rounds until the next round start
    // A later elimination of a placed player shows nothing.
    emit f.link.player_eliminated(QStringLiteral("Cy"), 2);
    QCOMPARE(f.screen.of(QStringLiteral("toast:")).size(), 2);
    // The next round start opens the shop at once.
    f.round_start(3, 5);
    QCOMPARE(f.bridge()->online_round_num, 3);
    QVERIFY(f.gm->hud.fight_visible);
}

// A tooltip pinned in the shop survives the submission and the countdown, and it is closed only
// when the fight itself begins, since the board then starts to change.
void TestOnlineBridge::pinned_tooltip_holds_until_the_fight()
{
    BridgeFixture f;
    f.round_start(1, 3);
    f.bridge()->_spawn_card_from_server_data(server_unit(QStringLiteral("rig_100")), f.gm->player_board);
    f.frame();
    f.gm->show_card_tooltip(f.gm->player_board->units().first());
    // 200 ms are enough for the tooltip to appear. It has to be visible before it can be pinned.
    f.frame(200);
    QVERIFY(f.gm->_tooltip_visible);
    f.gm->handle_unconsumed_key(Qt::Key_Shift, false);
    QVERIFY(f.gm->_tooltip_pinned);
    f.gm->_on_fight_button_pressed(); // submitted: the pin holds
    emit f.link.combat_result_received(result(QStringLiteral("a"), 1));
    // One second into the countdown, so the fight has not started yet.
    f.frame(1000);
    QVERIFY(f.gm->combat_countdown_active);
    QVERIFY(f.gm->_tooltip_pinned);
    f.run_countdown(); // the fight starts, and ends on the instant pacer
    QVERIFY(!f.gm->_tooltip_pinned);
    QVERIFY(!f.gm->_tooltip_visible);
}

// A round start that arrives during a combat is held, and there is room for one only. It opens
// after the combat and a pause of 0.5 s, unless a game over is held too.
void TestOnlineBridge::held_round_opens_after_the_pause()
{
    BridgeFixture f;
    f.round_start(1, 3);
    f.gm->_on_fight_button_pressed();
    emit f.link.combat_result_received(result(QStringLiteral("b"), 2));
    // This round is never opened: the next message takes its place, so the number goes from 1
    // straight to 3.
    f.round_start(2, 4, {server_unit(QStringLiteral("rig_100"))});
    f.round_start(3, 5, {server_unit(QStringLiteral("feral_100"))}); // the later one replaces it
    // The combat is still in its countdown, so the match stays in round 1.
    QCOMPARE(f.bridge()->online_round_num, 1);
    // The record is emptied so that the search below can find only waits from this combat and what
    // follows it.
    f.t.w().pacer->clear_record();
    f.run_countdown();
    QCOMPARE(f.bridge()->online_round_num, 3);
    QCOMPARE(f.shop_ids(), QStringList{QStringLiteral("feral_100")});
    QVERIFY(f.screen.calls.contains(QStringLiteral("overlay:DEFEAT|Took 2 damage|2")));
    // The instant pacer does not really wait, so the pause is proved by its record: the tag
    // held_round with exactly 0.5 s.
    bool paused = false;
    for (const Pacer::Record& r : f.t.w().pacer->recorded())
        paused = paused || (r.tag == QStringLiteral("held_round") && r.seconds == 0.5);
    QVERIFY(paused);
    // A game over held with it stops the round from opening.
    BridgeFixture g;
    g.round_start(1, 3);
    g.gm->_on_fight_button_pressed();
    emit g.link.combat_result_received(result(QStringLiteral("draw"), 0));
    g.round_start(2, 4);
    // Set before the signal because the game over takes its placement and replay address from
    // here.
    g.link.last_game_over_extra = json_map(R"({"your_placement":1,"replay_url":"/r/1"})");
    emit g.link.game_over(QStringLiteral("Ana"), 5, 0);
    g.run_countdown();
    // Still 1: round 2 was held as well, but the game over ended the match before it could open.
    QCOMPARE(g.bridge()->online_round_num, 1);
    QVERIFY(g.screen.calls.contains(QStringLiteral("game_over:VICTORY!|You defeated your opponent in 1 rounds!")));
    // The 1 says that a replay address was given. Without one the screen is told 0.
    QVERIFY(g.screen.calls.contains(QStringLiteral("replays:1")));
}

// A second result must not replace the one being shown, or the combat would be settled with a
// winner and damage that do not match what was seen.
void TestOnlineBridge::result_during_a_combat_is_ignored()
{
    BridgeFixture f;
    f.round_start(1, 3);
    f.bridge()->_spawn_card_from_server_data(json_map(R"({"id":"rig_100"})"), f.gm->player_board);
    f.gm->_on_fight_button_pressed();
    emit f.link.combat_result_received(result(QStringLiteral("a"), 3));
    // Cleared by hand to put the bridge in the middle of the fight without playing it. That the
    // combat is in progress is recorded elsewhere and stays true.
    f.gm->combat_countdown_active = false; // the combat itself is running now
    emit f.link.combat_result_received(result(QStringLiteral("b"), 9));
    QCOMPARE(f.bridge()->server_combat_result.value(QStringLiteral("winner")).toString(), QStringLiteral("a"));
    QVERIFY(f.t.w().log.warnings().contains(QStringLiteral("OnlineBridge: combat result during a combat ignored")));
}

void TestOnlineBridge::rebuild_without_a_server_board()
{
    // Without `your_board` the board comes back from the snapshots: the units
    // that died with their base stats, the temporary ones gone.
    BridgeFixture f;
    f.round_start(1, 3);
    // The order matters: these units become a1, a2 and a3 in the replay events below.
    for (const char* id : {"rig_100", "rig_200", "feral_100"})
        f.bridge()->_spawn_card_from_server_data(server_unit(QString::fromLatin1(id)), f.gm->player_board);
    // The third unit, feral_100, is the temporary one and must be missing from the rebuilt board.
    f.gm->player_board->units().at(2)->is_temporary = true;
    f.gm->_on_fight_button_pressed();
    // In these events a2 is raised to 6/3, while a1 takes 2 damage, falls to 0 and dies. Nothing
    // happens to a3.
    const QString events = QStringLiteral(
        R"([{"type":"boards","a":[{"uid":"a1"},{"uid":"a2"},{"uid":"a3"}],"b":[]},{"type":"buff","uid":"a2","atk_after":6,"hp_after":3},)"
        R"({"type":"damage","uid":"a1","amount":2,"hp_after":0},{"type":"death","uid":"a1"}])");
    QVariantMap r = result(QStringLiteral("b"), 1);
    r.insert(QStringLiteral("replay_events"), json_list(events));
    emit f.link.combat_result_received(r);
    f.run_countdown();
    // The unit that died returns with its 1/2, and the survivor keeps the attack of 6 it gained in
    // the combat. The temporary unit is gone.
    QCOMPARE(f.board_names(f.gm->player_board), (QStringList{"RIG_100 1/2", "RIG_200 6/3"}));
}

void TestOnlineBridge::game_over_texts_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("health");   // online_health at the end
    QTest::addColumn<QString>("name"); // the own name ("" for a guest)
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("placement");
    QTest::addColumn<QString>("identity"); // "guest", "token" or "account", as the auth frame is chosen
    // All rows say 4 rounds because the test opens round 4 before the game ends.
    QTest::newRow("duel won") << "duel" << "Ana" << "{}" << 9 << "Ana"
                              << "VICTORY!|You defeated your opponent in 4 rounds!" << 1 << "guest";
    QTest::newRow("duel lost") << "duel" << "Bo" << "{}" << 0 << "Ana" << "DEFEATED|Bo wins after 4 rounds." << 2 << "guest";
    // A draw counts as placement 1 for both players, even with no health left.
    QTest::newRow("duel draw") << "duel" << "Draw" << "{}" << 0 << "Ana"
                               << "DRAW|Both players eliminated simultaneously!" << 1 << "guest";
    // The winner's name is not the player's, yet the given placement of 1 makes it a victory: the
    // placement goes before the name.
    QTest::newRow("duel placement decides") << "duel" << "Someone" << R"({"your_placement":1})" << 3 << "Ana"
                                            << "VICTORY!|You defeated your opponent in 4 rounds!" << 1 << "guest";
    // A guest who has no name signs in as "LocalPlayer", so this is the name the server reports as
    // the winner.
    QTest::newRow("guest wins under the auth frame's name")
        << "duel" << "LocalPlayer" << "{}" << 3 << "" << "VICTORY!|You defeated your opponent in 4 rounds!" << 1 << "guest";
    QTest::newRow("rumble placement given") << "rumble" << "Bo" << R"({"your_placement":3})" << 0 << "Ana"
                                            << "ELIMINATED|3rd place.\nSurvived 4 rounds." << 3 << "guest";
    // Being alive at the end of a rumble without a given placement means first place.
    QTest::newRow("rumble alive without a placement") << "rumble" << "Ana" << "{}" << 5 << "Ana"
                                                      << "VICTORY!|1st Place! You won in 4 rounds." << 1 << "guest";
    // Without a given placement it is worked out from those still alive: three others remain, so
    // the player is 3 + 1 = 4th.
    QTest::newRow("rumble out, three alive") << "rumble" << "Bo" << "{}" << 0 << "Ana"
                                             << "ELIMINATED|4th place.\nSurvived 4 rounds." << 4 << "guest";
    // The auth frame names a player without a name "Player" (token) or ""
    // (account id); the server's winner is compared with that name.
    QTest::newRow("token player wins under the auth frame's name")
        << "duel" << "Player" << "{}" << 3 << "" << "VICTORY!|You defeated your opponent in 4 rounds!" << 1 << "token";
    QTest::newRow("account without a name wins under the empty name it sent")
        << "duel" << "" << "{}" << 3 << "" << "VICTORY!|You defeated your opponent in 4 rounds!" << 1 << "account";
    // The empty name of the account must match only an empty winner. A named winner still means a
    // defeat.
    QTest::newRow("account without a name loses to a named winner")
        << "duel" << "Bo" << "{}" << 0 << "" << "DEFEATED|Bo wins after 4 rounds." << 2 << "account";
}

// The match is left unopened at first, because the name, the account id and the token have to be
// set on the link before it opens.
void TestOnlineBridge::game_over_texts()
{
    QFETCH(QString, mode);
    QFETCH(QString, winner);
    QFETCH(QString, extra);
    QFETCH(int, health);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(int, placement);
    QFETCH(QString, identity);
    BridgeFixture f(mode, {QStringLiteral("Bo"), QStringLiteral("Cy"), QStringLiteral("Di")}, {}, false);
    f.link.local_username = name;
    f.link.local_discord_id = identity == QLatin1String("account") ? QStringLiteral("1001") : QString();
    f.link.auth_token = identity == QLatin1String("token") ? QStringLiteral("tok-gameover") : QString();
    f.gm->open_match();
    f.round_start(4, 9);
    // Three players alive besides a beaten human.
    if (PlayerState* h = f.player(0)) {
        // Only the human is changed. Bo, Cy and Di stay alive, which is what the row for 4th place
        // counts on.
        h->is_alive = health > 0;
        h->health = health;
    }
    // The bridge keeps its own health value beside that of the player, so both are set to the same
    // number.
    f.bridge()->online_health = health;
    QSignalSpy won(f.t.w().bus, &SignalBus::game_won);
    // Filled before the signal, since the placement is read from here and not from the signal's
    // arguments.
    f.link.last_game_over_extra = json_map(extra);
    emit f.link.game_over(winner, health, 0);
    QCOMPARE(f.screen.of(QStringLiteral("game_over:")), QStringList{QStringLiteral("game_over:") + shown});
    // The bus signal must be raised once and carry the same placement as the text on the screen.
    QCOMPARE(won.count(), 1);
    QCOMPARE(won.first().first().toInt(), placement);
    QVERIFY(f.screen.calls.contains(QStringLiteral("replays:0")));
}

// With no combat running, an elimination is applied as it arrives. The first message for a player
// counts, and later ones for the same player change nothing.
void TestOnlineBridge::eliminations_and_toasts()
{
    BridgeFixture f(QStringLiteral("rumble"), {QStringLiteral("Bo"), QStringLiteral("Cy")});
    emit f.link.player_eliminated(QStringLiteral("Bo"), 8);
    emit f.link.player_eliminated(QStringLiteral("Bo"), 7); // placed already
    emit f.link.player_eliminated(QStringLiteral("Nobody"), 6);
    QCOMPARE(f.screen.of(QStringLiteral("toast:")),
             (QStringList{"toast:Bo eliminated! (8th place)", "toast:Nobody eliminated! (6th place)"}));
    QVERIFY(!f.logged(QStringLiteral("Bo ELIMINATED (8th place)"))); // applied on arrival: no log line
    // The placement from the first message stays. The second one said 7 and was dropped.
    QCOMPARE(f.player(1)->placement, 8);
}

// Each row names a moment at which a long gap between two frames can strike, the length of the
// gap, and what the match must look like after that one frame.
void TestOnlineBridge::catch_up_data()
{
    QTest::addColumn<QString>("state");   // "held_round", "held_round_result", "pause", "countdown", "replay", "held_game_over", "none"
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<int>("round");       // online round after the catch-up
    QTest::addColumn<QString>("line");    // a log line that must be written ("" none)
    QTest::addColumn<QStringList>("board");
    // A gap has to be longer than 2000 ms to count. This row has plenty to skip and still nothing
    // happens.
    QTest::newRow("2000 ms is no gap") << "held_round_result" << qint64(2000) << false << 1 << "" << QStringList{"RIG_100 1/2"};
    // Just over the limit, but with no combat and nothing held there is nothing to catch up on.
    QTest::newRow("2001 ms with nothing to skip") << "none" << qint64(2001) << false << 1 << "" << QStringList{"RIG_100 1/2"};
    QTest::newRow("held round without a result")
        << "held_round" << qint64(2001) << true << 2 << "[Catch-up] Skipped to current round (tab was backgrounded)"
        << QStringList{"RIG_100 1/2"};
    // The board changes from rig_100 to the rig_200 of the result, although the fight itself is
    // never shown.
    QTest::newRow("held round with a result") << "held_round_result" << qint64(2001) << true << 2
                                              << "[Catch-up] Combat vs Bo — WIN (dealt 3 dmg)"
                                              << QStringList{"RIG_200 2/3"};
    // The combat has ended and been settled; the held round waits out its
    // short pause in its holder. The catch-up opens it and settles nothing again.
    QTest::newRow("gap in the pause before the held round")
        << "pause" << qint64(2001) << true << 2 << "[Catch-up] Skipped to current round (tab was backgrounded)"
        << QStringList{"RIG_200 2/3"};
    // No snapshot has been taken in the countdown and the server sent no board, so the units stay
    // as they are.
    QTest::newRow("gap in the countdown keeps the board")
        << "countdown" << qint64(5000) << true << 1 << "[Catch-up] Combat vs Bo — LOSS (took 2 dmg)"
        << QStringList{"RIG_100 1/2"};
    // By then the replay has removed the unit from the board. It comes back from the snapshot as a
    // 1/2, and the bonus scrap is still paid.
    QTest::newRow("gap mid-replay rebuilds from the snapshots")
        << "replay" << qint64(5000) << true << 1 << "[Scrap] Earned 2 bonus scrap from combat!"
        << QStringList{"RIG_100 1/2"};
    QTest::newRow("held game over stops there") << "held_game_over" << qint64(5000) << true << 1 << "" << QStringList{"RIG_100 1/2"};
}

// Puts the bridge into the state named by the row, lets one long frame pass, and checks that the
// skipped combat was settled once and nothing of it was shown.
void TestOnlineBridge::catch_up()
{
    QFETCH(QString, state);
    QFETCH(qint64, gap);
    QFETCH(bool, ran);
    QFETCH(int, round);
    QFETCH(QString, line);
    QFETCH(QStringList, board);
    BridgeFixture f;
    f.round_start(1, 3);
    f.bridge()->_spawn_card_from_server_data(server_unit(QStringLiteral("rig_100")), f.gm->player_board);
    f.frame();
    // Kept to see the counter move: a frame over the limit has to raise it by exactly one.
    const int gen = f.gm->_combat_gen;
    QSignalSpy ended(f.t.w().bus, &SignalBus::combat_ended);
    OnlineBridge* b = f.bridge();
    // These two states have no combat, so the board must not be submitted for them.
    if (state != QLatin1String("none") && state != QLatin1String("held_round"))
        f.gm->_on_fight_button_pressed();
    if (state == QLatin1String("held_round_result")) {
        emit f.link.combat_result_received(
            result(QStringLiteral("a"), 3, QStringLiteral("Bo"), R"({"your_board":[{"id":"rig_200"}]})"));
        f.round_start(2, 4);
    } else if (state == QLatin1String("held_round")) {
        // Written directly into the holder: sent as a message with no combat running, the round
        // would open at once and never be held.
        b->pending_next_round = {{QStringLiteral("round"), 2}, {QStringLiteral("scrap"), 4}};
    } else if (state == QLatin1String("pause")) {
        emit f.link.combat_result_received(
            result(QStringLiteral("a"), 3, QStringLiteral("Bo"), R"({"your_board":[{"id":"rig_200"}]})"));
        f.run_countdown(); // the whole combat, shown and settled
        // The combat has been settled here, once. The count must still be 1 after the gap.
        QCOMPARE(ended.count(), 1);
        b->pending_next_round = {{QStringLiteral("round"), 2}, {QStringLiteral("scrap"), 4}};
        // Clears the calls and the lines of the combat that was shown, so the checks below see
        // only what the catch-up writes.
        f.screen.calls.clear();
        f.log.clear();
    } else if (state == QLatin1String("countdown")) {
        emit f.link.combat_result_received(result(QStringLiteral("b"), 2));
    } else if (state == QLatin1String("replay") || state == QLatin1String("held_game_over")) {
        emit f.link.combat_result_received(result(QStringLiteral("a"), 1, QStringLiteral("Bo"), R"({"scrap_bonus":2})"));
        // The replay has begun: the snapshots are taken and a unit has died.
        f.gm->combat_countdown_active = false;
        f.gm->current_state = GameState::COMBAT_PHASE;
        f.gm->combat_engine->player_board_snapshot = {f.gm->player_board->units().first()->get_combat_snapshot()};
        // Marks the snapshot as belonging to this combat. Without it the catch-up would leave the
        // board as it stands, which is empty after the next line.
        b->_snapshots_taken = true;
        f.gm->player_board->clear();
        if (state == QLatin1String("held_game_over"))
            b->pending_game_over = {{QStringLiteral("winner"), QStringLiteral("Bo")}, {QStringLiteral("extra"), QVariantMap()}};
    }
    f.frame(gap);
    // The counter goes up for each gap over 2000 ms, even in the row with nothing to skip, and
    // stays the same at exactly 2000 ms.
    QCOMPARE(f.gm->_combat_gen, gen + (gap > 2000 ? 1 : 0));
    if (ran) {
        QVERIFY(!b->combat_in_progress);
        // An emptied result shows that the combat is done with and cannot be settled again by a
        // later frame.
        QVERIFY(b->server_combat_result.isEmpty());
    }
    QCOMPARE(b->online_round_num, round);
    if (!line.isEmpty())
        QVERIFY2(f.logged(line), qPrintable(f.log.join(QStringLiteral(" / "))));
    // The line for a skipped round and the line for a skipped combat exclude each other: the first
    // is written only where no combat was left to settle.
    if (line.startsWith(QLatin1String("[Catch-up] Skipped")))
        for (const QString& l : std::as_const(f.log))
            QVERIFY2(!l.startsWith(QLatin1String("[Catch-up] Combat")), qPrintable(l));
    QCOMPARE(f.board_names(f.gm->player_board), board);
    if (ran) {
        QVERIFY(f.screen.calls.contains(QStringLiteral("clear_overlays")));
        QVERIFY(!f.gm->combat_countdown_active);
        QVERIFY(!f.gm->is_readied_up);
        // One combat means one end signal. In the pause state it came before the gap, so the
        // catch-up must add none, and with only a held round there was no combat at all.
        QCOMPARE(ended.count(), state == QLatin1String("held_round") ? 0 : 1);
        QVERIFY(f.screen.of(QStringLiteral("overlay:VICTORY")).isEmpty()); // no result overlay
    }
    if (state == QLatin1String("held_game_over"))
        QVERIFY(f.screen.calls.contains(QStringLiteral("game_over:DEFEATED|Bo wins after 1 rounds.")));
    // The replay was skipped but no next round is held, so the button is disabled and shows that
    // the match waits for the server.
    if (state == QLatin1String("replay")) {
        QCOMPARE(f.gm->hud.fight_text, QStringLiteral("Next round..."));
        QVERIFY(!f.gm->hud.fight_enabled);
    }
}

void TestOnlineBridge::catch_up_to_a_held_round_data()
{
    // A gap while a combat without a server board is shown and the next
    // round start is held. Before the gap rig_100 (1/2) and rig_200 (2/3)
    // stand on the board; the combat before left a snapshot of rig_100 alone.
    QTest::addColumn<bool>("replay_begun");
    QTest::addColumn<QStringList>("board");
    // The replay killed rig_100 and hurt rig_200: both come back as the
    // combat's start had them.
    QTest::newRow("mid-replay: this combat's snapshots") << true << QStringList{"RIG_100 1/2", "RIG_200 2/3"};
    // No snapshot of this combat yet: the board stays, the last combat's
    // snapshot is not brought back.
    QTest::newRow("in the countdown: the board as it stands") << false << QStringList{"RIG_100 1/2", "RIG_200 2/3"};
}

// Plays a first combat so that an old snapshot exists, then starts a second one and strikes the
// gap in it. The old snapshot must never be used for the new board.
void TestOnlineBridge::catch_up_to_a_held_round()
{
    QFETCH(bool, replay_begun);
    QFETCH(QStringList, board);
    BridgeFixture f;
    OnlineBridge* b = f.bridge();
    CombatEngine* engine = f.gm->combat_engine;
    f.round_start(1, 3);
    b->_spawn_card_from_server_data(server_unit(QStringLiteral("rig_100")), f.gm->player_board);
    f.gm->_on_fight_button_pressed();
    emit f.link.combat_result_received(result(QStringLiteral("a"), 1));
    f.run_countdown();
    // The snapshot of the first combat, with rig_100 alone. It is still there when the second
    // combat starts.
    QCOMPARE(engine->player_board_snapshot.size(), 1);
    f.round_start(2, 4);
    b->_spawn_card_from_server_data(server_unit(QStringLiteral("rig_200")), f.gm->player_board);
    f.frame();
    f.gm->_on_fight_button_pressed();
    emit f.link.combat_result_received(result(QStringLiteral("b"), 2));
    // Held, because the second combat has already begun with its countdown.
    f.round_start(3, 5, {server_unit(QStringLiteral("feral_100"))});
    QVERIFY(!b->pending_next_round.isEmpty());
    // Builds the middle of a replay by hand: countdown over, fresh snapshots taken, one unit dead
    // and one hurt.
    if (replay_begun) {
        f.gm->combat_countdown_active = false;
        f.gm->current_state = GameState::COMBAT_PHASE;
        engine->player_board_snapshot.clear();
        for (MinionCard* u : f.gm->player_board->units()) {
            // The size before appending is the place that the snapshot will take, so rig_100 gets
            // 0 and rig_200 gets 1. This ties each unit to its own snapshot.
            u->_snapshot_index = int(engine->player_board_snapshot.size());
            engine->player_board_snapshot.append(u->get_combat_snapshot());
        }
        b->_snapshots_taken = true;
        f.gm->player_board->remove_and_free(f.gm->player_board->units().first());
        // With rig_100 removed, the first unit is now rig_200, whose health falls from 3 to 1.
        // Both changes have to be undone by the catch-up.
        f.gm->player_board->units().first()->current_health = 1;
    }
    QSignalSpy ended(f.t.w().bus, &SignalBus::combat_ended);
    f.frame(5000);
    QCOMPARE(ended.count(), 1);
    // The winner "b" is the opponent, so the end is reported as a loss with the 2 damage of this
    // result and not with the values of the first combat.
    QCOMPARE(ended.first().first().toString(), QStringLiteral("loss"));
    QVERIFY(f.logged(QStringLiteral("[Catch-up] Combat vs Bo — LOSS (took 2 dmg)")));
    QCOMPARE(b->online_round_num, 3);
    QCOMPARE(f.shop_ids(), QStringList{QStringLiteral("feral_100")});
    // Both rows expect the same board, but by different ways: restored from the new snapshots in
    // the one, left untouched in the other.
    QCOMPARE(f.board_names(f.gm->player_board), board);
}

// When the last reconnect has failed, the match says so once, and the player can still leave
// through the menu although no connection is left.
void TestOnlineBridge::connection_lost_keeps_the_menu()
{
    BridgeFixture f;
    f.round_start(1, 3);
    f.gm->_on_fight_button_pressed();
    // Runs up to and including the maximum. Only the last drop, with all the tries used up, may
    // write "Connection lost".
    for (int attempt = 0; attempt <= NetworkLink::MAX_RECONNECT_ATTEMPTS; ++attempt) {
        f.link._reconnect_attempts = attempt;
        emit f.link.disconnected();
    }
    QCOMPARE(f.screen.waiting, QStringLiteral("Connection lost"));
    QCOMPARE(f.log.filter(QStringLiteral("Connection lost")).size(), 1);
    QSignalSpy menu(f.gm.get(), &GameManager::menu_requested);
    // The menu must open without waiting for an answer, since nothing can be sent any more.
    f.link.ws_connected = false;
    f.gm->_on_menu_button_pressed();
    QCOMPARE(menu.count(), 1);
}

QTEST_GUILESS_MAIN(TestOnlineBridge)
#include "test_online_bridge.moc"

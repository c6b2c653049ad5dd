// Whole online matches, headless, on the code path the screen uses: the
// server client talks over the loopback game server to the referee, which
// plays the server's side of a duel and a rumble; the match controller and
// its online driver play the human's side round after round to the game over.
#include "core/cards/artifact_card.h"
#include "core/cards/zone_rules.h"
#include "core/online/artifact_inventory.h"
#include "core/match_screen/game_manager.h"
#include "online_test_fixture.h"
#include "support/loopback_referee.h"
#include "support/online_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

struct MatchRun
{
    explicit MatchRun(const QString& mode, LoopbackReferee::Options options = {})
    {
        options.mode = mode;
        QVariantMap file = make_card_file({{QStringLiteral("rig_100"), QStringLiteral("Rigs"), 1},
                                           {QStringLiteral("rig_101"), QStringLiteral("Rigs"), 1},
                                           {QStringLiteral("feral_100"), QStringLiteral("The Pack"), 1},
                                           {QStringLiteral("rig_200"), QStringLiteral("Rigs"), 2},
                                           {QStringLiteral("feral_300"), QStringLiteral("The Pack"), 3}},
                                          {QStringLiteral("spell_001")}, {QStringLiteral("token_001")});
        file.insert(QStringLiteral("artifacts"),
                    QVariantList{QVariantMap{{QStringLiteral("id"), QStringLiteral("art_011")},
                                             {QStringLiteral("name"), QStringLiteral("Bottomless Compost Bin")},
                                             {QStringLiteral("ability_text"), QStringLiteral("Compost fires once more.")},
                                             {QStringLiteral("cost"), 4}}});
        f.w().database->store(file);
        referee = std::make_unique<LoopbackReferee>(f.w().database, options);
        f.server.auto_auth_ok = false;
        referee->send = [this](const QVariantMap& frame) { f.server.push(frame, 0); };
        QObject::connect(&f.server, &LoopbackGameServer::frame_received,
                         [this](int, const QVariantMap& frame) { referee->on_client_frame(frame); });
        QObject::connect(f.w().bus, &SignalBus::combat_log_message, [this](const QString& s) { log.append(s); });
    }
    ~MatchRun()
    {
        if (gm)
            gm->set_presenter(nullptr);
        gm.reset();
    }

    // Signs in, makes the room, readies and opens the match screen once the
    // first round start has come.
    bool enter()
    {
        f.net->local_username = QStringLiteral("Ana");
        if (!f.open())
            return false;
        f.net->create_room(referee_mode());
        f.net->send_ready();
        if (!pump_until([this] { return f.net->pending_round_data.has_value(); }))
            return false;
        gm = std::make_unique<GameManager>(f.t->world);
        gm->set_presenter(&screen);
        gm->open_match();
        return gm->is_online;
    }
    QString referee_mode() const { return rumble ? QStringLiteral("rumble") : QStringLiteral("duel"); }

    // One frame, `ms` later on the match's clock.
    void frame(qint64 ms)
    {
        f.clock().advance(ms);
        f.w().frames->tick(ms / 1000.0);
    }
    // Buys shop units onto the board, left to right, while the wallet and
    // the board hold them.
    void buy()
    {
        const QList<Card*> shop = gm->shop_container->cards();
        for (Card* c : shop)
            if (c->is_unit() && gm->current_scrap >= GameManager::UNIT_BUY_COST
                && gm->player_board->size() < GameManager::MAX_BOARD_SIZE)
                zone_rules::drop(gm.get(), gm->player_board, c, 0, 0);
    }
    bool wait_for_result() { return pump_until([this] { return gm->online_bridge->combat_in_progress; }); }
    bool wait_for_round(int n) { return pump_until([this, n] { return gm->online_bridge->online_round_num >= n; }); }

    bool rumble = false;
    OnlineFixture f;
    std::unique_ptr<LoopbackReferee> referee;
    std::unique_ptr<GameManager> gm;
    OnlineScreen screen;
    QStringList log;
};

} // namespace

class TestOnlineMatch : public QObject
{
    Q_OBJECT
private slots:
    void whole_duel_data();
    void whole_duel();
    void whole_rumble_data();
    void whole_rumble();
    void duel_with_an_artifact();
};

void TestOnlineMatch::whole_duel_data()
{
    QTest::addColumn<bool>("placement"); // the server names the placement, or only the winner
    QTest::addColumn<bool>("weak");      // the opponent fields one weak unit: the human wins
    QTest::addColumn<QString>("title");
    QTest::newRow("lost, winner by name") << false << false << "DEFEATED";
    QTest::newRow("lost, winner by placement") << true << false << "DEFEATED";
    QTest::newRow("won, winner by name") << false << true << "VICTORY!";
    QTest::newRow("won, winner by placement") << true << true << "VICTORY!";
}

void TestOnlineMatch::whole_duel()
{
    QFETCH(bool, placement);
    QFETCH(bool, weak);
    QFETCH(QString, title);
    LoopbackReferee::Options options;
    options.duel_sends_placement = placement;
    options.weak_opponents = weak;
    MatchRun run(QStringLiteral("duel"), options);
    QVERIFY(run.f.started);
    QVERIFY(run.enter());
    QSignalSpy won(run.f.w().bus, &SignalBus::game_won);
    OnlineBridge* b = run.gm->online_bridge;
    QCOMPARE(run.f.w().match->players.at(1)->player_name, QStringLiteral("Bo"));

    int round = 1;
    int upgrade_cost = 5;
    for (; round < 30 && !b->game_over_shown; ++round) {
        QVERIFY2(run.wait_for_round(round), qPrintable(QStringLiteral("round %1").arg(round)));
        // The shop phase as the server opened it.
        upgrade_cost = std::max(0, upgrade_cost - 1);
        QCOMPARE(run.gm->current_state, GameState::SHOP_PHASE);
        QCOMPARE(run.gm->max_scrap, std::min(2 + round, 10));
        QCOMPARE(run.gm->upgrade_cost, upgrade_cost);
        QCOMPARE(run.gm->shop_deadline_msec - run.f.clock().msec(),
                 qint64(GameManager::get_shop_time_for_round(round) * 1000));
        QCOMPARE(run.gm->hud.round_text, QStringLiteral("R%1").arg(round));
        QVERIFY(pump_until([&] { return run.referee->acks.contains(round); }));
        QCOMPARE(run.gm->current_scrap, run.gm->max_scrap);
        run.buy();
        const int units = run.gm->player_board->unit_count();
        run.gm->_on_fight_button_pressed();
        QCOMPARE(run.gm->hud.fight_text, QStringLiteral("Waiting..."));
        QCOMPARE(b->waiting_label, QStringLiteral("Waiting for opponents..."));
        QVERIFY(run.wait_for_result());
        // The submitted board.
        const QVariantList sent = run.referee->submitted_boards.last().value(QStringLiteral("board")).toList();
        QCOMPARE(sent.size(), units);
        if (!sent.isEmpty())
            QCOMPARE(sent.first().toMap().keys(),
                     (QStringList{"ability_text", "attack", "effects", "faction", "health", "id", "keywords", "name", "tier"}));
        // The countdown, then the whole combat on the instant pacer.
        QStringList countdown;
        for (int i = 0; i < 3; ++i) {
            run.frame(i == 0 ? 10 : 1000);
            countdown.append(run.gm->hud.fight_text);
        }
        QCOMPARE(countdown, (QStringList{"3...", "2...", "1..."}));
        run.frame(1000);
        QVERIFY(!b->combat_in_progress);
        QVERIFY(run.screen.of(QStringLiteral("overlay:VS Bo|You: ")).size() == round);
        // The board comes back with the units that were sent.
        if (!b->game_over_shown)
            QCOMPARE(run.gm->player_board->unit_count(), units);
    }
    // Every won round paid its bonus.
    QCOMPARE(run.log.count(QStringLiteral("[Scrap] Earned 2 bonus scrap from combat!")),
             run.log.filter(QStringLiteral("--- YOU WIN! Dealt ")).size());
    QVERIFY(b->game_over_shown);
    QCOMPARE(won.count(), 1);
    const bool human_won = run.referee->players.at(0).alive;
    QCOMPARE(b->game_over_title, title);
    QCOMPARE(won.first().first().toInt(), human_won ? 1 : 2);
    QVERIFY(run.screen.calls.contains(QStringLiteral("replays:1")));
    QCOMPARE(run.referee->round, round - 1);
}

void TestOnlineMatch::whole_rumble_data()
{
    QTest::addColumn<bool>("weak");
    QTest::addColumn<QString>("title");
    QTest::newRow("eliminated") << false << "ELIMINATED";
    QTest::newRow("last one standing") << true << "VICTORY!";
}

void TestOnlineMatch::whole_rumble()
{
    QFETCH(bool, weak);
    QFETCH(QString, title);
    LoopbackReferee::Options options;
    options.weak_opponents = weak;
    MatchRun run(QStringLiteral("rumble"), options);
    run.rumble = true;
    QVERIFY(run.f.started);
    QVERIFY(run.enter());
    QSignalSpy won(run.f.w().bus, &SignalBus::game_won);
    OnlineBridge* b = run.gm->online_bridge;
    // One other human joined the room; the six AI players come from the
    // server's standings alone.
    QCOMPARE(run.f.net->room_player_names, QStringList{QStringLiteral("Bo")});
    QCOMPARE(run.f.w().match->players.size(), 8);
    for (int round = 1; round < 40 && !b->game_over_shown; ++round) {
        QVERIFY2(run.wait_for_round(round), qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(run.gm->max_scrap, std::min(2 + round, 10));
        run.buy();
        run.gm->_on_fight_button_pressed();
        QVERIFY(run.wait_for_result());
        for (int i = 0; i < 4 && b->combat_in_progress; ++i)
            run.frame(1000);
        QVERIFY(!b->combat_in_progress);
    }
    QVERIFY(b->game_over_shown);
    // The players of the match follow the server's standings, ids 0 to 7.
    QCOMPARE(run.f.w().match->players.size(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(run.f.w().match->players.at(i)->player_id, i);
    const QStringList toasts = run.screen.of(QStringLiteral("toast:"));
    QVERIFY(!toasts.isEmpty());
    for (const QString& t : toasts)
        QVERIFY2(t.contains(QStringLiteral(" eliminated! (")) && t.endsWith(QStringLiteral(" place)")), qPrintable(t));
    // Players knocked out in the same round still get places of their own.
    QStringList places;
    for (const QString& t : toasts)
        places.append(t.section(QStringLiteral(" eliminated! ("), 1));
    QCOMPARE(QSet<QString>(places.cbegin(), places.cend()).size(), places.size());
    QList<int> placements;
    for (const LoopbackReferee::Player& p : std::as_const(run.referee->players))
        if (!p.alive)
            placements.append(p.placement);
    QCOMPARE(QSet<int>(placements.cbegin(), placements.cend()).size(), placements.size());
    const LoopbackReferee::Player& me = run.referee->players.at(0);
    QCOMPARE(b->game_over_title, title);
    QCOMPARE(won.count(), 1);
    QCOMPARE(won.first().first().toInt(), me.alive ? 1 : me.placement);
    QCOMPARE(run.gm->hud.health_text, QStringLiteral("HP: %1").arg(me.health));
}

void TestOnlineMatch::duel_with_an_artifact()
{
    LoopbackReferee::Options options;
    options.offer_artifacts = true;
    MatchRun run(QStringLiteral("duel"), options);
    QVERIFY(run.f.started);
    QVERIFY(run.enter());
    GameManager* gm = run.gm.get();
    ArtifactInventory* inventory = gm->artifact_inventory;
    QSignalSpy flashes(inventory, &ArtifactInventory::flashed);
    QVERIFY(run.wait_for_round(1));

    // The offer stands in the shop row beside the units and the spell,
    // completed from the catalogue.
    ArtifactCard* offer = nullptr;
    int units = 0, spells = 0;
    for (Card* c : gm->shop_container->cards()) {
        units += c->is_unit() ? 1 : 0;
        spells += c->is_spell() ? 1 : 0;
        if (auto* a = qobject_cast<ArtifactCard*>(c))
            offer = a;
    }
    QVERIFY(offer);
    QVERIFY(units > 0 && spells > 0);
    QCOMPARE(offer->artifact_name, QStringLiteral("Bottomless Compost Bin"));
    QCOMPARE(offer->cost, 4);

    // Bought with a click: gone from the row at once, owned once the server says so.
    run.buy();
    QVERIFY(offer->handle_left_press());
    QVERIFY(!gm->shop_container->contains(offer));
    QVERIFY(pump_until([&] { return inventory->icon(QStringLiteral("art_011")) != nullptr; }));
    QCOMPARE(inventory->icon(QStringLiteral("art_011"))->count, 1);
    QCOMPARE(flashes.count(), 1);
    QCOMPARE(run.f.w().match->player_artifacts.size(), 1);

    // At the board's submission the server fires it on the human's first unit.
    QVERIFY(!gm->player_board->isEmpty());
    MinionCard* first = gm->player_board->units().first();
    QStringList unit_flashes;
    QObject::connect(first, &MinionCard::action_border_flash_requested, first,
                     [&](const QString& hex, double hold) { unit_flashes.append(hex + QStringLiteral("|%1").arg(hold)); });
    gm->_on_fight_button_pressed();
    QVERIFY(run.wait_for_result());
    QCOMPARE(unit_flashes, QStringList{QStringLiteral("#ffd466|0.3")});
    QCOMPARE(flashes.count(), 2);
    QVERIFY(run.log.contains(QStringLiteral("[Artifact] Bottomless Compost Bin: steadies ") + first->card_name));

    // The next round's state keeps the one icon and the owned list.
    for (int i = 0; i < 4 && gm->online_bridge->combat_in_progress; ++i)
        run.frame(1000);
    QVERIFY(run.wait_for_round(2));
    QVERIFY(pump_until([&] { return run.referee->acks.contains(2); }));
    QCOMPARE(inventory->icons().size(), 1);
    QCOMPARE(inventory->icons().first().name, QStringLiteral("Bottomless Compost Bin"));
    QCOMPARE(rec::get_int(run.f.w().match->player_artifacts.first().toMap(), QStringLiteral("count")), 1);
}

QTEST_GUILESS_MAIN(TestOnlineMatch)
#include "test_online_match.moc"

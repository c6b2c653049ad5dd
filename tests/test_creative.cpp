// The creative side: the creative menu's doors, the custom run set-up (its
// boxes, its warning, the record it leaves) and a custom match played from
// the main menu to its end.

#include "core/base/frame_tick.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/match_screen/game_manager.h"
#include "support/lobby_doubles.h"
#include "support/offline_match.h"
#include "support/test_world.h"
#include "ui/app_window.h"
#include "ui/match/main_board.h"
#include "ui/scene_transition.h"
#include "ui/screens/creative_screens.h"
#include "ui/screens/custom_run_model.h"
#include "ui/screens/sandbox_screen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>
#include <algorithm>
#include <memory>

// These tests drive the creative screens through their own buttons, boxes and sliders, found by
// object name, and read the result from two places: the scene_requested signal and the
// "custom_config" entry in the match's metadata. Start writes that entry and the match takes it,
// so the later tests feed the record into initialize_game or let the whole window do it. Each test
// builds its own TestWorld, so no record or ticked box passes from one to the next. Time for the
// warning moves only when a test ticks the frames.
class TestCreative : public QObject
{
    Q_OBJECT
private slots:
    void creative_menu_buttons_lead_to_their_screens_data();
    void creative_menu_buttons_lead_to_their_screens();
    void back_leads_to_the_creative_menu_data();
    void back_leads_to_the_creative_menu();
    void start_hands_over_ticked_factions_in_order_data();
    void start_hands_over_ticked_factions_in_order();
    void start_leaves_a_recorded_room_first();
    void too_few_factions_warn_for_a_while();
    void a_warning_reset_after_the_screen_closed_does_nothing();
    void value_texts_follow_their_sliders();
    void the_match_takes_the_record();
    void main_menu_to_a_custom_match_played_to_its_end();
};

void TestCreative::creative_menu_buttons_lead_to_their_screens_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("scene");
    QTest::newRow("sandbox") << "SandboxButton" << "sandbox";
    QTest::newRow("custom run") << "CustomRunButton" << "custom_run_config";
    QTest::newRow("back") << "BackButton" << "main_menu";
}

void TestCreative::creative_menu_buttons_lead_to_their_screens()
{
    // The row's texts are object names as well as test data: findChild matches them exactly, so
    // renaming a button in the screen means changing its row too.
    QFETCH(QString, button);
    QFETCH(QString, scene);
    TestWorld t;
    CreativeMenu menu(t.world);
    QSignalSpy spy(&menu, &CreativeMenu::scene_requested);
    menu.findChild<QPushButton*>(button)->click();
    // Exactly one request is expected; a button wired twice would fail here even though the scene
    // name is right.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), scene);
}

void TestCreative::back_leads_to_the_creative_menu_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("custom run") << "custom_run";
    QTest::newRow("sandbox") << "sandbox";
}

void TestCreative::back_leads_to_the_creative_menu()
{
    QFETCH(QString, screen);
    TestWorld t;
    std::unique_ptr<QWidget> w;
    if (screen == QLatin1String("sandbox"))
        w = std::make_unique<SandboxScreen>(t.world);
    else
        w = std::make_unique<CustomRunScreen>(t.world);
    // The text form of SIGNAL is needed because w is held as a plain QWidget, which has no
    // scene_requested to take the address of. Qt looks the signal up by its written signature at
    // run time, so both screens must keep the QString parameter.
    QSignalSpy spy(w.get(), SIGNAL(scene_requested(QString)));
    w->findChild<QPushButton*>(QStringLiteral("BackButton"))->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("creative_menu"));
    QVERIFY(!t.w().match->metadata.contains(QStringLiteral("custom_config"))); // nothing started
}

void TestCreative::start_hands_over_ticked_factions_in_order_data()
{
    QTest::addColumn<QStringList>("tick_order"); // empty: all nine as they open
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all nine") << QStringList() << CustomRunModel::ALL_FACTIONS;
    // The tick order is the reverse of the expected one, so a record that merely kept the order of
    // the clicks would fail.
    QTest::newRow("hive rigs pack") << QStringList{"The Hive", "Rigs", "The Pack"}
                                    << QStringList{"The Pack", "Rigs", "The Hive"};
    QTest::newRow("apothecaries first")
        << QStringList{"The Apothecaries", "The Thaw", "Syndicate", "The Grove"}
        << QStringList{"The Grove", "Syndicate", "The Thaw", "The Apothecaries"};
}

// A room code still recorded with the socket up would open the match screen
// online, waiting for ever for a shop the server never sends.
void TestCreative::start_leaves_a_recorded_room_first()
{
    TestWorld t;
    RecordingLink link(t.world);
    link.sign_in();
    // Signed in and with a code recorded, the link looks like a player who never left an earlier
    // room, which is the state Start has to clear.
    link.current_room_code = QStringLiteral("OLD1");
    t.w().network = &link;
    {
        // The inner block destroys the screen while the link is still set in the world, so nothing
        // the screen does on closing meets a half-changed network pointer.
        CustomRunScreen screen(t.world);
        screen.findChild<QPushButton*>("StartButton")->click();
    }
    // The world holds only a plain pointer to the link. Locals are destroyed in reverse order, the
    // link before the world, so the pointer is taken back here first.
    t.w().network = nullptr;
    QCOMPARE(link.count(QStringLiteral("leave_room")), 1);
    QVERIFY(link.current_room_code.isEmpty());
    // Leaving the room must not cancel the start. A missing record would give an empty map and so
    // false, which makes this one line check both the record and its flag.
    QVERIFY(t.w().match->metadata.value("custom_config").toMap().value("is_custom_run").toBool());
}

void TestCreative::start_hands_over_ticked_factions_in_order()
{
    QFETCH(QStringList, tick_order);
    QFETCH(QStringList, expected);
    TestWorld t;
    CustomRunScreen screen(t.world);
    QSignalSpy spy(&screen, &CustomRunScreen::scene_requested);
    const QList<QCheckBox*> boxes = screen.findChild<QWidget*>("FactionGrid")->findChildren<QCheckBox*>();
    // The loops below match boxes by their text and pass silently over a name they don't find, so
    // the number of boxes is pinned first.
    QCOMPARE(boxes.size(), 9);
    for (QCheckBox* box : boxes)
        QVERIFY(box->isChecked());
    // An empty tick_order leaves the boxes untouched, which tests the state the screen opens in:
    // all nine ticked.
    if (!tick_order.isEmpty()) {
        for (QCheckBox* box : boxes)
            box->setChecked(false);
        // The names must be the outer loop. With the boxes outside, they would be ticked in widget
        // order whatever the row says, and the test could no longer tell click order from list
        // order.
        for (const QString& f : tick_order)
            for (QCheckBox* box : boxes)
                if (box->text() == f)
                    box->setChecked(true);
    }
    screen.findChild<QPushButton*>("StartButton")->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("main_board"));
    const QVariantMap config = t.w().match->metadata.value("custom_config").toMap();
    QCOMPARE(config.value("factions").toStringList(), expected);
    QCOMPARE(config.value("is_custom_run").toBool(), true);
    // toInt() would also accept a double or a numeric text, so the stored type itself is checked:
    // the record must hold whole numbers, not the model's raw values.
    for (const char* key : {"health", "workshop_level", "scrap", "num_ai"})
        QCOMPARE(config.value(key).typeId(), QMetaType::Int);
}

void TestCreative::too_few_factions_warn_for_a_while()
{
    TestWorld t;
    CustomRunScreen screen(t.world);
    QSignalSpy spy(&screen, &CustomRunScreen::scene_requested);
    auto* header = screen.findChild<QLabel*>("FactionHeader");
    // Each box is set to the outcome of the comparison, which also unticks the seven others,
    // leaving exactly two ticked, one short of what Start accepts.
    for (QCheckBox* box : screen.findChildren<QCheckBox*>())
        box->setChecked(box->text() == "Rigs" || box->text() == "The Drift");
    QPushButton* start = screen.findChild<QPushButton*>("StartButton");
    start->click();
    QCOMPARE(header->text(), CustomRunModel::WARNING_TEXT);
    QCOMPARE(screen.model()->header_color(), QColor::fromRgbF(1.0f, 0.3f, 0.3f));
    // A refused start leaves no record behind, so a later match can't pick up a half-chosen
    // set-up.
    QVERIFY(!t.w().match->metadata.contains("custom_config"));
    QCOMPARE(spy.size(), 0);
    // Each press schedules its own reset: a second press 1.0 s later does
    // not hold the warning past 1.5 s after the first.
    t.w().frames->tick(1.0);
    QCOMPARE(header->text(), CustomRunModel::WARNING_TEXT);
    start->click();
    t.w().frames->tick(0.49); // just before the first press's reset
    QCOMPARE(header->text(), CustomRunModel::WARNING_TEXT);
    QCOMPARE(screen.model()->header_color(), QColor::fromRgbF(1.0f, 0.3f, 0.3f));
    // The clock now stands at 1.0 + 0.49 + 0.11 = 1.60 s, past the first press's reset at 1.5 s.
    // The second press's own reset isn't due until 2.5 s, yet the header is already back at rest.
    t.w().frames->tick(0.11);
    QCOMPARE(header->text(), CustomRunModel::HEADER_TEXT);
    QCOMPARE(screen.model()->header_color(), QColor::fromRgbF(0.85f, 0.75f, 0.55f));
    start->click(); // a third warning at 1.6 s, reset due at 3.1 s
    t.w().frames->tick(0.9); // the second press's reset (2.5 s) brings the rest early
    QCOMPARE(header->text(), CustomRunModel::HEADER_TEXT);
    // At 3.5 s the third press's reset, due at 3.1 s, has run as well. It finds the header already
    // at rest and must leave it so.
    t.w().frames->tick(1.0);
    QCOMPARE(header->text(), CustomRunModel::HEADER_TEXT);
    // The spy has been listening since before the first press, so this covers all three refused
    // presses.
    QCOMPARE(spy.size(), 0);

    // A third box: Start proceeds.
    for (QCheckBox* box : screen.findChildren<QCheckBox*>())
        if (box->text() == "The Grove")
            box->setChecked(true);
    start->click();
    QCOMPARE(spy.size(), 1);
}

void TestCreative::a_warning_reset_after_the_screen_closed_does_nothing()
{
    TestWorld t;
    // The screen is made with new because it has to be destroyed in the middle of the test, with
    // the frame clock still running.
    auto* screen = new CustomRunScreen(t.world);
    CustomRunModel* model = screen->model();
    // The model is kept past its screen, to see what closing the screen left
    // it to do.
    model->setParent(nullptr);
    // Once it has no parent, deleting the screen no longer deletes the model, so kept becomes its
    // owner and frees it at the end of the test.
    std::unique_ptr<CustomRunModel> kept(model);
    for (const QString& f : CustomRunModel::ALL_FACTIONS)
        model->set_ticked(f, false);
    // With no faction ticked, start() returns false and schedules the reset that the rest of the
    // test waits for.
    QVERIFY(!model->start());
    // The spy is attached after the warning has been raised, so that change isn't counted and the
    // expected number is zero.
    QSignalSpy changed(model, &CustomRunModel::changed);
    delete screen;
    // 2.0 s is well past the 1.5 s delay, so a reset still alive would have put the header back by
    // now.
    t.w().frames->tick(2.0);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model->header_text(), CustomRunModel::WARNING_TEXT);
    // A press that reaches the closed model starts nothing either.
    QSignalSpy scenes(model, &CustomRunModel::scene_requested);
    // All the factions are ticked again so that the refusal below can't come from the number of
    // factions; only the closed screen is left as its cause.
    for (const QString& f : CustomRunModel::ALL_FACTIONS)
        model->set_ticked(f, true);
    QVERIFY(!model->start());
    QCOMPARE(scenes.size(), 0);
    QVERIFY(!t.w().match->metadata.contains("custom_config"));

    // A screen freed with its model: the reset dies with them.
    auto* other = new CustomRunScreen(t.world);
    for (const QString& f : CustomRunModel::ALL_FACTIONS)
        other->model()->set_ticked(f, false);
    QVERIFY(!other->model()->start());
    delete other;
    // Nothing is compared after this tick. It has only to pass the time of the reset without the
    // callback reaching the model that was just freed.
    t.w().frames->tick(2.0);
}

void TestCreative::value_texts_follow_their_sliders()
{
    TestWorld t;
    CustomRunScreen screen(t.world);
    screen.findChild<QSlider*>("TierSlider")->setValue(6);
    QCOMPARE(screen.findChild<QLabel*>("TierValue")->text(), QStringLiteral("Lv.6"));
    screen.findChild<QSlider*>("HealthSlider")->setValue(12);
    QCOMPARE(screen.findChild<QLabel*>("HealthValue")->text(), QStringLiteral("12"));
    screen.findChild<QSlider*>("AISlider")->setValue(2);
    QCOMPARE(screen.findChild<QLabel*>("AIValue")->text(), QStringLiteral("2"));
    screen.findChild<QSlider*>("ScrapSlider")->setValue(8);
    QCOMPARE(screen.findChild<QLabel*>("ScrapValue")->text(), QStringLiteral("8"));
    // The label alone could be right while the model kept its old value, so the record is read
    // too: the slider's 6 must arrive as workshop_level.
    QCOMPARE(screen.model()->run_config().value("workshop_level").toInt(), 6);
    // Fractions are cut off.
    screen.model()->health = 7.9;
    QCOMPARE(screen.model()->run_config().value("health").toInt(), 7);
}

void TestCreative::the_match_takes_the_record()
{
    TestWorld t;
    t.w().start();
    MatchManager* match = t.w().match;
    // Three characters for the seven seats, so the last four have none.
    QVERIFY(match->ai_characters.size() > 3);
    match->ai_characters = match->ai_characters.mid(0, 3);
    QStringList characters;
    for (const QVariant& c : std::as_const(match->ai_characters))
        characters.append(c.toMap().value("name").toString());
    // The model works without a screen. Nothing is unticked here, so all nine factions go into the
    // record.
    CustomRunModel model(t.world);
    model.health = 12;
    model.workshop_level = 6;
    model.scrap = 8;
    model.num_ai = 7;
    QVERIFY(model.start());
    // take() removes the record as it reads it, so the second start further down can't be mistaken
    // for this one.
    match->initialize_game(match->metadata.take("custom_config").toMap());
    // Seven computer players and the human make eight.
    QCOMPARE(match->players.size(), 8);
    QVERIFY(match->active_factions.contains("Neutral"));
    // The nine chosen factions plus Neutral, which the match adds by itself.
    QCOMPARE(match->active_factions.size(), 10);
    // The chosen values apply to every seat, not just the human's.
    for (const PlayerPtr& p : match->players) {
        QCOMPARE(p->health, 12);
        QCOMPARE(p->workshop_level, 6);
        QCOMPARE(p->upgrade_cost, 0);
    }
    // The characters take the first seats; the seats beyond them are named by number.
    QStringList seated;
    for (int id = 1; id <= 3; ++id)
        seated.append(match->get_player(id)->player_name);
    // Which character gets which of the three seats isn't fixed, so both lists are sorted and only
    // their contents are compared.
    std::sort(seated.begin(), seated.end());
    std::sort(characters.begin(), characters.end());
    QCOMPARE(seated, characters);
    for (int id = 4; id <= 7; ++id)
        QCOMPARE(match->get_player(id)->player_name, QStringLiteral("Scrapper %1").arg(id));
    // The chosen Scrap reaches round 1's shop; round 2 pays as usual.
    match->start_round();
    QCOMPARE(match->get_human()->max_scrap, 8);
    QCOMPARE(match->get_human()->current_scrap, 8);
    match->start_round();
    // Round 2 gives 4, so the chosen 8 counts for one round only and isn't used as a base for the
    // later ones.
    QCOMPARE(match->get_human()->max_scrap, 4);

    // A chosen Scrap below 3 leaves round 1's 3.
    CustomRunModel poor(t.world);
    poor.scrap = 1;
    QVERIFY(poor.start());
    // The same match object is set up a second time. This has to bring it back to before round 1,
    // or the next start_round would pay a later round's Scrap.
    match->initialize_game(match->metadata.take("custom_config").toMap());
    match->start_round();
    QCOMPARE(match->get_human()->current_scrap, 3);
}

void TestCreative::main_menu_to_a_custom_match_played_to_its_end()
{
    TestWorld t(7);
    t.w().start();
    // A signed-in player with the cards in sync: the menu's Creative is open.
    RecordingLink link(t.world);
    link.auth_checked = true;
    link.local_username = QStringLiteral("Mira");
    link.auth_token = QStringLiteral("tok-custom");
    t.w().network = &link;
    t.w().database->art_sync_done = true;
    // The window is declared after the world and the link, so it is destroyed first and never
    // outlives what its screens point to.
    AppWindow window(t.world);
    window.resize(1600, 900);
    window.open_first_screen();
    SceneTransition* tr = window.transition();
    // The screen is asked for anew at each step, since every change of scene puts another widget
    // in its place and an older pointer may be gone.
    auto screen = [tr] { return tr->current_screen(); };
    screen()->findChild<QPushButton*>("CreativeButton")->click();
    // The scene changes some time after the click, so QTRY_COMPARE keeps the event loop running
    // until the name matches. A plain compare could still read the menu being left.
    QTRY_COMPARE(tr->current_name(), QStringLiteral("creative_menu"));
    screen()->findChild<QPushButton*>("CustomRunButton")->click();
    QTRY_COMPARE(tr->current_name(), QStringLiteral("custom_run_config"));
    // This pointer is good only until StartButton is clicked, after which the board takes the
    // screen's place.
    QWidget* config = screen();
    for (QCheckBox* box : config->findChildren<QCheckBox*>())
        box->setChecked(box->text() == "The Pack" || box->text() == "Rigs" || box->text() == "The Grove");
    config->findChild<QSlider*>("HealthSlider")->setValue(10);
    config->findChild<QSlider*>("TierSlider")->setValue(3);
    config->findChild<QSlider*>("AISlider")->setValue(4);
    config->findChild<QPushButton*>("StartButton")->click();
    QTRY_COMPARE(tr->current_name(), QStringLiteral("main_board"));
    auto* board = qobject_cast<MainBoard*>(screen());
    QVERIFY(board);
    MatchManager* match = t.w().match;
    QTRY_VERIFY(match->current_round >= 1);
    // The match has consumed the record, so a following match wouldn't be set up from it by
    // accident.
    QVERIFY(!match->metadata.contains("custom_config"));
    // The AISlider's 4 plus the human.
    QCOMPARE(match->players.size(), 5);
    QCOMPARE(match->active_factions,
             (QStringList{"The Pack", "Rigs", "The Grove", "Neutral"}));
    // The starting values are read before the match is played out, because play changes them.
    QCOMPARE(match->get_human()->workshop_level, 3);
    QCOMPARE(match->get_human()->health, 10);

    play_offline_match_to_end(t, board->gm());
    QVERIFY(match->is_game_over());
}

// Widgets need a full QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestCreative)
#include "test_creative.moc"

// The end screens: the victory screen (run line, defeated line, capitals,
// configure after opening, the spotlight's pulse, the splash arriving late
// and twice), the run summary (ordinals and placement colours, the tiles,
// the MVP tile, at most five board cards) and the round results (rows,
// movement marks, the health lines, at most eight rows, refresh).

#include "test_combat_fixture.h"
#include "services/card_art.h"
#include "support/manual_animation_clock.h"
#include "support/test_world.h"
#include "core/cards/database.h"
#include "ui/cards/card_picture.h"
#include "ui/screens/match_results.h"
#include "ui/screens/run_summary.h"
#include "ui/screens/victory_screen.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The search covers all descendants of w. Tests pass a whole screen, or a single tile or row when
// the same label name occurs several times on the screen.
QString text_of(const QWidget* w, const char* name)
{
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

// Each i gives another id and name, so tests can check the order of cards. The tier runs from 1 to
// 6 and starts again: i = 1 gives rig_101 with tier 2, and i = 6 gives tier 1.
CardRecord unit_card(int i)
{
    return {{QStringLiteral("id"), QStringLiteral("rig_%1").arg(100 + i)},
            {QStringLiteral("name"), QStringLiteral("Rig %1").arg(i)},
            {QStringLiteral("faction"), QStringLiteral("Rigs")},
            {QStringLiteral("tier"), 1 + i % 6},
            {QStringLiteral("attack"), 2},
            {QStringLiteral("health"), 3}};
}

// The new rank comes before the old one: row("a", 1, 3, 20) is a player who rose from third to
// first. A previous rank of 0 means there was none.
StandingRow row(const QString& name, int next, int prev, int hp, bool eliminated = false, bool you = false)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("next"), next}, {QStringLiteral("prev"), prev},
            {QStringLiteral("hp"), hp},     {QStringLiteral("eliminated"), eliminated}, {QStringLiteral("you"), you}};
}

} // namespace

// The screens take new data at different times. Victory and RunSummary apply configure() at once,
// so their labels can be read without showing them. MatchResults draws when it is shown or on
// refresh(), so its tests open it before reading.
class TestEndScreens : public QObject
{
    Q_OBJECT
private slots:
    void victory_run_line_data();
    void victory_run_line();
    void victory_defaults_names_and_configure_after_opening();
    void victory_buttons_raise_their_signals();
    void victory_spotlight_pulses();
    void victory_splash_arrives_late_and_twice();

    void ordinal_and_colour_data();
    void ordinal_and_colour();
    void summary_tiles_data();
    void summary_tiles();
    void summary_mvp_and_board();
    void summary_configure_after_opening_leaves_no_defaults();
    void end_screens_fit_the_smallest_window();
    void eliminated_human_game_over_opens_the_summary();

    void results_rows_data();
    void results_rows();
    void results_delta_lines_data();
    void results_delta_lines();
    void results_at_most_eight_rows_and_refresh();
};

// ---- Victory ------------------------------------------------------------------

void TestEndScreens::victory_run_line_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<QString>("line");
    // The run number is padded with zeros to three digits, and 0 is a valid run that prints as
    // 000. The round count stays at 9 so that only the run differs between rows.
    QTest::newRow("run 0") << 0 << "─── THE SALVAGE YARD · RUN 000 · 9 ROUNDS ───";
    QTest::newRow("run 7") << 7 << "─── THE SALVAGE YARD · RUN 007 · 9 ROUNDS ───";
    QTest::newRow("run 998") << 998 << "─── THE SALVAGE YARD · RUN 998 · 9 ROUNDS ───";
}

void TestEndScreens::victory_run_line()
{
    QFETCH(int, run);
    QFETCH(QString, line);
    Victory v;
    v.configure(QStringLiteral("a"), {}, run, 9);
    QCOMPARE(v.run_text(), line);
}

void TestEndScreens::victory_defaults_names_and_configure_after_opening()
{
    TestWorld t;
    Victory v;
    v.resize(1280, 720);
    // The defaults until configured.
    QCOMPARE(v.champion_text(), QStringLiteral("KESTRIN"));
    // The default line is compared with the static helper, whose exact wording the run line test
    // above has already settled.
    QCOMPARE(v.run_text(), Victory::run_line(47, 13));
    QCOMPARE(v.defeated_text(), QString());
    for (const char* name : {"Spotlight", "RunMeta", "DefeatedList"})
        QVERIFY2(v.findChild<QWidget*>(QString::fromLatin1(name)), name);
    auto* plate = v.findChild<QWidget*>(QStringLiteral("ChampionPlate"));
    // The name label must sit inside Inner, inside ChampionPlate. The null checks let a missing
    // plate end in a failed check instead of a crash.
    auto* inner = plate ? plate->findChild<QWidget*>(QStringLiteral("Inner")) : nullptr;
    QVERIFY(inner && inner->findChild<QLabel*>(QStringLiteral("PlayerName")));
    auto* buttons = v.findChild<QWidget*>(QStringLiteral("ButtonRow"));
    QVERIFY(buttons);
    for (const char* name : {"ViewBoardButton", "NewRunButton", "ShareButton"})
        QVERIFY2(buttons->findChild<QPushButton*>(QString::fromLatin1(name)), name);
    // QLabel guesses the format by default and would draw a name such as <b>you</b> as bold text.
    // Plain text shows player names exactly as they are, which the capitals check below then sees
    // as <B>YOU</B>.
    QVERIFY(inner->findChild<QLabel*>(QStringLiteral("PlayerName"))->textFormat() == Qt::PlainText);
    QVERIFY(v.findChild<QLabel*>(QStringLiteral("DefeatedList"))->textFormat() == Qt::PlainText);

    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    // The screen is already open, so the new names must replace the defaults in the labels that
    // exist. The defeated names are put in capitals and joined with a dot after the lead word.
    v.configure(QStringLiteral("<b>you</b>"), {QStringLiteral("madame ledger"), QStringLiteral("Jinx")}, 3, 11);
    QCOMPARE(v.champion_text(), QStringLiteral("<B>YOU</B>"));
    QCOMPARE(v.defeated_text(), QStringLiteral("DEFEATED · MADAME LEDGER · JINX"));
    QCOMPARE(v.run_text(), Victory::run_line(3, 11));
    // An empty list after a filled one must clear the line completely, lead word included.
    v.configure(QStringLiteral("x"), {}, 3, 11);
    QCOMPARE(v.defeated_text(), QString()); // no lead without names
}

void TestEndScreens::victory_buttons_raise_their_signals()
{
    Victory v;
    QSignalSpy view(&v, &Victory::view_board_pressed);
    QSignalSpy run(&v, &Victory::new_run_pressed);
    QSignalSpy share(&v, &Victory::share_pressed);
    v.findChild<QPushButton*>(QStringLiteral("ViewBoardButton"))->click();
    v.findChild<QPushButton*>(QStringLiteral("NewRunButton"))->click();
    // The second click must raise the signal again, so the button doesn't switch itself off after
    // the first. The share count of 0 shows that no button is wired to another's signal.
    v.findChild<QPushButton*>(QStringLiteral("NewRunButton"))->click();
    QCOMPARE(view.count(), 1);
    QCOMPARE(run.count(), 2);
    QCOMPARE(share.count(), 0);
}

void TestEndScreens::victory_spotlight_pulses()
{
    // This clock moves only when run_to() is called, so the opacity can be read at exact times
    // without waiting. It is created before the screen whose pulse it drives.
    ManualAnimationClock clock;
    Victory v;
    clock.run_to(10);
    // The pulse climbs from 0.7 to 1.0 in 1750 ms and takes as long to come back. After 10 ms it
    // has hardly left 0.7, which the tolerance of 0.011 covers.
    QVERIFY(qAbs(v.spotlight_opacity() - 0.7) < 0.011);
    clock.run_to(880);
    // At 880 of 1750 ms the sine curve is just past its middle, at about 0.85, so the range from
    // 0.8 to 0.9 leaves room on both sides.
    QVERIFY(v.spotlight_opacity() > 0.8 && v.spotlight_opacity() < 0.9); // sine: half way at half time
    clock.run_to(1750);
    QVERIFY(qAbs(v.spotlight_opacity() - 1.0) < 0.011);
    clock.run_to(3500);
    QVERIFY(qAbs(v.spotlight_opacity() - 0.7) < 0.011);
    // 5250 is 3500 + 1750, the top of the second round. A pulse that ran only once would still be
    // at 0.7 here.
    clock.run_to(5250); // and on it goes
    QVERIFY(qAbs(v.spotlight_opacity() - 1.0) < 0.011);
}

void TestEndScreens::victory_splash_arrives_late_and_twice()
{
    TestWorld t(5, true);
    CardArt* art = t.services->card_art;
    const QString key = QStringLiteral("splash_art/cinematic_victory");
    Victory v;
    v.resize(1280, 720);
    QVERIFY(!v.findChild<QWidget*>(QStringLiteral("VictorySplashOverlay")));
    QImage red(64, 36, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The picture is put straight into the store, as if it had just been loaded. That alone tells
    // the screen nothing; it learns of it from the signal emitted by hand below.
    art->_decorative_textures.insert(key, red);
    // The victory picture is already stored when the signal for the other key comes. The overlay
    // must still not appear, so the screen has to look at the key and not just check whether its
    // picture is there.
    emit t.w().database->decorative_art_ready(QStringLiteral("splash_art/cinematic_defeat")); // not ours
    QVERIFY(!v.findChild<QWidget*>(QStringLiteral("VictorySplashOverlay")));
    emit t.w().database->decorative_art_ready(key);
    auto* splash = v.findChild<QWidget*>(QStringLiteral("VictorySplashOverlay"));
    QVERIFY(splash);
    QVERIFY(splash->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(splash->geometry(), v.rect());
    // Qt paints children in list order, the first one lowest. Index 0 therefore keeps the splash
    // from covering the texts and buttons, although it is created after them.
    QCOMPARE(v.children().indexOf(splash), 0); // behind everything else
    QImage blue = red;
    // Both images share their pixels until one is changed. fill() gives blue its own copy, so the
    // red picture stays red.
    blue.fill(Qt::blue);
    art->_decorative_textures.insert(key, blue);
    emit t.w().database->decorative_art_ready(key);
    // A second arrival has to change the picture in the existing overlay. A second overlay would
    // pile up on the first. Since each picture is one flat colour, a single pixel tells which of
    // them is in use.
    QCOMPARE(v.findChildren<QWidget*>(QStringLiteral("VictorySplashOverlay")).size(), 1);
    QCOMPARE(v.splash_image().pixelColor(0, 0), QColor(Qt::blue));
    // A screen made once the picture is there shows it at once.
    Victory later;
    QVERIFY(later.findChild<QWidget*>(QStringLiteral("VictorySplashOverlay")));
}

// ---- Run summary ----------------------------------------------------------------

void TestEndScreens::ordinal_and_colour_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<QString>("ordinal");
    QTest::addColumn<QString>("colour");
    // Places 1, 2, 3 and 8 each have a colour of their own, and the other places tested share
    // #a4998a.
    QTest::newRow("1") << 1 << "1st" << "#ffd34a";
    QTest::newRow("2") << 2 << "2nd" << "#d4a54a";
    QTest::newRow("3") << 3 << "3rd" << "#c08040";
    QTest::newRow("5") << 5 << "5th" << "#a4998a";
    QTest::newRow("8") << 8 << "8th" << "#c0302a";
    // Numbers ending in 11 or 12 take "th" although their last digit is 1 or 2, and 111 shows that
    // this holds above one hundred too. 21 goes back to "st".
    QTest::newRow("11") << 11 << "11th" << "#a4998a";
    QTest::newRow("12") << 12 << "12th" << "#a4998a";
    QTest::newRow("21") << 21 << "21st" << "#a4998a";
    QTest::newRow("111") << 111 << "111th" << "#a4998a";
    // Zero is no real placement, but it must still give a text and the common colour.
    QTest::newRow("0") << 0 << "0th" << "#a4998a";
}

void TestEndScreens::ordinal_and_colour()
{
    QFETCH(int, placement);
    QFETCH(QString, ordinal);
    QFETCH(QString, colour);
    QCOMPARE(RunSummary::ordinal(placement), ordinal);
    // QColor::name() writes lower-case hex digits. The table does the same, because the style
    // sheet checks below compare upper and lower case exactly.
    QCOMPARE(RunSummary::placement_color(placement).name(), colour);
    RunSummary s;
    s.configure(placement, QStringLiteral("RUSTY"), QStringLiteral("Eliminated · Round 4"), {}, {}, {});
    QCOMPARE(text_of(&s, "OrdinalLabel"), ordinal);
    QVERIFY(s.findChild<QLabel*>(QStringLiteral("OrdinalLabel"))->styleSheet().contains(colour));
    QVERIFY(s.findChild<QWidget*>(QStringLiteral("PlacementBadge"))->styleSheet().contains(colour));
    // The summary puts the name in small letters, the opposite of the victory screen's capitals.
    // The loss line is shown as it was given.
    QCOMPARE(text_of(&s, "PlayerName"), QStringLiteral("rusty"));
    QCOMPARE(text_of(&s, "LossLine"), QStringLiteral("Eliminated · Round 4"));
}

void TestEndScreens::summary_tiles_data()
{
    QTest::addColumn<QVariantMap>("stats");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("numbers") << QVariantMap{{"rounds_survived", 9}, {"damage_dealt", 12}, {"minions_bought", 30},
                                            {"scrap_earned", 81}}
                             << QStringList{"9", "12", "30", "81"};
    // Numbers that arrive as text count like real numbers, and the two keys left out read 0.
    QTest::newRow("texts") << QVariantMap{{"rounds_survived", "9"}, {"damage_dealt", "12"}}
                           << QStringList{"9", "12", "0", "0"};
    QTest::newRow("missing keys") << QVariantMap{{"rounds_survived", 4}} << QStringList{"4", "0", "0", "0"};
    // The fraction is cut off, not rounded: 12.9 shows as 12, where rounding would give 13.
    QTest::newRow("fraction") << QVariantMap{{"damage_dealt", 12.9}} << QStringList{"0", "12", "0", "0"};
}

void TestEndScreens::summary_tiles()
{
    QFETCH(QVariantMap, stats);
    QFETCH(QStringList, values);
    RunSummary s;
    s.configure(3, QStringLiteral("a"), {}, {}, stats, {});
    // The tiles come back in the order they were added to the grid, so the values and the captions
    // can each be compared as one list. The count is checked first because first() below needs a
    // tile.
    const QList<QWidget*> tiles = s.findChild<QWidget*>(QStringLiteral("StatsGrid"))->findChildren<QWidget*>(QStringLiteral("StatTile"));
    QCOMPARE(tiles.size(), 4);
    QStringList shown, captions;
    for (QWidget* tile : tiles) {
        shown << text_of(tile, "StatValue");
        captions << text_of(tile, "StatCaption");
    }
    QCOMPARE(shown, values);
    QCOMPARE(captions, (QStringList{"ROUNDS SURVIVED", "DAMAGE DEALT", "MINIONS BOUGHT", "SCRAP EARNED"}));
    QVERIFY(tiles.first()->minimumWidth() >= 160 && tiles.first()->minimumHeight() >= 70);
}

void TestEndScreens::summary_mvp_and_board()
{
    TestWorld t;
    RunSummary s;
    // This pointer is used through several configure() calls, so the tile itself has to survive
    // them. Only what is inside it may be replaced.
    auto* tile = s.findChild<QWidget*>(QStringLiteral("MVPTile"));
    // No MVP: the tile hides.
    s.configure(4, QStringLiteral("a"), {}, {}, {}, {});
    // The screen isn't shown in this test, so isVisible() would be false for every tile.
    // isHidden() tells whether the tile itself was hidden.
    QVERIFY(tile->isHidden());
    // An MVP without a card: "MVP" and the line, no card.
    s.configure(4, QStringLiteral("a"), {}, {}, {}, {{QStringLiteral("damage"), 14}, {QStringLiteral("kills"), 3}});
    // The tile was hidden by the call before, so this also checks that a later MVP brings it back.
    QVERIFY(!tile->isHidden());
    QCOMPARE(text_of(tile, "MVPName"), QStringLiteral("MVP"));
    QCOMPARE(text_of(tile, "MVPLine"), QStringLiteral("14 DAMAGE · 3 KILLS"));
    QVERIFY(!tile->findChild<CardPicture*>());
    // With a card: its name in capitals and its picture at 0.45.
    s.configure(4, QStringLiteral("a"), {}, {}, {}, {{QStringLiteral("card_data"), unit_card(1)}});
    QCOMPARE(text_of(tile, "MVPName"), QStringLiteral("RIG 1"));
    // Damage and kills missing from the MVP record count as 0, and the values 14 and 3 from the
    // previous call must not stay behind.
    QCOMPARE(text_of(tile, "MVPLine"), QStringLiteral("0 DAMAGE · 0 KILLS"));
    auto* mvp_card = tile->findChild<CardPicture*>();
    QVERIFY(mvp_card);
    QCOMPARE(mvp_card->minimumSize(), QSize(76, 104));
    QVERIFY(mvp_card->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Seven board records show the first five; an empty board none.
    CardList board;
    for (int i = 0; i < 7; ++i)
        board.append(unit_card(i));
    s.configure(4, QStringLiteral("a"), {}, board, {}, {});
    const QList<CardPicture*> cards =
        s.findChild<QWidget*>(QStringLiteral("FinalBoardRow"))->findChildren<CardPicture*>();
    QCOMPARE(cards.size(), 5);
    // The five shown are the first five of the list in their original order, rig_100 to rig_104,
    // not a choice by tier or strength.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(cards.at(i)->record().value(QStringLiteral("id")), board.at(i).value(QStringLiteral("id")));
    QCOMPARE(cards.first()->minimumSize(), QSize(143, 197));
    // Five cards are still in the row from the last call. They must be gone as soon as configure()
    // returns, because no event loop runs before the check.
    s.configure(4, QStringLiteral("a"), {}, {}, {}, {});
    QVERIFY(s.findChild<QWidget*>(QStringLiteral("FinalBoardRow"))->findChildren<CardPicture*>().isEmpty());
}

void TestEndScreens::summary_configure_after_opening_leaves_no_defaults()
{
    RunSummary s;
    // These are the texts before any configure() call. The rest of the test shows that none of
    // them stays once real data comes in.
    QCOMPARE(text_of(&s, "OrdinalLabel"), QStringLiteral("2nd"));
    QCOMPARE(text_of(&s, "PlayerName"), QStringLiteral("kestrin"));
    QCOMPARE(text_of(&s, "LossLine"), QStringLiteral("Lost to PERMAFROST · Round 13"));
    s.resize(1280, 720);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.configure(6, QStringLiteral("SCRAPPER"), QStringLiteral("Eliminated · Round 8"), {unit_card(2)},
                {{QStringLiteral("rounds_survived"), 8}}, {});
    QCOMPARE(text_of(&s, "OrdinalLabel"), QStringLiteral("6th"));
    QCOMPARE(text_of(&s, "PlayerName"), QStringLiteral("scrapper"));
    // configure() has run on a screen that already had its contents. Four tiles and one card mean
    // the old ones were replaced; adding without clearing would count more tiles than the four
    // stats.
    QCOMPARE(s.findChildren<QWidget*>(QStringLiteral("StatTile")).size(), 4);
    QCOMPARE(s.findChildren<CardPicture*>().size(), 1);
    for (const char* name : {"NewRunButton", "ShareButton", "MainMenuButton"})
        QVERIFY2(s.findChild<QWidget*>(QStringLiteral("ButtonRow"))->findChild<QPushButton*>(QString::fromLatin1(name)),
                 name);
    QSignalSpy menu(&s, &RunSummary::main_menu_pressed);
    s.findChild<QPushButton*>(QStringLiteral("MainMenuButton"))->click();
    QCOMPARE(menu.count(), 1);
}

void TestEndScreens::end_screens_fit_the_smallest_window()
{
    TestWorld t;
    // Each screen gets a full load, since that needs the most room: more cards than the summary
    // shows, eight standings and seven defeated names.
    CardList board;
    for (int i = 0; i < 7; ++i)
        board.append(unit_card(i));
    RunSummary s;
    s.configure(2, QStringLiteral("a"), QStringLiteral("b"), board, {}, {{QStringLiteral("card_data"), unit_card(1)}});
    MatchResults r;
    QList<StandingRow> rows;
    for (int i = 0; i < 8; ++i)
        rows.append(row(QStringLiteral("P%1").arg(i), i + 1, 0, 30));
    r.configure(true, rows, 1, QStringLiteral("P1"), 2);
    Victory v;
    v.configure(QStringLiteral("a"), {QStringLiteral("Madame Ledger"), QStringLiteral("Jinx"), QStringLiteral("Fernwood"),
                                      QStringLiteral("Magnolia"), QStringLiteral("Brine"), QStringLiteral("Auntie Cinder"),
                                      QStringLiteral("Deacon Fuzz")},
                1, 2);
    // The three screens have different types, and a braced list needs one common element type,
    // hence the casts to QWidget*.
    for (QWidget* screen : {static_cast<QWidget*>(&s), static_cast<QWidget*>(&r), static_cast<QWidget*>(&v)}) {
        screen->resize(1280, 720);
        screen->show();
        // Layouts give the buttons their final place once the window is shown. Measured earlier,
        // the rectangle below could still be one from before the layout.
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        auto* buttons = screen->findChild<QWidget*>(QStringLiteral("ButtonRow"));
        // The round results have no ButtonRow, so their single button is measured instead.
        if (!buttons)
            buttons = screen->findChild<QWidget*>(QStringLiteral("ContinueButton"));
        // The buttons may lie several widgets deep. mapTo() turns their top left corner into
        // screen coordinates, and the whole rectangle has to lie inside the window, not just touch
        // it.
        const QRect at(buttons->mapTo(screen, QPoint()), buttons->size());
        QVERIFY2(screen->rect().contains(at), qPrintable(screen->objectName()));
    }
}

void TestEndScreens::eliminated_human_game_over_opens_the_summary()
{
    // The recorder keeps each summary it is asked to show instead of opening a screen. It is
    // declared before the fixture and so destroyed after it. A failed check returns early and
    // skips the reset at the end, but the game manager still doesn't outlive its presenter.
    struct Recorder : CombatScreen
    {
        QList<RunSummaryInfo> summaries;
        void show_run_summary(const RunSummaryInfo& info) override { summaries.append(info); }
    } screen;
    CombatFixture f(11, 1);
    f.gm->set_presenter(&screen);
    f.put(f.mine(), unit(QStringLiteral("feral_100"), 2, 2));
    f.put(f.mine(), unit(QStringLiteral("swarm_100"), 1, 3));
    // The match state is set by hand to a human who went out fifth in round 6. show_game_over() is
    // then called directly, without playing a fight.
    f.match()->current_round = 6;
    f.human()->is_alive = false;
    f.human()->placement = 5;
    f.gm->show_game_over();
    // Exactly one request is expected. The check also guards first() below, which must not be
    // called on an empty list.
    QCOMPARE(screen.summaries.size(), 1);
    const auto& info = screen.summaries.first();
    QCOMPARE(info.placement, 5);
    QCOMPARE(info.name, f.human()->player_name);
    QCOMPARE(info.loss_line, QStringLiteral("Eliminated · Round 6"));
    QCOMPARE(info.board.size(), 2);
    // The second unit put on the board is second in the summary, so the board's order is kept.
    QCOMPARE(info.board.at(1).value(QStringLiteral("id")).toString(), QStringLiteral("swarm_100"));
    // The rounds survived come out as the current round, 6, the same number as in the loss line.
    // No damage was dealt in this match, so that stat reads 0 and there is no MVP.
    QCOMPARE(RunSummary::stat_text(info.stats, QStringLiteral("rounds_survived")), QStringLiteral("6"));
    QCOMPARE(RunSummary::stat_text(info.stats, QStringLiteral("damage_dealt")), QStringLiteral("0"));
    QVERIFY(info.mvp.isEmpty());
    QVERIFY(f.sounds.played.contains(QStringLiteral("game_defeat")));
    QVERIFY(!f.sounds.played.contains(QStringLiteral("game_victory")));
    // The fixture's own screen takes over again before the objects are torn down.
    f.gm->set_presenter(&f.screen);
}

// ---- Round results ---------------------------------------------------------------

void TestEndScreens::results_rows_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("health");
    // The 0 must be treated as no rank. Compared as a number, going from 0 to 4 would look like a
    // fall and give the down mark.
    QTest::newRow("no previous rank") << row("a", 4, 0, 20) << "—" << "♥ 20 HP";
    QTest::newRow("same rank") << row("a", 2, 2, 20) << "—" << "♥ 20 HP";
    // A smaller number is a better rank, so going from 3 to 1 points up.
    QTest::newRow("up, 3 to 1") << row("a", 1, 3, 20) << "▲" << "♥ 20 HP";
    QTest::newRow("down, 1 to 3") << row("a", 3, 1, 20) << "▼" << "♥ 20 HP";
    // An eliminated player reads 0 HP and OUT even though the record still says 12. The movement
    // mark is worked out as usual, here from 7 to 8.
    QTest::newRow("eliminated") << row("a", 8, 7, 12, true) << "▼" << "♥ 0 HP · OUT";
}

void TestEndScreens::results_rows()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, mark);
    QFETCH(QString, health);
    MatchResults r;
    r.configure(true, {record}, 3, QStringLiteral("Jinx"), 4);
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    auto* shown = r.findChild<QWidget*>(QStringLiteral("StandingRow"));
    QVERIFY(shown);
    QCOMPARE(text_of(shown, "Movement"), mark);
    QCOMPARE(text_of(shown, "Health"), health);
    // The rank shown is the new one, from next. The previous rank only decides the mark.
    QCOMPARE(text_of(shown, "Rank"), QString::number(record.value(QStringLiteral("next")).toInt()));
    QCOMPARE(text_of(shown, "Name"), QStringLiteral("A"));
    QVERIFY(shown->findChild<QLabel*>(QStringLiteral("Name"))->textFormat() == Qt::PlainText);
}

void TestEndScreens::results_delta_lines_data()
{
    QTest::addColumn<bool>("won");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("tone");
    // The first character is a real minus sign, U+2212, not a hyphen. After a win the loss belongs
    // to the opponent, named in capitals; after a defeat it belongs to "you", in small letters.
    QTest::newRow("won") << true << "VICTORY" << "\u22127 HP to MADAME LEDGER" << "#6fa84a";
    QTest::newRow("lost") << false << "DEFEAT" << "\u22127 HP to you" << "#c0302a";
}

void TestEndScreens::results_delta_lines()
{
    QFETCH(bool, won);
    QFETCH(QString, banner);
    QFETCH(QString, delta);
    QFETCH(QString, tone);
    MatchResults r;
    // An empty list of standings is allowed: the banner, the health line and the heading don't
    // depend on any row.
    r.configure(won, {}, 5, QStringLiteral("Madame Ledger"), 7);
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    QCOMPARE(text_of(&r, "DeltaLabel"), delta);
    QCOMPARE(text_of(&r, "BannerLabel"), banner);
    QCOMPARE(text_of(&r, "Eyebrow"), QStringLiteral("─── ROUND 5 COMPLETE · vs MADAME LEDGER ───"));
    // The banner and the plate must take the same tone, so a screen can't mix the colours of
    // winning and losing.
    QVERIFY(r.findChild<QLabel*>(QStringLiteral("BannerLabel"))->styleSheet().contains(tone));
    QVERIFY(r.findChild<QWidget*>(QStringLiteral("VictoryPlate"))->styleSheet().contains(tone));
}

void TestEndScreens::results_at_most_eight_rows_and_refresh()
{
    ManualAnimationClock clock;
    QList<StandingRow> nine;
    // Nine players, one more than the screen has room for. The one with i = 2 is the human, which
    // the border check further down relies on.
    for (int i = 0; i < 9; ++i)
        nine.append(row(QStringLiteral("P%1").arg(i), i + 1, i + 1, 30 - i, false, i == 2));
    MatchResults r;
    r.configure(false, nine, 2, QStringLiteral("P1"), 3);
    r.refresh(); // before opening: nothing drawn
    QVERIFY(r.findChildren<QWidget*>(QStringLiteral("StandingRow")).isEmpty());
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    QList<QWidget*> rows = r.findChildren<QWidget*>(QStringLiteral("StandingRow"));
    QCOMPARE(rows.size(), 8);
    // Rows start transparent and fade in one after another.
    auto opacity = [](QWidget* w) {
        auto* e = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        return e ? e->opacity() : 1.0;
    };
    // The clock hasn't moved since the screen opened, so the value is exactly 0 and not just near
    // it.
    QCOMPARE(opacity(rows.at(0)), 0.0);
    clock.run_to(190); // row 0: 0.1 s wait, 0.18 s fade
    // At 190 ms row 0 is 90 ms into its fade of 180 ms, about half way, while the last row is
    // still waiting for its turn.
    QVERIFY(opacity(rows.at(0)) > 0.0 && opacity(rows.at(7)) == 0.0);
    clock.run_to(1000);
    for (QWidget* w : rows)
        QCOMPARE(opacity(w), 1.0);
    QVERIFY(rows.at(2)->styleSheet().contains(QStringLiteral("#b06a3a"))); // the human's copper border

    r.configure(true, {row(QStringLiteral("Solo"), 1, 2, 9)}, 3, QStringLiteral("Solo"), 2);
    QCOMPARE(text_of(&r, "BannerLabel"), QStringLiteral("DEFEAT")); // configure alone draws nothing
    // refresh() draws the data that the last configure() call stored. The rows are then looked up
    // again, because the old list points to rows that were replaced.
    r.refresh();
    rows = r.findChildren<QWidget*>(QStringLiteral("StandingRow"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(text_of(&r, "BannerLabel"), QStringLiteral("VICTORY"));
    // The new row starts its fade at 1000 ms on the clock. It needs 100 ms of waiting and 180 ms
    // of fading, so it is done by 1280, well before 1400.
    clock.run_to(1400);
    QCOMPARE(opacity(rows.at(0)), 1.0);
    QSignalSpy go(&r, &MatchResults::continue_pressed);
    r.findChild<QPushButton*>(QStringLiteral("ContinueButton"))->click();
    QCOMPARE(go.count(), 1);
}

// The generated .moc is included last because it needs the full definition of the test class,
// which exists only in this .cpp file.
QTEST_MAIN(TestEndScreens)
#include "test_end_screens.moc"

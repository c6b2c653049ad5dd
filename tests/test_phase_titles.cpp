// Phase title cards and their service: one showing's timeline stepped by a
// manual animation clock, two showings that overlap, the veil's strength
// from the colour's alpha, the titles the event bus raises, and the titles
// a whole headless offline match shows round after round.

#include "test_combat_fixture.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/phase_overlay.h"
#include "ui/match/main_board.h"

#include "support/manual_animation_clock.h"

#include <QtTest>

namespace {

// When each `phase_finished` came, in the card's time.
struct Finishes
{
    // The lambda holds this object's address and a reference to the clock, so a Finishes must stay
    // where it was built and not be copied or moved while the card can still emit. The card is the
    // connection's context, so the link ends when the card is destroyed.
    Finishes(JunkyardPhaseTitle* card, const ManualAnimationClock& anim)
    {
        QObject::connect(card, &JunkyardPhaseTitle::phase_finished, card,
                         [this, &anim] { at.append(anim.elapsed); });
    }
    // One entry per signal in emission order, so a comparison with this list checks the number of
    // finishes as well as their times.
    QList<qint64> at;
};

// A card over a 1280 x 720 screen, on the manual clock.
struct Stage
{
    // The card is a child of the screen, which deletes it, so no test frees it. The size is set
    // before the card is made.
    Stage()
    {
        screen.resize(1280, 720);
        card = new JunkyardPhaseTitle(&screen);
        screen.show();
    }
    // Declared ahead of the screen: members are destroyed in reverse order, so the clock is there
    // before the card is made and outlives it.
    ManualAnimationClock anim;
    QWidget screen;
    JunkyardPhaseTitle* card = nullptr;
};

} // namespace

// Qt Test calls the private slots as test cases, and a slot ending in _data fills the rows for the
// slot it is named after. Each case builds its own fixture, so no card state passes from one to
// another.
class TestPhaseTitles : public QObject
{
    Q_OBJECT
private slots:
    void one_showing_data();
    void one_showing();
    void second_title_overlaps_the_first();
    void a_title_at_hold_paints_nothing();
    void empty_subtitle_is_hidden();
    void half_alpha_colour_halves_the_veil();
    void bus_titles_data();
    void bus_titles();
    void a_missing_bus_still_gives_battle_titles();
    void headless_match_shows_its_titles_in_order();
    void match_screen_phase_banners_use_its_own_card();
};

// Both rows leave 1450 ms after the entry (1800 - 350 and 1950 - 500): a hold of 1200 ms and an
// exit of 250 ms. The typewriter changes only the length of the entry, so a change to the hold or
// the exit must move both totals.
void TestPhaseTitles::one_showing_data()
{
    QTest::addColumn<bool>("typewriter");
    QTest::addColumn<int>("entry_ms");
    QTest::addColumn<int>("total_ms");
    QTest::newRow("normal") << false << 350 << 1800;
    QTest::newRow("typewriter") << true << 500 << 1950;
}

void TestPhaseTitles::one_showing()
{
    QFETCH(bool, typewriter);
    QFETCH(int, entry_ms);
    QFETCH(int, total_ms);
    Stage stage;
    ManualAnimationClock& anim = stage.anim;
    JunkyardPhaseTitle* card = stage.card;
    QVERIFY(card->isHidden());
    Finishes finished(card, anim);

    card->show_phase(QStringLiteral("ROUND 3"), QStringLiteral("Sub"), typewriter);
    QVERIFY(card->isVisible());
    QCOMPARE(card->title(), QStringLiteral("ROUND 3"));
    // The clock has not moved yet, so these checks see the starting values that show_phase sets at
    // once, not a first animation step.
    QCOMPARE(card->background_multiplier(), 0.0);
    if (typewriter) {
        QCOMPARE(card->visible_characters(), 0);
        QCOMPARE(card->title_opacity(), 1.0);
        QCOMPARE(card->subtitle_opacity(), 1.0);
        // Halfway through the 500 ms entry some but not all of the 7 characters of "ROUND 3" are
        // out, the space counted. The exact number is left open.
        anim.run_to(250);
        QVERIFY(card->visible_characters() > 0 && card->visible_characters() < 7);
        QCOMPARE(card->background_multiplier(), 1.0); // the veil is up after 0.1 s
    } else {
        QCOMPARE(card->title_opacity(), 0.0);
        QCOMPARE(card->title_scale(), 1.3);
        // Less than half of the 350 ms entry has passed, yet the opacity must be above one half.
        // Ranges are used so that the test does not fix the exact easing values.
        anim.run_to(170);
        QVERIFY(card->title_opacity() > 0.5 && card->title_opacity() < 1.0);
        QVERIFY(card->title_scale() > 1.0 && card->title_scale() < 1.3);
    }
    anim.run_to(entry_ms);
    QCOMPARE(card->background_multiplier(), 1.0);
    QCOMPARE(card->title_opacity(), 1.0);
    QCOMPARE(card->title_scale(), 1.0);
    QCOMPARE(card->visible_characters(), 7);
    QCOMPARE(card->subtitle_opacity(), 1.0);

    anim.run_to(total_ms - 250); // the end of the hold: nothing changed
    QCOMPARE(card->title_opacity(), 1.0);
    QVERIFY(card->isVisible());
    // The exit has run 240 of its 250 ms: the title is nearly gone and growing, but the card must
    // stay visible and silent until the last step.
    anim.run_to(total_ms - 10);
    QVERIFY(card->isVisible());
    QVERIFY(card->title_opacity() < 0.2);
    QVERIFY(card->title_scale() > 1.0);
    QVERIFY(finished.at.isEmpty());
    anim.run_to(total_ms);
    QVERIFY(card->isHidden());
    QCOMPARE(finished.at, QList<qint64>{total_ms});
    // The card keeps the scale the exit ended on after it hides; it does not go back to 1.0.
    QCOMPARE(card->title_scale(), 1.05);
    QCOMPARE(card->running_timelines(), 0);
    // Another 500 ms would bring out a late second finish; the count must stay at one.
    anim.run_to(total_ms + 500);
    QCOMPARE(finished.at.size(), 1);
}

void TestPhaseTitles::second_title_overlaps_the_first()
{
    Stage stage;
    ManualAnimationClock& anim = stage.anim;
    JunkyardPhaseTitle* card = stage.card;
    Finishes finished(card, anim);
    card->show_phase(QStringLiteral("VICTORY"));
    // The second showing starts from inside the clock's run, at exactly 400 ms. The first then
    // covers 0 to 1800 and the second 400 to 2200, both driving the same title.
    anim.events.append({400, [card] { card->show_phase(QStringLiteral("ROUND 2")); }});

    anim.run_to(400);
    QCOMPARE(card->title(), QStringLiteral("ROUND 2"));
    QCOMPARE(card->title_opacity(), 0.0); // the entry starts afresh
    // A new showing does not cancel the one before it; both timelines keep running on the one
    // card.
    QCOMPARE(card->running_timelines(), 2);
    // 750 is 400 + 350, the end of the second entry. The next step, 1550, is the end of the first
    // hold, so the fade must not have begun there.
    anim.run_to(750);
    QCOMPARE(card->title_opacity(), 1.0);
    anim.run_to(1550);
    QCOMPARE(card->title_opacity(), 1.0);
    anim.run_to(1700); // the first timeline's exit fades the newer title
    QVERIFY(card->title_opacity() > 0.0 && card->title_opacity() < 1.0);
    QCOMPARE(card->title(), QStringLiteral("ROUND 2"));
    // The first timeline hides the card at its own end, although the second has 400 ms left. The
    // second still reports its finish at 2200, with the card already hidden, so a listener gets
    // one signal per showing.
    anim.run_to(1800);
    QVERIFY(card->isHidden());
    QCOMPARE(finished.at, QList<qint64>{1800});
    anim.run_to(2300);
    QCOMPARE(finished.at, (QList<qint64>{1800, 2200}));
    QVERIFY(card->isHidden());
}

void TestPhaseTitles::a_title_at_hold_paints_nothing()
{
    Stage stage;
    ManualAnimationClock& anim = stage.anim;
    JunkyardPhaseTitle* card = stage.card;
    // Paint events come only to an exposed window. Without this wait a count of zero during the
    // hold would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&stage.screen));
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Adds 1 for a paint event and 0 for others; returning false lets the event go on to
            // the widget.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // The filter sits on the widgets below the card that exist now, not on the card itself.
    for (QWidget* part : card->findChildren<QWidget*>())
        part->installEventFilter(&counter);
    card->show_phase(QStringLiteral("ROUND 4"), QStringLiteral("sub"));
    anim.run_to(200);
    QVERIFY(counter.paints > 0); // the entry paints
    QVERIFY(!card->is_still());
    anim.run_to(400);
    QVERIFY(card->is_still()); // one opaque picture of the screen under the veil
    QVERIFY(card->testAttribute(Qt::WA_OpaquePaintEvent));
    // Reset after the entry's end at 350, so that only the hold is counted. The run to 1500 stops
    // 50 ms before the exit begins at 1550.
    counter.paints = 0;
    anim.run_to(1500); // the hold
    QCOMPARE(counter.paints, 0);
    anim.run_to(1600);
    QVERIFY(!card->is_still()); // the exit shows the live screen again
    QVERIFY(!card->testAttribute(Qt::WA_OpaquePaintEvent));
    anim.run_to(1800);
    QVERIFY(card->isHidden());
    counter.paints = 0;
    anim.run_to(2500); // and nothing once it is gone: its clock stopped
    QCOMPARE(counter.paints, 0);
    QCOMPARE(card->running_timelines(), 0);
}

void TestPhaseTitles::empty_subtitle_is_hidden()
{
    Stage stage;
    ManualAnimationClock& anim = stage.anim;
    JunkyardPhaseTitle* card = stage.card;
    // The parts are looked up by object name, so renaming one of them in the card breaks this
    // test.
    auto* sub = card->findChild<QWidget*>(QStringLiteral("Subtitle"));
    QVERIFY(sub && card->findChild<QWidget*>(QStringLiteral("Title"))
            && card->findChild<QWidget*>(QStringLiteral("Background")));
    card->show_phase(QStringLiteral("DRAW"));
    QVERIFY(!card->subtitle_shown());
    anim.run_to(350);
    QCOMPARE(card->subtitle_opacity(), 0.0);
    QCOMPARE(card->title_opacity(), 1.0);
    // The second showing starts while the first still runs, and the subtitle must come back at
    // once, without a clock step.
    card->show_phase(QStringLiteral("SURGE"), QStringLiteral("Power floods the wires."));
    QVERIFY(card->subtitle_shown());
}

void TestPhaseTitles::half_alpha_colour_halves_the_veil()
{
    Stage stage;
    ManualAnimationClock& anim = stage.anim;
    QWidget& screen = stage.screen;
    JunkyardPhaseTitle* card = stage.card;
    card->show_phase(QStringLiteral("HALF"), {}, false, QColor::fromRgbF(1, 1, 1, 0.5f));
    // 800 ms lies inside the hold (350 to 1550), so no fade of the entry or exit mixes with the
    // alpha of the colour.
    anim.run_to(800);
    QVERIFY(qAbs(card->background_multiplier() - 0.5) < 0.001);
    // 0.46 is 0.92 times the multiplier of 0.5: the colour's alpha weakens the veil as well as the
    // letters.
    QVERIFY(qAbs(card->veil_color().alphaF() - 0.46) < 0.01);
    QVERIFY(qAbs(card->title_color().alphaF() - 0.5) < 0.01);
    // The letters as painted: white at half opacity over the veil.
    QImage img(screen.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    screen.render(&img);
    // The row at 46 % of the height (331 of 720) crosses the title. Stroke edges are blended with
    // the veil, so the brightest pixel stands for a fully covered one.
    int brightest = 0;
    for (int x = 0; x < img.width(); ++x)
        brightest = std::max(brightest, qRed(img.pixel(x, int(img.height() * 0.46))));
    // Over the veil (46 % black on the window's grey), white at 50 %.
    const int veil = qRed(img.pixel(4, 4));
    // The window colour comes from the palette, so the expected values follow the platform's
    // theme.
    const int ground = screen.palette().window().color().red();
    // The veil's red is 10, not 0. With a ground of 240 the corner should read 240 * 0.54 + 10 *
    // 0.46 = 134.2, and the letters (134 + 255) / 2 = 194.5.
    QVERIFY2(qAbs(veil - (ground * 0.54 + 10 * 0.46)) < 3, qPrintable(QString::number(veil)));
    QVERIFY2(qAbs(brightest - (veil + 255) / 2.0) < 6, qPrintable(QString::number(brightest)));
}

// The argument is a QVariant because its meaning changes with the event: a result, a round, a
// place or a name. An invalid one stands for no argument, or for a null player.
void TestPhaseTitles::bus_titles_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QVariant>("arg");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("surge") << "surge_phase" << QVariant() << "SURGE" << "Power floods the wires.";
    QTest::newRow("win") << "combat_ended" << QVariant("win") << "VICTORY" << "";
    QTest::newRow("loss") << "combat_ended" << QVariant("loss") << "DEFEAT" << "";
    QTest::newRow("draw") << "combat_ended" << QVariant("draw") << "DRAW" << "";
    // A result that is neither win nor loss falls back to the DRAW title.
    QTest::newRow("other result") << "combat_ended" << QVariant("tie?") << "DRAW" << "";
    QTest::newRow("round 7") << "round_started" << QVariant(7) << "ROUND 7" << "";
    QTest::newRow("eliminated") << "player_eliminated" << QVariant("Rust Baron") << "ELIMINATED" << "Rust Baron";
    QTest::newRow("eliminated, nobody") << "player_eliminated" << QVariant() << "ELIMINATED" << "";
    // Only place 1 gives CHAMPION; the other places below, 0 and -1 included, give RUN OVER.
    QTest::newRow("won 1") << "game_won" << QVariant(1) << "CHAMPION" << "First among eight.";
    QTest::newRow("won 2") << "game_won" << QVariant(2) << "RUN OVER" << "2ND place";
    QTest::newRow("won 8") << "game_won" << QVariant(8) << "RUN OVER" << "8TH place";
    QTest::newRow("won 9") << "game_won" << QVariant(9) << "RUN OVER" << "9TH place";
    QTest::newRow("won 21") << "game_won" << QVariant(21) << "RUN OVER" << "21TH place";
    QTest::newRow("won 0") << "game_won" << QVariant(0) << "RUN OVER" << " place";
    QTest::newRow("won -1") << "game_won" << QVariant(-1) << "RUN OVER" << "-1TH place";
    QTest::newRow("wager") << "wager_won" << QVariant() << "WAGER" << "Coin landed your way.";
    QTest::newRow("battle") << "show_battle" << QVariant("Madame Ledger") << "BATTLE" << "vs Madame Ledger";
    QTest::newRow("battle, no name") << "show_battle" << QVariant("") << "BATTLE" << "";
}

void TestPhaseTitles::bus_titles()
{
    QFETCH(QString, event);
    QFETCH(QVariant, arg);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    TestWorld t;
    // Made before any signal is sent, since it must already be listening on the world's bus.
    PhaseOverlay overlay(t.world);
    SignalBus* bus = t.w().bus;
    // Built for every row but used only by the elimination, which sends its address. It lives on
    // the stack until the checks are done.
    PlayerState player(3, arg.toString());
    // The last branch takes any name not matched before it, so a new kind of event needs its own
    // branch or it would run as a battle.
    if (event == QLatin1String("surge_phase"))
        emit bus->surge_phase();
    else if (event == QLatin1String("combat_ended"))
        emit bus->combat_ended(arg.toString());
    else if (event == QLatin1String("round_started"))
        emit bus->round_started(arg.toInt());
    else if (event == QLatin1String("player_eliminated"))
        emit bus->player_eliminated(arg.isValid() ? &player : nullptr);
    else if (event == QLatin1String("game_won"))
        emit bus->game_won(arg.toInt());
    else if (event == QLatin1String("wager_won"))
        emit bus->wager_won();
    else // the combat engine's way: by name
        QVERIFY(QMetaObject::invokeMethod(t.w().find(QStringLiteral("PhaseOverlay")), "show_battle",
                                          Q_ARG(QString, arg.toString())));
    // No clock is run here: the title must be up as soon as the signal returns.
    QVERIFY(overlay.card()->isVisible());
    QCOMPARE(overlay.card()->title(), title);
    QCOMPARE(overlay.card()->subtitle(), subtitle);
    QCOMPARE(overlay.card()->subtitle_shown(), !subtitle.isEmpty());
    QCOMPARE(overlay.card()->title_color(), JunkyardPhaseTitle::DEFAULT_COLOR);
}

void TestPhaseTitles::a_missing_bus_still_gives_battle_titles()
{
    // With no world there is no bus to listen to, but a direct call must still fill the card.
    PhaseOverlay overlay(nullptr);
    overlay.show_battle(QStringLiteral("Ghost"));
    QCOMPARE(overlay.card()->title(), QStringLiteral("BATTLE"));
    QCOMPARE(overlay.card()->subtitle(), QStringLiteral("vs Ghost"));
}

void TestPhaseTitles::headless_match_shows_its_titles_in_order()
{
    CombatFixture f(99, 1);
    PhaseOverlay overlay(f.t.world);
    QStringList shown;
    // Titles replace each other on one card, so the test records each phase_shown instead of
    // reading the card after the fight.
    connect(overlay.card(), &JunkyardPhaseTitle::phase_shown, overlay.card(),
            [&shown](const QString& title, const QString& subtitle) {
                shown.append(subtitle.isEmpty() ? title : title + QStringLiteral(" / ") + subtitle);
            });
    const QString opponent = f.opponent()->player_name;
    // Round 1: a Surge unit on the human's board; round 2: none.
    emit f.t.w().bus->round_started(1);
    // Only this first fight has a Surge unit, which is why SURGE is expected once, between the
    // first BATTLE and VICTORY.
    f.put(f.mine(), unit(QStringLiteral("volt_900"), 9, 9, {QStringLiteral("Surge")}, QStringLiteral("The Drift")));
    f.opponent()->board = {unit(QStringLiteral("feral_100"), 1, 1)};
    f.engine()->start_combat_phase();
    // Gives the event loop a turn before the boards are changed for the next fight.
    QTest::qWait(0);
    f.opponent()->board = {unit(QStringLiteral("feral_100"), 1, 1)};
    f.mine()->clear();
    // The snapshot is emptied along with the board, so that round 1's Surge unit cannot carry over
    // into round 2.
    f.engine()->player_board_snapshot.clear();
    f.put(f.mine(), unit(QStringLiteral("feral_100"), 5, 5));
    f.engine()->start_combat_phase();
    QTest::qWait(0);

    const QString battle = QStringLiteral("BATTLE / vs ") + opponent;
    // The test itself sends only round 1; ROUND 2 and ROUND 3 must come from the match moving on
    // after each fight.
    const QStringList expected{QStringLiteral("ROUND 1"), battle, QStringLiteral("SURGE / Power floods the wires."),
                               QStringLiteral("VICTORY"), QStringLiteral("ROUND 2"), battle,
                               QStringLiteral("VICTORY"), QStringLiteral("ROUND 3")};
    // Only the first eight titles are compared, so later ones do not fail the test. The message
    // lists everything shown.
    QVERIFY2(shown.mid(0, expected.size()) == expected, qPrintable(shown.join(QStringLiteral(" | "))));
}

void TestPhaseTitles::match_screen_phase_banners_use_its_own_card()
{
    TestWorld t;
    // The catalogue and the match settings must be in place before open_match below starts the
    // match.
    t.w().database->store(combat_catalogue());
    t.w().match->metadata.insert(QStringLiteral("custom_config"),
                                 QVariantMap{{QStringLiteral("num_ai"), 1},
                                             {QStringLiteral("factions"), QStringList{QStringLiteral("The Pack")}}});
    // A second card in the same world, there to prove that the board's banner does not borrow it.
    PhaseOverlay service(t.world);
    MainBoard board(t.world);
    board.resize(1280, 720);
    board.open_match();
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    MatchPresenter* combat = board.gm()->combat_presenter();
    // The subtitle is passed empty and the card picks one from the title. The colour is in
    // #AARRGGBB form with alpha 0x80, which the title must not keep.
    combat->show_phase_banner(QStringLiteral("SURGE PHASE"), QString(), QStringLiteral("#80FFE64D"));
    JunkyardPhaseTitle* own = board.findChild<JunkyardPhaseTitle*>(QStringLiteral("PhaseTitle"));
    QVERIFY(own && own != service.card());
    QVERIFY(own->isVisible());
    QCOMPARE(own->title(), QStringLiteral("SURGE PHASE"));
    QCOMPARE(own->subtitle(), QStringLiteral("Power floods the wires."));
    QCOMPARE(own->title_color(), QColor(0xFF, 0xE6, 0x4D)); // the caller's colour at alpha 1
    QCOMPARE(own->geometry(), board.rect());
    // On the match screen VICTORY has a subtitle of its own, while the same title raised by the
    // bus has none.
    combat->show_phase_banner(QStringLiteral("VICTORY"), QString(), QStringLiteral("#FFD94D"));
    QCOMPARE(own->subtitle(), QStringLiteral("The Salvage Yard pays its winner in rust."));
    // A title without a known subtitle must also clear the one left by the banner before it.
    combat->show_phase_banner(QStringLiteral("ELSEWHERE"), QString(), QStringLiteral("#FFD94D"));
    QVERIFY(!own->subtitle_shown());
    QCOMPARE(board.findChildren<JunkyardPhaseTitle*>().size(), 1); // one card, made on first use
}

QTEST_MAIN(TestPhaseTitles)
#include "test_phase_titles.moc"

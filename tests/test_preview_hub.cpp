// The design preview screens: every hub button leads where its name says
// (the damage number shows -7 where it should), the design preview button
// opens the hub, Escape leads back from every screen, the theme swatches
// mark the current look with and without the theme service, and the cards
// preview's test exchange shows its attack arc whole and holds its button
// for its whole length, also when the screen is left midway. The card look
// test screen stands its two rows of cards centred.

#include "core/cards/minion_card.h"
#include "services/theme_manager.h"
#include "support/test_world.h"
#include "ui/cards/junkyard_card.h"
#include "ui/cards/minion_card_view.h"
#include "ui/effects/junkyard_damage_number.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/junkyard_transition_layer.h"
#include "ui/scene_transition.h"
#include "ui/screens/card_visual_test.h"
#include "ui/screens/preview_hub.h"

#include <QAnimationDriver>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>

namespace {

// An animation clock that moves only when a test tells it to, so timings come out the same on a
// slow machine. While installed it takes the place of Qt's own animation timer; each test that
// uses it installs it before the screens are built and keeps it alive longer than they are.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    // Milliseconds of animation time. It never runs backwards: advance_to with a target at or
    // below it only processes events.
    qint64 now = 0;
    qint64 elapsed() const override { return now; }
    void advance_to(qint64 ms)
    {
        // Animations started just before may still be waiting in the event queue to join the
        // clock. Without this pass they would miss the first frames.
        QCoreApplication::processEvents();
        while (now < ms) {
            // Frames are 16 ms with a shorter last one, so the clock ends exactly on the target:
            // from 0 to 700 it takes 43 full frames to 688 and then one of 12.
            now = qMin(ms, now + 16);
            advance();
            QCoreApplication::processEvents();
        }
    }
};

// A window's worth of screen changer with every preview registered.
struct Previews
{
    // Builds the world first, then the stack, then the changer that needs both. All screens are
    // registered before the first switch, so the fixture opens on the hub with every target of its
    // buttons known.
    explicit Previews(bool with_services) : tw(1234, with_services)
    {
        // A fixed window size keeps card positions and room for their movement the same in every
        // run.
        stack.resize(1280, 720);
        transition = new SceneTransition(tw.world, &stack, &stack);
        // The quit action only counts, so the test process goes on. It holds the address of this
        // fixture, which therefore must stay where it was built.
        preview_screens::register_all(transition, [this] { ++quits; });
        // The game's own first screen stands in for the main menu.
        transition->register_screen(preview_screens::MAIN_MENU, [](QWidget* p) { return new QWidget(p); });
        stack.show();
        transition->switch_to(preview_screens::HUB);
    }
    QWidget* screen() const { return transition->current_screen(); }
    // Walks a path of object names. Each part is looked up at any depth below the one before it,
    // so "Cols/LeftCol/BtnCards" finds BtnCards somewhere inside LeftCol inside Cols. A missing
    // part gives null, which is carried to the end, as does a last widget that is not a T.
    template <class T = QPushButton>
    T* find(const QString& path) const
    {
        QObject* node = screen();
        for (const QString& part : path.split(QLatin1Char('/')))
            node = node ? node->findChild<QObject*>(part) : nullptr;
        return qobject_cast<T*>(node);
    }
    // Carries out pending deleteLater calls at once. No event loop runs around a test function, so
    // screens that were left would otherwise linger, and a test could not tell whether something
    // still uses them.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before the stack because members are destroyed in reverse: the stack and its child
    // widgets go first, while the world they were built on still exists.
    TestWorld tw;
    QStackedWidget stack;
    SceneTransition* transition = nullptr;
    // How often the quit action ran.
    int quits = 0;
};

} // namespace

// QtTest runs each private slot as a test, and a slot with the ending _data supplies the rows for
// the slot of the same name without it. The two names must change together, or the test runs
// without its rows.
class TestPreviewHub : public QObject
{
    Q_OBJECT
private slots:
    void hub_buttons_data();
    void hub_buttons();
    void escape_leads_back_data();
    void escape_leads_back();
    void screen_buttons_back_data();
    void screen_buttons_back();
    void hub_title_and_wipe();
    void swatches_data();
    void swatches();
    void settings_quit();
    void card_grid();
    void test_combat_holds_its_button();
    void leaving_midway_touches_nothing_freed();
    void design_preview_button_opens_the_hub();
    void card_look_test_rows_are_centred();
};

// The path column feeds Previews::find and the screen column is the name expected afterwards.
// BtnGame sits outside the two columns of buttons, so its path has one part.
void TestPreviewHub::hub_buttons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("screen");
    QTest::newRow("components") << "Cols/LeftCol/BtnComponents" << preview_screens::COMPONENTS;
    QTest::newRow("cards") << "Cols/LeftCol/BtnCards" << preview_screens::CARDS;
    QTest::newRow("settings") << "Cols/RightCol/BtnSettings" << preview_screens::SETTINGS;
    QTest::newRow("match results") << "Cols/RightCol/BtnMatchResults" << preview_screens::MATCH_RESULTS;
    QTest::newRow("victory") << "Cols/RightCol/BtnVictory" << preview_screens::VICTORY;
    QTest::newRow("run summary") << "Cols/RightCol/BtnRunSummary" << preview_screens::RUN_SUMMARY;
    QTest::newRow("card detail") << "Cols/RightCol/BtnCardDetail" << preview_screens::CARD_DETAIL;
    QTest::newRow("the game") << "BtnGame" << preview_screens::MAIN_MENU;
}

void TestPreviewHub::hub_buttons()
{
    QFETCH(QString, path);
    QFETCH(QString, screen);
    Previews p(true);
    QPushButton* button = p.find(path);
    QVERIFY2(button, qPrintable(path));
    // Watches only from here on, so the switch to the hub made by the fixture is not counted.
    QSignalSpy faded(p.transition, &SceneTransition::transition_finished);
    button->click();
    p.settle();
    QCOMPARE(p.transition->current_name(), screen);
    // Moves are direct: no fade ran or is running.
    QVERIFY(!p.transition->is_transitioning());
    QCOMPARE(faded.count(), 0);
}

void TestPreviewHub::escape_leads_back_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("after");
    // On the hub Escape has nowhere to go back to, so the name must stay the same.
    QTest::newRow("hub stays") << preview_screens::HUB << preview_screens::HUB;
    for (const QString& s : {preview_screens::COMPONENTS, preview_screens::CARDS, preview_screens::SETTINGS,
                             preview_screens::MATCH_RESULTS, preview_screens::VICTORY, preview_screens::RUN_SUMMARY,
                             preview_screens::CARD_DETAIL})
        QTest::newRow(qPrintable(s)) << s << preview_screens::HUB;
}

void TestPreviewHub::escape_leads_back()
{
    QFETCH(QString, screen);
    QFETCH(QString, after);
    Previews p(true);
    p.transition->switch_to(screen);
    p.settle();
    // The key is sent to the screen widget itself, so the result does not hang on which child has
    // the focus.
    QTest::keyClick(p.screen(), Qt::Key_Escape);
    p.settle();
    QCOMPARE(p.transition->current_name(), after);
}

void TestPreviewHub::screen_buttons_back_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::newRow("card detail close") << preview_screens::CARD_DETAIL << "CloseBtn";
    QTest::newRow("match results continue") << preview_screens::MATCH_RESULTS << "ContinueBtn";
    // Both buttons of the run summary lead to the hub here, although their names suggest other
    // places.
    QTest::newRow("run summary new run") << preview_screens::RUN_SUMMARY << "NewRunBtn";
    QTest::newRow("run summary menu") << preview_screens::RUN_SUMMARY << "MenuBtn";
    QTest::newRow("victory continue") << preview_screens::VICTORY << "ContinueBtn";
    QTest::newRow("settings back") << preview_screens::SETTINGS << "BackBtn";
    QTest::newRow("settings save") << preview_screens::SETTINGS << "SaveBtn";
}

void TestPreviewHub::screen_buttons_back()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    Previews p(true);
    p.transition->switch_to(screen);
    p.settle();
    p.find(button)->click();
    p.settle();
    QCOMPARE(p.transition->current_name(), preview_screens::HUB);
}

void TestPreviewHub::hub_title_and_wipe()
{
    ManualAnimationDriver driver;
    driver.install();
    Previews p(true);
    auto* hub = qobject_cast<PreviewHub*>(p.screen());
    QVERIFY(hub);
    QVERIFY(hub->findChild<JunkyardPhaseTitle*>());
    // The spy must exist before the click, since the count is checked right after it with no time
    // allowed to pass.
    QSignalSpy shown(hub->title_card(), &JunkyardPhaseTitle::phase_shown);
    p.find("Cols/LeftCol/BtnPhaseTitle")->click();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("BATTLE"));
    QCOMPARE(shown.at(0).at(1).toString(), QStringLiteral("Round 3 begins."));

    QSignalSpy done(hub->transition_layer(), &JunkyardTransitionLayer::transition_completed);
    p.find("Cols/LeftCol/BtnTransition")->click();
    QCOMPARE(hub->transition_layer()->current_effect(), QStringLiteral("junkyard"));
    // 700 ms lies past the 600 ms that the junkyard wipe lasts, and the completion must be
    // reported exactly once.
    driver.advance_to(700);
    QCOMPARE(done.count(), 1);

    // The clock stands still between this press and the checks below, so the number is seen at its
    // starting point, before it can drift or fade.
    p.find("Cols/LeftCol/BtnDamage")->click();
    const QWidget* origin = hub->findChild<QWidget*>(QStringLiteral("DamageOrigin"));
    QVERIFY(origin);
    const QList<JunkyardDamageNumber*> numbers = hub->findChildren<JunkyardDamageNumber*>();
    QCOMPARE(numbers.size(), 1);
    QCOMPARE(numbers.at(0)->parentWidget(), hub);
    QCOMPARE(numbers.at(0)->text(), QStringLiteral("-7"));
    QCOMPARE(numbers.at(0)->color(), JunkyardDamageNumber::DEFAULT_COLOR);
    QCOMPARE(numbers.at(0)->font_size(), JunkyardDamageNumber::DEFAULT_FONT_SIZE);
    // The position of the number is measured in the hub, and geometry() in the parent of the
    // origin widget. The two agree only while both share one coordinate system.
    QCOMPARE(numbers.at(0)->pos(), origin->geometry().center());
    driver.uninstall();
}

void TestPreviewHub::swatches_data()
{
    QTest::addColumn<bool>("with_service");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("junkyard");
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("ruin");
    // An empty press column means no swatch is clicked, which shows the marks as the screen opens.
    // The mark is two spaces and a tick after the name.
    QTest::newRow("at opening") << true << "" << "JUNKYARD  ✓" << "TERMINAL" << "RUIN GLASS";
    QTest::newRow("terminal chosen") << true << "TerminalSwatch" << "JUNKYARD" << "TERMINAL  ✓" << "RUIN GLASS";
    QTest::newRow("ruin glass chosen") << true << "RuinGlassSwatch" << "JUNKYARD" << "TERMINAL" << "RUIN GLASS  ✓";
    QTest::newRow("current one again") << true << "JunkyardSwatch" << "JUNKYARD  ✓" << "TERMINAL" << "RUIN GLASS";
    // Without the service a press has nothing to change, so the mark stays on JUNKYARD even though
    // TERMINAL was pressed.
    QTest::newRow("no service: nothing changes") << false << "TerminalSwatch" << "JUNKYARD  ✓" << "TERMINAL"
                                                 << "RUIN GLASS";
}

void TestPreviewHub::swatches()
{
    QFETCH(bool, with_service);
    QFETCH(QString, press);
    QFETCH(QString, junkyard);
    QFETCH(QString, terminal);
    QFETCH(QString, ruin);
    Previews p(with_service);
    p.transition->switch_to(preview_screens::SETTINGS);
    p.settle();
    if (!press.isEmpty())
        p.find(press)->click();
    QCOMPARE(p.find("JunkyardSwatch")->text(), junkyard);
    QCOMPARE(p.find("TerminalSwatch")->text(), terminal);
    QCOMPARE(p.find("RuinGlassSwatch")->text(), ruin);
    if (with_service) {
        auto* themes = qobject_cast<ThemeManager*>(p.tw.w().find(QStringLiteral("ThemeManager")));
        QVERIFY(themes);
        // Ties the mark to the service's own state: either both say junkyard or neither does. The
        // label alone could be right while the theme was never changed.
        QVERIFY(p.find(QStringLiteral("JunkyardSwatch"))->text().endsWith(QStringLiteral("✓")) ==
                (themes->current_theme == QLatin1String("junkyard")));
    }
}

void TestPreviewHub::settings_quit()
{
    Previews p(true);
    p.transition->switch_to(preview_screens::SETTINGS);
    p.settle();
    p.find("QuitBtn")->click();
    QCOMPARE(p.quits, 1);
}

void TestPreviewHub::card_grid()
{
    Previews p(true);
    p.transition->switch_to(preview_screens::CARDS);
    p.settle();
    auto* preview = qobject_cast<CardsPreview*>(p.screen());
    const QList<JunkyardCard*> cards = preview->cards();
    QCOMPARE(cards.size(), 10);
    QCOMPARE(cards.at(0)->card_name, QStringLiteral("Daisy-Cutter Hound"));
    QCOMPARE(cards.at(4)->keyword, QStringLiteral("PLATING"));
    QCOMPARE(cards.at(8)->tier, 3);
    QCOMPARE(cards.at(9)->faction, QStringLiteral("neutral"));
    // isVisibleTo asks whether the tab would show if the card did, so the answer does not depend
    // on the window really being on screen.
    QVERIFY(!cards.at(9)->findChild<QWidget*>(QStringLiteral("FactionTab"))->isVisibleTo(cards.at(9)));
}

void TestPreviewHub::test_combat_holds_its_button()
{
    ManualAnimationDriver driver;
    driver.install();
    Previews p(true);
    p.transition->switch_to(preview_screens::CARDS);
    p.settle();
    auto* preview = qobject_cast<CardsPreview*>(p.screen());
    QPushButton* button = p.find("TestCombatBtn");
    JunkyardCard* attacker = preview->cards().at(0);
    // Taken before the press, as every later height is measured against it.
    const QPoint rest = attacker->pos();
    button->click();
    QVERIFY(!button->isEnabled());
    // The first card rises 90 px and comes back, whole all the way inside
    // the widget that holds it (nothing of it cut off).
    int highest = rest.y();
    // One frame per round, 60 in all, so the bounds are checked at each position the card is drawn
    // in and not just at the top of the arc.
    for (qint64 ms = 16; ms <= 960; ms += 16) {
        driver.advance_to(ms);
        // y grows downwards, so the highest point is the smallest y.
        highest = qMin(highest, attacker->y());
        QVERIFY2(attacker->parentWidget()->rect().contains(attacker->geometry()),
                 qPrintable(QStringLiteral("at %1 ms, top at %2").arg(ms).arg(attacker->y())));
    }
    // Frames need not land on the peak itself, hence 80 px are asked of a rise of 90.
    QVERIFY2(highest <= rest.y() - 80, qPrintable(QStringLiteral("%1 from %2").arg(highest).arg(rest.y())));
    driver.advance_to(2300);
    QVERIFY(!button->isEnabled());
    // A second press cannot start a second exchange meanwhile.
    button->click();
    // Had the press at 2300 ms begun another exchange, the button would still be disabled here,
    // since one exchange holds it for more than 2300 ms.
    driver.advance_to(2500);
    QVERIFY(button->isEnabled());
    // The sixth card sank out of sight and stays there.
    QCOMPARE(preview->cards().at(5)->card_opacity(), 0.0);
    driver.uninstall();
}

void TestPreviewHub::leaving_midway_touches_nothing_freed()
{
    ManualAnimationDriver driver;
    driver.install();
    Previews p(true);
    p.transition->switch_to(preview_screens::CARDS);
    p.settle();
    p.find("TestCombatBtn")->click();
    // 1000 ms is well inside the exchange, which still holds its button at 2300 ms.
    driver.advance_to(1000);
    QTest::keyClick(p.screen(), Qt::Key_Escape);
    p.settle();
    QCOMPARE(p.transition->current_name(), preview_screens::HUB);
    // Runs the clock past the point where the exchange would have ended. A step still bound to the
    // freed cards would act in this stretch.
    driver.advance_to(3000);

    // The hub left during its wipe.
    p.find("Cols/LeftCol/BtnTransition")->click();
    // 200 ms into a wipe that lasts 600, so neither its midpoint nor its end has come when the hub
    // is left; the run to 4000 ms covers both.
    driver.advance_to(3200);
    p.find("Cols/RightCol/BtnVictory")->click();
    p.settle();
    driver.advance_to(4000);
    QCOMPARE(p.transition->current_name(), preview_screens::VICTORY);
    driver.uninstall();
}

void TestPreviewHub::design_preview_button_opens_the_hub()
{
    Previews p(true);
    // A screen that carries the button; the press that opens the hub frees it.
    const QString carrier = QStringLiteral("carrier");
    p.transition->register_screen(carrier, [&p](QWidget* parent) {
        auto* screen = new QWidget(parent);
        new DesignPreviewButton(p.transition, screen);
        return screen;
    });
    p.transition->switch_to(carrier);
    p.settle();
    // A QPointer turns null when its object is deleted, which lets the test see that the button is
    // gone without touching it.
    QPointer<DesignPreviewButton> button =
        p.screen()->findChild<DesignPreviewButton*>(QStringLiteral("DesignPreviewButton"));
    QVERIFY(button);
    QSignalSpy faded(p.transition, &SceneTransition::transition_finished);
    button->click();
    p.settle();
    QVERIFY(!button);
    QCOMPARE(p.transition->current_name(), preview_screens::HUB);
    // Directly, as every move into and between the previews.
    QVERIFY(!p.transition->is_transitioning());
    QCOMPARE(faded.count(), 0);

    // A button that outlives the screen changer does nothing (the sanitizer
    // run reports a press that reaches the freed changer).
    DesignPreviewButton orphan(p.transition);
    // The orphan was made while the changer lived and has no parent, so it survives this. The
    // fixture's pointer is cleared as well, after which screen() and find() must not be called.
    delete p.transition;
    p.transition = nullptr;
    orphan.click();
}

void TestPreviewHub::card_look_test_rows_are_centred()
{
    TestWorld tw;
    CardVisualTest screen;
    screen.resize(1600, 900);
    screen.show();
    QCoreApplication::processEvents();
    QCOMPARE(screen.views().size(), 10);
    // Runs on across both rows: CardRow must hold test_0 to test_4 and CardRow2 test_5 to test_9.
    int next = 0;
    for (const char* name : {"CardRow", "CardRow2"}) {
        auto* row = screen.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY(row);
        QList<MinionCardView*> cards = row->findChildren<MinionCardView*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(cards.size(), 5);
        // Children come in the order they were added, not the order on screen. Sorting by x makes
        // the check of the ids a check of the order from left to right.
        std::sort(cards.begin(), cards.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QRect span;
        for (MinionCardView* card : cards) {
            QCOMPARE(card->card()->card_id, QStringLiteral("test_%1").arg(next++));
            // Uniting with the empty starting rectangle gives the first card's own, so no special
            // case is needed.
            span |= card->geometry();
        }
        // As much room to the left of the five as to their right.
        const int left = span.left();
        // QRect::right() is the last pixel inside, not the one after it. In a row 1000 px wide
        // with cards from 100 to 899, left is 100 and right is 1000 - 1 - 899 = 100.
        const int right = row->width() - 1 - span.right();
        // One pixel of difference is allowed, since an odd amount of spare room cannot be halved
        // evenly.
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1: %2 px left, %3 px right")
                                                         .arg(QString::fromLatin1(name))
                                                         .arg(left)
                                                         .arg(right)));
    }
}

QTEST_MAIN(TestPreviewHub)
#include "test_preview_hub.moc"

// The screen changer on the instant pacer: the fade runs its whole course
// inside the call, so a test sees the recorded waits, the switch, and what
// happens to input and to a second change while one is under way.

#include "core/base/pacer.h"
#include "support/test_world.h"
#include "ui/scene_transition.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// A small stack with two registered screens. The changer is declared after the world and the stack
// because it is built from both, and it is therefore destroyed before them.
struct Fixture
{
    TestWorld t;
    QStackedWidget stack;
    SceneTransition changer{t.world, &stack};
    int clicks = 0;

    Fixture()
    {
        stack.resize(400, 300);
        changer.register_screen("main_menu", [this](QWidget* parent) {
            auto* b = new QPushButton("Play", parent);
            b->setObjectName("PlayButton");
            // The button is also the context of the connection, so the counter is cut off from a
            // button as soon as that one is deleted.
            QObject::connect(b, &QPushButton::clicked, b, [this] { ++clicks; });
            return b;
        });
        changer.register_screen("settings", [](QWidget* parent) { return new QLabel("Settings", parent); });
        stack.show();
        // The tests check visibility and send clicks, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
    }
};

// Adds up all waits with one tag, so a fade may be a single wait or many short steps as long as
// the total is right.
double total(const QList<Pacer::Record>& records, const QString& tag)
{
    double sum = 0;
    for (const auto& r : records)
        if (r.tag == tag)
            sum += r.seconds;
    return sum;
}

} // namespace

class TestSceneTransition : public QObject
{
    Q_OBJECT
private slots:
    void fades_out_switches_fades_in();
    void second_change_while_running_is_refused();
    void input_is_blocked_during_a_change();
    void unknown_screen_is_refused_without_fading();
};

void TestSceneTransition::fades_out_switches_fades_in()
{
    Fixture f;
    // Drops waits recorded during the setup, so the totals belong to this change alone.
    f.t.w().pacer->clear_record();
    QSignalSpy changed(&f.changer, &SceneTransition::scene_changed);
    QVERIFY(f.changer.change_scene("main_menu"));
    QCOMPARE(f.changer.current_name(), QString("main_menu"));
    // The current screen may be the registered widget itself or a container around it; both are
    // accepted.
    QVERIFY(f.changer.current_screen()->findChild<QPushButton*>("PlayButton") ||
            f.changer.current_screen()->objectName() == "PlayButton");
    const auto& rec = f.t.w().pacer->recorded();
    // By default each fade lasts 0.3 seconds, with a single frame of 1/60 second waited besides.
    QVERIFY(qAbs(total(rec, "scene_fade_out") - 0.3) < 1e-9);
    QVERIFY(qAbs(total(rec, "scene_fade_in") - 0.3) < 1e-9);
    QVERIFY(qAbs(total(rec, "scene_frame") - 1.0 / 60.0) < 1e-9);
    for (const auto& r : rec)
        QCOMPARE(r.scale, Pacer::Scale::Unscaled);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!f.changer.is_transitioning());
    QCOMPARE(f.changer.overlay_opacity(), 0.0);
    QVERIFY(f.changer.overlay()->isHidden());

    // The old screen is replaced, not stacked up.
    QVERIFY(f.changer.change_scene("settings", 0.5));
    // The old screen may leave the stack only once the event loop runs, so the count is retried.
    QTRY_COMPARE(f.stack.count(), 1);
    QVERIFY(qobject_cast<QLabel*>(f.changer.current_screen()));
}

void TestSceneTransition::second_change_while_running_is_refused()
{
    Fixture f;
    // Starts as true, so only a refusal can turn it false; the -1 below likewise shows whether the
    // handler ran at all.
    bool second = true;
    double opacity_at_switch = -1;
    // The screen switch happens at the darkest moment, mid-change.
    QObject::connect(&f.changer, &SceneTransition::scene_changed, &f.changer, [&] {
        opacity_at_switch = f.changer.overlay_opacity();
        second = f.changer.change_scene("settings");
    });
    QVERIFY(f.changer.change_scene("main_menu"));
    QCOMPARE(opacity_at_switch, 1.0);
    QVERIFY(!second);
    QVERIFY(f.t.w().log.contains("[SceneTransition] change to 'settings' refused: a screen change is already running"));
    QCOMPARE(f.changer.current_name(), QString("main_menu"));
    QCOMPARE(f.changer.overlay_opacity(), 0.0);
    QVERIFY(!f.changer.is_transitioning());
    // Once it has finished, the next change goes ahead.
    QObject::disconnect(&f.changer, &SceneTransition::scene_changed, nullptr, nullptr);
    QVERIFY(f.changer.change_scene("settings"));
    QCOMPARE(f.changer.current_name(), QString("settings"));
}

void TestSceneTransition::input_is_blocked_during_a_change()
{
    Fixture f;
    QVERIFY(f.changer.switch_to("main_menu"));
    auto* button = qobject_cast<QPushButton*>(f.changer.current_screen());
    QVERIFY(button);
    button->resize(200, 100);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.clicks, 1);

    // During the fade (a wait of the pacer in real time) a click reaches no screen.
    f.t.w().pacer->set_mode(Pacer::Mode::RealTime);
    QVERIFY(f.changer.change_scene("main_menu", 0.05));
    QVERIFY(f.changer.is_transitioning());
    QVERIFY(f.changer.overlay()->isVisible());
    // The events go straight to the button and not to whatever lies over it, so covering the
    // screen is not enough: the input itself must be stopped.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(f.clicks, 1);
    QTRY_VERIFY(!f.changer.is_transitioning());
    // Changing to the same name builds a new button, so the old pointer must not be used from here
    // on. One click before the change and one after it make 2.
    auto* fresh = qobject_cast<QPushButton*>(f.changer.current_screen());
    QVERIFY(fresh);
    fresh->resize(200, 100);
    QTest::mouseClick(fresh, Qt::LeftButton);
    QCOMPARE(f.clicks, 2);
}

// The name is checked before anything starts: no wait is recorded and the changer stays idle,
// ready for the next call.
void TestSceneTransition::unknown_screen_is_refused_without_fading()
{
    Fixture f;
    f.t.w().pacer->clear_record();
    QVERIFY(!f.changer.change_scene("no_such_screen"));
    QVERIFY(f.t.w().log.contains("[SceneTransition] Unknown screen: no_such_screen"));
    QVERIFY(f.t.w().pacer->recorded().isEmpty());
    QVERIFY(!f.changer.is_transitioning());
}

QTEST_MAIN(TestSceneTransition)
#include "test_scene_transition.moc"

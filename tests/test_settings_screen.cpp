// The settings screen: filled from the save store without storing anything,
// every change stored and applied at once, and Back by mode.

#include "core/base/paths.h"
#include "core/base/save_manager.h"
#include "core/match/match_manager.h"
#include "core/match_screen/game_manager.h"
#include "services/audio_manager.h"
#include "services/match_theme.h"
#include "ui/app_window.h"
#include "ui/match/main_board.h"
#include "ui/scene_transition.h"
#include "support/recording_audio_backend.h"
#include "support/test_world.h"
#include "ui/screens/settings_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

// Drives a SettingsScreen through the object names of its sliders, toggles and buttons, and checks
// what reaches the save store, the callbacks and the log. Tests that touch the save build their
// own TestWorld, so stored settings do not carry over from one row to the next. The hotfix root
// used for the click sound is set through a static call and has to be put back by hand. Later
// tests open the screen over a MainBoard or inside an AppWindow, to see how a change reaches the
// widgets around it.
class TestSettingsScreen : public QObject
{
    Q_OBJECT
private slots:
    void shown_values_data();
    void shown_values();
    void filling_stores_nothing();
    void changes_store_and_apply_data();
    void changes_store_and_apply();
    void effects_drag_end_clicks_data();
    void effects_drag_end_clicks();
    void back_by_mode();
    void fresh_save_shows_the_defaults();
    void open_and_back_write_no_file();
    void theme_rows_data();
    void theme_rows();
    void crt_over_a_match_keeps_one_layer();
    void battle_speed_over_a_match_keeps_its_speed();
    void full_screen_at_start_data();
    void full_screen_at_start();
};

void TestSettingsScreen::shown_values_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("scale 1.25") << "scale" << 1.25 << "125%";
    QTest::newRow("scale 1.0") << "scale" << 1.0 << "100%";
    QTest::newRow("speed 1.0") << "speed" << 1.0 << "1.0x";
    QTest::newRow("speed 1.5") << "speed" << 1.5 << "1.5x";
    QTest::newRow("speed 2") << "speed" << 2.0 << "2.0x";
}

// The kind column picks the static formatter, and QTEST compares its result with the row's text
// column: 1.25 as a scale must read 125%, 1.5 as a speed 1.5x.
void TestSettingsScreen::shown_values()
{
    QFETCH(QString, kind);
    QFETCH(double, value);
    QTEST(kind == "scale" ? SettingsScreen::scale_text(value) : SettingsScreen::speed_text(value), "text");
}

void TestSettingsScreen::filling_stores_nothing()
{
    TestWorld t;
    // The values go straight into the map instead of through set_setting, and sfx_volume is not
    // among them, so the effects slider has no stored value to show.
    t.w().save->save_data["settings"] = QVariantMap{{"master_volume", 0.8}, {"battle_speed", 1.5}, {"crt_scanlines", true}};
    // Cleared before the screen is built, so a save line found later can only come from the
    // screen.
    t.w().log.clear();
    int applied = 0;
    SettingsScreen s(t.world);
    s.apply_volume_settings = [&] { ++applied; };
    // Volumes are stored as fractions and shown as percentages: 0.8 puts the slider at 80.
    QCOMPARE(s.findChild<QSlider*>("MasterSlider")->value(), 80);
    QCOMPARE(s.findChild<QLabel*>("MasterValueLabel")->text(), QStringLiteral("80"));
    QCOMPARE(s.findChild<QLabel*>("BattleSpeedValueLabel")->text(), QStringLiteral("1.5x"));
    QVERIFY(s.findChild<QCheckBox*>("CRTToggle")->isChecked());
    // A key without a value shows the control's own start value.
    QCOMPARE(s.findChild<QSlider*>("SFXSlider")->value(), 100);
    // The log line of a successful save stands as the sign that something was stored.
    QVERIFY(!t.w().log.contains("Game saved successfully."));
    QCOMPARE(applied, 0);
}

void TestSettingsScreen::changes_store_and_apply_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("slider_value"); // -1: a toggle, switched on
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("volume_applies");
    // Sliders hold whole numbers and the store holds fractions. Volume and scale divide by 100 (40
    // gives 0.4, 125 gives 1.25), battle speed by 10 (20 gives 2.0).
    QTest::newRow("music volume") << "MusicSlider" << 40 << "music_volume" << QVariant(0.4) << 1;
    QTest::newRow("battle speed") << "BattleSpeedSlider" << 20 << "battle_speed" << QVariant(2.0) << 0;
    QTest::newRow("ui scale") << "UIScaleSlider" << 125 << "ui_scale" << QVariant(1.25) << 0;
    QTest::newRow("scanlines") << "CRTToggle" << -1 << "crt_scanlines" << QVariant(true) << 0;
    // -2 is a toggle switched off: it is below zero, so the check box branch runs, and it differs
    // from -1, so setChecked receives false.
    QTest::newRow("shake off") << "ShakeToggle" << -2 << "screen_shake" << QVariant(false) << 0;
}

void TestSettingsScreen::changes_store_and_apply()
{
    TestWorld t;
    QFETCH(QString, control);
    QFETCH(int, slider_value);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    int applied = 0;
    // A list instead of a single flag, so that a second call for the same change would fail the
    // comparison too.
    QList<bool> crt;
    double scale = 0;
    // The scale applier belongs to the save, unlike the two callbacks below, which belong to the
    // screen.
    t.w().save->ui_scale_applier = [&](double v) { scale = v; };
    SettingsScreen s(t.world);
    s.apply_volume_settings = [&] { ++applied; };
    s.set_crt_overlay = [&](bool on) { crt << on; };
    // The sign decides which widget type is looked up. findChild matches type and name together,
    // so a row with the wrong sign would get a null pointer.
    if (slider_value >= 0)
        s.findChild<QSlider*>(control)->setValue(slider_value);
    else
        s.findChild<QCheckBox*>(control)->setChecked(slider_value == -1);
    QCOMPARE(t.w().save->get_setting(key), stored);
    // Only the music row expects a call here; the other rows prove that a change outside the
    // volumes leaves the audio alone.
    QTEST(applied, "volume_applies");
    if (key == "crt_scanlines")
        QCOMPARE(crt, QList<bool>{true});
    if (key == "ui_scale")
        QCOMPARE(scale, 1.25);
    // Stored in the file at once.
    TestWorld again;
    // Set after the second world exists and before load_game, so that the load reads the folder
    // the first world wrote to. The value checked next therefore comes from the file and not from
    // the first world's memory.
    qputenv("OSTREVANE_DATA_DIR", t.data_dir.path().toUtf8());
    again.w().save->load_game();
    QCOMPARE(again.w().save->get_setting(key), stored);
}

void TestSettingsScreen::effects_drag_end_clicks_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<bool>("click_file"); // the program's data holds the click
    QTest::addColumn<bool>("dragged");    // else the value is set without a drag
    QTest::addColumn<int>("clicks");
    QTest::newRow("effects drag ends") << "SFXSlider" << true << true << 1;
    // The program's own sounds hold the click when no pack does.
    QTest::newRow("click from the program's own sounds") << "SFXSlider" << false << true << 1;
    // Same slider and same new value as the first row, but no drag: the click belongs to the
    // release, not to the change of value.
    QTest::newRow("effects set without a drag") << "SFXSlider" << true << false << 0;
    QTest::newRow("master drag ends") << "MasterSlider" << true << true << 0;
    QTest::newRow("music drag ends") << "MusicSlider" << true << true << 0;
}

void TestSettingsScreen::effects_drag_end_clicks()
{
    QFETCH(QString, slider);
    QFETCH(bool, click_file);
    QFETCH(bool, dragged);
    TestWorld t;
    // The click, when there is one, comes from a pack mounted over the
    // program's data.
    const QString pack = t.data_dir.filePath(QStringLiteral("pack"));
    if (click_file) {
        // CLICK_SOUND may hold folders as well as a file name, so the parent path is made first.
        // The file stays empty, because the recording backend only has to note which file it was
        // asked to play.
        const QString file = pack + QLatin1Char('/') + SettingsScreen::CLICK_SOUND;
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Mounted before the AudioManager is built and in place for the whole drag. In the row without
    // a click file the pack folder does not exist, and the sound has to be found elsewhere.
    Paths::set_hotfix_root(pack);
    // The unique_ptr below takes ownership; this raw pointer stays valid as long as audio lives,
    // which covers the checks at the end.
    auto* backend = new RecordingBackend;
    AudioManager audio(t.world, std::unique_ptr<AudioBackend>(backend));
    t.w().sound = &audio;
    {
        SettingsScreen s(t.world);
        QSlider* control = s.findChild<QSlider*>(slider);
        // With dragged false this changes nothing, and neither does the call after setValue: Qt
        // emits sliderReleased only when the slider was down before. That is what tells a set
        // value from a finished drag.
        control->setSliderDown(dragged);
        control->setValue(40);
        control->setSliderDown(false);
    }
    // Both resets come before the first check after the drag, since a failing QTEST returns at
    // once and would leave the pack mounted for the next row.
    t.w().sound = nullptr;
    Paths::set_hotfix_root(QString());
    QTEST(int(backend->effects.size()), "clicks");
    for (const RecordingBackend::Effect& e : std::as_const(backend->effects))
        QVERIFY(e.file.endsWith(SettingsScreen::CLICK_SOUND));
    // A missing file would show up here as a log line even if no effect was recorded.
    QCOMPARE(t.w().log.lines().filter(QStringLiteral("SFX not found")).size(), 0);
}

void TestSettingsScreen::back_by_mode()
{
    TestWorld t;
    int to_menu = 0;
    {
        SettingsScreen whole(t.world);
        whole.go_to_main_menu = [&] { ++to_menu; };
        whole.findChild<QPushButton*>("BackButton")->click();
        QCOMPARE(to_menu, 1);
    }
    // Made on the heap without a parent, because the overlay has to delete itself. QPointer turns
    // null when that happens, so the test can watch for it without touching freed memory.
    QPointer<SettingsScreen> overlay = new SettingsScreen(t.world);
    overlay->is_overlay = true;
    overlay->go_to_main_menu = [&] { ++to_menu; };
    QSignalSpy closed(overlay.data(), &SettingsScreen::closed);
    overlay->findChild<QPushButton*>("BackButton")->click();
    QCOMPARE(closed.count(), 1);
    // Still 1 from the whole screen above: as an overlay, Back emits closed and leaves the menu
    // callback alone.
    QCOMPARE(to_menu, 1);
    // Keeps the event loop running while it waits, so a deletion put off until control returns to
    // the loop can take place.
    QTRY_VERIFY(overlay.isNull()); // the overlay frees itself
}


void TestSettingsScreen::fresh_save_shows_the_defaults()
{
    TestWorld t(7, true);
    SettingsScreen s(t.world);
    for (const char* label : {"MasterValueLabel", "MusicValueLabel", "SFXValueLabel"})
        QCOMPARE(s.findChild<QLabel*>(label)->text(), QStringLiteral("100"));
    QVERIFY(s.findChild<QCheckBox*>("ShakeToggle")->isChecked());
    QVERIFY(!s.findChild<QCheckBox*>("FullscreenToggle")->isChecked());
    QCOMPARE(s.findChild<QLabel*>("UIScaleValueLabel")->text(), QStringLiteral("100%"));
    QCOMPARE(s.findChild<QLabel*>("BattleSpeedValueLabel")->text(), QStringLiteral("1.0x"));
    QVERIFY(!s.findChild<QCheckBox*>("CRTToggle")->isChecked());
    QCOMPARE(s.findChild<QComboBox*>("MatchThemeDropdown")->currentText(), QStringLiteral("Random"));
    // Every control sits in its named row.
    for (const char* path : {"MasterRow/MasterSlider", "MusicRow/MusicSlider", "SFXRow/SFXSlider",
                             "ShakeRow/ShakeToggle", "FullscreenRow/FullscreenToggle", "UIScaleRow/UIScaleSlider",
                             "BattleSpeedRow/BattleSpeedSlider", "CRTRow/CRTToggle",
                             "MatchThemeRow/MatchThemeDropdown"}) {
        const QStringList parts = QString::fromLatin1(path).split(QLatin1Char('/'));
        // The control is looked up below its row and not below the screen, so one placed in the
        // wrong row fails. The path is passed as the message, to name the pair at fault.
        QWidget* row = s.findChild<QWidget*>(parts.at(0));
        QVERIFY2(row && row->findChild<QWidget*>(parts.at(1)), path);
    }
}

void TestSettingsScreen::open_and_back_write_no_file()
{
    TestWorld t(7, true);
    const QString save = t.w().save->file_path();
    const QString theme = t.data_dir.filePath(MatchTheme::FILE_NAME);
    // With both files gone beforehand, their mere existence afterwards proves a write.
    QFile::remove(save);
    QFile::remove(theme);
    QString went;
    {
        SettingsScreen s(t.world);
        s.go_to_main_menu = [&] { went = QStringLiteral("main_menu"); };
        s.findChild<QPushButton*>("BackButton")->click();
    }
    QCOMPARE(went, QStringLiteral("main_menu"));
    // Checked after the inner scope has ended, so a write made by the screen's destructor would be
    // caught as well.
    QVERIFY(!QFileInfo::exists(save));
    QVERIFY(!QFileInfo::exists(theme));
}

void TestSettingsScreen::theme_rows_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("random") << "random" << 0 << "Random";
    QTest::newRow("junkyard") << "junkyard" << 1 << "Junkyard (no tint)";
    QTest::newRow("the pack") << "The Pack" << 2 << "The Pack";
    QTest::newRow("syndicate") << "Syndicate" << 3 << "Syndicate";
    QTest::newRow("apothecaries") << "The Apothecaries" << 10 << "The Apothecaries";
    // Neutral is a preference the theme accepts but the list has no item for, so the first item is
    // shown while the stored value stays Neutral.
    QTest::newRow("neutral shows random") << "Neutral" << 0 << "Random";
}

void TestSettingsScreen::theme_rows()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(QString, shown);
    TestWorld t(7, true);
    MatchTheme* theme = t.services->match_theme;
    QVERIFY(theme->set_preference(stored));
    SettingsScreen s(t.world);
    auto* list = s.findChild<QComboBox*>("MatchThemeDropdown");
    QCOMPARE(list->count(), 11);
    QCOMPARE(list->currentIndex(), index);
    QCOMPARE(list->currentText(), shown);
    QCOMPARE(theme->get_preference(), stored); // filling stores nothing
    // Choosing an item stores its preference.
    list->setCurrentIndex(index == 1 ? 4 : 1);
    QCOMPARE(theme->get_preference(), index == 1 ? QStringLiteral("Rigs") : QStringLiteral("junkyard"));
    list->setCurrentIndex(0);
    QCOMPARE(theme->get_preference(), QStringLiteral("random"));
}

void TestSettingsScreen::crt_over_a_match_keeps_one_layer()
{
    TestWorld t(7);
    t.w().start();
    t.w().match->metadata.insert("custom_config", QVariantMap{{"num_ai", 1}});
    MainBoard board(t.world);
    board.resize(1280, 720);
    board.open_match();
    QVERIFY(board.open_settings_overlay());
    auto* overlay = board.findChild<SettingsScreen*>();
    QVERIFY(overlay);
    auto* crt = overlay->findChild<QCheckBox*>("CRTToggle");
    for (int i = 0; i < 5; ++i) {
        // Five flips are an odd number, so a box that starts unchecked ends checked, as the check
        // after the loop requires. The count is taken right after each flip, with no event loop in
        // between: a layer merely marked for later deletion would still be found as a child.
        crt->setChecked(!crt->isChecked());
        QCOMPARE(board.findChildren<QWidget*>("CRTLayer").size(), crt->isChecked() ? 1 : 0);
    }
    QVERIFY(crt->isChecked());
    QCOMPARE(board.findChildren<QWidget*>("CRTLayer").size(), 1);
}

void TestSettingsScreen::battle_speed_over_a_match_keeps_its_speed()
{
    TestWorld t(7);
    t.w().start();
    t.w().match->metadata.insert("custom_config", QVariantMap{{"num_ai", 1}});
    MainBoard board(t.world);
    board.open_match();
    // Read before the overlay opens, to have the running match's own speed to compare with.
    const double speed = board.gm()->battle_speed;
    QVERIFY(board.open_settings_overlay());
    board.findChild<SettingsScreen*>()->findChild<QSlider*>("BattleSpeedSlider")->setValue(25);
    // 25 on the slider is stored as 2.5, yet the match on the board keeps the speed it had.
    QCOMPARE(t.w().save->battle_speed(), 2.5);
    QCOMPARE(board.gm()->battle_speed, speed);
}

void TestSettingsScreen::full_screen_at_start_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestSettingsScreen::full_screen_at_start()
{
    QFETCH(bool, stored);
    TestWorld t(7);
    // Stored before the window is built, so the start-up path alone has to bring the window into
    // this mode.
    t.w().save->set_setting("fullscreen", stored);
    AppWindow window(t.world);
    window.open_first_screen();
    window.show_in_stored_mode();
    QCOMPARE(window.stored_fullscreen(), stored);
    QCOMPARE(window.windowState().testFlag(Qt::WindowFullScreen), stored);
    // Waits until the window is really on screen before the switch to the settings.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The whole settings screen shows the mode the window is in.
    window.transition()->switch_to("settings_menu");
    QCOMPARE(window.transition()->current_screen()->findChild<QCheckBox*>("FullscreenToggle")->isChecked(), stored);
}

// Widgets need a QApplication, which this main creates. The moc include after it is required
// because the Q_OBJECT class is declared in a cpp file.
QTEST_MAIN(TestSettingsScreen)
#include "test_settings_screen.moc"

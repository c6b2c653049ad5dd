// The settings screen: filled from the save store without storing anything,
// every change stored and applied at once, and Back by mode.

#include "core/base/save_manager.h"
#include "support/test_world.h"
#include "ui/screens/settings_screen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

class TestSettingsScreen : public QObject
{
    Q_OBJECT
private slots:
    void shown_values_data();
    void shown_values();
    void filling_stores_nothing();
    void changes_store_and_apply_data();
    void changes_store_and_apply();
    void back_by_mode();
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

void TestSettingsScreen::shown_values()
{
    QFETCH(QString, kind);
    QFETCH(double, value);
    QTEST(kind == "scale" ? SettingsScreen::scale_text(value) : SettingsScreen::speed_text(value), "text");
}

void TestSettingsScreen::filling_stores_nothing()
{
    TestWorld t;
    t.w().save->save_data["settings"] = QVariantMap{{"master_volume", 0.8}, {"battle_speed", 1.5}, {"crt_scanlines", true}};
    t.w().log.clear();
    int applied = 0;
    SettingsScreen s(t.world);
    s.apply_volume_settings = [&] { ++applied; };
    QCOMPARE(s.findChild<QSlider*>("MasterSlider")->value(), 80);
    QCOMPARE(s.findChild<QLabel*>("MasterValueLabel")->text(), QStringLiteral("80"));
    QCOMPARE(s.findChild<QLabel*>("BattleSpeedValueLabel")->text(), QStringLiteral("1.5x"));
    QVERIFY(s.findChild<QCheckBox*>("CRTToggle")->isChecked());
    // A key without a value shows the control's own start value.
    QCOMPARE(s.findChild<QSlider*>("SFXSlider")->value(), 100);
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
    QTest::newRow("music volume") << "MusicSlider" << 40 << "music_volume" << QVariant(0.4) << 1;
    QTest::newRow("battle speed") << "BattleSpeedSlider" << 20 << "battle_speed" << QVariant(2.0) << 0;
    QTest::newRow("ui scale") << "UIScaleSlider" << 125 << "ui_scale" << QVariant(1.25) << 0;
    QTest::newRow("scanlines") << "CRTToggle" << -1 << "crt_scanlines" << QVariant(true) << 0;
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
    QList<bool> crt;
    double scale = 0;
    t.w().save->ui_scale_applier = [&](double v) { scale = v; };
    SettingsScreen s(t.world);
    s.apply_volume_settings = [&] { ++applied; };
    s.set_crt_overlay = [&](bool on) { crt << on; };
    if (slider_value >= 0)
        s.findChild<QSlider*>(control)->setValue(slider_value);
    else
        s.findChild<QCheckBox*>(control)->setChecked(slider_value == -1);
    QCOMPARE(t.w().save->get_setting(key), stored);
    QTEST(applied, "volume_applies");
    if (key == "crt_scanlines")
        QCOMPARE(crt, QList<bool>{true});
    if (key == "ui_scale")
        QCOMPARE(scale, 1.25);
    // Stored in the file at once.
    TestWorld again;
    qputenv("OSTREVANE_DATA_DIR", t.data_dir.path().toUtf8());
    again.w().save->load_game();
    QCOMPARE(again.w().save->get_setting(key), stored);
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
    QPointer<SettingsScreen> overlay = new SettingsScreen(t.world);
    overlay->is_overlay = true;
    overlay->go_to_main_menu = [&] { ++to_menu; };
    QSignalSpy closed(overlay.data(), &SettingsScreen::closed);
    overlay->findChild<QPushButton*>("BackButton")->click();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(to_menu, 1);
    QTRY_VERIFY(overlay.isNull()); // the overlay frees itself
}

QTEST_MAIN(TestSettingsScreen)
#include "test_settings_screen.moc"

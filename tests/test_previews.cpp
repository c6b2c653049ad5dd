// The design previews' look kit: the faction short-key table, the prototype
// card and gauge, the interface theme choice and its stored file, and the
// screen wipes timed with a hand-driven animation clock.

#include "core/base/paths.h"
#include "services/theme_manager.h"
#include "support/test_world.h"
#include "ui/cards/factions.h"
#include "ui/cards/junkyard_card.h"
#include "ui/effects/junkyard_frost_overlay.h"
#include "ui/effects/junkyard_transition_layer.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Animation time advanced by hand: every running animation steps to `ms`.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    // Milliseconds, and only ever rising. A test reads it inside a callback to learn in which
    // frame the callback ran.
    qint64 now = 0;
    qint64 elapsed() const override { return now; }
    void advance_to(qint64 ms)
    {
        // Animations join the clock through a queued call: let it run first.
        QCoreApplication::processEvents();
        // Step in frames, as a real clock would, so every keyframe is seen.
        while (now < ms) {
            // The last step is cut short to end on the target, so 580 is reached by 36 full frames
            // to 576 and one of 4 ms.
            now = qMin(ms, now + 16);
            advance();
            QCoreApplication::processEvents();
        }
    }
};

// Reads the colour from the label's palette. A missing label gives an invalid colour, which equals
// no expected one, so the comparison fails with a message and the run goes on.
QColor text_color(const QWidget* root, const char* path)
{
    const auto* label = root->findChild<QLabel*>(QString::fromLatin1(path));
    return label ? label->palette().color(QPalette::WindowText) : QColor();
}

QString text_of(const QWidget* root, const char* path)
{
    const auto* label = root->findChild<QLabel*>(QString::fromLatin1(path));
    return label ? label->text() : QStringLiteral("<missing>");
}

// All the dots under the TierDots holder, filled or not; the colour alone tells them apart.
QList<ColorRect*> dots(const JunkyardCard& card)
{
    return card.findChild<QWidget*>(QStringLiteral("TierDots"))->findChildren<ColorRect*>();
}

} // namespace

// Tests of single widgets and of the theme service, without the preview screens around them. The
// widgets are never shown, which is why visibility is asked with isVisibleTo or isHidden:
// isVisible would be false for all of them.
class TestPreviews : public QObject
{
    Q_OBJECT
private slots:
    void faction_lookup_data();
    void faction_lookup();

    void prototype_card_data();
    void prototype_card();
    void buffed_health_colour_data();
    void buffed_health_colour();
    void tier_dots_data();
    void tier_dots();
    void readable_text_threshold_data();
    void readable_text_threshold();
    void art_is_set_last();
    void frost_without_overlay_does_nothing();

    void gauge_data();
    void gauge();

    void unknown_theme_is_refused();
    void same_theme_twice_writes_once();
    void stored_theme_data();
    void stored_theme();

    void wipe_timing_data();
    void wipe_timing();
    void second_wipe_runs_beside_the_first();
};

// Keys are matched exactly. Whatever is not a key, be it empty, a display name or in other case,
// must yield the neutral row, with no abbreviation and no tab.
void TestPreviews::faction_lookup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("abbr");
    QTest::addColumn<bool>("tab");
    QTest::newRow("feral") << "feral" << "feral" << "PCK" << true;
    QTest::newRow("syndicate") << "syndicate" << "syndicate" << "SYN" << true;
    QTest::newRow("rig") << "rig" << "rig" << "RIG" << true;
    QTest::newRow("bloom") << "bloom" << "bloom" << "GRV" << true;
    QTest::newRow("amp") << "amp" << "amp" << "PAR" << true;
    QTest::newRow("glacier") << "glacier" << "glacier" << "THW" << true;
    QTest::newRow("swarm") << "swarm" << "swarm" << "HVE" << true;
    QTest::newRow("volt (the Drift reads DFT here)") << "volt" << "volt" << "DFT" << true;
    QTest::newRow("alch") << "alch" << "alch" << "APO" << true;
    QTest::newRow("neutral") << "neutral" << "neutral" << "" << false;
    QTest::newRow("empty key") << "" << "neutral" << "" << false;
    QTest::newRow("display name is not a key") << "The Pack" << "neutral" << "" << false;
    QTest::newRow("case matters") << "FERAL" << "neutral" << "" << false;
}

void TestPreviews::faction_lookup()
{
    QFETCH(QString, key);
    QFETCH(QString, row);
    QFETCH(QString, abbr);
    QFETCH(bool, tab);
    QCOMPARE(Factions::lookup(key).key, row);
    QCOMPARE(Factions::lookup(key).abbr, abbr);
    QCOMPARE(Factions::has_tab(key), tab);
}

void TestPreviews::prototype_card_data()
{
    QTest::addColumn<QString>("faction");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("chip");
    QTest::addColumn<QString>("plate_text");
    QTest::addColumn<QColor>("plate_fill");
    QTest::addColumn<QColor>("plate_border");
    // The expected colours come from the table itself, so a new faction colour needs no change
    // here; only the choice between faction colour and empty plate is pinned.
    const FactionRow& neutral = Factions::lookup(QStringLiteral("neutral"));
    const FactionRow& alch = Factions::lookup(QStringLiteral("alch"));
    QTest::newRow("unknown key draws neutral with its keyword plate")
        << "pirates" << "Guard" << false << "GUARD" << neutral.color << neutral.ink;
    QTest::newRow("neutral has no chip") << "neutral" << "" << false << "" << JunkyardCard::PLATE_EMPTY_FILL
                                         << JunkyardCard::PLATE_EMPTY_BORDER;
    QTest::newRow("lower-case keyword in capitals on the faction colour")
        << "alch" << "poison" << true << "POISON" << alch.color << alch.ink;
    QTest::newRow("empty keyword leaves a dark empty plate")
        << "alch" << "" << true << "" << JunkyardCard::PLATE_EMPTY_FILL << JunkyardCard::PLATE_EMPTY_BORDER;
}

void TestPreviews::prototype_card()
{
    QFETCH(QString, faction);
    QFETCH(QString, keyword);
    QFETCH(bool, chip);
    QFETCH(QString, plate_text);
    QFETCH(QColor, plate_fill);
    QFETCH(QColor, plate_border);
    JunkyardCard card;
    // Attack 4, health 5 and tier 3 are all different, so two values drawn in each other's place
    // would show.
    card.set_card(QStringLiteral("Plaguebearer"), faction, 4, 5, 3, QPixmap(), keyword);
    QCOMPARE(card.findChild<QWidget*>(QStringLiteral("FactionTab"))->isVisibleTo(&card), chip);
    QCOMPARE(text_of(&card, "NameLabel"), QStringLiteral("PLAGUEBEARER"));
    QCOMPARE(text_of(&card, "AtkValue"), QStringLiteral("4"));
    QCOMPARE(text_of(&card, "HpValue"), QStringLiteral("5"));
    QCOMPARE(text_of(&card, "KeywordText"), plate_text);
    auto* plate = card.findChild<ColorRect*>(QStringLiteral("KeywordBox"));
    // The plate stays in place even when the keyword is empty; only its text and colours change.
    QVERIFY(plate->isVisibleTo(&card));
    QCOMPARE(plate->color(), plate_fill);
    QCOMPARE(plate->border_color(), plate_border);
    QCOMPARE(plate->border_width(), 1);
    QCOMPARE(plate->corner_radius(), 2);
    // Without a chip the abbreviation is not drawn, so its text is left open.
    if (chip)
        QCOMPARE(text_of(&card, "AbbrLabel"), Factions::lookup(faction).abbr);
}

void TestPreviews::buffed_health_colour_data()
{
    QTest::addColumn<int>("buffed");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("above the maximum") << 6 << JunkyardCard::HP_BUFF_COLOR;
    // Equal to the maximum is not a buff: the colour changes only when the value is strictly
    // greater, here from 6 upwards.
    QTest::newRow("equal") << 5 << JunkyardCard::HP_BASE_COLOR;
    QTest::newRow("below") << 2 << JunkyardCard::HP_BASE_COLOR;
}

void TestPreviews::buffed_health_colour()
{
    QFETCH(int, buffed);
    QFETCH(QColor, colour);
    JunkyardCard card;
    card.set_card(QStringLiteral("Hound"), QStringLiteral("feral"), 2, 5);
    // Changes the numbers shown but not the maximum, which must stay 5 because it is what the new
    // health is compared with to choose the colour.
    card.set_buffed_stats(3, buffed);
    QCOMPARE(card.max_health, 5);
    QCOMPARE(text_of(&card, "HpValue"), QString::number(buffed));
    QCOMPARE(text_of(&card, "AtkValue"), QStringLiteral("3"));
    QCOMPARE(text_color(&card, "HpValue"), colour);
}

void TestPreviews::tier_dots_data()
{
    QTest::addColumn<int>("tier");
    QTest::addColumn<int>("filled");
    QTest::newRow("tier 0 leaves every dot empty") << 0 << 0;
    QTest::newRow("tier 3") << 3 << 3;
    // A tier above the number of dots fills them all and adds none.
    QTest::newRow("tier 9 fills them all") << 9 << JunkyardCard::TIER_DOT_COUNT;
}

void TestPreviews::tier_dots()
{
    QFETCH(int, tier);
    QFETCH(int, filled);
    JunkyardCard card;
    card.set_card(QStringLiteral("Drone"), QStringLiteral("glacier"), 3, 8, tier);
    int count = 0;
    for (ColorRect* dot : dots(card)) {
        // Every dot must be one of the two colours. Otherwise a dot in a third colour would be
        // counted as empty and go unnoticed.
        QVERIFY(dot->color() == JunkyardCard::DOT_FILLED || dot->color() == JunkyardCard::DOT_EMPTY);
        // The comparison gives 0 or 1, so the sum is the number of filled dots.
        count += dot->color() == JunkyardCard::DOT_FILLED;
    }
    QCOMPARE(count, filled);
}

void TestPreviews::readable_text_threshold_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    // Built from fractions, as a colour written in whole 0 to 255 steps could differ slightly and
    // QColor compares exactly.
    const QColor dark = QColor::fromRgbF(0.05f, 0.05f, 0.05f);
    // Grey g has luminance g: 0.56 lies above the threshold, 0.54 below, 0.55 on it.
    QTest::newRow("just above") << QColor::fromRgbF(0.56f, 0.56f, 0.56f) << dark;
    QTest::newRow("just below") << QColor::fromRgbF(0.54f, 0.54f, 0.54f) << QColor(Qt::white);
    // This row also shows that the channels are not weighed equally: the plain mean of 218, 165
    // and 32 is about 0.54 of full, below the threshold, and would give white text.
    QTest::newRow("syndicate gold") << QColor("#DAA520") << dark;
    QTest::newRow("feral orange") << QColor("#CC6633") << QColor(Qt::white);
}

void TestPreviews::readable_text_threshold()
{
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QCOMPARE(JunkyardCard::readable_text_on(background), text);
}

void TestPreviews::art_is_set_last()
{
    JunkyardCard card;
    QPixmap art(20, 20);
    art.fill(Qt::red);
    // With art given, the label must still hold a picture once the whole call is over, so no later
    // step of set_card may clear it.
    card.set_card(QStringLiteral("A"), QStringLiteral("rig"), 1, 1, 1, art);
    QVERIFY(!card.findChild<QLabel*>(QStringLiteral("ArtRect"))->pixmap().isNull());
    // A call without art leaves the card without a picture.
    card.set_card(QStringLiteral("A"), QStringLiteral("rig"), 1, 1);
    QVERIFY(card.findChild<QLabel*>(QStringLiteral("ArtRect"))->pixmap().isNull());
}

void TestPreviews::frost_without_overlay_does_nothing()
{
    // The second argument leaves the overlays out. The calls below must then cope with their
    // absence and must not create a frost overlay on demand.
    JunkyardCard bare(nullptr, false);
    bare.apply_frost();
    bare.remove_frost();
    bare.apply_poison();
    bare.poison_tick(3);
    QVERIFY(!bare.findChild<JunkyardFrostOverlay*>());

    // The counterpart: a card built with the defaults has the overlay, and the same call switches
    // it on.
    JunkyardCard card;
    card.apply_frost();
    auto* frost = card.findChild<JunkyardFrostOverlay*>(QStringLiteral("FrostOverlay"));
    QVERIFY(frost->is_applied());
    QVERIFY(frost->isVisibleTo(&card));
}

void TestPreviews::gauge_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("max_after");
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("danger");
    QTest::newRow("2 of 10 is danger") << 2 << 10 << 10 << 2 << true;
    QTest::newRow("10 of 10") << 10 << 10 << 10 << 10 << false;
    // A maximum of 0 is raised to 1, and the current value of 5 is then cut to that maximum. The
    // bar is 1 of 1, which is full and so not in danger.
    QTest::newRow("5 of 0 counts the maximum as 1") << 5 << 0 << 1 << 1 << false;
    // The value is cut at the other end too: -1 becomes an empty bar, and an empty bar counts as
    // danger.
    QTest::newRow("negative empties the bar") << -1 << 10 << 10 << 0 << true;
}

void TestPreviews::gauge()
{
    QFETCH(int, current);
    QFETCH(int, maximum);
    QFETCH(int, max_after);
    QFETCH(int, bar);
    QFETCH(bool, danger);
    JunkyardHPGauge gauge;
    QPixmap ok(8, 8), bad(8, 8);
    ok.fill(Qt::green);
    bad.fill(Qt::red);
    // Both textures are given before the value is set, so that whichever one is chosen can be
    // recognised.
    gauge.ok_texture = ok;
    gauge.danger_texture = bad;
    gauge.set_hp(current, maximum);
    QCOMPARE(gauge.max_value(), max_after);
    QCOMPARE(gauge.bar_value(), bar);
    QCOMPARE(gauge.fill_is_danger(), danger);
    // Copies of a pixmap share its cache key, so equal keys prove that this very texture was
    // chosen. It holds only while the gauge hands the texture back unscaled.
    QCOMPARE(gauge.fill().cacheKey(), danger ? bad.cacheKey() : ok.cacheKey());
}

void TestPreviews::unknown_theme_is_refused()
{
    TestWorld tw;
    ThemeManager themes(tw.world);
    QSignalSpy changed(&themes, &ThemeManager::theme_changed);
    // A refused name must leave no trace but the warning: the theme stays at its default, no file
    // appears and nobody is told of a change.
    themes.set_theme(QStringLiteral("neon"));
    QCOMPARE(themes.current_theme, QStringLiteral("junkyard"));
    QVERIFY(tw.w().log.warnings().contains(QStringLiteral("[ThemeManager] Unknown theme: neon")));
    QVERIFY(!QFile::exists(Paths::user_file(ThemeManager::FILE_NAME)));
    QCOMPARE(changed.count(), 0);
}

void TestPreviews::same_theme_twice_writes_once()
{
    TestWorld tw;
    ThemeManager themes(tw.world);
    QSignalSpy changed(&themes, &ThemeManager::theme_changed);
    themes.set_theme(QStringLiteral("terminal"));
    const QString path = Paths::user_file(ThemeManager::FILE_NAME);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the bytes of the whole file, so the blank line after the section, the quotes and
    // the final line break are all part of the format kept here.
    QCOMPARE(file.readAll(), QByteArray("[ui]\n\ntheme=\"terminal\"\n"));
    file.close();
    // With the file gone, a second write would have to create it again, which makes its absence
    // below the proof that nothing was written.
    QFile::remove(path);
    themes.set_theme(QStringLiteral("terminal"));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("terminal"));
    QCOMPARE(themes.current_theme, QStringLiteral("terminal"));
}

void TestPreviews::stored_theme_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("theme");
    QTest::newRow("terminal") << QByteArray("[ui]\n\ntheme=\"terminal\"\n") << "terminal";
    // The blank line after the section is optional when reading, though it is there when the
    // service writes.
    QTest::newRow("ruin glass") << QByteArray("[ui]\ntheme=\"ruin_glass\"\n") << "ruin_glass";
    QTest::newRow("a value outside the three") << QByteArray("[ui]\n\ntheme=\"neon\"\n") << "junkyard";
    // Quotes are required: a known name without them counts as no stored choice and gives the
    // default.
    QTest::newRow("unquoted value") << QByteArray("[ui]\ntheme=terminal\n") << "junkyard";
    QTest::newRow("another section") << QByteArray("[match]\ntheme=\"terminal\"\n") << "junkyard";
}

void TestPreviews::stored_theme()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, theme);
    TestWorld tw;
    QFile out(Paths::user_file(ThemeManager::FILE_NAME));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing flushes the text to disk. It has to happen before the service is built, because the
    // service reads its choice on construction and is asked for it right away.
    out.close();
    ThemeManager themes(tw.world);
    QCOMPARE(themes.current_theme, theme);
}

void TestPreviews::wipe_timing_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("with_midpoint");
    QTest::addColumn<int>("midpoint_ms");
    QTest::addColumn<int>("end_ms");
    QTest::newRow("terminal") << "terminal" << true << 250 << 500;
    QTest::newRow("junkyard") << "junkyard" << true << 300 << 600;
    QTest::newRow("ruin glass") << "ruin_glass" << true << 300 << 600;
    // An unknown name is not an error here: it gets the junkyard effect and its length.
    QTest::newRow("unknown name plays the junkyard wipe") << "neon" << true << 300 << 600;
    QTest::newRow("no midpoint action") << "junkyard" << false << 300 << 600;
}

void TestPreviews::wipe_timing()
{
    QFETCH(QString, theme);
    QFETCH(bool, with_midpoint);
    QFETCH(int, midpoint_ms);
    QFETCH(int, end_ms);
    ManualAnimationDriver driver;
    driver.install();
    QWidget screen;
    screen.resize(640, 360);
    JunkyardTransitionLayer layer(&screen);
    QVERIFY(layer.isHidden());
    QSignalSpy done(&layer, &JunkyardTransitionLayer::transition_completed);
    // -1 means not fired. Should the action never run, the distance to a midpoint of 250 is 251,
    // far above the 20 allowed, so the check below fails as it should.
    qint64 fired_at = -1;
    // The clock stands at 0, so times read from it are also times since the start. Without a
    // midpoint the layer gets an empty function, which it must not call.
    layer.play(theme, with_midpoint ? std::function<void()>([&] { fired_at = driver.now; }) : nullptr);
    QVERIFY(!layer.isHidden());
    QCOMPARE(layer.current_effect(), JunkyardTransitionLayer::effect_for(theme));
    // Stops 20 ms short of the end, more than one frame, to show that the wipe does not finish
    // early.
    driver.advance_to(end_ms - 20);
    QCOMPARE(done.count(), 0);
    if (with_midpoint)
        QVERIFY2(qAbs(fired_at - midpoint_ms) <= 20, qPrintable(QString::number(fired_at)));
    driver.advance_to(end_ms + 40);
    QCOMPARE(done.count(), 1);
    QVERIFY(layer.isHidden());
    QVERIFY(layer.current_effect().isEmpty());
    driver.uninstall();
}

void TestPreviews::second_wipe_runs_beside_the_first()
{
    ManualAnimationDriver driver;
    driver.install();
    QWidget screen;
    screen.resize(640, 360);
    JunkyardTransitionLayer layer(&screen);
    QSignalSpy done(&layer, &JunkyardTransitionLayer::transition_completed);
    int first = 0, second = 0;
    layer.play(QStringLiteral("junkyard"), [&] { ++first; });
    driver.advance_to(200);
    // Starting at 200 ms, the terminal wipe has its own midpoint at 450 ms and its end at 700. Its
    // action replaces the one waiting from the first wipe, which is therefore never run.
    layer.play(QStringLiteral("terminal"), [&] { ++second; });
    QCOMPARE(layer.current_effect(), QStringLiteral("terminal"));
    // The first timeline passes its midpoint at 300 ms and fires the new action.
    driver.advance_to(320);
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
    // The first timeline's end ends the wipe; the second's end says so again.
    driver.advance_to(620);
    QCOMPARE(done.count(), 1);
    QVERIFY(layer.isHidden());
    driver.advance_to(760);
    QCOMPARE(done.count(), 2);
    // The second wipe has passed its own midpoint as well by now. The count is still 1, so an
    // action is used up when it fires and does not run twice.
    QCOMPARE(second, 1);
    driver.uninstall();
}

// Makes the main function with the application object that widgets need. The class is declared in
// a source file, so the generated moc code has to be included after it, or the test does not link.
QTEST_MAIN(TestPreviews)
#include "test_previews.moc"

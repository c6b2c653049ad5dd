// The match theme: the roll from each kind of preference, the stored
// preference file and what it accepts.

#include "core/cards/minion_card.h"
#include "core/base/paths.h"
#include "services/match_theme.h"
#include "support/test_world.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

// Checks how a stored preference becomes the theme of one match. Roll tests put the preference
// straight into the object and call roll_for_match; the others go through the settings file, with
// a second MatchTheme object to prove what was really stored. The two ways in differ in
// strictness: set_preference refuses unknown names, while reading the file takes any quoted text.
class TestMatchTheme : public QObject
{
    Q_OBJECT
private slots:
    void roll_data();
    void roll();
    void preference_is_stored_and_read_back();
    void unknown_preference_is_refused();
    void file_reading_data();
    void file_reading();
};

void TestMatchTheme::roll_data()
{
    QTest::addColumn<QString>("pref");
    QTest::addColumn<double>("draw");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("accent");
    // The draw picks from the nine factions in menu order: 0.15 → index 1.
    QTest::newRow("random draws a faction") << "random" << 0.15 << "Syndicate" << "";
    // The draw is scaled by the nine factions: 0.99 × 9 = 8.91 gives index 8, the last. An empty
    // accent column means that the faction's own colour is expected, and a draw of -1 that no
    // random number is scripted.
    QTest::newRow("random last faction") << "random" << 0.99 << "The Apothecaries" << "";
    QTest::newRow("junkyard") << "junkyard" << -1.0 << "junkyard" << "b06a3a";
    QTest::newRow("Neutral chosen") << "Neutral" << -1.0 << "Neutral" << "bfae96";
    // An unknown name is kept as the theme but gets the junkyard colour.
    QTest::newRow("edited file names no faction") << "Polka Dots" << -1.0 << "Polka Dots" << "b06a3a";
}

void TestMatchTheme::roll()
{
    QFETCH(QString, pref);
    QFETCH(double, draw);
    QFETCH(QString, theme);
    QFETCH(QString, accent);
    TestWorld t;
    MatchTheme m(t.world);
    // The field is set directly because set_preference would refuse the row with the unknown name.
    m.preference = pref;
    if (draw >= 0)
        t.w().rng.script({draw});
    QSignalSpy rolled(&m, &MatchTheme::match_theme_rolled);
    m.roll_for_match();
    QCOMPARE(m.active_theme, theme);
    // The first character is cut off and the rest put in lower case to match QColor::name(), which
    // gives a # and lower-case digits.
    if (accent.isEmpty())
        accent = MinionCard::faction_color(theme).mid(1).toLower();
    QCOMPARE(m.accent_color.name().mid(1), accent);
    QVERIFY(t.w().log.contains(QStringLiteral("[MatchTheme] Rolled '%1' (accent %2) — pref=%3").arg(theme, accent, pref)));
    QCOMPARE(rolled.count(), 1);
    QCOMPARE(rolled.first().at(0).toString(), theme);
}

void TestMatchTheme::preference_is_stored_and_read_back()
{
    TestWorld t;
    {
        // The inner scope ends this object before the file is read, so the later one can only know
        // the choice from the file.
        MatchTheme m(t.world);
        QCOMPARE(m.get_preference(), QStringLiteral("random"));
        QVERIFY(m.set_preference(QStringLiteral("The Thaw")));
    }
    QFile f(Paths::user_file(MatchTheme::FILE_NAME));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[match]\n\npreference=\"The Thaw\"\n"));
    MatchTheme again(t.world);
    QCOMPARE(again.get_preference(), QStringLiteral("The Thaw"));
}

void TestMatchTheme::unknown_preference_is_refused()
{
    TestWorld t;
    MatchTheme m(t.world);
    QVERIFY(m.set_preference(QStringLiteral("junkyard")));
    QVERIFY(!m.set_preference(QStringLiteral("Moon Men")));
    QCOMPARE(m.get_preference(), QStringLiteral("junkyard"));
    QVERIFY(t.w().log.contains(QStringLiteral("[MatchTheme] Unknown preference: Moon Men")));
    // A new object reads the file again, which shows that the refused name did not overwrite the
    // stored one.
    QCOMPARE(MatchTheme(t.world).get_preference(), QStringLiteral("junkyard"));
}

void TestMatchTheme::file_reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("pref");
    QTest::newRow("quoted faction") << QByteArray("[match]\npreference=\"The Hive\"\n") << "The Hive";
    QTest::newRow("any text is taken") << QByteArray("[match]\npreference = \"Polka Dots\"\n") << "Polka Dots";
    // In the file the inner quotes carry backslashes; reading must remove them and not stop at the
    // first quote.
    QTest::newRow("escaped quote") << QByteArray("[match]\npreference=\"A \\\"B\\\"\"\n") << "A \"B\"";
    QTest::newRow("not a text") << QByteArray("[match]\npreference=7\n") << "random";
    QTest::newRow("other section") << QByteArray("[ui]\npreference=\"The Hive\"\n") << "random";
    QTest::newRow("garbage") << QByteArray("\x01\x02 nonsense") << "random";
}

void TestMatchTheme::file_reading()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, pref);
    TestWorld t;
    QFile f(Paths::user_file(MatchTheme::FILE_NAME));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    QCOMPARE(MatchTheme(t.world).get_preference(), pref);
}

QTEST_GUILESS_MAIN(TestMatchTheme)
#include "test_match_theme.moc"

// The look kit: the exact palette of both tables, the health and text
// colour rules, the particle formulas and their cache, and the style
// helpers whose result must not depend on their arguments.

#include "services/colors.h"
#include "services/particle_textures.h"
#include "ui/ui_theme.h"

#include <QGlyphRun>
#include <QPushButton>
#include <QTextLayout>
#include <QtTest>

// Pins the look of the program to literal values, so a changed colour, size or formula fails here
// first. Most checks are table-driven: a slot ending in _data fills rows, and QtTest runs the slot
// of the same name once per row. The particle tests compare single pixels and cache keys instead
// of whole pictures. Font names are shared static state that ensure_fonts() fills, so a test that
// uses them calls it first.
class TestLookKit : public QObject
{
    Q_OBJECT
private slots:
    void ui_theme_palette_data();
    void ui_theme_palette();
    void colors_palette_data();
    void colors_palette();
    void health_color_data();
    void health_color();
    void text_on_data();
    void text_on();
    void particle_cache();
    void particle_shapes();
    void panel_style_is_fixed();
    void action_button_tints_by_accent();
    void fonts_load_from_resources();
    void marks_are_drawn_from_a_font_data();
    void marks_are_drawn_from_a_font();
};

void TestLookKit::ui_theme_palette_data()
{
    // Values are streamed in column order and their types must match; QtTest turns the plain
    // string literals into QString.
    QTest::addColumn<QColor>("value");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("alpha");
    QTest::newRow("RUST_ORANGE") << UITheme::RUST_ORANGE << "#b06a3a" << 255;
    QTest::newRow("OXIDIZED_TEAL") << UITheme::OXIDIZED_TEAL << "#6b3a1a" << 255;
    QTest::newRow("BONE_WHITE") << UITheme::BONE_WHITE << "#e8ddc9" << 255;
    QTest::newRow("WARM_CHARCOAL") << UITheme::WARM_CHARCOAL << "#1a1612" << 255;
    QTest::newRow("TOXIC_GREEN") << UITheme::TOXIC_GREEN << "#6fa84a" << 255;
    QTest::newRow("WARNING_AMBER") << UITheme::WARNING_AMBER << "#d4a54a" << 255;
    QTest::newRow("BLOOD_RED") << UITheme::BLOOD_RED << "#c0302a" << 255;
    QTest::newRow("FROST_CYAN") << UITheme::FROST_CYAN << "#8cd9ff" << 255;
    QTest::newRow("TEXT_PRIMARY") << UITheme::TEXT_PRIMARY << "#e8ddc9" << 255;
    QTest::newRow("TEXT_SECONDARY") << UITheme::TEXT_SECONDARY << "#a69985" << 255;
    QTest::newRow("TEXT_DISABLED") << UITheme::TEXT_DISABLED << "#666157" << 255;
    QTest::newRow("BORDER_DEFAULT") << UITheme::BORDER_DEFAULT << "#4d473d" << 255;
    QTest::newRow("BORDER_ACCENT") << UITheme::BORDER_ACCENT << "#997326" << 255;
    // The one translucent entry: 0xEB is 235 of 255, about 0.92.
    QTest::newRow("PANEL_BG") << UITheme::PANEL_BG << "#1f1c17" << 0xEB;
}

void TestLookKit::ui_theme_palette()
{
    QFETCH(QColor, value);
    // name() gives lower-case "#rrggbb" without alpha, so alpha is checked apart. QTEST fetches
    // the expected column by itself.
    QTEST(value.name(), "hex");
    QTEST(value.alpha(), "alpha");
}

void TestLookKit::colors_palette_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hex");
    const QList<QPair<const char*, const char*>> rows = {
        {"plate", "#1a1612"},   {"plate_hi", "#26201a"},  {"plate_lo", "#0a0706"}, {"rivet_body", "#2f2820"},
        {"rivet_hi", "#4a3e30"}, {"edge", "#3a2e22"},      {"bg_void", "#0a0706"},  {"copper", "#b06a3a"},
        {"taupe", "#a4998a"},   {"copper_hi", "#e09060"}, {"copper_lo", "#6b3a1a"}, {"brass", "#d4a54a"},
        {"rust", "#cc6633"},    {"ok", "#6fa84a"},        {"danger", "#c0302a"},   {"warn", "#e0a040"},
        {"bone", "#e8ddc9"},    {"dim", "#555555"},
    };
    for (const auto& [name, hex] : rows)
        QTest::newRow(name) << QString(name) << QString(hex);
}

void TestLookKit::colors_palette()
{
    QFETCH(QString, name);
    QTEST(Colors::named(name).name(), "hex");
    // As many as there are rows in the table, so a colour added to the palette without a row here
    // fails. An unknown name must give an invalid colour, not a default one.
    QCOMPARE(Colors::palette().size(), 18);
    QVERIFY(!Colors::named("no_such_colour").isValid());
}

void TestLookKit::health_color_data()
{
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("color");
    // Both bounds are strict. With a maximum of 30, 21 is above two thirds and gives "ok", while
    // 20 is exactly two thirds and drops to "warn"; likewise 11 is "warn" and 10 is "danger".
    QTest::newRow("full") << 30 << 30 << "ok";
    QTest::newRow("just above two thirds") << 21 << 30 << "ok";
    QTest::newRow("exactly two thirds") << 20 << 30 << "warn";
    QTest::newRow("just above one third") << 11 << 30 << "warn";
    QTest::newRow("exactly one third") << 10 << 30 << "danger";
    QTest::newRow("zero") << 0 << 30 << "danger";
    // A maximum of 0 is taken as 1, so this row is 1 of 1, full health, with no division by zero.
    QTest::newRow("max 0 counts as 1") << 1 << 0 << "ok";
}

void TestLookKit::health_color()
{
    QFETCH(int, health);
    QFETCH(int, max);
    QFETCH(QString, color);
    QCOMPARE(Colors::health_color(health, max), Colors::named(color));
}

void TestLookKit::text_on_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("text");
    // Dark backgrounds get bone text and light ones plate. Copper still counts as dark and brass
    // as light, so the switch lies between those two.
    QTest::newRow("plate") << Colors::named("plate") << "bone";
    QTest::newRow("copper") << Colors::named("copper") << "bone";
    QTest::newRow("bone") << Colors::named("bone") << "plate";
    QTest::newRow("brass") << Colors::named("brass") << "plate";
    QTest::newRow("white") << QColor(Qt::white) << "plate";
    QTest::newRow("black") << QColor(Qt::black) << "bone";
}

void TestLookKit::text_on()
{
    QFETCH(QColor, background);
    QFETCH(QString, text);
    QCOMPARE(Colors::text_on(background), Colors::named(text));
}

void TestLookKit::particle_cache()
{
    const QImage a = ParticleTextures::soft_circle(16, Qt::white);
    const QImage b = ParticleTextures::soft_circle(16, Qt::white);
    // cacheKey() is equal only for copies sharing the same data; a second drawing with identical
    // pixels would have another key.
    QCOMPARE(a.cacheKey(), b.cacheKey()); // the same stored image
    // Alpha, size and shape must each be part of the cache key, or one texture would be handed out
    // for another.
    const QImage c = ParticleTextures::soft_circle(16, QColor(255, 255, 255, 128));
    QVERIFY(c.cacheKey() != a.cacheKey());
    QVERIFY(ParticleTextures::soft_circle(32).cacheKey() != a.cacheKey());
    QVERIFY(ParticleTextures::star_spark(16).cacheKey() != a.cacheKey());
    QVERIFY(a.hasAlphaChannel());
    QCOMPARE(a.depth(), 32);
}

void TestLookKit::particle_shapes()
{
    // One pixel: the sample sits on the centre, so alpha is full.
    QCOMPARE(qAlpha(ParticleTextures::soft_circle(1).pixel(0, 0)), 255);
    // Larger: the centre is nearly opaque, corners and edges fade out.
    const QImage s = ParticleTextures::soft_circle(16, QColor(200, 100, 50));
    // With an even size the centre lies between pixels 7 and 8, so (7, 7) is half a pixel off each
    // way and falls a little short of 255.
    QVERIFY(qAlpha(s.pixel(7, 7)) > 200);
    QCOMPARE(qAlpha(s.pixel(0, 0)), 0);
    // The middle of the left edge is 7.5 pixels from the centre, just inside the radius of 8, so a
    // faint trace may remain; the corner, about 10.6 away, must be fully clear.
    QVERIFY(qAlpha(s.pixel(0, 8)) < 10);
    // pixel() returns colour not multiplied by alpha, so the tint reads back as it was passed in.
    QCOMPARE(qRed(s.pixel(7, 7)), 200);
    QCOMPARE(qGreen(s.pixel(7, 7)), 100);
    // Half alpha in the colour halves the shape's alpha.
    const QImage h = ParticleTextures::soft_circle(16, QColor(255, 255, 255, 128));
    // 128 of 255 is slightly over a half and the integer division rounds down, hence the tolerance
    // of 1: an alpha of 240 gives about 120.5 against 120.
    QVERIFY(qAbs(qAlpha(h.pixel(7, 7)) - qAlpha(ParticleTextures::soft_circle(16).pixel(7, 7)) / 2) <= 1);
    // Star: bright along the axes, dark on the diagonals at the same distance.
    const QImage star = ParticleTextures::star_spark(32);
    // Measured from the centre at 16, the first sample is about 11.5 pixels away and the second
    // about 12, so the gap comes from the star's arms and not from distance.
    QVERIFY(qAlpha(star.pixel(16, 4)) > qAlpha(star.pixel(7, 7)));
    // Smoke: never above 0.8 alpha.
    const QImage smoke = ParticleTextures::smoke_puff(32);
    int top = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            top = std::max(top, qAlpha(smoke.pixel(x, y)));
    // 0.8 of 255 is 204. The lower bound keeps an almost empty picture from passing.
    QVERIFY(top <= 204 && top > 150);
}

void TestLookKit::panel_style_is_fixed()
{
    const UITheme::PanelStyle a = UITheme::make_panel_style();
    // Arguments far from the defaults, yet every field checked in the loop must come out the same.
    const UITheme::PanelStyle b = UITheme::make_panel_style(Qt::red, Qt::green, 0.9, 20);
    for (const UITheme::PanelStyle& s : {a, b}) {
        QCOMPARE(s.background, UITheme::WARM_CHARCOAL);
        QCOMPARE(s.border.name(), QString("#3a2e22"));
        QCOMPARE(s.border_width, 1);
        QCOMPARE(s.radius, 2);
        // 153 of 255 is an alpha of 0.6.
        QCOMPARE(s.shadow.alpha(), 153);
        QCOMPARE(s.shadow_size, 12);
        QCOMPARE(s.shadow_offset_y, 4);
    }
    const UITheme::BoxStyle box = UITheme::make_button_style(Qt::red, Qt::blue);
    // Only the sizes of the button box are checked, not the colours passed in.
    QCOMPARE(box.border_width, 2);
    QCOMPARE(box.radius, 6);
    QCOMPARE(box.margin_h, 9);
    QCOMPARE(box.margin_v, 5);
}

void TestLookKit::action_button_tints_by_accent()
{
    QPushButton button("ROLL");
    UITheme::style_action_button(&button, UITheme::FROST_CYAN);
    const QString sheet = button.styleSheet();
    // Normal box: accent x 0.15 at alpha 0.9; text: accent x 0.9 + 0.1.
    const QColor a = UITheme::FROST_CYAN;
    // Built with the same float arithmetic and css_color() call, so it can be searched for as
    // text. For this accent, red is 140 of 255, about 0.549, which gives 0.082 in the fill.
    const QColor fill = QColor::fromRgbF(a.redF() * 0.15f, a.greenF() * 0.15f, a.blueF() * 0.15f, 0.9f);
    QVERIFY2(sheet.contains(UITheme::css_color(fill)), qPrintable(sheet));
    // The same red gives 0.549 x 0.9 + 0.1, about 0.594. Blue is already 1.0 and stays there;
    // min() keeps float rounding from pushing it past the range fromRgbF accepts.
    const QColor text = QColor::fromRgbF(std::min(1.0f, a.redF() * 0.9f + 0.1f), std::min(1.0f, a.greenF() * 0.9f + 0.1f),
                                         std::min(1.0f, a.blueF() * 0.9f + 0.1f));
    QVERIFY2(sheet.contains(UITheme::css_color(text)), qPrintable(sheet));
}

void TestLookKit::fonts_load_from_resources()
{
    UITheme::ensure_fonts();
    QCOMPARE(UITheme::font_display, QString("Teko"));
    QCOMPARE(UITheme::font_body, QString("Inter"));
    // The card font's name is left open; it only has to be set.
    QVERIFY(!UITheme::font_card.isEmpty());
    // Loaded once: a second call changes nothing.
    UITheme::ensure_fonts();
    QCOMPARE(UITheme::font_display, QString("Teko"));
}

// Every mark a screen writes comes from a font that has it (the bundled ones
// or the system's DejaVu), not as the missing-glyph box.
void TestLookKit::marks_are_drawn_from_a_font_data()
{
    QTest::addColumn<QString>("text");
    // The escapes are narrow strings, so fromUtf8 decodes them. The first two marks lie beyond the
    // 16-bit range and take two QChars each.
    for (const char* mark : {"\U0001F4E8", "\U0001F480", "\u267B", "\u26A1", "\u26A0", "\u2694", "\u2665", "\u2713",
                             "\u25CF", "\u00B7"})
        QTest::newRow(mark) << QString::fromUtf8(mark);
}

void TestLookKit::marks_are_drawn_from_a_font()
{
    QFETCH(QString, text);
    // Called here as well, so the test can run alone without relying on an earlier slot to have
    // filled the family names.
    UITheme::ensure_fonts();
    for (const QString& family : {UITheme::font_body, UITheme::font_display, UITheme::font_card}) {
        const QFont font = UITheme::font(family, 14);
        QTextLayout layout(text, font);
        // glyphRuns() has something to return only once a line has been created between
        // beginLayout() and endLayout().
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        // Fallback can spread text over several fonts, each with its own run, so every run is
        // searched for index 0, the missing glyph.
        for (const QGlyphRun& run : runs)
            QVERIFY2(!run.glyphIndexes().contains(0u), qPrintable(font.family()));
    }
}

// QTEST_MAIN creates the application object before the slots run; the button and the font calls
// depend on it.
QTEST_MAIN(TestLookKit)
#include "test_look_kit.moc"

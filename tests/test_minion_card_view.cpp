// The unit card's face without a screen: what each state looks like (stat
// colours, border priority, name size, tier finish, aura layers, frost and
// aura decorations, keyword icon), that the look follows direct field writes
// within one frame, the hit reaction's health number, the keyword flash, and
// the small widgets the face and the standings use (tier gem, HP gauge, frost
// overlay).

#include "core/base/frame_tick.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "support/test_world.h"
#include "ui/region_paint.h"
#include "ui/effects/junkyard_damage_number.h"
#include "ui/effects/junkyard_frost_overlay.h"
#include "ui/effects/junkyard_plating_ring.h"
#include "ui/effects/junkyard_poison_overlay.h"
#include "ui/cards/minion_card_look.h"
#include "ui/cards/minion_card_view.h"
#include "ui/widgets/hp_gauge.h"
#include "ui/widgets/tier_dot.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QScreen>
#include <QSignalSpy>
#include "ui/effects/junkyard_buff_aura.h"

#include <QTest>
#include <QVariantAnimation>
#include <optional>

namespace {

// Attack and health are fixed at 3 and 4, and the tests below count on it: a hit of 3 must leave
// the text "1", and a hit of 2 leaves 2, below the base.
CardRecord unit(const QString& name = "Scrap Hound", const QString& faction = "Rigs", int tier = 2,
                const QStringList& keywords = {})
{
    return {{"id", "rig_001"}, {"name", name},   {"faction", faction}, {"tier", tier},
            {"attack", 3},     {"health", 4},    {"keywords", keywords}};
}

// One card on display with its face.
struct Fixture
{
    // The record is set up before the face is built, so the first look already comes from a card
    // with its data. The card is in a display zone before it gets that data.
    explicit Fixture(const CardRecord& r = unit())
    {
        card = new MinionCard;
        zone.insert(card);
        card->setup_from_data(r);
        view = std::make_unique<MinionCardView>(card);
    }
    // The face goes first, while the card it shows and the zone still exist. Should the members
    // ever be reordered, this reset still keeps that order.
    ~Fixture() { view.reset(); }
    // The card is a bare pointer that this struct does not delete; it is put in the zone right
    // after it is made.
    Zone zone{ZoneKind::Display};
    MinionCard* card = nullptr;
    std::unique_ptr<MinionCardView> view;
    // Gives a reference, not a copy, so a check after a change calls it again to read the look of
    // that moment.
    const MinionCardView::Face& face() const { return view->face(); }
};

// The face alone (no child decorations) as it paints now.
QImage face_image(MinionCardView& v)
{
    // The picture starts transparent and keeps an alpha channel, so see-through parts of the face
    // take part in a comparison as well.
    QImage img(v.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // Empty render flags drop the two defaults of QWidget::render, drawing children and drawing
    // the window background. Overlays such as the frost and the aura are child widgets and stay
    // out of the picture.
    v.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// The largest difference of any channel of any pixel.
int max_channel_difference(const QImage& a, const QImage& b)
{
    // Different sizes count as 255, the largest difference a channel can have, so every tolerance
    // used below fails on them.
    if (a.size() != b.size())
        return 255;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reading a line as QRgb needs a 32-bit format; the callers pass premultiplied images or
        // convert first. With premultiplied images the colours are compared after the alpha was
        // multiplied in.
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            worst = std::max({worst, std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                              std::abs(qBlue(la[x]) - qBlue(lb[x])), std::abs(qAlpha(la[x]) - qAlpha(lb[x]))});
    }
    return worst;
}

// The face's endless loop (sweeps, foil, pulses, drips), or null.
QVariantAnimation* loop_of(MinionCardView& v)
{
    // Direct children only: a decoration's own endless animation, such as the aura's pulse,
    // belongs to that child widget and must not be taken for the face's loop. A negative loop
    // count is Qt's mark for endless.
    for (auto* a : v.findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly))
        if (a->loopCount() < 0)
            return a;
    // A face with nothing moving gives null, so callers check the result before they use it.
    return nullptr;
}

// Sets the named statuses on a card (the names the tables below use).
void set_statuses(MinionCard& c, const QStringList& statuses)
{
    // These are plain field and keyword writes that redraw nothing; the caller asks for the
    // redraw. A name outside the list is skipped silently, so a typing error in a table row tests
    // a plain card.
    for (const QString& s : statuses) {
        // Some statuses come in two forms that must stay apart: "frost" is the frozen state while
        // "frostbite_keyword" is only the printed keyword, and "guard" is a keyword while
        // "aura_guard" is a flag received from an aura.
        if (s == "plating") c.has_plating = true;
        else if (s == "frost") c.is_frostbitten = true;
        else if (s == "poison") c.has_poison = true;
        else if (s == "sick") c.is_sick = true;
        else if (s == "burning") c.is_burning = true;
        else if (s == "cursed") c.is_cursed = true;
        else if (s == "marked") c.is_marked = true;
        else if (s == "camo") c.has_camouflage = true;
        else if (s == "guard") c.keywords.append("Guard");
        else if (s == "aura_guard") c.has_aura_guard = true;
        else if (s == "aura_keyword") c.keywords.append("Aura");
        else if (s == "frostbite_keyword") c.keywords.append("Frostbite");
        else if (s == "aura_bonus") c.aura_attack_bonus = 1;
        else if (s == "dead") c.current_health = 0;
    }
}

} // namespace

// Qt Test runs the private slots in order. A slot with a matching _data slot runs once per table
// row, and init and cleanup wrap each row, so no row sees the world or the card of another.
class TestMinionCardView : public QObject
{
    Q_OBJECT
private slots:
    // A new world before each test function and each table row; the tests that tick frames reach
    // the clock through it.
    void init() { tw = std::make_unique<TestWorld>(); }
    void cleanup() { tw.reset(); }

    void stat_colors_data();
    void stat_colors();
    void border_priority_data();
    void border_priority();
    void name_size_by_length_data();
    void name_size_by_length();
    void tier_finish_data();
    void tier_finish();
    void faction_tab_data();
    void faction_tab();
    void aura_layers_data();
    void aura_layers();
    void look_follows_direct_writes_within_a_frame();
    void hit_shows_damage_then_health();
    void keyword_flash_ends_on_plain_white();

    void tier_gem_highlight_data();
    void tier_gem_highlight();
    void hp_gauge_data();
    void hp_gauge();
    void frost_overlay_apply_and_remove_once();
    void aura_border_stays_in_what_a_step_repaints_data();
    void aura_border_stays_in_what_a_step_repaints();

    void cached_face_looks_like_the_painted_face_data();
    void cached_face_looks_like_the_painted_face();
    void breathing_face_laid_on_as_painted();
    void cached_face_follows_every_change_data();
    void cached_face_follows_every_change();
    void cached_face_is_reused_until_something_changes();
    void moving_face_repaints_what_its_loop_changes_data();
    void moving_face_repaints_what_its_loop_changes();
    void frost_leaves_the_stat_pill_clear();
    void floating_word_starts_above_the_top_edge();
    void plating_ring_burst_data();
    void plating_ring_burst();
    void plating_ring_removes_itself();
    void damage_number_text_data();
    void damage_number_text();
    void damage_number_stages_data();
    void damage_number_stages();
    void poison_tick_rises_from_the_top_edge();

private:
    // Lives from init to cleanup. A test's Fixture is a local of the test function, so its card
    // and face are gone before the world is.
    std::unique_ptr<TestWorld> tw;
};

void TestMinionCardView::stat_colors_data()
{
    // The card starts at 3/4. Changes: "buff a/h", "temp a/h", "aura a/h", "hit n".
    QTest::addColumn<QStringList>("changes");
    // The two stats are judged apart, so one change can colour the attack and leave the health at
    // its base colour.
    QTest::addColumn<QString>("attack");
    QTest::addColumn<QString>("health");
    QTest::newRow("at base") << QStringList{} << "#d4a130" << "#cc4545";
    QTest::newRow("aura alone is cyan") << QStringList{"aura 2/1"} << "#4de6f2" << "#4de6f2";
    // The permanent buff moves the base, so 3 + 1 + 2 = 6 is the base of 4 plus the aura's 2 and
    // nothing more: cyan, not green.
    QTest::newRow("permanent buff then aura stays cyan") << QStringList{"buff 1/1", "aura 2/2"} << "#4de6f2"
                                                          << "#4de6f2";
    // Attack 3 + 2 + 1 = 6 stands above the base plus the aura (5), and that extra point turns it
    // green although an aura is there too.
    QTest::newRow("aura plus a temporary gain is green") << QStringList{"aura 2/2", "temp 1/1"} << "#4dff4d"
                                                          << "#4dff4d";
    QTest::newRow("temporary gain is green") << QStringList{"temp 2/2"} << "#4dff4d" << "#4dff4d";
    // Both numbers read 5/6 here, yet they keep the base colours, since a permanent buff raises
    // the base along with the current value.
    QTest::newRow("permanent buff is at base") << QStringList{"buff 2/2"} << "#d4a130" << "#cc4545";
    QTest::newRow("damaged health is bright red") << QStringList{"hit 2"} << "#d4a130" << "#ff3333";
    // The attack falls from 3 to 1 and is red; the health change is 0, so its colour stays.
    QTest::newRow("lowered attack is red") << QStringList{"temp -2/0"} << "#ff4d4d" << "#cc4545";
}

void TestMinionCardView::stat_colors()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, attack);
    QFETCH(QString, health);
    Fixture f;
    for (const QString& change : changes) {
        // Splits "buff 1/1" into the kind and its numbers. "hit 2" has no slash, so value(1) gives
        // an empty string and h becomes 0 instead of reading past the end.
        const QStringList parts = change.split(' ');
        const QStringList nums = parts[1].split('/');
        const int a = nums[0].toInt(), h = nums.value(1).toInt();
        if (parts[0] == "buff")
            f.card->buff(a, h);
        else if (parts[0] == "temp")
            f.card->temp_buff(a, h);
        else if (parts[0] == "hit")
            f.card->take_damage(a);
        else {
            // The aura is written by hand: the bonus and the current value rise together, because
            // the current value includes the bonus. Raising one alone would make the aura look
            // like some other gain or loss. Direct writes then need the explicit redraw.
            f.card->aura_attack_bonus = a;
            f.card->aura_health_bonus = h;
            f.card->current_attack += a;
            f.card->current_health += h;
            f.card->update_stats_ui();
        }
    }
    QCOMPARE(f.face().attack_color.name(), attack);
    QCOMPARE(f.face().health_color.name(), health);
    // Whatever the colour, the text is the current total: "aura 2/2" then "temp 1/1" gives 6 and
    // 7.
    QCOMPARE(f.face().attack_text, QString::number(f.card->current_attack));
    QCOMPARE(f.face().health_text, QString::number(f.card->current_health));
}

// Each pair row sets two neighbours of the ranking, and together they chain it: plating,
// frostbite, poison, burning, cursed, marked, camouflage, guard, with sick also above poison. A
// new status needs a row against the one above it and the one below it.
void TestMinionCardView::border_priority_data()
{
    // Statuses set on a Rigs unit, and the border, widths and effect that win.
    QTest::addColumn<QStringList>("statuses");
    // The plain border is worked out per channel: 154 × 0.45 = 69 (45), 166 × 0.45 = 75 (4b) and
    // 176 × 0.45 = 79 (4f), which makes #454b4f.
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("top");
    // The width of the other three sides. The faction border is heavier on top (3 against 2), and
    // camouflage thins the other sides to 1.
    QTest::addColumn<int>("others");
    QTest::addColumn<QString>("effect");
    // The icon is ranked apart from the border: with frostbite and poison the border is the
    // frost's while the icon is Poison, and marked with camouflage keeps the Camouflage icon.
    QTest::addColumn<QString>("icon");

    // Rigs #9aa6b0 darkened by 55 %.
    QTest::newRow("none: faction border") << QStringList{} << "#454b4f" << 3 << 2 << "" << "";
    QTest::newRow("plating over frostbite") << QStringList{"plating", "frost"} << "#66666e" << 2 << 2
                                            << "plating sheen" << "Plating";
    QTest::newRow("frostbite over poison") << QStringList{"frost", "poison"} << "#3373a6" << 2 << 2 << "frost"
                                           << "Poison";
    QTest::newRow("sick over poison") << QStringList{"sick", "poison"} << "#598c2e" << 2 << 2 << "sick miasma"
                                      << "Poison";
    QTest::newRow("poison over burning") << QStringList{"poison", "burning"} << "#338c1a" << 2 << 2
                                         << "poison drip" << "Poison";
    QTest::newRow("burning over cursed") << QStringList{"burning", "cursed"} << "#a64d1a" << 2 << 2
                                         << "burning flame" << "";
    QTest::newRow("cursed over marked") << QStringList{"cursed", "marked"} << "#73338c" << 2 << 2
                                        << "cursed violet" << "";
    QTest::newRow("marked over camouflage") << QStringList{"marked", "camo"} << "#a62e26" << 2 << 2
                                            << "marked target" << "Camouflage";
    QTest::newRow("camouflage over guard") << QStringList{"camo", "guard"} << "#593380" << 2 << 1
                                           << "digital camouflage" << "Camouflage";
    QTest::newRow("guard keyword") << QStringList{"guard"} << "#73591f" << 2 << 2 << "guard effect" << "";
    // A guard received from an aura must look the same as the printed keyword, in border, width
    // and effect.
    QTest::newRow("aura's guard") << QStringList{"aura_guard"} << "#73591f" << 2 << 2 << "guard effect" << "";
    // The one effect in this table that leaves the border alone: the shimmer is added while colour
    // and widths stay the faction's.
    QTest::newRow("Aura keyword keeps the faction border")
        << QStringList{"aura_keyword"} << "#454b4f" << 3 << 2 << "aura shimmer" << "";
    // The keyword says what the unit does to others, not that it is frozen itself, so neither the
    // frost border nor the overlay may appear.
    QTest::newRow("Frostbite keyword shows its icon, not frozen")
        << QStringList{"frostbite_keyword"} << "#454b4f" << 3 << 2 << "" << "Frostbite";
}

void TestMinionCardView::border_priority()
{
    QFETCH(QStringList, statuses);
    QFETCH(QString, color);
    QFETCH(int, top);
    QFETCH(int, others);
    QFETCH(QString, effect);
    QFETCH(QString, icon);

    Fixture f;
    MinionCard& c = *f.card;
    set_statuses(c, statuses);
    // Redraws the look at once, so the checks need no frame tick after the direct writes.
    c._apply_static_status_visuals();
    const MinionCardLook::Border& b = f.face().border;
    QCOMPARE(b.color.name(), color);
    QCOMPARE(b.top, top);
    QCOMPARE(b.others, others);
    QCOMPARE(MinionCardLook::status_effect_name(b.effect), effect);
    QCOMPARE(f.face().keyword_icon, icon);
    // The overlay follows the frozen flag even where plating takes the border.
    QCOMPARE(f.face().frost_overlay, c.is_frostbitten);
    // The guard frame likewise stays when camouflage wins the border.
    QCOMPARE(f.face().guard_frame, statuses.contains("guard") || statuses.contains("aura_guard"));
}

// The rows sit on both sides of each step, 10 against 11 and 14 against 15 characters. Spaces
// count: "Scrap Collects" is 5 + 1 + 8 = 14.
void TestMinionCardView::name_size_by_length_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("spacing");
    QTest::newRow("10 characters") << "Scrapmaker" << 22 << 2;
    QTest::newRow("11 characters") << "Scrapmakers" << 19 << 2;
    QTest::newRow("14 characters") << "Scrap Collects" << 19 << 2;
    QTest::newRow("15 characters") << "Scrap Collector" << 16 << 1;
}

void TestMinionCardView::name_size_by_length()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, spacing);
    Fixture f(unit(name));
    // The face shows the name in capitals, whatever the record's spelling.
    QCOMPARE(f.face().name_text, name.toUpper());
    QCOMPARE(f.face().name_font_size, size);
    QCOMPARE(f.face().name_letter_spacing, spacing);
}

void TestMinionCardView::tier_finish_data()
{
    QTest::addColumn<int>("tier");
    QTest::addColumn<bool>("aura");
    QTest::addColumn<QString>("numeral");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("holo"); // sweep colour, "" hidden
    QTest::addColumn<bool>("foil");
    QTest::newRow("tier 1") << 1 << false << "I" << "matte" << "" << false;
    QTest::newRow("tier 3") << 3 << false << "III" << "matte" << "" << false;
    QTest::newRow("tier 4") << 4 << false << "IV" << "brass" << "" << false;
    // An aura brings the holo sweep to a tier that has none of its own, but not the foil, which
    // starts at tier 5.
    QTest::newRow("tier 4 under an aura: teal holo") << 4 << true << "IV" << "brass" << "#33d9b3" << false;
    QTest::newRow("tier 5: silver") << 5 << false << "V" << "silver" << "#b3b8bf" << true;
    QTest::newRow("tier 6: gold") << 6 << false << "VI" << "gold" << "#ffc740" << true;
    // The tier's own sweep beats the aura's teal.
    QTest::newRow("tier 6 under an aura keeps gold") << 6 << true << "VI" << "gold" << "#ffc740" << true;
    // Beyond VI the numeral falls back to digits and the gem to matte, while the sweep and the
    // foil keep tier 6's gold.
    QTest::newRow("tier 7: numeral, matte gem, gold finish") << 7 << false << "7" << "matte" << "#ffc740" << true;
}

void TestMinionCardView::tier_finish()
{
    QFETCH(int, tier);
    QFETCH(bool, aura);
    QFETCH(QString, numeral);
    QFETCH(QString, grade);
    QFETCH(QString, holo);
    QFETCH(bool, foil);
    Fixture f(unit("Scrap Hound", "Rigs", tier));
    if (aura) {
        // The bonus and the attack it adds go up together, as a received aura leaves them; then
        // the look is redrawn by hand.
        f.card->aura_attack_bonus = 1;
        f.card->current_attack += 1;
        f.card->_apply_static_status_visuals();
    }
    QCOMPARE(f.face().tier_numeral, numeral);
    QCOMPARE(f.face().tier_grade.grade, grade);
    // A hidden sweep is read as "" whatever colour it still holds, so a row need not know the
    // colour of something that is not shown.
    QCOMPARE(f.face().holo.visible ? f.face().holo.sweep.name() : QString(), holo);
    QCOMPARE(f.face().foil.visible, foil);
}

void TestMinionCardView::faction_tab_data()
{
    QTest::addColumn<QString>("faction");
    QTest::addColumn<QString>("abbreviation"); // "" : no tab
    QTest::addColumn<QString>("band_source");  // the palette's second colour
    QTest::addColumn<QString>("border");
    QTest::newRow("Rigs") << "Rigs" << "RIG" << "#5a6470" << "#454b4f";
    // A leading "The" is not part of the abbreviation: the letters come from the word after it.
    QTest::newRow("The Apothecaries") << "The Apothecaries" << "APO" << "#a02058" << "#682041";
    QTest::newRow("Neutral: no tab") << "Neutral" << "" << "#5a4e3e" << "#564e44";
    // The two fallbacks differ: an unknown faction borrows Neutral's band colour but gets a grey
    // border, not Neutral's #564e44.
    QTest::newRow("unknown: Neutral look, grey border") << "The Unknown" << "" << "#5a4e3e" << "#262626";
}

void TestMinionCardView::faction_tab()
{
    QFETCH(QString, faction);
    QFETCH(QString, abbreviation);
    QFETCH(QString, band_source);
    QFETCH(QString, border);
    Fixture f(unit("Scrap Hound", faction));
    QCOMPARE(f.face().tab_visible, !abbreviation.isEmpty());
    QCOMPARE(f.face().abbreviation, abbreviation);
    // The expected band goes through the look's own mix, so the rows name the palette colour and
    // not the darkened result. An error inside mix itself would not show here.
    const QColor band = MinionCardLook::mix(QColor(band_source), QColor("#0a0807"), 0.28);
    QCOMPARE(f.face().name_band.name(), band.name());
    QCOMPARE(f.face().border.color.name(), border);
}

void TestMinionCardView::aura_layers_data()
{
    // What the unit receives, whether it carries "Aura" itself, and the layers.
    QTest::addColumn<QString>("receives");
    QTest::addColumn<bool>("carrier");
    QTest::addColumn<bool>("layers");
    QTest::newRow("nothing") << "" << false << false;
    QTest::newRow("attack bonus") << "attack" << false << true;
    QTest::newRow("health bonus") << "health" << false << true;
    QTest::newRow("aura's guard") << "guard" << false << true;
    QTest::newRow("immunity") << "immune" << false << true;
    QTest::newRow("damage reduction") << "reduction" << false << true;
    // A card with the Aura keyword shows the shimmer in place of the layers, even while it
    // receives a bonus from another aura.
    QTest::newRow("an Aura carrier shows none") << "attack" << true << false;
}

void TestMinionCardView::aura_layers()
{
    QFETCH(QString, receives);
    QFETCH(bool, carrier);
    QFETCH(bool, layers);
    // Tier 3 has no sweep of its own, so a visible holo can only come from the aura. At tier 5 or
    // above the holo check would pass without one.
    Fixture f(unit("Scrap Hound", "Rigs", 3, carrier ? QStringList{"Aura"} : QStringList{}));
    MinionCard& c = *f.card;
    if (receives == "attack") c.aura_attack_bonus = 1;
    else if (receives == "health") c.aura_health_bonus = 1;
    else if (receives == "guard") c.has_aura_guard = true;
    else if (receives == "immune") c.is_immune = true;
    else if (receives == "reduction") c.damage_reduction = 1;
    c._apply_static_status_visuals();
    QCOMPARE(f.face().aura_received, layers);
    QCOMPARE(f.face().buff_aura, layers);
    QCOMPARE(f.face().holo.visible, layers); // the teal holo below tier 5
    // The shimmer marks the carrier alone: a unit that merely receives the aura must not have it.
    QCOMPARE(f.face().border.effect == MinionCardLook::StatusEffect::AuraShimmer, carrier);
}

void TestMinionCardView::look_follows_direct_writes_within_a_frame()
{
    Fixture f;
    // The fields are written with no redraw call, the way game code may do it; the face has to
    // find the change by itself.
    f.card->is_frostbitten = true;
    f.card->has_plating = true;
    // Nothing has looked at the card yet, so the face is still the old one. This shows that the
    // tick below brings the change and not the write.
    QVERIFY(!f.face().frost_overlay);
    tw->w().frames->tick(0.016);
    QVERIFY(f.face().frost_overlay);
    // Plating takes the border and the icon while the frost overlay stays on: the two states are
    // shown side by side.
    QCOMPARE(f.face().border.color.name(), QStringLiteral("#66666e"));
    QCOMPARE(f.face().keyword_icon, QStringLiteral("Plating"));
    // The tints of both states multiply per channel. For green, 217 × 242 / 255 = 206, which is
    // ce; red and blue each meet a full ff and stay b3 and d9.
    QCOMPARE(f.view->tint().name(), QStringLiteral("#b3ced9")); // #b3d9ff times #fff2d9

    f.card->is_frostbitten = false;
    tw->w().frames->tick(0.016);
    QVERIFY(!f.face().frost_overlay);
    // The overlay widget must be gone after this one tick, not left behind as a hidden or fading
    // child.
    QVERIFY(!f.view->findChild<JunkyardFrostOverlay*>());
}

void TestMinionCardView::hit_shows_damage_then_health()
{
    Fixture f;
    // The reaction needs a face on display. In the stat colour test the face is not shown, and
    // there a hit of 2 gives the new health text at once.
    f.view->show();
    f.card->take_damage(3);
    QCOMPARE(f.face().health_text, QStringLiteral("-3"));
    QCOMPARE(f.face().health_color.name(), QStringLiteral("#ff2626"));
    QCOMPARE(f.face().health_font_size, 24);
    // The damage is held for a while and then gives way to the health left, 4 - 3 = 1. The wait
    // runs the event loop, which the animation needs.
    QTRY_COMPARE_WITH_TIMEOUT(f.face().health_text, QStringLiteral("1"), 2000);
    QCOMPARE(f.face().health_font_size, 20);
    // The hit's own red (#ff2626) must give way to the red of damaged health, since 1 is still
    // below 4.
    QCOMPARE(f.face().health_color.name(), QStringLiteral("#ff3333"));
}

void TestMinionCardView::keyword_flash_ends_on_plain_white()
{
    Fixture f(unit("Scrap Hound", "Rigs", 2, {"Plating"}));
    // Frostbite gives the face a tint to start from, so the end colour can be told from the
    // beginning.
    f.card->is_frostbitten = true;
    f.card->_apply_static_status_visuals();
    f.view->show();
    // Without this the wait below could succeed at once on a face that was white all along.
    QVERIFY(f.view->tint() != QColor(Qt::white));
    f.card->take_damage(2); // Plating absorbs it: the Plating flash
    // The flash ends on white itself and not on the frost tint, although the card is still
    // frostbitten.
    QTRY_COMPARE_WITH_TIMEOUT(f.view->tint(), QColor(Qt::white), 2000);
}

// Worked per channel: 90 + 0.3 × 165 = 139.5, rounded to 140 (8c); 78 + 0.3 × 177 = 131 (83); 62 +
// 0.3 × 193 = 120 (78).
void TestMinionCardView::tier_gem_highlight_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("highlight");
    // #5a4e3e moved 30 % toward white.
    QTest::newRow("matte softens the inner colour") << "matte" << "#8c8378";
    QTest::newRow("brass is pure white") << "brass" << "#ffffff";
    QTest::newRow("gold is pure white") << "gold" << "#ffffff";
}

void TestMinionCardView::tier_gem_highlight()
{
    QFETCH(QString, grade);
    QFETCH(QString, highlight);
    QCOMPARE(TierDot::highlight_color(grade, QColor("#5a4e3e")).name(), highlight);
}

void TestMinionCardView::hp_gauge_data()
{
    QTest::addColumn<int>("hp");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("stored_hp");
    QTest::addColumn<int>("stored_max");
    QTest::addColumn<QString>("fill");
    // The edge lies at 30 percent and belongs to danger: 9 / 30 is exactly 0.3, while 10 / 30 is
    // 0.33 and ok.
    QTest::newRow("9 of 30 is danger") << 9 << 30 << 9 << 30 << "danger";
    QTest::newRow("10 of 30 is ok") << 10 << 30 << 10 << 30 << "ok";
    QTest::newRow("above maximum clamps") << 40 << 30 << 30 << 30 << "ok";
    QTest::newRow("negative clamps to 0") << -5 << 30 << 0 << 30 << "danger";
    // The maximum is raised to 1 first and the health is clamped to that, so 5 of 0 is stored as 1
    // of 1, and a share of the maximum can be taken without dividing by 0.
    QTest::newRow("maximum 0 becomes 1") << 5 << 0 << 1 << 1 << "ok";
}

void TestMinionCardView::hp_gauge()
{
    QFETCH(int, hp);
    QFETCH(int, max);
    QFETCH(int, stored_hp);
    QFETCH(int, stored_max);
    QFETCH(QString, fill);
    HPGauge g;
    QSignalSpy changed(&g, &HPGauge::hp_changed);
    g.set_health(hp, max);
    // The signal is sent per call and not per change, so two equal calls must give two signals.
    g.set_health(hp, max); // reported again though nothing changed
    QCOMPARE(g.get_health(), stored_hp);
    QCOMPARE(g.get_max_health(), stored_max);
    QCOMPARE(g.fill_kind(), fill);
    QCOMPARE(changed.count(), 2);
    // Listeners get the clamped values, the same ones the getters return, and not the numbers
    // passed in.
    QCOMPARE(changed.at(0).at(0).toInt(), stored_hp);
    QCOMPARE(changed.at(0).at(1).toInt(), stored_max);
}

void TestMinionCardView::frost_overlay_apply_and_remove_once()
{
    JunkyardFrostOverlay never;
    // Removing an overlay that was not applied does nothing: no fade starts and the opacity stays
    // 0.
    never.remove();
    QVERIFY(!never.is_applied());
    QCOMPARE(never.overlay_opacity(), 0.0);

    JunkyardFrostOverlay frost;
    frost.apply();
    QTRY_COMPARE_WITH_TIMEOUT(frost.overlay_opacity(), 0.75, 2000);
    // The check comes right after the call, with no event loop between, so a fade started over
    // from 0 would show here.
    frost.apply(); // a second apply changes nothing
    QCOMPARE(frost.overlay_opacity(), 0.75);
    frost.remove();
    // The state drops at once while the picture still fades; code that asks is_applied does not
    // have to wait for the fade.
    QVERIFY(!frost.is_applied());
    QTRY_COMPARE_WITH_TIMEOUT(frost.overlay_opacity(), 0.0, 2000);
}

void TestMinionCardView::aura_border_stays_in_what_a_step_repaints_data()
{
    QTest::addColumn<QSize>("size");
    // Levels run from 0 (at rest) to PULSE_LEVELS - 1 (fully grown), so the last valid one is one
    // less than the constant.
    QTest::addColumn<int>("level");
    QTest::newRow("a board card, at rest") << QSize(182, 246) << 0;
    QTest::newRow("a board card, a step out") << QSize(182, 246) << 1;
    QTest::newRow("a board card, half grown") << QSize(182, 246) << 12;
    QTest::newRow("a board card, grown whole") << QSize(182, 246) << JunkyardBuffAura::PULSE_LEVELS - 1;
    QTest::newRow("a small card, grown whole") << QSize(131, 177) << JunkyardBuffAura::PULSE_LEVELS - 1;
}

void TestMinionCardView::aura_border_stays_in_what_a_step_repaints()
{
    // A step of the aura's pulse repaints only the band its border covers
    // before and after: every pixel the border draws must lie in the band of
    // its size, or a step leaves a trail.
    QFETCH(QSize, size);
    QFETCH(int, level);
    JunkyardBuffAura aura;
    aura.resize(size);
    // Turns a level back into the scale it stands for: level 0 gives 1.0 and the last level gives
    // 1.04, with even steps between.
    const double pulse = 1.0 + 0.04 * level / (JunkyardBuffAura::PULSE_LEVELS - 1);
    aura.set_pulse(pulse);
    // Makes sure that the scale was read back as the level meant. Otherwise the border would be
    // held against the band of another step.
    QCOMPARE(aura.pulse_level(), level);
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    aura.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRegion band = aura.border_region(level);
    int shown = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAlpha(drawn.pixel(x, y)) == 0)
                continue;
            ++shown;
            QVERIFY2(band.contains(QPoint(x, y)), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    // The loop above passes on an empty picture, so a real border is asked for. A ring one pixel
    // wide has 2 × (w + h) - 4 pixels, 852 for 182 × 246, and the limit here is 856.
    QVERIFY(shown > 2 * (size.width() + size.height())); // the border is drawn all round
}

void TestMinionCardView::cached_face_looks_like_the_painted_face_data()
{
    QTest::addColumn<int>("tier");
    QTest::addColumn<QStringList>("statuses");
    QTest::newRow("plain") << 2 << QStringList{};
    QTest::newRow("plated: tint under a moving sheen") << 2 << QStringList{"plating"};
    QTest::newRow("frostbitten") << 2 << QStringList{"frost"};
    QTest::newRow("poison drips") << 2 << QStringList{"poison"};
    QTest::newRow("camouflage: see-through") << 2 << QStringList{"camo"};
    QTest::newRow("guard frame") << 2 << QStringList{"guard"};
    QTest::newRow("receiving an aura") << 3 << QStringList{"aura_bonus"};
    QTest::newRow("Aura carrier") << 3 << QStringList{"aura_keyword"};
    QTest::newRow("server statuses") << 3 << QStringList{"sick", "burning", "cursed", "marked"};
    QTest::newRow("dead") << 2 << QStringList{"dead"};
    QTest::newRow("tier 5 silver finish") << 5 << QStringList{};
    QTest::newRow("tier 6 gold finish, plated") << 6 << QStringList{"plating"};
}

void TestMinionCardView::cached_face_looks_like_the_painted_face()
{
    QFETCH(int, tier);
    QFETCH(QStringList, statuses);
    Fixture f(unit("Scrap Hound", "Rigs", tier));
    set_statuses(*f.card, statuses);
    // Both redraws are asked for, since the rows change health as well as statuses, and the writes
    // themselves redraw nothing.
    f.card->update_stats_ui();
    f.card->_apply_static_status_visuals();
    f.view->resize(f.view->sizeHint());

    // The switch is static and holds for all faces, so it is turned back on before the first check
    // that could leave the function early.
    MinionCardView::set_face_cache_enabled(false);
    const QImage painted = face_image(*f.view);
    MinionCardView::set_face_cache_enabled(true);
    const QImage cached = face_image(*f.view);
    // Shows that the second picture really came by way of the cache; without it the test could
    // compare the painted face with itself.
    QVERIFY(f.view->face_cache_rebuilds() > 0);
    // The cache lays the tint on per pixel, the painted face with a multiply
    // fill: they may round apart by a few steps, and differ more only on the
    // antialiased rim of the card, which the fill covers in part.
    const double fit = MinionCardLook::fit_scale();
    QPainterPath rim;
    rim.addRoundedRect(QRectF(MinionCardView::MARGIN, MinionCardView::MARGIN, MinionCardLook::NATIVE_WIDTH * fit,
                              MinionCardLook::NATIVE_HEIGHT * fit),
                       8 * fit, 8 * fit);
    // A stroke 4 wide covers 2 px on each side of the rim, enough to take in its antialiased
    // pixels.
    const QPainterPath band = QPainterPathStroker(QPen(Qt::black, 4)).createStroke(rim);
    QImage a = painted, b = cached;
    for (QImage* img : {&a, &b}) {
        QPainter p(img);
        // With the usual blending a transparent fill would change nothing. Source mode writes the
        // transparency into the pixels, so the band is equal in both pictures and drops out of the
        // comparison.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillPath(band, Qt::transparent);
    }
    const int difference = max_channel_difference(a, b);
    QVERIFY2(difference <= 4, qPrintable(QStringLiteral("differs by %1").arg(difference)));
}

void TestMinionCardView::breathing_face_laid_on_as_painted()
{
    // A breathing face is drawn at its scale once and laid on by hand where
    // the painter draws plainly on an image; it must look as the painter
    // draws it scaled (through a clipped painter, which takes the painter's
    // way).
    Fixture f(unit("Scrap Hound", "Rigs", 2));
    f.view->resize(f.view->sizeHint());
    f.view->start_idle_breathing();
    // Waits until the face is visibly larger than at rest; at a scale of 1.0 both ways would draw
    // the same plain picture and prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(f.view->card_scale() > 1.003, 3000);
    const auto into_image = [&f] {
        QImage img(f.view->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        f.view->render(&img);
        return img;
    };
    const auto through_painter = [&f] {
        QImage img(f.view->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        // The clip covers the whole image and cuts nothing off. It is there only to make the
        // painter a clipped one, which sends the face down the other drawing path.
        p.setClipRect(img.rect());
        f.view->render(&p);
        return img;
    };
    // No event loop runs between this picture and the next ones, so the breath stands still and
    // they are drawn at the same scale.
    const QImage by_hand = into_image();
    int difference = max_channel_difference(by_hand, through_painter());
    QVERIFY2(difference <= 2, qPrintable(QStringLiteral("differs by %1").arg(difference)));
    // Again from the kept picture; then at the breath's next size.
    QCOMPARE(into_image(), by_hand);
    const double first = f.view->card_scale();
    // The next size must also be above 1.0, since a face at rest is not scaled and would skip the
    // path under test.
    QTRY_VERIFY_WITH_TIMEOUT(f.view->card_scale() != first && f.view->card_scale() > 1.0, 3000);
    difference = max_channel_difference(into_image(), through_painter());
    QVERIFY2(difference <= 2, qPrintable(QStringLiteral("differs by %1 at the next size").arg(difference)));
}

void TestMinionCardView::cached_face_follows_every_change_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("attack buff") << "buff";
    QTest::newRow("damage") << "damage";
    QTest::newRow("Plating lost to a hit") << "plating_lost";
    QTest::newRow("frostbitten by a direct write") << "frost";
    QTest::newRow("server status by a direct write") << "sick";
    QTest::newRow("attack written directly, then redrawn") << "direct_attack";
    QTest::newRow("card set up as another card") << "setup";
    QTest::newRow("new art") << "portrait";
}

void TestMinionCardView::cached_face_follows_every_change()
{
    QFETCH(QString, change);
    // With Plating the same hit of 2 takes the keyword instead of health, so the two damage rows
    // change different parts of the face.
    Fixture f(unit("Scrap Hound", "Rigs", 2, change == "plating_lost" ? QStringList{"Plating"} : QStringList{}));
    f.view->setGeometry(QRect(QPoint(400, 300), f.view->sizeHint())); // away from the pointer: no hover look
    f.view->show();
    const QImage before = face_image(*f.view); // the cache is made here

    MinionCard& c = *f.card;
    QPixmap art(40, 40);
    art.fill(QColor("#2060c0"));
    if (change == "buff")
        c.buff(2, 0);
    else if (change == "damage" || change == "plating_lost")
        c.take_damage(2);
    else if (change == "frost")
        c.is_frostbitten = true;
    else if (change == "sick")
        c.is_sick = true;
    else if (change == "direct_attack") {
        c.current_attack = 9;
        c.update_stats_ui();
    } else if (change == "setup")
        c.setup_from_data(unit("Gutter Queen", "Syndicate", 4));
    else if (change == "portrait")
        f.view->set_portrait(art);
    // The frost and sick rows wrote a field and called nothing, so this tick is where the shown
    // face learns of them.
    tw->w().frames->tick(0.016);

    // A face made now shows the new state; the old face must come to match
    // it once its own animations (punch, health hold) are over.
    MinionCardView fresh(&c);
    // A face that is not shown gets no size from a window, and pictures of different sizes would
    // never be equal.
    fresh.resize(f.view->size());
    // The art belongs to the face and not to the card, so a second face on the same card has to be
    // given it too.
    if (change == "portrait")
        fresh.set_portrait(art);
    // The change must be visible at all; if the new state looked like the old, a face that kept
    // its stale picture would pass the next check.
    QVERIFY(face_image(fresh) != before);
    // Compared without a tolerance, and painted again at each try, until the old face has settled
    // into the new look.
    QTRY_VERIFY_WITH_TIMEOUT(face_image(*f.view) == face_image(fresh), 2000);
}

void TestMinionCardView::cached_face_is_reused_until_something_changes()
{
    Fixture f;
    f.view->resize(f.view->sizeHint());
    face_image(*f.view);
    // The count is read after the first painting, which makes the cache; from here on it may rise
    // only for a real change.
    const int made = f.view->face_cache_rebuilds();
    face_image(*f.view);
    tw->w().frames->tick(0.016); // the status check finds nothing new
    face_image(*f.view);
    QCOMPARE(f.view->face_cache_rebuilds(), made);

    f.view->resize(f.view->size() + QSize(20, 10));
    const QImage larger = face_image(*f.view);
    // Exactly one more: the resize costs a single rebuild, however many layers the face has.
    QCOMPARE(f.view->face_cache_rebuilds(), made + 1);
    MinionCardView fresh(f.card);
    fresh.resize(f.view->size());
    // The larger picture equals that of a face made at this size, so the cache was drawn anew and
    // not stretched.
    QCOMPARE(larger, face_image(fresh));
}

void TestMinionCardView::moving_face_repaints_what_its_loop_changes_data()
{
    QTest::addColumn<int>("tier");
    QTest::addColumn<QStringList>("statuses");
    // How far down a window the face sits (0: the face is the window).
    QTest::addColumn<int>("window_row");
    QTest::newRow("plating sweep alone") << 2 << QStringList{"plating"} << 0;
    QTest::newRow("holo sweep over the gold foil") << 6 << QStringList{} << 0;
    QTest::newRow("gold, plated: both sweeps and the foil") << 6 << QStringList{"plating"} << 0;
    QTest::newRow("plated, receiving an aura") << 3 << QStringList{"plating", "aura_bonus"} << 0;
    QTest::newRow("poison drips") << 2 << QStringList{"poison"} << 0;
    QTest::newRow("camouflage steps") << 2 << QStringList{"camo"} << 0;
    QTest::newRow("plating sweep, off the window's rows") << 2 << QStringList{"plating"} << 37;
    QTest::newRow("holo and foil, off the window's rows") << 6 << QStringList{} << 5;
}

namespace {

// The paint events' regions a widget receives, in its window's coordinates.
struct PaintRegions : QObject
{
    QList<QRegion> regions;
    // Returns false so that the widget still gets its paint event; the filter only listens. It is
    // meant for widgets alone, as the cast is not checked.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(o);
            // The event gives its region in the widget's own coordinates. The row rule below is
            // about the window's rows, so the region is moved by the face's place in the window.
            regions.append(static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(w->window(), QPoint())));
        }
        return false;
    }
};

} // namespace

void TestMinionCardView::moving_face_repaints_what_its_loop_changes()
{
    // Each step of the loop repaints only what it changes and composes the
    // face again only where it changes: the window must still show what a
    // whole repaint shows, and the face what a face made at that moment shows.
    QFETCH(int, tier);
    QFETCH(QStringList, statuses);
    QFETCH(int, window_row);
    Fixture f(unit("Scrap Hound", "Rigs", tier));
    set_statuses(*f.card, statuses);
    f.card->_apply_static_status_visuals();
    // Away from the pointer: no hover look. Placed in a window of its own
    // below the window's top when asked, handed back to the fixture at the end.
    std::unique_ptr<QWidget> host;
    // Takes the face out of the host window when the scope ends, also when a failed check returns
    // early. It is declared after the host and so runs before the host is destroyed. Otherwise the
    // host would delete its child, and the fixture's pointer would delete the same face again.
    struct Unhost
    {
        explicit Unhost(MinionCardView* v) : view(v) {}
        Unhost(const Unhost&) = delete;
        Unhost& operator=(const Unhost&) = delete;
        ~Unhost() { view->setParent(nullptr); }
        MinionCardView* view;
    };
    // Stays empty when the face is its own window, as there is no parent to leave then.
    std::optional<Unhost> unhost;
    QWidget* window = f.view.get();
    if (window_row > 0) {
        host = std::make_unique<QWidget>();
        f.view->setParent(host.get());
        unhost.emplace(f.view.get());
        f.view->setGeometry(QRect(QPoint(11, window_row), f.view->sizeHint()));
        // The extra size leaves 11 px on each side of the face, window_row above it and 9 px
        // below, so its edges are not the window's.
        host->setGeometry(QRect(QPoint(400, 300), f.view->size() + QSize(22, window_row + 9)));
        window = host.get();
    } else {
        f.view->setGeometry(QRect(QPoint(400, 300), f.view->sizeHint()));
    }
    window->show();
    // The screen is read back later, which means something only once the window is really exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PaintRegions painted;
    // Installed after the window is exposed, to record the repaints of the steps and not the first
    // painting of the whole face.
    f.view->installEventFilter(&painted);
    QVariantAnimation* loop = loop_of(*f.view);
    QVERIFY(loop);
    // Time moves only by hand, for the decorations too (the aura's pulse).
    for (auto* a : f.view->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running)
            a->pause();
    // The yardstick: a second face on the same card, which is never shown and has its loop set by
    // hand to the same moments.
    MinionCardView fresh(f.card);
    fresh.resize(f.view->size());
    QVariantAnimation* fresh_loop = loop_of(fresh);
    QVERIFY(fresh_loop);
    fresh_loop->pause();
    // Steps of 17 ms, about one frame at 60 per second. Every step is painted but only every fifth
    // is compared (17 × 5 = 85), so something left behind by the steps between has to show up too.
    for (int ms = 0; ms <= 2600; ms += 17) {
        loop->setCurrentTime(ms);
        QCoreApplication::processEvents(); // the window repaints the step
        if (ms % 85 != 0)
            continue;
        // What the screen holds after the partial repaints, set against the same window painted
        // whole in the line after it.
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        const QImage whole = window->grab().toImage();
        // Both are brought to one 32-bit format, as the comparison reads the lines as QRgb.
        const int stale = max_channel_difference(shown.convertToFormat(QImage::Format_ARGB32),
                                                 whole.convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(stale <= 2, qPrintable(QStringLiteral("at %1 ms the window differs by %2").arg(ms).arg(stale)));
        fresh_loop->setCurrentTime(ms);
        // No tolerance here: a face composed piece by piece must equal, pixel for pixel, one
        // composed at this moment. The screen check above allows 2.
        QVERIFY2(face_image(*f.view) == face_image(fresh), qPrintable(QStringLiteral("at %1 ms").arg(ms)));
    }
    // The window's repaint region is cut into bands at every row where any
    // rectangle in it starts or ends: a step's repaints start and end on
    // the rows every face and the particles share, or at the face's own edges.
    const QRect placed(f.view->mapTo(window, QPoint()), f.view->size());
    for (const QRegion& region : std::as_const(painted.regions))
        for (const QRect& r : region)
            for (const int row : {r.top(), r.bottom() + 1})
                QVERIFY2(row % region_paint::SCREEN_ROW_GRID == 0 || row == placed.top() || row == placed.bottom() + 1,
                         qPrintable(QStringLiteral("a repaint breaks at row %1").arg(row)));
}

void TestMinionCardView::frost_leaves_the_stat_pill_clear()
{
    Fixture f;
    f.view->resize(f.view->sizeHint());
    f.card->is_frostbitten = true;
    f.card->_apply_static_status_visuals();
    auto* frost = f.view->findChild<JunkyardFrostOverlay*>();
    QVERIFY(frost);
    const QRectF pill = f.view->stat_pill_rect();
    // The overlay gives its clear window in its own coordinates; adding its position brings it to
    // the face's, where the pill is given.
    const QRectF clear = frost->clear_rect().translated(frost->pos());
    QVERIFY2(clear.contains(pill), "the clear window holds the whole stat pill");

    // Fully faded in, the overlay paints nothing over the numbers.
    frost->set_overlay_opacity(1.0);
    QImage img(frost->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    frost->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    // The pill is a capsule: every pixel inside it stays clear.
    const QRectF local = pill.translated(-QPointF(frost->pos()));
    QPainterPath capsule;
    // A radius of half the height makes the ends half circles. The corners of the box outside them
    // are not part of the pill and may carry frost.
    capsule.addRoundedRect(local, local.height() / 2, local.height() / 2);
    int covered = 0;
    // The smallest whole-pixel rectangle that holds the pill; the capsule test on each pixel's
    // centre then sorts out the ones outside.
    const QRect box = local.toAlignedRect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (capsule.contains(QPointF(x + 0.5, y + 0.5)))
                covered += qAlpha(img.pixel(x, y)) > 0;
    QCOMPARE(covered, 0);
    // Elsewhere it does frost the card.
    QVERIFY(qAlpha(img.pixel(img.width() / 2, img.height() / 3)) > 0);
}

void TestMinionCardView::floating_word_starts_above_the_top_edge()
{
    Fixture f;
    const QPointF at = f.view->floating_word_anchor();
    // The face's top edge is at the margin; the word starts 10 px above it,
    // over the middle of the face (where the stat pill is centred too).
    QCOMPARE(at.y(), MinionCardView::MARGIN - 10.0);
    QVERIFY(std::abs(at.x() - f.view->stat_pill_rect().center().x()) < 0.01);
}

void TestMinionCardView::plating_ring_burst_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<double>("flash");
    QTest::addColumn<double>("ring");
    QTest::addColumn<double>("scale");
    // Ring opacity falls from 0.05 s and its scale grows, both cubic ease-out.
    const auto out_cubic = [](double t) { return 1.0 - std::pow(1.0 - t, 3.0); };
    QTest::newRow("start") << 0 << 0.0 << 0.0 << 0.6;
    // At 50 ms the flash is still rising in a straight line, 50 / 80 = 0.625, while the ring is
    // full. The scale is 0.6 + 1.2 × (1 - 0.875³), about 0.996.
    QTest::newRow("ring full at 0.05") << 50 << 50.0 / 80.0 << 1.0 << 0.6 + 1.2 * out_cubic(50.0 / 400.0);
    // The ring's fade began 30 ms ago, so 30 / 400 = 0.075 of it has passed and 0.925³, about
    // 0.79, is left.
    QTest::newRow("flash full at 0.08") << 80 << 1.0 << 1.0 - out_cubic(30.0 / 400.0)
                                        << 0.6 + 1.2 * out_cubic(80.0 / 400.0);
    QTest::newRow("flash gone at 0.25") << 250 << 0.0 << 1.0 - out_cubic(200.0 / 400.0)
                                        << 0.6 + 1.2 * out_cubic(250.0 / 400.0);
    // Growth ends here but the fade does not: it began 50 ms later and also takes 400 ms, so it
    // ends at 450, the length of the whole burst.
    QTest::newRow("ring at its largest at 0.4") << 400 << 0.0 << 1.0 - out_cubic(350.0 / 400.0) << 1.8;
    QTest::newRow("all over at 0.45") << 450 << 0.0 << 0.0 << 1.8;
}

void TestMinionCardView::plating_ring_burst()
{
    QFETCH(int, ms);
    QFETCH(double, flash);
    QFETCH(double, ring);
    QFETCH(double, scale);
    QWidget card;
    auto* r = new JunkyardPlatingRing(&card);
    // Before play() the ring is already in its start state, invisible and at its smallest, so it
    // cannot flash up in full for a frame.
    QCOMPARE(r->flash_opacity(), 0.0);
    QCOMPARE(r->ring_opacity(), 0.0);
    QCOMPARE(r->ring_scale(), 0.6);
    r->play();
    QCOMPARE(r->burst()->duration(), 450);
    // Paused right after the start so that time moves only through setCurrentTime and the values
    // belong to exactly this moment.
    r->burst()->pause();
    r->burst()->setCurrentTime(ms);
    QVERIFY(std::abs(r->flash_opacity() - flash) < 1e-3);
    QVERIFY(std::abs(r->ring_opacity() - ring) < 1e-3);
    QVERIFY(std::abs(r->ring_scale() - scale) < 1e-3);
}

void TestMinionCardView::plating_ring_removes_itself()
{
    Fixture off_screen;
    // A face that is not on display makes no ring and gives null, so callers have to check the
    // result.
    QVERIFY(!off_screen.view->play_plating_ring());

    Fixture f;
    f.view->show();
    // QPointer turns null when the ring is deleted, which is how the test sees that the ring
    // removed itself.
    QPointer<JunkyardPlatingRing> ring = f.view->play_plating_ring();
    QVERIFY(ring);
    QCOMPARE(ring->parentWidget(), f.view.get());
    QVERIFY(ring->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(ring.isNull(), 2000);

    // A card freed during the burst takes its ring along.
    QPointer<JunkyardPlatingRing> second = f.view->play_plating_ring();
    QVERIFY(second);
    // The ring is a child of the face and Qt deletes children with their parent. The fixture's
    // destructor then resets an empty pointer, which does nothing.
    f.view.reset();
    QVERIFY(second.isNull());
}

void TestMinionCardView::damage_number_text_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12") << 12 << "12";
    QTest::newRow("-7 keeps its sign") << -7 << "-7";
    QTest::newRow("0") << 0 << "0";
}

void TestMinionCardView::damage_number_text()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    // Declared before the number, which is its child. It is not shown: the number runs its course
    // and frees itself all the same.
    QWidget screen;
    QPointer<JunkyardDamageNumber> n = JunkyardDamageNumber::spawn(&screen, QPointF(30, 80), value);
    QCOMPARE(n->text(), text);
    // Colour and size were not passed to spawn, so the defaults must have been used.
    QCOMPARE(n->color(), JunkyardDamageNumber::DEFAULT_COLOR);
    QCOMPARE(n->font_size(), JunkyardDamageNumber::DEFAULT_FONT_SIZE);
    QCOMPARE(n->parentWidget(), &screen);
    QCOMPARE(n->x(), 30);
    QTRY_VERIFY_WITH_TIMEOUT(n.isNull(), 3000); // it frees itself when done
}

void TestMinionCardView::damage_number_stages_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("y"); // started at 100
    QTest::addColumn<double>("scale");
    // The number rises 20 px in the first 0.12 s, 20 more until 0.4 s and 30 more until the end,
    // 70 px in all. Its scale overshoots to 1.3 before it settles at 1.0.
    QTest::newRow("start") << 0 << 0.0 << 100 << 0.6;
    QTest::newRow("popped at 0.12") << 120 << 1.0 << 80 << 1.3;
    QTest::newRow("settled at 0.4") << 400 << 1.0 << 60 << 1.0;
    QTest::newRow("gone at 0.9") << 900 << 0.0 << 30 << 0.9;
}

void TestMinionCardView::damage_number_stages()
{
    QFETCH(int, ms);
    QFETCH(double, opacity);
    QFETCH(int, y);
    QFETCH(double, scale);
    QWidget screen;
    auto* n = JunkyardDamageNumber::spawn(&screen, QPointF(10, 100), 5);
    QCOMPARE(n->animation()->duration(), 900);
    // Stopped and set by hand, as with the ring, so the row's values are read at exactly this
    // time. At 900 ms too the number is still there to be read.
    n->animation()->pause();
    n->animation()->setCurrentTime(ms);
    QVERIFY(std::abs(n->number_opacity() - opacity) < 1e-3);
    QCOMPARE(n->y(), y);
    QVERIFY(std::abs(n->number_scale() - scale) < 1e-3);
}

void TestMinionCardView::poison_tick_rises_from_the_top_edge()
{
    QWidget screen;
    screen.resize(400, 300);
    QWidget card(&screen);
    // The card sits away from the window's corner, so a position left in the card's coordinates
    // would be seen below.
    card.setGeometry(100, 50, 150, 210);
    auto* poison = new JunkyardPoisonOverlay(&card);
    poison->setGeometry(0, 0, 150, 210);
    QPointer<JunkyardDamageNumber> tick = poison->spawn_tick();
    QVERIFY(tick);
    QCOMPARE(tick->text(), QStringLiteral("-1"));
    QCOMPARE(tick->color(), JunkyardPoisonOverlay::TICK_COLOR);
    QCOMPARE(tick->font_size(), JunkyardPoisonOverlay::TICK_FONT_SIZE);
    // On the window's root, from the middle of the overlay's top edge, so
    // it outlives the overlay.
    QCOMPARE(tick->parentWidget(), &screen);
    // Worked out: the middle of the top edge is x = 100 + 150 / 2 = 175 and y = 50 in the window's
    // coordinates. It is read before the event loop runs, so the number has not risen yet.
    QCOMPARE(tick->pos(), QPoint(175, 50));
    // Deleting the overlay must leave the number alone, so that a last tick is still seen when the
    // poison ends.
    delete poison;
    QVERIFY(tick);
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the generated .moc has
// to be included at the end, after the class.
QTEST_MAIN(TestMinionCardView)
#include "test_minion_card_view.moc"

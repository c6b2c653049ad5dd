// The unit card's face without a screen: what each state looks like (stat
// colours, border priority, name size, tier finish, aura layers, frost and
// aura decorations, keyword icon), that the look follows direct field writes
// within one frame, the hit reaction's health number, the keyword flash, and
// the small widgets the face and the standings use (tier gem, HP gauge, frost
// overlay).

#include "core/frame_tick.h"
#include "core/minion_card.h"
#include "core/zone.h"
#include "support/test_world.h"
#include "ui/effects/junkyard_frost_overlay.h"
#include "ui/minion_card_look.h"
#include "ui/minion_card_view.h"
#include "ui/widgets/hp_gauge.h"
#include "ui/widgets/tier_dot.h"

#include <QSignalSpy>
#include <QTest>

namespace {

CardRecord unit(const QString& name = "Scrap Hound", const QString& faction = "Rigs", int tier = 2,
                const QStringList& keywords = {})
{
    return {{"id", "rig_001"}, {"name", name},   {"faction", faction}, {"tier", tier},
            {"attack", 3},     {"health", 4},    {"keywords", keywords}};
}

// One card on display with its face.
struct Fixture
{
    explicit Fixture(const CardRecord& r = unit())
    {
        card = new MinionCard;
        zone.insert(card);
        card->setup_from_data(r);
        view = std::make_unique<MinionCardView>(card);
    }
    ~Fixture() { view.reset(); }
    Zone zone{ZoneKind::Display};
    MinionCard* card = nullptr;
    std::unique_ptr<MinionCardView> view;
    const MinionCardView::Face& face() const { return view->face(); }
};

} // namespace

class TestMinionCardView : public QObject
{
    Q_OBJECT
private slots:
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

private:
    std::unique_ptr<TestWorld> tw;
};

void TestMinionCardView::stat_colors_data()
{
    // The card starts at 3/4. Changes: "buff a/h", "temp a/h", "aura a/h", "hit n".
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("attack");
    QTest::addColumn<QString>("health");
    QTest::newRow("at base") << QStringList{} << "#d4a130" << "#cc4545";
    QTest::newRow("aura alone is cyan") << QStringList{"aura 2/1"} << "#4de6f2" << "#4de6f2";
    QTest::newRow("permanent buff then aura stays cyan") << QStringList{"buff 1/1", "aura 2/2"} << "#4de6f2"
                                                          << "#4de6f2";
    QTest::newRow("aura plus a temporary gain is green") << QStringList{"aura 2/2", "temp 1/1"} << "#4dff4d"
                                                          << "#4dff4d";
    QTest::newRow("temporary gain is green") << QStringList{"temp 2/2"} << "#4dff4d" << "#4dff4d";
    QTest::newRow("permanent buff is at base") << QStringList{"buff 2/2"} << "#d4a130" << "#cc4545";
    QTest::newRow("damaged health is bright red") << QStringList{"hit 2"} << "#d4a130" << "#ff3333";
    QTest::newRow("lowered attack is red") << QStringList{"temp -2/0"} << "#ff4d4d" << "#cc4545";
}

void TestMinionCardView::stat_colors()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, attack);
    QFETCH(QString, health);
    Fixture f;
    for (const QString& change : changes) {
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
            f.card->aura_attack_bonus = a;
            f.card->aura_health_bonus = h;
            f.card->current_attack += a;
            f.card->current_health += h;
            f.card->update_stats_ui();
        }
    }
    QCOMPARE(f.face().attack_color.name(), attack);
    QCOMPARE(f.face().health_color.name(), health);
    QCOMPARE(f.face().attack_text, QString::number(f.card->current_attack));
    QCOMPARE(f.face().health_text, QString::number(f.card->current_health));
}

void TestMinionCardView::border_priority_data()
{
    // Statuses set on a Rigs unit, and the border, widths and effect that win.
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("others");
    QTest::addColumn<QString>("effect");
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
    QTest::newRow("aura's guard") << QStringList{"aura_guard"} << "#73591f" << 2 << 2 << "guard effect" << "";
    QTest::newRow("Aura keyword keeps the faction border")
        << QStringList{"aura_keyword"} << "#454b4f" << 3 << 2 << "aura shimmer" << "";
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
    for (const QString& s : statuses) {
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
    }
    c._apply_static_status_visuals();
    const MinionCardLook::Border& b = f.face().border;
    QCOMPARE(b.color.name(), color);
    QCOMPARE(b.top, top);
    QCOMPARE(b.others, others);
    QCOMPARE(MinionCardLook::status_effect_name(b.effect), effect);
    QCOMPARE(f.face().keyword_icon, icon);
    QCOMPARE(f.face().frost_overlay, c.is_frostbitten);
    QCOMPARE(f.face().guard_frame, statuses.contains("guard") || statuses.contains("aura_guard"));
}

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
    QTest::newRow("tier 4 under an aura: teal holo") << 4 << true << "IV" << "brass" << "#33d9b3" << false;
    QTest::newRow("tier 5: silver") << 5 << false << "V" << "silver" << "#b3b8bf" << true;
    QTest::newRow("tier 6: gold") << 6 << false << "VI" << "gold" << "#ffc740" << true;
    QTest::newRow("tier 6 under an aura keeps gold") << 6 << true << "VI" << "gold" << "#ffc740" << true;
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
        f.card->aura_attack_bonus = 1;
        f.card->current_attack += 1;
        f.card->_apply_static_status_visuals();
    }
    QCOMPARE(f.face().tier_numeral, numeral);
    QCOMPARE(f.face().tier_grade.grade, grade);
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
    QTest::newRow("The Apothecaries") << "The Apothecaries" << "APO" << "#a02058" << "#682041";
    QTest::newRow("Neutral: no tab") << "Neutral" << "" << "#5a4e3e" << "#564e44";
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
    QTest::newRow("an Aura carrier shows none") << "attack" << true << false;
}

void TestMinionCardView::aura_layers()
{
    QFETCH(QString, receives);
    QFETCH(bool, carrier);
    QFETCH(bool, layers);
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
    QCOMPARE(f.face().border.effect == MinionCardLook::StatusEffect::AuraShimmer, carrier);
}

void TestMinionCardView::look_follows_direct_writes_within_a_frame()
{
    Fixture f;
    f.card->is_frostbitten = true;
    f.card->has_plating = true;
    QVERIFY(!f.face().frost_overlay);
    tw->w().frames->tick(0.016);
    QVERIFY(f.face().frost_overlay);
    QCOMPARE(f.face().border.color.name(), QStringLiteral("#66666e"));
    QCOMPARE(f.face().keyword_icon, QStringLiteral("Plating"));
    QCOMPARE(f.view->tint().name(), QStringLiteral("#b3ced9")); // #b3d9ff times #fff2d9

    f.card->is_frostbitten = false;
    tw->w().frames->tick(0.016);
    QVERIFY(!f.face().frost_overlay);
    QVERIFY(!f.view->findChild<JunkyardFrostOverlay*>());
}

void TestMinionCardView::hit_shows_damage_then_health()
{
    Fixture f;
    f.view->show();
    f.card->take_damage(3);
    QCOMPARE(f.face().health_text, QStringLiteral("-3"));
    QCOMPARE(f.face().health_color.name(), QStringLiteral("#ff2626"));
    QCOMPARE(f.face().health_font_size, 24);
    QTRY_COMPARE_WITH_TIMEOUT(f.face().health_text, QStringLiteral("1"), 2000);
    QCOMPARE(f.face().health_font_size, 20);
    QCOMPARE(f.face().health_color.name(), QStringLiteral("#ff3333"));
}

void TestMinionCardView::keyword_flash_ends_on_plain_white()
{
    Fixture f(unit("Scrap Hound", "Rigs", 2, {"Plating"}));
    f.card->is_frostbitten = true;
    f.card->_apply_static_status_visuals();
    f.view->show();
    QVERIFY(f.view->tint() != QColor(Qt::white));
    f.card->take_damage(2); // Plating absorbs it: the Plating flash
    QTRY_COMPARE_WITH_TIMEOUT(f.view->tint(), QColor(Qt::white), 2000);
}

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
    QTest::newRow("9 of 30 is danger") << 9 << 30 << 9 << 30 << "danger";
    QTest::newRow("10 of 30 is ok") << 10 << 30 << 10 << 30 << "ok";
    QTest::newRow("above maximum clamps") << 40 << 30 << 30 << 30 << "ok";
    QTest::newRow("negative clamps to 0") << -5 << 30 << 0 << 30 << "danger";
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
    g.set_health(hp, max); // reported again though nothing changed
    QCOMPARE(g.get_health(), stored_hp);
    QCOMPARE(g.get_max_health(), stored_max);
    QCOMPARE(g.fill_kind(), fill);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), stored_hp);
    QCOMPARE(changed.at(0).at(1).toInt(), stored_max);
}

void TestMinionCardView::frost_overlay_apply_and_remove_once()
{
    JunkyardFrostOverlay never;
    never.remove();
    QVERIFY(!never.is_applied());
    QCOMPARE(never.overlay_opacity(), 0.0);

    JunkyardFrostOverlay frost;
    frost.apply();
    QTRY_COMPARE_WITH_TIMEOUT(frost.overlay_opacity(), 0.75, 2000);
    frost.apply(); // a second apply changes nothing
    QCOMPARE(frost.overlay_opacity(), 0.75);
    frost.remove();
    QVERIFY(!frost.is_applied());
    QTRY_COMPARE_WITH_TIMEOUT(frost.overlay_opacity(), 0.0, 2000);
}

QTEST_MAIN(TestMinionCardView)
#include "test_minion_card_view.moc"

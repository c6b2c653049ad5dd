// The unit card's rules: one hit, the Plating-lost reactions of the zone,
// buffs and their floating texts, set-up from a record, the combat snapshot
// and what a rebuild from it keeps, and the input rules the face asks
// (drag, spell drop, targeting click, notepad click, hover).

#include "core/match_screen/game_manager.h"
#include "core/base/frame_tick.h"
#include "core/cards/minion_card.h"
#include "core/ports.h"
#include "core/base/signal_bus.h"
#include "core/cards/zone.h"
#include "support/test_world.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// Drives the unit card through one action per data row and compares the fields, bus signals and
// recorded port calls that result. The usual path is a record from unit(), a card set up from it,
// a zone where the rule depends on one, the action, then the comparisons. Qt Test runs init and
// cleanup around every row, so no row sees another's world or sounds. Recorders are lent to the
// world or the game manager by pointer and taken back when a test completes. A screen without a
// match is made by creating no GameManager or by nulling the world's game pointer.
Q_DECLARE_METATYPE(GameState)
Q_DECLARE_METATYPE(ZoneKind)
Q_DECLARE_METATYPE(HoverReaction)

namespace {

// Builds a full record, so a test names only what matters to it. The name is the id in upper case,
// which is why the expected log lines and links read RIG_001 for "rig_001". The keywords key is
// present even when the list is empty; a test that needs a missing key writes its own record.
CardRecord unit(const QString& id, int attack, int health, const QStringList& keywords = {})
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), id.toUpper()},
            {QStringLiteral("faction"), QStringLiteral("Rigs")},
            {QStringLiteral("tier"), 2},
            {QStringLiteral("attack"), attack},
            {QStringLiteral("health"), health},
            {QStringLiteral("keywords"), keywords}};
}

// Set-up comes before the insert, so the zone receives a card that already has its id, stats and
// keyword flags. A unit made without a zone has no owner, and the test that made it must delete
// it.
MinionCard* make_unit(const CardRecord& r, Zone* zone = nullptr)
{
    auto* c = new MinionCard;
    c->setup_from_data(r);
    if (zone)
        zone->insert(c);
    return c;
}

// Keeps the sound names in play order and drops the second argument, so the tests pin which effect
// plays but not the number passed with it.
struct RecordingSound : SoundPort
{
    QStringList played;
    void play_sfx_named(const QString& name, double) override { played.append(name); }
    void play_gameplay_music() override {}
    void stop_music() override {}
};

// Stands in for the browser page: a script is stored instead of run, and the caller gets an
// invalid QVariant back.
struct RecordingPage : PageBridge
{
    QStringList scripts;
    QVariant eval(const QString& script) override
    {
        scripts.append(script);
        return {};
    }
};

// Records what the card asks the match screen to show. Tooltips are kept as card pointers, so a
// test can check that the very same card was passed, and hides are only counted.
struct RecordingPresenter : MatchPresenter
{
    QStringList floating; // "text|colour|size"
    QList<const Card*> tooltips;
    int hides = 0;
    QStringList links;
    void spawn_floating_text(const Card*, const QString& text, const QString& color_hex, int size) override
    {
        floating.append(QStringLiteral("%1|%2|%3").arg(text, color_hex).arg(size));
    }
    void show_card_tooltip(const Card* card) override { tooltips.append(card); }
    void hide_card_tooltip() override { ++hides; }
    void append_card_link(const QString& name) override { links.append(name); }
};

// A spell card as the unit sees it: it only needs to be a spell and to hear
// that it was applied.
class FakeSpell : public Card
{
public:
    FakeSpell() : Card(nullptr, Kind::Spell) {}
    void apply_to_target(MinionCard* target) override { applied_to = target; }
    // Stays null until the unit passes itself to apply_to_target, so null after a drop means the
    // spell was not applied.
    MinionCard* applied_to = nullptr;
};

// The lines a spy on `combat_log_message` heard.
QStringList heard(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out.append(args.at(0).toString());
    return out;
}

} // namespace

class TestMinionCard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void take_damage_data();
    void take_damage();
    void second_hit_after_plating_is_gone();
    void plating_lost_reactions_data();
    void plating_lost_reactions();

    void buff_floating_text_data();
    void buff_floating_text();
    void setup_from_data_health_floor_data();
    void setup_from_data_health_floor();
    void setup_without_keywords_keeps_list_resets_flags();

    void snapshot_holds_base_stats_and_own_keys();
    void rebuild_from_snapshot_data();
    void rebuild_from_snapshot();

    void drag_rule_data();
    void drag_rule();
    void spell_drop_data();
    void spell_drop();
    void targeting_click_data();
    void targeting_click();
    void right_click_data();
    void right_click();
    void notepad_script_keeps_name_exact_data();
    void notepad_script_keeps_name_exact();
    void hover_data();
    void hover();

private:
    // Replaced for every data row. Code under test reaches the signal bus, the log, the ports and
    // the current game through this world, so the cards, zones and managers of a test must be gone
    // before cleanup resets it; being locals, zone children or explicitly deleted, they are.
    std::unique_ptr<TestWorld> tw;
    RecordingSound sound;
};

// The world is new for each row, but the sound recorder is a member of the test object and lives
// through all of them, so its list has to be emptied here. The log is cleared last, so lines
// written while the world was being built do not count against a row.
void TestMinionCard::init()
{
    tw = std::make_unique<TestWorld>();
    sound.played.clear();
    tw->w().sound = &sound;
    tw->w().log.clear();
}

// The sound pointer is taken back before the world goes, so nothing that runs during its
// destruction can still play into the recorder.
void TestMinionCard::cleanup()
{
    tw->w().sound = nullptr;
    tw.reset();
}

// ---- One hit -------------------------------------------------------------

void TestMinionCard::take_damage_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("immune");
    QTest::addColumn<bool>("plated");
    QTest::addColumn<int>("health_after");
    QTest::addColumn<bool>("plating_after");
    // The amount reported is the hit as dealt, not the health lost: with 5 health, a hit of 9
    // leaves 0 and still reports 9. Absorbed, immune and non-positive hits report nothing.
    QTest::addColumn<int>("damaged_amount"); // -1: no unit_damaged
    QTest::addColumn<QStringList>("log_lines");
    QTest::addColumn<QStringList>("stdout_lines");

    // The HP in the line is the health after the hit. Plating takes the whole hit whatever its
    // size, so both 10 and 1 leave 5.
    const QString clang10 = "[Plating] CLANG! RIG_001 absorbs 10 damage! (Plating removed, 5 HP)";
    const QString clang1 = "[Plating] CLANG! RIG_001 absorbs 1 damage! (Plating removed, 5 HP)";
    const QString immune = "[Immune] RIG_001 is protected by The Main Stage!";
    QTest::newRow("zero on plated") << 0 << false << true << 5 << true << -1 << QStringList{} << QStringList{};
    QTest::newRow("negative") << -3 << false << false << 5 << false << -1 << QStringList{} << QStringList{};
    // Immunity is decided before Plating: a plated immune unit hit for 4 keeps both its 5 health
    // and its Plating. The immune line goes to the combat log alone, while a clang line is
    // expected in the world's log as well.
    QTest::newRow("immune keeps plating") << 4 << true << true << 5 << true << -1 << QStringList{immune}
                                          << QStringList{};
    QTest::newRow("immune unplated") << 4 << true << false << 5 << false << -1 << QStringList{immune}
                                     << QStringList{};
    QTest::newRow("plated against 10") << 10 << false << true << 5 << false << -1 << QStringList{clang10}
                                       << QStringList{clang10};
    QTest::newRow("plated against 1") << 1 << false << true << 5 << false << -1 << QStringList{clang1}
                                      << QStringList{clang1};
    QTest::newRow("plain hit") << 2 << false << false << 3 << false << 2 << QStringList{} << QStringList{};
    QTest::newRow("exactly lethal") << 5 << false << false << 0 << false << 5 << QStringList{} << QStringList{};
    QTest::newRow("overkill stops at 0") << 9 << false << false << 0 << false << 9 << QStringList{}
                                         << QStringList{};
}

void TestMinionCard::take_damage()
{
    QFETCH(int, amount);
    QFETCH(bool, immune);
    QFETCH(bool, plated);
    QFETCH(int, health_after);
    QFETCH(bool, plating_after);
    QFETCH(int, damaged_amount);
    QFETCH(QStringList, log_lines);
    QFETCH(QStringList, stdout_lines);

    Zone board(ZoneKind::PlayerBoard);
    MinionCard* c = make_unit(unit("rig_001", 3, 5, plated ? QStringList{"Plating"} : QStringList{}), &board);
    c->is_immune = immune;
    // Copied before the hit, so the later comparison would notice a keyword removed together with
    // the flag.
    const QStringList keywords_before = c->keywords;
    // The spies are attached after set-up and insertion, so they hear only what the hit itself
    // emits.
    QSignalSpy log(tw->w().bus, &SignalBus::combat_log_message);
    QSignalSpy damaged(tw->w().bus, &SignalBus::unit_damaged);
    QSignalSpy blocked(c, &MinionCard::damage_number_requested);
    QSignalSpy flash(c, &MinionCard::keyword_flash_requested);

    c->take_damage(amount);

    QCOMPARE(c->current_health, health_after);
    QCOMPARE(c->has_plating, plating_after);
    QCOMPARE(c->keywords, keywords_before); // losing Plating leaves the keyword
    QCOMPARE(heard(log), log_lines);
    QCOMPARE(tw->w().log.lines(), stdout_lines);
    if (damaged_amount < 0) {
        QCOMPARE(damaged.count(), 0);
    } else {
        // One hit gives one signal, carrying the unit that was hit first and the amount second.
        QCOMPARE(damaged.count(), 1);
        QCOMPARE(damaged.at(0).at(0).value<MinionCard*>(), c);
        QCOMPARE(damaged.at(0).at(1).toInt(), damaged_amount);
    }
    // Derived from the row instead of having its own column. A plated unit hit for 0 keeps its
    // Plating, so this is false; an unplated unit ends without Plating too, but never had any to
    // lose. Only a real loss may bring the number request, the flash and the clang sound.
    const bool absorbed = plated && !plating_after;
    QCOMPARE(blocked.count(), absorbed ? 1 : 0);
    QCOMPARE(sound.played.contains("plating_clang"), absorbed);
    if (absorbed) {
        QCOMPARE(blocked.at(0).at(1).toString(), QStringLiteral("blocked"));
        QCOMPARE(flash.at(0).at(0).toString(), QStringLiteral("#ffe64d"));
    }
}

// Shows that the flag, not the keyword, stops a hit. From 5 health the first 3 is absorbed and the
// second 3 lands, leaving 2 and a single unit_damaged, although "Plating" is still in the keyword
// list.
void TestMinionCard::second_hit_after_plating_is_gone()
{
    MinionCard* c = make_unit(unit("rig_001", 3, 5, {"Plating"}));
    QSignalSpy damaged(tw->w().bus, &SignalBus::unit_damaged);
    c->take_damage(3);
    QCOMPARE(c->current_health, 5);
    c->take_damage(3);
    QCOMPARE(c->current_health, 2);
    QCOMPARE(damaged.count(), 1);
    QVERIFY(c->keywords.contains("Plating"));
    delete c;
}

// ---- Plating-lost reactions ----------------------------------------------

void TestMinionCard::plating_lost_reactions_data()
{
    // The plated victim is hit for 4. Each mate is "id:health" in the
    // victim's zone, or "other:id" in another zone; `after` lists each
    // mate's "current attack/base attack/current health/base health".
    QTest::addColumn<QString>("victim");
    QTest::addColumn<QStringList>("mates");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("lines");

    // Everyone starts at 1 attack and 4 health. RIG_009 gains 2 current attack only, so its result
    // is 3/1/4/4, while RIG_016 gains 3 on current and base values alike, giving 4/4/7/7.
    const QString spins = "[Plating Lost] RIG_009 spins up! +2 Attack!";
    const QString clocks = "[Plating Lost] RIG_016 overclocks! +3/+3!";
    QTest::newRow("rig_009 spins up for now") << "rig_001" << QStringList{"rig_009:4"} << QStringList{"3/1/4/4"}
                                              << QStringList{spins};
    QTest::newRow("rig_016 overclocks for good") << "rig_001" << QStringList{"rig_016:4"}
                                                 << QStringList{"4/4/7/7"} << QStringList{clocks};
    // The mates enter the zone in the listed order, with rig_016 first, and the log lines must
    // come in that same order.
    QTest::newRow("both react in zone order")
        << "rig_001" << QStringList{"rig_016:4", "rig_009:4"} << QStringList{"4/4/7/7", "3/1/4/4"}
        << QStringList{clocks, spins};
    // The victim has the reacting id here and is alone on the board, so a reaction to its own loss
    // would show as an unexpected line and as attack above 1.
    QTest::newRow("not to its own loss") << "rig_009" << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("not to another zone") << "rig_001" << QStringList{"other:rig_009", "other:rig_016"}
                                         << QStringList{"1/1/4/4", "1/1/4/4"} << QStringList{};
    QTest::newRow("not at 0 health") << "rig_001" << QStringList{"rig_009:0", "rig_016:0"}
                                     << QStringList{"1/1/0/4", "1/1/0/4"} << QStringList{};
}

void TestMinionCard::plating_lost_reactions()
{
    QFETCH(QString, victim);
    QFETCH(QStringList, mates);
    QFETCH(QStringList, after);
    QFETCH(QStringList, lines);

    Zone board(ZoneKind::PlayerBoard);
    Zone other(ZoneKind::OpponentBoard);
    // The victim has 4 health and takes 4. Only its Plating keeps the hit from being lethal, so
    // the case tested is a loss of Plating on a unit that survives.
    MinionCard* v = make_unit(unit(victim, 1, 4, {"Plating"}), &board);
    QList<MinionCard*> made;
    for (const QString& m : mates) {
        const QStringList parts = m.split(':');
        if (parts[0] == "other") {
            // For "other:id" the second part is the id, not a health value, and the mate keeps its
            // full 4 health. That way its zone is the one thing that can keep it from reacting.
            made.append(make_unit(unit(parts[1], 1, 4), &other));
        } else {
            made.append(make_unit(unit(parts[0], 1, 4), &board));
            // Health is written directly and not dealt as damage, so base health stays 4 and no
            // damage signal or reaction happens before the hit under test. "rig_009:0" thus gives
            // 1/1/0/4.
            made.last()->current_health = parts[1].toInt();
        }
    }
    QSignalSpy log(tw->w().bus, &SignalBus::combat_log_message);

    v->take_damage(4);

    QStringList reacted;
    for (MinionCard* m : made)
        reacted.append(QStringLiteral("%1/%2/%3/%4")
                           .arg(m->current_attack)
                           .arg(m->base_attack)
                           .arg(m->current_health)
                           .arg(m->base_health));
    QCOMPARE(reacted, after);
    // The clang line of the absorbed hit is in the same combat log, so the reaction lines have to
    // be picked out before comparing.
    QStringList reactions = heard(log).filter("[Plating Lost]");
    QCOMPARE(reactions, lines);
    QCOMPARE(v->current_attack, 1); // the victim itself never reacts
    // Reaction lines go to the combat log only.
    QCOMPARE(tw->w().log.lines().filter("[Plating Lost]"), QStringList{});
}

// ---- Buffs and set-up ----------------------------------------------------

void TestMinionCard::buff_floating_text_data()
{
    QTest::addColumn<int>("atk");
    QTest::addColumn<int>("hp");
    QTest::addColumn<QString>("text"); // empty: no floating text
    QTest::newRow("+1/+1") << 1 << 1 << "+1/+1";
    QTest::newRow("+2") << 2 << 0 << "+2";
    // Without an attack gain the text starts at the slash. A health change always brings the slash
    // part in these rows, with its own sign, as in "+2/-1".
    QTest::newRow("/+1") << 0 << 1 << "/+1";
    QTest::newRow("+2/-1") << 2 << -1 << "+2/-1";
    QTest::newRow("0/0 shows nothing") << 0 << 0 << "";
    // Only the text is missing for -1/0; the attack still drops, from 3 to 2, and the stat checks
    // cover that as well.
    QTest::newRow("-1/0 shows nothing") << -1 << 0 << "";
}

void TestMinionCard::buff_floating_text()
{
    QFETCH(int, atk);
    QFETCH(int, hp);
    QFETCH(QString, text);

    GameManager gm(&tw->w());
    RecordingPresenter presenter;
    gm.set_presenter(&presenter);
    // The unit stands on the manager's board, and the presenter is set on that manager before the
    // buff, since the floating text has to find its way there.
    MinionCard* c = make_unit(unit("rig_001", 3, 5), gm.player_board);
    c->buff(atk, hp);

    // A permanent buff moves base and current values by the same amount. For +2/-1 on a 3/5 unit,
    // both attacks become 5 and both healths 4.
    QCOMPARE(c->base_attack, 3 + atk);
    QCOMPARE(c->current_attack, 3 + atk);
    QCOMPARE(c->base_health, 5 + hp);
    QCOMPARE(c->current_health, 5 + hp);
    if (text.isEmpty()) {
        QCOMPARE(presenter.floating, QStringList{});
    } else {
        QCOMPARE(presenter.floating.size(), 1);
        // Checks the text and its colour but leaves the size open, so the font size can change
        // without touching this test.
        QVERIFY2(presenter.floating[0].startsWith(text + "|#4dff4d|"), qPrintable(presenter.floating[0]));
    }
    // The presenter is declared after the manager and is therefore destroyed first, so the manager
    // must drop its pointer before the function ends.
    gm.set_presenter(nullptr);
}

void TestMinionCard::setup_from_data_health_floor_data()
{
    QTest::addColumn<QVariant>("health");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 becomes 1") << QVariant(0) << 1;
    QTest::newRow("negative becomes 1") << QVariant(-4) << 1;
    // An invalid QVariant marks the row that leaves the health key out of the record altogether,
    // which differs from storing an empty value under it.
    QTest::newRow("missing becomes 1") << QVariant() << 1;
    // Rounding would give 4; the conversion cuts the fraction off.
    QTest::newRow("fraction truncates") << QVariant(3.9) << 3;
}

void TestMinionCard::setup_from_data_health_floor()
{
    QFETCH(QVariant, health);
    QFETCH(int, expected);
    // Faction and tier are left out on purpose, so every row also checks their defaults, Neutral
    // and 1.
    CardRecord r{{"id", "feral_001"}, {"name", "Cub"}, {"attack", 2}};
    if (health.isValid())
        r.insert("health", health);
    MinionCard c;
    c.setup_from_data(r);
    QCOMPARE(c.base_health, expected);
    QCOMPARE(c.current_health, expected);
    QCOMPARE(c.faction, QStringLiteral("Neutral"));
    QCOMPARE(c.tier, 1);
}

// Sets the same card up twice, the second time from a record without a keywords key. The old list
// stays, and the flags are worked out again from it: Plating goes because the list lacks it, and
// Poison returns because the list has it. States that no keyword backs here, frostbite and the
// mark, are cleared.
void TestMinionCard::setup_without_keywords_keeps_list_resets_flags()
{
    MinionCard c;
    c.setup_from_data(unit("rig_001", 1, 2, {"Poison", "Guard"}));
    c.has_plating = true;  // given without the keyword
    c.has_poison = false;  // consumed in combat
    c.is_frostbitten = true;
    c.is_marked = true;
    c.setup_from_data({{"id", "rig_002"}, {"name", "Other"}, {"attack", 4}, {"health", 4}});
    QCOMPARE(c.keywords, (QStringList{"Poison", "Guard"}));
    QVERIFY(!c.has_plating);
    QVERIFY(c.has_poison);
    QVERIFY(!c.is_frostbitten);
    QVERIFY(!c.is_marked);
    QCOMPARE(c.card_id, QStringLiteral("rig_002"));
}

// ---- Snapshot ------------------------------------------------------------

void TestMinionCard::snapshot_holds_base_stats_and_own_keys()
{
    CardRecord r = unit("rig_001", 3, 4, {"Plating"});
    r.insert("art_offset_x", 12);
    r.insert("art_zoom", 1.5);
    r.insert("flavor_text", "Rust never sleeps.");
    r.insert("effects", QVariantMap{{"scrap", 1}});
    r.insert("ability_text", "Does a thing.");
    MinionCard c;
    c.setup_from_data(r);
    // Stacks three kinds of change on a 3/4 unit. Current attack ends at 3+2+3+2 = 10, but the
    // snapshot may hold only the permanent buff, hence 5 attack and 6 health.
    c.buff(2, 2);
    c.temp_buff(3, 3);
    // No aura source exists here, so the test writes both halves by hand: the recorded bonus and
    // the current attack that includes it.
    c.aura_attack_bonus = 2;
    c.current_attack += 2;
    c.keywords.append("Guard");
    c.set_marker("vip_aura");

    CardRecord snap = c.get_combat_snapshot();
    QCOMPARE(rec::attack(snap), 5);
    QCOMPARE(rec::health(snap), 6);
    // The keywords come from the live list and not from the set-up record, which never had Guard.
    QCOMPARE(rec::keywords(snap), (QStringList{"Plating", "Guard"}));
    // These keys must come through the snapshot with the record's own values, including the art
    // and text keys that play no part in a fight.
    for (const char* key : {"id", "name", "faction", "tier", "ability_text", "art_offset_x", "art_zoom",
                               "flavor_text", "effects"})
        QCOMPARE(snap.value(QLatin1String(key)), r.value(QLatin1String(key)));
    // Markers are state of the live card and must not leak into a record that another card may be
    // built from.
    QVERIFY(!snap.contains("vip_aura"));

    // The snapshot is the caller's own: changing it leaves the card alone.
    snap.insert("attack", 99);
    snap.insert("keywords", QStringList{});
    // The set-up record still says 3, so neither the buff nor the edit of the snapshot wrote to
    // it. A fresh snapshot gives 5 again, not 99.
    QCOMPARE(rec::attack(c.original_data), 3);
    QCOMPARE(c.keywords.size(), 2);
    QCOMPARE(rec::attack(c.get_combat_snapshot()), 5);
}

void TestMinionCard::rebuild_from_snapshot_data()
{
    // A change made to a live unit, then what a card rebuilt from its
    // snapshot shows. Stats read "attack/health"; flags "plating camo poison frost".
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("stats");
    QTest::addColumn<QString>("flags");

    // All rows start from a 3/4 unit. A permanent +2/+2 gives 5/6 after the rebuild; a temporary
    // one falls back to 3/4, as do damage and aura bonuses, because the snapshot holds base stats.
    QTest::newRow("permanent buff remains") << "buff" << QStringList{} << "5/6" << "0000";
    QTest::newRow("temporary buff gone") << "temp_buff" << QStringList{} << "3/4" << "0000";
    QTest::newRow("damage gone") << "damage" << QStringList{} << "3/4" << "0000";
    QTest::newRow("aura bonus gone") << "aura" << QStringList{} << "3/4" << "0000";
    // The two Plating rows are mirror images. Plating lost to a hit returns because its keyword
    // stayed in the list; Plating given without a keyword has nothing in the snapshot to bring it
    // back.
    QTest::newRow("keyword plating comes back") << "lose_plating" << QStringList{"Plating"} << "3/4" << "1000";
    QTest::newRow("plating without keyword gone") << "give_plating" << QStringList{} << "3/4" << "0000";
    // Only the list is changed on the live unit, never its poison flag, so the flag on the rebuilt
    // card can come from nothing but the keyword.
    QTest::newRow("added keyword remains") << "add_poison" << QStringList{"Poison"} << "3/4" << "0010";
    QTest::newRow("removed keyword stays removed") << "drop_camo" << QStringList{} << "3/4" << "0000";
    QTest::newRow("frostbite gone") << "frostbite" << QStringList{} << "3/4" << "0000";
}

void TestMinionCard::rebuild_from_snapshot()
{
    QFETCH(QString, change);
    QFETCH(QStringList, keywords);
    QFETCH(QString, stats);
    QFETCH(QString, flags);

    MinionCard live;
    live.setup_from_data(
        unit("rig_001", 3, 4, change == "lose_plating" ? QStringList{"Plating"}
                              : change == "drop_camo"  ? QStringList{"Camouflage"}
                                                       : QStringList{}));
    if (change == "buff")
        live.buff(2, 2);
    else if (change == "temp_buff")
        live.temp_buff(2, 2);
    else if (change == "damage")
        live.take_damage(3);
    else if (change == "aura") {
        // Sets everything an aura can leave on a unit here: both bonuses, the current stats that
        // include them, and the guard and immune flags.
        live.aura_attack_bonus = live.aura_health_bonus = 2;
        live.current_attack += 2;
        live.current_health += 2;
        live.has_aura_guard = live.is_immune = true;
    } else if (change == "lose_plating")
        live.take_damage(1);
    else if (change == "give_plating")
        live.has_plating = live._jumper_cables_plating = true;
    else if (change == "add_poison")
        live.keywords.append("Poison");
    else if (change == "drop_camo")
        live.keywords.removeAll("Camouflage");
    else if (change == "frostbite")
        live.is_frostbitten = live.has_cleave = true;

    // A fresh card is used, so whatever it shows came through the snapshot and not from state left
    // on the live unit.
    MinionCard rebuilt;
    rebuilt.setup_from_data(live.get_combat_snapshot());
    QCOMPARE(QStringLiteral("%1/%2").arg(rebuilt.current_attack).arg(rebuilt.current_health), stats);
    QCOMPARE(rebuilt.keywords, keywords);
    // Each flag prints as 0 or 1 in the order plating, camouflage, poison, frostbite, so "1000"
    // means Plating alone.
    const QString got = QString::number(rebuilt.has_plating) + QString::number(rebuilt.has_camouflage) +
                        QString::number(rebuilt.has_poison) + QString::number(rebuilt.is_frostbitten);
    QCOMPARE(got, flags);
    // Checked for every row, though only some set these fields: aura, borrowed and combat-only
    // state must not pass to a rebuilt card.
    QVERIFY(!rebuilt.has_aura_guard && !rebuilt.is_immune && !rebuilt.has_cleave);
    QVERIFY(!rebuilt._jumper_cables_plating);
    QCOMPARE(rebuilt.aura_attack_bonus, 0);
}

// ---- Input rules ---------------------------------------------------------

void TestMinionCard::drag_rule_data()
{
    QTest::addColumn<bool>("match");
    // An enum can be a test column only if Qt's meta-type system knows it, which the declarations
    // at the top provide.
    QTest::addColumn<GameState>("state");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("shop phase") << true << GameState::SHOP_PHASE << true;
    QTest::newRow("combat") << true << GameState::COMBAT_PHASE << false;
    // With no manager there is nowhere to store the state, so the combat value in this row is
    // never applied and dragging stays allowed.
    QTest::newRow("no match screen") << false << GameState::COMBAT_PHASE << true;
}

void TestMinionCard::drag_rule()
{
    QFETCH(bool, match);
    QFETCH(GameState, state);
    QFETCH(bool, allowed);
    std::unique_ptr<GameManager> gm;
    if (match) {
        gm = std::make_unique<GameManager>(&tw->w());
        gm->current_state = state;
    }
    MinionCard c;
    c.setup_from_data(unit("rig_001", 1, 1));
    QCOMPARE(c.can_start_drag(), allowed);
}

void TestMinionCard::spell_drop_data()
{
    // Where the dropped card comes from, and where the unit stands.
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("match");
    QTest::addColumn<ZoneKind>("unit_zone");
    QTest::addColumn<bool>("accepted");
    // The first three rows vary where the unit stands and the next two what is dropped. Only the
    // dropped card decides while a match exists: it must be a spell and must come from the hand.
    QTest::newRow("spell from hand on board unit") << "spell_hand" << true << ZoneKind::PlayerBoard << true;
    QTest::newRow("spell from hand on shop unit") << "spell_hand" << true << ZoneKind::ShopRow << true;
    QTest::newRow("spell from hand on hand unit") << "spell_hand" << true << ZoneKind::Hand << true;
    QTest::newRow("spell from shop row") << "spell_shop" << true << ZoneKind::PlayerBoard << false;
    QTest::newRow("unit from hand") << "unit_hand" << true << ZoneKind::PlayerBoard << false;
    QTest::newRow("screen without a hand") << "spell_hand" << false << ZoneKind::PlayerBoard << false;
}

void TestMinionCard::spell_drop()
{
    QFETCH(QString, payload);
    QFETCH(bool, match);
    QFETCH(ZoneKind, unit_zone);
    QFETCH(bool, accepted);

    GameManager gm(&tw->w());
    Zone* zones[] = {gm.shop_zone, gm.hand_area, gm.player_board};
    Zone* target_zone = unit_zone == ZoneKind::ShopRow ? zones[0]
                        : unit_zone == ZoneKind::Hand  ? zones[1]
                                                       : zones[2];
    MinionCard* target = make_unit(unit("rig_001", 1, 1), target_zone);
    Card* dropped = nullptr;
    auto* spell = new FakeSpell;
    // The spell goes into no zone in this row, so it is deleted here, and the null pointer then
    // skips the check of applied_to.
    if (payload == "unit_hand") {
        dropped = make_unit(unit("rig_002", 1, 1), gm.hand_area);
        delete spell;
        spell = nullptr;
    } else {
        (payload == "spell_hand" ? gm.hand_area : gm.shop_zone)->insert(spell);
        dropped = spell;
    }
    // Only the world's pointer is cleared. The manager and its zones stay alive, so the cards keep
    // their places and the missing match is the single difference.
    if (!match)
        tw->w().game = nullptr;

    // The question is asked before the drop, while the cards are still where the row put them.
    // Both calls must agree, and a refused drop must leave the spell unapplied.
    QCOMPARE(target->can_accept_drop(dropped), accepted);
    QCOMPARE(target->receive_drop(dropped), accepted);
    if (spell)
        QCOMPARE(spell->applied_to, accepted ? target : nullptr);
}

void TestMinionCard::targeting_click_data()
{
    QTest::addColumn<ZoneKind>("where");
    QTest::addColumn<bool>("targeting");
    QTest::addColumn<bool>("is_source");
    QTest::addColumn<bool>("resolves");
    QTest::newRow("board unit") << ZoneKind::PlayerBoard << true << false << true;
    QTest::newRow("the source itself") << ZoneKind::PlayerBoard << true << true << false;
    QTest::newRow("hand unit") << ZoneKind::Hand << true << false << false;
    QTest::newRow("shop unit") << ZoneKind::ShopRow << true << false << false;
    QTest::newRow("opponent unit") << ZoneKind::OpponentBoard << true << false << false;
    // The source is still set in this row, so the targeting flag alone makes the click do nothing.
    QTest::newRow("no prompt") << ZoneKind::PlayerBoard << false << false << false;
}

void TestMinionCard::targeting_click()
{
    QFETCH(ZoneKind, where);
    QFETCH(bool, targeting);
    QFETCH(bool, is_source);
    QFETCH(bool, resolves);

    GameManager gm(&tw->w());
    Zone* z = where == ZoneKind::PlayerBoard ? gm.player_board
              : where == ZoneKind::Hand      ? gm.hand_area
              : where == ZoneKind::ShopRow   ? gm.shop_zone
                                             : gm.opponent_board;
    MinionCard* clicked = make_unit(unit("rig_001", 1, 1), z);
    // The source is either the clicked unit itself or a second unit on the player's board, so a
    // prompt has a valid source in every row.
    MinionCard* source = is_source ? clicked : make_unit(unit("rig_002", 1, 1), gm.player_board);
    gm.is_targeting = targeting;
    gm.targeting_source = source;
    QCOMPARE(clicked->handle_left_press(), resolves);

    // A screen without targeting ignores every click.
    tw->w().game = nullptr;
    QVERIFY(!clicked->handle_left_press());
}

void TestMinionCard::right_click_data()
{
    QTest::addColumn<bool>("match");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("scripts");
    // The notepad of the match screen comes first, the page script is used only without it, and a
    // build with neither adds nothing. The hover sound is expected in all four rows.
    QTest::newRow("match screen notepad") << true << false << QStringList{"RIG_001"} << 0;
    QTest::newRow("browser build, notepad wins") << true << true << QStringList{"RIG_001"} << 0;
    QTest::newRow("browser build without notepad") << false << true << QStringList{} << 1;
    QTest::newRow("native build without notepad") << false << false << QStringList{} << 0;
}

void TestMinionCard::right_click()
{
    QFETCH(bool, match);
    QFETCH(bool, browser);
    QFETCH(QStringList, links);
    QFETCH(int, scripts);

    RecordingPage page;
    RecordingPresenter presenter;
    std::unique_ptr<GameManager> gm;
    if (match) {
        gm = std::make_unique<GameManager>(&tw->w());
        gm->set_presenter(&presenter);
    }
    if (browser)
        tw->w().page = &page;
    MinionCard c;
    c.setup_from_data(unit("rig_001", 1, 1));
    c.handle_right_press();
    QCOMPARE(presenter.links, links);
    QCOMPARE(page.scripts.size(), scripts);
    QCOMPARE(sound.played, QStringList{"ui_hover"});
    // The page lives on this function's stack while the world lasts until cleanup, so the pointer
    // must not stay behind.
    tw->w().page = nullptr;
    if (gm)
        gm->set_presenter(nullptr);

    // Phone builds do nothing at all.
    QCOMPARE(MinionCard::right_click_action(MatchContext{true}, true, browser), RightClickAction::None);
}

void TestMinionCard::notepad_script_keeps_name_exact_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Scrap Hound";
    // The awkward names each try to end the literal early or change its meaning: quotes,
    // backslashes, line breaks including U+2028, and a closing script tag.
    QTest::newRow("quotes") << "Say \"hi\"'); alert('x";
    QTest::newRow("backslashes") << "C:\\rig\\\\";
    QTest::newRow("line breaks") << "one\ntwo\r\nthree\u2028";
    QTest::newRow("script end") << "</script><b>";
}

void TestMinionCard::notepad_script_keeps_name_exact()
{
    QFETCH(QString, name);
    const QString script = MinionCard::notepad_append_script(name);
    // The name enters the script once, as the literal between "[" + and + "]".
    const QString open = QStringLiteral("\"[\"+");
    const QString close = QStringLiteral("+\"]\\n\"");
    // Searches for the first opening mark and the last closing mark, so a name that contained
    // either pattern would still be cut out whole.
    const qsizetype from = script.indexOf(open);
    const qsizetype to = script.lastIndexOf(close);
    QVERIFY(from > 0 && to > from);
    const QString literal = script.mid(from + open.size(), to - from - open.size());
    // A raw line break would end a JavaScript string literal in the middle, so breaks in the name
    // have to arrive escaped.
    QVERIFY(!literal.contains('\n') && !literal.contains('\r'));
    // A JSON document needs an array or object at its top, so the literal is wrapped in brackets.
    // Exactly one element that decodes to the original name shows that no part of the name got
    // outside the quotes.
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
    QVERIFY(doc.isArray());
    QCOMPARE(doc.array().size(), 1);
    QCOMPARE(doc.array().at(0).toString(), name);
    QVERIFY(script.contains("getElementById(\"notepad\")"));
    // Changing a field from script raises no input event by itself, so the script has to send one
    // for the page's listeners to notice the new text.
    QVERIFY(script.contains("new Event(\"input\",{bubbles:true})"));
}

void TestMinionCard::hover_data()
{
    QTest::addColumn<bool>("match");
    QTest::addColumn<GameState>("state");
    QTest::addColumn<QString>("zone"); // "" : no zone
    QTest::addColumn<HoverReaction>("reaction");
    const GameState shop = GameState::SHOP_PHASE, fight = GameState::COMBAT_PHASE;
    QTest::newRow("shop row in shop") << true << shop << Zone::SHOP_ROW << HoverReaction::Full;
    QTest::newRow("board in shop") << true << shop << Zone::PLAYER_BOARD << HoverReaction::Full;
    QTest::newRow("hand in shop") << true << shop << Zone::HAND << HoverReaction::Full;
    QTest::newRow("opponent board") << true << shop << Zone::OPPONENT_BOARD << HoverReaction::None;
    QTest::newRow("board in combat") << true << fight << Zone::PLAYER_BOARD << HoverReaction::None;
    QTest::newRow("no zone") << true << shop << "" << HoverReaction::None;
    // LookOnly is the reaction outside a match: the test expects neither the sound nor the tooltip
    // for it. Without a zone even that is dropped.
    QTest::newRow("display screen") << false << fight << "Display" << HoverReaction::LookOnly;
    QTest::newRow("display, no zone") << false << shop << "" << HoverReaction::None;
}

void TestMinionCard::hover()
{
    QFETCH(bool, match);
    QFETCH(GameState, state);
    QFETCH(QString, zone);
    QFETCH(HoverReaction, reaction);

    RecordingPresenter presenter;
    std::unique_ptr<GameManager> gm;
    if (match) {
        gm = std::make_unique<GameManager>(&tw->w());
        gm->set_presenter(&presenter);
        gm->current_state = state;
    }
    // Rows name zones by string, while a Zone is built from its kind, so this table translates
    // between the two.
    const QMap<QString, ZoneKind> kinds{{Zone::SHOP_ROW, ZoneKind::ShopRow},
                                        {Zone::PLAYER_BOARD, ZoneKind::PlayerBoard},
                                        {Zone::HAND, ZoneKind::Hand},
                                        {Zone::OPPONENT_BOARD, ZoneKind::OpponentBoard},
                                        {"Display", ZoneKind::Display}};
    std::unique_ptr<Zone> z;
    if (!zone.isEmpty())
        z = std::make_unique<Zone>(kinds.value(zone));
    MinionCard* c = make_unit(unit("rig_001", 1, 1), z.get());

    QCOMPARE(c->handle_hover_enter(), reaction);
    const bool full = reaction == HoverReaction::Full;
    // The tooltip shows after its short delay on the match clock.
    tw->clock.advance(500);
    // The clock and the frame tick move by the same half second. They run in the rows without a
    // tooltip too, so an empty list means none was scheduled, not that the wait was too short.
    tw->w().frames->tick(0.5);
    QCOMPARE(presenter.tooltips, full ? QList<const Card*>{c} : QList<const Card*>{});
    QCOMPARE(sound.played, full ? QStringList{"ui_hover"} : QStringList{});
    // Counts from here, because entering or the tick may already have hidden a tooltip. Without a
    // match the presenter is attached to nothing, so the difference is 0.
    const int hides_before = presenter.hides;
    c->handle_hover_leave();
    QCOMPARE(presenter.hides - hides_before, match ? 1 : 0); // leaving hides the tooltip in every phase
    if (gm)
        gm->set_presenter(nullptr);
    if (!z)
        delete c;
}

// The guiless main creates a core application without a window system, so the tests run on
// machines with no display. The moc include has to follow because the test class with its Q_OBJECT
// is declared in a source file.
QTEST_GUILESS_MAIN(TestMinionCard)
#include "test_minion_card.moc"

// Game lines built from card names: a name from the server's card set may
// hold "%1", "%2" or "%3", and every line must show it unchanged with its
// numbers right. One row per line that puts a name before a number.

#include "test_abilities_fixture.h"

#include <QTest>

namespace {

// Holds the markers that chained arg() calls would fill. "%1 absorbs %2" given this name and then
// 4 would turn into "Bolt 4 %2 %3 absorbs %2", losing both the name and the number.
const QString kName = QStringLiteral("Bolt %1 %2 %3");
// A second name with its markers in another order, so a line that mixes up its two cards can't
// match.
const QString kOther = QStringLiteral("Gear %3%1");

CardRecord named(const QString& id, int attack, int health, const QString& faction = QStringLiteral("Neutral"),
                 const QStringList& keywords = {}, const QString& name = kName)
{
    CardRecord r = unit_rec(id, attack, health, faction, keywords);
    // Sets the name after unit_rec has built the record, so every other key stays as that helper
    // made it.
    r.insert(QStringLiteral("name"), name);
    return r;
}

} // namespace

class TestCardLines : public QObject
{
    Q_OBJECT
private slots:
    void names_stay_as_written_data();
    void names_stay_as_written();
};

// Each row names a scene that the test plays and the exact line it must produce. The numbers
// follow from the stats set there: rig_014 gives +2/+2 to a 1/2 unit, so its line ends in 3/4.
void TestCardLines::names_stay_as_written_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("line");
    const QString n = kName;
    QTest::newRow("Plating absorbs a hit")
        << "plating" << "[Plating] CLANG! " + n + " absorbs 4 damage! (Plating removed, 3 HP)";
    QTest::newRow("Hostile Takeover") << "takeover" << "[Spell] Hostile Takeover! Discovered " + n + " (Tier 1)!";
    QTest::newRow("Mega-Brew") << "mega_brew" << "Mega-Brew: " + n + " gains +3/+1!";
    QTest::newRow("alch_003 sips a brew") << "alch_003" << "[Brew] " + n + " sips! +1 HP! (now 1/3)";
    QTest::newRow("syndicate_006 sees a deal") << "syndicate_006" << "[Deploy] " + n + " sees a deal! +1/+1! (now 2/3)";
    QTest::newRow("rig_014 forges a Rig")
        << "rig_014" << "[Deploy] " + n + " forges " + kOther + " +2/+2! (now 3/4)";
    QTest::newRow("bloom_009 devours") << "bloom_009" << "[Deploy] " + n + " devours " + kOther + " and absorbs +2/+5!";
    QTest::newRow("bloom_014 absorbs from the shop")
        << "bloom_014" << "[Deploy] " + n + " absorbs " + kOther + " (+2/+5) from shop!";
    QTest::newRow("syndicate_003 grits its teeth")
        << "syndicate_003" << "[Shop Refresh] " + n + " grits teeth! +1 HP! (now 1/3)";
    QTest::newRow("bloom_011 feeds the Grove") << "bloom_011" << "[Compost] " + n + " gives 2 Grove units +1 Attack!";
    QTest::newRow("bloom_015 feeds the Grove") << "bloom_015" << "[Compost] " + n + " grants +2/+2 to 3 Grove units!";
}

void TestCardLines::names_stay_as_written()
{
    QFETCH(QString, scene);
    QFETCH(QString, line);
    AbilityFixture f;
    f.gm.current_state = GameState::SHOP_PHASE;
    Zone* board = f.gm.player_board;
    const QString grove = QStringLiteral("The Grove");
    if (scene == "plating") {
        MinionCard* u = f.put(board, named("rig_300", 1, 3, "Rigs", {"Plating"}));
        // The hit of 4 is more than the unit's 3 health, so the "3 HP" in the line shows that the
        // Plating took all of it.
        u->take_damage(4);
    } else if (scene == "takeover") {
        // The set holds this one unit, so the discovery has only one name it can report.
        f.set_units({named("rig_300", 1, 1, "Rigs")});
        f.gm.workshop_level = 1;
        f.spell_in_hand("spell_009")->apply_to_target(nullptr);
    } else if (scene == "mega_brew") {
        MinionCard* u = f.put(board, named("rig_300", 1, 1));
        f.spell_in_hand(BrewSystem::make_mega_brew(3, 1, false))->apply_to_target(u);
    } else if (scene == "alch_003") {
        MinionCard* u = f.put(board, named("alch_003", 1, 2, "The Apothecaries"));
        // The sipping unit is already on the board when the brew goes to a different one; it
        // reacts to the cast, not to being the target.
        f.brew_in_hand("brew_mutagen")->apply_to_target(f.put(board, unit_rec("rig_301", 1, 1)));
        Q_UNUSED(u);
    } else if (scene == "syndicate_006") {
        f.put(board, named("syndicate_006", 1, 2, "Syndicate"));
        MinionCard* cheap = f.put(board, unit_rec("rig_301", 1, 1));
        // Announces the deployment by hand once both units are in place, so the watcher is there
        // to hear it.
        emit f.t.w().bus->unit_deployed(cheap);
    } else if (scene == "rig_014") {
        f.put(board, named("rig_014", 1, 1, "Rigs"));
        MinionCard* rig = f.put(board, named("rig_301", 1, 2, "Rigs", {}, kOther));
        emit f.t.w().bus->unit_deployed(rig);
    } else if (scene == "bloom_009") {
        MinionCard* feeder = f.put(board, named("bloom_009", 1, 1, grove));
        MinionCard* food = f.put(board, named("rig_301", 2, 5, "Rigs", {}, kOther));
        // The deployment waits for a target, and resolve_targeting then supplies the unit to
        // devour. Its 2/5 is what the line reports as +2/+5.
        feeder->execute_deployment();
        f.gm.resolve_targeting(food);
    } else if (scene == "bloom_014") {
        f.put(f.gm.shop_container, named("rig_301", 2, 5, "Rigs", {}, kOther));
        f.put(board, named("bloom_014", 1, 1, grove))->execute_deployment();
    } else if (scene == "syndicate_003") {
        f.put(board, named("syndicate_003", 1, 2, "Syndicate"));
        emit f.t.w().bus->shop_refreshed();
    } else if (scene == "bloom_011") {
        f.put(board, named("bloom_011", 1, 1, grove, {"Compost"}));
        f.put(board, unit_rec("bloom_900", 1, 1, grove));
        f.put(board, unit_rec("bloom_901", 1, 1, grove));
        // The sale carries no data; the signal alone sets off Compost. With the same two
        // companions bloom_011 reports 2 units and bloom_015 reports 3, so the latter counts
        // itself as well.
        emit f.t.w().bus->unit_sold(QVariantMap{});
    } else if (scene == "bloom_015") {
        f.put(board, named("bloom_015", 1, 1, grove, {"Compost"}));
        f.put(board, unit_rec("bloom_900", 1, 1, grove));
        f.put(board, unit_rec("bloom_901", 1, 1, grove));
        emit f.t.w().bus->unit_sold(QVariantMap{});
    } else {
        QFAIL("unknown scene");
    }
    // contains() compares whole entries, so a line with extra text around it doesn't pass. The
    // message gives both texts to a single arg() call, which leaves the markers inside the names
    // alone.
    QVERIFY2(f.out().contains(line) || f.combat_log.contains(line),
             qPrintable(QStringLiteral("missing: %1\nhave: %2").arg(line, (f.out() + f.combat_log).join('\n'))));
}

// The game rules run without a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestCardLines)
#include "test_card_lines.moc"

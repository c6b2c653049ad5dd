// The built-in card catalogue (data/card_database.json) and the AI character
// file (data/ai_characters.json): the ids the game's rules look up exist with
// the keywords those rules need, every faction can fill a shop at every tier,
// the first records of each faction are the starter cards, and both files are
// written the way the catalogue generator writes them (tabs, sorted keys).

#include "core/base/json_io.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

// OVN_SOURCE_DIR must be a string literal, since it is joined to the path at compile time. The
// tests thus read the files in the source tree.
const QString kCardFile = QStringLiteral(OVN_SOURCE_DIR "/data/card_database.json");
const QString kAiFile = QStringLiteral(OVN_SOURCE_DIR "/data/ai_characters.json");

// Ties the part of a unit id before the underscore to its faction: "rig_012" belongs to Rigs. The
// id sets, the known factions, the tier check and the AI factions all come from this table, so a
// new entry at once demands 16 units spread over all six tiers.
const QMap<QString, QString> kFactionByPrefix = {
    {QStringLiteral("feral"), QStringLiteral("The Pack")},
    {QStringLiteral("rig"), QStringLiteral("Rigs")},
    {QStringLiteral("bloom"), QStringLiteral("The Grove")},
    {QStringLiteral("syndicate"), QStringLiteral("Syndicate")},
    {QStringLiteral("amp"), QStringLiteral("The Parish")},
    {QStringLiteral("glacier"), QStringLiteral("The Thaw")},
    {QStringLiteral("swarm"), QStringLiteral("The Hive")},
    {QStringLiteral("volt"), QStringLiteral("The Drift")},
    {QStringLiteral("alch"), QStringLiteral("The Apothecaries")},
    {QStringLiteral("neutral"), QStringLiteral("Neutral")},
};

// The full vocabulary for keyword lists. A keyword added to a card must be added here too, or
// recordKeys rejects the record.
const QStringList kKnownKeywords = {
    QStringLiteral("Guard"),     QStringLiteral("Plating"),   QStringLiteral("Surge"),
    QStringLiteral("Last Stand"), QStringLiteral("Hatch"),    QStringLiteral("Aura"),
    QStringLiteral("Overdrive"), QStringLiteral("Frostbite"), QStringLiteral("Poison"),
    QStringLiteral("Camouflage"), QStringLiteral("Cleave"),   QStringLiteral("Compost"),
    QStringLiteral("Brew"),      QStringLiteral("Wager"),
};

// Works in both directions: a character may use only these, or leave its archetype empty, and each
// one needs at least one character that plays it.
const QStringList kArchetypes = {
    QStringLiteral("brew_engine"),  QStringLiteral("death_trigger"), QStringLiteral("swarm_flood"),
    QStringLiteral("glacier_control"), QStringLiteral("volt_aggro"), QStringLiteral("rig_armor"),
    QStringLiteral("aura_position"), QStringLiteral("economy"),
};
// Like the archetypes, except that an empty profile is not accepted.
const QStringList kPhaseProfiles = {QStringLiteral("greedy"), QStringLiteral("tempo"),
                                    QStringLiteral("balanced")};
// Order matters here. aiCharacters compares this list position by position with the start of the
// character file.
const QStringList kFallbackNames = {
    QStringLiteral("Rusty"),    QStringLiteral("Magnolia"),      QStringLiteral("Fernwood"),
    QStringLiteral("Tinkerbelle"), QStringLiteral("Quennel"),    QStringLiteral("Professor Vex"),
    QStringLiteral("Shiverfang"),
};

// "A|B" in a list of needed keywords: either one will do.
const QString LS_OR_HATCH = QStringLiteral("Last Stand|Hatch");

// Every unit id that the game gives a rule of its own, with the keywords
// that rule needs before it fires (Surge and Overdrive abilities run only
// for units with the keyword, Compost and Brew likewise, Last Stand and
// Hatch effects only for units with one of them, auras only from "Aura"
// units). Wager is carried by the three betting units whose lines call the
// bet a Wager. An empty list: the rule fires by id alone.
const QList<QPair<QString, QStringList>> kRuledUnits = {
    // Surge at the start of combat.
    {"volt_001", {"Surge"}}, {"glacier_001", {"Surge"}}, {"glacier_008", {"Surge"}},
    {"volt_016", {"Surge"}}, {"amp_010", {"Surge"}}, {"rig_012", {"Surge"}},
    {"volt_009", {"Surge"}}, {"feral_011", {"Surge"}}, {"amp_014", {"Surge"}},
    {"glacier_014", {"Surge"}}, {"swarm_007", {"Surge"}}, {"volt_006", {"Surge"}},
    {"feral_015", {"Surge", LS_OR_HATCH}}, {"volt_013", {"Surge"}}, {"neutral_011", {"Surge"}},
    {"neutral_018", {"Surge"}}, {"neutral_020", {"Surge"}}, {"syndicate_015", {"Surge", "Wager"}},
    {"glacier_006", {"Surge"}}, {"swarm_006", {"Surge"}}, {"syndicate_010", {"Surge"}},
    {"amp_003", {"Surge"}}, {"volt_004", {"Surge"}},
    // Overdrive: surviving a hit or losing Plating.
    {"rig_001", {"Overdrive"}}, {"feral_003", {"Overdrive"}}, {"rig_002", {"Overdrive"}},
    {"rig_008", {"Overdrive"}}, {"rig_010", {"Overdrive"}}, {"rig_013", {"Overdrive"}},
    {"rig_015", {"Overdrive"}},
    // Deployment.
    {"volt_003", {}}, {"neutral_004", {}}, {"neutral_003", {}}, {"amp_002", {}}, {"amp_006", {}},
    {"neutral_006", {}}, {"neutral_012", {}}, {"rig_004", {}}, {"rig_011", {}}, {"bloom_003", {}},
    {"bloom_009", {}}, {"bloom_014", {}}, {"syndicate_002", {"Wager"}}, {"syndicate_001", {}},
    {"syndicate_004", {}}, {"syndicate_008", {"Wager"}}, {"syndicate_011", {}},
    {"syndicate_013", {}}, {"alch_002", {}}, {"alch_009", {}}, {"alch_005", {}},
    {"neutral_014", {}},
    // Another unit losing its Plating.
    {"rig_009", {}}, {"rig_016", {}},
    // A sale, and Compost on every sale.
    {"alch_012", {}}, {"syndicate_014", {}}, {"bloom_001", {"Compost"}},
    {"bloom_004", {"Compost"}}, {"bloom_008", {"Compost"}}, {"bloom_011", {"Compost"}},
    {"bloom_015", {"Compost"}},
    // End of the shop turn, and the brews made then.
    {"neutral_002", {}}, {"rig_006", {}}, {"rig_007", {}}, {"glacier_011", {}}, {"volt_010", {}},
    {"syndicate_009", {}}, {"neutral_019", {}}, {"amp_009", {}}, {"neutral_005", {}},
    {"alch_015", {}}, {"swarm_008", {}}, {"alch_001", {"Brew"}}, {"alch_004", {"Brew"}},
    {"alch_007", {"Brew"}}, {"alch_011", {"Brew"}}, {"alch_013", {"Brew"}},
    // Shop refresh, brew cast, another deployment, won wager, upgrade.
    {"syndicate_003", {}}, {"alch_003", {}}, {"alch_008", {}}, {"alch_014", {}},
    {"syndicate_006", {}}, {"rig_014", {}}, {"neutral_021", {}}, {"syndicate_012", {}},
    {"neutral_017", {}},
    // Brews applied twice, round start, the shop.
    {"alch_006", {}}, {"alch_016", {}}, {"alch_010", {}}, {"syndicate_016", {}},
    {"neutral_016", {}},
    // Damage modifiers and frost in the exchange.
    {"glacier_010", {}}, {"glacier_005", {}}, {"swarm_004", {}}, {"glacier_013", {}},
    {"glacier_015", {}},
    // Reactions to a friendly death.
    {"feral_006", {}}, {"feral_007", {}}, {"feral_012", {}}, {"bloom_013", {}}, {"volt_007", {}},
    {"feral_016", {}}, {"swarm_009", {}},
    // Last Stand and Hatch effects.
    {"feral_001", {LS_OR_HATCH}}, {"feral_004", {LS_OR_HATCH}}, {"syndicate_005", {LS_OR_HATCH}},
    {"bloom_006", {LS_OR_HATCH}}, {"glacier_007", {LS_OR_HATCH}}, {"swarm_001", {LS_OR_HATCH}},
    {"swarm_002", {LS_OR_HATCH}}, {"swarm_005", {LS_OR_HATCH}}, {"swarm_013", {LS_OR_HATCH}},
    {"swarm_015", {LS_OR_HATCH}}, {"swarm_016", {}},
    // Reactions to a new token.
    {"feral_005", {}}, {"feral_013", {}}, {"swarm_003", {}}, {"swarm_014", {}},
    // Auras.
    {"amp_001", {"Aura"}}, {"amp_004", {"Aura"}}, {"amp_005", {"Aura"}}, {"amp_007", {"Aura"}},
    {"feral_008", {"Aura"}}, {"swarm_012", {"Aura"}}, {"neutral_013", {"Aura"}},
    {"amp_015", {"Aura"}}, {"amp_016", {}},
    // Before the swing, in the impact, after the swing.
    {"volt_012", {}}, {"swarm_010", {}}, {"bloom_010", {}}, {"neutral_009", {}}, {"amp_008", {}},
    {"volt_005", {}}, {"glacier_003", {}}, {"glacier_004", {}}, {"glacier_012", {}},
    {"bloom_012", {}}, {"neutral_010", {}}, {"feral_009", {}}, {"glacier_016", {}},
    {"volt_014", {}}, {"bloom_005", {}}, {"bloom_016", {}}, {"volt_002", {}}, {"amp_013", {}},
    {"amp_011", {}}, {"volt_015", {}}, {"feral_002", {}}, {"glacier_009", {}}, {"volt_011", {}},
    {"neutral_008", {}}, {"feral_010", {}}, {"amp_012", {}}, {"syndicate_007", {}},
    {"feral_014", {}},
};

// Anything that isn't an array, a missing key included, gives an empty list, and an entry that
// isn't a string becomes an empty one. Callers that must tell "no keywords" from "no such key"
// have to check the key themselves, as recordKeys does.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

// JSON has a single number type, so 3 and 3.0 both pass while 2.5 fails. A quoted "3" or a missing
// value is stopped by isDouble().
bool is_whole(const QJsonValue& v)
{
    return v.isDouble() && std::floor(v.toDouble()) == v.toDouble();
}

// Returns empty bytes when the file can't be opened. That isn't valid JSON, so initTestCase then
// fails on the parse error.
QByteArray read_file(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

    QJsonObject m_db;
    // Kept as an array because the order of the characters is part of what is tested.
    QJsonArray m_characters;
    // Gives lookup by id, but a repeated id would keep only its last record and the file's order
    // is lost. Checks on duplicates or order go through list() instead.
    QHash<QString, QHash<QString, QJsonObject>> m_by_kind; // kind -> id -> record

    // An unknown id gives an empty object, which the tests check with isEmpty() before they
    // compare fields. value() never adds an entry, so a failed lookup leaves the index unchanged.
    QJsonObject unit(const QString& id) const { return m_by_kind.value("units").value(id); }
    // Reads the raw array, so records come in file order with any duplicates still in it.
    QJsonArray list(const char* kind) const { return m_db.value(QLatin1String(kind)).toArray(); }

private slots:
    // Qt Test calls this before the other slots and doesn't run them if it fails, so they can rely
    // on both files being parsed and the index being filled.
    void initTestCase()
    {
        QJsonParseError err{};
        const QJsonDocument db = QJsonDocument::fromJson(read_file(kCardFile), &err);
        QVERIFY2(err.error == QJsonParseError::NoError, qPrintable(err.errorString()));
        QVERIFY(db.isObject());
        m_db = db.object();
        for (const char* kind : {"units", "spells", "tokens", "artifacts"}) {
            // A missing or misspelled section stops here. Otherwise list() would return an empty
            // array, and every loop over it would pass without checking a record.
            QVERIFY2(m_db.value(QLatin1String(kind)).isArray(), kind);
            for (const QJsonValue& v : list(kind))
                m_by_kind[QLatin1String(kind)].insert(v.toObject().value("id").toString(), v.toObject());
        }
        // The same error variable serves both files; fromJson sets it anew on each call.
        const QJsonDocument ai = QJsonDocument::fromJson(read_file(kAiFile), &err);
        QVERIFY2(err.error == QJsonParseError::NoError, qPrintable(err.errorString()));
        QVERIFY(ai.isArray());
        m_characters = ai.array();
    }

    // Exactly the ids the game expects: 16 units for each faction, 21
    // neutrals, 13 spells, 5 tokens, and the Compost artifact.
    void idSets()
    {
        QSet<QString> expected_units;
        // Nine factions of 16 units make 144, and the 21 neutrals bring the total to the 165
        // compared below.
        for (const QString& prefix : kFactionByPrefix.keys()) {
            const int count = prefix == "neutral" ? 21 : 16;
            for (int n = 1; n <= count; ++n)
                expected_units << QStringLiteral("%1_%2").arg(prefix).arg(n, 3, 10, QChar('0'));
        }
        QSet<QString> expected_spells, expected_tokens;
        for (int n = 1; n <= 13; ++n)
            expected_spells << QStringLiteral("spell_%1").arg(n, 3, 10, QChar('0'));
        for (int n = 1; n <= 5; ++n)
            expected_tokens << QStringLiteral("token_%1").arg(n, 3, 10, QChar('0'));

        // Counts the raw records. The set comparison after it uses the index, where two records
        // with the same id have already become one, so only this line notices a duplicate unit.
        QCOMPARE(list("units").size(), 165);
        // Comparing whole sets fails on an id too many as well as on one too few.
        QCOMPARE(QSet<QString>(m_by_kind["units"].keyBegin(), m_by_kind["units"].keyEnd()),
                 expected_units);
        QCOMPARE(QSet<QString>(m_by_kind["spells"].keyBegin(), m_by_kind["spells"].keyEnd()),
                 expected_spells);
        QCOMPARE(QSet<QString>(m_by_kind["tokens"].keyBegin(), m_by_kind["tokens"].keyEnd()),
                 expected_tokens);
        // Only the presence of this artifact is demanded; others may stand beside it.
        QVERIFY(m_by_kind["artifacts"].contains("art_011"));
    }

    // Ids follow their kind's pattern and never repeat, within a list or
    // across lists (a unit id that is also a token would shadow the token).
    void idPatternsAndUniqueness()
    {
        // The patterns are anchored at both ends and ask for exactly three digits, so "rig_12" and
        // "rig_0012" both fail.
        const QHash<QString, QRegularExpression> patterns = {
            {"units", QRegularExpression(
                          "^(feral|rig|bloom|syndicate|amp|glacier|swarm|volt|alch|neutral)_\\d{3}$")},
            {"spells", QRegularExpression("^spell_\\d{3}$")},
            {"tokens", QRegularExpression("^token_\\d{3}$")},
            {"artifacts", QRegularExpression("^art_\\d{3}$")},
        };
        // Maps each id met so far to the section it came from, so the message can name both
        // places. It runs across all four sections and is never reset between them.
        QHash<QString, QString> seen;
        for (const char* kind : {"units", "spells", "tokens", "artifacts"}) {
            for (const QJsonValue& v : list(kind)) {
                const QString id = v.toObject().value("id").toString();
                QVERIFY2(patterns.value(kind).match(id).hasMatch(), qPrintable(id));
                QVERIFY2(!seen.contains(id),
                         qPrintable(id + " is in both " + seen.value(id) + " and " + kind));
                seen.insert(id, kind);
            }
        }
    }

    // Records carry the keys of the card file format only, with the right
    // types: whole numbers, keyword lists of known keywords, known factions.
    void recordKeys()
    {
        // Each set lists the keys a kind may have, and all of them except flavor_text are required
        // too. Tokens share the units' set. Artifacts have neither faction nor tier.
        const QSet<QString> unit_keys = {"id", "name", "faction", "tier", "attack", "health",
                                         "keywords", "ability_text", "flavor_text"};
        const QSet<QString> spell_keys = {"id", "name", "faction", "tier", "cost",
                                          "ability_text", "flavor_text"};
        const QSet<QString> artifact_keys = {"id", "name", "cost", "ability_text", "flavor_text"};
        const QSet<QString> factions(kFactionByPrefix.cbegin(), kFactionByPrefix.cend());

        // A failing QVERIFY2 in here returns from the lambda only, not from the test, so the calls
        // for the other kinds still run and the result has to be asked for after them.
        auto check = [&](const char* kind, const QSet<QString>& allowed, const QStringList& whole) {
            for (const QJsonValue& v : list(kind)) {
                const QJsonObject r = v.toObject();
                const QString id = r.value("id").toString();
                // The two loops look both ways: the first finds keys that are not allowed, for
                // example a misspelled one, and the second finds required keys that are absent.
                for (const QString& key : r.keys())
                    QVERIFY2(allowed.contains(key), qPrintable(id + ": unexpected key " + key));
                for (const QString& key : allowed) {
                    if (key != "flavor_text")
                        QVERIFY2(r.contains(key), qPrintable(id + ": missing " + key));
                }
                QVERIFY2(!r.value("name").toString().isEmpty(), qPrintable(id));
                // Text made only of spaces counts as empty. A unit without a rule of its own needs
                // some text as well.
                QVERIFY2(!r.value("ability_text").toString().trimmed().isEmpty(), qPrintable(id));
                for (const QString& key : whole)
                    QVERIFY2(is_whole(r.value(key)), qPrintable(id + ": " + key + " is not a whole number"));
                // Checked only where the key exists, because artifacts have none. For the other
                // kinds the loop above has already required it.
                if (r.contains("faction"))
                    QVERIFY2(factions.contains(r.value("faction").toString()), qPrintable(id));
                if (r.contains("keywords")) {
                    QVERIFY2(r.value("keywords").isArray(), qPrintable(id));
                    const QStringList kws = strings(r.value("keywords"));
                    // A set drops repeats, so equal sizes mean that no keyword is listed twice.
                    QCOMPARE(QSet<QString>(kws.cbegin(), kws.cend()).size(), kws.size());
                    for (const QString& k : kws)
                        QVERIFY2(kKnownKeywords.contains(k), qPrintable(id + ": unknown keyword " + k));
                }
            }
        };
        check("units", unit_keys, {"tier", "attack", "health"});
        check("tokens", unit_keys, {"tier", "attack", "health"});
        check("spells", spell_keys, {"tier", "cost"});
        check("artifacts", artifact_keys, {"cost"});
        // Stops here if any of the four calls above failed, since the loop below relies on records
        // of the right shape.
        if (QTest::currentTestFailed())
            return;

        for (const QJsonValue& v : list("units")) {
            const QJsonObject r = v.toObject();
            const QString id = r.value("id").toString();
            // The first part of the id decides the faction: "syndicate_004" gives "syndicate",
            // which the table turns into Syndicate.
            QCOMPARE(r.value("faction").toString(), kFactionByPrefix.value(id.section('_', 0, 0)));
            // A unit may have no attack, as amp_001 does with its 0/4, but it must have at least 1
            // health.
            QVERIFY2(r.value("health").toInt() >= 1 && r.value("attack").toInt() >= 0, qPrintable(id));
        }
    }

    // Every faction offers units at every tier (the shop, the serum and the
    // premium shop draw by exact tier) and at least three at tier 1.
    void unitTiers()
    {
        // Collects one entry per unit, not a set, because the number of tier 1 units is needed as
        // well as whether each tier occurs.
        QHash<QString, QList<int>> tiers;
        for (const QJsonValue& v : list("units")) {
            const QJsonObject r = v.toObject();
            const int tier = r.value("tier").toInt();
            QVERIFY2(tier >= 1 && tier <= 6, qPrintable(r.value("id").toString()));
            tiers[r.value("faction").toString()] << tier;
        }
        // Looping over the map directly visits its values, the faction names. A faction without
        // any units gets an empty list from value() and fails at tier 1.
        for (const QString& faction : kFactionByPrefix) {
            for (int t = 1; t <= 6; ++t)
                QVERIFY2(tiers.value(faction).contains(t),
                         qPrintable(QStringLiteral("%1 has no tier %2 unit").arg(faction).arg(t)));
            // count(1) is the number of entries equal to 1, that is, of tier 1 units.
            QVERIFY2(tiers.value(faction).count(1) >= 3, qPrintable(faction));
        }
        // Tokens need only a valid tier. They are not counted towards the tiers their faction has
        // to cover.
        for (const QJsonValue& v : list("tokens")) {
            const QJsonObject r = v.toObject();
            QVERIFY2(r.value("tier").toInt() >= 1 && r.value("tier").toInt() <= 6,
                     qPrintable(r.value("id").toString()));
        }
    }

    // Makes a row of each rule and names it after the unit, so a failure points straight at the
    // card.
    void ruledKeywords_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("needed");
        for (const auto& [id, needed] : kRuledUnits)
            QTest::newRow(qPrintable(id)) << id << needed;
    }

    void ruledKeywords()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, needed);
        const QJsonObject r = unit(id);
        // For a rule with an empty list this is the whole test: the unit has to exist under that
        // id.
        QVERIFY2(!r.isEmpty(), "no such unit");
        const QStringList kws = strings(r.value("keywords"));
        // All needs must be met, and each is met by any one of its options. feral_015 needs Surge
        // and, besides that, either Last Stand or Hatch. A need without a bar splits into a single
        // option.
        for (const QString& need : needed) {
            bool found = false;
            for (const QString& option : need.split('|'))
                found = found || kws.contains(option);
            QVERIFY2(found, qPrintable(QStringLiteral("needs %1, has [%2]").arg(need, kws.join(", "))));
        }
    }

    // The first records of their factions are the set-up command's starter
    // cards. Coalfur Prowler and Scrap Bruiser list Plating alone in the
    // starter file; here they also carry Overdrive, without which their
    // loss-of-Plating abilities never fire.
    void starterUnits_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("faction");
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("health");
        QTest::addColumn<QStringList>("keywords");
        // Takes plain literals because newRow wants a const char*, and turns them into QString
        // since the columns are declared with that type.
        auto row = [](const char* id, const char* name, const char* faction, int atk, int hp,
                      const QStringList& kws) {
            QTest::newRow(id) << QString(id) << QString(name) << QString(faction) << atk << hp << kws;
        };
        // The keywords are written in file order, as the test compares lists and not sets. The
        // tier isn't given, because the test expects 1 for every row.
        row("feral_001", "Treeline Hound", "The Pack", 2, 1, {"Last Stand"});
        row("feral_002", "Wounded Wildling", "The Pack", 1, 2, {});
        row("feral_003", "Coalfur Prowler", "The Pack", 1, 1, {"Plating", "Overdrive"});
        row("rig_001", "Scrap Bruiser", "Rigs", 1, 1, {"Plating", "Overdrive"});
        row("rig_002", "Quick Foot", "Rigs", 2, 1, {"Overdrive"});
        row("rig_003", "Welder", "Rigs", 1, 3, {"Guard"});
        row("bloom_001", "Root Hand", "The Grove", 1, 2, {"Compost"});
        row("bloom_002", "Thornclad", "The Grove", 2, 1, {"Guard"});
        row("bloom_003", "Saplinghand", "The Grove", 1, 1, {});
        row("volt_001", "Almost Right", "The Drift", 3, 1, {"Surge"});
        row("glacier_001", "Northbound Scout", "The Thaw", 1, 3, {"Surge", "Frostbite"});
        row("swarm_001", "Sister Friend", "The Hive", 1, 1, {"Last Stand"});
        row("syndicate_001", "Tally Thug", "Syndicate", 1, 2, {});
        row("amp_001", "Censer Bearer", "The Parish", 0, 4, {"Aura"});
        row("alch_001", "Sludge Mixer", "The Apothecaries", 1, 3, {"Brew"});
        row("neutral_001", "Scrapper", "Neutral", 2, 2, {});
    }

    void starterUnits()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, faction);
        QFETCH(int, attack);
        QFETCH(int, health);
        QFETCH(QStringList, keywords);
        const QJsonObject r = unit(id);
        QVERIFY2(!r.isEmpty(), "no such unit");
        QCOMPARE(r.value("name").toString(), name);
        QCOMPARE(r.value("faction").toString(), faction);
        QCOMPARE(r.value("tier").toInt(), 1);
        QCOMPARE(r.value("attack").toInt(), attack);
        QCOMPARE(r.value("health").toInt(), health);
        // The order counts here: Plating before Overdrive is a match, the reverse is not.
        QCOMPARE(strings(r.value("keywords")), keywords);
        // ... and only starter cards come before it among its faction's records.
        const QSet<QString> starters = {"feral_001", "feral_002", "feral_003", "rig_001",
                                        "rig_002", "rig_003", "bloom_001", "bloom_002",
                                        "bloom_003", "volt_001", "glacier_001", "swarm_001",
                                        "syndicate_001", "amp_001", "alch_001", "neutral_001"};
        // Walks the file from the top to the tested unit and looks only at its own faction. For
        // rig_003, finding rig_001 or rig_002 first is fine, while rig_004 in front of it fails.
        for (const QJsonValue& v : list("units")) {
            const QJsonObject other = v.toObject();
            const QString oid = other.value("id").toString();
            // The unit was found above, so the loop is certain to reach it and stop; records after
            // it don't matter.
            if (oid == id)
                break;
            if (other.value("faction").toString() == faction)
                QVERIFY2(starters.contains(oid), qPrintable(oid + " comes before " + id));
        }
    }

    // Cards that the game's own lines call by name (effect lines, prompts,
    // shop messages), the spells by the names their effect lines use, and the
    // tokens with the stats the summon lines announce.
    void namedCards_data()
    {
        // The kind column names the section to search, since units, spells and tokens go through
        // the same test.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        // The id doubles as the row's name, which works because ids don't repeat across the
        // sections.
        auto row = [](const char* kind, const char* id, const char* name) {
            QTest::newRow(id) << QString(kind) << QString(id) << QString(name);
        };
        row("units", "bloom_009", "Rot-Feeder");
        row("units", "syndicate_002", "Scrap-Pit Bookie");
        row("units", "syndicate_005", "Slot-Machine Sentry");
        row("units", "syndicate_011", "Loan Shark");
        row("units", "syndicate_016", "Market Manipulator");
        row("units", "neutral_017", "Mechanic Marlin");
        row("units", "glacier_007", "Freon-Leaker");
        row("units", "glacier_015", "Absolute Zero");
        row("units", "amp_015", "The Main Stage");
        row("spells", "spell_001", "Black Market Deal");
        row("spells", "spell_002", "High-Stakes Wager");
        row("spells", "spell_003", "Oil Spill");
        row("spells", "spell_004", "Quick Patch");
        row("spells", "spell_005", "Jumper Cables");
        row("spells", "spell_006", "Emergency Flare");
        row("spells", "spell_007", "Marlin's Inspection");
        row("spells", "spell_008", "Sanctified Voice");
        row("spells", "spell_009", "Hostile Takeover");
        row("spells", "spell_010", "Sent to the Cold");
        row("spells", "spell_011", "Bumper Crop");
        row("spells", "spell_012", "Salvage Rights");
        row("spells", "spell_013", "Complete Overhaul");
        row("tokens", "token_001", "Rabid Pup");
        row("tokens", "token_002", "Cub");
        row("tokens", "token_003", "Initiate");
        row("tokens", "token_004", "Bound");
        row("tokens", "token_005", "Rescue-Bot");
    }

    void namedCards()
    {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QString, name);
        const QJsonObject r = m_by_kind.value(kind).value(id);
        // An unknown kind and an unknown id both end in an empty record, so a typing error in a
        // row fails here too.
        QVERIFY2(!r.isEmpty(), "missing");
        // The comparison is exact, hyphens, apostrophes and capitals included. Renaming a card
        // therefore means changing this table and the game's own line together.
        QCOMPARE(r.value("name").toString(), name);
    }

    // The tokens with the stats their summon lines announce ("summons a 1/1
    // Rabid Pup", "A 2/2 Cub appears", "hatches a 1/1 Initiate", "hatches
    // three 2/2 Bound").
    void tokenStats_data()
    {
        // token_005 has a row among the names but none here, so its stats are free to change
        // without failing this test.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("faction");
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("health");
        QTest::newRow("token_001") << "token_001" << "The Pack" << 1 << 1;
        QTest::newRow("token_002") << "token_002" << "The Pack" << 2 << 2;
        QTest::newRow("token_003") << "token_003" << "The Hive" << 1 << 1;
        QTest::newRow("token_004") << "token_004" << "The Hive" << 2 << 2;
    }

    void tokenStats()
    {
        QFETCH(QString, id);
        QFETCH(QString, faction);
        QFETCH(int, attack);
        QFETCH(int, health);
        // A missing token would give an empty record, whose empty faction already fails the first
        // comparison.
        const QJsonObject r = m_by_kind.value("tokens").value(id);
        QCOMPARE(r.value("faction").toString(), faction);
        QCOMPARE(r.value("attack").toInt(), attack);
        QCOMPARE(r.value("health").toInt(), health);
    }

    // The starter spells keep the set-up command's costs and texts.
    void starterSpells_data()
    {
        // The texts are compared letter by letter, so even a change in punctuation has to be made
        // both here and in the file.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("cost");
        QTest::addColumn<QString>("text");
        QTest::newRow("spell_001") << "spell_001" << 0
                                   << "Take 3 damage to your player Health, but immediately gain 2 Scrap.";
        QTest::newRow("spell_005") << "spell_005" << 2
                                   << "Give a friendly unit +2 Attack and Plating for the next combat only.";
    }

    void starterSpells()
    {
        QFETCH(QString, id);
        QFETCH(int, cost);
        QFETCH(QString, text);
        const QJsonObject r = m_by_kind.value("spells").value(id);
        // toInt() also gives 0 for a missing or fractional cost, which would look like a free
        // spell. recordKeys is what requires the key to be there and to be whole.
        QCOMPARE(r.value("cost").toInt(), cost);
        QCOMPARE(r.value("ability_text").toString(), text);
    }

    // Each tier sits above the one below: its weakest, its average and its
    // strongest unit all carry more attack plus health.
    void statsRiseWithTier()
    {
        // Groups the sum of attack and health by tier over all factions and neutrals together, so
        // a single unit can move the limit for its whole tier.
        QMap<int, QList<int>> totals;
        for (const QJsonValue& v : list("units")) {
            const QJsonObject r = v.toObject();
            totals[r.value("tier").toInt()] << r.value("attack").toInt() + r.value("health").toInt();
        }
        // Divides by the list's size, so it must not be given an empty list; the check in the loop
        // below sees to that.
        auto mean = [](const QList<int>& l) {
            double sum = 0;
            for (int x : l)
                sum += x;
            return sum / double(l.size());
        };
        for (int t = 2; t <= 6; ++t) {
            // The references keep the temporary lists from value() alive for the whole round,
            // which the iterator pairs below depend on.
            const auto& lower = totals.value(t - 1);
            const auto& upper = totals.value(t);
            // Must come first: min_element and max_element return the end of an empty list, and
            // that must not be read.
            QVERIFY(!lower.isEmpty() && !upper.isEmpty());
            // The comparison is strict, so a tie fails. Tier 1 holds 1/1 units such as feral_003,
            // whose total is 2, so that tier's weakest is no higher than 2.
            QVERIFY2(*std::min_element(upper.cbegin(), upper.cend())
                         > *std::min_element(lower.cbegin(), lower.cend()),
                     qPrintable(QStringLiteral("weakest unit of tier %1").arg(t)));
            QVERIFY2(mean(upper) > mean(lower),
                     qPrintable(QStringLiteral("average unit of tier %1").arg(t)));
            // The message names the lower tier, because its strongest unit is the one the tier
            // above doesn't exceed.
            QVERIFY2(*std::max_element(upper.cbegin(), upper.cend())
                         > *std::max_element(lower.cbegin(), lower.cend()),
                     qPrintable(QStringLiteral("strongest unit of tier %1").arg(t - 1)));
        }
    }

    // A unit without an ability of its own must not be outdone by another
    // unit of its faction and tier with at least its stats and keywords.
    void plainUnitsNotOutdone()
    {
        // Having an entry in the rule table is what counts as having an ability here; the card's
        // text plays no part. Taking a unit out of that table brings it under this test.
        QSet<QString> ruled;
        for (const auto& entry : kRuledUnits)
            ruled << entry.first;
        const QJsonArray units = list("units");
        for (const QJsonValue& pv : units) {
            const QJsonObject plain = pv.toObject();
            const QString pid = plain.value("id").toString();
            // Units with a rule are never the one being protected, but they still take part in the
            // inner loop as possible rivals.
            if (ruled.contains(pid))
                continue;
            const QStringList pkw = strings(plain.value("keywords"));
            const QSet<QString> pset(pkw.cbegin(), pkw.cend());
            for (const QJsonValue& ov : units) {
                const QJsonObject other = ov.toObject();
                const QString oid = other.value("id").toString();
                // Skips the unit itself and all those of another faction or tier, so a stronger
                // unit one tier up is no objection.
                if (oid == pid || other.value("faction") != plain.value("faction")
                    || other.value("tier") != plain.value("tier"))
                    continue;
                const QStringList okw = strings(other.value("keywords"));
                const QSet<QString> oset(okw.cbegin(), okw.cend());
                const int da = other.value("attack").toInt() - plain.value("attack").toInt();
                const int dh = other.value("health").toInt() - plain.value("health").toInt();
                // The rival must match or beat the plain unit in attack, in health and in every
                // keyword at once. Falling short in one of them is enough to keep the plain unit
                // worth picking.
                const bool at_least = da >= 0 && dh >= 0 && oset.contains(pset);
                // A rival also needs some real advantage, so two equal plain units may stand side
                // by side, while an equal one with a rule may not. Against a plain 1/3 with Guard,
                // a 2/3 with Guard fails the test; a 2/2 with Guard does not, as dh is -1.
                const bool more = ruled.contains(oid) || da > 0 || dh > 0 || oset.size() > pset.size();
                QVERIFY2(!(at_least && more), qPrintable(oid + " outdoes " + pid));
            }
        }
    }

    void aiCharacters()
    {
        // Also covers the indexing below, which reads one character for each of the fallback
        // names.
        QVERIFY(m_characters.size() >= 12);
        // The file has to begin with the fallback names in that same order; further characters
        // follow after them.
        for (int i = 0; i < kFallbackNames.size(); ++i)
            QCOMPARE(m_characters.at(i).toObject().value("name").toString(), kFallbackNames.at(i));

        // Neutral is a faction for cards but may not be one that a character prefers.
        QStringList factions = kFactionByPrefix.values();
        factions.removeAll(QStringLiteral("Neutral"));
        QSet<QString> archetypes, profiles, names;
        for (const QJsonValue& v : m_characters) {
            const QJsonObject c = v.toObject();
            const QString name = c.value("name").toString();
            // Names must be unique among the characters, so each is checked against those before
            // it and then added.
            QVERIFY2(!name.isEmpty() && !names.contains(name), qPrintable(name));
            names << name;
            // The three lists may be missing or empty, in which case nothing is checked. An id
            // that is listed must exist in the matching section, so removing a card can fail here.
            for (const QString& id : strings(c.value("dream_cards")))
                QVERIFY2(m_by_kind["units"].contains(id), qPrintable(name + ": " + id));
            for (const QString& id : strings(c.value("dream_spells")))
                QVERIFY2(m_by_kind["spells"].contains(id), qPrintable(name + ": " + id));
            for (const QString& f : strings(c.value("preferred_factions")))
                QVERIFY2(factions.contains(f), qPrintable(name + ": " + f));
            const QString archetype = c.value("archetype").toString();
            // An empty archetype is allowed. It also lands in the set below, where it does no harm
            // because only the known names are looked for.
            QVERIFY2(archetype.isEmpty() || kArchetypes.contains(archetype), qPrintable(name));
            archetypes << archetype;
            const QString profile = c.value("phase_profile").toString();
            QVERIFY2(kPhaseProfiles.contains(profile), qPrintable(name));
            profiles << profile;
            for (const char* key : {"aggression", "upgrade_priority", "roll_willingness", "adaptability"}) {
                // The default of -1 lies outside the range, so a missing key or a value that isn't
                // a number fails along with a wrong one. Both ends, 0 and 1, are allowed.
                const double x = c.value(QLatin1String(key)).toDouble(-1);
                QVERIFY2(x >= 0.0 && x <= 1.0, qPrintable(name + ": " + key));
            }
            const double synergy = c.value("synergy_weight").toDouble(-1);
            // Placeholder
            QVERIFY2(synergy > 0.0 && synergy <= 2.0, qPrintable(name));
        }
        // The other direction: once all characters are read, each archetype and each profile must
        // have turned up at least once.
        for (const QString& a : kArchetypes)
            QVERIFY2(archetypes.contains(a), qPrintable("no character plays " + a));
        for (const QString& p : kPhaseProfiles)
            QVERIFY2(profiles.contains(p), qPrintable("no character is " + p));
    }

    // Both files are exactly what the tab-indented, key-sorted writer makes
    // of their own contents.
    void fileFormat_data()
    {
        // Both files go through the same comparison, so a third one needs only another row here.
        QTest::addColumn<QString>("path");
        QTest::newRow("card_database") << kCardFile;
        QTest::newRow("ai_characters") << kAiFile;
    }

    void fileFormat()
    {
        QFETCH(QString, path);
        const QByteArray text = read_file(path);
        const json_io::ParseResult parsed = json_io::parse(text);
        QVERIFY(parsed.ok);
        // Parses the file and writes it out again, then compares the lines. Comparing by line lets
        // the message show the first place that differs instead of two whole files.
        const QList<QByteArray> want = json_io::write_tabbed(parsed.value).split('\n');
        const QList<QByteArray> got = text.split('\n');
        // Goes only as far as the shorter list, so neither index runs past its end.
        for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i) {
            // The message fills in the line number first and then both texts in a single arg()
            // call, so a percent sign with a digit in a card's text can't be taken for a marker.
            if (want.at(i) != got.at(i))
                QFAIL(qPrintable(QStringLiteral("line %1 is\n%2\nbut should be\n%3")
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(got.at(i)), QString::fromUtf8(want.at(i)))));
        }
        // Catches what the loop can't see, one version being the beginning of the other. A lacking
        // newline at the end of the file shows up here, as the split then gives one piece fewer.
        QCOMPARE(got.size(), want.size());
    }
};

// Only files and JSON are read, so the test needs no graphical application.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"

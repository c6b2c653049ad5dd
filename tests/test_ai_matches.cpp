// Whole headless matches of eight players, seven AI characters and a passive
// human, to the last one standing: the shared pool stays within its copy
// limits after every round, every match ends with one winner, and
// archetypes build visibly different boards.

#include "core/ai/ai_controller.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "support/test_world.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// This list, kFactionOf and kFactionKeywords are read with the same index, so a faction keeps one
// position in all three: index 1 is "rig", "Rigs" and Plating/Overdrive. The position also feeds
// the stat and keyword formulas below, and index 8 is singled out for "alch", so reordering
// changes the generated cards.
const QStringList kPrefixes{"feral", "rig", "bloom", "syndicate", "amp", "glacier", "swarm", "volt", "alch", "neutral"};
const QStringList kFactionOf{"The Pack", "Rigs", "The Grove", "Syndicate", "The Parish",
                             "The Thaw", "The Hive", "The Drift", "The Apothecaries", "Neutral"};
// Each entry needs two keywords, because units pick one with i % 2.
const QList<QStringList> kFactionKeywords{
    {"Last Stand", "Hatch"}, {"Plating", "Overdrive"}, {"Compost", "Hatch"}, {"Wager", "Camouflage"}, {"Aura", "Guard"},
    {"Frostbite", "Guard"},  {"Hatch", "Poison"},      {"Surge", "Cleave"},  {"Brew", "Poison"},      {"Guard", "Surge"}};
// Tier by position within a faction: three units each for tiers 1 to 4, two each for 5 and 6. The
// length must match the sixteen-step unit loop.
const int kTiers[16] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6};

// A catalogue shaped like the real one: sixteen units per faction with the
// card ids the AI's rules name, thirteen spells and five tokens.
QVariantMap synthetic_catalogue()
{
    QVariantList units, spells, tokens;
    for (int f = 0; f < kPrefixes.size(); ++f) {
        for (int i = 0; i < 16; ++i) {
            const int tier = kTiers[i];
            // The number is one-based and padded to three digits, so f = 1 with i = 14 gives
            // "rig_015", the form the dream cards below use.
            const QString id = QStringLiteral("%1_%2").arg(kPrefixes.at(f)).arg(i + 1, 3, 10, QLatin1Char('0'));
            QStringList kws;
            // Units where i + f divides by 3 stay without a keyword. For the Rigs, i = 0 gets
            // Plating, i = 1 Overdrive and i = 2 nothing.
            if ((i + f) % 3 != 0)
                kws.append(kFactionKeywords.at(f).at(i % 2));
            // alch_001, 004, 007 and 013 carry Brew whatever the pattern above gave. In effect
            // this changes alch_004, whose odd index would pick Poison.
            if (f == 8 && (i == 0 || i == 3 || i == 6 || i == 12))
                kws = QStringList{"Brew"};
            // Attack lies 0 to 2 above the tier and health 1 to 3 above it, without any random
            // draw. For rig_015 (tier 6, f = 1, i = 14) that is 6 + 99 % 3 = 6 attack and 7 + 71 %
            // 3 = 9 health.
            units.append(QVariantMap{{"id", id},
                                     {"name", id.toUpper()},
                                     {"faction", kFactionOf.at(f)},
                                     {"tier", tier},
                                     {"attack", tier + (i * 7 + f) % 3},
                                     {"health", tier + 1 + (i * 5 + f) % 3},
                                     {"keywords", kws}});
        }
    }
    for (int i = 1; i <= 13; ++i)
        spells.append(QVariantMap{{"id", QStringLiteral("spell_%1").arg(i, 3, 10, QLatin1Char('0'))},
                                  {"name", QStringLiteral("Spell %1").arg(i)},
                                  {"faction", "Neutral"},
                                  {"tier", 1 + i % 3},
                                  {"cost", 1 + i % 3}});
    for (int i = 1; i <= 5; ++i)
        tokens.append(QVariantMap{{"id", QStringLiteral("token_%1").arg(i, 3, 10, QLatin1Char('0'))},
                                  {"name", QStringLiteral("Token %1").arg(i)},
                                  {"faction", "Neutral"},
                                  {"tier", 1},
                                  {"attack", 1},
                                  {"health", 1}});
    return {{"units", units}, {"spells", spells}, {"tokens", tokens}};
}

const QStringList kArchetypes{"brew_engine",   "death_trigger",  "swarm_flood", "glacier_control",
                              "volt_aggro",    "rig_armor",      "aura_position", "economy"};

// Seven seats share eight archetypes, so a match leaves one out: match 0 has no economy, match 1
// no brew_engine. Over 200 matches, 25 full rotations, each archetype is entered 175 times.
QVariantList characters_for(int match)
{
    static const QStringList profiles{"balanced", "greedy", "tempo"};
    QVariantList out;
    for (int seat = 0; seat < 7; ++seat) {
        const QString archetype = kArchetypes.at((seat + match) % kArchetypes.size());
        // The numeric traits depend on the seat while the archetype moves with the match, so an
        // archetype meets different traits over time. Aggression runs from 0.2 to 0.8 across the
        // seats. The dream ids exist in the synthetic catalogue.
        out.append(QVariantMap{{"name", QStringLiteral("Bot %1").arg(seat + 1)},
                               {"archetype", archetype},
                               {"aggression", 0.2 + 0.1 * seat},
                               {"upgrade_priority", 0.3 + 0.1 * (seat % 4)},
                               {"roll_willingness", 0.3 + 0.1 * (seat % 5)},
                               {"phase_profile", profiles.at((seat + match) % 3)},
                               {"dream_cards", QStringList{seat % 2 ? "alch_006" : "rig_015"}},
                               {"dream_spells", QStringList{seat % 3 ? "spell_013" : "spell_005"}}});
    }
    return out;
}

struct ArchetypeStats
{
    int matches = 0;
    int placement_sum = 0;
    QHash<QString, int> factions; // units of each faction on final boards
};

} // namespace

class TestAiMatches : public QObject
{
    Q_OBJECT
private slots:
    void two_hundred_matches_data();
    void two_hundred_matches();
};

void TestAiMatches::two_hundred_matches_data()
{
    QTest::addColumn<bool>("real_catalogue");
    QTest::newRow("catalogue of the rules' ids") << false;
    QTest::newRow("the game's card file") << true;
}

// Each data row plays its 200 matches on one MatchManager, so initialize_game must also work on a
// manager that has just finished a match. The statistics gather across matches and are judged
// after the last one.
void TestAiMatches::two_hundred_matches()
{
    QFETCH(bool, real_catalogue);
    TestWorld t(20240611);
    World& w = t.w();
    w.log.set_capture(false);
    if (real_catalogue) {
        const QString path = QStringLiteral(OVN_SOURCE_DIR "/data/card_database.json");
        // QSKIP leaves the function for this row alone; the synthetic row still counts.
        if (!QFile::exists(path))
            QSKIP("data/card_database.json is not there yet");
        QVERIFY(w.database->load_builtin(path));
    } else {
        w.database->store(synthetic_catalogue());
    }
    MatchManager& m = *w.match;
    QHash<QString, ArchetypeStats> stats;

    for (int match = 0; match < 200; ++match) {
        // Seeding comes before initialize_game so that its draws belong to this match too. Match
        // 37 starts from seed 1037 however many numbers earlier matches used.
        w.rng.seed(quint64(1000 + match));
        m.initialize_game({{"characters", characters_for(match)}});
        QCOMPARE(m.players.size(), 8);
        // The limits are taken once, before the first round, and stay fixed for the match. An id
        // that enters the pool later has limit 0 here and fails as soon as its count is positive.
        QHash<QString, int> limit;
        for (auto it = m.card_pool.cbegin(); it != m.card_pool.cend(); ++it)
            limit.insert(it.key(), m.pool_max(it.key()));

        int rounds = 0;
        while (!m.is_game_over()) {
            // The check precedes the round, so 100 rounds may be played and a 101st fails instead
            // of looping forever.
            QVERIFY2(++rounds <= 100, qPrintable(QStringLiteral("match %1 does not end").arg(match)));
            m.start_round();

            // Every copy is in the pool or held by a player, never more.
            QHash<QString, int> held;
            // One record counts as one copy, in the human's zones as well. Cards marked
            // _outside_pool are left out because they take nothing from the shared count.
            for (const PlayerPtr& p : m.players)
                for (const CardList* list : {&p->board, &p->hand, &p->shop})
                    for (const CardRecord& r : *list)
                        if (!rec::get_bool(r, "_outside_pool"))
                            ++held[rec::id(r)];
            for (auto it = m.card_pool.cbegin(); it != m.card_pool.cend(); ++it) {
                const int max = limit.value(it.key());
                QVERIFY2(it.value() >= 0 && it.value() <= max,
                         qPrintable(QStringLiteral("%1 at %2 of %3").arg(it.key()).arg(it.value()).arg(max)));
                // This is an upper bound, not an equality. With a limit of 15, 10 in the pool and
                // 4 held passes, while 10 and 6 fails.
                QVERIFY2(it.value() + held.value(it.key()) <= max,
                         qPrintable(QStringLiteral("%1: %2 in the pool and %3 held, limit %4")
                                        .arg(it.key()).arg(it.value()).arg(held.value(it.key())).arg(max)));
            }
            for (const PlayerPtr& p : m.players) {
                QVERIFY(p->board.size() <= 7);
                QVERIFY(p->hand.size() <= 7);
            }

            fight_round_with_passive_human(m);
        }
        PlayerState* winner = m.get_winner();
        QVERIFY(winner);
        QCOMPARE(m.count_alive(), 1);

        for (const PlayerPtr& p : m.players) {
            // The passive human has no archetype to measure.
            if (p->player_id == 0)
                continue;
            ArchetypeStats& s = stats[rec::get_string(p->personality, "archetype")];
            ++s.matches;
            s.placement_sum += p->placement;
            // Boards are read as they stand when the match ends, for losers as well as the winner.
            for (const CardRecord& r : p->board)
                if (rec::faction(r) != "Neutral")
                    ++s.factions[rec::faction(r)];
        }
    }

    QSet<QString> leading;
    for (const QString& a : kArchetypes) {
        // value() yields empty statistics for an archetype that never played, so the next check
        // catches it and also protects the division by matches below.
        const ArchetypeStats& s = stats.value(a);
        QVERIFY(s.matches > 0);
        QString top;
        int total = 0;
        for (auto it = s.factions.cbegin(); it != s.factions.cend(); ++it) {
            total += it.value();
            // The comparison is strict, so on a tie the faction met first stays. QHash iteration
            // has no defined order, so that choice is not fixed.
            if (top.isEmpty() || it.value() > s.factions.value(top))
                top = it.key();
        }
        leading.insert(top);
        // The percentage is cut to a whole number: 37 of 120 units prints 30. A total of zero
        // prints 0 instead of dividing.
        qInfo("%-16s average placement %.2f over %d matches; most played faction %s (%d%% of units)",
              qPrintable(a), double(s.placement_sum) / s.matches, s.matches, qPrintable(top),
              total > 0 ? 100 * s.factions.value(top) / total : 0);
    }
    // Archetypes lean on different factions, so their boards differ.
    QVERIFY2(leading.size() >= 4, qPrintable(QStringList(leading.values()).join(", ")));
}

QTEST_GUILESS_MAIN(TestAiMatches)
#include "test_ai_matches.moc"

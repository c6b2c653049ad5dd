// The AI's card scores: effective preferred and dominant factions, weighted
// power (truncation, aggression floor, off-faction penalty by round),
// archetype and board synergy bonuses, the contextual score, spell scores
// and the buffed test.

#include "core/ai/ai_controller.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "support/test_world.h"

#include <QTest>

namespace {

// A null faction leaves the key out of the record, whereas an empty string would store it. The
// rows for a card with no faction rely on passing QString().
CardRecord unit(const QString& faction, int tier, int atk, int hp, const QStringList& kws = {},
                const QString& id = QStringLiteral("x_001"))
{
    CardRecord r{{"id", id}, {"name", id}, {"tier", tier}, {"attack", atk}, {"health", hp}, {"keywords", kws}};
    if (!faction.isNull())
        r.insert("faction", faction);
    return r;
}

// The cards are identical 1/1 units of tier 1 without keywords, so a test using them varies in
// faction and number alone.
CardList units_of(const QStringList& factions)
{
    CardList out;
    for (const QString& f : factions)
        out.append(unit(f, 1, 1, 1));
    return out;
}

// One Neutral unit per inner list; an empty inner list still adds a unit, just one without
// keywords.
CardList units_with_keywords(const QList<QStringList>& kws)
{
    CardList out;
    for (const QStringList& k : kws)
        out.append(unit("Neutral", 1, 1, 1, k));
    return out;
}

// Order matters: The Pack and Rigs are the first two after Neutral, and the fallback rows expect
// them in that order. The Thaw is absent on purpose of those rows that need an inactive faction.
const QStringList kActive{"Neutral", "The Pack", "Rigs", "The Grove", "The Hive"};

} // namespace

class TestAiScoring : public QObject
{
    Q_OBJECT
private slots:
    void effective_preferred_data();
    void effective_preferred();
    void dominant_faction_data();
    void dominant_faction();
    void weighted_power_data();
    void weighted_power();
    void archetype_bonus_data();
    void archetype_bonus();
    void synergy_bonus_data();
    void synergy_bonus();
    void contextual_score_data();
    void contextual_score();
    void average_board_power_is_not_truncated();
    void spell_score_data();
    void spell_score();
    void buffed_test_data();
    void buffed_test();
};

void TestAiScoring::effective_preferred_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("archetype");
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("inactive preferences dropped") << QStringList{"The Thaw", "Rigs"} << "" << QStringList{}
                                                  << QStringList{"Rigs"};
    // The Thaw is inactive and drops out, which leaves nothing, so the archetype rig_armor
    // supplies Rigs.
    QTest::newRow("archetype affinity when none active")
        << QStringList{"The Thaw"} << "rig_armor" << QStringList{} << QStringList{"Rigs"};
    // With neither a preference nor an archetype, the active list itself is the source, and its
    // leading Neutral is skipped.
    QTest::newRow("first two active without Neutral") << QStringList{} << "" << QStringList{}
                                                      << QStringList{"The Pack", "Rigs"};
    // Three Hive units count as a commitment, one Grove unit does not. The committed faction goes
    // after the fallback pair instead of replacing it.
    QTest::newRow("committed board faction appended")
        << QStringList{} << "" << QStringList{"The Hive", "The Grove", "The Hive", "The Hive"}
        << QStringList{"The Pack", "Rigs", "The Hive"};
    // The commitment must not add a duplicate entry.
    QTest::newRow("committed faction already listed")
        << QStringList{"Rigs"} << "" << QStringList{"Rigs", "Rigs", "Rigs"} << QStringList{"Rigs"};
    QTest::newRow("three Neutral units are not a commitment")
        << QStringList{"Rigs"} << "" << QStringList{"Neutral", "Neutral", "Neutral"} << QStringList{"Rigs"};
}

// Active factions are set directly, so no match has to be initialized. QTEST compares the result
// with the row's "expected" column, which is why that column is not fetched.
void TestAiScoring::effective_preferred()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, archetype);
    QFETCH(QStringList, board);
    TestWorld t;
    t.w().match->active_factions = kActive;
    PlayerState p(1, "Bot");
    p.personality = {{"preferred_factions", preferred}, {"archetype", archetype}};
    p.board = units_of(board);
    QTEST(AIController::_get_effective_preferred(p, *t.w().match), "expected");
}

void TestAiScoring::dominant_faction_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QStringList>("hand");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first met wins a tie, no preference") << QStringList{"Rigs", "The Pack"} << QStringList{}
                                                         << QStringList{} << "Rigs";
    QTest::newRow("tie kept by preferred first") << QStringList{"Rigs", "The Pack"} << QStringList{}
                                                 << QStringList{"Rigs"} << "Rigs";
    // The next rows keep the same one-to-one tie and vary the preferences. Rigs is met first; a
    // preferred Pack met later takes the tie, even when Rigs is preferred as well.
    QTest::newRow("tie taken by preferred later") << QStringList{"Rigs", "The Pack"} << QStringList{}
                                                  << QStringList{"The Pack"} << "The Pack";
    QTest::newRow("last preferred among tied wins") << QStringList{"Rigs", "The Pack"} << QStringList{}
                                                    << QStringList{"The Pack", "Rigs"} << "The Pack";
    // Rigs has one card on the board and The Pack two in hand, so counting the board alone would
    // give the wrong answer.
    QTest::newRow("hand counts") << QStringList{"Rigs"} << QStringList{"The Pack", "The Pack"} << QStringList{}
                                 << "The Pack";
    QTest::newRow("Neutral left out") << QStringList{"Neutral", "Neutral", "Rigs"} << QStringList{}
                                      << QStringList{} << "Rigs";
    // Without cards the preferences decide: The Thaw is first but inactive, so The Grove is
    // expected. The next row shows that an inactive faction is still used when no preferred one is
    // active.
    QTest::newRow("empty: first active preferred") << QStringList{} << QStringList{}
                                                   << QStringList{"The Thaw", "The Grove"} << "The Grove";
    QTest::newRow("empty: first preferred when none active") << QStringList{} << QStringList{}
                                                             << QStringList{"The Thaw"} << "The Thaw";
    // An empty string stands for no dominant faction; weighted_power passes the same value to mean
    // that.
    QTest::newRow("empty: no preference") << QStringList{} << QStringList{} << QStringList{} << "";
}

void TestAiScoring::dominant_faction()
{
    QFETCH(QStringList, board);
    QFETCH(QStringList, hand);
    QFETCH(QStringList, preferred);
    TestWorld t;
    t.w().match->active_factions = kActive;
    PlayerState p(1, "Bot");
    p.personality = {{"preferred_factions", preferred}};
    p.board = units_of(board);
    p.hand = units_of(hand);
    QTEST(AIController::_get_dominant_faction(p, *t.w().match), "expected");
}

// The usual card is a 3/2 of tier 1, which scores 6 when no faction rule applies. Against that, 10
// shows the dominant faction adding 4, and 12 a further 2 for being preferred as well.
void TestAiScoring::weighted_power_data()
{
    QTest::addColumn<CardRecord>("card");
    QTest::addColumn<QString>("dominant");
    QTest::addColumn<QVariantMap>("personality");
    QTest::addColumn<int>("expected");
    const QVariantMap none;
    const QVariantMap pack_pref{{"preferred_factions", QStringList{"The Pack"}}};
    QTest::newRow("dominant faction outside P") << unit("The Pack", 1, 3, 2) << "The Pack" << none << 10;
    QTest::newRow("dominant faction in P") << unit("The Pack", 1, 3, 2) << "The Pack" << pack_pref << 12;
    // The presence of _effective_preferred decides, not its content: an empty list still overrides
    // preferred_factions, so the score is 10 and not 12.
    QTest::newRow("effective preferred wins over preferred")
        << unit("The Pack", 1, 3, 2) << "The Pack"
        << QVariantMap{{"preferred_factions", QStringList{"The Pack"}}, {"_effective_preferred", QStringList{}}}
        << 10;
    // A missing _round counts as round 1. For a card outside both the dominant and the preferred
    // factions the score falls from 3 here to 2 in round 10 and 0 in round 18.
    QTest::newRow("off faction round 1") << unit("Rigs", 1, 3, 2) << "The Pack" << none << 3;
    QTest::newRow("off faction round 10") << unit("Rigs", 1, 3, 2) << "The Pack" << QVariantMap{{"_round", 10}} << 2;
    // A preferred faction that is not dominant keeps the neutral 6 through round 11 and first
    // drops, to 5, in round 12. The two rows pin both sides of that boundary.
    QTest::newRow("off faction in P round 11")
        << unit("Rigs", 1, 3, 2) << "The Pack"
        << QVariantMap{{"_round", 11}, {"preferred_factions", QStringList{"Rigs"}}} << 6;
    QTest::newRow("off faction in P round 12")
        << unit("Rigs", 1, 3, 2) << "The Pack"
        << QVariantMap{{"_round", 12}, {"preferred_factions", QStringList{"Rigs"}}} << 5;
    QTest::newRow("off faction round 18") << unit("Rigs", 1, 3, 2) << "The Pack" << QVariantMap{{"_round", 18}} << 0;
    QTest::newRow("Neutral guard") << unit("Neutral", 2, 2, 4, {"Guard"}) << "Rigs" << none << 11;
    QTest::newRow("no dominant: no penalty") << unit("Rigs", 1, 3, 2) << "" << none << 6;
    QTest::newRow("missing faction is neither") << unit(QString(), 1, 3, 2) << "The Pack" << none << 6;
    // With 10 attack and no health the attack weight shows clearly. Values of 0.1 and 0.3 both
    // give 10, so 0.3 acts as the floor, while leaving aggression out gives 12.
    QTest::newRow("aggression 0.1 weighs like 0.3")
        << unit(QString(), 1, 10, 0) << "" << QVariantMap{{"aggression", 0.1}} << 10;
    QTest::newRow("aggression 0.3") << unit(QString(), 1, 10, 0) << "" << QVariantMap{{"aggression", 0.3}} << 10;
    QTest::newRow("aggression default") << unit(QString(), 1, 10, 0) << "" << none << 12;
    // Zero stats leave 1 for the tier, so the three distinct keywords account for the other 8.
    // Counting the second Brew would raise the score.
    QTest::newRow("keyword listed twice counts once")
        << unit(QString(), 1, 0, 0, {"Brew", "Brew", "Poison", "Frostbite"}) << "" << none << 9;
    // The +4 for the dominant faction becomes 6, and 6 + 6 = 12.
    QTest::newRow("synergy weight scales faction parts")
        << unit("The Pack", 1, 3, 2) << "The Pack" << QVariantMap{{"synergy_weight", 1.5}} << 12;
    // The expected 2 fits a penalty of 3 × 1.5 = 4.5 cut to 4, then 6 - 4.
    QTest::newRow("synergy weight scales penalty")
        << unit("Rigs", 1, 3, 2) << "The Pack" << QVariantMap{{"synergy_weight", 1.5}} << 2;
    // A 0/0 card of tier 1 is worth 1 by itself, so this row isolates 12 points for a dream card
    // and the next one 10 for the archetype.
    QTest::newRow("dream card") << unit(QString(), 1, 0, 0, {}, "rig_001") << ""
                                << QVariantMap{{"dream_cards", QStringList{"rig_001"}}} << 13;
    QTest::newRow("archetype bonus added") << unit(QString(), 1, 0, 0, {}, "alch_006") << ""
                                           << QVariantMap{{"archetype", "brew_engine"}} << 11;
}

// The score depends on these three arguments, so the test builds neither a world nor a player.
void TestAiScoring::weighted_power()
{
    QFETCH(CardRecord, card);
    QFETCH(QString, dominant);
    QFETCH(QVariantMap, personality);
    QTEST(AIController::_card_power_weighted(card, dominant, personality), "expected");
}

void TestAiScoring::archetype_bonus_data()
{
    QTest::addColumn<CardRecord>("card");
    QTest::addColumn<QString>("archetype");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << unit("Rigs", 1, 1, 1, {"Plating"}) << "" << 0;
    // An archetype without rules scores 0, the same as no archetype, and is not an error.
    QTest::newRow("unknown archetype") << unit("Rigs", 1, 1, 1, {"Plating"}) << "hoarder" << 0;
    QTest::newRow("brew engine keyword and id") << unit("The Apothecaries", 1, 1, 1, {"Brew"}, "alch_013")
                                                << "brew_engine" << 14;
    // The card has both Last Stand and Hatch, but the keyword part is granted once.
    QTest::newRow("death trigger keywords once") << unit("The Pack", 1, 1, 1, {"Last Stand", "Hatch"}, "feral_006")
                                                 << "death_trigger" << 10;
    QTest::newRow("swarm flood") << unit("The Hive", 1, 1, 1, {"Hatch"}, "swarm_009") << "swarm_flood" << 13;
    QTest::newRow("glacier control") << unit("The Thaw", 1, 1, 1, {"Frostbite"}, "glacier_011")
                                     << "glacier_control" << 11;
    QTest::newRow("volt aggro") << unit("The Drift", 1, 1, 1, {"Surge"}, "volt_014") << "volt_aggro" << 12;
    QTest::newRow("rig armor") << unit("Rigs", 1, 1, 1, {"Plating", "Overdrive"}, "rig_006") << "rig_armor" << 11;
    QTest::newRow("aura position") << unit("The Parish", 1, 1, 1, {"Aura"}, "amp_012") << "aura_position" << 13;
    // With no keywords on the card, the whole 10 comes from its other fields.
    QTest::newRow("economy") << unit("Syndicate", 1, 1, 1, {}, "syndicate_015") << "economy" << 10;
}

void TestAiScoring::archetype_bonus()
{
    QFETCH(CardRecord, card);
    QFETCH(QString, archetype);
    QTEST(AIController::_archetype_bonus(card, archetype), "expected");
}

void TestAiScoring::synergy_bonus_data()
{
    QTest::addColumn<QList<QStringList>>("board");
    QTest::addColumn<QStringList>("card");
    QTest::addColumn<int>("expected");
    // Seven units on which no keyword matches, the largest board the match tests allow.
    const QList<QStringList> plain7(7, QStringList{});
    QTest::newRow("guard on seven unguarded") << plain7 << QStringList{"Guard"} << 7;
    // Guard is worth 7 on this board, and Brew with Aura 10, as the neighbouring rows show. That
    // is already 17 before Poison, so the result is cut to 15.
    QTest::newRow("capped at 15") << plain7 << QStringList{"Guard", "Poison", "Brew", "Aura"} << 15;
    // Seven units would carry each keyword past its own limit; 10 is 5 for Brew plus 5 for Aura.
    QTest::newRow("brew and aura at most 5") << plain7 << QStringList{"Brew", "Aura"} << 10;
    // The 6 fits 2 points per partner on the board: two units with Overdrive for the card's
    // Plating, one with Plating for its Overdrive.
    QTest::newRow("plating and overdrive") << QList<QStringList>{{"Overdrive"}, {"Overdrive", "Plating"}}
                                           << QStringList{"Plating", "Overdrive"} << 6;
    // The 4 fits the two Hatch units at 2 each; the Last Stand already on the board adds nothing.
    QTest::newRow("last stand and hatch") << QList<QStringList>{{"Last Stand"}, {"Hatch"}, {"Hatch"}}
                                          << QStringList{"Last Stand"} << 4;
    QTest::newRow("surge, wager, compost, camouflage")
        << QList<QStringList>{{"Surge"}, {"Wager"}, {"Compost"}} << QStringList{"Surge", "Wager", "Compost", "Camouflage"}
        << 6;
    // Keywords score through the units they would work with, so an empty board gives 0 even for
    // Guard.
    QTest::newRow("empty board") << QList<QStringList>{} << QStringList{"Guard", "Brew"} << 0;
}

void TestAiScoring::synergy_bonus()
{
    QFETCH(QList<QStringList>, board);
    QFETCH(QStringList, card);
    PlayerState p(1, "Bot");
    p.board = units_with_keywords(board);
    QTEST(AIController::_board_synergy_bonus(unit("Neutral", 1, 1, 1, card), p), "expected");
}

void TestAiScoring::contextual_score_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<int>("workshop");
    QTest::addColumn<CardRecord>("card");
    QTest::addColumn<int>("expected");
    // A Pack 3/2 of tier 1 weighs 5 + 1, +4 when The Pack is dominant.
    QTest::newRow("small board, preferred faction")
        << QStringList{} << QStringList{"The Pack"} << 1 << unit("The Pack", 1, 3, 2) << 17;
    // This row and the next use three-unit boards on which The Pack is dominant. Filling the whole
    // board gives 16, one unit in three gives 11, so the share of the board matters and not just
    // which faction leads.
    QTest::newRow("committed dominant faction")
        << QStringList{"The Pack", "The Pack", "The Pack"} << QStringList{} << 1 << unit("The Pack", 1, 3, 2) << 16;
    QTest::newRow("dominant below half the board")
        << QStringList{"The Pack", "Neutral", "Neutral"} << QStringList{} << 1 << unit("The Pack", 1, 3, 2) << 11;
    QTest::newRow("big stats") << QStringList{} << QStringList{} << 1 << unit("Neutral", 1, 8, 4) << 17;
    // The same Neutral 3/2 weighs 7 before context, so a tier 1 card loses 6 at workshop level 4.
    // The tier 3 card in the next row weighs 9 and keeps it.
    QTest::newRow("tier 1 at level 4") << QStringList{} << QStringList{} << 4 << unit("Neutral", 1, 3, 2) << 1;
    QTest::newRow("tier 3 at level 4") << QStringList{} << QStringList{} << 4 << unit("Neutral", 3, 3, 2) << 9;
}

// The dominant faction is not passed in but follows from the board, the preferences and the active
// factions, so those must be set before the call.
void TestAiScoring::contextual_score()
{
    QFETCH(QStringList, board);
    QFETCH(QStringList, preferred);
    QFETCH(int, workshop);
    QFETCH(CardRecord, card);
    TestWorld t;
    t.w().match->active_factions = kActive;
    PlayerState p(1, "Bot");
    p.personality = {{"preferred_factions", preferred}};
    p.board = units_of(board);
    p.workshop_level = workshop;
    QTEST(AIController::_card_score_contextual(card, p, *t.w().match), "expected");
}

void TestAiScoring::average_board_power_is_not_truncated()
{
    TestWorld t;
    t.w().match->active_factions = kActive;
    PlayerState p(1, "Bot");
    // An empty board must give 0 and not divide by zero.
    QCOMPARE(AIController::_avg_board_power(p, *t.w().match), 0.0);
    // Neutral 3/2 tier 1 weighs 7, Neutral 3/2 tier 2 weighs 8.
    p.board = {unit("Neutral", 1, 3, 2), unit("Neutral", 2, 3, 2)};
    // (7 + 8) / 2 is 7.5; integer division would give 7.
    QCOMPARE(AIController::_avg_board_power(p, *t.w().match), 7.5);
}

void TestAiScoring::spell_score_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("cost");
    QTest::addColumn<bool>("dream");
    QTest::addColumn<int>("bought");
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<int>("scrap");
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("expected");
    // Four units leave room on the board and seven fill it. Most rows share four units, 5 Scrap
    // and 30 health, so a row that departs from these shows what its spell reacts to.
    const QStringList four{"Neutral", "Neutral", "Neutral", "Neutral"};
    const QStringList seven(7, "Neutral");
    // Repeat purchases lower a dream spell in steps: 15 when never bought, 4 after one or two
    // purchases, 1 after three.
    QTest::newRow("dream, never bought") << "spell_003" << 1 << true << 0 << four << 5 << 30 << 15;
    QTest::newRow("dream, bought once") << "spell_003" << 1 << true << 1 << four << 5 << 30 << 4;
    QTest::newRow("dream, bought twice") << "spell_003" << 1 << true << 2 << four << 5 << 30 << 4;
    QTest::newRow("dream, bought three times") << "spell_003" << 1 << true << 3 << four << 5 << 30 << 1;
    // Scores may go below zero; a caller cannot treat 0 as the minimum.
    QTest::newRow("plain, bought twice") << "spell_004" << 1 << false << 2 << four << 5 << 30 << -4;
    // The health limit is strict: 16 still scores, exactly 15 gives 0.
    QTest::newRow("deal with health above 15") << "spell_001" << 0 << false << 0 << four << 5 << 16 << 4;
    QTest::newRow("deal at 15 health") << "spell_001" << 0 << false << 0 << four << 5 << 15 << 0;
    QTest::newRow("flare with room") << "spell_006" << 1 << false << 0 << four << 5 << 30 << 6;
    QTest::newRow("flare on full board") << "spell_006" << 1 << false << 0 << seven << 5 << 30 << 0;
    // One Rigs unit on the board makes the difference between 8 and the 3 of the next row.
    QTest::newRow("inspection with Rigs") << "spell_007" << 1 << false << 0 << QStringList{"Rigs"} << 5 << 30 << 8;
    QTest::newRow("inspection without Rigs") << "spell_007" << 1 << false << 0 << four << 5 << 30 << 3;
    QTest::newRow("parish spell without Parish") << "spell_008" << 1 << false << 0 << four << 5 << 30 << 0;
    // With four units, 8 fits 2 points per unit.
    QTest::newRow("overhaul scales with board") << "spell_013" << 1 << false << 0 << four << 5 << 30 << 8;
    // Both Scrap amounts cover the cost of 3, yet 5 scores 0 and 6 scores 5, so being able to pay
    // is not enough for a costly spell.
    QTest::newRow("costly spell, short of Scrap") << "spell_005" << 3 << false << 0 << four << 5 << 30 << 0;
    QTest::newRow("costly spell, enough Scrap") << "spell_005" << 3 << false << 0 << four << 6 << 30 << 5;
    QTest::newRow("unknown id") << "spell_099" << 1 << false << 0 << four << 5 << 30 << 0;
}

void TestAiScoring::spell_score()
{
    QFETCH(QString, id);
    QFETCH(int, cost);
    QFETCH(bool, dream);
    QFETCH(int, bought);
    QFETCH(QStringList, board);
    QFETCH(int, scrap);
    QFETCH(int, health);
    PlayerState p(1, "Bot");
    if (dream)
        p.personality.insert("dream_spells", QStringList{id});
    // A count of zero leaves the history without an entry, so the "never bought" rows also cover a
    // missing key.
    if (bought > 0)
        p._spell_history.insert(id, bought);
    p.board = units_of(board);
    p.current_scrap = scrap;
    p.health = health;
    // The record is built by hand with its cost and spell flag, so the scoring needs no catalogue.
    const CardRecord spell{{"id", id}, {"name", id}, {"cost", cost}, {"_is_spell", true}};
    QTEST(AIController::_score_spell(spell, p), "expected");
}

void TestAiScoring::buffed_test_data()
{
    QTest::addColumn<CardRecord>("card");
    QTest::addColumn<bool>("expected");
    // Attack and health are compared as a sum with the catalogue card. Here 4 + 5 = 9 against 2 +
    // 3 = 5 is 1.8 times and counts as buffed; 3 + 4 = 7 in the next row is 1.4 times and does
    // not.
    QTest::newRow("merged over 2/3") << unit("Rigs", 2, 4, 5, {}, "rig_001") << true;
    QTest::newRow("small buff") << unit("Rigs", 1, 3, 4, {}, "rig_001") << false;
    // 3 + 3 = 6 against 2 + 2 = 4 is exactly 1.5 times, so the limit itself is not yet buffed.
    QTest::newRow("exactly one and a half") << unit("Rigs", 1, 3, 3, {}, "rig_002") << false;
    // With no catalogue card to compare against, even a 40/40 is not buffed. The next row covers
    // an id that is present but not stored.
    QTest::newRow("no id") << unit("Rigs", 1, 40, 40, {}, "") << false;
    QTest::newRow("unknown id") << unit("Rigs", 1, 40, 40, {}, "rig_099") << false;
}

void TestAiScoring::buffed_test()
{
    QFETCH(CardRecord, card);
    TestWorld t;
    // The function receives the card alone and looks up the base stats itself, so the world must
    // exist and its database be filled before the call.
    t.w().database->store({{"units", QVariantList{unit("Rigs", 1, 2, 3, {}, "rig_001")}},
                           {"tokens", QVariantList{unit("Rigs", 1, 2, 2, {}, "rig_002")}}});
    QTEST(AIController::_is_card_buffed(card), "expected");
}

QTEST_GUILESS_MAIN(TestAiScoring)
#include "test_ai_scoring.moc"

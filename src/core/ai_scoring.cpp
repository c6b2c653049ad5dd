// The scores behind every AI decision. They change nothing and are never
// cached: each call reads the board, hand and personality as they are now.

#include "core/ai_scoring.h"

#include "core/ai_controller.h"
#include "core/database.h"
#include "core/match_manager.h"
#include "core/player_state.h"
#include "core/world.h"

#include <QHash>
#include <algorithm>

namespace ai {

QStringList preferred(const QVariantMap& personality)
{
    // The presence of the key decides, not its content: an `_effective_preferred` that is there
    // but empty still hides `preferred_factions`.
    const auto it = personality.constFind(QStringLiteral("_effective_preferred"));
    if (it != personality.constEnd())
        return rec::get_string_list(personality, QStringLiteral("_effective_preferred"));
    return rec::get_string_list(personality, QStringLiteral("preferred_factions"));
}

QStringList dream_cards(const QVariantMap& personality)
{
    return rec::get_string_list(personality, QStringLiteral("dream_cards"));
}

QStringList dream_spells(const QVariantMap& personality)
{
    return rec::get_string_list(personality, QStringLiteral("dream_spells"));
}

// Falls through three steps, so the log gets a visible token even for a record without a name.
QString card_label(const CardRecord& r)
{
    QString s = rec::get_string(r, QStringLiteral("card_name"));
    if (s.isEmpty())
        s = rec::get_string(r, QStringLiteral("name"));
    return s.isEmpty() ? QStringLiteral("?") : s;
}

} // namespace ai

namespace {

// The comparison is strict and needs a known base: for a base of 2/2 the sum is 4 and the limit 6,
// so 3/3 is not buffed and 4/3 is. An empty base record always gives false.
bool buffed_against(const CardRecord& card, const CardRecord& base)
{
    return !base.isEmpty() && double(ai::stat_sum(card)) > 1.5 * double(ai::stat_sum(base));
}

} // namespace

namespace ai {

// Gives one flag per card, in the order of the input. Without a world or a database every flag
// stays false, so a caller can index the result either way.
QList<bool> buffed_flags(const CardList& cards)
{
    QList<bool> out(cards.size(), false);
    World* w = World::current();
    if (!w || !w->database || cards.isEmpty())
        return out;
    // The first unit, else spell, else token with each id, as get_card_by_id.
    QHash<QString, CardRecord> base;
    // An empty record marks an id as wanted but not found yet. Cards that share an id share one
    // entry, so `missing` counts distinct ids, not cards.
    for (const CardRecord& c : cards) {
        const QString id = rec::id(c);
        if (!id.isEmpty())
            base.insert(id, CardRecord{});
    }
    qsizetype missing = base.size();
    for (const CardList* list : {&w->database->all_cards, &w->database->all_spells, &w->database->all_tokens}) {
        for (const CardRecord& r : *list) {
            // This leaves the inner loop only; once every id is found, a list still to come stops
            // at its first record.
            if (missing == 0)
                break;
            auto it = base.find(rec::id(r));
            // The empty check keeps the first match: a later record with the same id neither
            // replaces it nor lowers `missing` twice.
            if (it != base.end() && it.value().isEmpty()) {
                it.value() = r;
                --missing;
            }
        }
    }
    // An id that is empty or was not found yields an empty base here, which `buffed_against`
    // answers with false.
    for (qsizetype i = 0; i < cards.size(); ++i)
        out[i] = buffed_against(cards.at(i), base.value(rec::id(cards.at(i))));
    return out;
}

} // namespace ai

namespace {

const QString kNeutral = QStringLiteral("Neutral");

// The factions an archetype leans toward when the AI names none itself.
QStringList archetype_affinity(const QString& archetype)
{
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("brew_engine"), {"The Apothecaries", "The Grove", "Rigs"}},
        {QStringLiteral("death_trigger"), {"The Pack", "The Grove", "The Hive"}},
        {QStringLiteral("swarm_flood"), {"The Hive", "The Pack"}},
        {QStringLiteral("glacier_control"), {"The Thaw", "The Grove"}},
        {QStringLiteral("volt_aggro"), {"The Drift", "Rigs", "The Pack"}},
        {QStringLiteral("rig_armor"), {"Rigs", "The Thaw"}},
        {QStringLiteral("aura_position"), {"The Parish", "The Grove"}},
        {QStringLiteral("economy"), {"Syndicate"}},
    };
    // An archetype outside the table gives an empty list, which sends `_get_effective_preferred`
    // on to its next fallback.
    return table.value(archetype);
}

// Flat points a keyword adds to a card's own power, whatever the board holds. A keyword outside
// the table is worth 0.
int keyword_value(const QString& kw)
{
    static const QHash<QString, int> table = {
        {QStringLiteral("Guard"), 3},     {QStringLiteral("Surge"), 2},      {QStringLiteral("Plating"), 2},
        {QStringLiteral("Poison"), 3},    {QStringLiteral("Last Stand"), 2}, {QStringLiteral("Hatch"), 2},
        {QStringLiteral("Aura"), 2},      {QStringLiteral("Overdrive"), 1},  {QStringLiteral("Camouflage"), 1},
        {QStringLiteral("Compost"), 1},   {QStringLiteral("Brew"), 5},
    };
    return table.value(kw, 0);
}

// A keyword listed twice on a record counts once, both in a card's power and in the counts taken
// over the board.
QStringList unique_keywords(const CardRecord& r)
{
    QStringList kws = rec::keywords(r);
    kws.removeDuplicates();
    return kws;
}

} // namespace

// Builds the list in stages, each tried only while the list is still empty: the personality's own
// factions, then those of its archetype, then the match's. Factions the board is committed to are
// appended afterwards in every case, so the list can grow as the board does.
QStringList AIController::_get_effective_preferred(const PlayerState& player, const MatchManager& match)
{
    QStringList out;
    for (const QString& f : rec::get_string_list(player.personality, QStringLiteral("preferred_factions")))
        if (match.is_faction_active(f))
            out.append(f);
    if (out.isEmpty()) {
        const QString archetype = rec::get_string(player.personality, QStringLiteral("archetype"));
        for (const QString& f : archetype_affinity(archetype))
            if (match.is_faction_active(f))
                out.append(f);
    }
    // Last resort: the first two active factions other than Neutral, in the order the match lists
    // them.
    if (out.isEmpty()) {
        for (const QString& f : match.active_factions) {
            if (f == kNeutral)
                continue;
            out.append(f);
            if (out.size() == 2)
                break;
        }
    }
    // Factions the board has already committed to (3 or more units).
    QStringList seen;
    // `seen` holds the factions in board order, since a QHash has no dependable order to walk; the
    // result is then the same for the same board.
    QHash<QString, int> counts;
    for (const CardRecord& u : player.board) {
        const QString f = rec::faction(u);
        if (!counts.contains(f))
            seen.append(f);
        ++counts[f];
    }
    for (const QString& f : seen)
        if (f != kNeutral && counts.value(f) >= 3 && !out.contains(f))
            out.append(f);
    return out;
}

// Counts board and hand alike and leaves Neutral out. With nothing to count it falls back to the
// first preferred faction that is active, then to the first preferred one, then to an empty
// string, which callers must read as "no dominant faction".
QString AIController::_get_dominant_faction(const PlayerState& player, const MatchManager& match)
{
    const QStringList pref = ai::preferred(player.personality);
    QStringList order;
    QHash<QString, int> counts;
    for (const CardList* list : {&player.board, &player.hand}) {
        for (const CardRecord& u : *list) {
            const QString f = rec::faction(u);
            if (f == kNeutral)
                continue;
            if (!counts.contains(f))
                order.append(f);
            ++counts[f];
        }
    }
    if (!order.isEmpty()) {
        QString best;
        int best_count = 0;
        for (const QString& f : order) {
            const int c = counts.value(f);
            // A larger count wins outright, and a tie goes to the later faction only if it is
            // preferred. With The Hive at 2, then The Pack at 2, The Hive stays unless The Pack is
            // preferred. Each count is at least 1, so the first faction always replaces the empty
            // start.
            if (c > best_count || (c == best_count && pref.contains(f))) {
                best = f;
                best_count = c;
            }
        }
        return best;
    }
    for (const QString& f : pref)
        if (match.is_faction_active(f))
            return f;
    return pref.isEmpty() ? QString() : pref.first();
}

// The card's worth by itself, given a dominant faction: weighted stats, tier, faction, keywords,
// dream list and archetype. The board enters only through `dominant`; `_card_score_contextual`
// adds the rest.
int AIController::_card_power_weighted(const CardRecord& card, const QString& dominant,
                                       const QVariantMap& personality)
{
    // Aggression is raised to at least 0.3, where attack weighs 0.98 and health 1.02. At 1.0 the
    // weights are 1.4 and 0.6.
    const double a = std::max(rec::get_double(personality, QStringLiteral("aggression"), 0.5), 0.3);
    const double s = rec::get_double(personality, QStringLiteral("synergy_weight"), 1.0);
    const QStringList pref = ai::preferred(personality);
    const QString faction = ai::own_faction(card);

    // The sum is truncated once, not per stat: a 3/4 card at aggression 0.5 gives 3 * 1.1 + 4 *
    // 0.9 = 6.9, so 6.
    int power = ai::trunc_int(ai::atk(card) * ai::lerp(0.8, 1.4, a) + ai::hp(card) * ai::lerp(1.2, 0.6, a));
    power += rec::tier(card);
    if (!dominant.isEmpty() && faction == dominant)
        power += ai::trunc_int(4.0 * s);
    else if (faction == kNeutral)
        power += 1;
    // This stacks with the dominant bonus: at synergy weight 1.0 a faction both dominant and
    // preferred gains 4 + 2 = 6.
    const bool in_pref = pref.contains(faction);
    if (in_pref)
        power += ai::trunc_int(2.0 * s);
    for (const QString& kw : unique_keywords(card))
        power += keyword_value(kw);

    // Only a card of another real faction pays; Neutral and factionless cards do not, and nobody
    // does while there is no dominant faction.
    if (!dominant.isEmpty() && faction != dominant && faction != kNeutral && !faction.isEmpty()) {
        int penalty = in_pref ? 2 : ai::trunc_int(3.0 * s);
        const int round = rec::get_int(personality, QStringLiteral("_round"), 1);
        // From round 6 the penalty grows by 8 percent a round and is truncated again. In round 10
        // the factor is 1.4, so 3 becomes 4 while 2 stays 2 (2.8 truncated). Without a `_round`
        // entry the round counts as 1 and nothing grows.
        if (round > 5)
            penalty = ai::trunc_int(penalty * (1.0 + (round - 5) * 0.08));
        power -= penalty;
    }
    if (ai::dream_cards(personality).contains(rec::id(card)))
        power += 12;
    power += _archetype_bonus(card, rec::get_string(personality, QStringLiteral("archetype")));
    return power;
}

// Keyword, id and faction points add up within the one branch that matches: under volt_aggro, a
// card of The Drift with Surge and a listed id gets 4 + 6 + 2 = 12. An empty or unknown archetype
// gives 0.
int AIController::_archetype_bonus(const CardRecord& card, const QString& archetype)
{
    if (archetype.isEmpty())
        return 0;
    const QString id = rec::id(card);
    const QStringList kws = rec::keywords(card);
    const QString faction = ai::own_faction(card);
    auto id_in = [&id](std::initializer_list<const char*> ids) {
        for (const char* x : ids)
            if (id == QLatin1String(x))
                return true;
        return false;
    };
    auto kw = [&kws](const char* k) { return kws.contains(QLatin1String(k)); };
    int bonus = 0;
    if (archetype == QLatin1String("brew_engine")) {
        if (kw("Brew")) bonus += 6;
        if (id_in({"alch_003", "alch_008"})) bonus += 5;
        if (id_in({"alch_006"})) bonus += 10;
        if (id_in({"alch_013", "alch_016"})) bonus += 8;
    } else if (archetype == QLatin1String("death_trigger")) {
        // Having both keywords still earns the 4 points once.
        if (kw("Last Stand") || kw("Hatch")) bonus += 4;
        if (id_in({"feral_006", "feral_012", "feral_016", "bloom_013"})) bonus += 6;
        if (id_in({"feral_007", "feral_011"})) bonus += 3;
    } else if (archetype == QLatin1String("swarm_flood")) {
        if (kw("Hatch")) bonus += 5;
        if (id_in({"swarm_003", "swarm_009", "swarm_013", "swarm_016"})) bonus += 6;
        if (faction == QLatin1String("The Hive")) bonus += 2;
    } else if (archetype == QLatin1String("glacier_control")) {
        if (kw("Frostbite")) bonus += 3;
        if (id_in({"glacier_010", "glacier_011", "glacier_014", "glacier_015"})) bonus += 6;
        if (faction == QLatin1String("The Thaw")) bonus += 2;
    } else if (archetype == QLatin1String("volt_aggro")) {
        if (kw("Surge")) bonus += 4;
        if (id_in({"volt_013", "volt_014", "volt_016"})) bonus += 6;
        if (faction == QLatin1String("The Drift")) bonus += 2;
    } else if (archetype == QLatin1String("rig_armor")) {
        if (kw("Plating")) bonus += 3;
        if (kw("Overdrive")) bonus += 4;
        if (id_in({"rig_013", "rig_015", "rig_016"})) bonus += 6;
        if (id_in({"rig_006"})) bonus += 4;
    } else if (archetype == QLatin1String("aura_position")) {
        if (kw("Aura")) bonus += 5;
        if (id_in({"amp_009", "amp_012", "amp_013", "amp_014"})) bonus += 6;
        if (faction == QLatin1String("The Parish")) bonus += 2;
    } else if (archetype == QLatin1String("economy")) {
        if (id_in({"syndicate_009", "syndicate_010", "syndicate_016"})) bonus += 6;
        if (id_in({"syndicate_015"})) bonus += 8;
        if (faction == QLatin1String("Syndicate")) bonus += 2;
    }
    return bonus;
}

// Rates how the card's keywords fit the units on the board. The hand plays no part, and a card
// without keywords scores 0.
int AIController::_board_synergy_bonus(const CardRecord& card, const PlayerState& player)
{
    const QStringList own = unique_keywords(card);
    if (own.isEmpty())
        return 0;
    // Counts units per keyword, not occurrences, because each unit's list is made unique first.
    QHash<QString, int> on_board;
    for (const CardRecord& u : player.board)
        for (const QString& kw : unique_keywords(u))
            ++on_board[kw];
    const int n = int(player.board.size());
    auto c = [&on_board](const char* kw) { return on_board.value(QLatin1String(kw), 0); };

    int bonus = 0;
    // Plating and Overdrive look for each other, while Last Stand and Hatch pay 2 for their own
    // kind and 1 for the other. Guard pays for each unit without Guard: 5 units with 2 Guards give
    // 3. Keywords not named here add nothing.
    for (const QString& kw : own) {
        if (kw == QLatin1String("Plating")) bonus += 2 * c("Overdrive");
        else if (kw == QLatin1String("Overdrive")) bonus += 2 * c("Plating");
        else if (kw == QLatin1String("Frostbite")) bonus += 2 * c("Frostbite");
        else if (kw == QLatin1String("Brew")) bonus += std::min(n, 5);
        else if (kw == QLatin1String("Last Stand")) bonus += 2 * c("Last Stand") + c("Hatch");
        else if (kw == QLatin1String("Hatch")) bonus += 2 * c("Hatch") + c("Last Stand");
        else if (kw == QLatin1String("Aura")) bonus += std::min(n, 5);
        else if (kw == QLatin1String("Guard")) bonus += n - c("Guard");
        else if (kw == QLatin1String("Compost")) bonus += 2 * c("Compost");
        else if (kw == QLatin1String("Poison")) bonus += 3;
        else if (kw == QLatin1String("Surge")) bonus += c("Surge");
        else if (kw == QLatin1String("Wager")) bonus += 2 * c("Wager");
        else if (kw == QLatin1String("Camouflage")) bonus += 1;
    }
    // The cap keeps a full board from drowning the other scores: a Hatch and Guard card facing 6
    // Hatch units without Guard would get 12 + 6 = 18 and is held to 15.
    return std::min(bonus, 15);
}

// The full score of a card for this player: its own power plus board synergy, then adjustments for
// faction share, raw stats and tier. The result can be negative.
int AIController::_card_score_contextual(const CardRecord& card, const PlayerState& player,
                                         const MatchManager& match)
{
    const QString dominant = _get_dominant_faction(player, match);
    int score = _card_power_weighted(card, dominant, player.personality) + _board_synergy_bonus(card, player);

    const QString faction = ai::own_faction(card);
    const double s = rec::get_double(player.personality, QStringLiteral("synergy_weight"), 1.0);
    const int n = int(player.board.size());
    if (!faction.isEmpty() && faction != kNeutral) {
        int f = 0;
        for (const CardRecord& u : player.board)
            if (rec::faction(u) == faction)
                ++f;
        score += f;
        // On a board of up to two units, an empty one included, a preferred faction gets a push
        // that sets the direction early.
        if (n <= 2 && ai::preferred(player.personality).contains(faction))
            score += ai::trunc_int(5.0 * s);
        // Takes over from the early push once three units stand, so the two never add up. Testing
        // `n` first also keeps the division away from zero. Half is enough: 2 of 4 units qualify.
        if (n >= 3 && faction == dominant && double(f) / double(n) >= 0.5)
            score += ai::trunc_int(3.0 * s);
    }
    const int sum = ai::stat_sum(card);
    // The extra starts above 10: a sum of 10 adds nothing, a sum of 12 adds 3 (3.6 truncated).
    if (sum > 10)
        score += ai::trunc_int(0.3 * sum);
    const int tier = rec::tier(card);
    const int w = player.workshop_level;
    // One tier below the workshop level is still free; each tier further down costs 3. At level 5
    // a tier 4 card loses nothing and a tier 2 card loses 3 * (5 - 2 - 1) = 6.
    if (tier < w - 1)
        score -= 3 * (w - tier - 1);
    return score;
}

// The mean uses `_card_power_weighted`, so it leaves out synergy and the contextual extras;
// compare it with that score, not with `_card_score_contextual`. An empty board gives 0.0 rather
// than a division by zero.
double AIController::_avg_board_power(const PlayerState& player, const MatchManager& match)
{
    if (player.board.isEmpty())
        return 0.0;
    // Found once for the whole board, so every unit is measured against the same faction. The hand
    // still has a say in which one that is.
    const QString dominant = _get_dominant_faction(player, match);
    double total = 0.0;
    for (const CardRecord& u : player.board)
        total += _card_power_weighted(u, dominant, player.personality);
    return total / double(player.board.size());
}

// Spells are rated by id from a fixed table plus the state of the board, then reduced for cost and
// repeated use. An id outside the table starts at 0, or at 15 when it is a dream spell.
int AIController::_score_spell(const CardRecord& spell, const PlayerState& player)
{
    const QString id = rec::id(spell);
    const bool dream = ai::dream_spells(player.personality).contains(id);
    const int b = int(player.board.size());
    // One unit of the faction is enough; more of them do not raise the score.
    auto board_has_faction = [&player](const char* f) {
        return std::any_of(player.board.cbegin(), player.board.cend(),
                           [f](const CardRecord& u) { return rec::faction(u) == QLatin1String(f); });
    };

    int score = dream ? 15 : 0;
    if (id == QLatin1String("spell_001")) score += player.health > 15 ? 4 : 0;
    else if (id == QLatin1String("spell_002")) score += 3;
    else if (id == QLatin1String("spell_004")) score += 4;
    else if (id == QLatin1String("spell_005")) score += 5;
    else if (id == QLatin1String("spell_006")) score += b < 7 ? 6 : 0;
    else if (id == QLatin1String("spell_007")) score += board_has_faction("Rigs") ? 8 : 3;
    else if (id == QLatin1String("spell_008")) score += board_has_faction("The Parish") ? 8 : 0;
    else if (id == QLatin1String("spell_009")) score += 5;
    else if (id == QLatin1String("spell_010")) score += 5;
    else if (id == QLatin1String("spell_011")) {
        for (const CardRecord& u : player.board)
            if (ai::has_keyword(u, QStringLiteral("Compost")))
                score += 3;
    } else if (id == QLatin1String("spell_012")) score += 4;
    else if (id == QLatin1String("spell_013")) score += 2 * b;

    const int cost = rec::cost(spell);
    // Asks for 3 scrap to be left after paying, but only for spells that cost 3 or more: at cost
    // 3, having 5 scrap loses 5 points and having 6 loses none.
    if (cost >= 3 && player.current_scrap < cost + 3)
        score -= 5;
    // `t` is the count kept for this spell in the history. The check for more than 0 also guards
    // the division below.
    const int t = player._spell_history.value(id, 0);
    if (t > 0) {
        score -= 4 * t;
        // Integer division makes this part shrink as the other grows: a dream spell loses 4 + 7 =
        // 11 at a count of 1, 8 + 3 = 11 at 2 and 12 + 2 = 14 at 3.
        if (dream)
            score -= 7 / t;
    }
    return score;
}

// The single-card form of `buffed_flags`, with the same test but its own catalogue look-up. A card
// without an id, or a missing database, counts as not buffed.
bool AIController::_is_card_buffed(const CardRecord& card)
{
    const QString id = rec::id(card);
    World* w = World::current();
    if (id.isEmpty() || !w || !w->database)
        return false;
    return buffed_against(card, w->database->get_card_by_id(id));
}

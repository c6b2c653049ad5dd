// The scores behind every AI decision. They change nothing. A Scorer reads
// the board, hand and personality once for the many cards one step scores
// against them; the AIController functions score one card against the
// player as it is now.

#include "core/ai/ai_scoring.h"

#include "core/ai/ai_controller.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/world.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>

namespace ai {

QStringList preferred(const QVariantMap& personality)
{
    // A stored "_effective_preferred" entry wins by being present, not by having content: an empty
    // list there still hides "preferred_factions". The raw factions are read when the key is
    // absent.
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

QString card_label(const CardRecord& r)
{
    // A missing and an empty "card_name" are treated alike: both fall through to "name", and then
    // to "?", so the label is never empty.
    QString s = rec::get_string(r, QStringLiteral("card_name"));
    if (s.isEmpty())
        s = rec::get_string(r, QStringLiteral("name"));
    return s.isEmpty() ? QStringLiteral("?") : s;
}

bool is_buffed(const CardFacts& card)
{
    // A card without an id, or a call made with no current world or database, counts as not
    // buffed, because there is no base record to compare with.
    World* w = World::current();
    if (card.id.isEmpty() || !w || !w->database)
        return false;
    const CardRecord base = w->database->get_card_by_id(card.id);
    // The comparison is strict. With a base of 2/2 the limit is 1.5 * 4 = 6, so 3/3 is not buffed
    // and 3/4 is. An id the database answers with an empty record gives false.
    return !base.isEmpty() && double(card.stat_sum()) > 1.5 * double(stat_sum(base));
}

} // namespace ai

namespace {

// CardFacts::listed_faction returns a reference to this object and FactionCounts keeps its
// address, so it must stay one long-lived object rather than a string built per call.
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
    // An unknown or empty archetype yields an empty list, which sends effective_preferred on to
    // its next fallback.
    return table.value(archetype);
}

// The weighted power each scored keyword adds.
int keyword_value(ai::KeywordSet kws)
{
    // Frostbite and Wager have no entry, so they add nothing here; they count through
    // synergy_bonus, and Frostbite also through one archetype.
    static const QList<QPair<ai::ScoredKeyword, int>> table = {
        {ai::kGuard, 3},   {ai::kSurge, 2},   {ai::kPlating, 2},   {ai::kPoison, 3},
        {ai::kLastStand, 2}, {ai::kHatch, 2}, {ai::kAura, 2},      {ai::kOverdrive, 1},
        {ai::kCamouflage, 1}, {ai::kCompost, 1}, {ai::kBrew, 5},
    };
    int value = 0;
    // The set holds one bit per keyword, so a keyword listed twice on a card pays once. Guard with
    // Poison gives 3 + 3 = 6.
    for (const auto& [kw, v] : table)
        if (kws & kw)
            value += v;
    return value;
}

// How many units show each faction, in the order first met. It points into
// the facts it counts, which outlive it.
class FactionCounts
{
public:
    void add(const QString& faction)
    {
        // Factions are matched by text, but the entry stores the address of the argument that
        // first showed them. Passing a temporary string would leave that entry dangling.
        auto it = std::find_if(_counts.begin(), _counts.end(), [&faction](const auto& c) { return *c.first == faction; });
        if (it == _counts.end())
            _counts.append({&faction, 1});
        else
            ++it->second;
    }
    bool isEmpty() const { return _counts.isEmpty(); }
    auto begin() const { return _counts.cbegin(); }
    auto end() const { return _counts.cend(); }

private:
    // Room for fourteen entries without a heap allocation; more would still work, since the array
    // then grows onto the heap.
    QVarLengthArray<std::pair<const QString*, int>, 14> _counts;
};

// The most common non-Neutral faction of a board and hand: the first met
// among equal counts, unless a later one is preferred. The preferred
// factions (first active, else first) when both are empty of them.
QString dominant_of(const QList<ai::CardFacts>& board, const QList<ai::CardFacts>& hand, const QStringList& pref,
                    const MatchManager& match)
{
    // At most fourteen units: counting in first-met order beats a hash.
    FactionCounts counts;
    // The board is counted before the hand, so on equal counts a faction seen on the board comes
    // ahead of one seen only in hand, unless the preference rule below decides otherwise.
    for (const QList<ai::CardFacts>* list : {&board, &hand})
        for (const ai::CardFacts& unit : *list)
            if (unit.listed_faction() != kNeutral)
                counts.add(unit.listed_faction());
    if (!counts.isEmpty()) {
        const QString* best = nullptr;
        int best_count = 0;
        for (const auto& [f, c] : counts) {
            // On a tie each later preferred faction replaces the current one, even if that one is
            // preferred too. With A, B and C at 2 each and B and C preferred, the choice moves
            // from A to B to C.
            if (c > best_count || (c == best_count && pref.contains(*f))) {
                best = f;
                best_count = c;
            }
        }
        // Every stored count is at least 1 and best_count starts at 0, so the first entry always
        // sets best and the pointer cannot be null here.
        return *best;
    }
    for (const QString& f : pref)
        if (match.is_faction_active(f))
            return f;
    // With no preferences either, the result is an empty string, which power_weighted takes as "no
    // dominant faction" and so gives neither the dominant bonus nor the off-faction penalty.
    return pref.isEmpty() ? QString() : pref.first();
}

} // namespace


QStringList AIController::_get_effective_preferred(const PlayerState& player, const MatchManager& match)
{
    // The list is computed afresh and returned; storing it in the personality, where ai::preferred
    // would find it, is left to the caller.
    return ai::effective_preferred(player.personality, ai::facts_of(player.board), match);
}

QString AIController::_get_dominant_faction(const PlayerState& player, const MatchManager& match)
{
    return dominant_of(ai::facts_of(player.board), ai::facts_of(player.hand), ai::preferred(player.personality),
                       match);
}

namespace ai {

KeywordSet keyword_bit(const QString& kw)
{
    static const QHash<QString, KeywordSet> table = {
        {QStringLiteral("Guard"), kGuard},         {QStringLiteral("Surge"), kSurge},
        {QStringLiteral("Plating"), kPlating},     {QStringLiteral("Poison"), kPoison},
        {QStringLiteral("Last Stand"), kLastStand}, {QStringLiteral("Hatch"), kHatch},
        {QStringLiteral("Aura"), kAura},           {QStringLiteral("Overdrive"), kOverdrive},
        {QStringLiteral("Camouflage"), kCamouflage}, {QStringLiteral("Compost"), kCompost},
        {QStringLiteral("Brew"), kBrew},           {QStringLiteral("Frostbite"), kFrostbite},
        {QStringLiteral("Wager"), kWager},
    };
    // An unknown keyword maps to 0, so or-ing it into a set changes nothing. The match is exact,
    // including case and the space in "Last Stand".
    return table.value(kw, 0);
}

QStringList effective_preferred(const QVariantMap& personality, const QList<CardFacts>& board,
                                const MatchManager& match)
{
    QStringList out;
    // This reads "preferred_factions" directly instead of calling preferred(), so an effective
    // list stored earlier does not feed into the new one.
    for (const QString& f : rec::get_string_list(personality, QStringLiteral("preferred_factions")))
        if (match.is_faction_active(f))
            out.append(f);
    // The archetype's factions step in only when none of the AI's own is active; the two lists are
    // not mixed.
    if (out.isEmpty()) {
        const QString archetype = rec::get_string(personality, QStringLiteral("archetype"));
        for (const QString& f : archetype_affinity(archetype))
            if (match.is_faction_active(f))
                out.append(f);
    }
    if (out.isEmpty()) {
        // Last resort: the first two active factions other than Neutral, in the match's order.
        for (const QString& f : match.active_factions) {
            if (f == kNeutral)
                continue;
            out.append(f);
            if (out.size() == 2)
                break;
        }
    }
    // Factions the board has already committed to (3 or more units), in
    // the order the board first shows them.
    FactionCounts counts;
    for (const CardFacts& u : board)
        counts.add(u.listed_faction());
    // Neutral units were counted too and are dropped here. With "Rigs" already listed and a board
    // of three "The Hive" and two "The Pack", the result is "Rigs", "The Hive". These additions
    // come last, so earlier choices keep their place at the front.
    for (const auto& [f, c] : counts)
        if (*f != kNeutral && c >= 3 && !out.contains(*f))
            out.append(*f);
    return out;
}

KeywordSet scored_keywords(const QVariant& v)
{
    // The shapes rec::get_string_list accepts, read in place once the type
    // is known, without converting or building a list.
    KeywordSet out = 0;
    // The type test is what makes the cast below valid, because constData() is an untyped pointer.
    // A value of another type, or a list element that is not a string, contributes no keyword.
    if (v.typeId() == QMetaType::QStringList) {
        for (const QString& kw : *static_cast<const QStringList*>(v.constData()))
            out |= keyword_bit(kw);
    } else if (v.typeId() == QMetaType::QVariantList) {
        for (const QVariant& e : *static_cast<const QVariantList*>(v.constData()))
            if (e.typeId() == QMetaType::QString)
                out |= keyword_bit(*static_cast<const QString*>(e.constData()));
    }
    return out;
}

KeywordSet scored_keywords(const CardRecord& r)
{
    const auto it = r.constFind(QStringLiteral("keywords"));
    return it == r.constEnd() ? 0 : scored_keywords(it.value());
}

// The values set here remain for keys the record lacks, so a card without "tier" counts as tier 1
// and one without stats as 0/0.
CardFacts::CardFacts(const CardRecord& r) : tier(1), atk(0), hp(0), keywords(0)
{
    // One walk over the record instead of a look-up per field: every look-up
    // compares several keys in full, the walk mostly compares key lengths.
    // Each field is read as rec::id, rec::tier, atk, hp and rec::keywords
    // read it; the faction as rec::get_string reads it, with "" when missing.
    for (auto it = r.constBegin(); it != r.constEnd(); ++it) {
        const QString& key = it.key();
        const QVariant& v = it.value();
        if (key == QLatin1String("id")) {
            if (v.typeId() == QMetaType::QString)
                id = v.toString();
        } else if (key == QLatin1String("faction")) {
            // The flag keeps a faction that is an empty text apart from one that is not text at
            // all. Both leave `faction` empty, but listed_faction reports only the second as
            // Neutral.
            faction_is_text = v.typeId() == QMetaType::QString;
            if (faction_is_text)
                faction = v.toString();
        } else if (key == QLatin1String("tier")) {
            rec::to_whole(v, &tier);
        } else if (key == QLatin1String("attack")) {
            rec::to_whole(v, &atk);
        } else if (key == QLatin1String("health")) {
            rec::to_whole(v, &hp);
        } else if (key == QLatin1String("keywords")) {
            keywords = scored_keywords(v);
        }
    }
}

const QString& CardFacts::listed_faction() const
{
    // Used for counting units. The scoring of a card reads `faction` itself, so a card whose
    // faction is not text counts as Neutral on the board yet misses the Neutral point in
    // power_weighted. The reference lasts no longer than this object unless it is the Neutral
    // constant.
    return faction_is_text ? faction : kNeutral;
}

void CardFacts::add_stats(int a, int h)
{
    // This changes the facts alone; the card record they were read from keeps its old stats, so
    // the caller has to keep the two in step.
    atk += a;
    hp += h;
}

QList<CardFacts> facts_of(const CardList& cards)
{
    // One entry per record in the same order, so an index into the facts is also the index of the
    // card.
    QList<CardFacts> out;
    out.reserve(cards.size());
    for (const CardRecord& r : cards)
        out.append(CardFacts(r));
    return out;
}

PowerWeights::PowerWeights(const QVariantMap& personality)
{
    // Aggression has a floor of 0.3 but no ceiling here. At the default 0.5 attack weighs 1.1 and
    // health 0.9; at the floor they weigh 0.98 and 1.02, so even a passive AI values attack almost
    // as much as health.
    const double a = std::max(rec::get_double(personality, QStringLiteral("aggression"), 0.5), 0.3);
    atk_weight = lerp(0.8, 1.4, a);
    hp_weight = lerp(1.2, 0.6, a);
    synergy = rec::get_double(personality, QStringLiteral("synergy_weight"), 1.0);
    // The ai:: prefix is needed: inside this constructor the plain name means the member being
    // assigned, not the function.
    preferred = ai::preferred(personality);
    dreams = dream_cards(personality);
    archetype = rec::get_string(personality, QStringLiteral("archetype"));
    // Without a stored "_round" the round is 1, which keeps the late-round growth of the
    // off-faction penalty switched off.
    round = rec::get_int(personality, QStringLiteral("_round"), 1);
}

int power_weighted(const CardFacts& card, const QString& dominant, const PowerWeights& weights)
{
    const double s = weights.synergy;
    const QString& faction = card.faction;

    // Each weighted part is cut to a whole number on its own before it is added. With aggression
    // 0.5 and synergy 1, a 4/3 card of tier 2 gets 4.4 + 2.7 = 7.1, so 7, then 2 for its tier;
    // being both dominant and preferred adds 4 and 2, making 15 before keywords.
    int power = trunc_int(card.atk * weights.atk_weight + card.hp * weights.hp_weight);
    power += card.tier;
    if (!dominant.isEmpty() && faction == dominant)
        power += trunc_int(4.0 * s);
    else if (faction == kNeutral)
        power += 1;
    // This is added on top of the dominant bonus, and it also softens the off-faction penalty
    // below.
    const bool in_pref = weights.preferred.contains(faction);
    if (in_pref)
        power += trunc_int(2.0 * s);
    power += keyword_value(card.keywords);

    // The penalty needs a known dominant faction, and spares Neutral cards and cards with no
    // faction text.
    if (!dominant.isEmpty() && faction != dominant && faction != kNeutral && !faction.isEmpty()) {
        // At synergy 1 a preferred card's penalty of 2 just cancels its bonus of 2, while another
        // faction loses 3. After round 5 the penalty grows by 8% of its base per round: in round
        // 10 the factor is 1.4, so 3 becomes 4.2, cut to 4, and 2 becomes 2.8, cut back to 2.
        int penalty = in_pref ? 2 : trunc_int(3.0 * s);
        if (weights.round > 5)
            penalty = trunc_int(penalty * (1.0 + (weights.round - 5) * 0.08));
        power -= penalty;
    }
    if (weights.dreams.contains(card.id))
        power += 12;
    power += archetype_bonus(card, weights.archetype);
    return power;
}

int archetype_bonus(const CardFacts& card, const QString& archetype)
{
    if (archetype.isEmpty())
        return 0;
    const QString& id = card.id;
    const KeywordSet kws = card.keywords;
    const QString& faction = card.faction;
    auto id_in = [&id](std::initializer_list<const char*> ids) {
        for (const char* x : ids)
            if (id == QLatin1String(x))
                return true;
        return false;
    };
    auto kw = [kws](ScoredKeyword k) { return (kws & k) != 0; };
    // Matches within one archetype add up: under "brew_engine", alch_006 with the Brew keyword
    // earns 6 + 10 = 16. An archetype that matches no branch leaves 0.
    int bonus = 0;
    if (archetype == QLatin1String("brew_engine")) {
        if (kw(kBrew)) bonus += 6;
        if (id_in({"alch_003", "alch_008"})) bonus += 5;
        if (id_in({"alch_006"})) bonus += 10;
        if (id_in({"alch_013", "alch_016"})) bonus += 8;
    } else if (archetype == QLatin1String("death_trigger")) {
        // One bonus for either keyword; a card with both still gets 4. The "rig_armor" branch
        // differs, as Plating and Overdrive there pay separately, 7 together.
        if (kw(kLastStand) || kw(kHatch)) bonus += 4;
        if (id_in({"feral_006", "feral_012", "feral_016", "bloom_013"})) bonus += 6;
        if (id_in({"feral_007", "feral_011"})) bonus += 3;
    } else if (archetype == QLatin1String("swarm_flood")) {
        if (kw(kHatch)) bonus += 5;
        if (id_in({"swarm_003", "swarm_009", "swarm_013", "swarm_016"})) bonus += 6;
        if (faction == QLatin1String("The Hive")) bonus += 2;
    } else if (archetype == QLatin1String("glacier_control")) {
        if (kw(kFrostbite)) bonus += 3;
        if (id_in({"glacier_010", "glacier_011", "glacier_014", "glacier_015"})) bonus += 6;
        if (faction == QLatin1String("The Thaw")) bonus += 2;
    } else if (archetype == QLatin1String("volt_aggro")) {
        if (kw(kSurge)) bonus += 4;
        if (id_in({"volt_013", "volt_014", "volt_016"})) bonus += 6;
        if (faction == QLatin1String("The Drift")) bonus += 2;
    } else if (archetype == QLatin1String("rig_armor")) {
        if (kw(kPlating)) bonus += 3;
        if (kw(kOverdrive)) bonus += 4;
        if (id_in({"rig_013", "rig_015", "rig_016"})) bonus += 6;
        if (id_in({"rig_006"})) bonus += 4;
    } else if (archetype == QLatin1String("aura_position")) {
        if (kw(kAura)) bonus += 5;
        if (id_in({"amp_009", "amp_012", "amp_013", "amp_014"})) bonus += 6;
        if (faction == QLatin1String("The Parish")) bonus += 2;
    } else if (archetype == QLatin1String("economy")) {
        if (id_in({"syndicate_009", "syndicate_010", "syndicate_016"})) bonus += 6;
        if (id_in({"syndicate_015"})) bonus += 8;
        if (faction == QLatin1String("Syndicate")) bonus += 2;
    }
    return bonus;
}

BoardKeywords::BoardKeywords(const QList<CardFacts>& board) : _units(int(board.size()))
{
    for (const CardFacts& u : board) {
        const KeywordSet kws = u.keywords;
        // Slot i counts the units whose set has bit i, the same numbering that count() recovers
        // from a keyword.
        for (std::size_t bit = 0; bit < _counts.size(); ++bit)
            if (kws & (1u << bit))
                ++_counts[bit];
    }
}

int BoardKeywords::count(ScoredKeyword kw) const
{
    // The number of trailing zeros turns a one-bit keyword into its slot. The argument must have
    // exactly one bit set: a combination would read the slot of its lowest bit, and 0 would give
    // 32, past the counters.
    return _counts[std::size_t(std::countr_zero(quint32(kw)))];
}

int BoardKeywords::synergy_bonus(KeywordSet own) const
{
    // The board is taken as it stands, so a card that is already on it also counts itself as a
    // partner.
    const int n = _units;
    auto c = [this](ScoredKeyword kw) { return count(kw); };
    int bonus = 0;
    if (own & kPlating) bonus += 2 * c(kOverdrive);
    if (own & kOverdrive) bonus += 2 * c(kPlating);
    if (own & kFrostbite) bonus += 2 * c(kFrostbite);
    if (own & kBrew) bonus += std::min(n, 5);
    // Last Stand and Hatch feed each other at half the rate of their own kind. On a board with two
    // Last Stand and one Hatch, a Last Stand card gets 2 * 2 + 1 = 5, and a card with both gets 5
    // + 2 * 1 + 2 = 9.
    if (own & kLastStand) bonus += 2 * c(kLastStand) + c(kHatch);
    if (own & kHatch) bonus += 2 * c(kHatch) + c(kLastStand);
    if (own & kAura) bonus += std::min(n, 5);
    // Guard is worth more the fewer units have it: five units with one Guard give 4, and a board
    // made up of Guards gives 0.
    if (own & kGuard) bonus += n - c(kGuard);
    if (own & kCompost) bonus += 2 * c(kCompost);
    if (own & kPoison) bonus += 3;
    if (own & kSurge) bonus += c(kSurge);
    if (own & kWager) bonus += 2 * c(kWager);
    if (own & kCamouflage) bonus += 1;
    // The cap keeps a card with many keywords on a full board from drowning out its stats and
    // faction in the total.
    return std::min(bonus, 15);
}

Scorer::Scorer(const PlayerState& player, const MatchManager& match)
    : Scorer(facts_of(player.board), facts_of(player.hand), PowerWeights(player.personality), player.workshop_level,
             match)
{
}

// The hand serves only to find the dominant faction; every later count is against the board. The
// dominant faction is worked out from the parameters, not the members, so it does not depend on
// the order in which members are initialised.
Scorer::Scorer(const QList<CardFacts>& board, const QList<CardFacts>& hand, const PowerWeights& weights,
               int workshop_level, const MatchManager& match)
    : _board(board),
      _weights(weights),
      _keywords(board),
      _workshop_level(workshop_level),
      _dominant(dominant_of(board, hand, weights.preferred, match))
{
}

int Scorer::score(const CardFacts& card) const
{
    // The base is power() plus the keyword synergy; what follows adds how the card fits the
    // board's factions and the workshop level.
    int score = power_weighted(card, _dominant, _weights) + _keywords.synergy_bonus(card.keywords);

    const QString& faction = card.faction;
    const double s = _weights.synergy;
    const int n = int(_board.size());
    if (!faction.isEmpty() && faction != kNeutral) {
        const int f = int(std::count_if(_board.cbegin(), _board.cend(),
                                        [&faction](const CardFacts& u) { return u.listed_faction() == faction; }));
        score += f;
        // While the board has at most two units, a preferred faction gets an extra push to set a
        // direction. From three units on, the share test below takes over, so the two bonuses
        // never meet.
        if (n <= 2 && _weights.preferred.contains(faction))
            score += trunc_int(5.0 * s);
        // Half the board is enough. With two of four units in the card's dominant faction at
        // synergy 1, the card gains 2 for the count and 3 here. Testing n first also keeps the
        // division away from an empty board.
        if (n >= 3 && faction == _dominant && double(f) / double(n) >= 0.5)
            score += trunc_int(3.0 * s);
    }
    const int sum = card.atk + card.hp;
    // The bonus starts with a jump: a stat sum of 10 adds nothing, while 11 adds 3.3, cut to 3.
    if (sum > 10)
        score += trunc_int(0.3 * sum);
    const int w = _workshop_level;
    // One tier below the workshop is free; each further tier costs 3. At workshop level 5 a tier 4
    // card loses nothing, tier 3 loses 3 and tier 2 loses 6.
    if (card.tier < w - 1)
        score -= 3 * (w - card.tier - 1);
    return score;
}

int Scorer::power(const CardFacts& card) const
{
    return power_weighted(card, _dominant, _weights);
}

double Scorer::avg_board_power() const
{
    // The average is worked out on first use and then kept, including the 0.0 of an empty board.
    // It uses power(), not score(), so compare it with power() values; the synergy and board-fit
    // parts are not in it.
    if (!_avg) {
        if (_board.isEmpty()) {
            _avg = 0.0;
        } else {
            double total = 0.0;
            for (const CardFacts& u : _board)
                total += power(u);
            _avg = total / double(_board.size());
        }
    }
    return *_avg;
}

} // namespace ai

int AIController::_card_power_weighted(const CardRecord& card, const QString& dominant,
                                       const QVariantMap& personality)
{
    return ai::power_weighted(ai::CardFacts(card), dominant, ai::PowerWeights(personality));
}

int AIController::_archetype_bonus(const CardRecord& card, const QString& archetype)
{
    return ai::archetype_bonus(ai::CardFacts(card), archetype);
}

int AIController::_board_synergy_bonus(const CardRecord& card, const PlayerState& player)
{
    return ai::BoardKeywords(ai::facts_of(player.board)).synergy_bonus(ai::scored_keywords(card));
}

int AIController::_card_score_contextual(const CardRecord& card, const PlayerState& player,
                                         const MatchManager& match)
{
    // Each call reads the whole board, hand and personality again. A loop over many cards against
    // an unchanged player should build one Scorer and reuse it.
    return ai::Scorer(player, match).score(card);
}

double AIController::_avg_board_power(const PlayerState& player, const MatchManager& match)
{
    return ai::Scorer(player, match).avg_board_power();
}

int AIController::_score_spell(const CardRecord& spell, const PlayerState& player)
{
    const QString id = rec::id(spell);
    // Being a dream spell starts the score at 15, whatever the id; an id with no rule below keeps
    // just that start value.
    const bool dream = ai::dream_spells(player.personality).contains(id);
    const int b = int(player.board.size());
    auto board_has_faction = [&player](const char* f) {
        return std::any_of(player.board.cbegin(), player.board.cend(),
                           [f](const CardRecord& u) { return rec::faction(u) == QLatin1String(f); });
    };

    int score = dream ? 15 : 0;
    // The rules depend on the player's state as well as the id: this one pays nothing at 15 health
    // or less, and spell_006 nothing once seven units are on the board.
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
    // A spell costing 3 or more is marked down unless 3 scrap would remain after it. At cost 3,
    // holding 5 scrap loses 5 points and holding 6 loses none; cheaper spells skip the test.
    if (cost >= 3 && player.current_scrap < cost + 3)
        score -= 5;
    const int t = player._spell_history.value(id, 0);
    if (t > 0) {
        // Repeats cost more each time, while the extra cut for a dream spell shrinks by
        // whole-number division: a stored count of 1 takes 4 + 7 = 11, 2 takes 8 + 3 = 11 and 3
        // takes 12 + 2 = 14. The t > 0 test keeps the division from dividing by zero, and the
        // result may be negative.
        score -= 4 * t;
        if (dream)
            score -= 7 / t;
    }
    return score;
}

bool AIController::_is_card_buffed(const CardRecord& card)
{
    return ai::is_buffed(ai::CardFacts(card));
}

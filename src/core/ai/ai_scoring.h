#pragma once
// Small readers the AI's scores and steps share. The AI reads its records
// with its own defaults: a missing attack or health counts 0, a missing
// faction "" (a card's own faction in the scores) and a missing tier 1.
// Interpolation is a + (b - a) * w in double precision, unclamped, and whole
// numbers come from truncation toward zero.

#include "core/cards/card_record.h"

#include <QStringList>
#include <QVariantMap>
#include <array>
#include <cmath>
#include <optional>

struct PlayerState;
class MatchManager;

namespace ai {

inline double lerp(double a, double b, double w) { return a + (b - a) * w; }
inline int trunc_int(double v) { return int(std::trunc(v)); }

inline int atk(const CardRecord& r) { return rec::get_int(r, QStringLiteral("attack"), 0); }
inline int hp(const CardRecord& r) { return rec::get_int(r, QStringLiteral("health"), 0); }
inline int stat_sum(const CardRecord& r) { return atk(r) + hp(r); }
inline bool has_keyword(const CardRecord& r, const QString& kw) { return rec::keywords(r).contains(kw); }
inline bool is_spell_record(const CardRecord& r) { return rec::get_bool(r, QStringLiteral("_is_spell")); }

// The preferred factions P: `_effective_preferred` when present, else
// `preferred_factions`.
QStringList preferred(const QVariantMap& personality);
QStringList dream_cards(const QVariantMap& personality);
QStringList dream_spells(const QVariantMap& personality);

// A card's name in the log tokens: `card_name`, else `name`, else "?".
QString card_label(const CardRecord& r);

// The keywords any score reads, as a set of bits; every other keyword is
// worth nothing to the scores.
enum ScoredKeyword : quint32 {
    kGuard = 1u << 0, kSurge = 1u << 1, kPlating = 1u << 2, kPoison = 1u << 3, kLastStand = 1u << 4,
    kHatch = 1u << 5, kAura = 1u << 6, kOverdrive = 1u << 7, kCamouflage = 1u << 8, kCompost = 1u << 9,
    kBrew = 1u << 10, kFrostbite = 1u << 11, kWager = 1u << 12,
};
using KeywordSet = quint32;
// The bit of one keyword; 0 for a keyword no score reads.
KeywordSet keyword_bit(const QString& kw);
// The scored keywords of a `keywords` value, read as rec::keywords reads it.
KeywordSet scored_keywords(const QVariant& keywords);
KeywordSet scored_keywords(const CardRecord& r);

// The fields of one card that the AI's scores and steps read, each read
// once.
struct CardFacts
{
    explicit CardFacts(const CardRecord& r);
    QString id;
    QString faction; // the card's own faction in the scores: "" when missing
    bool faction_is_text = false;
    int tier;
    int atk;
    int hp;
    KeywordSet keywords;

    // The faction as rec::faction reads it: "Neutral" when missing.
    const QString& listed_faction() const;
    int stat_sum() const { return atk + hp; }
    // The record's stats change by (a, h), as ai::add_stats changes them.
    void add_stats(int a, int h);
};
QList<CardFacts> facts_of(const CardList& cards);

// AIController::_is_card_buffed for a card with these facts.
bool is_buffed(const CardFacts& card);

// AIController::_get_effective_preferred for a personality and the facts of
// the board units.
QStringList effective_preferred(const QVariantMap& personality, const QList<CardFacts>& board,
                                const MatchManager& match);

// The personality's part of the weighted power.
struct PowerWeights
{
    explicit PowerWeights(const QVariantMap& personality);
    double atk_weight;
    double hp_weight;
    double synergy;
    QStringList preferred;
    QStringList dreams;
    QString archetype;
    int round;
};

int power_weighted(const CardFacts& card, const QString& dominant, const PowerWeights& weights);
int archetype_bonus(const CardFacts& card, const QString& archetype);

// How many board units carry each keyword the synergy bonus counts.
class BoardKeywords
{
public:
    explicit BoardKeywords(const QList<CardFacts>& board);
    int synergy_bonus(KeywordSet own) const;

private:
    int count(ScoredKeyword kw) const;
    std::array<int, 13> _counts{}; // units with each keyword, by bit
    int _units = 0;
};

// The scores of cards against one player as the player stands: the
// personality, the dominant faction and the board's factions and keywords
// are read once, so scoring every offer of a shop does not re-read the
// whole board and personality for each. It holds for as long as the board,
// hand and personality stay as they were; a step that changes them makes a
// new one. The results are those of the AIController scores of the same
// name.
class Scorer
{
public:
    Scorer(const PlayerState& player, const MatchManager& match);
    // From facts the caller already holds: those of the board and hand
    // units, in list order.
    Scorer(const QList<CardFacts>& board, const QList<CardFacts>& hand, const PowerWeights& weights,
           int workshop_level, const MatchManager& match);
    // AIController::_card_score_contextual.
    int score(const CardRecord& card) const { return score(CardFacts(card)); }
    int score(const CardFacts& card) const;
    // AIController::_card_power_weighted with the dominant faction.
    int power(const CardFacts& card) const;
    // AIController::_avg_board_power (worked out on first use).
    double avg_board_power() const;
    const QString& dominant() const { return _dominant; }

private:
    QList<CardFacts> _board;
    PowerWeights _weights;
    BoardKeywords _keywords;
    int _workshop_level;
    QString _dominant;
    mutable std::optional<double> _avg;
};

} // namespace ai

#pragma once
// Card records: the plain key/value dictionaries that travel through the whole
// game (card file, shops, hands, boards, snapshots, server frames). Readers
// never trust a record's shape: every field is read with a type check and a
// default, and numbers that mean tiers, stats, counts or prices are whole
// numbers by truncation toward zero.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

using CardRecord = QVariantMap;
using CardList = QList<CardRecord>;

namespace rec {

// Whole number under `key`, truncated toward zero; `fallback` when the key is
// missing or not a number (a numeric text does not count).
int get_int(const QVariantMap& r, const QString& key, int fallback = 0);
double get_double(const QVariantMap& r, const QString& key, double fallback = 0.0);
bool get_bool(const QVariantMap& r, const QString& key, bool fallback = false);
QString get_string(const QVariantMap& r, const QString& key, const QString& fallback = {});
// A list of texts; non-text entries are skipped. `fallback` when not a list.
QStringList get_string_list(const QVariantMap& r, const QString& key,
                            const QStringList& fallback = {});
QVariantList get_list(const QVariantMap& r, const QString& key);
QVariantMap get_map(const QVariantMap& r, const QString& key);

// Whole-number view of any numeric variant (truncation toward zero).
bool to_whole(const QVariant& v, int* out);

// The ranges of a card's numbers. No card reaches a stat of a million in
// play (buffs stop there), so a number beyond it is the server's mistake;
// within these bounds the sums and doublings of the rules and the AI stay
// far from the integer limits. The catalogue brings every record it stores
// into the ranges of play (`bound_numbers`); the readers below hold any
// other record (a server frame, a snapshot) to the safe range.
inline constexpr int STAT_MAX = 1000000;
inline constexpr int COST_MAX = 100;
inline constexpr int TIER_MIN = 1;
inline constexpr int TIER_MAX = 6;
inline int bound_safe(int v) { return v < -STAT_MAX ? -STAT_MAX : (v > STAT_MAX ? STAT_MAX : v); }
inline int bound_tier(int v) { return v < TIER_MIN ? TIER_MIN : (v > TIER_MAX ? TIER_MAX : v); }
inline int bound_cost(int v) { return v < 0 ? 0 : (v > COST_MAX ? COST_MAX : v); }
// A stat after a change, held within -STAT_MAX..STAT_MAX so repeated buffs
// (or debuffs) never overflow.
inline int stat_add(int stat, long long change)
{
    const long long v = (long long)stat + change;
    return int(v < -STAT_MAX ? -STAT_MAX : (v > STAT_MAX ? STAT_MAX : v));
}

// The card numbers of `r` brought into the ranges of play where present
// and numeric (attack and health -STAT_MAX..STAT_MAX, tier 1..6, cost
// 0..COST_MAX); other values stay for the readers to default.
void bound_numbers(CardRecord& r);

// The readers' defaults of the card file, numbers within the safe range.
inline QString id(const CardRecord& r) { return get_string(r, QStringLiteral("id")); }
inline QString name(const CardRecord& r) { return get_string(r, QStringLiteral("name")); }
QString faction(const CardRecord& r);   // "Neutral" when missing
int tier(const CardRecord& r);          // 1 when missing
inline int attack(const CardRecord& r) { return bound_safe(get_int(r, QStringLiteral("attack"), 0)); }
inline int health(const CardRecord& r) { return bound_safe(get_int(r, QStringLiteral("health"), 1)); }
inline QStringList keywords(const CardRecord& r) { return get_string_list(r, QStringLiteral("keywords")); }
inline QString ability_text(const CardRecord& r) { return get_string(r, QStringLiteral("ability_text")); }
int cost(const CardRecord& r);          // 0 when missing; never negative

// The fields a unit is set up from, read as the readers above read them.
struct CardFields
{
    QString id, name;
    QString faction = QStringLiteral("Neutral");
    int tier = 1;
    QString ability_text;
    std::optional<QStringList> keywords; // none when the record has no "keywords"
    int attack = 0;
    int health = 1;
};
CardFields card_fields(const CardRecord& r);

// Card ids that may become file names or URL paths: a lower-case prefix of
// letters, an underscore and digits ("rig_009", "spell_013", "art_011"),
// or one of the named brews.
bool is_valid_card_id(const QString& id);

} // namespace rec

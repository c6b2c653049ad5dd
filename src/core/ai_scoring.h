#pragma once
// Small readers the AI's scores and steps share. The AI reads its records
// with its own defaults: a missing attack or health counts 0, a missing
// faction "" (a card's own faction in the scores) and a missing tier 1.
// Interpolation is a + (b - a) * w in double precision, unclamped, and whole
// numbers come from truncation toward zero.

#include "core/card_record.h"

#include <QStringList>
#include <QVariantMap>
#include <cmath>

namespace ai {

inline double lerp(double a, double b, double w) { return a + (b - a) * w; }
inline int trunc_int(double v) { return int(std::trunc(v)); }

inline int atk(const CardRecord& r) { return rec::get_int(r, QStringLiteral("attack"), 0); }
inline int hp(const CardRecord& r) { return rec::get_int(r, QStringLiteral("health"), 0); }
inline int stat_sum(const CardRecord& r) { return atk(r) + hp(r); }
// The card's own faction as the scores read it ("" when missing).
inline QString own_faction(const CardRecord& r) { return rec::get_string(r, QStringLiteral("faction")); }
inline bool has_keyword(const CardRecord& r, const QString& kw) { return rec::keywords(r).contains(kw); }
inline bool is_spell_record(const CardRecord& r) { return rec::get_bool(r, QStringLiteral("_is_spell")); }

// The preferred factions P: `_effective_preferred` when present, else
// `preferred_factions`.
QStringList preferred(const QVariantMap& personality);
QStringList dream_cards(const QVariantMap& personality);
QStringList dream_spells(const QVariantMap& personality);

// AIController::_is_card_buffed for every card of a list, with one pass over
// the catalogue instead of one look-up per card.
QList<bool> buffed_flags(const CardList& cards);

// A card's name in the log tokens: `card_name`, else `name`, else "?".
QString card_label(const CardRecord& r);

} // namespace ai

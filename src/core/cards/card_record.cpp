/*
 * Reads values out of loosely typed records by checking the stored type and falling back to a
 * default, without parsing text as numbers. The keyed readers look up one field each, while
 * card_fields walks the record once; both use the same helpers for whole numbers, texts and text
 * lists, so they agree on a given value. bound_numbers is the one function here that changes a
 * record.
 */
#include "core/cards/card_record.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace rec {

// Returns false and leaves `out` untouched for anything that isn't a finite number, booleans and
// numeric texts included. Otherwise it truncates and saturates: 3.9 gives 3, -3.9 gives -3 and
// 5e12 gives 2147483647.
bool to_whole(const QVariant& v, int* out)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        // Most numbers of a record; read as they are, with no conversion.
        *out = v.value<int>();
        return true;
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        const qlonglong n = v.toLongLong();
        *out = int(std::clamp<qlonglong>(n, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max()));
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // NaN and infinities have no whole-number value, so the caller's fallback applies.
        if (!std::isfinite(d))
            return false;
        // The clamp happens while the value is still a double, since converting an out-of-range
        // double to int is undefined.
        const double t = std::trunc(d);
        *out = int(std::clamp(t, double(std::numeric_limits<int>::min()),
                              double(std::numeric_limits<int>::max())));
        return true;
    }
    default:
        return false;
    }
}

namespace {

// The readers' rules for one value, shared by the keyed readers and by
// `card_fields`.
int int_or(const QVariant& v, int fallback)
{
    int n = 0;
    return to_whole(v, &n) ? n : fallback;
}

QString string_or(const QVariant& v, const QString& fallback)
{
    // No conversion is tried: a number stored under a text field yields the fallback, not its
    // digits.
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

QStringList string_list_or(const QVariant& v, const QStringList& fallback)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        return fallback;
    // Lists parsed from JSON arrive as QVariantList. A list of "Guard" and 3 gives just "Guard"; a
    // list without texts gives an empty list, not the fallback.
    QStringList out;
    for (const QVariant& e : v.toList())
        if (e.typeId() == QMetaType::QString)
            out.append(e.toString());
    return out;
}

// True when a record's key is exactly the field name `name`. The key is
// compared in place, one character after the other: a call into the string
// library per key and field costs more than the compare itself.
template <qsizetype N>
bool is_key(const QString& key, const char (&name)[N])
{
    // N counts the literal's closing zero, so "id" has N = 3 and matches keys of length 2. Field
    // names must be plain ASCII, as each char is compared with one UTF-16 unit.
    if (key.size() != N - 1)
        return false;
    const QChar* k = key.constData();
    for (qsizetype i = 0; i < N - 1; ++i)
        if (k[i].unicode() != char16_t(name[i]))
            return false;
    return true;
}

} // namespace

int get_int(const QVariantMap& r, const QString& key, int fallback)
{
    const auto it = r.constFind(key);
    return it == r.constEnd() ? fallback : int_or(it.value(), fallback);
}

double get_double(const QVariantMap& r, const QString& key, double fallback)
{
    const auto it = r.constFind(key);
    if (it == r.constEnd())
        return fallback;
    switch (it.value().typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = it.value().toDouble();
        return std::isfinite(d) ? d : fallback;
    }
    default:
        return fallback;
    }
}

bool get_bool(const QVariantMap& r, const QString& key, bool fallback)
{
    const auto it = r.constFind(key);
    if (it == r.constEnd() || it.value().typeId() != QMetaType::Bool)
        return fallback;
    return it.value().toBool();
}

QString get_string(const QVariantMap& r, const QString& key, const QString& fallback)
{
    const auto it = r.constFind(key);
    return it == r.constEnd() ? fallback : string_or(it.value(), fallback);
}

QStringList get_string_list(const QVariantMap& r, const QString& key, const QStringList& fallback)
{
    const auto it = r.constFind(key);
    return it == r.constEnd() ? fallback : string_list_or(it.value(), fallback);
}

QVariantList get_list(const QVariantMap& r, const QString& key)
{
    const auto it = r.constFind(key);
    if (it == r.constEnd())
        return {};
    if (it.value().typeId() == QMetaType::QVariantList)
        return it.value().toList();
    // Wraps each text in a variant so callers get one list type whichever way the record stored
    // it.
    if (it.value().typeId() == QMetaType::QStringList) {
        QVariantList out;
        for (const QString& s : it.value().toStringList())
            out.append(s);
        return out;
    }
    return {};
}

QVariantMap get_map(const QVariantMap& r, const QString& key)
{
    const auto it = r.constFind(key);
    if (it == r.constEnd() || it.value().typeId() != QMetaType::QVariantMap)
        return {};
    return it.value().toMap();
}

QString faction(const CardRecord& r)
{
    return get_string(r, QStringLiteral("faction"), QStringLiteral("Neutral"));
}

int tier(const CardRecord& r)
{
    return bound_safe(get_int(r, QStringLiteral("tier"), 1));
}

void bound_numbers(CardRecord& r)
{
    // Looks up one key, converts it and writes back only when the stored type isn't int or the
    // value was out of range. Missing keys are not added. A tier of 3.7 becomes the int 3, a tier
    // of 9 becomes 6 and a cost of -2 becomes 0.
    const auto bound = [&r](const QString& key, int (*to_range)(int)) {
        const auto it = r.find(key);
        int n = 0;
        if (it != r.end() && to_whole(it.value(), &n)) {
            const int b = to_range(n);
            if (it.value().typeId() != QMetaType::Int || b != n)
                it.value() = b;
        }
    };
    bound(QStringLiteral("attack"), bound_safe);
    bound(QStringLiteral("health"), bound_safe);
    bound(QStringLiteral("tier"), bound_tier);
    bound(QStringLiteral("cost"), bound_cost);
}

CardFields card_fields(const CardRecord& r)
{
    // One walk over the record instead of one search per field: every
    // unit of a fight is set up from its record.
    CardFields f;
    // A field that is missing or of the wrong type keeps the default from CardFields. Keywords
    // differ: a present key that isn't a list still sets the optional, to an empty list, so only
    // an absent key leaves it unset. A new field must be read here exactly as its keyed reader
    // reads it.
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        const QString& key = it.key();
        const QVariant& v = it.value();
        if (is_key(key, "id"))
            f.id = string_or(v, {});
        else if (is_key(key, "name"))
            f.name = string_or(v, {});
        else if (is_key(key, "faction"))
            f.faction = string_or(v, f.faction);
        else if (is_key(key, "tier"))
            f.tier = bound_safe(int_or(v, f.tier));
        else if (is_key(key, "ability_text"))
            f.ability_text = string_or(v, {});
        else if (is_key(key, "keywords"))
            f.keywords = string_list_or(v, {});
        else if (is_key(key, "attack"))
            f.attack = bound_safe(int_or(v, f.attack));
        else if (is_key(key, "health"))
            f.health = bound_safe(int_or(v, f.health));
    }
    return f;
}

int cost(const CardRecord& r)
{
    // The upper limit is STAT_MAX, not COST_MAX, so a record that never went through bound_numbers
    // can report a cost of 500.
    return std::clamp(get_int(r, QStringLiteral("cost"), 0), 0, STAT_MAX);
}

bool is_valid_card_id(const QString& id)
{
    // Anchored to the whole text: a plain "$" would also match before a
    // final line feed, letting "rig_001\n" through into a file name.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:[a-z]+_[0-9]{1,4}|brew_[a-z]+)")));
    // Checks the form only, not that such a card exists: "rig_009" passes, while "rig_00009" with
    // five digits and "Rig_009" fail.
    return id.size() <= 32 && pattern.match(id).hasMatch();
}

} // namespace rec

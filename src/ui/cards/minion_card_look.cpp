/*
 * Translates a minion card's state into colours, sizes and names for drawing, without drawing
 * anything itself. Most functions depend on their arguments alone, with fixed tables built on
 * first use; foil also asks the current world for its palette. Where several states apply at once,
 * two schemes are in use: border, holo and keyword_icon let the first match win, so their order is
 * a priority, while the tints multiply all active colours together. status_key packs the status
 * values into one object.
 */
#include "ui/cards/minion_card_look.h"

#include "core/cards/minion_card.h"
#include "core/world.h"
#include "services/colors.h"

#include <QMap>
#include <algorithm>

namespace MinionCardLook {

// Clamped, so extreme board heights shrink a card to no less than a quarter and enlarge it to at
// most 1.8 times.
double fit_scale() { return std::clamp(BOARD_HEIGHT / NATIVE_HEIGHT, 0.25, 1.8); }

FactionPalette faction_palette(const QString& faction)
{
    static const QMap<QString, FactionPalette> table = {
        {QStringLiteral("The Pack"), {QColor("#e07a3a"), QColor("#a04a18")}},
        {QStringLiteral("The Parish"), {QColor("#e8c266"), QColor("#a08038")}},
        {QStringLiteral("Syndicate"), {QColor("#e0a830"), QColor("#9a7018")}},
        {QStringLiteral("The Apothecaries"), {QColor("#e84890"), QColor("#a02058")}},
        {QStringLiteral("The Thaw"), {QColor("#a8c8e8"), QColor("#5a78a0")}},
        {QStringLiteral("The Grove"), {QColor("#88c060"), QColor("#406820")}},
        {QStringLiteral("The Hive"), {QColor("#9a40c8"), QColor("#5a1880")}},
        {QStringLiteral("Rigs"), {QColor("#9aa6b0"), QColor("#5a6470")}},
        {QStringLiteral("The Drift"), {QColor("#5ad8c8"), QColor("#1a8878")}},
        {QStringLiteral("Neutral"), {QColor("#bfae96"), QColor("#5a4e3e")}},
    };
    // Keys must match exactly, including the leading "The" where there is one; any other string
    // gets the Neutral colours.
    return table.value(faction, table.value(QStringLiteral("Neutral")));
}

QString faction_abbreviation(const QString& faction)
{
    static const QMap<QString, QString> table = {
        {QStringLiteral("The Pack"), QStringLiteral("PCK")},  {QStringLiteral("Syndicate"), QStringLiteral("SYN")},
        {QStringLiteral("Rigs"), QStringLiteral("RIG")},      {QStringLiteral("The Grove"), QStringLiteral("GRV")},
        {QStringLiteral("The Parish"), QStringLiteral("PAR")}, {QStringLiteral("The Thaw"), QStringLiteral("THW")},
        {QStringLiteral("The Hive"), QStringLiteral("HVE")},  {QStringLiteral("The Drift"), QStringLiteral("DRF")},
        {QStringLiteral("The Apothecaries"), QStringLiteral("APO")},
    };
    // Neutral has no entry, so it yields an empty string just like an unknown faction.
    return table.value(faction);
}

QColor mix(const QColor& a, const QColor& b, double amount)
{
    // An amount of 0 gives a and 1 gives b; 0.25 between 0.2 and 0.6 gives 0.3. The amount is not
    // clamped, so callers must keep it within 0 to 1 for the channels to stay in range. Alpha is
    // mixed as well.
    const auto lerp = [amount](double x, double y) { return x + (y - x) * amount; };
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF())), float(lerp(a.greenF(), b.greenF())),
                            float(lerp(a.blueF(), b.blueF())), float(lerp(a.alphaF(), b.alphaF())));
}

TierGrade tier_grade(int tier)
{
    switch (tier) {
    case 4: return {QStringLiteral("brass"), QColor("#7a5a30"), QColor("#a07840")};
    case 5: return {QStringLiteral("silver"), QColor("#787880"), QColor("#9aa0a8")};
    case 6: return {QStringLiteral("gold"), QColor("#8a6a20"), QColor("#d4a54a")};
    // Covers tiers 1 to 3 and also any number outside the known range.
    default: return {QStringLiteral("matte"), QColor("#3a322a"), QColor("#5a4e3e")};
    }
}

QString tier_numeral(int tier)
{
    // The empty first entry lets the tier serve directly as index. The range check below guards
    // at(), so 0 or 7 comes back as plain digits.
    static const QStringList roman{QString(), "I", "II", "III", "IV", "V", "VI"};
    return tier >= 1 && tier <= 6 ? roman.at(tier) : QString::number(tier);
}

NameStyle name_style(const QString& name)
{
    // Longer names get smaller values: 10 characters still give 22, 11 give 19, and from 15 on it
    // is 16. The length counts UTF-16 units, not measured width.
    const auto n = name.size();
    if (n <= 10)
        return {22, 2};
    if (n <= 14)
        return {19, 2};
    return {16, 1};
}

QColor stat_color(Stat stat, int current, int base, int aura_bonus)
{
    if (current > base) {
        // True when the aura alone explains the rise. With base 3 and an aura bonus of 2, a
        // current value of 5 leaves 3 and gets the aura colour; 6 leaves 4, so something else
        // raised it too and it gets green.
        const bool aura_only = aura_bonus > 0 && current - aura_bonus <= base;
        return aura_only ? QColor("#4de6f2") : QColor("#4dff4d");
    }
    // A value below base is red even while an aura bonus is active.
    if (current < base)
        return stat == Stat::Attack ? QColor("#ff4d4d") : QColor("#ff3333");
    return stat == Stat::Attack ? QColor("#d4a130") : QColor("#cc4545");
}

QColor attack_color(const MinionCard& c)
{
    return stat_color(Stat::Attack, c.current_attack, c.base_attack, c.aura_attack_bonus);
}

QColor health_color(const MinionCard& c)
{
    return stat_color(Stat::Health, c.current_health, c.base_health, c.aura_health_bonus);
}

QString status_effect_name(StatusEffect e)
{
    switch (e) {
    case StatusEffect::None: return {};
    case StatusEffect::PlatingSheen: return QStringLiteral("plating sheen");
    case StatusEffect::Frost: return QStringLiteral("frost");
    case StatusEffect::SickMiasma: return QStringLiteral("sick miasma");
    case StatusEffect::PoisonDrip: return QStringLiteral("poison drip");
    case StatusEffect::BurningFlame: return QStringLiteral("burning flame");
    case StatusEffect::CursedViolet: return QStringLiteral("cursed violet");
    case StatusEffect::MarkedTarget: return QStringLiteral("marked target");
    case StatusEffect::DigitalCamouflage: return QStringLiteral("digital camouflage");
    case StatusEffect::Guard: return QStringLiteral("guard effect");
    case StatusEffect::AuraShimmer: return QStringLiteral("aura shimmer");
    }
    // Reached by a value that matches no case; it gives the same empty name as None.
    return {};
}

QColor default_border_color(const QString& faction)
{
    const QColor base(MinionCard::faction_color(faction, QStringLiteral("#555555")));
    // Darkens the faction colour to 45 percent per channel, so #555555 would become roughly
    // #262626. Alpha is not carried over; the result is opaque.
    return QColor::fromRgbF(base.redF() * 0.45f, base.greenF() * 0.45f, base.blueF() * 0.45f);
}

Border border(const MinionCard& c)
{
    struct Row
    {
        bool on;
        const char* color;
        int top;
        int others;
        StatusEffect effect;
    };
    // Row order is priority, because the loop returns at the first active row: a card both plated
    // and frostbitten gets the plating border. Inserting a new status therefore means deciding
    // what it should hide.
    const Row rows[] = {
        {c.has_plating, "#66666e", 2, 2, StatusEffect::PlatingSheen},
        {c.is_frostbitten, "#3373a6", 2, 2, StatusEffect::Frost},
        {c.is_sick, "#598c2e", 2, 2, StatusEffect::SickMiasma},
        {c.has_poison, "#338c1a", 2, 2, StatusEffect::PoisonDrip},
        {c.is_burning, "#a64d1a", 2, 2, StatusEffect::BurningFlame},
        {c.is_cursed, "#73338c", 2, 2, StatusEffect::CursedViolet},
        {c.is_marked, "#a62e26", 2, 2, StatusEffect::MarkedTarget},
        {c.has_camouflage, "#593380", 2, 1, StatusEffect::DigitalCamouflage},
        {c.has_guard(), "#73591f", 2, 2, StatusEffect::Guard},
    };
    for (const Row& r : rows)
        if (r.on)
            return {QColor(QLatin1String(r.color)), r.top, r.others, r.effect};
    // Reached when no status row applies. The aura shimmer is set here, so an Aura card with
    // Guard, for instance, shows the guard effect instead.
    Border b{default_border_color(c.faction), 3, 2, StatusEffect::None};
    if (c.has_keyword(QStringLiteral("Aura")))
        b.effect = StatusEffect::AuraShimmer;
    return b;
}

namespace {
void multiply(QColor& tint, const char* hex)
{
    // Scales each channel by the factor in the hex colour, so a tint can darken but never
    // brighten, and white leaves it unchanged. Alpha is kept, which lets later tints follow a
    // camouflage fade.
    const QColor m{QLatin1String(hex)};
    tint.setRgbF(tint.redF() * m.redF(), tint.greenF() * m.greenF(), tint.blueF() * m.blueF(), tint.alphaF());
}
} // namespace

namespace {
// The tint of the statuses a card can carry in the shop too: frost, poison
// and plating colour it, Camouflage fades it to `camouflage_alpha`.
QColor keyword_status_tint(const MinionCard& c, float camouflage_alpha)
{
    // Starts from white, the neutral value for multiplying. Frost and poison together give red
    // 0.70 * 0.85, about 0.60, so stacked statuses get darker.
    QColor t(Qt::white);
    if (c.is_frostbitten)
        multiply(t, "#b3d9ff");
    if (c.has_poison)
        multiply(t, "#d9ffd9");
    if (c.has_plating)
        multiply(t, "#fff2d9");
    if (c.has_camouflage)
        t.setAlphaF(camouflage_alpha);
    return t;
}
} // namespace

QColor status_tint(const MinionCard& c)
{
    // Adds the remaining statuses on top of the shared ones. The order of the multiplications does
    // not matter beyond rounding.
    QColor t = keyword_status_tint(c, 0.85f);
    if (c.is_sick)
        multiply(t, "#d9ffbf");
    if (c.is_burning)
        multiply(t, "#ffd9b3");
    if (c.is_cursed)
        multiply(t, "#e6bfff");
    if (c.is_marked)
        multiply(t, "#ffccc7");
    return t;
}

// Leaves out sick, burning, cursed and marked, and fades a camouflaged card further than
// status_tint does, to 0.75 instead of 0.85.
QColor resting_tint(const MinionCard& c) { return keyword_status_tint(c, 0.75f); }

bool shows_aura_received(const MinionCard& c)
{
    const bool receives = c.aura_attack_bonus > 0 || c.aura_health_bonus > 0 || c.has_aura_guard || c.is_immune ||
                          c.damage_reduction > 0;
    // A card with the Aura keyword is excluded even if it also receives a bonus from another card.
    return receives && !c.has_keyword(QStringLiteral("Aura"));
}

Holo holo(const MinionCard& c)
{
    // Tier goes before aura: a tier 5 card under an aura keeps the silver at 0.4, while a tier 4
    // card gets the teal at 0.5.
    if (c.tier >= 6)
        return {true, 0.8, QColor("#ffc740")};
    if (c.tier == 5)
        return {true, 0.4, QColor("#b3b8bf")};
    if (shows_aura_received(c))
        return {true, 0.5, QColor("#33d9b3")};
    return {};
}

Foil foil(int tier)
{
    if (tier < 5)
        return {};
    // The palette service gives the tints; fixed equal colours stand in without it.
    const bool service = World::current() && World::current()->find(QStringLiteral("Colors"));
    const auto pick = [service](const char* name, const char* fallback) {
        const QColor c = service ? Colors::named(QLatin1String(name)) : QColor();
        // The fallback also covers a service that returns an invalid colour for the name.
        return c.isValid() ? c : QColor(QLatin1String(fallback));
    };
    if (tier >= 6)
        return {true, pick("brass", "#d4a54a"), pick("copper_hi", "#e09060"), 0.4};
    return {true, pick("taupe", "#a4998a"), pick("bone", "#e8ddc9"), 0.25};
}

QString keyword_icon(const MinionCard& c)
{
    if (c.has_plating)
        return QStringLiteral("Plating");
    // Tests the keyword and not is_frostbitten, so being frozen does not by itself give a card
    // this icon.
    if (c.has_keyword(QStringLiteral("Frostbite")))
        return QStringLiteral("Frostbite");
    if (c.has_poison)
        return QStringLiteral("Poison");
    if (c.has_camouflage)
        return QStringLiteral("Camouflage");
    return {};
}

StatusKey status_key(const MinionCard& c)
{
    StatusKey k;
    int bit = 0;
    // The position in this list fixes each flag's bit: frostbitten is 1, poison 2, plating 4, so a
    // frostbitten, plated card adds 5. Appending at the end keeps the existing bits in place, and
    // with ten flags in use the 16-bit mask has room for six more. The list includes every flag
    // that status_tint reads; one added there belongs here too if the key is to reflect it.
    for (const bool on : {c.is_frostbitten, c.has_poison, c.has_plating, c.has_camouflage, c.has_aura_guard, c.is_immune,
                          c.is_sick, c.is_burning, c.is_cursed, c.is_marked})
        k.flags |= quint16(on ? 1 : 0) << bit++;
    k.keywords = c.keywords;
    k.aura_attack = c.aura_attack_bonus;
    k.aura_health = c.aura_health_bonus;
    k.damage_reduction = c.damage_reduction;
    return k;
}

} // namespace MinionCardLook

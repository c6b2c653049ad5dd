#pragma once
// How a unit's state maps to its face: palette and abbreviation by faction,
// tier gem and finish, name size by length, stat colours, the status tint,
// the border by priority with its status effect, the aura layers and the
// keyword icon. Pure functions of the card's fields, so the face can be
// checked without a screen; MinionCardView paints what they say.

#include <QColor>
#include <QString>
#include <QStringList>

class MinionCard;

namespace MinionCardLook {

// The card template's native size; the zone fit scales it to 210 high.
inline constexpr int NATIVE_WIDTH = 168;
inline constexpr int NATIVE_HEIGHT = 232;
inline constexpr double BOARD_HEIGHT = 210.0;
double fit_scale();

struct FactionPalette
{
    QColor main;
    QColor second;
};
// Unknown factions take the Neutral row.
FactionPalette faction_palette(const QString& faction);
// "" for Neutral and unknown factions: the card then shows no faction tab.
QString faction_abbreviation(const QString& faction);
// `a` moved `amount` (0..1) of the way toward `b`, channel by channel.
QColor mix(const QColor& a, const QColor& b, double amount);

struct TierGrade
{
    QString grade; // "matte", "brass", "silver", "gold"
    QColor ring;
    QColor inner;
    bool operator==(const TierGrade&) const = default;
};
// Tiers outside 1..6 take the tier 1 row.
TierGrade tier_grade(int tier);
// "I".."VI", otherwise the tier as a number.
QString tier_numeral(int tier);

struct NameStyle
{
    int font_size;
    int letter_spacing;
};
NameStyle name_style(const QString& name);

// Colour of a stat number: above base green, or cyan when the gain above
// base comes from auras alone; below base red; at base the resting colour.
enum class Stat { Attack, Health };
QColor stat_color(Stat stat, int current, int base, int aura_bonus);
QColor attack_color(const MinionCard& c);
QColor health_color(const MinionCard& c);

// The status effect layer the card shows (the first matching border row).
enum class StatusEffect {
    None,
    PlatingSheen,
    Frost,
    SickMiasma,
    PoisonDrip,
    BurningFlame,
    CursedViolet,
    MarkedTarget,
    DigitalCamouflage,
    Guard,
    AuraShimmer,
};
QString status_effect_name(StatusEffect e);

struct Border
{
    QColor color;
    int top = 3;
    int others = 2;
    StatusEffect effect = StatusEffect::None;
    bool operator==(const Border&) const = default;
};
QColor default_border_color(const QString& faction);
Border border(const MinionCard& c);

// Tint multiplier of the whole card (alpha is the card's opacity).
QColor status_tint(const MinionCard& c);
// The tint flashes return to: the three common statuses and Camouflage only.
QColor resting_tint(const MinionCard& c);

// The unit receives an aura and carries no Aura keyword of its own.
bool shows_aura_received(const MinionCard& c);

struct Holo
{
    bool visible = false;
    double intensity = 0.0;
    QColor sweep;
    bool operator==(const Holo&) const = default;
};
// Tier 6 gold, tier 5 silver; below tier 5 the teal aura holo or none.
Holo holo(const MinionCard& c);

struct Foil
{
    bool visible = false;
    QColor tint_a;
    QColor tint_b;
    double intensity = 0.0;
    bool operator==(const Foil&) const = default;
};
Foil foil(int tier);

// "Plating", "Frostbite", "Poison", "Camouflage" or "" (no icon).
QString keyword_icon(const MinionCard& c);

// The fourteen values the face redraws its status look on, cheap to take
// and compare every frame.
struct StatusKey
{
    quint16 flags = 0; // one bit per status
    QStringList keywords;
    int aura_attack = 0, aura_health = 0, damage_reduction = 0;
    bool operator==(const StatusKey&) const = default;
};
StatusKey status_key(const MinionCard& c);

} // namespace MinionCardLook

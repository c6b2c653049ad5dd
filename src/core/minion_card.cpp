/*
 * Runs a unit's rules on its own fields: a record fills in identity, stats and status flags,
 * damage and buffs change them, and a snapshot turns them back into a record. Base stats are the
 * permanent values that go into the snapshot; current stats are what damage and temporary buffs
 * move. The stat-changing methods end their field updates with `update_stats_ui()`, so a watching
 * face redraws. Bus events are wired once, at construction, so the world and its bus need to exist
 * by then for the card to react.
 */
#include "core/minion_card.h"

#include "core/signal_bus.h"
#include "core/world.h"
#include "core/zone.h"

// Looked up by the exact faction string. Neutral has the same colour as the default fallback of
// `faction_color`, so an unlisted faction looks neutral unless the caller passes another fallback.
const QMap<QString, QString> MinionCard::FACTION_COLORS = {
    {QStringLiteral("The Pack"), QStringLiteral("#e07a3a")},
    {QStringLiteral("Rigs"), QStringLiteral("#9aa6b0")},
    {QStringLiteral("The Grove"), QStringLiteral("#88c060")},
    {QStringLiteral("Syndicate"), QStringLiteral("#e0a830")},
    {QStringLiteral("The Parish"), QStringLiteral("#e8c266")},
    {QStringLiteral("The Thaw"), QStringLiteral("#a8c8e8")},
    {QStringLiteral("The Hive"), QStringLiteral("#9a40c8")},
    {QStringLiteral("The Drift"), QStringLiteral("#5ad8c8")},
    {QStringLiteral("The Apothecaries"), QStringLiteral("#e84890")},
    {QStringLiteral("Neutral"), QStringLiteral("#bfae96")},
};

QString MinionCard::faction_color(const QString& faction, const QString& fallback)
{
    return FACTION_COLORS.value(faction, fallback);
}

MinionCard::MinionCard(QObject* parent) : Card(parent)
{
    connect_bus();
}

void MinionCard::connect_bus()
{
    // Without a world or bus the card still works, but none of the reactions below are connected,
    // and nothing here connects them later.
    World* w = World::current();
    if (!w || !w->bus)
        return;
    SignalBus* bus = w->bus;
    connect(bus, &SignalBus::unit_sold, this, &MinionCard::_on_any_unit_sold);
    connect(bus, &SignalBus::turn_ending, this, &MinionCard::_on_turn_ending);
    connect(bus, &SignalBus::shop_refreshed, this, &MinionCard::_on_shop_refreshed);
    connect(bus, &SignalBus::brew_played, this, &MinionCard::_on_brew_played);
    connect(bus, &SignalBus::unit_deployed, this, &MinionCard::_on_unit_deployed);
    connect(bus, &SignalBus::wager_won, this, &MinionCard::_on_wager_won);
    connect(bus, &SignalBus::workshop_upgraded, this, &MinionCard::_on_workshop_upgraded);
    // Signal to signal: the start of combat is passed straight on to the face, with no slot
    // between.
    connect(bus, &SignalBus::combat_started, this, &MinionCard::idle_breathing_stop_requested);
}

bool MinionCard::_is_on_player_board() const
{
    const Zone* z = zone();
    return z && z->objectName() == Zone::PLAYER_BOARD;
}

void MinionCard::setup_from_data(const CardRecord& data)
{
    original_data = data;
    card_id = rec::id(data);
    card_name = rec::name(data);
    faction = rec::faction(data);
    tier = rec::tier(data);
    ability_text = rec::ability_text(data);
    // A record without the key leaves the card's present keywords alone, while an empty list
    // clears them. The three flags below are then derived from whichever list is in place.
    if (data.contains(QStringLiteral("keywords")))
        keywords = rec::keywords(data);
    has_plating = keywords.contains(QStringLiteral("Plating"));
    has_camouflage = keywords.contains(QStringLiteral("Camouflage"));
    has_poison = keywords.contains(QStringLiteral("Poison"));
    is_frostbitten = is_sick = is_burning = is_cursed = is_marked = false;
    base_attack = rec::get_int(data, QStringLiteral("attack"), 0);
    // At least 1, so a record with health 0 or none still gives a living unit.
    base_health = std::max(1, rec::get_int(data, QStringLiteral("health"), 1));
    current_attack = base_attack;
    current_health = base_health;
    update_stats_ui();
}

void MinionCard::take_damage(int amount)
{
    // Leaves before the Plating check, so a hit of 0 doesn't use up the Plating.
    if (amount <= 0)
        return;
    if (is_immune) {
        ovn::line(QStringLiteral("[Immune] ") + card_name + QStringLiteral(" is protected by The Main Stage!"),
                  ovn::Channel::Log);
        return;
    }
    // Plating absorbs one whole hit of any size, and `unit_damaged` isn't sent for it. Only the
    // flag drops; the word stays in `keywords`, so a snapshot still carries it.
    if (has_plating) {
        has_plating = false;
        emit keyword_flash_requested(QStringLiteral("#9aa6b0"));
        ovn::play_sfx(QStringLiteral("plating_clang"));
        emit damage_number_requested(amount, QStringLiteral("blocked"));
        ovn::line(QStringLiteral("[Plating] CLANG! %1 absorbs %2 damage! (Plating removed, %3 HP)")
                      .arg(card_name)
                      .arg(amount)
                      .arg(current_health));
        run_plating_lost_reactions();
        update_stats_ui();
        return;
    }
    // Health stops at 0 while the signals carry the full hit: 5 damage on 3 health leaves 0 and
    // reports 5.
    current_health = std::max(0, current_health - amount);
    emit hit_reaction_requested(amount);
    update_stats_ui();
    if (World* w = World::current(); w && w->bus)
        emit w->bus->unit_damaged(this, amount);
}

void MinionCard::run_plating_lost_reactions()
{
    Zone* z = zone();
    if (!z)
        return;
    for (MinionCard* mate : z->units()) {
        // Units at 0 health get no buff, which could otherwise lift them back above 0.
        if (mate == this || mate->current_health <= 0)
            continue;
        // The first kind gains current attack only; the second gains base stats too, so its +3/+3
        // reaches the snapshot.
        if (mate->card_id == QStringLiteral("rig_009")) {
            mate->temp_buff(2, 0);
            ovn::line(QStringLiteral("[Plating Lost] ") + mate->card_name + QStringLiteral(" spins up! +2 Attack!"),
                      ovn::Channel::Log);
        } else if (mate->card_id == QStringLiteral("rig_016")) {
            mate->buff(3, 3);
            ovn::line(QStringLiteral("[Plating Lost] ") + mate->card_name + QStringLiteral(" overclocks! +3/+3!"),
                      ovn::Channel::Log);
        }
    }
}

// Moves base and current together, so earlier damage stays: a 2/3 unit at 1 health given +3/+3
// becomes 5/6 at 4 health.
void MinionCard::buff(int atk_amount, int hp_amount)
{
    base_attack += atk_amount;
    current_attack += atk_amount;
    base_health += hp_amount;
    current_health += hp_amount;
    update_stats_ui();
    if (zone() && (atk_amount > 0 || hp_amount > 0)) {
        QString text;
        if (atk_amount != 0)
            text += (atk_amount > 0 ? QStringLiteral("+") : QString()) + QString::number(atk_amount);
        if (hp_amount > 0)
            text += QStringLiteral("/+") + QString::number(hp_amount);
        else if (hp_amount < 0)
            text += QStringLiteral("/") + QString::number(hp_amount);
        emit floating_text_requested(text, QStringLiteral("#4dff4d"));
    }
}

// Base stats stay put, so the gain is missing from the snapshot: base attack 2 with +2 fights at 4
// and is saved as 2.
void MinionCard::temp_buff(int atk_amount, int hp_amount)
{
    current_attack += atk_amount;
    current_health += hp_amount;
    update_stats_ui();
}

CardRecord MinionCard::get_combat_snapshot() const
{
    // Starts from the setup record so that its other fields survive, then overwrites the three
    // that can change in play.
    CardRecord snap = original_data;
    snap.insert(QStringLiteral("attack"), base_attack);
    snap.insert(QStringLiteral("health"), base_health);
    snap.insert(QStringLiteral("keywords"), QVariant(keywords));
    return snap;
}

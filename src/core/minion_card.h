#pragma once
// The unit in play. There is no separate model behind a unit: the card
// object in the shop row, the hand or a board carries its identity, its
// permanent and current stats, its keywords, its statuses and aura bonuses,
// applies damage and buffs to itself and saves itself as a snapshot.
// Headless: its face (MinionCardView) watches it and redraws when
// `update_stats_ui()` says so, and plays the effects it asks for.

#include "core/card.h"

#include <QMap>
#include <QStringList>

class MinionCard : public Card
{
    Q_OBJECT
public:
    explicit MinionCard(QObject* parent = nullptr);

    static const QMap<QString, QString> FACTION_COLORS;
    static QString faction_color(const QString& faction, const QString& fallback = QStringLiteral("#bfae96"));

    bool is_unit() const override { return true; }

    // Identity.
    QString faction = QStringLiteral("Neutral");
    int tier = 1;
    QString ability_text;
    QStringList keywords;

    // Stats.
    int base_attack = 0;
    int base_health = 1;
    int current_attack = 0;
    int current_health = 1;

    // Statuses.
    bool has_plating = false;
    bool has_camouflage = false;
    bool has_poison = false;
    bool is_frostbitten = false;
    bool is_sick = false;
    bool is_burning = false;
    bool is_cursed = false;
    bool is_marked = false;

    // What auras give.
    int aura_attack_bonus = 0;
    int aura_health_bonus = 0;
    bool has_aura_guard = false;
    bool is_immune = false;
    int damage_reduction = 0;

    bool has_cleave = false;
    QString death_cause;
    bool is_temporary = false;
    bool _jumper_cables_plating = false;
    int _snapshot_index = -1;

    bool has_keyword(const QString& k) const { return keywords.contains(k); }
    bool has_guard() const { return has_aura_guard || keywords.contains(QStringLiteral("Guard")); }
    bool is_alive() const { return current_health > 0; }
    // True while the card stands on the human's board.
    bool _is_on_player_board() const;

    void setup_from_data(const CardRecord& data);
    void take_damage(int amount);
    void buff(int atk_amount, int hp_amount);
    void temp_buff(int atk_amount, int hp_amount);
    CardRecord get_combat_snapshot() const;
    // Tells the face the fields changed.
    void update_stats_ui() { emit stats_changed(); }

    // The reactions of the other units of this card's zone when it lost its
    // Plating (some units spin up or overclock).
    void run_plating_lost_reactions();

    // Abilities by card id (their tables live under core/abilities/).
    void execute_surge_ability(class Zone* enemy_board);
    void execute_overdrive();
    void execute_deployment();

    // Bus reactions; each acts only while the card is on the human's board.
    void _on_any_unit_sold(const QVariantMap& unit_data);
    void _on_turn_ending();
    void _on_shop_refreshed();
    void _on_brew_played(const QVariantMap& brew_data);
    void _on_unit_deployed(MinionCard* unit);
    void _on_wager_won();
    void _on_workshop_upgraded(int new_level);

    // Input rules the view asks.
    bool can_start_drag() const;

signals:
    void stats_changed();
    // Presentation the rules ask for; the face plays it, headless nobody does.
    void keyword_flash_requested(const QString& color_hex);
    void damage_number_requested(int amount, const QString& type);
    void hit_reaction_requested(int amount);
    void action_border_flash_requested(const QString& color_hex, double hold_seconds);
    void floating_text_requested(const QString& text, const QString& color_hex);
    void idle_breathing_stop_requested();

private:
    void connect_bus();
};

#pragma once
// The unit in play. There is no separate model behind a unit: the card
// object in the shop row, the hand or a board carries its identity, its
// permanent and current stats, its keywords, its statuses and aura bonuses,
// applies damage and buffs to itself and saves itself as a snapshot.
// Headless: its face (MinionCardView) watches it and redraws when
// `update_stats_ui()` says so, and plays the effects it asks for.

#include "core/cards/card.h"

#include <QPointer>

class CardBusRelay;
#include "core/base/game_state.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

// What the card's input rules read of the match screen. `present` is false
// on screens without a match (sandbox, detail sheet, previews): there the
// card can always be dragged, shows its hover look only, and skips
// targeting, tooltips and the match's drop rules.
struct MatchContext
{
    bool present = false;
    GameState current_state = GameState::SHOP_PHASE;
    bool is_targeting = false;
    const Card* targeting_source = nullptr;
    const Zone* hand_area = nullptr;
    bool has_notepad = false;
};

// What a pointer entering the card leads to.
enum class HoverReaction {
    None,     // no zone, combat, or a zone that shows no tooltip
    LookOnly, // a screen without a match: the hover look and nothing more
    Full,     // the hover look, the "ui_hover" sound and the match's tooltip
};

// What a right click leads to.
enum class RightClickAction {
    None,       // phone builds
    SoundOnly,  // a native build on a screen without a notepad
    Notepad,    // the match screen's playtest notepad takes the name
    PageScript, // the browser build appends the name to the page's notepad
};

class MinionCard : public Card
{
    Q_OBJECT
public:
    explicit MinionCard(QObject* parent = nullptr);
    ~MinionCard() override;

    static const QMap<QString, QString> FACTION_COLORS;
    static QString faction_color(const QString& faction, const QString& fallback = QStringLiteral("#bfae96"));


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

    // The fight tables' hooks of this card's id (combat_abilities::Hook
    // bits), looked up when the card is set up from its record.
    quint32 fight_hooks() const { return _fight_hooks; }

    bool has_cleave = false;
    QString death_cause;
    bool is_temporary = false;
    bool _jumper_cables_plating = false;
    int _snapshot_index = -1;

    // Asked for every unit many times a step. Keywords of other lengths are
    // told apart by their length alone, without a call into the string
    // library (the list's own `contains` compares every entry in full).
    bool has_keyword(const QString& k) const
    {
        return std::any_of(keywords.cbegin(), keywords.cend(), [&k](const QString& own) { return own == k; });
    }
    bool has_guard() const { return has_aura_guard || has_keyword(QStringLiteral("Guard")); }
    bool is_alive() const { return current_health > 0; }
    // True while the card stands on the human's board.
    bool _is_on_player_board() const;

    void setup_from_data(const CardRecord& data);
    void take_damage(int amount);
    void buff(int atk_amount, int hp_amount);
    void temp_buff(int atk_amount, int hp_amount);
    CardRecord get_combat_snapshot() const;
    // Tells the face the fields changed. The rules call this many times a
    // step; a card that nothing ever connected to (a headless fight) skips
    // the signal outright.
    void update_stats_ui()
    {
        if (_watched)
            emit stats_changed();
    }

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

    // Face requests that other rules make (the face plays them; headless
    // nobody listens). Colours of the keyword flash by keyword name.
    static QString keyword_flash_color(const QString& keyword);
    void play_keyword_trigger_flash(const QString& keyword);
    void spawn_damage_number(int amount, const QString& type = QStringLiteral("normal"));
    void flash_action_border(const QString& color_hex, double hold_seconds = 0.25);
    void _apply_static_status_visuals() { emit status_look_requested(); }
    void apply_faction_color() { emit faction_look_requested(); }

    // Input rules the view asks. Each reads the match screen through
    // `match_context()`; the static forms take it as an argument.
    static MatchContext match_context();
    static bool drag_allowed(const MatchContext& ctx);
    bool can_start_drag() const;
    // A spell or brew from the hand may be dropped on any unit card.
    static bool accepts_drop_from(const Card* payload, const MatchContext& ctx);
    bool can_accept_drop(const Card* payload) const;
    // Applies a dropped spell to this unit; false when the drop is refused.
    bool receive_drop(Card* payload);
    // Left click during a targeting prompt: true when it resolves the
    // prompt with this card (the click is then consumed).
    bool resolves_targeting(const MatchContext& ctx) const;
    bool handle_left_press();
    // Right click: the card's name goes to a notepad.
    static RightClickAction right_click_action(const MatchContext& ctx, bool phone_build, bool browser_build);
    static bool is_phone_build();
    // The page script that appends "[name]" to the hosting page's notepad;
    // the name enters it only as a JSON string literal.
    static QString notepad_append_script(const QString& name);
    void handle_right_press();
    // Pointer entering and leaving (the face shows the hover look itself).
    HoverReaction hover_reaction(const MatchContext& ctx) const;
    HoverReaction handle_hover_enter();
    void handle_hover_leave();
    // Idle breathing starts only for a card on the human's board in the shop phase.
    bool should_breathe(const MatchContext& ctx) const;

signals:
    void stats_changed();
    // The card asks for the card detail sheet (nothing raises it yet).
    void hover_card_detail_requested(MinionCard* card);
    // Set-up ran: the face redraws name, art, faction colouring and tier finish.
    void data_applied();
    void status_look_requested();
    void faction_look_requested();
    // Presentation the rules ask for; the face plays it, headless nobody does.
    void keyword_flash_requested(const QString& color_hex);
    void damage_number_requested(int amount, const QString& type);
    void hit_reaction_requested(int amount);
    void action_border_flash_requested(const QString& color_hex, double hold_seconds);
    void floating_text_requested(const QString& text, const QString& color_hex);
    void idle_breathing_stop_requested();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void connect_bus();
    QPointer<CardBusRelay> _relay;
    // Set once anything connects to one of the card's signals, and never
    // cleared (a signal to a receiver that has gone is merely wasted). The
    // face signals sent many times a fight are skipped while it is unset.
    bool _watched = false;
    quint32 _fight_hooks = 0;
};

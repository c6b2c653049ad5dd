#pragma once
// The match screen's controller: the headless spine of every match. It owns
// the zones, the human's wallet, the phase, the card-effect flags that
// abilities and spells set for a later shop action or the next combat, and
// its child controllers (shop actions, combat engine, ...), which keep the
// back-reference `gm` and read and write its members directly. The match
// screen widget (`main_board`) shows it and forwards the player's input.
//
// Members and operations keep the game's names: cards, spells and zones
// reach the controller through World::game and use them by these names.

#include "core/cards/card_record.h"
#include "core/base/game_state.h"
#include "core/match_screen/match_presenter.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class Card;
class CombatEngine;
class MinionCard;
class ShopManager;
class SpellCard;
class World;
class Zone;

class GameManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int UNIT_BUY_COST = 3;
    static constexpr int UNIT_SELL_VALUE = 1;
    static constexpr int ROLL_COST = 1;
    static constexpr int SHOP_SIZE_BASE = 3;
    static constexpr int MAX_BOARD_SIZE = 7;
    static constexpr int MAX_HAND_SIZE = 7;
    static constexpr int SCRAP_CAP = 99;
    static const QMap<QString, QString> ACTION_COLORS;

    explicit GameManager(World* world, QObject* parent = nullptr);
    ~GameManager() override;

    World* world() const { return _world; }

    // The screen that shows the match; a do-nothing presenter when none.
    MatchPresenter* presenter() const { return _presenter ? _presenter : &_null_presenter; }
    void set_presenter(MatchPresenter* p) { _presenter = p; }

    // Zones (owned).
    Zone* opponent_board = nullptr;
    Zone* opponent_zone = nullptr; // the same zone
    Zone* shop_container = nullptr;
    Zone* shop_zone = nullptr;     // the same zone
    Zone* player_board = nullptr;
    Zone* hand_area = nullptr;
    Zone* scrap_heap = nullptr;

    GameState current_state = GameState::SHOP_PHASE;

    // Wallet (mirrors the human's PlayerState at round and combat start).
    int current_scrap = 3;
    int max_scrap = 3;
    int workshop_level = 1;
    int upgrade_cost = 5;

    // Card-effect flags.
    bool is_shop_frozen = false;
    bool free_roll_pending = false;
    int free_rolls_remaining = 0;
    int loan_shark_debt = 0;
    bool oil_spill_active = false;
    bool penalty_box_active = false;
    int plague_damage_count = 0;
    int combat_bonus_scrap = 0;

    // Child controllers (owned; created in the constructor by their owners).
    class OnlineBridge* online_bridge = nullptr; // the first child
    ShopManager* shop_manager = nullptr;
    CombatEngine* combat_engine = nullptr;
    class MobileLayoutManager* mobile_layout = nullptr; // the phone layout, decided at creation

    double battle_speed = 1.61;
    int _last_known_health = 30;
    bool is_online = false;
    bool is_rumble = false;
    QString my_discord_id;

    // Wallet.
    bool spend_scrap(int amount);
    void gain_scrap(int amount);
    void _sync_from_player_state();
    void _sync_to_player_state();

    // Forwarders to the children.
    MinionCard* spawn_card_in_container(const CardRecord& data, Zone* zone);
    void _spawn_brew_in_hand(const CardRecord& brew);
    void sell_unit(MinionCard* unit);
    MinionCard* spawn_token(const QString& token_id, Zone* board, int index);

    // Start-up of the screen: decides the mode once and, offline, takes the
    // run set-up left under "custom_config", starts the match model and
    // round 1 at once.
    void open_match();
    // Round 1 of an offline match (the first start-of-shop sequence).
    void _on_begin_button_pressed();
    void set_phase_background(const QString& phase);

    // The right bar's buttons.
    void _on_roll_button_pressed();
    void _on_freeze_button_pressed();
    void _on_upgrade_button_pressed();
    void _on_fight_button_pressed();
    void _on_menu_button_pressed();
    // Shows or hides the screen's playtest notepad, when it has one.
    void _on_notepad_button_pressed() { presenter()->toggle_notepad(); }
    // Opens the settings over the match, once: a second press while it is
    // open does nothing. The match goes on meanwhile.
    void _on_settings_button_pressed();
    void _on_settings_overlay_closed();
    bool _settings_overlay_open = false;

    // Targeting and discover prompts. A callback runs only while its owner
    // (the source unit for targeting, the given owner for discover) exists.
    bool is_targeting = false;
    QPointer<Card> targeting_source;
    void start_targeting(MinionCard* source, const QString& prompt,
                         std::function<void(MinionCard*)> callback, double timeout = 5.0);
    void resolve_targeting(MinionCard* unit);
    void cancel_targeting();
    void show_discover(const QList<CardRecord>& options, std::function<void(const CardRecord&)> callback,
                       double timeout = 8.0, QObject* owner = nullptr);
    void _resolve_discover(const CardRecord& chosen);
    // The screen's click on option `index` of the open discover overlay.
    void choose_discover_option(int index);
    bool discover_open() const { return _discover_open; }
    const QList<CardRecord>& discover_options() const { return _discover_options; }

    // Tooltips and the notepad, through the screen.
    void show_card_tooltip(Card* card);
    void hide_card_tooltip();
    // Hides the tooltip also when it is pinned (the start of a fight, whose
    // rebuild frees the card it shows).
    void hide_card_tooltip_unpinned();
    void append_card_link(const QString& name) { presenter()->append_card_link(name); }
    void _spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size = 16)
    {
        presenter()->spawn_floating_text(at, text, color_hex, size);
    }

    // Auras of one board, recomputed from scratch.
    void recalculate_auras(Zone* board);

    // The Fight button's looks.
    enum class FightLook { Normal, Warning, Urgent, Ready };

    // Labels and buttons, computed here and painted by the screen.
    struct Hud
    {
        QString scrap_text, level_text, upgrade_text, health_text, round_text;
        QString top_caption, board_caption, hand_caption;
        QString freeze_text = QStringLiteral("Freeze");
        bool roll_enabled = true, upgrade_enabled = true, fight_enabled = true;
        // Roll, Freeze, Upgrade, the sell zone, the shop row and the hand
        // row: hidden from the combat start until the next shop phase's
        // controls come back (after the opponent board has faded out).
        bool shop_controls_visible = true;
        bool fight_visible = true;
        // The opponent board shares the top row with the shop row.
        bool opponent_board_visible = false;
        QString fight_text = QStringLiteral("FIGHT!");
        FightLook fight_look = FightLook::Normal;
        double fight_pulse = 0.0; // 0..1 while urgent
        bool health_pulse = false;
    };
    Hud hud;
    void update_ui();
    // The three zone captions from the zones' counts; true when one changed.
    bool _update_captions();
    // The numbers each label and caption of `hud` was last made from (the
    // top caption's is -1 in the shop phase, where it shows the shop's
    // title); empty before the first.
    struct LabelKeys
    {
        using Key = std::optional<std::pair<int, int>>;
        Key scrap, level, upgrade, health, round, top_caption, board_caption, hand_caption;
    };
    LabelKeys _label_keys;
    // Shows (shop phase) or hides (combat) the shop controls, the Fight
    // button and the shop row, and hides or shows the opponent board.
    void _set_shop_controls_visible(bool visible);

    // The scanline layer: on at most once, off only when on. The settings
    // screen switches it while a match is open.
    bool _crt_layer = false;
    void _enable_crt_overlay();
    void _disable_crt_overlay();

    static QString _ordinal(int placement);

signals:
    void hud_changed();
    // The Menu button: the screen goes back to the main menu.
    void menu_requested();

private:
    World* _world;
    MatchPresenter* _presenter = nullptr;
    static MatchPresenter _null_presenter;

public:
    // --- shop phase loop, auras, tooltips, prompts (match screen engineer) ---
    // Variant OC of the start-of-shop sequence: the next shop phase after an
    // offline combat (the combat engine calls it once the board is rebuilt).
    void start_shop_phase_after_combat();

    // Shop phase loop: the timer on the injectable clock, Fight, the ready
    // countdown and the per-frame work.
    static constexpr double BASE_SHOP_TIME = 35.0;
    static constexpr double COMBAT_COUNTDOWN_TIME = 3.0;
    static constexpr qint64 _BG_THRESHOLD_MS = 2000;
    double shop_timer = 0.0;
    qint64 shop_deadline_msec = 0;
    bool _timer_warning_played = false;
    bool is_readied_up = false;
    double combat_countdown = 0.0;
    qint64 combat_deadline_msec = 0;
    bool combat_countdown_active = false;
    int _fight_timer_state = 0;
    int _combat_gen = 0;
    qint64 _last_frame_msec = 0;
    // The board was sent and the server has not answered (online driver's).
    bool waiting_for_server() const;

    static double get_shop_time_for_round(int round);
    void _start_shop_timer();
    void _start_ready_countdown();
    void _reset_fight_button_style();
    void _update_timer_display();
    qint64 _get_real_time_msec() const;
    bool _catch_up_after_background();
    // One frame of the controller's work, in the game's order.
    void _process_frame(double delta);

    // Prompt state.
    std::function<void(MinionCard*)> targeting_callback;
    QPointer<QObject> _targeting_owner;
    qint64 _targeting_deadline_msec = 0;
    int _targeting_request = 0;
    void _on_targeting_timeout();
    bool _discover_open = false;
    QList<CardRecord> _discover_options;
    std::function<void(const CardRecord&)> _discover_callback;
    QPointer<QObject> _discover_owner;
    bool _discover_has_owner = false;
    qint64 _discover_deadline_msec = 0;
    // Both prompts, resolved by their time-out rule now (the ready
    // countdown ends with them still open).
    void _resolve_open_prompts_by_timeout();

    // Tooltip state.
    static constexpr double _TOOLTIP_BOOT_DELAY = 0.15;
    // The tooltip's own table, by reference: a copy made while the program's
    // globals are set up could copy it before it exists.
    static const QMap<QString, QString>& KEYWORD_DESCRIPTIONS;
    bool _tooltip_pinned = false;
    bool _tooltip_visible = false;
    int _tooltip_show_token = 0;
    QPointer<Card> _tooltip_pending_card;
    qint64 _tooltip_due_msec = 0;
    // A key press no control consumed; true when it was consumed.
    bool handle_unconsumed_key(int key, bool is_repeat);

    // The opponent board's fade and the rest of the OC sequence after it.
    int _shop_start_gen = 0;
    static QCoro::Task<> _finish_after_fade(QPointer<GameManager> self, int gen);
    void _finish_shop_start_after_combat(int gen);
    void _resolve_discover_without_choice();

    // --- combat, end of match, spectating (combat engineer) ---
    // The screen part that plays combat's animations (CombatView); the
    // match presenter when none is set.
    MatchPresenter* combat_presenter() const { return _combat_presenter ? _combat_presenter : presenter(); }
    void set_combat_presenter(MatchPresenter* p) { _combat_presenter = p; }
    // The end of the match (defined in match_end.cpp).
    bool skip_simulation = false;
    // The "Skip to Results" button: the remaining rounds are played at once.
    void skip_simulation_pressed() { skip_simulation = true; }
    void show_game_over();
    void start_post_elimination_simulation();
    void show_game_over_with_standings();
    void _on_post_run_new_run();
    void _on_post_run_share();
    void _on_post_run_view_board();
    void _on_post_run_main_menu();
    // The run summary's record of an eliminated human.
    MatchPresenter::RunSummaryInfo run_summary_info() const;
    // The spectating sequence and the standings rows live here (child, made on first use).
    class MatchEnd* match_end();
    MatchPresenter* _combat_presenter = nullptr;
    class MatchEnd* _match_end = nullptr;

    // --- online match set-up (online engineer) ---
    // The match against the game server: the mode, the players, the server
    // client's match events routed to the online driver, and the first round
    // start when it came before the screen opened.
    void _setup_online_mode();
    void _init_online_players();
    // Players from the server's standings: a row naming a known player
    // updates it; a new name joins with the next free id.
    void _populate_from_standings(const QVariantList& standings);
    // The toast of a direct message (every match, online or not).
    void _on_dm_received_in_game(const QString& sender_id, const QString& sender_name, const QString& text,
                                 const QString& time_stamp);
    // Every match hears direct messages while the client is connected.
    void _listen_for_direct_messages();
    static QString dm_toast_text(const QString& sender_name, const QString& text);
    void _create_sandbox_banner();
    bool sandbox_banner_shown = false;
    // --- card detail sheet (presentation engineer; defined in card_detail.cpp) ---
    // Connects a card's detail request to the sheet, once per card.
    void wire_card_for_detail_modal(Card* card);
    void _on_card_hover_detail_requested(Card* card);
    // What the sheet shows for a card: a unit's own record with its current
    // name, faction, tier, stats, keywords and ability text ("minion"), a
    // spell's or brew's with its name, cost and ability text ("spell").
    static CardRecord detail_record_for(const Card* card);

    // --- abilities, spells and brews (abilities engineer) ---
};

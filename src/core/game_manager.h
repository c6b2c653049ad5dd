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

#include "core/card_record.h"
#include "core/game_state.h"
#include "core/match_presenter.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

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
    ShopManager* shop_manager = nullptr;
    CombatEngine* combat_engine = nullptr;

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

    // Targeting and discover prompts.
    bool is_targeting = false;
    QPointer<Card> targeting_source;
    void start_targeting(MinionCard* source, const QString& prompt,
                         std::function<void(MinionCard*)> callback, double timeout = 5.0);
    void resolve_targeting(MinionCard* unit);
    void cancel_targeting();
    void show_discover(const QList<CardRecord>& options, std::function<void(const CardRecord&)> callback,
                       double timeout = 8.0);

    // Tooltips and the notepad, through the screen.
    void show_card_tooltip(Card* card) { presenter()->show_card_tooltip(card); }
    void hide_card_tooltip() { presenter()->hide_card_tooltip(); }
    void append_card_link(const QString& name) { presenter()->append_card_link(name); }
    void _spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size = 16)
    {
        presenter()->spawn_floating_text(at, text, color_hex, size);
    }

    // Labels and buttons, computed here and painted by the screen.
    struct Hud
    {
        QString scrap_text, level_text, upgrade_text, health_text, round_text;
        QString top_caption, board_caption, hand_caption;
        bool roll_enabled = true, upgrade_enabled = true, fight_enabled = true;
        QString fight_text = QStringLiteral("FIGHT!");
    };
    Hud hud;
    void update_ui();

    static QString _ordinal(int placement);

signals:
    void hud_changed();

private:
    World* _world;
    MatchPresenter* _presenter = nullptr;
    static MatchPresenter _null_presenter;

public:
    // --- shop phase loop, auras, tooltips, prompts (match screen engineer) ---
    // Variant OC of the start-of-shop sequence: the next shop phase after an
    // offline combat (the combat engine calls it once the board is rebuilt).
    void start_shop_phase_after_combat();

    // --- combat, end of match, spectating (combat engineer) ---

    // --- abilities, spells and brews (abilities engineer) ---
};

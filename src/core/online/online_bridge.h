#pragma once
// The online match driver: the match screen controller's first child. In an
// online match the controller routes the server client's match events here,
// and the bridge applies the server's decisions (round starts and shops,
// combat results, health, standings, eliminations, the game over) to the
// controller's members. Messages that arrive while a combat is shown (or
// counted down) are held and applied after it. Offline it stays idle.

#include "core/cards/card_record.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

class Card;
class GameManager;
class NetworkLink;
class Zone;

class OnlineBridge : public QObject
{
    Q_OBJECT
public:
    explicit OnlineBridge(GameManager* gm);

    GameManager* gm;

    int online_round_num = 0;
    int online_health = 30;
    // The board was sent and no combat result has come yet.
    bool waiting_for_server = false;
    // The waiting text in the opponent board's frame; empty when none.
    QString waiting_label;
    QVariantMap server_combat_result;
    CardList online_opponent_board;
    QVariantList replay_events;
    // A server combat is being shown: from its result (the countdown
    // included) until the end of its presentation.
    bool combat_in_progress = false;
    QVariantMap pending_next_round;    // {round, scrap, shop}
    QVariantMap pending_health_update; // {your_health, opponent_health}
    QVariantMap pending_standings;     // {standings, round_num, eliminated}
    QVariantList pending_eliminations; // [{name, placement}] in arrival order
    QVariantMap pending_game_over;     // {winner, your_hp, opp_hp, extra}
    // The game-over overlay is up; nothing opens a shop phase after it.
    bool game_over_shown = false;
    // The pre-combat snapshots were taken for the combat now shown.
    bool _snapshots_taken = false;
    // What the game-over overlay shows (for the screen and the tests).
    QString game_over_title;
    QString game_over_text;
    int game_over_placement = 0;

    // --- server events ---
    void on_network_round_started(int round_num, int scrap, const QVariantList& shop_data);
    void on_network_shop_updated(const QVariantList& shop_data);
    void on_network_combat_result(const QVariantMap& result);
    void on_network_health_updated(int your_health, int opponent_health);
    void on_network_game_over(const QString& winner_name, int your_health, int opponent_health);
    void on_network_opponent_ready();
    void on_network_player_left(const QString& player_name);
    void on_network_player_eliminated(const QString& player_name, int placement);
    void on_network_standings_updated(const QVariantList& standings, int round_num, const QVariantList& eliminated);
    // Reconnects have run out: the match cannot go on.
    void on_connection_lost();

    // --- round start, shop and board submission ---
    // The online start of a shop phase: the server's round, Scrap and shop.
    void start_shop_phase_online(int round_num, int scrap, const QVariantList& shop_data);
    // One card from a server record at the end of `container` (a unit, a
    // spell or an artifact offer); null for a record without an id.
    Card* _spawn_card_from_server_data(const QVariantMap& card_data, Zone* container);
    // Empties `row`, lets a frame pass and fills it with one card per record;
    // a newer fill of the same row in that frame wins, so the row never holds
    // both. True when this fill made its cards.
    QCoro::Task<bool> _refill_row(Zone* row, QVariantList records);
    void submit_board_to_server();
    // One record per unit of the human's board, as `submit_board` sends it.
    QVariantList _board_records() const;
    void _show_waiting_label();
    void _update_waiting_label(const QString& text);
    void _clear_waiting_label();

    // --- combat, results, held messages, game over ---
    void start_online_combat();
    void end_online_combat();
    void _apply_health_update(int your_health, int opponent_health);
    void _apply_standings(const QVariantList& standings);
    bool _apply_elimination(const QString& name, int placement);
    void _apply_game_over(const QString& winner, const QVariantMap& extra);
    void _show_elimination_toast(const QString& name, int placement);
    void _flush_pending_health();
    void _flush_pending_standings();
    void _flush_pending_eliminations();
    void _flush_pending_game_over();
    // All four, in their order.
    void _flush_pending();
    // A message arriving now is held.
    bool _holding() const;

    // --- catch-up after a long frame gap ---
    void skip_to_next_round();
    void skip_combat_to_result();

    // "win", "loss" or "draw" for the stored result.
    QString _result_kind() const;
    // The rebuild of the human's board after a combat: the server's board
    // when it sent one, else the pre-combat snapshots of this combat.
    void _rebuild_player_board();
    // A catch-up has a board to rebuild: the server's, or this combat's snapshots.
    bool _catch_up_has_board() const;

private:
    NetworkLink* net() const;
    void _log_catch_up_result();
    void _clear_fight_cards();
    // The held round start, taken from its holder, opens the shop phase.
    void _open_held_round();
    void _pay_combat_bonus();
    void _refresh_standings_panel(bool rebuild);
    static QCoro::Task<> _run_shop_start(QPointer<OnlineBridge> self, int round_num, int scrap, QVariantList shop,
                                         int generation);
    static QCoro::Task<> _run_start_combat(QPointer<OnlineBridge> self, int generation);
    static QCoro::Task<> _run_end_combat(QPointer<OnlineBridge> self, int generation);
    static QCoro::Task<> _run_held_round(QPointer<OnlineBridge> self, QVariantMap round, int generation);
    static QCoro::Task<> _run_shop_refresh(QPointer<OnlineBridge> self, QVariantList shop);
    static QCoro::Task<> _run_skip_to_result(QPointer<OnlineBridge> self);

    int _shop_start_gen = 0;
    QHash<const Zone*, int> _fill_gen;
};

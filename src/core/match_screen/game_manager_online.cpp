// The match screen controller's online set-up: the mode, the players from
// what the server client knows of the room, the server's match events
// routed to the online driver, and the first round start. Also two small
// things every match shows: the direct-message toast and the sandbox banner.
#include "core/match_screen/game_manager.h"

#include "core/cards/card_record.h"
#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/online/online_bridge.h"
#include "core/online/network_link.h"
#include "core/world.h"

#include <memory>
#include <utility>

namespace {

PlayerPtr make_player(int id, const QString& name)
{
    auto p = std::make_shared<PlayerState>();
    p->player_id = id;
    p->player_name = name;
    return p;
}

} // namespace

void GameManager::_setup_online_mode()
{
    NetworkLink* net = _world->network;
    // 1, 2.
    is_online = true;
    is_rumble = net && net->current_mode == QLatin1String("rumble");
    my_discord_id = net ? net->local_discord_id : QString();
    _init_online_players();
    // What an earlier online match owned is not this match's: a copy of
    // art_011 left in the list would make Compost fire more often until the
    // server's first artifact state arrives.
    _world->match->player_artifacts.clear();
    if (!net) {
        update_ui();
        return;
    }

    // 3, 5. The match events, for as long as the driver (the screen) lives.
    OnlineBridge* b = online_bridge;
    connect(net, &NetworkLink::round_started, b, &OnlineBridge::on_network_round_started);
    connect(net, &NetworkLink::shop_updated, b, &OnlineBridge::on_network_shop_updated);
    connect(net, &NetworkLink::combat_result_received, b, &OnlineBridge::on_network_combat_result);
    connect(net, &NetworkLink::health_updated, b, &OnlineBridge::on_network_health_updated);
    connect(net, &NetworkLink::game_over, b, &OnlineBridge::on_network_game_over);
    connect(net, &NetworkLink::opponent_ready, b, &OnlineBridge::on_network_opponent_ready);
    connect(net, &NetworkLink::player_left, b, &OnlineBridge::on_network_player_left);
    if (is_rumble) {
        connect(net, &NetworkLink::player_eliminated, b, &OnlineBridge::on_network_player_eliminated);
        connect(net, &NetworkLink::standings_updated, b, &OnlineBridge::on_network_standings_updated);
    }
    // Each failed reconnect raises `disconnected`; the one after the last
    // attempt means the match is lost.
    connect(net, &NetworkLink::disconnected, b, [b, net] {
        if (net->_reconnect_attempts >= NetworkLink::MAX_RECONNECT_ATTEMPTS)
            b->on_connection_lost();
    });

    // 6. The round start that came while the lobby was still on screen.
    if (net->pending_round_data) {
        const RoundStartRecord first = *std::exchange(net->pending_round_data, std::nullopt);
        b->on_network_round_started(first.round, first.scrap, first.shop);
    }
    // 7.
    update_ui();
}

void GameManager::_listen_for_direct_messages()
{
    if (NetworkLink* net = _world->network)
        connect(net, &NetworkLink::direct_message_received, this, &GameManager::_on_dm_received_in_game,
                Qt::UniqueConnection);
}

void GameManager::_init_online_players()
{
    NetworkLink* net = _world->network;
    MatchManager* match = _world->match;
    match->players.clear();
    match->current_round = 0;
    const QString own = net ? net->local_username : QString();
    match->players.append(make_player(0, own.isEmpty() ? QStringLiteral("You") : own));
    const QStringList names = net ? net->room_player_names : QStringList();
    if (is_rumble) {
        const QVariantList standings = net ? net->last_round_standings : QVariantList();
        if (!standings.isEmpty()) {
            _populate_from_standings(standings);
        } else {
            int id = 1;
            for (const QString& name : names)
                match->players.append(make_player(id++, name));
        }
    } else {
        match->players.append(make_player(1, names.isEmpty() ? QStringLiteral("Opponent") : names.first()));
    }
}

void GameManager::_populate_from_standings(const QVariantList& standings)
{
    MatchManager* match = _world->match;
    int next_id = 1;
    for (const PlayerPtr& p : match->players)
        next_id = std::max(next_id, p->player_id + 1);
    for (const QVariant& v : standings) {
        const QVariantMap row = v.toMap();
        const int health = rec::get_int(row, QStringLiteral("health"), 30);
        const bool alive = rec::get_bool(row, QStringLiteral("alive"), true);
        const int placement = rec::get_int(row, QStringLiteral("placement"), 0);
        if (rec::get_bool(row, QStringLiteral("isYou"))) {
            if (PlayerState* human = match->get_human()) {
                human->health = health;
                human->is_alive = alive;
            }
            continue;
        }
        // A known name is the same player: it is updated, never added twice.
        QString name = rec::get_string(row, QStringLiteral("name"));
        PlayerState* p = nullptr;
        if (!name.isEmpty())
            for (const PlayerPtr& q : match->players)
                if (q->player_id != 0 && q->player_name == name) {
                    p = q.get();
                    break;
                }
        if (!p) {
            const int id = next_id++;
            match->players.append(make_player(id, name.isEmpty() ? QStringLiteral("Player %1").arg(id) : name));
            p = match->players.last().get();
        }
        p->health = health;
        p->is_alive = alive;
        if (!alive)
            p->placement = placement;
    }
}

void GameManager::_on_artifact_target_flash(const QString& card_id)
{
    if (card_id.isEmpty())
        return;
    for (MinionCard* u : player_board->units())
        if (u->card_id == card_id) {
            u->flash_action_border(ARTIFACT_FLASH_COLOR, ARTIFACT_FLASH_HOLD);
            return;
        }
}

QString GameManager::dm_toast_text(const QString& sender_name, const QString& text)
{
    return sender_name + QStringLiteral(": ") + (text.size() > 60 ? text.left(60) + QStringLiteral("...") : text);
}

void GameManager::_on_dm_received_in_game(const QString& sender_id, const QString& sender_name, const QString& text,
                                          const QString& time_stamp)
{
    Q_UNUSED(sender_id);
    Q_UNUSED(time_stamp);
    presenter()->show_message_toast(dm_toast_text(sender_name, text));
}

void GameManager::_create_sandbox_banner()
{
    if (sandbox_banner_shown || !_world->database || _world->database->sandbox_session_id.isEmpty())
        return;
    sandbox_banner_shown = true;
    presenter()->show_sandbox_banner();
}

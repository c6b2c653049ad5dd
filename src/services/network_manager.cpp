#include "services/network_manager.h"

#include "core/paths.h"
#include "core/world.h"

NetworkManager::NetworkManager(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("NetworkManager"));
}

QString NetworkManager::SERVER_BASE_URL() { return ServerConfig::base_url(); }

void NetworkManager::send_json(const QVariantMap& message)
{
    if (!ws_connected_flag) {
        _world->log.warn(QStringLiteral("NetworkManager: Not connected, can't send message"));
        return;
    }
    // The socket is not opened in this build yet; nothing can be sent.
    Q_UNUSED(message);
}

void NetworkManager::roll_shop(int shop_level)
{
    send_json({{QStringLiteral("type"), QStringLiteral("roll_shop")}, {QStringLiteral("shop_level"), shop_level}});
}

void NetworkManager::send_upgrade(int new_level)
{
    send_json({{QStringLiteral("type"), QStringLiteral("upgrade")}, {QStringLiteral("new_level"), new_level}});
}

void NetworkManager::send_spell_effect(const QString& effect, int amount)
{
    send_json({{QStringLiteral("type"), QStringLiteral("spell_effect")},
               {QStringLiteral("effect"), effect},
               {QStringLiteral("amount"), amount}});
}

void NetworkManager::send_round_ack(int round)
{
    send_json({{QStringLiteral("type"), QStringLiteral("round_ack")}, {QStringLiteral("round"), round}});
}

void NetworkManager::leave_room()
{
    send_json({{QStringLiteral("type"), QStringLiteral("leave_room")}});
    current_room_code_value.clear();
    current_mode_value.clear();
    room_player_names_value.clear();
}

void NetworkManager::disconnect_from_server()
{
    ws_connected_flag = false;
    current_room_code_value.clear();
    current_mode_value.clear();
    local_username_value.clear();
    local_discord_id_value.clear();
}

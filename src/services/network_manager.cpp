#include "services/network_manager.h"

#include "core/base/paths.h"
#include "core/world.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

NetworkManager::NetworkManager(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("NetworkManager"));
}

QString NetworkManager::SERVER_BASE_URL() { return ServerConfig::base_url(); }

void NetworkManager::api_request(const QString& endpoint, ApiCallback callback, const QString& method,
                                 const QString& body)
{
    const auto fail = [callback](const QString& error) {
        if (callback)
            callback(false, {{QStringLiteral("error"), error}});
    };
    HttpClient* http = _world->http;
    const bool post = method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0;
    const bool get = method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0;
    if (!http || (!post && !get)) {
        // Reported on the next turn of the loop, like any reply.
        const QString error = http ? QStringLiteral("Unsupported method %1").arg(method) : QStringLiteral("HTTP 0");
        QTimer::singleShot(0, this, [fail, error] { fail(error); });
        return;
    }
    HttpClient::Headers headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    if (!auth_token.isEmpty())
        headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + auth_token.toUtf8()});
    const QString url = SERVER_BASE_URL() + endpoint;
    auto done = [callback, fail](int status, const QByteArray& reply) {
        if (status < 200 || status > 299) {
            fail(QStringLiteral("HTTP %1").arg(status));
            return;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(reply);
        if (callback)
            callback(true, doc.isObject() ? doc.object().toVariantMap() : QVariantMap());
    };
    if (post)
        http->post(url, body.toUtf8(), headers, done);
    else
        http->get(url, headers, done);
}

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

#include "services/network_manager.h"

#include "core/base/paths.h"
#include "core/ports.h"
#include "core/world.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

NetworkManager::NetworkManager(World* world, QObject* parent) : NetworkLink(world, parent), _world(world)
{
    setObjectName(QStringLiteral("NetworkManager"));
}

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

bool NetworkManager::send_json(const QVariantMap& message)
{
    // The socket is not opened in this build yet; nothing can be sent.
    return NetworkLink::send_json(message);
}

void NetworkManager::disconnect_from_server() { NetworkLink::disconnect_from_server(); }

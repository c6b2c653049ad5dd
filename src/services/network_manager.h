#pragma once
// The server client: the player's identity, the HTTP requests of every
// screen, the one game socket, and one signal per server message. Its state,
// signals and frame operations are NetworkLink's (the core's view of it).

#include "core/online/network_link.h"

#include <QObject>

class World;

class NetworkManager : public NetworkLink
{
    Q_OBJECT
public:
    explicit NetworkManager(World* world, QObject* parent = nullptr);

    void api_request(const QString& endpoint, ApiCallback callback, const QString& method = QStringLiteral("GET"),
                     const QString& body = QString()) override;
    bool send_json(const QVariantMap& message) override;
    void disconnect_from_server() override;

private:
    World* _world;
};

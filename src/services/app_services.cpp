#include "services/app_services.h"

#include "services/match_theme.h"
#include "services/network_manager.h"
#include "services/qt_http_client.h"

namespace {
AppServices* g_services = nullptr;
}

AppServices::AppServices(const World::Options& options) : world(std::make_unique<World>(options))
{
    setObjectName(QStringLiteral("AppServices"));
    g_services = this;
    http = new QtHttpClient(this);
    network = new NetworkManager(world.get(), this);
    match_theme = new MatchTheme(world.get(), this);
    world->http = http;
    world->network = network;
    world->theme = match_theme;
    for (QObject* s : std::initializer_list<QObject*>{network, match_theme})
        world->register_service(s);
}

AppServices::~AppServices()
{
    // The world goes first: its cards may still call into the ports.
    world->http = nullptr;
    world->network = nullptr;
    world->theme = nullptr;
    world.reset();
    if (g_services == this)
        g_services = nullptr;
}

AppServices* AppServices::current() { return g_services; }

void AppServices::start()
{
    world->start();
}

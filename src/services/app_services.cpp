#include "services/app_services.h"

#include "services/audio_manager.h"
#include "services/card_art.h"
#include "services/colors.h"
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
    http->log = &world->log;
    world->http = http;
    world->network = network;
    world->theme = match_theme;
    audio = new AudioManager(world.get(), {}, this);
    card_art = new CardArt(world.get(), this);
    colors = new Colors(this);
    world->sound = audio;
    for (QObject* s : std::initializer_list<QObject*>{network, match_theme, audio, card_art, colors})
        world->register_service(s);
}

AppServices::~AppServices()
{
    // The world goes first: its cards may still call into the ports.
    world->http = nullptr;
    world->network = nullptr;
    world->theme = nullptr;
    world->sound = nullptr;
    // The art service listens to the catalogue; it goes before the world.
    delete card_art;
    card_art = nullptr;
    world.reset();
    if (g_services == this)
        g_services = nullptr;
}

AppServices* AppServices::current() { return g_services; }

void AppServices::start()
{
    world->start();
    // The save store's volumes, now that the save file is loaded.
    audio->apply_volume_settings();
}

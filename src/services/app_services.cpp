#include "services/app_services.h"

#include "services/audio_manager.h"
#include "services/card_art.h"
#include "services/colors.h"
#include "services/desktop_platform.h"
#include "services/match_theme.h"
#include "services/network_manager.h"
#include "services/qt_http_client.h"
#include "services/theme_manager.h"
#include "services/update_loader.h"

#include <QCoreApplication>

namespace {
AppServices* g_services = nullptr;
}

AppServices::AppServices(const World::Options& options) : world(std::make_unique<World>(options))
{
    setObjectName(QStringLiteral("AppServices"));
    g_services = this;
    update_loader = new UpdateLoader(&world->log,
                                     QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString(),
                                     this);
    platform = new DesktopPlatform(this);
    world->phone_facts = platform;
    world->update_platform = platform;
    http = new QtHttpClient(this);
    http->log = &world->log;
    // The server client checks a saved sign-in as it is made: the HTTP
    // client must be in place first.
    world->http = http;
    network = new NetworkManager(world.get(), this);
    match_theme = new MatchTheme(world.get(), this);
    world->network = network;
    world->theme = match_theme;
    audio = new AudioManager(world.get(), {}, this);
    card_art = new CardArt(world.get(), this);
    colors = new Colors(this);
    theme_manager = new ThemeManager(world.get(), this);
    world->sound = audio;
    for (QObject* s : std::initializer_list<QObject*>{update_loader, network, match_theme, audio, card_art, colors,
                                                      theme_manager})
        world->register_service(s);
}

AppServices::~AppServices()
{
    // The world goes first: its cards may still call into the ports.
    world->http = nullptr;
    world->network = nullptr;
    world->theme = nullptr;
    world->sound = nullptr;
    world->phone_facts = nullptr;
    world->update_platform = nullptr;
    // The art service listens to the catalogue; it goes before the world.
    delete card_art;
    card_art = nullptr;
    world.reset();
    // Last: the packs stay mounted while anything may still read a file.
    delete update_loader;
    update_loader = nullptr;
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

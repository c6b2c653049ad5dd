#pragma once
// The owner of every global service of the program. main() makes one for
// the whole run; tests make a fresh one. It builds the core world, then the
// services that need more of Qt, wires them into the world's ports and
// starts them in order.

#include "core/world.h"

#include <QObject>
#include <memory>

class AudioManager;
class CardArt;
class Colors;
class DesktopPlatform;
class MatchTheme;
class NetworkManager;
class QtHttpClient;
class UpdateLoader;
class ThemeManager;

class AppServices : public QObject
{
    Q_OBJECT
public:
    explicit AppServices(const World::Options& options = {});
    ~AppServices() override;

    static AppServices* current();

    // Runs the start-up steps of every service (save file, characters, card
    // file and live card set).
    void start();

    QObject* find(const QString& name) const { return world->find(name); }

    std::unique_ptr<World> world;
    // Made first, before any service reads a file: it mounts the packs.
    UpdateLoader* update_loader = nullptr;
    // The phone facts and the updater's platform of this machine.
    DesktopPlatform* platform = nullptr;
    QtHttpClient* http = nullptr;
    NetworkManager* network = nullptr;
    MatchTheme* match_theme = nullptr;
    AudioManager* audio = nullptr;
    CardArt* card_art = nullptr;
    Colors* colors = nullptr;
    ThemeManager* theme_manager = nullptr;
};

#include "ui/app_window.h"

#include "core/world.h"
#include "ui/match/main_board.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/multiplayer_lobby.h"
#include "ui/screens/creative_screens.h"
#include "ui/screens/online_menu.h"
#include "ui/screens/rumble_lobby.h"
#include "ui/screens/sandbox_screen.h"
#include "ui/screens/settings_screen.h"
#include "core/base/save_manager.h"
#include "services/audio_manager.h"
#include "ui/scene_transition.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/phase_overlay.h"

#include <QCoreApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

namespace {
AppWindow* g_window = nullptr;
}

AppWindow::AppWindow(World* world, QWidget* parent) : QMainWindow(parent), _world(world)
{
    g_window = this;
    setObjectName(QStringLiteral("AppWindow"));
    setWindowTitle(QStringLiteral("Ostrevane"));
    _stack = new QStackedWidget(this);
    _stack->setObjectName(QStringLiteral("ScreenStack"));
    setCentralWidget(_stack);
    _transition = new SceneTransition(world, _stack, this);
    world->register_service(_transition);
    make_phase_overlay();

    register_menu_screens();
    _transition->register_screen(QStringLiteral("main_board"), [this, world](QWidget* parent) {
        auto* board = new MainBoard(world, parent);
        connect(board, &MainBoard::menu_requested, this,
                [this] { _transition->change_scene(QStringLiteral("main_menu")); });
        // The match starts once the screen stands in the window.
        QTimer::singleShot(0, board, [board] {
            board->setFocus();
            board->open_match();
        });
        return board;
    });
    register_lobby_screens();
    register_creative_screens();
}

void AppWindow::register_creative_screens()
{
    const auto go = [this](const QString& name) {
        _transition->change_scene(_transition->has_screen(name) ? name : QStringLiteral("main_menu"));
    };
    _transition->register_screen(QStringLiteral("creative_menu"), [this, go](QWidget* parent) {
        auto* screen = new CreativeMenu(_world, parent);
        connect(screen, &CreativeMenu::scene_requested, this, go);
        return screen;
    });
    _transition->register_screen(QStringLiteral("custom_run_config"), [this, go](QWidget* parent) {
        auto* screen = new CustomRunScreen(_world, parent);
        connect(screen, &CustomRunScreen::scene_requested, this, go);
        return screen;
    });
    _transition->register_screen(QStringLiteral("sandbox"), [this, go](QWidget* parent) {
        auto* screen = new SandboxScreen(_world, parent);
        connect(screen, &SandboxScreen::scene_requested, this, go);
        return screen;
    });
}

QSize AppWindow::opening_size(const QSize& available)
{
    const QSize wanted(1600, 900);
    return available.isEmpty() ? wanted : wanted.boundedTo(available);
}

void AppWindow::resize_for_screen()
{
    const QScreen* on = screen();
    resize(opening_size(on ? on->availableGeometry().size() : QSize()));
}

bool AppWindow::stored_fullscreen() const
{
    return _world->save && _world->save->flag(QStringLiteral("fullscreen"), false);
}

void AppWindow::apply_window_mode(bool fullscreen)
{
    if (fullscreen)
        showFullScreen();
    else
        showNormal();
}

void AppWindow::show_in_stored_mode()
{
    // The stored full-screen choice holds from the start, so the settings
    // switch tells the truth.
    apply_window_mode(stored_fullscreen());
}

void AppWindow::register_lobby_screens()
{
    // Each lobby asks for the next screen by name; one not registered (yet)
    // leads to the first screen instead. A lobby stops listening when it asks,
    // so a change asked for while a fade still runs (the lobby's own entry)
    // waits for that fade instead of being refused.
    const auto go = [this](const QString& wanted) {
        const QString name = _transition->has_screen(wanted) ? wanted : QStringLiteral("main_menu");
        if (!_transition->is_transitioning()) {
            _transition->change_scene(name);
            return;
        }
        auto* once = new QObject(this);
        connect(_transition, &SceneTransition::transition_finished, once, [this, name, once] {
            delete once;
            _transition->change_scene(name);
        });
    };
    _transition->register_screen(QStringLiteral("multiplayer_lobby"), [this, go](QWidget* parent) {
        auto* screen = new MultiplayerLobby(_world, parent);
        connect(screen, &MultiplayerLobby::scene_requested, this, go);
        return screen;
    });
    _transition->register_screen(QStringLiteral("online_menu"), [this, go](QWidget* parent) {
        auto* screen = new OnlineMenu(_world, parent);
        connect(screen, &OnlineMenu::scene_requested, this, go);
        return screen;
    });
    _transition->register_screen(QStringLiteral("rumble_lobby"), [this, go](QWidget* parent) {
        auto* screen = new RumbleLobby(_world, parent);
        connect(screen, &RumbleLobby::scene_requested, this, go);
        return screen;
    });
}

void AppWindow::register_menu_screens()
{
    // A screen the menu names that is not registered (yet) keeps the menu.
    const auto go = [this](const QString& name) {
        if (_transition->has_screen(name))
            _transition->change_scene(name);
        else
            _world->log.warn(QStringLiteral("[MainMenu] No screen '%1' in this build").arg(name));
    };
    _transition->register_screen(QStringLiteral("main_menu"), [this, go](QWidget* parent) {
        auto* menu = new MainMenu(_world, parent);
        connect(menu, &MainMenu::scene_requested, this, go);
        connect(menu, &MainMenu::quit_requested, this, [] { QCoreApplication::quit(); });
        return menu;
    });
    // The whole settings screen: the overlay's rows, Back to the main menu.
    _transition->register_screen(QStringLiteral("settings_menu"), [this](QWidget* parent) {
        auto* settings = new SettingsScreen(_world, parent);
        if (auto* sound = dynamic_cast<AudioManager*>(_world->sound))
            settings->apply_volume_settings = [sound] { sound->apply_volume_settings(); };
        settings->go_to_main_menu = [this] { _transition->change_scene(QStringLiteral("main_menu")); };
        settings->set_fullscreen = [this](bool on) { apply_window_mode(on); };
        return settings;
    });
}

AppWindow* AppWindow::instance() { return g_window; }

void AppWindow::make_phase_overlay()
{
    // The phase titles live as long as the window; their card lies over the
    // screen stack, so a title that shows stays up while the screen changes.
    _phase_overlay = new PhaseOverlay(_world, _stack, this);
    connect(_transition, &SceneTransition::scene_changed, this, [this] {
        if (JunkyardPhaseTitle* card = _phase_overlay->card(); card && card->isVisible())
            card->raise();
    });
}

void AppWindow::open_first_screen()
{
    _transition->switch_to(QStringLiteral("main_menu"));
}

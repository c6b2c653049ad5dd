#include "ui/app_window.h"

#include "core/world.h"
#include "ui/match/main_board.h"
#include "ui/screens/multiplayer_lobby.h"
#include "ui/screens/online_menu.h"
#include "ui/screens/placeholder_screen.h"
#include "ui/screens/rumble_lobby.h"
#include "ui/scene_transition.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/phase_overlay.h"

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

    _transition->register_screen(QStringLiteral("main_menu"),
                                 [world](QWidget* parent) { return new PlaceholderScreen(world, parent); });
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
}

void AppWindow::register_lobby_screens()
{
    // Each lobby asks for the next screen by name; one not registered (yet)
    // leads to the first screen instead.
    const auto go = [this](const QString& name) {
        _transition->change_scene(_transition->has_screen(name) ? name : QStringLiteral("main_menu"));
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

#include "ui/app_window.h"

#include "core/world.h"
#include "ui/placeholder_screen.h"
#include "ui/scene_transition.h"

#include <QStackedWidget>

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

    _transition->register_screen(QStringLiteral("main_menu"),
                                 [world](QWidget* parent) { return new PlaceholderScreen(world, parent); });
}

AppWindow* AppWindow::instance() { return g_window; }

void AppWindow::open_first_screen()
{
    _transition->switch_to(QStringLiteral("main_menu"));
}

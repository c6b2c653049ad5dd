// The design previews with the program's real services and window: the hub
// opens first, its buttons lead to the previews and mock screens, Escape
// leads back, and "Play the Game" opens the main menu. The game itself keeps
// no command-line arguments; this is its own program.

#include "services/app_services.h"
#include "ui/app_window.h"
#include "ui/scene_transition.h"
#include "ui/screens/preview_hub.h"
#include "ui/ui_theme.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppServices services;
    services.start();
    UITheme::ensure_fonts();
    AppWindow window(services.world.get());
    preview_screens::register_all(window.transition(), [] { QApplication::quit(); });
    window.resize(1600, 900);
    window.show();
    window.transition()->switch_to(preview_screens::HUB);
    return app.exec();
}

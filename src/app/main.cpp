// The program: creates the services in order, then opens the first screen.
// It takes no command-line arguments.

#include "core/frame_tick.h"
#include "core/save_manager.h"
#include "services/app_services.h"
#include "ui/placeholder_screen.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrevane"));
    QApplication::setOrganizationName(QStringLiteral("Ostrevane"));
    QApplication::setApplicationVersion(QStringLiteral(OVN_BUILD_VERSION));

    AppServices services;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ostrevane"));
    window.resize(1280, 720);
    services.world->save->ui_scale_applier = [&window](double scale) {
        QFont f = window.font();
        f.setPointSizeF(10.0 * scale);
        window.setFont(f);
    };
    services.start();
    services.world->frames->start();

    window.setCentralWidget(new PlaceholderScreen(services.world.get(), &window));
    window.show();
    return app.exec();
}

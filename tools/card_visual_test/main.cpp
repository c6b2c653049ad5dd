// Shows the card look test screen in a window of its own, with the program's
// services (card art, fonts) running; Escape ends the program.

#include "services/app_services.h"
#include "ui/screens/card_visual_test.h"
#include "ui/ui_theme.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppServices services;
    services.start();
    UITheme::ensure_fonts();
    CardVisualTest screen;
    QObject::connect(&screen, &CardVisualTest::cancelled, &app, &QApplication::quit);
    screen.resize(1280, 720);
    screen.show();
    screen.setFocus();
    return app.exec();
}

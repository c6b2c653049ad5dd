// The program: creates the services in order, then opens the first screen.
// It takes no command-line arguments.

#include "core/base/frame_tick.h"
#include "core/world.h"
#include "core/base/save_manager.h"
#include "services/app_services.h"
#include "services/card_art.h"
#include "ui/app_window.h"
#include "ui/cards/minion_card_view.h"
#include "ui/ui_scale.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv)
{
    // One game line per output line, even when the output is a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrevane"));
    QApplication::setOrganizationName(QStringLiteral("Ostrevane"));
    QApplication::setApplicationVersion(QStringLiteral(OVN_BUILD_VERSION));

    AppServices services;
    UITheme::ensure_fonts();
    AppWindow window(services.world.get());
    window.resize_for_screen();
    // The UI scale is the window's content scale (applied at start and by
    // the settings screen at once).
    services.world->save->ui_scale_applier = [&window](double scale) { ui_scale::apply(&window, scale); };
    // Card faces find their faction logos in the art service.
    CardArt* art = services.card_art;
    MinionCardView::set_texture_lookup([art](const QString& key) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        return QPixmap::fromImage(art->get_decorative_texture(key.left(slash), key.mid(slash + 1)));
    });
    // ... and their card art: downloaded art from memory, else the built-in
    // painting of the card's faction, tier and id.
    World* world = services.world.get();
    MinionCardView::set_portrait_lookup([art, world](const QString& id) {
        const bool cached = art->has_synced_art(id);
        const QImage image = art->get_card_art_texture(id);
        if (image.isNull())
            return QPixmap();
        world->log.print(QStringLiteral("[ART-LOAD] %1 → %2 (texture size %3×%4)")
                             .arg(id, cached || art->has_synced_art(id) ? QStringLiteral("memory-cache")
                                                                        : QStringLiteral("bundled-fallback"))
                             .arg(image.width())
                             .arg(image.height()));
        return QPixmap::fromImage(image);
    });
    services.start();
    services.world->frames->start();

    window.open_first_screen();
    window.show_in_stored_mode();
    return app.exec();
}

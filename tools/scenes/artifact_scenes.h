#pragma once
// An online duel's match screen with artifacts, for the screenshot tool: the
// server's round offers units, a spell and an artifact in the shop row; the
// player owns three artifacts (two copies of one, one without art); the
// board holds four units. The acts open a hover text and flash the unit an
// artifact hit.

#include "core/base/paths.h"
#include "core/base/signal_bus.h"
#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "core/match_screen/game_manager.h"
#include "core/world.h"
#include "scenes/lobby_scenes.h"
#include "services/card_art.h"
#include "ui/cards/minion_card_view.h"
#include "ui/match/artifact_icon.h"
#include "ui/match/artifact_inventory_view.h"
#include "ui/match/main_board.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTimer>

namespace artifact_scenes {

// Gives the artifacts painted icons while the screen lives (all but
// art_009, which shows the gold square); other cards find no art here and
// paint their own, as without a look-up.
class IconArt : public QObject
{
public:
    explicit IconArt(QObject* owner) : QObject(owner)
    {
        MinionCardView::set_portrait_lookup([](const QString& key) {
            if (!key.startsWith(QLatin1String("art_")) || key.startsWith(QLatin1String("art_009")))
                return QPixmap();
            return QPixmap::fromImage(CardArt::paint_builtin_art(key, QStringLiteral("Neutral"), 1));
        });
    }
    ~IconArt() override { MinionCardView::set_portrait_lookup({}); }
};

inline QWidget* online_match(QSize size)
{
    World* w = World::current();
    w->database->load_builtin(Paths::resolve(QStringLiteral("data/card_database.json")));
    auto* link = new SceneLink(w);
    link->current_room_code = QStringLiteral("LOOP01");
    link->current_mode = QStringLiteral("duel");
    link->room_player_names = {QStringLiteral("Bo")};
    const CardList units = w->database->all_cards;
    QVariantList shop;
    for (int i = 0; i < 3 && i < units.size(); ++i)
        shop.append(units.at((i * 17 + 4) % units.size()));
    if (!w->database->all_spells.isEmpty())
        shop.append(w->database->all_spells.first());
    // The server names the artifact and its price; the catalogue the rest.
    shop.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("art_011")},
                            {QStringLiteral("type"), QStringLiteral("artifact")},
                            {QStringLiteral("cost"), 4}});
    link->pending_round_data = RoundStartRecord{3, 5, shop};

    auto* board = new MainBoard(w);
    link->setParent(board);
    new IconArt(board);
    board->setFixedSize(size);
    // The match starts once the screen is shown, as in the game: the round
    // banner and the other layers are placed by the board's shown size.
    QTimer::singleShot(0, board, [board, link, units] {
        board->open_match();
        GameManager* gm = board->gm();
        for (int i = 0; i < 4 && i < units.size(); ++i)
            gm->spawn_card_in_container(units.at((i * 11 + 2) % units.size()), gm->player_board);
        const auto acquired = [link](const char* id, const char* name, const char* text, int count) {
            emit link->artifact_acquired({{QStringLiteral("artifact_id"), QString::fromLatin1(id)},
                                          {QStringLiteral("name"), QString::fromUtf8(name)},
                                          {QStringLiteral("ability_text"), QString::fromUtf8(text)},
                                          {QStringLiteral("count"), count}});
        };
        acquired("art_011", "Bottomless Compost Bin",
                 "Each copy you own makes your Compost units' effects fire once more whenever you sell a unit.", 1);
        acquired("art_011", "Bottomless Compost Bin",
                 "Each copy you own makes your Compost units' effects fire once more whenever you sell a unit.", 2);
        acquired("art_002", "Scrap Magnet", "Gain 1 Scrap at the start of every shop phase.", 1);
        acquired("art_009", "Rust Idol", "", 1);
        gm->update_ui();
    });
    return board;
}

// The pointer over the first icon (the two copies): its hover text opens.
inline void hover_first_icon(QWidget* screen)
{
    auto* layer = screen->findChild<ArtifactInventoryLayer*>(QStringLiteral("ArtifactInventoryLayer"));
    if (!layer || layer->view()->icons().isEmpty())
        return;
    ArtifactIcon* icon = layer->view()->icons().first();
    QEnterEvent enter(QPointF(16, 16), QPointF(icon->mapTo(screen, QPoint(16, 16))),
                      QPointF(icon->mapToGlobal(QPoint(16, 16))));
    QApplication::sendEvent(icon, &enter);
}

// The server's artifact hits the second unit of the board.
inline void flash_second_unit(QWidget* screen)
{
    auto* board = static_cast<MainBoard*>(screen);
    const QList<MinionCard*> units = board->gm()->player_board->units();
    if (units.size() > 1)
        emit board->gm()->world()->bus->artifact_target_flash(units.at(1)->card_id);
}

} // namespace artifact_scenes

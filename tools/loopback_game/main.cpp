// The game window against a loopback game server on this machine whose
// referee plays the server's side of a whole online match: the player signs
// in and lands in the multiplayer lobby, where Create makes the room and
// Ready starts the match; the lobby opens the match screen online at the
// first round start. Every shop also offers an artifact. Then either the
// player plays, or (with --shots) a small driver buys, buys the artifact in
// round 2, presses Fight each round and saves a picture of each moment
// worth looking at, until the game over.
//
//   loopback_game [--rumble] [--weak] [--shots DIR]
//     --rumble   eight players instead of a duel
//     --weak     the referee's players field one weak unit: the player wins
//     --shots    play by itself and save the pictures into DIR

#include "core/base/frame_tick.h"
#include "core/base/signal_bus.h"
#include "core/cards/artifact_card.h"
#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "core/cards/zone_rules.h"
#include "core/match_screen/game_manager.h"
#include "core/online/online_bridge.h"
#include "core/world.h"
#include "services/app_services.h"
#include "services/network_manager.h"
#include "support/loopback_game_server.h"
#include "support/loopback_referee.h"
#include "ui/app_window.h"
#include "ui/match/main_board.h"
#include "ui/screens/multiplayer_lobby.h"
#include "ui/screens/multiplayer_lobby_model.h"
#include "ui/scene_transition.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <cstdio>

namespace {

// Plays the human's side by itself and takes the pictures.
class ShotDriver : public QObject
{
public:
    ShotDriver(World* world, QWidget* window, const QString& dir, const QString& prefix)
        : QObject(window), _world(world), _window(window), _dir(dir), _prefix(prefix)
    {
        connect(world->frames, &FrameTick::frame, this, [this](double) { step(); });
        connect(world->bus, &SignalBus::unit_died, this, [this](MinionCard*) { once("replay_death", 120); });
        connect(world->bus, &SignalBus::combat_log_message, this, [this](const QString& line) {
            if (line.startsWith(QStringLiteral("--- YOU ")) || line == QStringLiteral("--- DRAW ---"))
                once("result_overlay", 900);
            if (line.contains(QStringLiteral(" ELIMINATED (")))
                once("elimination_toast", 400);
            // An artifact fired on a unit of the board: it flashes gold.
            if (line.startsWith(QStringLiteral("[Artifact] ")))
                once("artifact_trigger", 150);
        });
        if (auto* net = qobject_cast<NetworkManager*>(world->network))
            connect(net, &NetworkLink::direct_message_received, this,
                    [this](const QString&, const QString&, const QString&, const QString&) { once("message_toast", 700); });
    }

private:
    void shoot(const QString& name)
    {
        const QString path = QDir(_dir).filePath(_prefix + name + QStringLiteral(".png"));
        if (_window->grab().save(path))
            std::printf("loopback_game: wrote %s\n", qPrintable(path));
    }
    // A picture of `name` after `delay_ms`, the first time only.
    void once(const char* name, int delay_ms)
    {
        const QString key = QString::fromLatin1(name);
        if (_taken.contains(key))
            return;
        _taken.insert(key);
        QTimer::singleShot(delay_ms, this, [this, key] { shoot(key); });
    }
    void step()
    {
        GameManager* gm = _world->game;
        if (!gm || !gm->is_online) {
            step_lobby();
            return;
        }
        OnlineBridge* b = gm->online_bridge;
        if (b->game_over_shown) {
            // The run's title card first, then the overlay it leaves.
            if (!_taken.contains(QStringLiteral("game_over"))) {
                once("game_over_title", 900);
                once("game_over", 3200);
                QTimer::singleShot(4000, qApp, &QCoreApplication::quit);
            }
            return;
        }
        const qint64 now = _world->clock->msec();
        if (gm->current_state == GameState::SHOP_PHASE && !b->waiting_for_server && !gm->is_readied_up
            && gm->shop_deadline_msec > 0 && gm->hud.fight_visible) {
            if (_shop_round != b->online_round_num) {
                _shop_round = b->online_round_num;
                _shop_since = now;
                _bought = false;
            }
            if (!_bought && now - _shop_since > 900) {
                _bought = true;
                buy(gm);
            }
            // Round 2: the artifact offer is looked at, then bought.
            if (_shop_round == 2 && !_artifact_clicked && now - _shop_since > 1200) {
                for (Card* c : gm->shop_container->cards())
                    if (auto* offer = qobject_cast<ArtifactCard*>(c)) {
                        _artifact_clicked = true;
                        shoot(QStringLiteral("artifact_offer"));
                        offer->handle_left_press();
                        once("artifact_bought", 900);
                        break;
                    }
            }
            if (_shop_round == 3 && now - _shop_since > 1600)
                once("shop_round3", 0);
            if (now - _shop_since > 2200 && (_shop_round != 3 || _taken.contains(QStringLiteral("shop_round3")))) {
                gm->_on_fight_button_pressed();
                once("waiting", 300);
            }
        }
        if (gm->current_state == GameState::COMBAT_PHASE && b->combat_in_progress)
            once("vs_overlay", 700);
    }
    // In the lobby: Create, then (once the room stands) Ready.
    void step_lobby()
    {
        auto* lobby = _window->findChild<MultiplayerLobby*>();
        if (!lobby || !lobby->isVisible())
            return;
        MultiplayerLobbyModel* m = lobby->model();
        const qint64 now = _world->clock->msec();
        if (_lobby_since == 0)
            _lobby_since = now;
        if (!_created && now - _lobby_since > 800) {
            _created = true;
            m->create_pressed();
        }
        if (_created && !_readied && !_world->network->current_room_code.isEmpty() && now - _lobby_since > 2000) {
            _readied = true;
            shoot(QStringLiteral("lobby"));
            m->ready_pressed();
        }
    }
    static void buy(GameManager* gm)
    {
        const QList<Card*> shop = gm->shop_container->cards();
        for (Card* c : shop)
            if (c->is_unit() && gm->current_scrap >= GameManager::UNIT_BUY_COST
                && gm->player_board->size() < GameManager::MAX_BOARD_SIZE)
                zone_rules::drop(gm, gm->player_board, c, 0, 0);
    }

    World* _world;
    QWidget* _window;
    QString _dir;
    QString _prefix;
    QSet<QString> _taken;
    int _shop_round = 0;
    qint64 _shop_since = 0;
    bool _bought = false;
    bool _artifact_clicked = false;
    qint64 _lobby_since = 0;
    bool _created = false;
    bool _readied = false;
};

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrevane"));
    const QStringList args = app.arguments();
    const bool rumble = args.contains(QStringLiteral("--rumble"));
    const qsizetype shots_at = args.indexOf(QStringLiteral("--shots"));
    const QString shots = shots_at > 0 && shots_at + 1 < args.size() ? args.at(shots_at + 1) : QString();
    if (!shots.isEmpty() && !QDir().mkpath(shots)) {
        std::fprintf(stderr, "loopback_game: cannot create %s\n", qPrintable(shots));
        return 1;
    }

    // The server first: the services made afterwards talk to it.
    LoopbackGameServer server;
    if (!server.start()) {
        std::fprintf(stderr, "loopback_game: the loopback server could not listen\n");
        return 1;
    }
    server.auto_auth_ok = false;
    // The combat log goes up at the game over, as to the real server.
    server.http().route(QByteArrayLiteral("/api/combat-logs"), 200, QByteArrayLiteral("{\"ok\":true}"));
    AppServices services;
    World* world = services.world.get();
    LoopbackReferee::Options options;
    options.mode = rumble ? QStringLiteral("rumble") : QStringLiteral("duel");
    options.weak_opponents = args.contains(QStringLiteral("--weak"));
    options.message_round = 2;
    options.offer_artifacts = true;
    LoopbackReferee referee(world->database, options);
    // The referee answers a moment later, as a server across a network does,
    // so the waiting texts show; the order of the frames is kept.
    referee.send = [&server](const QVariantMap& frame) {
        QTimer::singleShot(700, &server, [&server, frame] { server.push(frame, 0); });
    };
    QObject::connect(&server, &LoopbackGameServer::frame_received,
                     [&referee](int, const QVariantMap& frame) { referee.on_client_frame(frame); });

    UITheme::ensure_fonts();
    AppWindow window(world);
    window.resize(1600, 900);
    services.start();
    world->frames->start();
    window.open_first_screen();
    window.show();

    // A sandbox card set is in play: the match shows its banner.
    world->database->sandbox_session_id = QStringLiteral("loopback");
    NetworkManager* net = services.network;
    net->local_username = QStringLiteral("Ana");
    net->connect_to_server();
    // Signed in: the multiplayer lobby, where Create makes the room of the
    // mode and Ready starts the match; the lobby opens the match screen at
    // the first round start.
    net->pending_mode = rumble ? QStringLiteral("rumble") : QStringLiteral("duel");
    QObject::connect(net, &NetworkLink::auth_ok, &window, [world] {
        if (auto* transition = qobject_cast<SceneTransition*>(world->find(QStringLiteral("SceneTransition"))))
            transition->change_scene(QStringLiteral("multiplayer_lobby"));
    });
    if (!shots.isEmpty())
        new ShotDriver(world, &window, shots, rumble ? QStringLiteral("rumble_") : QStringLiteral("duel_"));
    return app.exec();
}

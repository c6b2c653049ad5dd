/*
 * Builds the main menu in chosen states by putting doubles in place of the world's services.
 * make() installs a server client, an HTTP client and an updater platform before it constructs the
 * menu, which is handed only the world. The public functions choose a Setup and then call the
 * model's handlers with the input a server or a click would give. The HTTP double answers through
 * a zero timer, which leaves a scene time to cut the update offer's connection before the offer
 * can come.
 */
#include "scenes/main_menu_scenes.h"

#include "core/cards/database.h"
#include "core/online/network_link.h"
#include "core/platform_ports.h"
#include "core/ports.h"
#include "core/world.h"
#include "services/update_flow.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/main_menu_model.h"

#include <QPushButton>
#include <QTimer>

namespace menu_scenes {
namespace {

// A server client that answers the friends list and nothing else.
class SceneLink : public NetworkLink
{
public:
    using NetworkLink::NetworkLink;
    // An empty reply doubles as the failure flag: an endpoint other than the friends list reaches
    // the callback as false with an empty map.
    void api_request(const QString& endpoint, ApiCallback callback, const QString&, const QString&) override
    {
        QVariantMap reply;
        if (endpoint == QLatin1String("/api/friends"))
            reply = {{QStringLiteral("friends"),
                      QVariantList{QVariantMap{{QStringLiteral("username"), QStringLiteral("Tallow")},
                                               {QStringLiteral("is_online"), 1}},
                                   QVariantMap{{QStringLiteral("username"), QStringLiteral("Brine")},
                                               {QStringLiteral("is_online"), 1}},
                                   QVariantMap{{QStringLiteral("username"), QStringLiteral("Cinder")},
                                               {QStringLiteral("is_online"), 0}}}}};
        QTimer::singleShot(0, this, [callback, reply] { callback(!reply.isEmpty(), reply); });
    }
};

// Answers the health request with a newer version, or with no reply at all.
class SceneHttp : public HttpClient
{
public:
    // Read when get() is called, not when the reply is delivered, so make() sets it before the
    // menu exists.
    bool reachable = true;
    // The URL is ignored, and post() comes through here too, so each request has the same answer:
    // 200 with the version JSON, or status 0 with an empty body for a server that did not answer.
    void get(const QString&, const Headers&, Callback done) override
    {
        const bool ok = reachable;
        // No context object is needed: the lambda holds copies and does not touch this client when
        // it fires.
        QTimer::singleShot(0, [done, ok] {
            done(ok ? 200 : 0,
                 ok ? QByteArray(R"({"version":"1.6.0","engine":"v2","hotfix_manifest":{"windows_pck_sha256":"ab"}})")
                    : QByteArray());
        });
    }
    void post(const QString& url, const QByteArray&, const Headers& h, Callback done) override { get(url, h, done); }
};

// A Windows machine whose downloads never finish, so the overlay stays.
class ScenePlatform : public QObject, public PhoneFacts, public UpdatePlatform
{
public:
    using QObject::QObject;
    QString platform_name() const override { return QStringLiteral("Windows"); }
    QRect safe_area() const override { return {0, 0, 1600, 900}; }
    QSize screen_size() const override { return {1600, 900}; }
    // Returns true but never calls the DownloadDone callback or writes through the int pointer, so
    // the caller is left waiting.
    bool download_to_file(const QString&, const QString&, DownloadDone, int*) override { return true; }
    QString temp_dir() const override { return QStringLiteral("/nonexistent"); }
    QString executable_path() const override { return QStringLiteral("/nonexistent/ostrevane.exe"); }
    // From here on the file and process calls do nothing and report failure or a default value, so
    // an installation cannot alter the machine that takes the pictures.
    bool file_exists(const QString&) const override { return false; }
    bool copy_file(const QString&, const QString&) override { return false; }
    bool rename_file(const QString&, const QString&) override { return false; }
    bool remove_file(const QString&) override { return false; }
    bool remove_folder(const QString&) override { return false; }
    bool move_tree(const QString&, const QString&) override { return false; }
    RunResult run_to_exit(const QString&, const QStringList&) override { return {}; }
    bool start_detached(const QString&, const QStringList&) override { return false; }
    void open_url(const QString&) override {}
    void quit() override {}
};

// Filled by position at the call sites, so the order of the fields matters; swapping two flags
// would still compile. {true, true, false, true} means signed in, online, cards not synced, server
// reachable, at the default size.
struct Setup
{
    bool signed_in = true;
    // Counts only together with signed_in; make() ignores it for a signed-out menu.
    bool online = true;
    bool synced = true;
    bool reachable = true;
    QSize size{1600, 900};
};

// Each call installs new doubles and leaves them in the world after it returns.
MainMenu* make(const Setup& s)
{
    World* world = World::current();
    // The offer is made only by an https server; nothing is fetched from it here.
    qputenv("OSTREVANE_SERVER_URL", "https://ostrevane.example");
    auto* link = new SceneLink(world, world);
    // The sign-in check is marked as already done, with its result taken from signed_in.
    link->auth_checked = true;
    link->auth_failed = !s.signed_in;
    if (s.signed_in) {
        link->local_username = QStringLiteral("Mira");
        link->local_discord_id = QStringLiteral("310442");
        link->auth_token = QStringLiteral("scene-token");
        link->ws_connected = s.online;
        link->is_authenticated = s.online;
        link->total_unread = 3;
    }
    world->network = link;
    auto* http = new SceneHttp;
    http->reachable = s.reachable;
    world->http = http;
    auto* platform = new ScenePlatform(world);
    world->phone_facts = platform;
    world->update_platform = platform;
    world->database->art_sync_done = s.synced;
    auto* menu = new MainMenu(world);
    menu->setFixedSize(s.size);
    return menu;
}

} // namespace

QWidget* hub_syncing()
{
    MainMenu* menu = make({true, true, false, true});
    // Reported after make(), so that the menu is there to hear it.
    World::current()->database->report_art_sync_progress(31, 48);
    // This picture is of the hub itself: the offer waits for another one.
    QObject::disconnect(menu->updates(), &UpdateFlow::update_offered, menu, nullptr);
    return menu;
}

QWidget* login_error()
{
    MainMenu* menu = make({false, false, true, true});
    // A null slot cuts every connection from this signal to the menu, and leaves those to other
    // receivers in place.
    QObject::disconnect(menu->updates(), &UpdateFlow::update_offered, menu, nullptr);
    menu->model()->_on_auth_response(401, R"({"error":"Invalid username or password"})");
    return menu;
}

QWidget* login_offline()
{
    MainMenu* menu = make({false, false, true, false});
    // Status 0 with an empty body is also what SceneHttp gives for an unreachable server. No
    // version arrives in this scene, so there is no offer to disconnect.
    menu->model()->_on_auth_response(0, {});
    return menu;
}

QWidget* friends_panel()
{
    MainMenu* menu = make({true, true, true, true});
    QObject::disconnect(menu->updates(), &UpdateFlow::update_offered, menu, nullptr);
    // SceneLink answers on a later turn of the event loop, so the friends' names cannot be there
    // yet when this returns.
    menu->model()->_on_friends_button_pressed();
    return menu;
}

QWidget* invite()
{
    MainMenu* menu = make({true, true, true, true});
    QObject::disconnect(menu->updates(), &UpdateFlow::update_offered, menu, nullptr);
    // Calls the handler directly, so no server event is needed.
    menu->model()->_on_friend_invite_received(QStringLiteral("Tallow"), {}, QStringLiteral("K7QX"),
                                              QStringLiteral("rumble"));
    return menu;
}

QWidget* hub_at(const QSize& size)
{
    MainMenu* menu = make({true, true, true, true, size});
    QObject::disconnect(menu->updates(), &UpdateFlow::update_offered, menu, nullptr);
    return menu;
}

// The same settings as invite(), but the offer's connection stays, so the canned newer version
// brings up the dialog.
QWidget* update_dialog() { return make({true, true, true, true}); }

// Accepts the offer by itself; ScenePlatform then never finishes the download, which keeps the
// installation on show.
QWidget* update_overlay()
{
    MainMenu* menu = make({true, true, true, true});
    // The click waits one more turn of the event loop, because the dialog comes from another
    // listener of the same signal and the button may not exist yet. If it is not found, nothing is
    // pressed.
    QObject::connect(menu->updates(), &UpdateFlow::update_offered, menu, [menu] {
        QTimer::singleShot(0, menu, [menu] {
            if (auto* confirm = menu->findChild<QPushButton*>(QStringLiteral("UpdateConfirm")))
                confirm->click();
        });
    });
    return menu;
}

} // namespace menu_scenes

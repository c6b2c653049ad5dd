// Who the player is: the browser build's page identity (through a page
// double), the native sign-in token file and its check against the loopback
// web server, the credential's rules, the web requests of every screen and
// the unread counts.

#include "core/cards/database.h"
#include "support/fake_page.h"
#include "support/online_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray json(const QVariantMap& m) { return QJsonDocument(QJsonObject::fromVariantMap(m)).toJson(QJsonDocument::Compact); }

// A file that is missing, isn't JSON or holds something other than an object gives an empty map,
// so callers can ask for a key without checking first.
QVariantMap read_json_file(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().toVariantMap();
}

// QVERIFY returns from this helper alone: after a failure the calling test is marked as failed but
// runs on. The file is closed when the function ends, so its bytes are complete before the client
// reads them.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A server client whose frames are kept instead of sent.
struct CapturingManager : NetworkManager
{
    using NetworkManager::NetworkManager;
    QList<QVariantMap> sent;
    // Reports success, so the caller goes on as if the frame had left, and no socket is needed to
    // see what it contains.
    bool send_json(const QVariantMap& m) override
    {
        sent.append(m);
        return true;
    }
};

} // namespace

// Tests that look at one call use a TestWorld without a server, the others an OnlineFixture with
// its loopback server. A test that lends the world a FakePage takes the pointer back before its
// checks, since a failed check returns at once.
class TestNetworkIdentity : public QObject
{
    Q_OBJECT
private slots:
    void browser_identity_data();
    void browser_identity();
    void browser_socket_address_data();
    void browser_socket_address();
    void browser_auth_frame();
    void browser_without_identity();
    void native_identity_data();
    void native_identity();
    void save_auth_file();
    void save_auth_unwritable();
    void api_request_data();
    void api_request();
    void credential_rules_data();
    void credential_rules();
    void plain_connection_keeps_the_credential();
    void unread_counts_data();
    void unread_counts();
};

void TestNetworkIdentity::browser_identity_data()
{
    QTest::addColumn<QVariantMap>("parent_user"); // empty: none
    QTest::addColumn<bool>("parent_reachable");
    QTest::addColumn<QString>("cookie");
    QTest::addColumn<int>("me_status");
    QTest::addColumn<QByteArray>("me_body");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("discord_id");
    QTest::addColumn<QString>("avatar");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("authorization"); // what the page's own check sent

    QTest::newRow("parent user")
        << QVariantMap{{"username", "Ana"}, {"discord_id", "42"}, {"avatar", "a.png"}} << true << "" << 0 << QByteArray()
        << "Ana" << "42" << "a.png" << false << "";
    // A name alone isn't an identity: it is kept for display, but without an account id the
    // sign-in counts as failed.
    QTest::newRow("parent user without account id")
        << QVariantMap{{"username", "Ana"}} << true << "" << 0 << QByteArray() << "Ana" << "" << "" << true << "";
    // "Discord User" is treated as a placeholder, so the whole entry is dropped, its account id
    // included, and not just the name.
    QTest::newRow("\"Discord User\", no cookie")
        << QVariantMap{{"username", "Discord User"}, {"discord_id", "42"}} << true << "" << 0 << QByteArray() << "" << ""
        << "" << true << "";
    // The empty display_name is passed over and global_name is used. The native check differs
    // here: there an empty display_name wins.
    const QByteArray me = json({{"user", QVariantMap{{"display_name", ""}, {"global_name", "Glo"}, {"username", "glo_1"},
                                                      {"discord_id", "9"}, {"avatar", "hash"}}}});
    // The token is found in the middle of the cookie list. The avatar is a bare hash here, so the
    // address is built from the account id 9 and that hash, whereas a full avatar_url is used as
    // it stands.
    QTest::newRow("cookie, global name, avatar hash")
        << QVariantMap{{"username", "Ana"}} << false << "theme=dark; token=tok-web; x=1" << 200 << me << "Glo" << "9"
        << "https://cdn.discordapp.com/avatars/9/hash.png?size=64" << false << "Bearer tok-web";
    QTest::newRow("cookie first, avatar address")
        << QVariantMap() << true << "token=tok-web"
        << 200 << json({{"user", QVariantMap{{"username", "u1"}, {"discord_id", "5"}, {"avatar_url", "https://x/a.png"}}}})
        << "u1" << "5" << "https://x/a.png" << false << "Bearer tok-web";
    // Names must match in full: "xtoken" is another cookie, so no check is sent and the
    // authorization stays empty, though a good reply is waiting.
    QTest::newRow("cookie name only ends in token=") << QVariantMap() << true << "xtoken=tok-web" << 200 << me << "" << ""
                                                      << "" << true << "";
    // The authorization is filled although the sign-in fails, which tells a check that was refused
    // from one that was never made.
    QTest::newRow("cookie refused") << QVariantMap() << true << "token=tok-web" << 401 << QByteArray("{}") << "" << ""
                                    << "" << true << "Bearer tok-web";
    QTest::newRow("reply without user") << QVariantMap() << true << "token=tok-web" << 200 << QByteArray("{\"ok\":1}") << ""
                                        << "" << "" << true << "Bearer tok-web";
}

void TestNetworkIdentity::browser_identity()
{
    QFETCH(QVariantMap, parent_user);
    QFETCH(bool, parent_reachable);
    QFETCH(QString, cookie);
    QFETCH(int, me_status);
    QFETCH(QByteArray, me_body);
    TestWorld t(7, true);
    FakePage page;
    if (!parent_user.isEmpty())
        page.parent_user = parent_user;
    page.parent_reachable = parent_reachable;
    page.cookie = cookie;
    // The reply is set even for rows that expect no request, so an unwanted check is noticed by
    // the authorization it leaves in the page double.
    page.replies.insert("/api/auth/me", {me_status, me_body});
    t.w().page = &page;
    NetworkManager* n = t.services->network;
    // Reset first, so that the auth_checked test at the end proves that this call set it.
    n->auth_checked = false;
    n->check_auth_on_startup();
    // `page` is declared after `t` and so is destroyed before it. Clearing the pointer ahead of
    // the first check keeps the world from holding a dead page, even when a check returns early.
    t.w().page = nullptr;
    QTEST(n->local_username, "username");
    QTEST(n->local_discord_id, "discord_id");
    QTEST(n->local_avatar, "avatar");
    QTEST(n->auth_failed, "failed");
    QTEST(page.identity_authorization, "authorization");
    QVERIFY(n->auth_checked);
    // Holds for the cookie rows too: the page's token is used for the check but isn't copied into
    // auth_token.
    QVERIFY(n->auth_token.isEmpty());
}

void TestNetworkIdentity::browser_socket_address_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("address");
    // The socket scheme follows the page's, https to wss and http to ws, and the port is kept. The
    // next two rows give the order: the page's host wins over the environment variable, which is
    // used when the page names no host.
    QTest::newRow("secure page") << "https:" << "play.example:8443" << "" << "wss://play.example:8443/ws";
    QTest::newRow("plain page") << "http:" << "play.example" << "ws://127.0.0.1:9/ws" << "ws://play.example/ws";
    QTest::newRow("page without an answer") << "https:" << "" << "ws://127.0.0.1:9/ws" << "ws://127.0.0.1:9/ws";
}

void TestNetworkIdentity::browser_socket_address()
{
    QFETCH(QString, protocol);
    QFETCH(QString, host);
    QFETCH(QString, env);
    TestWorld t(7, true);
    FakePage page;
    page.protocol = protocol;
    page.host = host;
    t.w().page = &page;
    // The variable belongs to the whole process, so the old value is put back before the check,
    // which may return early, and later tests don't see this row's address.
    const QByteArray old = qgetenv("OSTREVANE_WS_URL");
    qputenv("OSTREVANE_WS_URL", env.toUtf8());
    const QString address = t.services->network->_build_server_url();
    qputenv("OSTREVANE_WS_URL", old);
    t.w().page = nullptr;
    QTEST(address, "address");
}

void TestNetworkIdentity::browser_auth_frame()
{
    OnlineFixture f;
    FakePage page;
    page.parent_user = QVariantMap{{"username", "Ana"}, {"discord_id", "42"}, {"avatar", "a.png"}};
    page.cookie = "token=tok-page";
    page.parent_ovn_sandbox = "sb9";
    // The page stays in place until open() has returned, because two steps need it: the startup
    // check takes the name and account id from it, and the auth frame carries its token and
    // sandbox id.
    f.w().page = &page;
    f.net->check_auth_on_startup();
    QVERIFY(f.open());
    f.w().page = nullptr;
    QCOMPARE(f.server.frames_of("auth").size(), 1);
    QVariantMap sent = f.server.frames_of("auth").first();
    // The version isn't what is tested here; with it removed, the comparison is exact and also
    // catches a field too many.
    sent.remove("app_version");
    QCOMPARE(sent, (QVariantMap{{"type", "auth"}, {"username", "Ana"}, {"discord_id", "42"}, {"avatar", "a.png"},
                                {"token", "tok-page"}, {"sandbox", "sb9"}}));
    // The page's sandbox id is kept for the room frames that follow.
    QCOMPARE(f.w().database->sandbox_session_id, QStringLiteral("sb9"));
    // The page is already gone, so the id in this frame can come only from what the client kept.
    f.net->create_room("duel");
    QVERIFY(f.server.wait_for_frames("create_room"));
    QCOMPARE(f.server.frames_of("create_room").first().value("sandbox").toString(), QStringLiteral("sb9"));
}

void TestNetworkIdentity::browser_without_identity()
{
    OnlineFixture f;
    FakePage page;
    f.w().page = &page;
    f.net->check_auth_on_startup();
    QVERIFY(f.net->auth_failed);
    // The spy has to exist before connecting, or an error raised early would be missed.
    QSignalSpy errors(f.net, &NetworkLink::connection_error);
    f.net->connect_to_server();
    QVERIFY(pump_until([&] { return errors.count() > 0; }));
    f.w().page = nullptr;
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Login required"));
    QVERIFY(f.w().log.contains("NetworkManager: No auth found, cannot authenticate"));
    // An absence can't be waited for, so the loop runs a little longer to give an unwanted auth
    // frame time to arrive before the count is taken.
    pump_for(50);
    QCOMPARE(f.server.count_of("auth"), 0);
    QVERIFY(f.net->ws_connected); // open without sign-in
    QVERIFY(!f.net->is_authenticated);
}

void TestNetworkIdentity::native_identity_data()
{
    QTest::addColumn<QByteArray>("file"); // "" = no file
    QTest::addColumn<int>("status");      // of the token check; -1: nothing answers
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("discord_id");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("file_kept");
    QTest::addColumn<QString>("line"); // expected log line, "" for none of the two

    const QByteArray saved = json({{"token", "tok-file"}, {"username", "Saved"}, {"discord_id", "11"}});
    // The 200 reply is never asked for: without a token no check is sent. The rows with an
    // unusable file below behave alike, and their file is left in place; the client deletes it
    // just when the server refuses the token.
    QTest::newRow("no file") << QByteArray() << 200 << QByteArray() << "" << "" << true << false << "";
    QTest::newRow("not JSON") << QByteArray("{oops") << 200 << QByteArray() << "" << "" << true << true << "";
    QTest::newRow("JSON list") << QByteArray("[1]") << 200 << QByteArray() << "" << "" << true << true << "";
    QTest::newRow("no token") << json({{"username", "Saved"}}) << 200 << QByteArray() << "" << "" << true << true << "";
    QTest::newRow("token not a text") << json({{"token", 5}, {"username", "Saved"}}) << 200 << QByteArray() << "" << ""
                                      << true << true << "";
    QTest::newRow("check 200, display name")
        << saved << 200 << json({{"user", QVariantMap{{"display_name", "Dee"}, {"username", "d"}, {"discord_id", "77"}}}})
        << "Dee" << "77" << false << true << "[NetworkManager] Token validated for: Dee";
    // A display_name that is present counts even when empty, so neither global_name nor the saved
    // name replaces it, and the log line ends after the colon.
    QTest::newRow("check 200, empty display name wins")
        << saved << 200 << json({{"user", QVariantMap{{"display_name", ""}, {"global_name", "G"}, {"discord_id", "77"}}}})
        << "" << "77" << false << true << "[NetworkManager] Token validated for: ";
    // The account id comes from the reply and not from the file: when the reply lacks one, the
    // saved "11" gives way to an empty text.
    QTest::newRow("check 200, user name only")
        << saved << 200 << json({{"user", QVariantMap{{"username", "uu"}}}}) << "uu" << "" << false << true
        << "[NetworkManager] Token validated for: uu";
    // With no name of any kind in the reply, the saved name stays, while the account id is still
    // updated to "3".
    QTest::newRow("check 200, no names") << saved << 200 << json({{"user", QVariantMap{{"discord_id", "3"}}}}) << "Saved"
                                         << "3" << false << true << "[NetworkManager] Token validated for: Saved";
    const QString invalid = "[NetworkManager] Saved token invalid, clearing auth";
    // Three answers count as a refusal and remove the file: 401, 403 and a JSON reply of 200
    // without a user.
    QTest::newRow("check 401") << saved << 401 << QByteArray("{}") << "" << "" << true << false << invalid;
    QTest::newRow("check 403") << saved << 403 << QByteArray() << "" << "" << true << false << invalid;
    QTest::newRow("check 200 without user") << saved << 200 << QByteArray("{\"ok\":true}") << "" << "" << true << false
                                            << invalid;
    // From here on the answer says nothing about the token: a server error, a missing route, a
    // page that isn't JSON or no reply. The player stays signed in with the saved values, so a
    // server that is down for a while doesn't sign anyone out.
    QTest::newRow("check 503 keeps it") << saved << 503 << QByteArray() << "Saved" << "11" << false << true << "";
    QTest::newRow("check 404 keeps it") << saved << 404 << QByteArray() << "Saved" << "11" << false << true << "";
    QTest::newRow("check 200, not JSON, keeps it") << saved << 200 << QByteArray("<html>") << "Saved" << "11" << false
                                                   << true << "";
    QTest::newRow("no reply keeps it") << saved << -1 << QByteArray() << "Saved" << "11" << false << true << "";
}

void TestNetworkIdentity::native_identity()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, line);
    // open() isn't called in this test: a connection, if there is one, comes from the client's own
    // start with the file written here.
    OnlineFixture f([&](const QString& dir) {
        if (!file.isEmpty())
            write_file(QDir(dir).filePath("auth.json"), file);
        if (status < 0)
            qputenv("OSTREVANE_SERVER_URL", "http://127.0.0.1:1"); // nothing listens there
    });
    // The check answers after the socket has signed in with the saved token.
    f.server.http().route("/api/auth/me", LoopbackHttpServer::Reply{status, body, "application/json", 150});
    const QVariant token = read_json_file(QDir(f.t->data_dir.path()).filePath("auth.json")).value("token");
    // Repeats the client's rule for a usable token, a text that isn't empty, to choose which half
    // of the test applies; the number 5 therefore counts as no token.
    const bool has_token = token.typeId() == QMetaType::QString && !token.toString().isEmpty();
    if (has_token) {
        // The socket opens at once with the saved sign-in, before the check answers.
        QVERIFY(f.server.wait_for_frames("auth"));
        QCOMPARE(f.server.frames_of("auth").first().value("token").toString(), QStringLiteral("tok-file"));
        // With a status of -1 the client asks an address where nothing listens, so this server
        // never sees the request.
        if (status >= 0)
            QVERIFY(pump_until([&] { return f.server.http().count("/api/auth/me") == 1; }));
        // 300 ms is twice the reply's delay, so the client has handled the answer before its state
        // is compared.
        pump_for(300);
        for (const auto& r : f.server.http().requests())
            if (r.path == "/api/auth/me")
                QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok-file"));
    } else {
        pump_for(30);
        QCOMPARE(f.server.connections(), 0);
        QCOMPARE(f.server.http().count("/api/auth/me"), 0);
    }
    QVERIFY(f.net->auth_checked);
    QTEST(f.net->local_username, "username");
    QTEST(f.net->local_discord_id, "discord_id");
    QTEST(f.net->auth_failed, "failed");
    const QString path = QDir(f.t->data_dir.path()).filePath("auth.json");
    QTEST(QFile::exists(path), "file_kept");
    if (QFile::exists(path)) {
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Comparing the bytes shows that a successful check doesn't rewrite the file either: the
        // reply may say "Dee", the file still says "Saved".
        QCOMPARE(kept.readAll(), file); // left as it was
    }
    // The two must agree in each row: a failed sign-in leaves no token in memory, and a token in
    // memory means that the sign-in stands.
    QCOMPARE(f.net->auth_token.isEmpty(), f.net->auth_failed);
    const bool validated = f.w().log.contains("Token validated for");
    const bool cleared = f.w().log.contains("Saved token invalid");
    if (line.isEmpty()) {
        QVERIFY(!validated && !cleared);
    } else {
        QVERIFY2(f.w().log.lines().contains(line), qPrintable(f.w().log.lines().join('\n')));
    }
}

void TestNetworkIdentity::save_auth_file()
{
    OnlineFixture f;
    const QString path = QDir(f.t->data_dir.path()).filePath("auth.json");
    write_file(path, "old");
    // The old file can be read by others, so this tests that saving doesn't carry its permissions
    // over to the new content.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    f.net->save_auth("tok-save", "Ana", "42");
    QVERIFY(!f.net->auth_failed);
    QVERIFY(f.net->auth_checked);
    QCOMPARE(f.net->auth_token, QStringLiteral("tok-save"));
    QCOMPARE(read_json_file(path), (QVariantMap{{"token", "tok-save"}, {"username", "Ana"}, {"discord_id", "42"}}));
    // Masks out the bits for group and others and expects none of them set. The owner's bits fall
    // outside the mask, which is why reading by the owner is tested separately.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ExeGroup),
             QFileDevice::Permissions());
    QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
    QVERIFY(f.w().log.lines().contains("[NetworkManager] Auth saved for: Ana"));
    QDir dir(f.t->data_dir.path());
    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"auth.json"}); // no temporary file left
    // The next start reads it back; the account id defaults to "".
    f.net->save_auth("tok-two", "Bo");
    // With the token cleared from memory, "tok-two" can come back only from the file.
    f.net->auth_token.clear();
    f.net->check_auth_on_startup();
    QCOMPARE(f.net->auth_token, QStringLiteral("tok-two"));
    QCOMPARE(f.net->local_username, QStringLiteral("Bo"));
    QCOMPARE(f.net->local_discord_id, QString());
    // The refused check removes it again.
    f.net->clear_auth();
    QVERIFY(!QFile::exists(path));
    QVERIFY(f.net->auth_failed);
    QVERIFY(f.net->auth_checked);
}

void TestNetworkIdentity::save_auth_unwritable()
{
    OnlineFixture f;
    const QString path = QDir(f.t->data_dir.path()).filePath("auth.json");
    // A folder of that name makes the write fail whatever rights the test runs with, whereas a
    // read-only file wouldn't stop an administrator account.
    QVERIFY(QDir().mkpath(path)); // a folder where the file should go
    f.w().log.clear();
    f.net->save_auth("tok-save", "Ana");
    // A failed write costs only the next start: for this run the player is signed in as usual, but
    // the log must not claim that the sign-in was saved.
    QCOMPARE(f.net->auth_token, QStringLiteral("tok-save"));
    QCOMPARE(f.net->local_username, QStringLiteral("Ana"));
    QVERIFY(!f.net->auth_failed);
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!f.w().log.contains("Auth saved"));
}

void TestNetworkIdentity::api_request_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("delay_ms");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariantMap>("reply");

    QTest::newRow("204, no body") << "/api/x" << "GET" << 204 << QByteArray() << 0 << true << QVariantMap();
    QTest::newRow("200 object") << "/api/x" << "POST" << 200 << QByteArray("{\"a\":1}") << 0 << true << QVariantMap{{"a", 1}};
    // The status alone decides `ok`. A body that isn't a JSON object, here a web page and below a
    // list, gives an empty reply and no failure.
    QTest::newRow("200, not JSON") << "/api/x" << "GET" << 200 << QByteArray("<html>") << 0 << true << QVariantMap();
    QTest::newRow("200, a list") << "/api/x" << "GET" << 200 << QByteArray("[1,2]") << 0 << true << QVariantMap();
    // The server's own error text isn't passed on: the reply is built from the status, "HTTP 404",
    // whatever the body says.
    QTest::newRow("404") << "/api/x" << "GET" << 404 << QByteArray("{\"error\":\"nope\"}") << 0 << false
                         << QVariantMap{{"error", "HTTP 404"}};
    QTest::newRow("500") << "/api/x" << "POST" << 500 << QByteArray() << 0 << false << QVariantMap{{"error", "HTTP 500"}};
    // The reply takes 800 ms and the test allows 200. Status 0 stands for no answer at all, and
    // the two rows below, whose requests are never made, report the same.
    QTest::newRow("time-out") << "/api/x" << "GET" << 200 << QByteArray("{}") << 800 << false << QVariantMap{{"error", "HTTP 0"}};
    QTest::newRow("bad address") << " /api/x" << "GET" << 200 << QByteArray() << 0 << false << QVariantMap{{"error", "HTTP 0"}};
    QTest::newRow("unknown method") << "/api/x" << "DELETE" << 200 << QByteArray() << 0 << false
                                    << QVariantMap{{"error", "HTTP 0"}};
}

void TestNetworkIdentity::api_request()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, method);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, delay_ms);
    OnlineFixture f;
    f.server.http().route("/api/x", LoopbackHttpServer::Reply{status, body, "application/json", delay_ms});
    f.net->api_timeout_ms = 200;
    f.net->auth_token = "tok-api";
    QList<QPair<bool, QVariantMap>> calls;
    f.net->api_request(endpoint, [&](bool ok, const QVariantMap& r) { calls.append({ok, r}); }, method, "{\"n\":1}");
    // Holds for the requests that can't be sent as well, so a caller may finish its own setup
    // after the call and rely on the callback coming later.
    QVERIFY(calls.isEmpty()); // never from inside the call
    QVERIFY(pump_until([&] { return !calls.isEmpty(); }));
    // In the time-out row this waits 900 ms, past the moment when the server's reply arrives, to
    // catch a second callback.
    pump_for(delay_ms + 100); // a late reply does not call back again
    QCOMPARE(calls.size(), 1);
    QTEST(calls.first().first, "ok");
    QTEST(calls.first().second, "reply");
    // The rows with a bad address or an unknown method never reach the server, so there is no
    // request to look at and last() must not be called.
    if (f.server.http().count("/api/x") > 0) {
        const auto& r = f.server.http().requests().last();
        QCOMPARE(r.method, method.toUtf8());
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok-api"));
        if (method == "POST")
            QCOMPARE(r.body, QByteArray("{\"n\":1}"));
    }
}

void TestNetworkIdentity::credential_rules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://play.example/api" << true;
    QTest::newRow("wss") << "wss://play.example/ws" << true;
    QTest::newRow("ws loopback") << "ws://127.0.0.1:3847/ws" << true;
    QTest::newRow("http loopback range") << "http://127.8.0.1/api" << true;
    QTest::newRow("localhost") << "http://localhost:8080" << true;
    QTest::newRow("ipv6 loopback") << "ws://[::1]:3847/ws" << true;
    QTest::newRow("plain http") << "http://play.example/api" << false;
    // A private address is still another machine on the network, so without encryption it is
    // refused like a public one.
    QTest::newRow("plain ws, private address") << "ws://10.0.0.1/ws" << false;
    // The host has to match as a whole: a test for the beginning "localhost" would accept this
    // name, which belongs to another domain.
    QTest::newRow("look-alike host") << "ws://localhost.play.example/ws" << false;
    QTest::newRow("no scheme") << "play.example" << false;
}

void TestNetworkIdentity::credential_rules()
{
    QFETCH(QString, url);
    QTEST(NetworkManager::credential_allowed(QUrl(url)), "allowed");
}

void TestNetworkIdentity::plain_connection_keeps_the_credential()
{
    TestWorld t(7, true);
    // A separate client on the same world: _authenticate() can be called directly and its frames
    // read from `sent`, with no connection open.
    CapturingManager n(t.world);
    n.auth_token = "tok-plain";
    n.local_discord_id = "42";
    n.server_url = "ws://play.example/ws";
    t.w().log.clear();
    n._authenticate();
    n._authenticate();
    QCOMPARE(n.sent.size(), 2);
    // The frame still goes out with the account id; only the token is held back from the
    // unencrypted address.
    QVERIFY(!n.sent.first().contains("token"));
    QCOMPARE(n.sent.first().value("discord_id").toString(), QStringLiteral("42"));
    QCOMPARE(t.w().log.warnings().size(), 1); // one warning, not one per frame
    QVERIFY(t.w().log.warnings().first().contains("play.example"));
    // The address is looked at anew for each frame, so the same client sends its token as soon as
    // the address allows it.
    n.server_url = "wss://play.example/ws";
    n._authenticate();
    QCOMPARE(n.sent.last().value("token").toString(), QStringLiteral("tok-plain"));
}

void TestNetworkIdentity::unread_counts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("raised");
    QTest::addColumn<QVariantMap>("unread");
    QTest::addColumn<int>("total");
    const QVariantMap before{{"1", 4}};
    // Entries are judged one by one: "7" holds a text and is left out, and 1.5 is cut to 1. The
    // total is taken as sent, 5, though the counts that remain add up to 3.
    QTest::newRow("counts") << 200 << QByteArray("{\"unread\":{\"42\":2,\"7\":\"x\",\"8\":1.5},\"total\":5}") << true
                            << QVariantMap{{"42", 2}, {"8", 1}} << 5;
    QTest::newRow("empty counts reset both") << 200 << QByteArray("{\"unread\":{},\"total\":0}") << true << QVariantMap() << 0;
    // A missing total reads as 0; it is neither added up from the counts nor left at the earlier
    // 4.
    QTest::newRow("total missing") << 200 << QByteArray("{\"unread\":{\"42\":1}}") << true << QVariantMap{{"42", 1}} << 0;
    // Without an `unread` object the whole reply is ignored, its total of 3 included, and no
    // signal is raised.
    QTest::newRow("no unread") << 200 << QByteArray("{\"total\":3}") << false << before << 4;
    QTest::newRow("unread not an object") << 200 << QByteArray("{\"unread\":[1],\"total\":3}") << false << before << 4;
    QTest::newRow("failure") << 500 << QByteArray() << false << before << 4;
}

void TestNetworkIdentity::unread_counts()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, raised);
    OnlineFixture f;
    f.server.http().route("/api/messages/unread", status, body);
    // These starting values must equal `before` in the table, because the rows that raise nothing
    // expect to find them unchanged.
    f.net->unread_messages = {{"1", 4}};
    f.net->total_unread = 4;
    QSignalSpy spy(f.net, &NetworkLink::unread_counts_updated);
    f.net->fetch_unread_counts();
    QVERIFY(pump_until([&] { return f.server.http().count("/api/messages/unread") == 1; }));
    // The result is not looked at, because running out of time is the expected end for rows that
    // raise nothing. Those wait just 150 ms, the others up to five seconds; the count below
    // decides.
    pump_until([&] { return spy.count() > 0; }, raised ? 5000 : 150);
    QCOMPARE(spy.count(), raised ? 1 : 0);
    // The client keeps a map of integers and the table a QVariantMap, so the counts are copied
    // over to be compared.
    QVariantMap unread;
    for (auto it = f.net->unread_messages.cbegin(); it != f.net->unread_messages.cend(); ++it)
        unread.insert(it.key(), it.value());
    QTEST(unread, "unread");
    QTEST(f.net->total_unread, "total");
    // The signal must carry the same counts the client has stored. The extra parentheses keep the
    // comma in QMap<QString, int> from splitting the macro's arguments.
    if (raised)
        QCOMPARE((spy.first().first().value<QMap<QString, int>>()), f.net->unread_messages);
}

QTEST_GUILESS_MAIN(TestNetworkIdentity)
#include "test_network_identity.moc"

/*
 * Asks the server for its version, offers an update when that differs from the running content,
 * and on acceptance downloads and installs it or hands the address to the browser. The health
 * answer fills the label and the digest map, and an offer waits in offered_version until the
 * player answers. The install steps are static coroutines holding a QPointer to the flow, which
 * they test after each wait because the object may be gone by then. On Windows and Android a small
 * pack is tried first, and its failure leads to the full package. While installing is set, no
 * further offer or install begins.
 */
#include "services/update_flow.h"

#include "core/base/json_io.h"
#include "core/base/paths.h"
#include "core/platform_ports.h"
#include "core/ports.h"
#include "core/world.h"
#include "services/update_loader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <coroutine>
#include <memory>

// These paths are appended straight to base_url(), so each needs its leading slash.
const QString UpdateFlow::WINDOWS_PCK_PATH = QStringLiteral("/ostrevane/ostrevane-windows.pck");
const QString UpdateFlow::WINDOWS_ZIP_PATH = QStringLiteral("/ostrevane/ostrevane-windows.zip");
const QString UpdateFlow::ANDROID_PCK_PATH = QStringLiteral("/ostrevane/ostrevane-android.pck");
const QString UpdateFlow::ANDROID_APK_PATH = QStringLiteral("/ostrevane/ostrevane-alpha.apk");

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Shared by the awaiter and the platform's callback. When started is false only error has a
// meaning; otherwise ok and status describe the transfer. good() wants exactly 200, so a 206 with
// part of a file counts as a failure.
struct DownloadResult
{
    bool started = false;
    int error = 0;
    bool ok = false;
    int status = 0;
    bool good() const { return started && ok && status == 200; }
};

// Awaits one download to a file. The platform calls back on a later turn
// of the loop, never from inside `download_to_file`.
class DownloadAwaiter
{
public:
    DownloadAwaiter(UpdatePlatform* platform, QString url, QString path)
        : _platform(platform), _url(std::move(url)), _path(std::move(path)), _state(std::make_shared<DownloadResult>())
    {
    }
    // Without a platform the coroutine goes straight on with the default result, in which started
    // is false.
    bool await_ready() const noexcept { return _platform == nullptr; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        // The callback holds its own share of the result instead of a pointer to the awaiter,
        // which lives in the coroutine's frame and can be destroyed while handle.resume() runs.
        auto state = _state;
        state->started = _platform->download_to_file(
            _url, _path,
            [state, handle](bool ok, int status) {
                state->ok = ok;
                state->status = status;
                // Must come last: the resumed coroutine copies the result at once, so ok and
                // status have to be in place.
                handle.resume();
            },
            &state->error);
        // False resumes the coroutine immediately, so a refused start needs no callback to get
        // past the await.
        return state->started;
    }
    DownloadResult await_resume() const { return *_state; }

private:
    UpdatePlatform* _platform;
    QString _url;
    QString _path;
    std::shared_ptr<DownloadResult> _state;
};

// Gives a JSON value as text, so that a version sent as a number can still be compared and shown:
// 3.0 becomes "3" and 1.5 becomes "1.5". The number 1.10 reads "1.1", so such versions have to be
// sent as strings. Null and absent values give an empty text, objects and arrays their compact
// JSON.
QString json_text(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull() || v.isUndefined())
        return {};
    return QString::fromUtf8(QJsonDocument(v.isObject() ? QJsonDocument(v.toObject()) : QJsonDocument(v.toArray()))
                                 .toJson(QJsonDocument::Compact));
}

QString base_url() { return ServerConfig::base_url(); }

// Lowest byte first: 34 12 gives 0x1234. There is no range check of its own beyond the array's, so
// the caller must know that at + 1 is inside.
quint16 le16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}
// The low half comes first, so the bytes 50 4B 05 06 read as 0x06054b50. Four bytes from at must
// exist.
quint32 le32(const QByteArray& b, qsizetype at)
{
    return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16;
}

} // namespace

UpdateFlow::UpdateFlow(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("UpdateFlow"));
}

QString UpdateFlow::APP_VERSION()
{
    const QString path = Paths::resolve(QStringLiteral("data/content_version.txt"));
    QFile f(path);
    if (!path.isEmpty() && f.open(QIODevice::ReadOnly)) {
        // Trimming drops a trailing newline, which would make the comparison with the server's
        // version fail for equal versions. A file that is blank after trimming counts as missing.
        const QString v = QString::fromUtf8(f.read(64)).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return UpdateLoader::BUILD_VERSION;
}

bool UpdateFlow::is_secure_address(const QString& url)
{
    const QUrl u(url);
    if (u.scheme() == QLatin1String("https"))
        return true;
    const QString host = u.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString UpdateFlow::update_dialog_text(const QString& new_version)
{
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the server's
    // version stays as it is.
    return QStringLiteral("A new version (v%1) is available.\nYou're running v%2.\n\n"
                          "Update now for the latest features and fixes.")
        .arg(new_version, APP_VERSION());
}

void UpdateFlow::set_version_text(const QString& text)
{
    version_text = text;
    emit version_text_changed(text);
}

void UpdateFlow::set_progress(const QString& text)
{
    progress_text = text;
    emit progress_changed(text);
}

// ---- version check ----

void UpdateFlow::_fetch_server_version()
{
    // Digests from an earlier answer must not vouch for files of a later release. Until a new
    // manifest arrives, _verify_hotfix_hash finds no entry and refuses.
    _hotfix_hashes.clear();
    // Inside a web page the version is only shown: this branch returns before the request whose
    // handler can make an offer.
    if (PageBridge* page = _world->page) {
        // The page asks its own origin and keeps the answer in two globals.
        page->eval(QStringLiteral(
            "(function(){try{fetch('/api/health').then(function(r){return r.json();}).then(function(d){"
            "var v=(d&&d.version!=null)?String(d.version):'';if(v){"
            "document.title='Ostrevane v'+v;window._ovnServerVersion=v;"
            "window._ovnServerEngine=(d.engine?String(d.engine):'v1');}}).catch(function(){});}catch(e){}"
            "return '';})()"));
        _read_server_version_web(QPointer<UpdateFlow>(this));
        return;
    }
    HttpClient* http = _world->http;
    if (!http)
        return;
    // The answer can arrive after this object is destroyed, so the callback holds a QPointer and
    // drops a late one.
    QPointer<UpdateFlow> self(this);
    http->get(base_url() + QStringLiteral("/api/health"),
              {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}},
              [self](int status, const QByteArray& body) {
                  if (self)
                      self->_on_version_fetched(status, body);
              });
}

QCoro::Task<> UpdateFlow::_read_server_version_web(QPointer<UpdateFlow> self)
{
    // The script returns before its fetch has an answer, so the globals are read once, a second
    // later. If the version is still unset then, the label is cleared.
    if (const bool alive = co_await pause(self, 1.0); !alive)
        co_return;
    PageBridge* page = self->_world->page;
    if (!page)
        co_return;
    // Each global comes back as JSON text; an unset one reads as "".
    const auto read = [page](const char* global) {
        const QString script = QStringLiteral("(function(){return JSON.stringify(window[\"%1\"]||\"\");})()")
                                   .arg(QLatin1String(global));
        // The parser wants an array or object at the top level, so the bare JSON string is put in
        // brackets: "0.9" becomes ["0.9"] and item 0 is the value. Text that does not parse leaves
        // an empty array, whose item 0 is undefined and ends as an empty string.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + page->eval(script).toString().toUtf8() + "]");
        const QJsonValue value = doc.array().at(0);
        return value.isString() || value.isDouble() ? json_text(value) : QString();
    };
    const QString version = read("_ovnServerVersion");
    QString engine = read("_ovnServerEngine");
    if (engine.isEmpty())
        engine = QStringLiteral("v1");
    self->set_version_text(version.isEmpty() ? QString()
                                             : QStringLiteral("v%1 // Engine %2").arg(version, engine.toUpper()));
}

void UpdateFlow::_on_version_fetched(int status, const QByteArray& body)
{
    // There is no return here: status 0 also fails the test for 200 below, which clears the label.
    if (status == 0) {
        server_unreachable = true;
        emit server_unreachable_found();
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonObject record = doc.object();
    if (status != 200 || !doc.isObject() || !record.contains(QLatin1String("version"))) {
        set_version_text({});
        return;
    }
    const QString version = json_text(record.value(QLatin1String("version")));
    // full_version serves the label alone; the comparison and the offer use version.
    const QString shown =
        record.contains(QLatin1String("full_version")) ? json_text(record.value(QLatin1String("full_version"))) : version;
    const QString engine =
        record.contains(QLatin1String("engine")) ? json_text(record.value(QLatin1String("engine"))) : QStringLiteral("v1");
    set_version_text(QStringLiteral("v%1 // Engine %2").arg(shown, engine.toUpper()));
    // Without a manifest object the map stays empty, and the digest check then refuses each file
    // it is asked about.
    if (record.value(QLatin1String("hotfix_manifest")).isObject())
        _hotfix_hashes = record.value(QLatin1String("hotfix_manifest")).toObject().toVariantMap();
    // This tests for a difference, not for a higher number: content 1.4 against a server at 1.3
    // goes on towards an offer too.
    if (version == APP_VERSION())
        return;
    // Comes after the label is set, so a plain http server still has its version shown but leads
    // to no offer. accept_update repeats the test before fetching.
    if (!is_secure_address(base_url())) {
        _world->log.warn(QStringLiteral("[Updater] v%1 is not offered: the server %2 is not https, so its "
                                        "downloads and digests cannot be trusted")
                             .arg(version, base_url()));
        return;
    }
    // The check can run again while an offer is open or an install is under way; neither may be
    // disturbed by a second offer.
    if (!offered_version.isEmpty() || installing)
        return;
    offered_version = version;
    emit update_offered(version);
}

// ---- the offer ----

void UpdateFlow::decline_update() { offered_version.clear(); }

void UpdateFlow::accept_update()
{
    const QString version = offered_version;
    // Cleared before the tests, so a second acceptance finds an empty version and does nothing,
    // and a refused one does not block later offers.
    offered_version.clear();
    if (version.isEmpty() || installing || !is_secure_address(base_url()))
        return;
    // Without phone_facts the name is empty, which ends in the last branch and opens the archive's
    // address.
    const QString platform = _world->phone_facts ? _world->phone_facts->platform_name() : QString();
    UpdatePlatform* os = _world->update_platform;
    if (!os)
        return;
    _world->log.print(QStringLiteral("[Updater] Updating to v%1 (%2)").arg(version, platform));
    // A QCoro task runs from the call up to its first suspension, and dropping the returned task
    // does not stop it. The overlay and installing are therefore set before this method returns.
    if (platform == QLatin1String("Android"))
        _start_android_pck_update(QPointer<UpdateFlow>(this), version);
    else if (platform == QLatin1String("Windows"))
        _start_windows_auto_update(QPointer<UpdateFlow>(this));
    else
        os->open_url(base_url() + WINDOWS_ZIP_PATH);
}

void UpdateFlow::_show_update_overlay()
{
    // Set before the signal, so a slot that looks at the flow already sees the install as running.
    installing = true;
    overlay_visible = true;
    emit overlay_shown();
    set_progress(QStringLiteral("Downloading update..."));
}

void UpdateFlow::_cleanup_update_overlay()
{
    // Lets the next version check offer again. The paths that install successfully don't come
    // through here: they keep the overlay up until the program quits.
    installing = false;
    overlay_visible = false;
    progress_text.clear();
    emit overlay_removed();
}

QCoro::Task<bool> UpdateFlow::pause(QPointer<UpdateFlow> self, double seconds)
{
    if (!self)
        co_return false;
    Pacer* pacer = self->_world->pacer;
    // A wait of 0 becomes one frame, 1/60 s or about 17 ms, so that the loop gets a turn to show
    // new progress text before the work that follows.
    co_await pacer->wait(seconds > 0.0 ? seconds : kFrame, Pacer::Scale::Unscaled, QStringLiteral("updater"));
    // The flow can be destroyed during the wait, so the pointer is tested again. After a false
    // answer the caller must return without touching it.
    co_return bool(self);
}

// ---- digests ----

bool UpdateFlow::_verify_hotfix_hash(const QString& file_path, const QString& hash_key)
{
    // A missing, null or blank entry ends as an empty text and refuses the file: no digest means
    // no install.
    const QVariant expected_value = _hotfix_hashes.value(hash_key);
    const QString expected = expected_value.isNull() ? QString() : expected_value.toString().trimmed();
    if (expected.isEmpty()) {
        _world->log.warn(QStringLiteral("[Updater] No %1 in the manifest — refusing to install").arg(hash_key));
        return false;
    }
    QFile f(file_path);
    if (!QFileInfo::exists(file_path) || !f.open(QIODevice::ReadOnly)) {
        _world->log.warn(QStringLiteral("[Updater] File missing at %1 — cannot verify").arg(file_path));
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the file through the device piece by piece, so a large archive need not fit in memory.
    hash.addData(&f);
    const QString actual = QString::fromLatin1(hash.result().toHex());
    // toHex writes lower case while a manifest may use capitals, so "AB12" has to match "ab12".
    if (actual.compare(expected, Qt::CaseInsensitive) == 0) {
        _world->log.print(QStringLiteral("[Updater] Hash OK for %1 (%2)").arg(hash_key, actual.left(12)));
        return true;
    }
    _world->log.warn(QStringLiteral("[Updater] HASH MISMATCH for %1: expected %2, got %3 — refusing to install")
                         .arg(hash_key, expected, actual));
    return false;
}

// ---- archives ----

QString UpdateFlow::powershell_literal(const QString& path)
{
    // For example C:/it's/a.zip becomes 'C:\it''s\a.zip', with the outer quotes part of the
    // result.
    QString out;
    out.reserve(path.size() + 2);
    out += QLatin1Char('\'');
    // Taken by value, so the changed slash is what gets appended and the path itself stays
    // untouched.
    for (QChar c : path) {
        if (c == QLatin1Char('/'))
            c = QLatin1Char('\\');
        // PowerShell ends a single-quoted text at any of these quotes; a
        // doubled one stands for itself.
        if (c == QLatin1Char('\'') || c == QChar(0x2018) || c == QChar(0x2019) || c == QChar(0x201A) ||
            c == QChar(0x201B))
            out += c;
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString UpdateFlow::expand_archive_command(const QString& archive, const QString& destination)
{
    // LiteralPath keeps brackets and asterisks in the archive's path from acting as wildcards.
    // Both paths are filled in one pass, so a "%2" in the first is not replaced.
    return QStringLiteral("Expand-Archive -LiteralPath %1 -DestinationPath %2 -Force")
        .arg(powershell_literal(archive), powershell_literal(destination));
}

bool UpdateFlow::is_safe_entry(const QString& name)
{
    if (name.isEmpty())
        return false;
    QString n = name;
    // Done first, so that "\x" and "..\x" meet the same tests as their forms with forward slashes.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A colon is refused at any place, which covers "C:x" as well as "C:/x".
    if (n.startsWith(QLatin1Char('/')) || n.contains(QLatin1Char(':')))
        return false;
    // Whole parts are compared: "a/../b" is refused, while "a..b/c" is an ordinary name and
    // passes.
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool UpdateFlow::archive_entries(const QString& path, QStringList* names)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    // The end record sits in the last 22 bytes plus a comment of at most 64 KiB.
    const qint64 tail_size = std::min<qint64>(size, 22 + 0xFFFF);
    // A file under 22 bytes cannot hold the end record. From one of 100,000 bytes the last 65,557
    // are read, starting at offset 34,443.
    if (tail_size < 22 || !f.seek(size - tail_size))
        return false;
    const QByteArray tail = f.read(tail_size);
    qsizetype end = -1;
    // Searches from the back, so the match nearest the end of the file wins. Starting 22 bytes
    // before the end keeps the field reads below inside the tail.
    for (qsizetype i = tail.size() - 22; i >= 0; --i)
        if (le32(tail, i) == 0x06054b50) {
            end = i;
            break;
        }
    if (end < 0)
        return false;
    const quint16 count = le16(tail, end + 10);
    const quint32 dir_size = le32(tail, end + 12);
    const quint32 dir_offset = le32(tail, end + 16);
    // Added in 64 bits, because in 32 bits an offset of 0xFFFFFFF0 and a size of 0x20 would wrap
    // to 0x10 and pass.
    if (qint64(dir_offset) + qint64(dir_size) > size || !f.seek(dir_offset))
        return false;
    const QByteArray dir = f.read(dir_size);
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        // An entry has 46 fixed bytes, then its name, extra data and comment. This test comes
        // before the fixed fields are read, so a directory cut short gives false instead of a read
        // past its end.
        if (at + 46 > dir.size() || le32(dir, at) != 0x02014b50)
            return false;
        const quint16 name_len = le16(dir, at + 28);
        const quint16 extra_len = le16(dir, at + 30);
        const quint16 comment_len = le16(dir, at + 32);
        if (at + 46 + name_len > dir.size())
            return false;
        // Names are added as they are found, so after a false result the list may hold a part of
        // them and must not be used. A null list just checks the structure.
        if (names)
            names->append(QString::fromUtf8(dir.mid(at + 46, name_len)));
        // With a name of 9 bytes, 4 of extra data and no comment the next entry starts 59 bytes
        // on.
        at += 46 + name_len + extra_len + comment_len;
    }
    return true;
}

// ---- Windows ----

QCoro::Task<> UpdateFlow::_start_windows_auto_update(QPointer<UpdateFlow> self)
{
    // The flow is not tested before this use, so the caller must pass a live one, as accept_update
    // does with itself.
    UpdatePlatform* os = self->_world->update_platform;
    self->_show_update_overlay();
    const QString download = QDir(os->temp_dir()).filePath(QStringLiteral("ostrevane-update.pck"));
    const DownloadResult got = co_await DownloadAwaiter(os, base_url() + WINDOWS_PCK_PATH, download);
    if (!self)
        co_return;
    if (!got.started) {
        co_await _download_full_zip(self);
        co_return;
    }
    if (!got.good()) {
        // What came of a failed transfer is no pack.
        if (os->file_exists(download))
            os->remove_file(download);
        self->set_progress(QStringLiteral("Downloading full update..."));
        co_await _download_full_zip(self);
        co_return;
    }
    self->set_progress(QStringLiteral("Verifying hotfix..."));
    if (const bool alive = co_await pause(self, 0); !alive)
        co_return;
    if (!self->_verify_hotfix_hash(download, QStringLiteral("windows_pck_sha256"))) {
        os->remove_file(download);
        self->set_progress(QStringLiteral("Hotfix corrupted — trying full update..."));
        co_await _download_full_zip(self);
        co_return;
    }
    self->set_progress(QStringLiteral("Installing hotfix..."));
    if (const bool alive = co_await pause(self, 0); !alive)
        co_return;
    // Copy beside the pack, then rename over it: a failed copy leaves the
    // installed pack whole.
    const QString target = UpdateLoader::data_pack_path(os->executable_path());
    // Lies in the pack's own folder, so the rename stays on one volume even when the temporary
    // folder is on another drive.
    const QString staged = target + QStringLiteral(".new");
    // Runs from left to right and stops at the first failure: an empty target copies nothing, and
    // the rename is reached only after a successful copy.
    const bool copied = !target.isEmpty() && os->copy_file(download, staged) && os->rename_file(staged, target);
    os->remove_file(download);
    if (!copied) {
        if (os->file_exists(staged))
            os->remove_file(staged);
        self->set_progress(QStringLiteral("Hotfix failed — trying full update..."));
        co_await _download_full_zip(self);
        co_return;
    }
    self->set_progress(QStringLiteral("Update complete! Restarting..."));
    if (const bool alive = co_await pause(self, 1.0); !alive)
        co_return;
    os->start_detached(os->executable_path(), {});
    os->quit();
}

QCoro::Task<> UpdateFlow::_download_full_zip(QPointer<UpdateFlow> self)
{
    if (!self)
        co_return;
    UpdatePlatform* os = self->_world->update_platform;
    const QString archive = QDir(os->temp_dir()).filePath(QStringLiteral("ostrevane-update.zip"));
    const DownloadResult got = co_await DownloadAwaiter(os, base_url() + WINDOWS_ZIP_PATH, archive);
    if (!self)
        co_return;
    // Common ending of the failures: shows the text for three seconds, then takes the overlay down
    // so that a later check can offer again. It captures nothing, so its frame doesn't depend on
    // the lambda object, and the text reference is used only before the wait.
    const auto fail = [](QPointer<UpdateFlow> flow, const QString& text) -> QCoro::Task<> {
        flow->set_progress(text);
        if (const bool alive = co_await pause(flow, 3.0); alive)
            flow->_cleanup_update_overlay();
    };
    // A refused start has no HTTP status, so the platform's error number is shown instead.
    if (!got.started) {
        co_await fail(self, QStringLiteral("Download failed (error %1). Try again later.").arg(got.error));
        co_return;
    }
    if (!got.good()) {
        co_await fail(self, QStringLiteral("Download failed (HTTP %1). Try again later.").arg(got.status));
        co_return;
    }
    self->set_progress(QStringLiteral("Verifying download..."));
    if (const bool alive = co_await pause(self, 0); !alive)
        co_return;
    if (!self->_verify_hotfix_hash(archive, QStringLiteral("windows_zip_sha256"))) {
        os->remove_file(archive);
        co_await fail(self, QStringLiteral("Download corrupted. Try again later."));
        co_return;
    }
    // Every entry must land inside the install folder.
    QStringList entries;
    if (!archive_entries(archive, &entries)) {
        self->_world->log.warn(QStringLiteral("[Updater] %1 is not a readable archive — refusing to install").arg(archive));
        os->remove_file(archive);
        co_await fail(self, QStringLiteral("Extract failed. Please re-download manually."));
        co_return;
    }
    // All names are tested before anything is unpacked, so a single bad entry refuses the whole
    // archive.
    for (const QString& entry : entries)
        if (!is_safe_entry(entry)) {
            self->_world->log.warn(
                QStringLiteral("[Updater] Archive entry %1 leaves the install folder — refusing to install").arg(entry));
            os->remove_file(archive);
            co_await fail(self, QStringLiteral("Extract failed. Please re-download manually."));
            co_return;
        }
    self->set_progress(QStringLiteral("Extracting update..."));
    if (const bool alive = co_await pause(self, 0); !alive)
        co_return;
    // Unpacked beside the install first and moved in only when whole, so a
    // failed extract leaves the install as it was.
    const QString staging = QDir(os->temp_dir()).filePath(QStringLiteral("ostrevane-update-staging"));
    const QString install = QFileInfo(os->executable_path()).absolutePath();
    // Files left by an interrupted run would otherwise be moved into the install together with the
    // new ones.
    os->remove_folder(staging);
    // The text after -Command is parsed as PowerShell code, which is why both paths go through
    // powershell_literal.
    const UpdatePlatform::RunResult run = os->run_to_exit(
        QStringLiteral("powershell.exe"),
        {QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
         QStringLiteral("-Command"), expand_archive_command(archive, staging)});
    if (!self)
        co_return;
    // The move is tried only after exit code 0, so a partly unpacked tree is not laid over the
    // install.
    if (run.exit_code != 0 || !os->move_tree(staging, install)) {
        os->remove_folder(staging);
        self->set_progress(QStringLiteral("Extract failed. Please re-download manually."));
        self->_world->log.warn(QStringLiteral("Auto-update extract failed: ") + QString::fromLocal8Bit(run.output));
        if (const bool alive = co_await pause(self, 3.0); alive)
            self->_cleanup_update_overlay();
        co_return;
    }
    os->remove_folder(staging);
    os->remove_file(archive);
    self->set_progress(QStringLiteral("Update complete! Restarting..."));
    if (const bool alive = co_await pause(self, 1.0); !alive)
        co_return;
    // The new process is launched before quit, while this one can still do it.
    os->start_detached(os->executable_path(), {});
    os->quit();
}

// ---- Android ----

QCoro::Task<> UpdateFlow::_start_android_pck_update(QPointer<UpdateFlow> self, QString new_version)
{
    // new_version is a value parameter because the coroutine outlives the call: a reference to the
    // local text in accept_update would dangle after the first wait.
    UpdatePlatform* os = self->_world->update_platform;
    self->_show_update_overlay();
    // Downloaded under a temporary name: the loader never sees a pack that
    // has not passed its digest.
    const QString pack = UpdateLoader::HOTFIX_PCK_PATH();
    const QString part = pack + QStringLiteral(".part");
    const DownloadResult got = co_await DownloadAwaiter(os, base_url() + ANDROID_PCK_PATH, part);
    if (!self)
        co_return;
    // A refused start and a bad transfer share this branch; the partial file is looked for only if
    // a transfer began.
    if (!got.good()) {
        if (got.started && os->file_exists(part))
            os->remove_file(part);
        co_await _android_pck_fallback(self);
        co_return;
    }
    self->set_progress(QStringLiteral("Verifying hotfix..."));
    if (const bool alive = co_await pause(self, 0); !alive)
        co_return;
    if (!self->_verify_hotfix_hash(part, QStringLiteral("android_pck_sha256"))) {
        os->remove_file(part);
        self->set_progress(QStringLiteral("Hotfix corrupted — downloading full update..."));
        if (const bool alive = co_await pause(self, 1.0); !alive)
            co_return;
        co_await _android_pck_fallback(self);
        co_return;
    }
    // The loader mounts only a pack newer than this build; an older one
    // would be deleted at the next start, so the full app is the way.
    if (UpdateLoader::_version_lte(new_version, UpdateLoader::BUILD_VERSION)) {
        self->_world->log.warn(QStringLiteral("[Updater] Pack v%1 is not newer than build v%2 and would be "
                                              "discarded — opening the full download")
                                   .arg(new_version, UpdateLoader::BUILD_VERSION));
        os->remove_file(part);
        co_await _android_pck_fallback(self);
        co_return;
    }
    // Gives the pack the name the loader looks for, so it has to follow both the digest and the
    // version test.
    if (!os->rename_file(part, pack)) {
        os->remove_file(part);
        co_await _android_pck_fallback(self);
        co_return;
    }
    // Not reported when it fails: the loader then finds no version and
    // removes the pack, and the next menu offers the update again.
    json_io::write_file_atomic(UpdateLoader::HOTFIX_VERSION_PATH(), new_version.toUtf8());
    self->set_progress(QStringLiteral("Update installed!\nPlease restart the app."));
    if (const bool alive = co_await pause(self, 2.0); !alive)
        co_return;
    // Nothing is relaunched here, unlike on Windows; the message asks the player to start the app
    // again.
    os->quit();
}

QCoro::Task<> UpdateFlow::_android_pck_fallback(QPointer<UpdateFlow> self)
{
    if (!self)
        co_return;
    self->set_progress(QStringLiteral("Downloading full update..."));
    if (const bool alive = co_await pause(self, 1.0); !alive)
        co_return;
    self->_world->update_platform->open_url(base_url() + ANDROID_APK_PATH);
    // Whatever opened the address now handles the download, so the overlay goes at once and
    // installing is released.
    self->_cleanup_update_overlay();
}

#pragma once
// The main menu's version check and update installation, headless. Each
// opening of the menu asks the game server for its health record, shows its
// version, and when the server runs another version than this program's
// content offers an update. Accepting it installs what the platform takes:
// on Windows the data pack beside the executable (else the full archive,
// unpacked over the install folder) and a restart; on Android a hot-fix
// pack for the loader's next start and a quit; elsewhere the full archive
// opens in the browser. Every file is checked against the SHA-256 digest
// that the health record lists, and nothing that fails it is installed.
//
// Because the digest comes from the same server as the file, updates are
// offered and fetched only from an https (or loopback) server.
//
// The screen shows what the signals say and forwards the player's answer.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

class World;

class UpdateFlow : public QObject
{
    Q_OBJECT
public:
    explicit UpdateFlow(World* world, QObject* parent = nullptr);

    // The version of the program content that runs: `data/content_version.txt`
    // of the mounted packs or the program (each pack carries its own), else
    // the build version.
    static QString APP_VERSION();

    // Download paths on the game's web server.
    static const QString WINDOWS_PCK_PATH;
    static const QString WINDOWS_ZIP_PATH;
    static const QString ANDROID_PCK_PATH;
    static const QString ANDROID_APK_PATH;

    // https, or a server on this machine: where a password or an update's
    // digest may travel.
    static bool is_secure_address(const QString& url);

    // Starts the version check; the answer comes later.
    void _fetch_server_version();

    // The player's answer to the update offer.
    void accept_update();
    void decline_update();

    // Compares the file's SHA-256 with the manifest's digest under `hash_key`.
    bool _verify_hotfix_hash(const QString& file_path, const QString& hash_key);

    // The text of the update dialog for a server version.
    static QString update_dialog_text(const QString& new_version);

    // A path as a PowerShell literal: backslashes, single quotes, and every
    // quote inside doubled, so nothing in it is expanded or ends the text.
    static QString powershell_literal(const QString& path);
    // The unpacking command for an archive and a destination folder.
    static QString expand_archive_command(const QString& archive, const QString& destination);
    // The names of an archive's entries from its central directory; false
    // when the file is not a readable zip archive.
    static bool archive_entries(const QString& path, QStringList* names);
    // False for a name that is absolute, carries a drive letter or climbs
    // out with "..".
    static bool is_safe_entry(const QString& name);

    QString version_text;       // the label's text
    QVariantMap _hotfix_hashes;
    QString offered_version;    // the version the dialog names; empty when none is open
    bool overlay_visible = false;
    QString progress_text;
    bool installing = false;
    // The health request got no reply at all (status 0).
    bool server_unreachable = false;

signals:
    void version_text_changed(const QString& text);
    void update_offered(const QString& new_version);
    void overlay_shown();
    void progress_changed(const QString& text);
    void overlay_removed();
    void server_unreachable_found();

private:
    void _on_version_fetched(int status, const QByteArray& body);
    void set_version_text(const QString& text);
    void set_progress(const QString& text);
    void _show_update_overlay();
    void _cleanup_update_overlay();

    static QCoro::Task<> _read_server_version_web(QPointer<UpdateFlow> self);
    static QCoro::Task<> _start_windows_auto_update(QPointer<UpdateFlow> self);
    static QCoro::Task<> _download_full_zip(QPointer<UpdateFlow> self);
    static QCoro::Task<> _start_android_pck_update(QPointer<UpdateFlow> self, QString new_version);
    static QCoro::Task<> _android_pck_fallback(QPointer<UpdateFlow> self);
    // Waits `seconds` (a frame when 0) on the pacer; false when the flow is gone.
    // Callers take its answer into a named value before testing it
    // (`if (const bool alive = co_await pause(...); !alive)`): with the
    // answer awaited inside the condition itself, GCC 12 never frees the
    // calling coroutine's frame when the wait has already finished.
    static QCoro::Task<bool> pause(QPointer<UpdateFlow> self, double seconds);

    World* _world;
};

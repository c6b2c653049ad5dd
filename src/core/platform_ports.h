#pragma once
// What the program asks of the device and the operating system, as two
// small interfaces: the phone facts (which platform this is, the display's
// safe area and size) and the updater's platform (downloads to a file, the
// temporary folder, the executable, file copies and renames, running and
// starting programs, opening an address, quitting). The services layer has
// the desktop implementations (services/desktop_platform); tests use the
// doubles in tests/support/fake_platform. Both are reached through
// `World::phone_facts` and `World::update_platform`, which may be null.

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// The device the program runs on. Screens read it to lay themselves out
// around a phone's notch and rounded corners; the updater reads the
// platform name to choose its installation path.
class PhoneFacts
{
public:
    virtual ~PhoneFacts() = default;
    // "Android", "iOS", "Windows", "macOS", "Linux" or "Web".
    virtual QString platform_name() const = 0;
    // The part of the display that nothing covers, in screen pixels.
    virtual QRect safe_area() const = 0;
    virtual QSize screen_size() const = 0;

    bool is_phone() const
    {
        const QString p = platform_name();
        return p == QLatin1String("Android") || p == QLatin1String("iOS");
    }

    // The phone margins of a screen: each inset of the safe area, kept
    // within [20, 50] so a square display still gets a little room and a
    // deep notch does not eat the screen.
    struct Insets
    {
        int left = 0;
        int right = 0;
        int top = 0;
    };
    static int clamp_inset(int inset) { return inset < 20 ? 20 : (inset > 50 ? 50 : inset); }
    Insets clamped_insets() const
    {
        const QRect safe = safe_area();
        const QSize screen = screen_size();
        return {clamp_inset(safe.x()), clamp_inset(screen.width() - safe.width() - safe.x()),
                clamp_inset(safe.y())};
    }
};

// What installing an update needs of the operating system. Downloads run
// off the main loop and report back on it, never from inside the call that
// started them.
class UpdatePlatform
{
public:
    virtual ~UpdatePlatform() = default;

    // ok: the transfer finished and the body is in the file; status: the
    // HTTP status, 0 when no reply came.
    using DownloadDone = std::function<void(bool ok, int status)>;
    // Streams `url` into the file at `path`. False when the request cannot
    // be started; `error` then holds the platform's error number.
    virtual bool download_to_file(const QString& url, const QString& path, DownloadDone done, int* error) = 0;

    // The folder for update downloads: the TEMP variable when set, else the
    // system's temporary folder.
    virtual QString temp_dir() const = 0;
    virtual QString executable_path() const = 0;

    virtual bool file_exists(const QString& path) const = 0;
    // Replaces `to` when it exists.
    virtual bool copy_file(const QString& from, const QString& to) = 0;
    // Replaces `to` when it exists.
    virtual bool rename_file(const QString& from, const QString& to) = 0;
    virtual bool remove_file(const QString& path) = 0;
    virtual bool remove_folder(const QString& path) = 0;
    // Moves every file under `from` to the same place under `to`, replacing
    // what is there; false when one could not be moved.
    virtual bool move_tree(const QString& from, const QString& to) = 0;

    struct RunResult
    {
        int exit_code = -1;
        QByteArray output; // standard output and error output together
    };
    // Runs a program to its end; the caller's loop waits meanwhile.
    virtual RunResult run_to_exit(const QString& program, const QStringList& arguments) = 0;
    // Starts a program as a new process and does not wait for it.
    virtual bool start_detached(const QString& program, const QStringList& arguments) = 0;
    virtual void open_url(const QString& url) = 0;
    virtual void quit() = 0;
};

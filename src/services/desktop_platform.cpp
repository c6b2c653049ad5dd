/*
 * Carries out file, process, download and screen requests through Qt and reports most failures as
 * return values. Downloads run asynchronously and answer through a callback, whereas file
 * operations and run_to_exit block the calling thread. Moving a tree builds on the single-file
 * rename and copy, which both replace an existing target. Queries that need an application object
 * check for one first and fall back when it is absent.
 */
#include "services/desktop_platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <memory>

DesktopPlatform::DesktopPlatform(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DesktopPlatform"));
}

// Settled at compile time; a system matching none of the branches reports Linux.
QString DesktopPlatform::build_platform_name()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("Android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("iOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_WASM)
    return QStringLiteral("Web");
#else
    return QStringLiteral("Linux");
#endif
}

QString DesktopPlatform::platform_name() const { return build_platform_name(); }

QRect DesktopPlatform::safe_area() const
{
    // The cast gives null without an application object or with a console-only one, where no
    // screen can be asked for. On a screen at (1920, 0) whose free area starts at (1920, 40), the
    // result starts at (0, 40).
    const QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                    : nullptr;
    if (!s)
        return QRect(QPoint(0, 0), screen_size());
    // The area the system leaves free, in the screen's own coordinates.
    return s->availableGeometry().translated(-s->geometry().topLeft());
}

QSize DesktopPlatform::screen_size() const
{
    const QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                    : nullptr;
    return s ? s->geometry().size() : QSize(1920, 1080);
}

// False means nothing was started and done will not be called. True means only that the request is
// under way; its outcome arrives later through done.
bool DesktopPlatform::download_to_file(const QString& url, const QString& path, DownloadDone done, int* error)
{
    const QUrl address(url);
    // Shared by both handlers below, which keep the file open after this method returns.
    auto file = std::make_shared<QFile>(path);
    // The address is tested before the file is opened, so a bad one does not truncate an existing
    // file.
    if (!address.isValid() || address.scheme().isEmpty() || !file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = address.isValid() ? int(file->error()) : int(QNetworkReply::ProtocolUnknownError);
        return false;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(transfer_timeout_ms);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = _nam.get(request);
    // The body goes to the file as it arrives, so a big archive never sits
    // in memory whole.
    connect(reply, &QIODevice::readyRead, reply, [reply, file] { file->write(reply->readAll()); });
    connect(reply, &QNetworkReply::finished, this, [reply, file, done] {
        // Picks up bytes that arrived after the last readyRead.
        file->write(reply->readAll());
        // Flushing first makes a failed write of buffered bytes show up here, before success is
        // decided.
        const bool written = file->flush() && file->error() == QFileDevice::NoError;
        file->close();
        // Stays 0 when no HTTP response came, such as on a failed connection.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = written && reply->error() == QNetworkReply::NoError;
        // Deletion is deferred because the reply is still emitting this signal.
        reply->deleteLater();
        if (done)
            done(ok, status);
    });
    return true;
}

QString DesktopPlatform::temp_dir() const
{
    // An unset and an empty TEMP are treated alike.
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.isEmpty() ? QDir::tempPath() : temp;
}

QString DesktopPlatform::executable_path() const
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

bool DesktopPlatform::file_exists(const QString& path) const { return QFileInfo::exists(path); }

bool DesktopPlatform::copy_file(const QString& from, const QString& to)
{
    // Checked first, so a missing source does not cost the existing target.
    if (!QFileInfo::exists(from))
        return false;
    // QFile::copy refuses to overwrite, so the target has to go beforehand.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to);
}

bool DesktopPlatform::rename_file(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from))
        return false;
    // QFile::rename will not replace an existing file either.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
}

bool DesktopPlatform::remove_file(const QString& path) { return QFile::remove(path); }

bool DesktopPlatform::remove_folder(const QString& path) { return QDir(path).removeRecursively(); }

// Merges into the target and carries on past a file that fails, returning false at the end. Only
// files are moved: source folders stay behind, and empty ones are not recreated.
bool DesktopPlatform::move_tree(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists())
        return false;
    bool all = true;
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Moving /a to /d sends /a/b/c.txt to /d/b/c.txt.
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        // The copy is tried only when the rename fails; it counts as success although the source
        // file remains.
        if (!rename_file(file, target) && !copy_file(file, target))
            all = false;
    }
    return all;
}

UpdatePlatform::RunResult DesktopPlatform::run_to_exit(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    RunResult result;
    // A program that cannot start returns the error text as output and leaves exit_code at its
    // initial value.
    if (!process.waitForStarted()) {
        result.output = process.errorString().toUtf8();
        return result;
    }
    // -1 turns off the default 30-second limit, so this waits as long as the program runs.
    process.waitForFinished(-1);
    result.output = process.readAll();
    // After a crash exitCode() is meaningless, hence -1.
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool DesktopPlatform::start_detached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void DesktopPlatform::open_url(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void DesktopPlatform::quit()
{
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

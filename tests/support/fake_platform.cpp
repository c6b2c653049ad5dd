/*
 * Carries out file operations on the real disk, but takes downloads and program runs from tables
 * the test fills in. Apart from the existence check, each platform call adds a line to `calls`
 * before it does its work, so attempts that fail are recorded too. count() then searches those
 * lines by their beginnings.
 */
#include "support/fake_platform.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

// Prefixes can overlap: "remove " also counts the "remove folder" lines.
int FakePlatform::count(const QString& prefix) const
{
    int n = 0;
    for (const QString& c : calls)
        if (c.startsWith(prefix))
            ++n;
    return n;
}

bool FakePlatform::download_to_file(const QString& url, const QString& path, DownloadDone done, int* error)
{
    calls << QStringLiteral("download %1 -> %2").arg(url, path);
    // An address the test did not list starts normally, then ends as not ok with status 404 and an
    // empty body.
    const Download d = downloads.value(url, Download{true, 0, false, 404, {}});
    // A refused start reports its error at once, and `done` is never called.
    if (!d.starts) {
        if (error)
            *error = d.error;
        return false;
    }
    // The zero timer runs `done` from the event loop after this call has returned, so a test must
    // let events run. Using this object as the context drops the callback if it is destroyed
    // first.
    QTimer::singleShot(0, this, [path, d, done] {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(d.body);
        // Closed before the callback, so the receiver finds the whole body on disk.
        f.close();
        done(d.ok, d.status);
    });
    return true;
}

bool FakePlatform::file_exists(const QString& path) const { return QFileInfo::exists(path); }

bool FakePlatform::copy_file(const QString& from, const QString& to)
{
    calls << QStringLiteral("copy %1 -> %2").arg(from, to);
    if (copy_fails)
        return false;
    // QFile::copy does not overwrite, so an existing target has to go first.
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool FakePlatform::rename_file(const QString& from, const QString& to)
{
    calls << QStringLiteral("rename %1 -> %2").arg(from, to);
    if (rename_fails)
        return false;
    QFile::remove(to);
    return QFile::rename(from, to);
}

bool FakePlatform::remove_file(const QString& path)
{
    calls << QStringLiteral("remove ") + path;
    return QFile::remove(path);
}

bool FakePlatform::remove_folder(const QString& path)
{
    calls << QStringLiteral("remove folder ") + path;
    return QDir(path).removeRecursively();
}

// Merges into the target: `from`/x/y.txt becomes `to`/x/y.txt, and target files with no
// counterpart stay. A failure midway leaves the earlier files moved, and the emptied source
// folders remain.
bool FakePlatform::move_tree(const QString& from, const QString& to)
{
    calls << QStringLiteral("move %1 -> %2").arg(from, to);
    const QDir source(from);
    if (!source.exists())
        return false;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        // Renaming does not create folders, so the target's folder is made first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        if (!QFile::rename(file, target))
            return false;
    }
    return true;
}

UpdatePlatform::RunResult FakePlatform::run_to_exit(const QString& program, const QStringList& arguments)
{
    calls << QStringLiteral("run %1 %2").arg(program, arguments.join(QLatin1Char(' ')));
    // Writes the files the program would have produced, whatever result is then returned.
    for (auto it = run_writes.cbegin(); it != run_writes.cend(); ++it) {
        QDir().mkpath(QFileInfo(it.key()).path());
        QFile f(it.key());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(it.value());
    }
    return run_result;
}

bool FakePlatform::start_detached(const QString& program, const QStringList& arguments)
{
    // Trimmed because an empty argument list would leave a space at the end.
    calls << QStringLiteral("start %1 %2").arg(program, arguments.join(QLatin1Char(' '))).trimmed();
    return true;
}

void FakePlatform::open_url(const QString& url) { calls << QStringLiteral("open ") + url; }

void FakePlatform::quit() { calls << QStringLiteral("quit"); }

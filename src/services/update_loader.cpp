/*
 * Mounts up to two Qt resource packs while the object is constructed and unregisters them when it
 * is destroyed. The constructor deals with the data pack first and the hot-fix second, and each
 * step can end early without affecting the other. A mount that succeeds is remembered by its file
 * path and published to `Paths`, and the destructor works from those remembered paths. A pack that
 * does not exist is skipped silently, while a failed registration is logged as a warning.
 */
#include "services/update_loader.h"

#include "core/base/log_sink.h"
#include "core/base/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QResource>

// The project version of the build ("1.5.4"), the one the socket sign-in sends.
const QString UpdateLoader::BUILD_VERSION = QStringLiteral(OVN_BUILD_VERSION);
const QString UpdateLoader::HOTFIX_ROOT = QStringLiteral("/ovn_hotfix");
const QString UpdateLoader::DATA_PACK_ROOT = QStringLiteral("/ovn_datapack");

QString UpdateLoader::HOTFIX_PCK_PATH() { return Paths::user_file(QStringLiteral("update.pck")); }
QString UpdateLoader::HOTFIX_VERSION_PATH() { return Paths::user_file(QStringLiteral("update_version.txt")); }

// Reading stops at the first character that is not 0 to 9, so "12b3" gives 12 and an empty part
// gives 0. A digit is added only while n is below 10^12, which keeps the result under 10^13, well
// inside qint64.
qint64 UpdateLoader::version_part(const QString& part)
{
    qint64 n = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Absurdly long parts stop growing instead of wrapping round.
        if (n < 1'000'000'000'000LL)
            n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// The first differing part decides, compared as numbers: "1.5.10" against "1.5.4" is false because
// 10 > 4, though text order would say otherwise. "1.5" and "1.5.0" are equal, which gives true.
bool UpdateLoader::_version_lte(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < pa.size() ? version_part(pa[i]) : 0;
        const qint64 y = i < pb.size() ? version_part(pb[i]) : 0;
        if (x != y)
            return x < y;
    }
    return true;
}

QString UpdateLoader::data_pack_path(const QString& executable_path)
{
    if (executable_path.isEmpty())
        return {};
    const QFileInfo exe(executable_path);
    // Only the last extension is dropped: "game.v2.exe" leads to "game.v2.pck".
    return exe.dir().filePath(exe.completeBaseName() + QStringLiteral(".pck"));
}

UpdateLoader::UpdateLoader(LogSink* log, const QString& executable_path, QObject* parent)
    : QObject(parent), _log(log)
{
    setObjectName(QStringLiteral("UpdateLoader"));
    load_data_pack(executable_path);
    load_hotfix();
}

UpdateLoader::~UpdateLoader()
{
    if (!_mounted_hotfix.isEmpty()) {
        // Unregistering needs the same file and root that were registered.
        QResource::unregisterResource(_mounted_hotfix, HOTFIX_ROOT);
        if (Paths::hotfix_root() == QLatin1Char(':') + HOTFIX_ROOT)
            Paths::set_hotfix_root({});
    }
    if (!_mounted_data_pack.isEmpty()) {
        QResource::unregisterResource(_mounted_data_pack, DATA_PACK_ROOT);
        if (Paths::data_pack_root() == QLatin1Char(':') + DATA_PACK_ROOT)
            Paths::set_data_pack_root({});
    }
}

void UpdateLoader::load_data_pack(const QString& executable_path)
{
    const QString pack = data_pack_path(executable_path);
    if (pack.isEmpty() || !QFileInfo::exists(pack))
        return;
    if (!QResource::registerResource(pack, DATA_PACK_ROOT)) {
        // The installed pack is the program's own; a broken one is left for
        // the next full update to replace and the program runs on its own data.
        _log->warn(QStringLiteral("[UpdateLoader] Failed to load data pack %1 — using the built-in data").arg(pack));
        return;
    }
    _mounted_data_pack = pack;
    data_pack_loaded = true;
    // Packs are registered under a plain "/..." root, but Qt reads resources through paths that
    // begin with a colon.
    Paths::set_data_pack_root(QLatin1Char(':') + DATA_PACK_ROOT);
    _log->print(QStringLiteral("[UpdateLoader] Data pack loaded (%1)").arg(QFileInfo(pack).fileName()));
}

void UpdateLoader::load_hotfix()
{
    const QString pck = HOTFIX_PCK_PATH();
    if (!QFileInfo::exists(pck))
        return;
    QString version;
    QFile vf(HOTFIX_VERSION_PATH());
    if (vf.open(QIODevice::ReadOnly))
        version = QString::fromUtf8(vf.readAll()).trimmed();
    vf.close();
    // A version file that cannot be opened leaves the version empty, which counts as stale. With
    // build 1.5.4, a 1.5.4 pack is removed and a 1.5.5 pack goes on to be mounted.
    if (version.isEmpty() || _version_lte(version, BUILD_VERSION)) {
        _log->print(QStringLiteral("[UpdateLoader] Hotfix PCK is stale (v%1 <= build v%2) — removing")
                        .arg(version, BUILD_VERSION));
        QFile::remove(pck);
        if (QFileInfo::exists(HOTFIX_VERSION_PATH()))
            QFile::remove(HOTFIX_VERSION_PATH());
        return;
    }
    if (!QResource::registerResource(pck, HOTFIX_ROOT)) {
        _log->warn(QStringLiteral("[UpdateLoader] Failed to load hotfix PCK — removing corrupt file"));
        QFile::remove(pck);
        return;
    }
    _mounted_hotfix = pck;
    hotfix_loaded = true;
    hotfix_version = version;
    Paths::set_hotfix_root(QLatin1Char(':') + HOTFIX_ROOT);
    _log->print(QStringLiteral("[UpdateLoader] Hotfix PCK loaded (v%1)").arg(version));
}

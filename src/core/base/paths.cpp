/*
 * Picks file locations and server addresses by falling through a list of sources until one gives
 * an answer. Environment variables are read at each call, while the two mount roots are module
 * state, so a changed root applies from the next resolve. The addresses of the socket and the web
 * site fall back on the base address.
 */
#include "core/base/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {
QString g_hotfix_root;
QString g_data_pack_root;

QString trimmed_url(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}
} // namespace

namespace Paths {

QString user_data_dir()
{
    QString dir = qEnvironmentVariable("OSTREVANE_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.ostrevane");
    QDir().mkpath(dir);
    return dir;
}

QString user_file(const QString& name)
{
    return QDir(user_data_dir()).filePath(name);
}

void set_hotfix_root(const QString& resource_root) { g_hotfix_root = resource_root; }
QString hotfix_root() { return g_hotfix_root; }
void set_data_pack_root(const QString& resource_root) { g_data_pack_root = resource_root; }
QString data_pack_root() { return g_data_pack_root; }

QString resolve(const QString& relative)
{
    QString rel = relative;
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    // Two dots in a row refuse the path, so that no parent step climbs above a root; a name such
    // as a..b is refused as well.
    if (rel.isEmpty() || rel.contains(QStringLiteral("..")))
        return {};
    QStringList candidates;
    if (!g_hotfix_root.isEmpty())
        candidates << g_hotfix_root + QLatin1Char('/') + rel;
    if (!g_data_pack_root.isEmpty())
        candidates << g_data_pack_root + QLatin1Char('/') + rel;
    candidates << QStringLiteral(":/") + rel;
    // Without an application object the folder comes back empty, and the candidate would start at
    // the file system root.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + rel;
    for (const QString& c : candidates)
        if (QFileInfo::exists(c))
            return c;
    return {};
}

} // namespace Paths

namespace ServerConfig {

QString base_url()
{
    const QString env = qEnvironmentVariable("OSTREVANE_SERVER_URL");
    return trimmed_url(env.isEmpty() ? QStringLiteral(OVN_DEFAULT_SERVER_URL) : env);
}

QString ws_url()
{
    const QString env = qEnvironmentVariable("OSTREVANE_WS_URL");
    if (!env.isEmpty())
        return env;
    const QString built = QStringLiteral(OVN_DEFAULT_WS_URL);
    if (!built.isEmpty())
        return built;
    QUrl url(base_url());
    // Host and port stay those of the base address; https maps to wss and any other scheme to ws.
    url.setScheme(url.scheme() == QStringLiteral("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setPath(QStringLiteral("/ws"));
    return url.toString();
}

QString web_url()
{
    const QString env = qEnvironmentVariable("OSTREVANE_WEB_URL");
    if (!env.isEmpty())
        return trimmed_url(env);
    const QString built = QStringLiteral(OVN_DEFAULT_WEB_URL);
    return built.isEmpty() ? base_url() : trimmed_url(built);
}

} // namespace ServerConfig

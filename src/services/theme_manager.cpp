/*
 * Keeps the chosen interface look in memory and in a small settings file. The constructor and
 * set_theme put a name through the same test against the table, so neither takes one it doesn't
 * list. That table also feeds the resource lookup, so a new look needs just a row there.
 */
#include "services/theme_manager.h"

#include "core/base/paths.h"
#include "core/base/quoted_ini.h"
#include "core/world.h"

#include <QFile>
#include <QSaveFile>

namespace {
const QString SECTION = QStringLiteral("ui");
const QString KEY = QStringLiteral("theme");
} // namespace

const QList<QPair<QString, QString>>& ThemeManager::THEMES()
{
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("junkyard"), QStringLiteral("themes/junkyard/theme")},
        {QStringLiteral("terminal"), QStringLiteral("themes/junkyard/theme")},
        {QStringLiteral("ruin_glass"), QStringLiteral("themes/junkyard/theme")},
    };
    return table;
}

ThemeManager::ThemeManager(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("ThemeManager"));
    QFile file(Paths::user_file(FILE_NAME));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString stored = quoted_ini::read_value(file.readAll(), SECTION, KEY);
    if (get_available_themes().contains(stored))
        current_theme = stored;
}

QStringList ThemeManager::get_available_themes() const
{
    QStringList names;
    for (const auto& row : THEMES())
        names << row.first;
    return names;
}

QString ThemeManager::get_theme_resource() const
{
    for (const auto& row : THEMES())
        if (row.first == current_theme)
            return row.second;
    // Reached when current_theme, a public member, was set directly to a name outside the table.
    return THEMES().first().second;
}

void ThemeManager::set_theme(const QString& name)
{
    if (!get_available_themes().contains(name)) {
        // Without a world of its own the warning goes to the current one; with neither it is
        // dropped.
        World* w = _world ? _world : World::current();
        if (w)
            w->log.warn(QStringLiteral("[ThemeManager] Unknown theme: ") + name);
        return;
    }
    if (name == current_theme)
        return;
    current_theme = name;
    // A choice that cannot be stored still holds for this run.
    QSaveFile file(Paths::user_file(FILE_NAME));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(quoted_ini::file_text(SECTION, KEY, name));
        // QSaveFile replaces the old file only here, so a write that breaks off leaves the earlier
        // choice readable.
        file.commit();
    }
    emit theme_changed(name);
}

/*
 * Keeps the player's choice of accent theme and turns it into a theme and a colour for a match.
 * The constructor reads the stored preference, `set_preference` checks and stores a new one, and
 * `roll_for_match` works out `active_theme` and `accent_color` from it and tells the listeners. A
 * new preference leaves the active theme as it is until the next roll.
 */
#include "services/match_theme.h"

#include "core/cards/minion_card.h"
#include "core/base/paths.h"
#include "core/base/quoted_ini.h"
#include "core/world.h"

#include <QFile>
#include <QSaveFile>

MatchTheme::MatchTheme(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("MatchTheme"));
    QFile file(Paths::user_file(FILE_NAME));
    if (file.open(QIODevice::ReadOnly)) {
        const QString stored = parse_file(file.readAll());
        // Taken without the check that `set_preference` makes, so `roll_for_match` has to cope
        // with a name that has no colour.
        if (!stored.isNull())
            preference = stored;
    }
}

QStringList MatchTheme::get_faction_options()
{
    return {QStringLiteral("The Pack"),   QStringLiteral("Syndicate"), QStringLiteral("Rigs"),
            QStringLiteral("The Grove"),  QStringLiteral("The Parish"), QStringLiteral("The Thaw"),
            QStringLiteral("The Hive"),   QStringLiteral("The Drift"), QStringLiteral("The Apothecaries")};
}

bool MatchTheme::set_preference(const QString& pref)
{
    const bool known = pref == PREF_RANDOM || pref == PREF_JUNKYARD || MinionCard::FACTION_COLORS.contains(pref);
    if (!known) {
        _world->log.warn(QStringLiteral("[MatchTheme] Unknown preference: %1").arg(pref));
        return false;
    }
    preference = pref;
    // A preference that cannot be stored still holds for this run.
    QSaveFile file(Paths::user_file(FILE_NAME));
    // QSaveFile replaces the old file only in `commit`, so a failed write leaves the earlier
    // choice on disk.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(file_text(pref));
        file.commit();
    }
    return true;
}

void MatchTheme::roll_for_match()
{
    if (preference == PREF_RANDOM)
        active_theme = _world->rng.pick(get_faction_options());
    else
        active_theme = preference;
    // A theme with no faction colour (an edited file) keeps the junkyard accent.
    accent_color = active_theme == PREF_JUNKYARD
                       ? JUNKYARD_ACCENT
                       : QColor(MinionCard::faction_color(active_theme, JUNKYARD_ACCENT.name()));
    _world->log.print(QStringLiteral("[MatchTheme] Rolled '%1' (accent %2) — pref=%3")
                          .arg(active_theme, accent_color.name(QColor::HexRgb).mid(1), preference));
    // Emitted last, so a listener that reads the fields finds the same theme and colour as in the
    // arguments.
    emit match_theme_rolled(active_theme, accent_color);
}

QByteArray MatchTheme::file_text(const QString& pref)
{
    return quoted_ini::file_text(QStringLiteral("match"), QStringLiteral("preference"), pref);
}

QString MatchTheme::parse_file(const QByteArray& text)
{
    return quoted_ini::read_value(text, QStringLiteral("match"), QStringLiteral("preference"));
}

#include "services/match_theme.h"

#include "core/match_manager.h"
#include "core/minion_card.h"
#include "core/world.h"

MatchTheme::MatchTheme(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("MatchTheme"));
}

void MatchTheme::roll_for_match()
{
    if (preference == QStringLiteral("random"))
        active_theme = _world->rng.pick(MatchManager::ALL_FACTIONS);
    else if (preference == QStringLiteral("junkyard") || !MatchManager::ALL_FACTIONS.contains(preference))
        active_theme = QStringLiteral("junkyard");
    else
        active_theme = preference;
    accent_color = active_theme == QStringLiteral("junkyard")
                       ? JUNKYARD_ACCENT
                       : QColor(MinionCard::faction_color(active_theme, JUNKYARD_ACCENT.name()));
    _world->log.print(QStringLiteral("[MatchTheme] Rolled '%1' (accent %2) — pref=%3")
                          .arg(active_theme, accent_color.name(), preference));
    emit match_theme_rolled(active_theme, accent_color);
}

#pragma once
// The per-match accent theme: rolled once per offline match from the player's
// preference ("random", "junkyard" or a faction name), which is kept in
// `match_theme.cfg` in the per-user data folder.

#include "core/cards/minion_card.h"
#include "core/ports.h"

#include <QColor>
#include <QObject>
#include <QStringList>

class World;

class MatchTheme : public QObject, public ThemePort
{
    Q_OBJECT
public:
    static inline const QColor JUNKYARD_ACCENT = QColor(QStringLiteral("#B06A3A"));
    static inline const QString PREF_RANDOM = QStringLiteral("random");
    static inline const QString PREF_JUNKYARD = QStringLiteral("junkyard");
    static inline const QString FILE_NAME = QStringLiteral("match_theme.cfg");
    // Each faction's colour ("#rrggbb"), "Neutral" included: the unit cards' own table.
    static inline const QMap<QString, QString>& FACTION_COLORS = MinionCard::FACTION_COLORS;

    // Reads the stored preference; a missing or unreadable file leaves "random".
    explicit MatchTheme(World* world, QObject* parent = nullptr);

    QString preference = PREF_RANDOM;
    QString active_theme = PREF_JUNKYARD;
    QColor accent_color = JUNKYARD_ACCENT;

    // The nine factions a roll draws from or a player can choose, in menu order.
    static QStringList get_faction_options();
    // Accepts "random", "junkyard" or any faction with a colour (so "Neutral"
    // too) and stores it; anything else is refused with a warning.
    bool set_preference(const QString& pref);
    QString get_preference() const { return preference; }

    void roll_for_match() override;

    // The preference file's whole text for `pref`, and the preference a file's
    // text holds (empty when it holds none that is a text).
    static QByteArray file_text(const QString& pref);
    static QString parse_file(const QByteArray& text);

signals:
    void match_theme_rolled(const QString& theme_name, const QColor& accent);

private:
    World* _world;
};

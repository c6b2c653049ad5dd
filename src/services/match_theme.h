#pragma once
// The per-match accent theme: rolled once per offline match from the saved
// preference ("random", "junkyard" or a faction name).

#include "core/ports.h"

#include <QColor>
#include <QObject>

class World;

class MatchTheme : public QObject, public ThemePort
{
    Q_OBJECT
public:
    static inline const QColor JUNKYARD_ACCENT = QColor(QStringLiteral("#B06A3A"));

    explicit MatchTheme(World* world, QObject* parent = nullptr);

    QString preference = QStringLiteral("random");
    QString active_theme = QStringLiteral("junkyard");
    QColor accent_color = JUNKYARD_ACCENT;

    void roll_for_match() override;

signals:
    void match_theme_rolled(const QString& theme_name, const QColor& accent);

private:
    World* _world;
};

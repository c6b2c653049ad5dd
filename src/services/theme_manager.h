#pragma once
// The player's choice among the interface looks "junkyard", "terminal" and
// "ruin_glass", kept in `ostrevane_ui_theme.cfg` (section `ui`, quoted key
// `theme`) in the per-user data folder. All three lead to the one look the
// program has, the junkyard look; the design previews choose between them.

#include <QObject>
#include <QStringList>

class World;

class ThemeManager : public QObject
{
    Q_OBJECT
public:
    static inline const QString DEFAULT_THEME = QStringLiteral("junkyard");
    static inline const QString FILE_NAME = QStringLiteral("ostrevane_ui_theme.cfg");
    // Theme name -> theme resource; every name leads to the junkyard look.
    static const QList<QPair<QString, QString>>& THEMES();

    // Reads the stored choice; a missing file or an unknown value leaves "junkyard".
    explicit ThemeManager(World* world, QObject* parent = nullptr);

    QString current_theme = DEFAULT_THEME;

    // An unknown name warns and changes nothing; the current name changes
    // nothing; any other name is taken, stored and announced, in that order.
    void set_theme(const QString& name);
    // The resource of the current theme (of "junkyard" for a name without one).
    QString get_theme_resource() const;
    QStringList get_available_themes() const;

signals:
    void theme_changed(const QString& name);

private:
    World* _world;
};

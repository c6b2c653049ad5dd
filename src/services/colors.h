#pragma once
// The named palette of the dark metal-plate look, as a global service
// ("Colors"). Names are lower case; an unknown name gives an invalid colour.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QStringList>

class Colors : public QObject
{
    Q_OBJECT
public:
    explicit Colors(QObject* parent = nullptr);

    static const QHash<QString, QColor>& palette();
    static QColor named(const QString& name) { return palette().value(name); }
    Q_INVOKABLE QColor get(const QString& name) const { return named(name); }
    static QStringList names(); // in the order the palette lists them

    // Health tint by remaining share: ok above two thirds, warn above one
    // third, danger at or below; a maximum of 0 or less counts as 1.
    static QColor health_color(int health, int max_health);
    // Bone text on dark backgrounds, plate-dark text on light ones, chosen
    // by the background's relative luminance.
    static QColor text_on(const QColor& background);
};

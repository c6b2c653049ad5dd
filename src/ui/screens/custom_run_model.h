#pragma once
// What the custom run set-up decides, without widgets: the nine faction
// boxes, the four values, the heading's warning and the record Start leaves
// for the match screen. The screen shows it and forwards presses.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class FrameDelays;
class World;

class CustomRunModel : public QObject
{
    Q_OBJECT
public:
    // The nine factions a custom run can use, in the match model's order.
    static const QStringList ALL_FACTIONS;
    // The boxes' own text colours (not the match theme's).
    static QColor faction_color(const QString& faction);

    static inline const QString HEADER_TEXT = QStringLiteral("Active Factions (pick 3-9):");
    static inline const QString WARNING_TEXT = QStringLiteral("Active Factions (pick 3-9): ← Need at least 3!");
    static inline const QColor HEADER_COLOR = QColor::fromRgbF(0.85f, 0.75f, 0.55f);
    static inline const QColor WARNING_COLOR = QColor::fromRgbF(1.0f, 0.3f, 0.3f);
    static constexpr double WARNING_SECONDS = 1.5;

    explicit CustomRunModel(World* world, QObject* parent = nullptr);

    // The values as the sliders hold them (fractions are cut off on Start).
    double health = 30;
    double workshop_level = 1;
    double scrap = 3;
    double num_ai = 7;

    void set_ticked(const QString& faction, bool on);
    bool is_ticked(const QString& faction) const { return _ticked.value(faction, false); }
    // The ticked factions in ALL_FACTIONS order.
    QStringList _get_selected_factions() const;

    QString header_text() const { return _header; }
    QColor header_color() const { return _header_color; }

    // The record Start leaves on the match model under "custom_config".
    QVariantMap run_config() const;
    // With three or more factions: leaves the record and asks for the match
    // screen (true). Otherwise shows the warning for 1.5 s (false).
    bool start();
    // The screen is gone: a warning reset that falls due later does nothing.
    void close();

    static QString level_text(double v) { return QStringLiteral("Lv.") + QString::number(int(v)); }
    static QString number_text(double v) { return QString::number(int(v)); }

signals:
    void changed();
    void scene_requested(const QString& name);

private:
    World* _world;
    FrameDelays* _delays;
    QHash<QString, bool> _ticked;
    QString _header = HEADER_TEXT;
    QColor _header_color = HEADER_COLOR;
    bool _closed = false;
};

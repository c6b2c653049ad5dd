#pragma once
// The save store: the player's settings and lifetime statistics in
// `save_data.json` in the per-user data folder, written whole (tab-indented,
// atomically) after every change.

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class LogSink;

class SaveManager : public QObject
{
    Q_OBJECT
public:
    explicit SaveManager(LogSink* log, QObject* parent = nullptr);

    static QVariantMap default_settings();
    static QVariantMap default_data();

    QVariantMap save_data;

    // The value under `key` of the settings; invalid when absent.
    QVariant get_setting(const QString& key) const;
    // Stores the value (any key) and saves at once.
    void set_setting(const QString& key, const QVariant& value);
    // One finished offline run; saves at once.
    void record_run_result(bool won, int rounds_survived);
    // Applies "ui_scale" through the applier the screen layer installs.
    void apply_ui_scale();

    // Settings as their readers use them, clamped to what can work.
    double volume(const QString& key) const;  // 0..1, default 1.0
    double battle_speed() const;              // > 0, default 1.0
    double ui_scale() const;                  // 0.5..3.0, default 1.0
    bool flag(const QString& key, bool fallback) const;
    int stat(const QString& key) const;       // total_wins, total_runs, ...

    void load_game();
    void save_game();

    QString file_path() const;

    // Installed by the screen layer: applies a content scale to the window.
    std::function<void(double)> ui_scale_applier;

private:
    // A free name beside the save file for a copy set aside ("corrupt",
    // "backup"): the plain name while it is free, else one stamped with the
    // time, so no copy ever replaces an earlier one.
    QString set_aside_name(const QString& why) const;
    LogSink* _log;
    bool _backup_before_save = false;
};

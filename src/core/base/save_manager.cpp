/*
 * Holds the settings and statistics in one variant map, which starts out as the defaults, is
 * overlaid by the stored file and goes back to disk whole. Loading checks the kind of the known
 * top-level fields, while single settings are checked when they are read, by the getters that
 * clamp them. A file that can't be parsed is renamed if possible, and one with fields of the wrong
 * kind is copied before the next save. Loading has to come before the first change, because a
 * change saves at once and would write the defaults over the stored file.
 */
#include "core/base/save_manager.h"

#include "core/cards/card_record.h"
#include "core/base/json_io.h"
#include "core/base/log_sink.h"
#include "core/base/paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString kSettings = QStringLiteral("settings");

// Whether a stored value has the type of the default it replaces: numbers
// for numbers, lists for lists, objects for objects.
bool same_kind(const QVariant& fallback, const QVariant& stored)
{
    // Whole and floating numbers share one kind, so a win count that comes back from JSON as 3.0
    // still matches its default of 0.
    const auto kind = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return 1;
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return 2;
        case QMetaType::QVariantMap:
            return 3;
        case QMetaType::Bool:
            return 4;
        case QMetaType::QString:
            return 5;
        default:
            return 0;
        }
    };
    return kind(fallback) == kind(stored);
}

double clamp_or(const QVariant& v, double fallback, double lo, double hi)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text and booleans are refused although they may convert, so "0.5" and true both give the
    // fallback. NaN has to go before the clamp, which would pass it on.
    if (!ok || !std::isfinite(d) || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Bool)
        return fallback;
    return std::clamp(d, lo, hi);
}
} // namespace

SaveManager::SaveManager(LogSink* log, QObject* parent) : QObject(parent), _log(log)
{
    setObjectName(QStringLiteral("SaveManager"));
    save_data = default_data();
}

QVariantMap SaveManager::default_settings()
{
    return {
        {QStringLiteral("master_volume"), 1.0},
        {QStringLiteral("sfx_volume"), 1.0},
        {QStringLiteral("music_volume"), 1.0},
        {QStringLiteral("screen_shake"), true},
        {QStringLiteral("fullscreen"), false},
        {QStringLiteral("battle_speed"), 1.0},
        {QStringLiteral("ui_scale"), 1.0},
        {QStringLiteral("crt_scanlines"), false},
    };
}

QVariantMap SaveManager::default_data()
{
    return {
        {QStringLiteral("total_wins"), 0},
        {QStringLiteral("total_losses"), 0},
        {QStringLiteral("total_runs"), 0},
        {QStringLiteral("highest_round"), 0},
        {QStringLiteral("unlocked_cosmetics"), QVariantList{}},
        {kSettings, default_settings()},
    };
}

QString SaveManager::file_path() const { return Paths::user_file(QStringLiteral("save_data.json")); }

QVariant SaveManager::get_setting(const QString& key) const
{
    // A missing or non-map settings entry turns into an empty map, so the result is an invalid
    // variant.
    return save_data.value(kSettings).toMap().value(key);
}

void SaveManager::set_setting(const QString& key, const QVariant& value)
{
    // The nested map comes out as a copy, so the change counts only once it is put back.
    QVariantMap settings = save_data.value(kSettings).toMap();
    settings.insert(key, value);
    save_data.insert(kSettings, settings);
    save_game();
}

void SaveManager::record_run_result(bool won, int rounds_survived)
{
    // Counters stop at their limit rather than wrap.
    const auto counted = [this](const QString& key) {
        const int n = stat(key);
        return n < std::numeric_limits<int>::max() ? n + 1 : n;
    };
    save_data[QStringLiteral("total_runs")] = counted(QStringLiteral("total_runs"));
    const QString key = won ? QStringLiteral("total_wins") : QStringLiteral("total_losses");
    save_data[key] = counted(key);
    // A tie or a shorter run leaves the record alone.
    if (rounds_survived > stat(QStringLiteral("highest_round")))
        save_data[QStringLiteral("highest_round")] = rounds_survived;
    save_game();
}

void SaveManager::apply_ui_scale()
{
    if (ui_scale_applier)
        ui_scale_applier(ui_scale());
}

double SaveManager::volume(const QString& key) const
{
    return clamp_or(get_setting(key), 1.0, 0.0, 1.0);
}

double SaveManager::battle_speed() const
{
    // A stored 25 becomes 10; a stored -2 is first raised to 0 and then read as 1.0, so callers
    // can divide by the speed.
    const double s = clamp_or(get_setting(QStringLiteral("battle_speed")), 1.0, 0.0, 10.0);
    return s > 0.0 ? s : 1.0;
}

double SaveManager::ui_scale() const
{
    // The lower bound lies below zero so that zero and negative values reach the next test and
    // become 1.0, while a small positive 0.2 is raised to 0.5.
    const double s = clamp_or(get_setting(QStringLiteral("ui_scale")), 1.0, -1.0, 3.0);
    if (s <= 0.0)
        return 1.0;
    return std::max(s, 0.5);
}

bool SaveManager::flag(const QString& key, bool fallback) const
{
    // A number or a text such as "true" gives the fallback, with no conversion.
    const QVariant v = get_setting(key);
    return v.typeId() == QMetaType::Bool ? v.toBool() : fallback;
}

int SaveManager::stat(const QString& key) const
{
    return rec::get_int(save_data, key, 0);
}

void SaveManager::load_game()
{
    const QString path = file_path();
    QFile f(path);
    if (!f.exists()) {
        _log->print(QStringLiteral("No save file found. Starting fresh."));
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        _log->error(QStringLiteral("Save file corrupted. Starting fresh."));
        return;
    }
    const json_io::ParseResult parsed = json_io::parse(f.readAll());
    // Closed before the rename below, which Windows can refuse for a file still open.
    f.close();
    if (!parsed.ok || parsed.value.typeId() != QMetaType::QVariantMap) {
        _log->error(QStringLiteral("Save file corrupted. Starting fresh."));
        // Keep the unreadable file aside so lifetime statistics are not lost
        // when the next save writes a fresh one; each under its own name, so
        // a later corrupt file never replaces an earlier one.
        const QString aside = set_aside_name(QStringLiteral("corrupt"));
        if (QFile::rename(path, aside))
            _log->warn(QStringLiteral("[Save] Kept the corrupt save file as %1").arg(QFileInfo(aside).fileName()));
        else
            _log->warn(QStringLiteral("[Save] Could not set the corrupt save file aside"));
        return;
    }
    const QVariantMap stored = parsed.value.toMap();
    const QVariantMap defaults = default_data();
    QStringList wrong;
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        // A known field of the wrong type reads as its default; the file as
        // it was is copied aside before the first save replaces it.
        const auto known = defaults.constFind(it.key());
        if (known != defaults.constEnd() && !same_kind(known.value(), it.value())) {
            wrong.append(it.key());
            continue;
        }
        // Fields with no default are kept too and go back out with the next save.
        save_data.insert(it.key(), it.value());
    }
    if (!wrong.isEmpty()) {
        _backup_before_save = true;
        _log->warn(QStringLiteral("[Save] Fields of the wrong type read as their defaults: %1")
                       .arg(wrong.join(QStringLiteral(", "))));
    }
    // A stored settings object that lacks a key takes that key's default.
    QVariantMap settings = default_settings();
    const QVariant stored_settings = stored.value(kSettings);
    if (stored_settings.typeId() == QMetaType::QVariantMap) {
        const QVariantMap s = stored_settings.toMap();
        for (auto it = s.constBegin(); it != s.constEnd(); ++it)
            settings.insert(it.key(), it.value());
    }
    // Replaces the settings that the loop copied in as stored, which may lack keys.
    save_data.insert(kSettings, settings);
    _log->print(QStringLiteral("Save data loaded."));
}

QString SaveManager::set_aside_name(const QString& why) const
{
    // The plain name first ("save_data.json.corrupt"), then stamped ones.
    const QString plain = file_path() + QLatin1Char('.') + why;
    if (!QFileInfo::exists(plain))
        return plain;
    const QString base =
        plain + QLatin1Char('-') + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString name = base;
    // The count starts at 2, so two copies within the same millisecond end in the stamp and in the
    // stamp with -2.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

void SaveManager::save_game()
{
    if (_backup_before_save && QFileInfo::exists(file_path())) {
        const QString copy = set_aside_name(QStringLiteral("backup"));
        // The flag stays set on failure, so the next save tries the copy again. QFile::copy does
        // not overwrite, hence the need for a free name.
        if (!QFile::copy(file_path(), copy)) {
            // Writing over the only copy of what the player had would lose it.
            _log->error(QStringLiteral("Failed to save game data."));
            return;
        }
        _log->warn(QStringLiteral("[Save] Kept the save file as it was as %1").arg(QFileInfo(copy).fileName()));
    }
    // Cleared only when the copy exists or there was no file to copy, so one load leads to at most
    // one backup.
    _backup_before_save = false;
    if (!json_io::write_file_atomic(file_path(), json_io::write_tabbed(save_data))) {
        _log->error(QStringLiteral("Failed to save game data."));
        return;
    }
    _log->print(QStringLiteral("Game saved successfully."));
}

#pragma once
// The sound service: named sound effects on a pool of eight players used in
// turn, the looping title music, the shuffled match playlist, and the three
// volume buses ("Master", "SFX", "Music"). Volumes are stored linear in the
// save store and applied to the buses in decibels.
//
// The players themselves sit behind `AudioBackend`, so the rotation and the
// volume mapping run (and are tested) without sound hardware. The program's
// backend drives Qt Multimedia; with no audio device it warns once and the
// game plays on silently.

#include "core/ports.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class World;

// The players the sound service drives: `AudioManager::SFX_POOL_SIZE` effect
// players and one music player. Gains are linear factors (0 = silence).
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    // Starts `file` on effect player `player`, cutting off what it played.
    virtual void play_effect(int player, const QString& file, double gain) = 0;
    virtual void set_effect_gain(int player, double gain) = 0;
    // Replaces whatever the music player plays.
    virtual void play_music(const QString& file, double gain, bool loop) = 0;
    virtual void set_music_gain(double gain) = 0;
    virtual void stop_music() = 0;
    // Called by the backend when a music track played to its end (not when
    // it was stopped or replaced).
    std::function<void()> on_music_finished;
};

class AudioManager : public QObject, public SoundPort
{
    Q_OBJECT
public:
    static constexpr int SFX_POOL_SIZE = 8;
    // Sound name -> file relative to the program's data root.
    static const QHash<QString, QString> SFX_NAMES;
    static const QString TITLE_MUSIC;
    static const QStringList GAMEPLAY_TRACKS;
    static constexpr double MUSIC_DB = -6.0;

    // A null backend makes the program's own Qt Multimedia backend.
    explicit AudioManager(World* world, std::unique_ptr<AudioBackend> backend = {}, QObject* parent = nullptr);
    ~AudioManager() override;

    void play_sfx_named(const QString& name, double volume_db = 0.0) override;
    void play_sfx(const QString& path, double volume_db = 0.0);
    void play_title_music();
    void play_gameplay_music() override;
    void stop_music() override;
    void play_music(const QString& path, double volume_db = MUSIC_DB);
    // Applies master_volume, sfx_volume and music_volume (those that are set).
    void apply_volume_settings();

    // 20 · log10(v); silence (-inf) at 0.
    static double linear_to_db(double linear);
    static double db_to_linear(double db);

    // The buses' volumes in decibels.
    double bus_volume_db(const QString& bus) const { return _bus_db.value(bus, 0.0); }
    void set_bus_volume_db(const QString& bus, double db);

    int current_pool_index = 0;
    QStringList _gameplay_queue;
    bool _is_gameplay_mode = false;

    AudioBackend* backend() const { return _backend.get(); }

private:
    QString find_file(const QString& path) const;
    void refill_gameplay_queue();
    void play_next_gameplay_track();
    void on_music_finished();
    double effect_gain(double volume_db) const;
    double music_gain(double volume_db) const;
    void reapply_gains();

    World* _world;
    std::unique_ptr<AudioBackend> _backend;
    QHash<QString, double> _bus_db;
    double _effect_db[SFX_POOL_SIZE] = {};
    double _music_db = MUSIC_DB;
};

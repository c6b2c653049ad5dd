#pragma once
// The sound service's players, recorded instead of played: what each effect
// player started and at which gain, the music started and stopped.

#include "services/audio_manager.h"

#include <QList>
#include <QString>
#include <QStringList>

struct RecordingBackend : AudioBackend
{
    struct Effect
    {
        int player;
        QString file;
        double gain;
    };
    QList<Effect> effects;
    QStringList music;      // files, in the order they started
    QList<bool> music_loop;
    double music_gain = -1.0;
    double effect_gains[AudioManager::SFX_POOL_SIZE] = {};
    int stops = 0;

    void play_effect(int player, const QString& file, double gain) override
    {
        effects.append({player, file, gain});
        effect_gains[player] = gain;
    }
    void set_effect_gain(int player, double gain) override { effect_gains[player] = gain; }
    void play_music(const QString& file, double gain, bool loop) override
    {
        music.append(file);
        music_loop.append(loop);
        music_gain = gain;
    }
    void set_music_gain(double gain) override { music_gain = gain; }
    void stop_music() override { ++stops; }
    void finish_track() { on_music_finished(); }
};

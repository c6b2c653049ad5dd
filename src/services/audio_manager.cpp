/*
 * Turns sound names and file paths into playback through a backend, which a caller may supply.
 * Effects take turns in a fixed pool of players, while music has a single player. Loudness is kept
 * in decibels, per sound and per bus, and becomes a linear gain only when handed to the backend.
 * In gameplay mode the backend's end-of-track callback starts the next track of a shuffled queue;
 * title music and stop_music leave that mode.
 */
#include "services/audio_manager.h"

#include "core/base/paths.h"
#include "core/base/save_manager.h"
#include "core/world.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {

QString own_sfx(const char* group, const char* name)
{
    return QStringLiteral("assets/audio/sfx/%1/%2.wav").arg(QLatin1String(group), QLatin1String(name));
}

// Keys are the bare names without their group, so a name has to be unique across groups: hit_light
// maps to assets/audio/sfx/combat/hit_light.wav.
QHash<QString, QString> make_sfx_names()
{
    QHash<QString, QString> names;
    const QList<QPair<const char*, QList<const char*>>> groups = {
        {"combat", {"hit_light", "hit_heavy", "death", "round_win", "round_loss", "game_victory", "game_defeat"}},
        {"keywords",
         {"plating_clang", "poison_sizzle", "frostbite_crackle", "surge_whoosh", "hatch_crack", "cleave_slash",
          "guard_block", "overdrive_charge", "brew_bubble"}},
        {"shop", {"buy", "sell", "roll", "freeze"}},
        {"ui", {"button_click", "workshop_upgrade", "round_bell", "timer_warning", "countdown_tick"}},
    };
    for (const auto& [group, list] : groups)
        for (const char* name : list)
            names.insert(QLatin1String(name), own_sfx(group, name));
    // The extra set: metal and coin handling sounds shared by several names.
    const QList<QPair<const char*, const char*>> extra = {
        {"ui_hover", "rollover1"},       {"ui_heavy_click", "metalLatch"}, {"scrap_gain", "handleCoins"},
        {"scrap_spend", "handleCoins2"}, {"card_place", "metalClick"},     {"card_slam", "metalLatch"},
        {"combat_slash", "knifeSlice"},  {"combat_draw", "drawKnife1"},
    };
    for (const auto& [name, file] : extra)
        names.insert(QLatin1String(name), own_sfx("extra", file));
    return names;
}

// Resource paths need the qrc scheme to work as a URL: :/a.wav becomes qrc:/a.wav.
QUrl media_url(const QString& file)
{
    if (file.startsWith(QStringLiteral(":/")))
        return QUrl(QStringLiteral("qrc") + file);
    return QUrl::fromLocalFile(file);
}

// The program's players: QSoundEffect (WAV) for effects, one QMediaPlayer
// for music. They are made at the first sound, so a run that never plays
// one (tests, tools) never opens the audio device.
class QtAudioBackend final : public AudioBackend
{
public:
    explicit QtAudioBackend(LogSink* log) : _log(log) {}

    void play_effect(int player, const QString& file, double gain) override
    {
        if (!ready())
            return;
        QSoundEffect* fx = _effects[player].get();
        // The pool may have come round to a player that is still sounding, so its old effect is
        // cut off first.
        fx->stop();
        const QUrl url = media_url(file);
        // A player that already holds this file keeps it and need not load it again.
        if (fx->source() != url)
            fx->setSource(url);
        fx->setVolume(float(gain));
        fx->play();
    }

    void set_effect_gain(int player, double gain) override
    {
        // Tests the flag and does not call ready(), so a mere volume change never opens the audio
        // device.
        if (_ready)
            _effects[player]->setVolume(float(gain));
    }

    void play_music(const QString& file, double gain, bool loop) override
    {
        if (!ready())
            return;
        _player->stop();
        _output->setVolume(float(gain));
        _player->setLoops(loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
        _player->setSource(media_url(file));
        _player->play();
    }

    void set_music_gain(double gain) override
    {
        if (_ready)
            _output->setVolume(float(gain));
    }

    void stop_music() override
    {
        if (_ready)
            _player->stop();
    }

private:
    bool ready()
    {
        // The device is looked for once. If none was there at the first sound, later calls return
        // false at once and the warning isn't repeated.
        if (_tried)
            return _ready;
        _tried = true;
        if (QMediaDevices::audioOutputs().isEmpty()) {
            if (_log)
                _log->warn(QStringLiteral("[Audio] No audio output device found; playing on without sound"));
            return false;
        }
        for (auto& fx : _effects)
            fx = std::make_unique<QSoundEffect>();
        _output = std::make_unique<QAudioOutput>();
        _player = std::make_unique<QMediaPlayer>();
        _player->setAudioOutput(_output.get());
        QObject::connect(_player.get(), &QMediaPlayer::mediaStatusChanged, _player.get(),
                         [this](QMediaPlayer::MediaStatus status) {
                             // A track played once ends here, which is what moves the gameplay
                             // queue on.
                             if (status == QMediaPlayer::EndOfMedia && on_music_finished)
                                 on_music_finished();
                         });
        _ready = true;
        return true;
    }

    LogSink* _log;
    bool _tried = false;
    bool _ready = false;
    std::unique_ptr<QSoundEffect> _effects[AudioManager::SFX_POOL_SIZE];
    // Declared before the player, so it is destroyed after the player that uses it.
    std::unique_ptr<QAudioOutput> _output;
    std::unique_ptr<QMediaPlayer> _player;
};

const QString kMaster = QStringLiteral("Master");
const QString kSfx = QStringLiteral("SFX");
const QString kMusic = QStringLiteral("Music");

} // namespace

const QHash<QString, QString> AudioManager::SFX_NAMES = make_sfx_names();
const QString AudioManager::TITLE_MUSIC = QStringLiteral("assets/audio/music/ostrevane_lanterns.wav");
const QStringList AudioManager::GAMEPLAY_TRACKS = {
    QStringLiteral("assets/audio/music/gameplay_01.wav"),
    QStringLiteral("assets/audio/music/gameplay_02.wav"),
    QStringLiteral("assets/audio/music/gameplay_03.wav"),
    QStringLiteral("assets/audio/music/gameplay_04.wav"),
};

AudioManager::AudioManager(World* world, std::unique_ptr<AudioBackend> backend, QObject* parent)
    : QObject(parent), _world(world), _backend(std::move(backend))
{
    setObjectName(QStringLiteral("AudioManager"));
    if (!_backend)
        _backend = std::make_unique<QtAudioBackend>(_world ? &_world->log : nullptr);
    // 0 dB is a gain of 1: until settings are applied, the buses change nothing.
    _bus_db = {{kMaster, 0.0}, {kSfx, 0.0}, {kMusic, 0.0}};
    _backend->on_music_finished = [this] { on_music_finished(); };
}

AudioManager::~AudioManager()
{
    // The callback captures this object, so it is cut before the members are torn down.
    _backend->on_music_finished = nullptr;
}

// Zero or less gives minus infinity, which db_to_linear turns back into exactly 0; 0.5 gives about
// -6 dB.
double AudioManager::linear_to_db(double linear)
{
    if (linear <= 0.0)
        return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(linear);
}

double AudioManager::db_to_linear(double db)
{
    if (std::isinf(db) && db < 0)
        return 0.0;
    return std::pow(10.0, db / 20.0);
}

void AudioManager::set_bus_volume_db(const QString& bus, double db)
{
    // Only the three buses set up in the constructor exist; another name is ignored.
    if (!_bus_db.contains(bus))
        return;
    _bus_db.insert(bus, db);
    reapply_gains();
}

// Adding decibels multiplies gains: an effect at -4 with SFX at -6 and Master at -10 makes -20 dB,
// a gain of 0.1. A bus at minus infinity silences the sum whatever the other terms are.
double AudioManager::effect_gain(double volume_db) const
{
    return db_to_linear(volume_db + _bus_db.value(kSfx) + _bus_db.value(kMaster));
}

double AudioManager::music_gain(double volume_db) const
{
    return db_to_linear(volume_db + _bus_db.value(kMusic) + _bus_db.value(kMaster));
}

// Each player's own decibels are remembered, so sounds already playing follow a bus change and
// keep their relative loudness.
void AudioManager::reapply_gains()
{
    for (int i = 0; i < SFX_POOL_SIZE; ++i)
        _backend->set_effect_gain(i, effect_gain(_effect_db[i]));
    _backend->set_music_gain(music_gain(_music_db));
}

// Absolute and resource paths are taken as they stand if they exist; others go through
// Paths::resolve. The callers read an empty result as not found.
QString AudioManager::find_file(const QString& path) const
{
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isAbsolute() || path.startsWith(QStringLiteral(":/")))
        return QFileInfo::exists(path) ? path : QString();
    return Paths::resolve(path);
}

void AudioManager::play_sfx_named(const QString& name, double volume_db)
{
    const auto it = SFX_NAMES.constFind(name);
    if (it == SFX_NAMES.constEnd()) {
        if (_world)
            _world->log.warn(QStringLiteral("Unknown SFX name: ") + name);
        return;
    }
    play_sfx(it.value(), volume_db);
}

void AudioManager::play_sfx(const QString& path, double volume_db)
{
    const QString file = find_file(path);
    if (file.isEmpty()) {
        if (_world)
            _world->log.warn(QStringLiteral("SFX not found: ") + path);
        return;
    }
    const int player = current_pool_index;
    // Stored for reapply_gains, which works out this player's gain afresh when a bus changes.
    _effect_db[player] = volume_db;
    _backend->play_effect(player, file, effect_gain(volume_db));
    // Moves on only after a sound was handed over, so a missing file uses up no player. The next
    // one in turn is the one given a sound longest ago.
    current_pool_index = (current_pool_index + 1) % SFX_POOL_SIZE;
}

void AudioManager::play_music(const QString& path, double volume_db)
{
    const QString file = find_file(path);
    if (file.isEmpty()) {
        if (_world)
            _world->log.warn(QStringLiteral("Music not found: ") + path);
        return;
    }
    _music_db = volume_db;
    // Played once, not looped, so that its end is reported. The mode is left alone: in gameplay
    // mode the queue carries on after this track.
    _backend->play_music(file, music_gain(volume_db), false);
}

void AudioManager::play_title_music()
{
    // Cleared before the file is looked up, so even without a title track no further gameplay
    // track follows the current one.
    _is_gameplay_mode = false;
    const QString file = find_file(TITLE_MUSIC);
    if (file.isEmpty()) {
        if (_world)
            _world->log.warn(QStringLiteral("Title music not found: ") + TITLE_MUSIC);
        return;
    }
    _music_db = MUSIC_DB;
    _backend->play_music(file, music_gain(MUSIC_DB), true);
}

void AudioManager::refill_gameplay_queue()
{
    _gameplay_queue = GAMEPLAY_TRACKS;
    // Drawn from the world's random source, so a seeded world repeats its order; without a world
    // the tracks keep their listed order.
    if (_world)
        _world->rng.shuffle(_gameplay_queue);
}

void AudioManager::play_gameplay_music()
{
    _is_gameplay_mode = true;
    // Drops what was left of an earlier queue, so each call starts on a fresh shuffle.
    refill_gameplay_queue();
    play_next_gameplay_track();
}

void AudioManager::play_next_gameplay_track()
{
    // Each track plays once before the list is shuffled again; the last of one round may also open
    // the next.
    if (_gameplay_queue.isEmpty())
        refill_gameplay_queue();
    play_music(_gameplay_queue.takeFirst(), MUSIC_DB);
}

void AudioManager::on_music_finished()
{
    if (_is_gameplay_mode)
        play_next_gameplay_track();
}

void AudioManager::stop_music()
{
    // The mode goes first, so an end of track reported while stopping can't start another.
    _is_gameplay_mode = false;
    _backend->stop_music();
}

// Needs the save file loaded beforehand, as the volumes come from it.
void AudioManager::apply_volume_settings()
{
    if (!_world || !_world->save)
        return;
    const QList<QPair<QString, QString>> map = {
        {QStringLiteral("master_volume"), kMaster},
        {QStringLiteral("sfx_volume"), kSfx},
        {QStringLiteral("music_volume"), kMusic},
    };
    for (const auto& [key, bus] : map) {
        // A setting that was never saved leaves its bus at the present level.
        if (!_world->save->get_setting(key).isValid())
            continue;
        // Written straight into the map, so the gains are worked out once after the loop and not
        // per bus. A saved volume of 0 becomes minus infinity, which is silence.
        _bus_db.insert(bus, linear_to_db(_world->save->volume(key)));
    }
    reapply_gains();
}

// The sound service without sound hardware: a recording backend stands in
// for the players, so the pool rotation, the warnings, the volume mapping
// and the match playlist are checked exactly.

#include "core/base/save_manager.h"
#include "services/audio_manager.h"
#include "support/recording_audio_backend.h"
#include "support/test_world.h"

#include <QFileInfo>
#include <QtTest>
#include <cmath>

namespace {

// Members are built in the order declared and destroyed in reverse, so the world exists before the
// manager that refers to it and outlives it. Moving audio up would break both.
struct Fixture
{
    TestWorld t{7};
    // Ownership passes to the unique_ptr on the next line. This raw pointer only lets tests read
    // the recordings and must not be deleted.
    RecordingBackend* backend = new RecordingBackend;
    AudioManager audio{t.world, std::unique_ptr<AudioBackend>(backend)};
};

} // namespace

// Each test builds its own Fixture, drives the manager through its public calls and then reads
// what reached the backend: effects with player and gain, music files with their loop flags, and
// the number of stops. No track ends by itself; finish_track makes it end, which is how the
// playlist is moved on.
class TestAudioManager : public QObject
{
    Q_OBJECT
private slots:
    void every_name_has_a_generated_file();
    void pool_rotation_cuts_the_oldest();
    void warnings_data();
    void warnings();
    void volume_mapping_data();
    void volume_mapping();
    void missing_volume_setting_leaves_bus();
    void music_volume_zero_silences_then_restores();
    void title_music_loops_at_minus_six();
    void gameplay_shuffle_plays_all_four_before_repeating();
    void stop_music_ends_playlist();
};

void TestAudioManager::every_name_has_a_generated_file()
{
    // Pins the size of the name table, so adding or removing a name means changing this number
    // too.
    QCOMPARE(AudioManager::SFX_NAMES.size(), 33);
    // Two names may lead to one file, which is intended for this pair.
    QCOMPARE(AudioManager::SFX_NAMES.value("card_slam"), AudioManager::SFX_NAMES.value("ui_heavy_click"));
    QStringList files = AudioManager::SFX_NAMES.values();
    // Music joins the same list, as its paths are also relative to the bin folder.
    files << AudioManager::TITLE_MUSIC << AudioManager::GAMEPLAY_TRACKS;
    for (const QString& f : files)
        QVERIFY2(QFileInfo::exists(QStringLiteral(OVN_BUILD_DIR "/bin/") + f), qPrintable(f));
}

void TestAudioManager::pool_rotation_cuts_the_oldest()
{
    Fixture f;
    // Even turns play "sell" and odd ones "buy", so the first recorded file must be sell.wav.
    for (int i = 0; i < 9; ++i)
        f.audio.play_sfx_named(i % 2 ? "buy" : "sell");
    QCOMPARE(f.backend->effects.size(), 9);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(f.backend->effects.at(i).player, i);
    // The ninth goes onto the first player, cutting off the oldest sound.
    QCOMPARE(f.backend->effects.at(8).player, 0);
    // After nine plays on eight players the next index is 9 mod 8 = 1.
    QCOMPARE(f.audio.current_pool_index, 1);
    QVERIFY(f.backend->effects.at(0).file.endsWith("assets/audio/sfx/shop/sell.wav"));
}

void TestAudioManager::warnings_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("warning");
    QTest::newRow("unknown name") << true << "kaboom" << "Unknown SFX name: kaboom";
    // "buy" is a valid name, but play_sfx takes a path, so it must not be looked up as a name.
    QTest::newRow("bare name as path") << false << "buy" << "SFX not found: buy";
    QTest::newRow("missing file") << false << "assets/audio/sfx/shop/nope.wav"
                                  << "SFX not found: assets/audio/sfx/shop/nope.wav";
}

void TestAudioManager::warnings()
{
    QFETCH(bool, named);
    QFETCH(QString, arg);
    QFETCH(QString, warning);
    Fixture f;
    if (named)
        f.audio.play_sfx_named(arg);
    else
        f.audio.play_sfx(arg);
    // The text must match a whole log entry; on failure the message lists all warnings.
    QVERIFY2(f.t.w().log.warnings().contains(warning), qPrintable(f.t.w().log.warnings().join('\n')));
    QVERIFY(f.backend->effects.isEmpty());
    // A failed request must not use up a player, or the rotation would cut off a sound for
    // nothing.
    QCOMPARE(f.audio.current_pool_index, 0);
}

void TestAudioManager::volume_mapping_data()
{
    QTest::addColumn<double>("master");
    QTest::addColumn<double>("sfx");
    QTest::addColumn<double>("call_db");
    QTest::addColumn<double>("bus_db");     // the SFX bus
    QTest::addColumn<double>("gain");       // what reaches the player
    QTest::newRow("full") << 1.0 << 1.0 << 0.0 << 0.0 << 1.0;
    // Half volume is 20 * log10(0.5), about -6.02 dB, and turns back into a gain of 0.5.
    QTest::newRow("half sfx") << 1.0 << 0.5 << 0.0 << 20.0 * std::log10(0.5) << 0.5;
    // The SFX bus shows its own half alone. The master halves the sound again on the way to the
    // player: 0.5 * 0.5 = 0.25.
    QTest::newRow("half of half") << 0.5 << 0.5 << 0.0 << 20.0 * std::log10(0.5) << 0.25;
    QTest::newRow("caller -6 dB") << 1.0 << 1.0 << -6.0 << 0.0 << std::pow(10.0, -6.0 / 20.0);
    // The logarithm of zero is minus infinity, which must come out as a gain of exactly 0 and not
    // as an invalid number.
    QTest::newRow("silent sfx") << 1.0 << 0.0 << 0.0 << -qInf() << 0.0;
}

void TestAudioManager::volume_mapping()
{
    QFETCH(double, master);
    QFETCH(double, sfx);
    QFETCH(double, call_db);
    Fixture f;
    f.t.w().save->set_setting("master_volume", master);
    f.t.w().save->set_setting("sfx_volume", sfx);
    // The settings have to be stored before this call, which carries them over to the buses.
    f.audio.apply_volume_settings();
    QFETCH(double, bus_db);
    // Infinity needs its own branch: subtracting two equal infinities gives NaN, and the tolerance
    // test would fail on a correct result.
    if (std::isinf(bus_db))
        QVERIFY(std::isinf(f.audio.bus_volume_db("SFX")) && f.audio.bus_volume_db("SFX") < 0);
    else
        QVERIFY(qAbs(f.audio.bus_volume_db("SFX") - bus_db) < 1e-9);
    f.audio.play_sfx_named("roll", call_db);
    QFETCH(double, gain);
    // The silent row also expects a recorded play, with gain 0, so muting does not skip the
    // player.
    QVERIFY(qAbs(f.backend->effects.last().gain - gain) < 1e-6);
}

void TestAudioManager::missing_volume_setting_leaves_bus()
{
    Fixture f;
    f.audio.set_bus_volume_db("Music", -12.0);
    // Replaces the whole settings map with one that has no volume keys. Music must then keep its
    // -12 dB and Master its 0 dB, instead of falling to some default.
    f.t.w().save->save_data.insert("settings", QVariantMap{{"ui_scale", 1.5}});
    f.audio.apply_volume_settings();
    QCOMPARE(f.audio.bus_volume_db("Music"), -12.0);
    QCOMPARE(f.audio.bus_volume_db("Master"), 0.0);
}

void TestAudioManager::music_volume_zero_silences_then_restores()
{
    Fixture f;
    f.audio.play_gameplay_music();
    QVERIFY(qAbs(f.backend->music_gain - std::pow(10.0, -0.3)) < 1e-9); // -6 dB
    f.t.w().save->set_setting("music_volume", 0.0);
    f.audio.apply_volume_settings();
    // The change reaches the track already playing, without a new play call.
    QCOMPARE(f.backend->music_gain, 0.0);
    f.t.w().save->set_setting("music_volume", 1.0);
    f.audio.apply_volume_settings();
    // The track's own -6 dB, a gain of about 0.501, has to survive the silence and come back
    // unchanged.
    QVERIFY(qAbs(f.backend->music_gain - std::pow(10.0, -0.3)) < 1e-9);
}

void TestAudioManager::title_music_loops_at_minus_six()
{
    Fixture f;
    // Gameplay music runs first, so the title call has to switch that mode off.
    f.audio.play_gameplay_music();
    f.audio.play_title_music();
    QVERIFY(!f.audio._is_gameplay_mode);
    QVERIFY(f.backend->music.last().endsWith("assets/audio/music/ostrevane_lanterns.wav"));
    QVERIFY(f.backend->music_loop.last());
    QVERIFY(qAbs(f.backend->music_gain - std::pow(10.0, -0.3)) < 1e-9);
    // A finished title track does not start the playlist.
    f.backend->finish_track();
    // One gameplay track and one title track; a third entry would mean the playlist had carried
    // on.
    QCOMPARE(f.backend->music.size(), 2);
}

void TestAudioManager::gameplay_shuffle_plays_all_four_before_repeating()
{
    Fixture f;
    f.audio.play_gameplay_music();
    // The first track plus eleven that follow make 12, or three full rounds of four.
    for (int i = 0; i < 11; ++i)
        f.backend->finish_track();
    const QStringList& played = f.backend->music;
    QCOMPARE(played.size(), 12);
    QSet<QString> tracks;
    for (const QString& t : AudioManager::GAMEPLAY_TRACKS)
        tracks.insert(QFileInfo(t).fileName());
    for (int round = 0; round < 3; ++round) {
        QSet<QString> seen;
        for (int i = 0; i < 4; ++i) {
            // A looping track would never finish, and the playlist could not move on.
            QVERIFY(!f.backend->music_loop.at(round * 4 + i));
            seen.insert(QFileInfo(played.at(round * 4 + i)).fileName());
        }
        // Four plays can only fill the set of four tracks if none repeats within the round. The
        // order is left open.
        QCOMPARE(seen, tracks);
    }
}

void TestAudioManager::stop_music_ends_playlist()
{
    Fixture f;
    f.audio.play_gameplay_music();
    f.audio.stop_music();
    QCOMPARE(f.backend->stops, 1);
    QVERIFY(!f.audio._is_gameplay_mode);
    // The end of a track reported after the stop must not start another one, so the list stays at
    // one entry.
    f.backend->finish_track();
    QCOMPARE(f.backend->music.size(), 1);
}

QTEST_GUILESS_MAIN(TestAudioManager)
#include "test_audio_manager.moc"

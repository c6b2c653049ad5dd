// Checks the sound effects and music that the build synthesises into
// bin/assets/audio: every name the game plays has a file, each file is a
// 16-bit PCM WAV the effect player can take, it is audible, never clips, has
// a sensible length, the music loops without a seam, and the synthesiser
// writes the very same files on every run.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

// Both pointers aim at string literals, so the tables own nothing and are fixed at compile time.
// Paths use forward slashes because they are also compared as text with the relative paths found
// on disk.
struct SoundFile {
    const char* name; // the name the game asks for
    const char* path; // relative to the audio folder
};

// Every sound name the game plays and the file it plays.
constexpr SoundFile kEffects[] = {
    {"hit_light", "sfx/combat/hit_light.wav"},
    {"hit_heavy", "sfx/combat/hit_heavy.wav"},
    {"death", "sfx/combat/death.wav"},
    {"round_win", "sfx/combat/round_win.wav"},
    {"round_loss", "sfx/combat/round_loss.wav"},
    {"game_victory", "sfx/combat/game_victory.wav"},
    {"game_defeat", "sfx/combat/game_defeat.wav"},
    {"plating_clang", "sfx/keywords/plating_clang.wav"},
    {"poison_sizzle", "sfx/keywords/poison_sizzle.wav"},
    {"frostbite_crackle", "sfx/keywords/frostbite_crackle.wav"},
    {"surge_whoosh", "sfx/keywords/surge_whoosh.wav"},
    {"hatch_crack", "sfx/keywords/hatch_crack.wav"},
    {"cleave_slash", "sfx/keywords/cleave_slash.wav"},
    {"guard_block", "sfx/keywords/guard_block.wav"},
    {"overdrive_charge", "sfx/keywords/overdrive_charge.wav"},
    {"brew_bubble", "sfx/keywords/brew_bubble.wav"},
    {"buy", "sfx/shop/buy.wav"},
    {"sell", "sfx/shop/sell.wav"},
    {"roll", "sfx/shop/roll.wav"},
    {"freeze", "sfx/shop/freeze.wav"},
    {"button_click", "sfx/ui/button_click.wav"},
    {"ui_click", "sfx/ui_click.wav"},
    {"workshop_upgrade", "sfx/ui/workshop_upgrade.wav"},
    {"round_bell", "sfx/ui/round_bell.wav"},
    {"timer_warning", "sfx/ui/timer_warning.wav"},
    {"countdown_tick", "sfx/ui/countdown_tick.wav"},
    {"ui_hover", "sfx/extra/rollover1.wav"},
    {"ui_heavy_click", "sfx/extra/metalLatch.wav"},
    {"scrap_gain", "sfx/extra/handleCoins.wav"},
    {"scrap_spend", "sfx/extra/handleCoins2.wav"},
    {"card_place", "sfx/extra/metalClick.wav"},
    {"card_slam", "sfx/extra/metalLatch.wav"},
    {"combat_slash", "sfx/extra/knifeSlice.wav"},
    {"combat_draw", "sfx/extra/drawKnife1.wav"},
};

// Tracks stay apart from the effects because other limits apply to them: they may be stereo in the
// general check, run for minutes and must loop. Each name becomes the label of a test row.
constexpr SoundFile kTracks[] = {
    {"title", "music/ostrevane_lanterns.wav"},
    {"gameplay_01", "music/gameplay_01.wav"},
    {"gameplay_02", "music/gameplay_02.wav"},
    {"gameplay_03", "music/gameplay_03.wav"},
    {"gameplay_04", "music/gameplay_04.wav"},
};

// The macro has to expand to a string literal, since it is joined to the next literal at compile
// time.
QString audioDir() { return QStringLiteral(OVN_BUILD_DIR "/bin/assets/audio"); }

// Filled by readWav and meaningful only after it returned an empty error. The same audio is held
// twice: decoded for measuring levels and steps, raw for hashing.
struct Wav {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<qint16> samples; // interleaved when there are several channels
    QByteArray data;             // the raw sample bytes

    // The sample count covers every channel, so it is divided by the channels first. For example,
    // 88200 stereo samples at 44100 Hz are 44100 frames, or 1.0 second. An unfilled struct gives 0
    // instead of dividing by zero.
    double seconds() const
    {
        return channels > 0 && rate > 0 ? double(samples.size()) / channels / rate : 0.0;
    }
};

// Neither reader checks bounds, so the caller must know that the bytes from the offset on exist.
// The conversion copes with unaligned offsets and gives the same value on a big-endian host.
quint16 u16(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
quint32 u32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

// Reads a RIFF/WAVE file chunk by chunk. Returns an empty error on success.
QString readWav(const QString& path, Wav& wav)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot open ") + path;
    }
    const QByteArray bytes = file.readAll();
    // The length test comes first, so that the size field at offset 4 can be read below.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        return QStringLiteral("not a RIFF/WAVE file");
    }
    // The RIFF size leaves out its own eight leading bytes: a 1044-byte file must state 1036. A
    // truncated file or one with trailing bytes fails here.
    if (qint64(u32(bytes, 4)) != bytes.size() - 8) {
        return QStringLiteral("RIFF size %1 does not match the file size %2").arg(u32(bytes, 4)).arg(bytes.size());
    }
    bool haveFormat = false;
    bool haveData = false;
    qsizetype at = 12;
    // A chunk header takes eight bytes, an id and a size, and the loop ends when fewer remain. The
    // first chunk starts at 12, just after the WAVE tag.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        // This has to come before the body is read, because the size is whatever the file claims.
        if (body + size > bytes.size()) {
            return QStringLiteral("chunk '%1' runs past the end of the file").arg(QString::fromLatin1(id));
        }
        if (id == "fmt ") {
            // The fields read below take up bytes 0 to 15 of the body. A longer format chunk is
            // accepted and its extra bytes are skipped.
            if (size < 16) {
                return QStringLiteral("format chunk too short");
            }
            wav.format = u16(bytes, body);
            wav.channels = u16(bytes, body + 2);
            wav.rate = int(u32(bytes, body + 4));
            const quint32 byteRate = u32(bytes, body + 8);
            const int blockAlign = u16(bytes, body + 12);
            wav.bits = u16(bytes, body + 14);
            // Both values are derived from the others, so they must agree. For 16-bit mono at
            // 44100 Hz the block align is 2 and the byte rate 88200.
            if (blockAlign != wav.channels * wav.bits / 8 || byteRate != quint32(wav.rate * blockAlign)) {
                return QStringLiteral("block align or byte rate disagree with the format");
            }
            haveFormat = true;
        } else if (id == "data") {
            // Order matters here: a data chunk is accepted only once the format is known.
            if (!haveFormat) {
                return QStringLiteral("data chunk before the format chunk");
            }
            wav.data = bytes.mid(body, size);
            haveData = true;
        }
        // Chunks with other ids are stepped over here too. A 5-byte body advances by 6, and
        // without the pad byte the next id would be read one byte too early.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData) {
        return QStringLiteral("missing format or data chunk");
    }
    // Format code 1 is integer PCM. Testing it after the loop lets the message report what the
    // file really holds.
    if (wav.format != 1 || wav.bits != 16) {
        return QStringLiteral("not 16-bit integer PCM (format %1, %2 bits)").arg(wav.format).arg(wav.bits);
    }
    if (wav.data.size() % (2 * wav.channels) != 0) {
        return QStringLiteral("data holds a partial sample frame");
    }
    // Two bytes make one sample, and sample i starts at byte 2 * i. Channels stay interleaved as
    // in the file.
    wav.samples.resize(std::size_t(wav.data.size() / 2));
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = qFromLittleEndian<qint16>(wav.data.constData() + 2 * qsizetype(i));
    }
    return {};
}

// Gives the level as a fraction of full scale: a constant 16384 yields 0.5. The caller must keep
// from + count within the samples, and an empty range gives 0.
double rmsOf(const std::vector<qint16>& samples, std::size_t from, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        // Squares are summed as double, because an integer total would overflow within a few loud
        // samples.
        sum += double(samples[i]) * samples[i];
    }
    return count == 0 ? 0.0 : std::sqrt(sum / double(count)) / 32768.0;
}

// Longest stretch of consecutive samples at full scale.
int longestClippedRun(const std::vector<qint16>& samples)
{
    int longest = 0;
    int run = 0;
    for (const qint16 s : samples) {
        // Both -32767 and -32768 count as full scale, and the sign may change within a run. The
        // samples 32767, 32767, 100, -32767 give runs of 2 and 1, so the result is 2.
        run = (s >= 32767 || s <= -32767) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

// The slots share no state: each reads its files afresh from the build folder, which must already
// be filled. Most go through readWav and stop at its first error, while the last compares whole
// files with a new run of the synthesiser.
class TestAudioAssets : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // added there.
    void soundFileIsPlayable_data();
    void soundFileIsPlayable();
    void musicLoopsWithoutSeam_data();
    void musicLoopsWithoutSeam();
    void effectsSoundDifferent();
    void synthesiserWritesTheSameFilesEveryRun();
};

void TestAudioAssets::soundFileIsPlayable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("music");
    for (const SoundFile& effect : kEffects) {
        // The rows are per name, not per file, so a file shared by two names is simply checked
        // twice under both labels.
        QTest::newRow(effect.name) << QString::fromLatin1(effect.path) << false;
    }
    for (const SoundFile& track : kTracks) {
        QTest::newRow(track.name) << QString::fromLatin1(track.path) << true;
    }
}

void TestAudioAssets::soundFileIsPlayable()
{
    QFETCH(QString, path);
    QFETCH(bool, music);

    const QString file = audioDir() + QLatin1Char('/') + path;
    // Checked apart from parsing, so that a file never generated is reported as missing and not as
    // unreadable.
    QVERIFY2(QFile::exists(file), qPrintable(file + QStringLiteral(" is missing")));
    Wav wav;
    const QString error = readWav(file, wav);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QVERIFY2(wav.rate == 44100 || wav.rate == 22050, qPrintable(QString::number(wav.rate)));
    if (music) {
        QVERIFY(wav.channels == 1 || wav.channels == 2);
    } else {
        QCOMPARE(wav.channels, 1);
    }

    const double seconds = wav.seconds();
    // The lower bound also rejects a file without samples, which the peak search below relies on.
    if (music) {
        QVERIFY2(seconds >= 60.0 && seconds <= 300.0, qPrintable(QString::number(seconds)));
    } else {
        QVERIFY2(seconds >= 0.02 && seconds <= 2.0, qPrintable(QString::number(seconds)));
    }

    // Compares magnitudes, so a deep negative swing counts as a peak. The values are promoted to
    // int first, so even -32768 has a valid absolute value.
    const auto peak = std::max_element(wav.samples.begin(), wav.samples.end(),
                                       [](qint16 a, qint16 b) { return std::abs(a) < std::abs(b); });
    // 3277 is about a tenth of 32768, which is -20 dB.
    QVERIFY2(std::abs(int(*peak)) >= 3277, "peak below -20 dBFS: all but silent");
    // A single loud click could satisfy the peak test, so the average level must reach 0.01, or
    // -40 dB, as well.
    QVERIFY2(rmsOf(wav.samples, 0, wav.samples.size()) >= 0.01, "overall level below -40 dBFS");
    // One or two neighbouring samples at the limit may be a natural peak; three in a row count as
    // a flattened waveform.
    QVERIFY2(longestClippedRun(wav.samples) < 3, "samples stuck at full scale: clipped");
}

void TestAudioAssets::musicLoopsWithoutSeam_data()
{
    QTest::addColumn<QString>("path");
    for (const SoundFile& track : kTracks) {
        QTest::newRow(track.name) << QString::fromLatin1(track.path);
    }
}

void TestAudioAssets::musicLoopsWithoutSeam()
{
    QFETCH(QString, path);
    Wav wav;
    const QString error = readWav(audioDir() + QLatin1Char('/') + path, wav);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Stricter than the general check, which allows stereo. With interleaved channels,
    // neighbouring samples would belong to different channels and the steps below would mean
    // nothing.
    QCOMPARE(wav.channels, 1);

    const std::vector<qint16>& s = wav.samples;
    const std::size_t n = s.size();
    // At 44100 Hz the edge is 11025 samples, so more than 44100 are needed. The two edge windows
    // then cannot overlap, and n - 1 cannot wrap around.
    const std::size_t edge = std::size_t(wav.rate) / 4;
    QVERIFY(n > 4 * edge);

    // Music that loops keeps playing across the seam: neither end fades out.
    QVERIFY2(rmsOf(s, 0, edge) >= 0.01, "the first quarter second is all but silent");
    QVERIFY2(rmsOf(s, n - edge, edge) >= 0.01, "the last quarter second is all but silent");

    // The step from the last sample back to the first is no more abrupt
    // than the rarest tenth of a percent of the music's own steps: a cut
    // waveform would click there.
    std::vector<int> steps(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The subtraction is done in int, so a jump from -32768 to 32767 gives 65535 without
        // overflow.
        steps[i] = std::abs(s[i + 1] - s[i]);
    }
    // With 1,000,000 steps this is index 999000, which leaves 1000 entries from there to the end.
    const auto rare = steps.begin() + std::ptrdiff_t(steps.size() * 999 / 1000);
    // Puts just this one element in its sorted place, which is cheaper than a full sort. It
    // shuffles the steps, so they no longer follow the order of time.
    std::nth_element(steps.begin(), rare, steps.end());
    const int seamStep = std::abs(s[0] - s[n - 1]);
    QVERIFY2(seamStep <= *rare,
             qPrintable(QStringLiteral("seam step %1 > the music's 99.9th percentile step %2").arg(seamStep).arg(*rare)));
}

void TestAudioAssets::effectsSoundDifferent()
{
    // Two names may share a file on purpose; two different files must never
    // hold the same sound (a table that points two rows at one generator).
    QHash<QByteArray, QString> pathBySound;
    QSet<QString> seen;
    for (const SoundFile& effect : kEffects) {
        const QString path = QString::fromLatin1(effect.path);
        // Without this skip, ui_heavy_click and card_slam, which both play metalLatch.wav, would
        // be reported as duplicates.
        if (seen.contains(path)) {
            continue;
        }
        seen.insert(path);
        Wav wav;
        const QString error = readWav(audioDir() + QLatin1Char('/') + path, wav);
        QVERIFY2(error.isEmpty(), qPrintable(path + QStringLiteral(": ") + error));
        // Hashes the sample bytes alone, so a difference in other chunks cannot hide two equal
        // sounds.
        const QByteArray hash = QCryptographicHash::hash(wav.data, QCryptographicHash::Sha256);
        QVERIFY2(!pathBySound.contains(hash),
                 qPrintable(path + QStringLiteral(" is the same sound as ") + pathBySound.value(hash)));
        pathBySound.insert(hash, path);
    }
}

void TestAudioAssets::synthesiserWritesTheSameFilesEveryRun()
{
    // A fresh folder, deleted when the test ends, keeps this run from overwriting the built files
    // it is compared with.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess synth;
    synth.start(QStringLiteral(OVN_BUILD_DIR "/bin/sfx_synth"), {QStringLiteral("--out"), out.path()});
    // Waits up to two minutes. A program that could not be started also ends up here, and the
    // error string tells the cases apart.
    QVERIFY2(synth.waitForFinished(120000), qPrintable(synth.errorString()));
    // Checked before the exit code, which has no meaning after a crash.
    QCOMPARE(synth.exitStatus(), QProcess::NormalExit);
    QVERIFY2(synth.exitCode() == 0, synth.readAllStandardError().constData());

    // A set, because names that share a file must count as one expected path.
    QSet<QString> expected;
    for (const SoundFile& effect : kEffects) {
        expected.insert(QString::fromLatin1(effect.path));
    }
    for (const SoundFile& track : kTracks) {
        expected.insert(QString::fromLatin1(track.path));
    }
    // Exactly the files the build declares, no more: an extra file would be
    // one the build never tracks.
    QSet<QString> written;
    QDirIterator it(out.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Relative paths with forward slashes have the same form as the table entries, so the sets
        // can be compared directly.
        written.insert(QDir(out.path()).relativeFilePath(it.next()));
    }
    QCOMPARE(written, expected);

    for (const QString& path : expected) {
        QFile fresh(out.path() + QLatin1Char('/') + path);
        QFile built(audioDir() + QLatin1Char('/') + path);
        QVERIFY(fresh.open(QIODevice::ReadOnly));
        QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(built.fileName()));
        // Compares whole files, headers included. The set comparison above has already shown that
        // each fresh file exists.
        QVERIFY2(fresh.readAll() == built.readAll(), qPrintable(path + QStringLiteral(" differs between runs")));
    }
}

// Runs under a core application, so no display is needed. The moc include that follows is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAudioAssets)
#include "test_audio_assets.moc"

/*
 * Supplies the pictures for cards, keywords, factions and screens, and paints one when a known
 * card has none. A sync compares the server's manifest of art times with the local one: start_sync
 * fetches it, on_manifest_reply fills _to_download, then download_next and on_art_reply take
 * turns, one position at a time, until finish_downloads saves the outcome and end_sync lowers the
 * busy flag. Look-ups and the sync share _art_textures, and fetched or stored bytes become images
 * in decode_bounded, which checks the declared size before decoding. Decorative pictures have no
 * manifest and no disk cache.
 */
#include "services/card_art.h"

#include "core/cards/card_record.h"
#include "core/cards/database.h"
#include "core/base/json_io.h"
#include "core/cards/minion_card.h"
#include "core/base/paths.h"
#include "core/ports.h"
#include "core/world.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QtMath>
#include <cmath>
#include <limits>

namespace {

// Card art, fetched or read from disk, must be PNG. Decorative pictures may come in any format of
// the second list, tried in that order.
const QList<QByteArray> PNG_ONLY{QByteArrayLiteral("png")};
const QList<QByteArray> ANY_FORMAT{QByteArrayLiteral("png"), QByteArrayLiteral("jpeg"), QByteArrayLiteral("webp")};

// An art time as a whole number: a number truncated and held within the
// 64-bit range (converting a larger double is undefined), anything else 0.
qint64 art_time(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Held to the signed maximum first: a plain cast would turn 2^64 - 1 into -1, a time older
        // than any real one.
        return qint64(std::min<qulonglong>(v.toULongLong(), qulonglong(std::numeric_limits<qint64>::max())));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A NaN would pass through the clamp unchanged, and converting it is undefined, so it has
        // to leave here.
        if (!std::isfinite(d))
            return 0;
        // 2^63 is the first double past the range; the largest below it is
        // exact, so the clamped value converts safely.
        constexpr double limit = 9223372036854774784.0;
        return qint64(std::clamp(std::trunc(d), -limit, limit));
    }
    // Text lands here too, even text made of digits. With a time of 0 a card never counts as newer
    // than an unknown one, so only a missing picture gets it fetched.
    default:
        return 0;
    }
}

// Decorative folders whose pictures fill a screen; the rest are icons.
int decorative_side(const QString& key)
{
    // The slash is part of the prefix, so a folder that merely starts with the same letters does
    // not match. Keys have the form folder/id, as download_decorative builds them.
    for (const char* folder : {"splash_art/", "backgrounds/", "title_art/"})
        if (key.startsWith(QLatin1String(folder)))
            return CardArt::SCREEN_DECODE_SIDE;
    return CardArt::ICON_DECODE_SIDE;
}

} // namespace

// ---------------------------------------------------------------------------
// The memory cache

QImage ArtMemoryCache::value(const QString& id)
{
    // A miss gives a null image. A hit changes the eviction order, so reading is not a neutral act
    // here.
    const auto it = _entries.find(id);
    if (it == _entries.end())
        return {};
    // The clock is a counter, not a time: each hit or insert takes the next number, so no two
    // entries tie for oldest.
    it->used = ++_clock;
    return it->image;
}

void ArtMemoryCache::insert(const QString& id, const QImage& image)
{
    // Takes the old picture's bytes off the total first; overwriting the entry directly would
    // leave them counted for good.
    remove(id);
    // The new entry carries the highest number, so the evict() below drops older pictures before
    // it and never the one just added.
    _entries.insert(id, Entry{image, ++_clock});
    _bytes += image.sizeInBytes();
    evict();
}

void ArtMemoryCache::remove(const QString& id)
{
    const auto it = _entries.constFind(id);
    if (it == _entries.constEnd())
        return;
    // _bytes must equal the sum over the entries, so the size is read before the erase ends the
    // iterator.
    _bytes -= it->image.sizeInBytes();
    _entries.erase(it);
}

void ArtMemoryCache::clear()
{
    _entries.clear();
    _bytes = 0;
}

void ArtMemoryCache::set_budget(qint64 budget_bytes)
{
    // A smaller budget takes effect at once instead of waiting for the next insert.
    _budget = budget_bytes;
    evict();
}

// Drops the least recently used pictures until the total fits. With a budget of 100 and three
// pictures of 40 bytes, 120 is over, one goes, and 80 stays. The last picture is kept even when it
// alone exceeds the budget, so a large picture can still be cached. Callers that hold a copy of a
// dropped image keep it, since QImage shares its data by reference count.
void ArtMemoryCache::evict()
{
    // A linear search for the oldest: the cache holds a few hundred pictures
    // and evicts only when one more arrives over the budget.
    while (_bytes > _budget && _entries.size() > 1) {
        auto oldest = _entries.begin();
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->used < oldest->used)
                oldest = it;
        _bytes -= oldest->image.sizeInBytes();
        _entries.erase(oldest);
    }
}

// ---------------------------------------------------------------------------
// Decoding

QImage CardArt::decode_bounded(const QByteArray& bytes, const QList<QByteArray>& formats, int max_side,
                               qint64 max_pixels, QString* refusal)
{
    // Tries the formats in order and returns the first picture that decodes. A null result with
    // `refusal` filled means the picture was too large; a null result with `refusal` untouched
    // means no format could read it. Callers rely on that difference for their log lines.
    for (const QByteArray& format : formats) {
        QBuffer buffer;
        // A fresh buffer for each format, so every attempt starts at the first byte.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // Keeps the reader to the named format; with detection on, it could pick another decoder
        // from the content and bypass the caller's list.
        reader.setAutoDetectImageFormat(false);
        if (!reader.canRead())
            continue;
        // The header's size, before any pixel is decoded: a small file can
        // declare a picture of gigabytes.
        const QSize declared = reader.size();
        // Without a declared size the limit below cannot be checked, so this format is given up
        // rather than decoded blind.
        if (!declared.isValid())
            continue;
        // Multiplied in 64 bits: 100000 x 100000 is 10^10, which would overflow an int. Too many
        // pixels ends the whole attempt, not just this format.
        if (qint64(declared.width()) * qint64(declared.height()) > max_pixels) {
            if (refusal)
                *refusal = QStringLiteral("declares %1x%2 pixels (at most %3)")
                               .arg(declared.width())
                               .arg(declared.height())
                               .arg(max_pixels);
            return {};
        }
        // Must be set before read(), so that the result is already small. With max_side 1000,
        // 4000x1000 becomes 1000x250, while 5000x1 would become 1000x0 and is raised to 1000x1.
        // Smaller pictures are not enlarged.
        if (declared.width() > max_side || declared.height() > max_side)
            reader.setScaledSize(declared.scaled(max_side, max_side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        QImage img = reader.read();
        if (!img.isNull())
            return img;
    }
    return {};
}

QImage CardArt::load_art_file(const QString& path, const QString& id)
{
    // Gives a null image for a file that cannot be opened, is too big, or does not decode. Only
    // the size refusals are logged; a missing or damaged file passes silently and the caller moves
    // on to its next source.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // An art file is a few hundred KB; one far beyond the download limit
    // was not written by the sync.
    if (f.size() > HttpClient::Limits::picture().max_body_bytes) {
        if (_world)
            _world->log.warn(QStringLiteral("[ART-SYNC] REFUSED %1: file of %2 bytes").arg(id).arg(f.size()));
        return {};
    }
    QString refusal;
    const QImage img = decode_bounded(f.readAll(), PNG_ONLY, ART_DECODE_SIDE, MAX_ART_PIXELS, &refusal);
    if (!refusal.isEmpty() && _world)
        _world->log.warn(QStringLiteral("[ART-SYNC] REFUSED %1: the picture %2").arg(id, refusal));
    return img;
}

CardArt::CardArt(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("CardArt"));
    _art_cache_dir = Paths::user_file(QStringLiteral("art_cache"));
    QDir().mkpath(_art_cache_dir);
    // Read before the signals are connected, so the first sync already has the stored times and
    // hash to compare with.
    read_local_manifest();
    if (_world && _world->database) {
        connect(_world->database, &Database::art_sync_requested, this, &CardArt::start_sync);
        connect(_world->database, &Database::decorative_download_requested, this, &CardArt::download_decorative);
    }
}

bool CardArt::is_web() const { return _world && _world->page; }

QString CardArt::base_url() const
{
    // In the browser the art comes from the page's own origin.
    if (is_web()) {
        // A page's origin can be something other than a web address, such as the text "null", and
        // then the configured server is used. A trailing slash is cut because callers append paths
        // that begin with one.
        const QString origin = _world->page->eval(QStringLiteral("window.location.origin")).toString();
        if (origin.startsWith(QLatin1String("http://")) || origin.startsWith(QLatin1String("https://")))
            return origin.endsWith(QLatin1Char('/')) ? origin.chopped(1) : origin;
    }
    return ServerConfig::base_url();
}

QString CardArt::cache_file(const QString& id) const
{
    // The id goes into the path unchecked. Callers must pass one that rec::is_valid_card_id
    // accepted, or such an id followed by "_icon".
    return QDir(_art_cache_dir).filePath(id + QStringLiteral(".png"));
}

QString CardArt::manifest_path() const { return QDir(_art_cache_dir).filePath(QStringLiteral("manifest.json")); }

void CardArt::read_local_manifest()
{
    // A missing or unreadable manifest leaves the times and hash empty. The next sync then
    // compares card by card and treats each card with a time above 0 as newer.
    QFile f(manifest_path());
    if (!f.open(QIODevice::ReadOnly))
        return;
    const json_io::ParseResult parsed = json_io::parse(f.readAll());
    if (!parsed.ok || parsed.value.typeId() != QMetaType::QVariantMap)
        return;
    QVariantMap map = parsed.value.toMap();
    // take() removes the entry from the map, so the loop below meets only cards.
    _art_manifest_hash = map.take(QStringLiteral("_hash")).toString();
    _art_manifest.clear();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        if (rec::is_valid_card_id(it.key()))
            _art_manifest.insert(it.key(), art_time(it.value()));
}

void CardArt::save_local_manifest() const
{
    // In the browser pictures live in memory only; a stored manifest would vouch for art that the
    // next session does not have.
    if (is_web())
        return;
    QJsonObject obj;
    // Written as doubles, which hold whole numbers exactly up to 2^53; larger times are rounded.
    for (auto it = _art_manifest.constBegin(); it != _art_manifest.constEnd(); ++it)
        obj.insert(it.key(), double(it.value()));
    // "_hash" shares one object with the card ids, and read_local_manifest takes it out again
    // under the same name.
    obj.insert(QStringLiteral("_hash"), _art_manifest_hash);
    // A failed write only warns. This run goes on with the manifest in memory, and the next run
    // starts from whatever the file then holds.
    if (!json_io::write_file_atomic(manifest_path(), QJsonDocument(obj).toJson(QJsonDocument::Compact)) && _world)
        _world->log.warn(QStringLiteral("[ART-SYNC] Could not write the art manifest"));
}

// ---------------------------------------------------------------------------
// The sync

void CardArt::start_sync()
{
    if (!_world)
        return;
    if (_art_syncing) {
        _world->log.print(QStringLiteral("[ART-SYNC] start requested but already in-progress — skipping"));
        return;
    }
    // Only end_sync lowers this flag, so every way out from here on has to reach it, or later sync
    // requests are all skipped.
    _art_syncing = true;
    _world->log.print(QStringLiteral("[ART-SYNC] starting — web=%1, manifest_in_mem=%2 entries, textures_in_mem=%3, local_hash=%4")
                          .arg(is_web() ? QStringLiteral("true") : QStringLiteral("false"))
                          .arg(_art_manifest.size())
                          .arg(_art_textures.size())
                          .arg(_art_manifest_hash));
    // Treated as a failed fetch with status 0, so the usual failure path logs it and ends the
    // sync.
    if (!_world->http) {
        on_manifest_reply(0, {});
        return;
    }
    QString url = base_url() + QStringLiteral("/api/art-manifest");
    // A query that changes with the clock keeps the browser from answering with a manifest it
    // cached earlier.
    if (is_web())
        url += QStringLiteral("?v=") + QString::number(_world->clock->msec());
    // The reply may arrive after this object is gone; the guarded pointer is then null and the
    // reply is dropped.
    QPointer<CardArt> self(this);
    _world->http->get_within(url, {}, HttpClient::Limits::art_manifest(), [self](int status, const QByteArray& body) {
        if (self)
            self->on_manifest_reply(status, body);
    });
}

void CardArt::on_manifest_reply(int status, const QByteArray& body)
{
    LogSink& log = _world->log;
    const bool web = is_web();
    if (web)
        log.print(QStringLiteral("[ART-SYNC] manifest fetch — result=%1 code=%2 body_size=%3")
                      .arg(status > 0 ? 0 : 1)
                      .arg(status)
                      .arg(body.size()));
    // On failure the local manifest and the pictures already held stay as they are, and a later
    // sync can try again.
    if (status != 200) {
        log.print(web ? QStringLiteral("[ART-SYNC] FAIL: manifest fetch non-200, skipping all card-art downloads")
                      : QStringLiteral("[Database] Art manifest fetch failed (code %1), skipping art sync").arg(status));
        end_sync();
        return;
    }
    // The type checks come after the conversions: toMap() on anything but a map gives an empty
    // map, so a malformed reply gets as far as the check and is rejected there.
    const json_io::ParseResult parsed = json_io::parse(body);
    const QVariantMap top = parsed.ok ? parsed.value.toMap() : QVariantMap();
    const QVariant manifest_value = top.value(QStringLiteral("manifest"));
    if (!parsed.ok || parsed.value.typeId() != QMetaType::QVariantMap ||
        manifest_value.typeId() != QMetaType::QVariantMap) {
        log.print(web ? QStringLiteral("[ART-SYNC] FAIL: manifest parse error or no .manifest key")
                      : QStringLiteral("[Database] Art manifest parse error, skipping sync"));
        end_sync();
        return;
    }
    // Ids become file names and URL paths: only real card ids pass.
    _server_manifest.clear();
    // Holds the accepted ids in the map's key order, which fixes the order of loading and
    // downloading.
    _server_order.clear();
    const QVariantMap manifest = manifest_value.toMap();
    for (auto it = manifest.constBegin(); it != manifest.constEnd(); ++it) {
        if (!rec::is_valid_card_id(it.key())) {
            log.warn(QStringLiteral("[ART-SYNC] Skipping invalid card id in manifest: %1").arg(it.key().left(64)));
            continue;
        }
        // Both sides pass through art_time, so the later comparison is between whole numbers even
        // if one side was sent as a double.
        _server_manifest.insert(it.key(), art_time(it.value()));
        _server_order.append(it.key());
    }
    _server_hash = top.value(QStringLiteral("hash")).toString();
    if (web)
        log.print(QStringLiteral("[ART-SYNC] manifest parsed: %1 cards, server_hash=%2, local_hash=%3, textures_in_mem=%4")
                      .arg(_server_manifest.size())
                      .arg(_server_hash, _art_manifest_hash)
                      .arg(_art_textures.size()));

    // Equal hashes mean that nothing changed since a sync without failures, because
    // finish_downloads clears the local hash when a card failed. The browser must also hold at
    // least one picture: it has no disk cache, so a hash alone does not show that any art is
    // there. An empty server hash never matches.
    if (!_server_hash.isEmpty() && _server_hash == _art_manifest_hash && (!web || !_art_textures.isEmpty())) {
        load_from_disk(_server_order);
        if (web)
            log.print(QStringLiteral("[Database] Web art cache up to date (hash match, %1 cards in memory)")
                          .arg(_art_textures.size()));
        else
            log.print(QStringLiteral("[Database] Art cache up to date (hash match, %1 cards, %2 in memory)")
                          .arg(_server_manifest.size())
                          .arg(_art_textures.size()));
        end_sync();
        return;
    }

    // Runs before the comparison, so an outdated card keeps showing its old picture until
    // on_art_reply replaces it.
    load_from_disk(_server_order);
    _to_download.clear();
    for (const QString& id : std::as_const(_server_order)) {
        // For example, server time 200 against local 150 is newer and gets fetched, while 200
        // against 200 is fetched only if its picture is missing. An unknown card counts as 0 here.
        const bool newer = _server_manifest.value(id) > _art_manifest.value(id, 0);
        // The browser looks in memory and other platforms look on disk, each where its downloads
        // end up.
        const bool missing = is_web() ? !_art_textures.contains(id) : !QFileInfo::exists(cache_file(id));
        if (newer || missing)
            _to_download.append(id);
    }
    if (_to_download.isEmpty()) {
        if (web)
            log.print(QStringLiteral("[ART-SYNC] EARLY-OUT: to_download is empty after build (manifest=%1, textures=%2)"
                                     " — sync ends, no art downloaded")
                          .arg(_server_manifest.size())
                          .arg(_art_textures.size()));
        else
            log.print(QStringLiteral("[Database] Art cache up to date (%1 cards, %2 in memory)")
                          .arg(_server_manifest.size())
                          .arg(_art_textures.size()));
        // Taking the server's manifest whole also drops cards it no longer lists. With its hash
        // taken as well, the next sync can stop at the hash comparison.
        _art_manifest = _server_manifest;
        _art_manifest_hash = _server_hash;
        save_local_manifest();
        end_sync();
        return;
    }
    if (web)
        log.print(QStringLiteral("[ART-SYNC] downloading %1 art files (first 3: %2)")
                      .arg(_to_download.size())
                      .arg(_to_download.mid(0, 3).join(QStringLiteral(", "))));
    else
        log.print(QStringLiteral("[Database] Downloading %1 art files...").arg(_to_download.size()));
    // Set in memory only; finish_downloads writes it to disk, or clears it after a failure. A run
    // that stops midway leaves the old hash in the file and compares card by card next time.
    _art_manifest_hash = _server_hash;
    _failed.clear();
    download_next(0);
}

void CardArt::load_from_disk(const QStringList& ids)
{
    if (is_web())
        return;
    for (const QString& id : ids) {
        // A picture in memory may have come from a download in this run, so it is neither read
        // again nor replaced.
        if (_art_textures.contains(id))
            continue;
        const QString file = cache_file(id);
        if (!QFileInfo::exists(file))
            continue;
        const QImage img = load_art_file(file, id);
        if (!img.isNull())
            _art_textures.insert(id, img);
    }
}

void CardArt::download_next(int position)
{
    // Reached when the last reply asks for one position past the end.
    if (position >= _to_download.size()) {
        finish_downloads();
        return;
    }
    const QString id = _to_download.at(position);
    if (_world->database)
        _world->database->report_art_sync_progress(position + 1, int(_to_download.size()));
    // Recorded as a failed fetch, so the card stays due for the next sync and the queue still runs
    // to its end.
    if (!_world->http) {
        on_art_reply(position, 0, {});
        return;
    }
    // One request is in flight at a time; the next starts only from on_art_reply. The captured
    // position stays valid because _to_download is not changed before end_sync, and the busy flag
    // keeps a second sync from refilling it.
    QPointer<CardArt> self(this);
    _world->http->get_within(base_url() + QStringLiteral("/art/") + id + QStringLiteral(".png"), {},
                             HttpClient::Limits::picture(), [self, position](int status, const QByteArray& body) {
                                 if (self)
                                     self->on_art_reply(position, status, body);
                             });
}

void CardArt::on_art_reply(int position, int status, const QByteArray& body)
{
    // Whatever the outcome, the card is either stored or put into _failed, and the last line moves
    // on. One bad picture therefore never stalls the queue or leaves the busy flag up.
    const QString id = _to_download.at(position);
    const int total = int(_to_download.size());
    LogSink& log = _world->log;
    if (status == 200 && !body.isEmpty()) {
        QString refusal;
        // Uses the same format and limits as load_art_file, so a picture accepted here is also
        // accepted when read back from the cache.
        const QImage img = decode_bounded(body, PNG_ONLY, ART_DECODE_SIDE, MAX_ART_PIXELS, &refusal);
        if (!refusal.isEmpty()) {
            log.warn(QStringLiteral("[ART-SYNC] REFUSED %1: the picture %2").arg(id, refusal));
            _failed.insert(id);
        } else if (!img.isNull()) {
            _art_textures.insert(id, img);
            // The file gets the server's bytes as they came; only the picture in memory is scaled
            // down.
            if (!is_web() && !json_io::write_file_atomic(cache_file(id), body))
                log.warn(QStringLiteral("[ART-SYNC] Could not write %1").arg(cache_file(id)));
            // Logs the first three pictures and then each fiftieth, so a long sync does not flood
            // the log.
            if (position < 3 || (position + 1) % 50 == 0)
                log.print(QStringLiteral("[ART-SYNC] cached %1 (%2 bytes) — %3/%4")
                              .arg(id)
                              .arg(body.size())
                              .arg(position + 1)
                              .arg(total));
        } else {
            // Not written to the cache: a file there would count as current
            // and the card would never be fetched again.
            log.print(QStringLiteral("[ART-SYNC] DECODE FAIL for %1: err=%2, body_size=%3, first_bytes=%4")
                          .arg(id)
                          .arg(1)
                          .arg(body.size())
                          .arg(QString::fromLatin1(body.left(8).toHex(' '))));
            _failed.insert(id);
        }
    } else {
        log.print(QStringLiteral("[ART-SYNC] FETCH FAIL %1: result=%2 code=%3 body_size=%4 url=%5")
                      .arg(id)
                      .arg(status == 0 ? 1 : 0)
                      .arg(status)
                      .arg(body.size())
                      .arg(base_url() + QStringLiteral("/art/") + id + QStringLiteral(".png")));
        _failed.insert(id);
    }
    download_next(position + 1);
}

void CardArt::finish_downloads()
{
    const int total = int(_to_download.size());
    // Starts from the server's times and takes back those of failed cards. A card at 150 locally
    // and 200 on the server that failed is saved as 150, so the next sync again sees 200 as newer.
    QHash<QString, qint64> taken = _server_manifest;
    if (!_failed.isEmpty()) {
        // A failed card keeps its old time (or none), and the hash is not
        // taken, so the next sync compares card by card and fetches it again.
        for (const QString& id : std::as_const(_failed)) {
            if (_art_manifest.contains(id))
                taken.insert(id, _art_manifest.value(id));
            else
                taken.remove(id);
        }
        _art_manifest_hash.clear();
    }
    _art_manifest = taken;
    save_local_manifest();
    if (_failed.isEmpty())
        _world->log.print(QStringLiteral("[ART-SYNC] COMPLETE: %1/%2 files cached in memory (queue=%3)")
                              .arg(_art_textures.size())
                              .arg(total)
                              .arg(total));
    else
        _world->log.warn(QStringLiteral("[ART-SYNC] FINISHED WITH FAILURES: %1 of %2 files failed, %3 cached in memory (queue=%4)")
                             .arg(_failed.size())
                             .arg(total)
                             .arg(_art_textures.size())
                             .arg(total));
    end_sync();
}

void CardArt::end_sync()
{
    // The flag and the lists are reset before the report below, so whatever reacts to it can start
    // a new sync straight away. Nothing may use _to_download after this.
    _art_syncing = false;
    _server_manifest.clear();
    _server_order.clear();
    _to_download.clear();
    if (_world && _world->database)
        _world->database->report_art_sync_complete();
}

// ---------------------------------------------------------------------------
// Decorative art

void CardArt::download_decorative()
{
    if (!_world || !_world->http)
        return;
    // Unlike the card art, these requests all go out together and depend on no manifest. A key
    // already held or still awaited is skipped, so calling this repeatedly is harmless.
    for (const auto& [folder, ids] : Database::DECORATIVE_ART_ASSETS) {
        for (const QString& id : ids) {
            const QString key = folder + QLatin1Char('/') + id;
            if (_decorative_textures.contains(key) || _decorative_pending.contains(key))
                continue;
            // Marked before the request goes out, so that even an immediate reply finds the key to
            // remove.
            _decorative_pending.insert(key);
            QPointer<CardArt> self(this);
            _world->http->get_within(base_url() + QStringLiteral("/art/") + key + QStringLiteral(".png"), {},
                                     HttpClient::Limits::decorative_picture(),
                                     [self, key](int status, const QByteArray& body) {
                                  if (!self)
                                      return;
                                  // Cleared on failure too. Nothing is retried here, but the next
                                  // download_decorative call asks again for a key that failed.
                                  self->_decorative_pending.remove(key);
                                  if (status != 200 || body.isEmpty())
                                      return;
                                  QString refusal;
                                  // The address ends in .png whatever the content is, so the
                                  // format is found by trying the list.
                                  const QImage img =
                                      decode_bounded(body, ANY_FORMAT, decorative_side(key), MAX_DECORATIVE_PIXELS, &refusal);
                                  if (!refusal.isEmpty() && self->_world)
                                      self->_world->log.warn(
                                          QStringLiteral("[ART-SYNC] REFUSED %1: the picture %2").arg(key, refusal));
                                  if (img.isNull())
                                      return;
                                  // Stored before the signal, so a listener that looks the picture
                                  // up at once finds it.
                                  self->_decorative_textures.insert(key, img);
                                  if (self->_world && self->_world->database)
                                      emit self->_world->database->decorative_art_ready(key);
                              });
        }
    }
}

QImage CardArt::get_decorative_texture(const QString& folder, const QString& id) const
{
    // A null image means the picture has not arrived, or could not be used; decorative_art_ready
    // tells when to ask again.
    return _decorative_textures.value(folder + QLatin1Char('/') + id);
}

QImage CardArt::get_keyword_icon_texture(const QString& keyword) const
{
    return _decorative_textures.value(Database::keyword_icon_key(keyword));
}

QImage CardArt::get_faction_logo_texture(const QString& faction) const
{
    return _decorative_textures.value(Database::faction_logo_key(faction));
}

// ---------------------------------------------------------------------------
// Look-up

QImage CardArt::get_card_art_texture(const QString& id)
{
    // Sources in order: memory, the disk cache, the program's own assets, the painted picture.
    // Downloaded art thus wins over the program's own.
    if (_art_textures.contains(id))
        return _art_textures.value(id);
    // Checked before the id becomes part of a path. An artifact icon's id is a valid id plus
    // "_icon", whose 5 characters are cut before the check.
    if (!rec::is_valid_card_id(id) && !(id.endsWith(QStringLiteral("_icon")) && rec::is_valid_card_id(id.chopped(5))))
        return {};
    if (!is_web()) {
        const QString file = cache_file(id);
        if (QFileInfo::exists(file)) {
            const QImage img = load_art_file(file, id);
            if (!img.isNull()) {
                _art_textures.insert(id, img);
                return img;
            }
        }
    }
    const QString own = Paths::resolve(QStringLiteral("assets/art/cards/") + id + QStringLiteral(".png"));
    if (!own.isEmpty()) {
        // Deliberately left out of _art_textures: there load_from_disk would skip the id, and the
        // browser's sync would count it as downloaded. The price is that the file is read again on
        // each call.
        const QImage img = load_art_file(own, id);
        if (!img.isNull())
            return img;
    }
    return builtin_art(id);
}

QImage CardArt::builtin_art(const QString& id)
{
    if (_builtin_textures.contains(id))
        return _builtin_textures.value(id);
    if (!_world || !_world->database)
        return {};
    // Cards are looked up under the full id, artifacts with "_icon" removed, so both forms of an
    // artifact id find the same record.
    CardRecord r = _world->database->get_card_by_id(id);
    if (r.isEmpty()) {
        const QString artifact_id = id.endsWith(QStringLiteral("_icon")) ? id.chopped(5) : id;
        r = _world->database->get_artifact_by_id(artifact_id);
    }
    // Unknown ids are not remembered, so a card that the database learns of later still gets its
    // picture.
    if (r.isEmpty())
        return {};
    // The full id seeds the painting, so an artifact and its icon each get their own picture and
    // cache entry. A record without faction or tier is painted as Neutral, tier 1.
    const QImage img = paint_builtin_art(id, rec::get_string(r, QStringLiteral("faction"), QStringLiteral("Neutral")),
                                         rec::get_int(r, QStringLiteral("tier"), 1));
    // Kept apart from _art_textures so that a painted picture never passes for real art and blocks
    // a download.
    _builtin_textures.insert(id, img);
    return img;
}

// ---------------------------------------------------------------------------
// The painted art

namespace {

// FNV-1a over the id's bytes: the same picture for the same id on every
// machine and every run.
quint64 id_hash(const QString& id)
{
    quint64 h = 1469598103934665603ull;
    for (char c : id.toUtf8()) {
        // char may be signed: without the cast a byte such as 0xC3 would be sign-extended and flip
        // the upper bits as well, giving a platform-dependent hash.
        h ^= quint8(c);
        h *= 1099511628211ull;
    }
    return h;
}

// splitmix64: small and deterministic, enough to place scratches and rust.
struct Mix
{
    // The whole state is this one number, so equal seeds give equal sequences. Each draw moves it
    // on, and the order of draws is part of the result.
    quint64 s;
    quint64 next()
    {
        quint64 z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // is at least 0 and always below 1.
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    // For example, range(-14, 14) with unit() at 0.25 gives -7.
    double range(double a, double b) { return a + (b - a) * unit(); }
};

// Blends all four channels, alpha included: t = 0 gives a, t = 1 gives b, and 0.38 is 62% a and
// 38% b.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor with_alpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

QPainterPath gear_path(double r_out, double r_in, int teeth)
{
    QPainterPath p;
    // Four points make one tooth, two on the outer radius and two on the inner. Nine teeth give 36
    // points 10 degrees apart: outer at 0 and 10, inner at 20 and 30, with slanted flanks between.
    const int n = teeth * 4;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        const double r = (i % 4 < 2) ? r_out : r_in;
        const QPointF pt(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    // The hub circle lies inside the outline, so the odd-even rule turns it into a hole.
    p.addEllipse(QPointF(0, 0), r_in * 0.38, r_in * 0.38);
    p.setFillRule(Qt::OddEvenFill);
    return p;
}

QPainterPath polygon(const QList<QPointF>& pts)
{
    // Needs at least one point, as first() must not be called on an empty list.
    QPainterPath p;
    p.moveTo(pts.first());
    for (qsizetype i = 1; i < pts.size(); ++i)
        p.lineTo(pts.at(i));
    p.closeSubpath();
    return p;
}

// Emblems drawn on a unit square centred at 0 (radius about 1).
QPainterPath emblem_path(int kind)
{
    // y grows downwards, so -1.0 is the top. Parts are merged with united() and cut with
    // subtracted() into one shape, because the caller strokes the outline and overlapping parts
    // would show their inner edges.
    QPainterPath p;
    switch (kind) {
    case 0: // cog
        return gear_path(1.0, 0.78, 9);
    case 1: // lightning bolt
        return polygon({{0.15, -1.0}, {-0.55, 0.12}, {-0.05, 0.12}, {-0.25, 1.0}, {0.6, -0.22}, {0.08, -0.22}, {0.35, -1.0}});
    case 2: { // fang pair
        QPainterPath a = polygon({{-0.75, -0.7}, {-0.15, -0.7}, {-0.42, 0.95}});
        QPainterPath b = polygon({{0.15, -0.7}, {0.75, -0.7}, {0.42, 0.95}});
        QPainterPath jaw;
        jaw.addRoundedRect(QRectF(-0.95, -1.0, 1.9, 0.38), 0.12, 0.12);
        return a.united(b).united(jaw);
    }
    case 3: { // leaf
        p.moveTo(0, -1.0);
        p.cubicTo(0.95, -0.55, 0.8, 0.55, 0, 1.0);
        p.cubicTo(-0.8, 0.55, -0.95, -0.55, 0, -1.0);
        QPainterPath vein;
        vein.addRect(QRectF(-0.04, -0.8, 0.08, 1.7));
        // The slit runs from -0.8 to 0.9, short of the tips at -1.0 and 1.0, so the two halves
        // stay joined.
        return p.subtracted(vein);
    }
    case 4: { // hex cell cluster
        auto hex = [](double cx, double cy, double r) {
            QList<QPointF> pts;
            for (int i = 0; i < 6; ++i)
                pts << QPointF(cx + r * std::cos(M_PI / 3 * i + M_PI / 6), cy + r * std::sin(M_PI / 3 * i + M_PI / 6));
            return polygon(pts);
        };
        // The cells turn flat sides to each other. From the centre these lie 0.36 and 0.29 away,
        // together 0.65 of the 0.76 spacing, which leaves a gap of about 0.1 between them.
        p = hex(0, 0, 0.42);
        for (int i = 0; i < 6; ++i)
            p = p.united(hex(0.76 * std::cos(M_PI / 3 * i), 0.76 * std::sin(M_PI / 3 * i), 0.34));
        return p;
    }
    case 5: { // flask
        p.addRoundedRect(QRectF(-0.2, -1.0, 0.4, 0.6), 0.08, 0.08);
        QPainterPath body;
        body.addEllipse(QPointF(0, 0.35), 0.68, 0.62);
        return p.united(body);
    }
    case 6: { // snowflake / six spokes
        for (int i = 0; i < 6; ++i) {
            QPainterPath spoke;
            spoke.addRoundedRect(QRectF(-0.09, -1.0, 0.18, 1.0), 0.06, 0.06);
            spoke.addRect(QRectF(-0.32, -0.72, 0.64, 0.1));
            // With the default odd-even rule the crossbar's overlap with the spoke would become a
            // hole.
            spoke.setFillRule(Qt::WindingFill);
            p = p.united(QTransform().rotate(60.0 * i).map(spoke));
        }
        return p;
    }
    case 7: { // eye
        p.moveTo(-1.0, 0);
        p.quadTo(0, -1.25, 1.0, 0);
        p.quadTo(0, 1.25, -1.0, 0);
        QPainterPath pupil;
        pupil.addEllipse(QPointF(0, 0), 0.2, 0.2);
        QPainterPath ring;
        ring.addEllipse(QPointF(0, 0), 0.36, 0.36);
        // The order matters: the ring is cut out first and the smaller pupil put back inside it.
        return p.subtracted(ring).united(pupil);
    }
    case 8: { // lantern
        p.addRoundedRect(QRectF(-0.45, -0.55, 0.9, 1.2), 0.2, 0.2);
        QPainterPath cap = polygon({{-0.55, -0.55}, {0.55, -0.55}, {0.25, -0.85}, {-0.25, -0.85}});
        QPainterPath ring;
        ring.addEllipse(QPointF(0, -0.95), 0.14, 0.14);
        QPainterPath flame;
        flame.moveTo(0, -0.3);
        flame.cubicTo(0.3, 0.05, 0.2, 0.4, 0, 0.45);
        flame.cubicTo(-0.2, 0.4, -0.3, 0.05, 0, -0.3);
        return p.united(cap).united(ring).subtracted(flame);
    }
    case 9: { // crossed wrenches
        QPainterPath w;
        w.addRoundedRect(QRectF(-0.1, -0.75, 0.2, 1.5), 0.08, 0.08);
        QPainterPath head;
        head.addEllipse(QPointF(0, -0.8), 0.28, 0.28);
        QPainterPath notch;
        notch.addRect(QRectF(-0.1, -1.12, 0.2, 0.3));
        w = w.united(head).subtracted(notch);
        return QTransform().rotate(45).map(w).united(QTransform().rotate(-45).map(w));
    }
    case 10: { // wave
        p.moveTo(-1.0, 0.2);
        p.cubicTo(-0.6, -0.55, -0.2, -0.55, 0.0, 0.05);
        p.cubicTo(0.2, -0.55, 0.6, -0.55, 1.0, 0.2);
        p.lineTo(1.0, 0.55);
        p.cubicTo(0.6, -0.1, 0.2, -0.1, 0.0, 0.45);
        p.cubicTo(-0.2, -0.1, -0.6, -0.1, -1.0, 0.55);
        p.closeSubpath();
        return p.united(QTransform().translate(0, 0.5).map(p));
    }
    default: { // skull-like mask
        p.addEllipse(QPointF(0, -0.2), 0.8, 0.72);
        p.addRoundedRect(QRectF(-0.45, 0.25, 0.9, 0.6), 0.12, 0.12);
        // Head and jaw overlap between y 0.25 and 0.52. The winding rule keeps that area filled,
        // and simplified() then merges both into one outline before the eyes are cut.
        p.setFillRule(Qt::WindingFill);
        p = p.simplified();
        QPainterPath eyes;
        eyes.addEllipse(QPointF(-0.32, -0.15), 0.2, 0.22);
        eyes.addEllipse(QPointF(0.32, -0.15), 0.2, 0.22);
        eyes.addRect(QRectF(-0.06, 0.45, 0.12, 0.4));
        return p.subtracted(eyes);
    }
    }
}

// Cases 0 to 10 plus the default, which is 11. It has to grow with the switch, or a new case is
// never chosen; changing it also gives most ids a different emblem.
constexpr int kEmblemKinds = 12;

void draw_rivet(QPainter& p, QPointF c, double r)
{
    // The bright centre sits up and to the left of the rivet, matching the light on the plate.
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
    g.setColorAt(0.0, QColor(0x8a, 0x7a, 0x66));
    g.setColorAt(0.35, QColor(0x4a, 0x3e, 0x30));
    g.setColorAt(1.0, QColor(0x2f, 0x28, 0x20));
    p.setPen(QPen(QColor(0x0a, 0x07, 0x06, 200), std::max(1.0, r * 0.25)));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

struct Trim
{
    QColor color;
    QColor light;
    // With 2, the painter adds a second, thinner frame inside the first.
    int lines;
};

// Expects a tier already clamped to 1..6, so the default is tier 6.
Trim tier_trim(int tier)
{
    switch (tier) {
    case 1:
    case 2:
        return {QColor(0x5a, 0x50, 0x48), QColor(0x80, 0x76, 0x6a), 1};
    case 3:
    case 4:
        return {QColor(0xb0, 0x6a, 0x3a), QColor(0xe0, 0x90, 0x60), 1};
    case 5:
        return {QColor(0xa8, 0xb0, 0xb8), QColor(0xe8, 0xee, 0xf2), 2};
    default:
        return {QColor(0xd4, 0xa5, 0x4a), QColor(0xff, 0xe0, 0x90), 2};
    }
}

} // namespace

// Paints in layers from back to front: plate, rust, seam, scratches, emblem, frame, rivets, pips,
// vignette. Later layers cover earlier ones, so their order matters. All random values come from
// one sequence seeded by the id; adding or removing a draw shifts everything drawn after it and
// changes the picture of every card.
QImage CardArt::paint_builtin_art(const QString& id, const QString& faction, int tier, int size)
{
    const int n = std::max(32, size);
    // Lengths below are given for a 256 pixel picture and multiplied by s, which is 0.5 at 128
    // pixels.
    const double s = n / 256.0;
    tier = std::clamp(tier, 1, 6);
    Mix rnd{id_hash(id)};
    const QColor fc(MinionCard::faction_color(faction));
    const QColor rust(0x6e, 0x3b, 0x1e);
    const QColor iron(0x2a, 0x24, 0x1e);

    QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Plate: dark iron tinted by the faction colour, lit from the top left.
    QLinearGradient bg(0, 0, n * 0.4, n);
    bg.setColorAt(0.0, mix(mix(iron, fc, 0.38), QColor(0x3a, 0x30, 0x26), 0.25));
    bg.setColorAt(0.55, mix(iron, fc, 0.22));
    bg.setColorAt(1.0, mix(QColor(0x0e, 0x0a, 0x08), fc, 0.12));
    p.fillRect(img.rect(), bg);

    // Rust blooms and pitting.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        const QPointF c(rnd.range(0, n), rnd.range(0, n));
        const double r = rnd.range(10, 46) * s;
        QRadialGradient g(c, r);
        g.setColorAt(0.0, with_alpha(mix(rust, QColor(0xcc, 0x66, 0x33), rnd.unit() * 0.5), rnd.range(0.25, 0.5)));
        // Fades to the same colour at zero alpha exactly at the circle's edge, so no rim shows.
        g.setColorAt(1.0, with_alpha(rust, 0.0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    for (int i = 0; i < 160; ++i) {
        const QPointF c(rnd.range(0, n), rnd.range(0, n));
        const double r = rnd.range(0.4, 1.6) * s;
        p.setBrush(rnd.unit() < 0.5 ? QColor(0, 0, 0, 70) : with_alpha(QColor(0xe0, 0x90, 0x60), 0.18));
        p.drawEllipse(c, r, r);
    }

    // Plate seam: one welded joint, horizontal or vertical.
    const bool seam_vertical = rnd.unit() < 0.5;
    // Between 28% and 72% of the side, about 72 to 184 of 256 pixels, which keeps the seam away
    // from the frame.
    const double seam_at = rnd.range(0.28, 0.72) * n;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 150), 3.0 * s));
    if (seam_vertical)
        p.drawLine(QPointF(seam_at, 0), QPointF(seam_at, n));
    else
        p.drawLine(QPointF(0, seam_at), QPointF(n, seam_at));
    // A thin pale line just beside the dark one makes the joint look raised and lit.
    p.setPen(QPen(QColor(255, 235, 210, 40), 1.2 * s));
    if (seam_vertical)
        p.drawLine(QPointF(seam_at + 2.2 * s, 0), QPointF(seam_at + 2.2 * s, n));
    else
        p.drawLine(QPointF(0, seam_at + 2.2 * s), QPointF(n, seam_at + 2.2 * s));

    // Scratches.
    for (int i = 0; i < 18; ++i) {
        const QPointF a(rnd.range(0, n), rnd.range(0, n));
        // Within 0.6 radians, about 34 degrees, of horizontal or of vertical, with even odds.
        const double ang = rnd.range(-0.6, 0.6) + (rnd.unit() < 0.5 ? 0.0 : M_PI / 2);
        const double len = rnd.range(12, 60) * s;
        p.setPen(QPen(QColor(255, 240, 220, int(rnd.range(14, 40))), rnd.range(0.5, 1.2) * s));
        p.drawLine(a, a + QPointF(std::cos(ang) * len, std::sin(ang) * len));
    }

    // Emblem: a glow of the faction colour behind a stamped silhouette.
    const int kind = int((id_hash(id) >> 7) % kEmblemKinds);
    const QPointF centre(n * 0.5 + rnd.range(-8, 8) * s, n * 0.5 + rnd.range(-6, 6) * s);
    const double radius = n * rnd.range(0.26, 0.31);
    QRadialGradient glow(centre, radius * 1.6);
    glow.setColorAt(0.0, with_alpha(fc, 0.45));
    glow.setColorAt(0.6, with_alpha(fc, 0.12));
    glow.setColorAt(1.0, with_alpha(fc, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 1.6, radius * 1.6);

    QTransform t;
    // QTransform applies the last call first: the unit shape is scaled, then turned about its own
    // centre, then moved into place.
    t.translate(centre.x(), centre.y());
    t.rotate(rnd.range(-14, 14));
    t.scale(radius, radius);
    // The path is transformed rather than the painter; scaling the painter would also multiply the
    // pen width by the radius.
    const QPainterPath emblem = t.map(emblem_path(kind));
    // Drop shadow, then the stamped face with a top-lit gradient.
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawPath(QTransform::fromTranslate(3 * s, 4 * s).map(emblem));
    // Set in image coordinates, so the light comes straight from above however the emblem is
    // turned.
    QLinearGradient face(centre.x(), centre.y() - radius, centre.x(), centre.y() + radius);
    face.setColorAt(0.0, mix(fc, Qt::white, 0.35));
    face.setColorAt(0.5, fc);
    face.setColorAt(1.0, mix(fc, Qt::black, 0.45));
    p.setBrush(face);
    p.setPen(QPen(mix(fc, Qt::black, 0.7), 2.2 * s));
    p.drawPath(emblem);
    // Wear on the emblem: a few rust flecks clipped to it.
    p.save();
    p.setClipPath(emblem);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 10; ++i) {
        const QPointF c(centre.x() + rnd.range(-radius, radius), centre.y() + rnd.range(-radius, radius));
        const double r = rnd.range(2, 7) * s;
        p.setBrush(with_alpha(rust, rnd.range(0.3, 0.6)));
        p.drawEllipse(c, r, r);
    }
    // Lifts the clip; without this the frame, rivets and pips would show only where they cross the
    // emblem.
    p.restore();

    // Tier trim: an inset frame, doubled and brighter on high tiers.
    const Trim trim = tier_trim(tier);
    const double inset = 7.0 * s;
    p.setBrush(Qt::NoBrush);
    // Wider than the coloured line drawn over it, so a dark edge of one unit stays visible on both
    // sides.
    p.setPen(QPen(QColor(0, 0, 0, 170), 5.0 * s));
    p.drawRect(QRectF(inset, inset, n - 2 * inset, n - 2 * inset));
    p.setPen(QPen(trim.color, 3.0 * s));
    p.drawRect(QRectF(inset, inset, n - 2 * inset, n - 2 * inset));
    p.setPen(QPen(with_alpha(trim.light, 0.7), 1.0 * s));
    p.drawLine(QPointF(inset, inset), QPointF(n - inset, inset));
    if (trim.lines > 1) {
        const double in2 = inset + 6.0 * s;
        p.setPen(QPen(with_alpha(trim.color, 0.85), 1.5 * s));
        p.drawRect(QRectF(in2, in2, n - 2 * in2, n - 2 * in2));
    }

    // Rivets along the frame.
    const int per_side = 5;
    for (int i = 0; i < per_side; ++i) {
        // Spread evenly from corner to corner: at 256 pixels these are 7, 67.5, 128, 188.5 and
        // 249. The same value serves all four sides.
        const double f = inset + (n - 2 * inset) * i / (per_side - 1);
        for (const QPointF& c : {QPointF(f, inset), QPointF(f, n - inset), QPointF(inset, f), QPointF(n - inset, f)})
            draw_rivet(p, c, 4.2 * s);
    }

    // Tier pips: small diamonds along the bottom edge.
    const double pip = 5.0 * s;
    const double gap = 14.0 * s;
    // Centres the row: at 256 pixels tier 3 puts its pips at 114, 128 and 142, and tier 1 has its
    // only one at 128.
    const double start = n / 2.0 - gap * (tier - 1) / 2.0;
    for (int i = 0; i < tier; ++i) {
        // At 256 pixels the centre is at y 236 and the lower tip at 241, just clear of the inner
        // frame line at 243.
        const QPointF c(start + gap * i, n - inset - 13.0 * s);
        const QPainterPath d = polygon({c + QPointF(0, -pip), c + QPointF(pip, 0), c + QPointF(0, pip), c + QPointF(-pip, 0)});
        p.setPen(QPen(QColor(0, 0, 0, 200), 1.2 * s));
        p.setBrush(trim.light);
        p.drawPath(d);
    }

    // Vignette.
    QRadialGradient vig(QPointF(n / 2.0, n / 2.0), n * 0.75);
    // Clear up to 0.45 of the side from the centre, then darker outwards: alpha is about 23 at the
    // middle of an edge and about 120 in the corners.
    vig.setColorAt(0.6, QColor(0, 0, 0, 0));
    vig.setColorAt(1.0, QColor(0, 0, 0, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(vig);
    p.drawRect(img.rect());
    // Lets go of the image before it is handed to the caller; a painter must not still be active
    // on it then.
    p.end();
    return img;
}

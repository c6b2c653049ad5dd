#pragma once
// Card art: brings the art up to date with the game server once per run
// (the server's art manifest against our own, then one download at a time),
// keeps the pictures in memory (decoded at most at the size a face draws
// them, the least recently used going first past a budget) and, in native
// builds, in `art_cache/` in the per-user folder, and answers each request
// with the best copy it has:
// memory, then the disk cache, then the program's own art (an art file when
// one ships, else a picture painted from the card's faction, tier and id).
// It also fetches the decorative art (icons, logos, backgrounds) side by side.
//
// The catalogue (`Database`) asks for the sync and carries its events; this
// service does the work and reports back through it.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class World;

// Pictures in memory, the least recently used going first once their
// decoded size passes the budget. Asking for a picture counts as using it.
class ArtMemoryCache
{
public:
    explicit ArtMemoryCache(qint64 budget_bytes) : _budget(budget_bytes) {}

    bool contains(const QString& id) const { return _entries.contains(id); }
    // The picture (marked as just used), or a null image.
    QImage value(const QString& id);
    void insert(const QString& id, const QImage& image);
    void remove(const QString& id);
    void clear();
    qsizetype size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.isEmpty(); }
    QStringList keys() const { return _entries.keys(); }
    qint64 bytes() const { return _bytes; }
    qint64 budget() const { return _budget; }
    // A smaller budget evicts at once.
    void set_budget(qint64 budget_bytes);

private:
    struct Entry
    {
        QImage image;
        quint64 used = 0;
    };
    void evict();
    QHash<QString, Entry> _entries;
    qint64 _budget;
    qint64 _bytes = 0;
    quint64 _clock = 0;
};

class CardArt : public QObject
{
    Q_OBJECT
public:
    static constexpr int BUILTIN_ART_SIZE = 256;
    // A face draws its art at most this many pixels on a side (the art
    // window at the largest card scale); larger art is decoded down to it.
    static constexpr int ART_DECODE_SIDE = 512;
    // Decorative art: icons and logos are small, splash art and
    // backgrounds fill a screen.
    static constexpr int ICON_DECODE_SIDE = 512;
    static constexpr int SCREEN_DECODE_SIDE = 2048;
    // A picture whose header declares more pixels is refused undecoded:
    // card art four times the side a face draws, decorative art a 4K screen.
    static constexpr qint64 MAX_ART_PIXELS = 2048LL * 2048LL;
    static constexpr qint64 MAX_DECORATIVE_PIXELS = 4096LL * 4096LL;
    // What the memory caches may hold, decoded: the downloaded card art and
    // the painted art of cards without it.
    static constexpr qint64 ART_MEMORY_BUDGET = 160LL * 1024 * 1024;
    static constexpr qint64 PAINTED_MEMORY_BUDGET = 32LL * 1024 * 1024;

    // Decodes `bytes` in one of `formats` (tried in order), scaled down to
    // `max_side` when larger, refused when its header declares more than
    // `max_pixels`. A null image when nothing decodes; `refusal` then says
    // why when the picture was refused for its declared size.
    static QImage decode_bounded(const QByteArray& bytes, const QList<QByteArray>& formats, int max_side,
                                 qint64 max_pixels = MAX_ART_PIXELS, QString* refusal = nullptr);

    explicit CardArt(World* world, QObject* parent = nullptr);

    // Memory, then disk cache (native), then the program's own art; a null
    // image when no catalogue card has the id.
    QImage get_card_art_texture(const QString& id);
    // The downloaded decorative picture, or a null image until it arrived.
    QImage get_decorative_texture(const QString& folder, const QString& id) const;
    QImage get_keyword_icon_texture(const QString& keyword) const;
    QImage get_faction_logo_texture(const QString& faction) const;
    // Whether the id's art came from the sync (memory cache).
    bool has_synced_art(const QString& id) const { return _art_textures.contains(id); }

    // Started by the catalogue's `art_sync_requested`; refused while one runs.
    void start_sync();
    // Started by the catalogue's `decorative_download_requested`.
    void download_decorative();

    // The painted art of a card: a rusted plate tinted by the faction colour,
    // rivets, an emblem chosen by the id and a trim by tier. Same id, same
    // picture.
    static QImage paint_builtin_art(const QString& id, const QString& faction, int tier,
                                    int size = BUILTIN_ART_SIZE);

    QString _art_cache_dir;
    QHash<QString, qint64> _art_manifest;
    QString _art_manifest_hash;
    ArtMemoryCache _art_textures{ART_MEMORY_BUDGET};
    bool _art_syncing = false;
    QHash<QString, QImage> _decorative_textures;

    QString cache_file(const QString& id) const;
    QString manifest_path() const;
    void read_local_manifest();
    void save_local_manifest() const;

private:
    bool is_web() const;
    QString base_url() const;
    void on_manifest_reply(int status, const QByteArray& body);
    void load_from_disk(const QStringList& ids);
    void download_next(int position);
    void on_art_reply(int position, int status, const QByteArray& body);
    void finish_downloads();
    void end_sync();
    QImage builtin_art(const QString& id);
    // A cached or shipped art file, decoded within the bounds; a refusal is logged.
    QImage load_art_file(const QString& path, const QString& id);

    World* _world;
    // The server manifest of the sync under way, and its ids in order.
    QHash<QString, qint64> _server_manifest;
    QString _server_hash;
    QStringList _server_order;
    QStringList _to_download;
    QSet<QString> _failed;
    ArtMemoryCache _builtin_textures{PAINTED_MEMORY_BUDGET};
    QSet<QString> _decorative_pending;
};

#pragma once
// Card art: brings the art up to date with the game server once per run
// (the server's art manifest against our own, then one download at a time),
// keeps every picture in memory and, in native builds, in `art_cache/` in
// the per-user folder, and answers each request with the best copy it has:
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

class World;

class CardArt : public QObject
{
    Q_OBJECT
public:
    static constexpr int BUILTIN_ART_SIZE = 256;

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
    QHash<QString, QImage> _art_textures;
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

    World* _world;
    // The server manifest of the sync under way, and its ids in order.
    QHash<QString, qint64> _server_manifest;
    QString _server_hash;
    QStringList _server_order;
    QStringList _to_download;
    QSet<QString> _failed;
    QHash<QString, QImage> _builtin_textures;
    QSet<QString> _decorative_pending;
};

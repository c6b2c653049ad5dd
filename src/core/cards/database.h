#pragma once
// The card catalogue: every unit, spell, token and artifact as a card
// record. It loads the built-in card file at start, then the live card set
// from the game server (in the browser build, a designer's sandbox set when
// the page asks for one), keeps the last good data when a fetch fails and
// never retries. Look-ups hand out copies (records are implicitly shared),
// so nothing a reader holds is freed by a later load.
//
// Art textures are the art service's (services layer); the catalogue keeps
// the crop values, the art-sync flag and its events, and asks for the sync
// exactly once through `art_sync_requested`.

#include "core/base/json_io.h"
#include "core/cards/card_record.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class World;

class Database : public QObject
{
    Q_OBJECT
public:
    // Decorative art that is not card art: (folder, ids), 28 ids in six folders.
    static const QList<QPair<QString, QStringList>> DECORATIVE_ART_ASSETS;

    explicit Database(World* world, QObject* parent = nullptr);

    // The lists are replaced whole by `store`.
    CardList all_cards;
    CardList all_spells;
    CardList all_tokens;
    CardList all_artifacts;
    QString sandbox_session_id;
    bool art_sync_done = false;

    // Start-up: the built-in file, then the live set (browser: synchronous
    // through the page bridge; native: asynchronous through the HTTP client).
    void start();
    // Loads a card file; false (lists unchanged) when missing or unparsable.
    bool load_builtin(const QString& path);
    // Replaces the four lists from a parsed card-file object. Records
    // without a valid id are dropped, of records sharing an id the first
    // stays, and card numbers are brought into their ranges (each drop is
    // a warning).
    void store(const QVariantMap& data);
    // A live set that arrived while a match ran waits for the next match;
    // the match set-up calls this before it builds the shared pool.
    void apply_pending_card_set();
    bool has_pending_card_set() const { return _pending.has_value(); }
    // The native live reply (public so the art of tests can drive it).
    void on_native_reply(int status, const QByteArray& body);

    CardRecord get_card_by_id(const QString& id) const;   // unit, else spell, else token
    CardRecord get_token_by_id(const QString& id) const;
    CardRecord get_artifact_by_id(const QString& id) const;
    CardList get_cards_by_faction(const QString& faction) const;
    CardList get_cards_at_tier(int tier) const;
    // Given `ids`, these two also append each returned record's id to it, in
    // the same order, for callers that would otherwise read every record's id.
    // Every shop asks for the units up to a tier, so those lists are kept
    // for each (tier, factions) asked until the catalogue changes.
    CardList get_cards_for_tier_filtered(int tier, const QStringList& factions, QStringList* ids = nullptr) const;
    CardList get_cards_at_tier_filtered(int tier, const QStringList& factions) const;
    CardList get_spells_filtered(const QStringList& factions, QStringList* ids = nullptr) const;
    // Tier of the first unit, else spell, with that id; 0 when none has it.
    int pooled_tier(const QString& id) const;

    // {offset_x, offset_y, zoom} of the record, or an empty map.
    QVariantMap get_card_art_crop(const QString& id) const;
    // Keys of the decorative textures ("keyword_icons/keyword_icon_last_stand").
    static QString keyword_icon_key(const QString& keyword);
    static QString faction_logo_key(const QString& faction);

    // The art service reports through these, so every listener hears the
    // catalogue's events.
    void report_art_sync_progress(int done, int total) { emit art_sync_progress(done, total); }
    void report_art_sync_complete();

signals:
    void art_sync_requested();                 // once per program run
    void decorative_download_requested();      // once, at the end of the first store's frame
    void art_sync_progress(int done, int total);
    void art_sync_complete();
    void decorative_art_ready(const QString& key);
    void catalogue_changed();

private:
    // Typed id, faction and tier of every unit and spell, in catalogue
    // order, made when the lists are stored, so the filters that every shop
    // and AI turn runs do not re-read each record. Each faction is also a
    // slot of `_index_factions`, so a filter compares the wanted factions
    // once per distinct faction rather than once per card.
    struct Indexed
    {
        QString id;
        QString faction;
        qsizetype faction_slot;
        int tier;
    };
    mutable QList<Indexed> _unit_index;
    mutable QList<Indexed> _spell_index;
    mutable QStringList _index_factions;
    // The first unit, else spell, else token with each id, for get_card_by_id.
    mutable QHash<QString, CardRecord> _by_id;
    mutable qsizetype _indexed_tokens = 0;
    // The lists get_cards_for_tier_filtered has handed out since the last
    // rebuild of the index.
    struct TierPick
    {
        int tier;
        QStringList factions;
        CardList cards;
        QStringList ids;
    };
    mutable QList<TierPick> _tier_picks;
    void rebuild_index() const;
    // Rebuilds the index when a list was replaced without `store`.
    void check_index() const;
    // For each slot of `_index_factions`, whether `factions` holds it.
    QList<bool> wanted_slots(const QStringList& factions) const;
    // The index, rebuilt when a list was replaced without `store`.
    const QList<Indexed>& unit_index() const;
    const QList<Indexed>& spell_index() const;

    struct CardSet
    {
        CardList units, spells, tokens, artifacts;
    };
    CardSet clean_card_set(const QVariantMap& data) const;
    void store_clean(CardSet set);
    // Stores a parsed live or sandbox reply (or keeps it for the next match
    // while one runs); false when it is no usable card set.
    bool take_live_set(const json_io::ParseResult& parsed, const QString& loaded_prefix);
    std::optional<CardSet> _pending;

    void start_art_sync();
    bool fetch_browser();
    void print_counts(const QString& prefix);

    World* _world;
    bool _art_sync_started = false;
    bool _decorative_scheduled = false;
    bool _complete_emitted = false;
};

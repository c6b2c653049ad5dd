#pragma once
// The artifacts the human owns in an online match, as the row of icons on
// the match screen shows them: one icon per artifact id, in the order they
// came, each with its name, ability text and copy count. It hears the
// server client's three artifact events, mirrors what is owned into the
// match model's `player_artifacts` (which the Compost rule reads), writes
// the line of an artifact firing and asks for the flash of the unit it hit.
// The screen draws the icons from here and flashes the one named by
// `flashed`; without a screen the same rules run headless.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class GameManager;

// One owned artifact.
struct ArtifactEntry
{
    QString id;
    QString name;
    QString ability_text;
    int count = 1;
    QVariantMap to_map() const;
    bool operator==(const ArtifactEntry&) const = default;
};

class ArtifactInventory : public QObject
{
    Q_OBJECT
public:
    // Pixels between two icons of the row.
    static constexpr int ICON_GAP = 6;
    // Most copies of one artifact counted: a server's count beyond it is
    // its mistake, and the badge has room for two digits.
    static constexpr int COUNT_MAX = 99;

    explicit ArtifactInventory(GameManager* gm);

    GameManager* gm;

    // The icons in row order.
    const QList<ArtifactEntry>& icons() const { return _icons; }
    // The icon of an id, or null.
    const ArtifactEntry* icon(const QString& id) const;
    bool vertical() const { return _vertical; }

    // Every icon goes and one is made per entry, in order (entries without
    // an id are skipped); `player_artifacts` becomes a copy of the entries.
    void set_inventory(const QVariantList& entries);
    // The icon of the entry's id made or updated; in `player_artifacts` the
    // first entry of that id takes the count, or the entry is appended.
    void add_artifact(const QVariantMap& entry);
    // A column (true) or a row (false); the icons are laid out anew.
    void set_vertical(bool vertical);

    // The server client's events.
    void _on_artifact_acquired(const QVariantMap& payload);
    void _on_artifact_triggered(const QVariantMap& payload);
    void _on_artifacts_state(const QVariantMap& payload);

    // An entry read from a record: `id` (""), `name` (the id when the key is
    // absent), `ability_text` (""), `count` (see read_count).
    static ArtifactEntry entry_of(const QVariantMap& record);
    // A count: a whole number from 1 to COUNT_MAX; 1 when absent or not a number.
    static int read_count(const QVariantMap& record);
    // The badge: "×" and the count above one copy, else nothing.
    static QString badge_text(int count);
    // The hover text: the name, and the ability text on a second line when
    // there is one.
    static QString hover_text(const ArtifactEntry& entry);

signals:
    // The whole row was made anew (set_inventory, set_vertical).
    void rebuilt();
    // An icon was appended at the end of the row.
    void icon_added(const QString& id);
    // An icon's name, text or count changed.
    void icon_changed(const QString& id);
    // The icon of `id` flashes.
    void flashed(const QString& id);

private:
    // Makes or updates the icon of the entry; false for an entry without id.
    bool _put_icon(const ArtifactEntry& entry, bool announce);
    // The match model's list, with the entry's count on its first entry of
    // that id, or the entry appended.
    static void _merge_owned(QVariantList& owned, const ArtifactEntry& entry);

    QList<ArtifactEntry> _icons;
    bool _vertical = false;
};

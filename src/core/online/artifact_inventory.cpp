/*
 * Keeps two lists in step: the icons shown on screen and the match model's `player_artifacts`.
 * Server events are turned into entries by `entry_of`, which also bounds the count; a single
 * purchase goes through `add_artifact`, and a full state replaces everything through
 * `set_inventory`. Both use `_put_icon` for the icon and `_merge_owned` for the model, so an id
 * appears once in the row. The controller's world and its match must exist before any of these
 * run.
 */
#include "core/online/artifact_inventory.h"

#include "core/base/signal_bus.h"
#include "core/cards/card_record.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match_screen/game_manager.h"
#include "core/online/network_link.h"
#include "core/world.h"

#include <algorithm>

namespace {

// Shared by `to_map` and `entry_of`, so a written entry can be read back under the same keys.
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kAbility = QStringLiteral("ability_text");
const QString kCount = QStringLiteral("count");

} // namespace

QVariantMap ArtifactEntry::to_map() const
{
    return {{kId, id}, {kName, name}, {kAbility, ability_text}, {kCount, count}};
}

ArtifactInventory::ArtifactInventory(GameManager* gm_) : QObject(gm_), gm(gm_)
{
    setObjectName(QStringLiteral("ArtifactInventory"));
    // With no network link nothing is connected, and the inventory changes only through direct
    // calls.
    if (NetworkLink* net = gm->world()->network) {
        connect(net, &NetworkLink::artifact_acquired, this, &ArtifactInventory::_on_artifact_acquired);
        connect(net, &NetworkLink::artifact_triggered, this, &ArtifactInventory::_on_artifact_triggered);
        connect(net, &NetworkLink::artifacts_state, this, &ArtifactInventory::_on_artifacts_state);
    }
}

// The pointer leads into `_icons`, so use it at once; adding an icon or resetting the inventory
// can invalidate it.
const ArtifactEntry* ArtifactInventory::icon(const QString& id) const
{
    for (const ArtifactEntry& e : _icons)
        if (e.id == id)
            return &e;
    return nullptr;
}

int ArtifactInventory::read_count(const QVariantMap& record)
{
    // A negative, zero or enormous count from the server would otherwise
    // reach the Compost repeat and the badge.
    return std::clamp(rec::get_int(record, kCount, 1), 1, COUNT_MAX);
}

ArtifactEntry ArtifactInventory::entry_of(const QVariantMap& record)
{
    ArtifactEntry e;
    e.id = rec::get_string(record, kId);
    e.name = rec::get_string(record, kName, e.id);
    e.ability_text = rec::get_string(record, kAbility);
    e.count = read_count(record);
    return e;
}

QString ArtifactInventory::badge_text(int count)
{
    return count > 1 ? QStringLiteral("×") + QString::number(count) : QString();
}

QString ArtifactInventory::hover_text(const ArtifactEntry& entry)
{
    return entry.ability_text.isEmpty() ? entry.name : entry.name + QLatin1Char('\n') + entry.ability_text;
}

// An entry with a known id replaces the old one in place, so the icon keeps its position in the
// row. `announce` is false during a full rebuild, where one `rebuilt` stands for all the single
// signals.
bool ArtifactInventory::_put_icon(const ArtifactEntry& entry, bool announce)
{
    if (entry.id.isEmpty())
        return false;
    for (ArtifactEntry& e : _icons) {
        if (e.id != entry.id)
            continue;
        e = entry;
        if (announce)
            emit icon_changed(entry.id);
        return true;
    }
    _icons.append(entry);
    if (announce)
        emit icon_added(entry.id);
    return true;
}

void ArtifactInventory::_merge_owned(QVariantList& owned, const ArtifactEntry& entry)
{
    for (QVariant& v : owned) {
        // Elements that aren't maps are passed over and left as they are.
        if (v.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap m = v.toMap();
        if (rec::id(m) != entry.id)
            continue;
        m.insert(kCount, entry.count);
        // `toMap()` gave a copy, so the new count has to be written back into the list. Other keys
        // of the stored map, name and text included, stay unchanged.
        v = m;
        return;
    }
    owned.append(entry.to_map());
}

void ArtifactInventory::set_inventory(const QVariantList& entries)
{
    _icons.clear();
    // Built aside and assigned once complete, before `rebuilt`, so a listener finds both lists
    // already new. For a repeated id the last count wins at the first position: A×1, B×2, A×3
    // gives A×3, B×2.
    QVariantList owned;
    for (const QVariant& v : entries) {
        const ArtifactEntry e = entry_of(v.toMap());
        if (_put_icon(e, false))
            _merge_owned(owned, e);
    }
    gm->world()->match->player_artifacts = owned;
    emit rebuilt();
}

void ArtifactInventory::add_artifact(const QVariantMap& entry)
{
    const ArtifactEntry e = entry_of(entry);
    // An entry without an id stops here, so it doesn't reach the match model either. The icon
    // signal goes out before the model is updated, so a directly connected slot still reads the
    // old `player_artifacts`.
    if (!_put_icon(e, true))
        return;
    _merge_owned(gm->world()->match->player_artifacts, e);
}

void ArtifactInventory::set_vertical(bool vertical)
{
    // An unchanged direction sends no signal, which spares the screen a needless new layout.
    if (_vertical == vertical)
        return;
    _vertical = vertical;
    emit rebuilt();
}

void ArtifactInventory::_on_artifact_acquired(const QVariantMap& payload)
{
    // `artifact_id` takes precedence, with `id` as the fallback. The count replaces the shown one
    // and isn't added to it: a payload of 2 for an artifact held once shows 2, not 3.
    QString id = rec::get_string(payload, QStringLiteral("artifact_id"));
    if (id.isEmpty())
        id = rec::get_string(payload, kId);
    // A purchase without a name shows an empty one, not the id.
    const QVariantMap entry{{kId, id},
                            {kName, rec::get_string(payload, kName)},
                            {kAbility, rec::get_string(payload, kAbility)},
                            {kCount, read_count(payload)}};
    add_artifact(entry);
    // Finds nothing when the id was empty and the entry refused, so no flash is asked for.
    if (icon(id))
        emit flashed(id);
}

void ArtifactInventory::_on_artifact_triggered(const QVariantMap& payload)
{
    const QString id = rec::get_string(payload, QStringLiteral("artifact_id"));
    const QString name = rec::get_string(payload, kName, id);
    const QString summary = rec::get_string(payload, QStringLiteral("effect_summary"));
    const QString target = rec::get_string(payload, QStringLiteral("target_card_id"));
    // Only an artifact in the row can flash; the log line and the target's flash below don't
    // depend on that.
    if (!id.isEmpty() && icon(id))
        emit flashed(id);
    ovn::line(summary.isEmpty() ? QStringLiteral("[Artifact] ") + name + QStringLiteral(" triggered")
                                : QStringLiteral("[Artifact] ") + name + QStringLiteral(": ") + summary,
              ovn::Channel::Both);
    if (!target.isEmpty())
        emit gm->world()->bus->artifact_target_flash(target);
}

void ArtifactInventory::_on_artifacts_state(const QVariantMap& payload)
{
    const Database* catalogue = gm->world()->database;
    QVariantList entries;
    for (const QVariant& v : rec::get_list(payload, QStringLiteral("artifacts"))) {
        const QVariantMap m = v.toMap();
        const QString id = rec::get_string(m, kId);
        // Name and text come from the catalogue, not from the payload. With no catalogue or an
        // empty id the record is empty, so the name falls back to the id and the text to nothing.
        const CardRecord known = catalogue && !id.isEmpty() ? catalogue->get_artifact_by_id(id) : CardRecord();
        entries.append(QVariantMap{{kId, id},
                                   {kCount, read_count(m)},
                                   {kName, rec::get_string(known, kName, id)},
                                   {kAbility, rec::ability_text(known)}});
    }
    // Entries with an empty id are still in the list here and are dropped by this call.
    set_inventory(entries);
}

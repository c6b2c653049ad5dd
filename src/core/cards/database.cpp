/*
 * Keeps the card catalogue and answers queries on it. The built-in JSON is loaded first, then a
 * server set may replace it, fetched synchronously through the page or asynchronously through the
 * HTTP client. Incoming sets are cleaned and swapped in by store_clean, which rebuilds the index
 * and then announces the change; during a match a server set waits in `_pending` until
 * apply_pending_card_set. The filters pair a list with its index by position, so both must keep
 * the same order. Art sync is requested once, whichever set ends up in use.
 */
#include "core/cards/database.h"

#include "core/base/frame_tick.h"
#include "core/base/json_io.h"
#include "core/base/paths.h"
#include "core/ports.h"
#include "core/world.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QJsonValue>
#include <algorithm>

// Group and asset names, which joined by a slash give keys such as
// "keyword_icons/keyword_icon_guard". keyword_icon_key and faction_logo_key build the same form
// from display names, so a renamed icon or logo has to fit their rules too.
const QList<QPair<QString, QStringList>> Database::DECORATIVE_ART_ASSETS = {
    {QStringLiteral("keyword_icons"),
     {QStringLiteral("keyword_icon_aura"), QStringLiteral("keyword_icon_brew"),
      QStringLiteral("keyword_icon_compost"), QStringLiteral("keyword_icon_guard"),
      QStringLiteral("keyword_icon_hatch"), QStringLiteral("keyword_icon_last_stand"),
      QStringLiteral("keyword_icon_overdrive"), QStringLiteral("keyword_icon_surge"),
      QStringLiteral("keyword_icon_wager")}},
    {QStringLiteral("faction_logos"),
     {QStringLiteral("faction_logo_apothecaries"), QStringLiteral("faction_logo_drift"),
      QStringLiteral("faction_logo_grove"), QStringLiteral("faction_logo_hive"),
      QStringLiteral("faction_logo_neutral"), QStringLiteral("faction_logo_pack"),
      QStringLiteral("faction_logo_parish"), QStringLiteral("faction_logo_rigs"),
      QStringLiteral("faction_logo_syndicate"), QStringLiteral("faction_logo_thaw")}},
    {QStringLiteral("ui_icons"),
     {QStringLiteral("ui_button_end_turn"), QStringLiteral("ui_button_fight"),
      QStringLiteral("ui_button_notes"), QStringLiteral("ui_button_quit"),
      QStringLiteral("ui_button_settings")}},
    {QStringLiteral("splash_art"), {QStringLiteral("cinematic_victory"), QStringLiteral("cinematic_defeat")}},
    {QStringLiteral("backgrounds"), {QStringLiteral("background_lobby")}},
    {QStringLiteral("title_art"), {QStringLiteral("title_wordmark")}},
};

namespace {
// Returns the first match, or an empty record; callers test isEmpty() to tell that nothing was
// found.
CardRecord first_with_id(const CardList& list, const QString& id)
{
    for (const CardRecord& r : list)
        if (rec::id(r) == id)
            return r;
    return {};
}

// An id a record can be found by: a text of printable characters without
// spaces, at most 64 of them.
bool is_usable_id(const QVariant& v)
{
    // A numeric id is refused rather than converted, because rec::id reads only texts and would
    // later see this record as having no id.
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString id = v.toString();
    if (id.isEmpty() || id.size() > 64)
        return false;
    return std::none_of(id.cbegin(), id.cend(), [](QChar c) { return c.isSpace() || !c.isPrint(); });
}

// A few of `ids` for a log line, each cut short.
QString sample(const QStringList& ids)
{
    QStringList shown;
    for (qsizetype i = 0; i < ids.size() && i < 3; ++i)
        shown.append(ids.at(i).left(40));
    // Five ids show as the first three followed by ", ...".
    return shown.join(QStringLiteral(", ")) + (ids.size() > 3 ? QStringLiteral(", ...") : QString());
}

// One list of a card set as it is kept: records without a usable id are
// dropped, and of records sharing an id only the first stays (a copy would
// let shops hand out more than the pool holds). Card numbers are brought
// into their ranges. Each kind of drop is one warning.
CardList clean_list(const QVariant& v, const QString& kind, LogSink& log)
{
    CardList out;
    // A missing or misshapen list counts as an empty one, so a set may leave out a kind such as
    // artifacts.
    if (v.typeId() != QMetaType::QVariantList)
        return out;
    const QVariantList list = v.toList();
    out.reserve(list.size());
    QSet<QString> seen;
    qsizetype without_id = 0;
    QStringList duplicates;
    for (const QVariant& e : list) {
        // Entries that aren't objects are skipped without being counted in a warning.
        if (e.typeId() != QMetaType::QVariantMap)
            continue;
        CardRecord r = e.toMap();
        const QVariant id = r.value(QStringLiteral("id"));
        if (!is_usable_id(id)) {
            ++without_id;
            continue;
        }
        const QString text = id.toString();
        if (seen.contains(text)) {
            // Holds one entry per dropped copy, not per id: an id that occurs three times is
            // listed twice, and the logged number is the count of dropped records.
            duplicates.append(text);
            continue;
        }
        seen.insert(text);
        // Works on this function's own copy, after the drops, so only records that are kept get
        // bounded.
        rec::bound_numbers(r);
        out.append(std::move(r));
    }
    if (without_id > 0)
        log.warn(QStringLiteral("[Database] Dropped %1 %2 without a valid id").arg(without_id).arg(kind));
    if (!duplicates.isEmpty())
        log.warn(QStringLiteral("[Database] Dropped %1 %2 with a duplicate id, keeping the first of each (%3)")
                     .arg(duplicates.size())
                     .arg(kind, sample(duplicates)));
    return out;
}
} // namespace

// Duplicates are looked for within one list at a time. An id shared by a unit and a token survives
// in both, and rebuild_index decides which one an id lookup finds.
Database::CardSet Database::clean_card_set(const QVariantMap& data) const
{
    LogSink& log = _world->log;
    return {clean_list(data.value(QStringLiteral("units")), QStringLiteral("units"), log),
            clean_list(data.value(QStringLiteral("spells")), QStringLiteral("spells"), log),
            clean_list(data.value(QStringLiteral("tokens")), QStringLiteral("tokens"), log),
            clean_list(data.value(QStringLiteral("artifacts")), QStringLiteral("artifacts"), log)};
}

// Returns true when the set was accepted, either stored now or kept for the next match, and false
// when the present data stays. Callers treat false as a failed fetch.
bool Database::take_live_set(const json_io::ParseResult& parsed, const QString& loaded_prefix)
{
    // A live reply replaces good data only when it really is a card set: an
    // object that parses and holds at least one unit with a valid id.
    if (!parsed.ok || parsed.value.typeId() != QMetaType::QVariantMap)
        return false;
    CardSet set = clean_card_set(parsed.value.toMap());
    // Tested after cleaning, so a reply whose units all lack a usable id is refused as well, and
    // the lists in use are not touched.
    if (set.units.isEmpty()) {
        _world->log.warn(QStringLiteral("[Database] Refused a card set without any unit that has a valid id"));
        return false;
    }
    if (_world->game) {
        // The running match's pool was built from the catalogue it started
        // with; its shops would find none of a new set's ids.
        _pending = std::move(set);
        _world->log.print(QStringLiteral("[Database] Live card set arrived during a match: kept for the next match"
                                         " (%1 units, %2 spells, %3 tokens)")
                              .arg(_pending->units.size())
                              .arg(_pending->spells.size())
                              .arg(_pending->tokens.size()));
        return true;
    }
    store_clean(std::move(set));
    print_counts(loaded_prefix);
    return true;
}

void Database::apply_pending_card_set()
{
    if (!_pending)
        return;
    // Moved out and cleared before storing, so listeners of catalogue_changed already find nothing
    // pending.
    CardSet set = std::move(*_pending);
    _pending.reset();
    store_clean(std::move(set));
    print_counts(QStringLiteral("[Database] Applied the live card set kept for this match"));
}

Database::Database(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("Database"));
}

void Database::print_counts(const QString& prefix)
{
    _world->log.print(prefix + QStringLiteral(": %1 units, %2 spells, %3 tokens")
                                   .arg(all_cards.size())
                                   .arg(all_spells.size())
                                   .arg(all_tokens.size()));
}

// Each failure logs an error and returns before store(), leaving the lists as they were.
bool Database::load_builtin(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.exists()) {
        _world->log.error(QStringLiteral("Could not find card_database.json!"));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        _world->log.error(QStringLiteral("Could not find card_database.json!"));
        return false;
    }
    const json_io::ParseResult parsed = json_io::parse(f.readAll());
    if (!parsed.ok) {
        _world->log.error(QStringLiteral("JSON Parse Error at line %1: %2").arg(parsed.error_line).arg(parsed.error));
        return false;
    }
    if (parsed.value.typeId() != QMetaType::QVariantMap) {
        _world->log.error(QStringLiteral("JSON Parse Error at line 1: top level is not an object"));
        return false;
    }
    store(parsed.value.toMap());
    print_counts(QStringLiteral("[Database] Loaded from embedded"));
    return true;
}

void Database::store(const QVariantMap& data)
{
    store_clean(clean_card_set(data));
}

// The one place where the four lists are replaced. It expects records that clean_card_set has
// already filtered and bounded, and takes the set by value so that the lists can be moved in.
void Database::store_clean(CardSet set)
{
    // A set stored now replaces one that waited for the next match.
    _pending.reset();
    all_cards = std::move(set.units);
    all_spells = std::move(set.spells);
    all_tokens = std::move(set.tokens);
    all_artifacts = std::move(set.artifacts);
    // Called outright instead of relying on check_index, which compares sizes only and would miss
    // a new set with the same number of cards.
    rebuild_index();
    // The flag limits this request to once per Database, however many sets are stored later.
    if (!_decorative_scheduled) {
        _decorative_scheduled = true;
        if (_world->frames)
            _world->frames->defer(this, [this] { emit decorative_download_requested(); });
    }
    // Sent last, so that listeners querying the catalogue see the new lists and a matching index.
    emit catalogue_changed();
}

// Catches lists that changed in length without going through store_clean. A change that keeps the
// lengths goes unnoticed here, so code that swaps or edits records in place must rebuild the index
// itself.
void Database::check_index() const
{
    if (_unit_index.size() != all_cards.size() || _spell_index.size() != all_spells.size()
        || _indexed_tokens != all_tokens.size())
        rebuild_index();
}

const QList<Database::Indexed>& Database::unit_index() const
{
    check_index();
    return _unit_index;
}

const QList<Database::Indexed>& Database::spell_index() const
{
    check_index();
    return _spell_index;
}

// Derives the lookup data from the lists. It is const because the query methods trigger it on
// demand. References into the index and remembered slots do not outlive a rebuild.
void Database::rebuild_index() const
{
    _index_factions.clear();
    auto entry = [this](const CardRecord& r) {
        const QString faction = rec::faction(r);
        // Gives each distinct faction a small number in order of first appearance, shared by units
        // and spells. Units of Neutral, Hive and Neutral get slots 0, 1 and 0, which lets a filter
        // test a list of flags instead of comparing texts.
        qsizetype slot = _index_factions.indexOf(faction);
        if (slot < 0) {
            slot = _index_factions.size();
            _index_factions.append(faction);
        }
        return Indexed{rec::id(r), faction, slot, rec::tier(r)};
    };
    _unit_index.clear();
    _unit_index.reserve(all_cards.size());
    for (const CardRecord& r : all_cards)
        _unit_index.append(entry(r));
    _spell_index.clear();
    _spell_index.reserve(all_spells.size());
    for (const CardRecord& r : all_spells)
        _spell_index.append(entry(r));
    _by_id.clear();
    // Units go in first, then spells, then tokens, so on a shared id the unit wins. Artifacts are
    // left out and are found through get_artifact_by_id alone.
    auto keep_first = [this](const QString& id, const CardRecord& r) {
        if (!_by_id.contains(id))
            _by_id.insert(id, r);
    };
    for (qsizetype i = 0; i < all_cards.size(); ++i)
        keep_first(_unit_index.at(i).id, all_cards.at(i));
    for (qsizetype i = 0; i < all_spells.size(); ++i)
        keep_first(_spell_index.at(i).id, all_spells.at(i));
    for (const CardRecord& r : all_tokens)
        keep_first(rec::id(r), r);
    _indexed_tokens = all_tokens.size();
    // Stored picks hold records of the old lists, so they go whenever the index is rebuilt.
    _tier_picks.clear();
}

// One flag per faction slot, true when the faction is asked for. With slots Neutral and Hive,
// asking for Hive gives false, true. Names the catalogue doesn't know have no effect. The index
// must be current before the call, since the flags follow its slot order.
QList<bool> Database::wanted_slots(const QStringList& factions) const
{
    QList<bool> out;
    out.reserve(_index_factions.size());
    for (const QString& f : std::as_const(_index_factions))
        out.append(factions.contains(f));
    return out;
}

void Database::start()
{
    // Loaded before any request, so cards are available while the server is still answering and
    // stay in use if it fails. The result isn't checked: a live set can still arrive when the
    // built-in file is missing.
    load_builtin(Paths::resolve(QStringLiteral("data/card_database.json")));
    if (_world->page) {
        fetch_browser();
        return;
    }
    if (!_world->http) {
        // No server client in this world (a tool or a test): the built-in set serves.
        start_art_sync();
        return;
    }
    _world->log.print(QStringLiteral("[Database] Fetching live card data from server (native/async)..."));
    // The reply may arrive after this object is gone; the QPointer is null by then and the reply
    // is dropped.
    QPointer<Database> self(this);
    _world->http->get_within(ServerConfig::base_url() + QStringLiteral("/api/cards"), {},
                             HttpClient::Limits::card_set(), [self](int status, const QByteArray& body) {
                                 if (self)
                                     self->on_native_reply(status, body);
                             });
}

void Database::on_native_reply(int status, const QByteArray& body)
{
    // The body is parsed only for status 200. A 200 reply that take_live_set refuses also ends in
    // the fallback message, which then shows code 200.
    if (status == 200 && take_live_set(json_io::parse(body), QStringLiteral("[Database] Loaded LIVE data from server"))) {
        start_art_sync();
        return;
    }
    _world->log.print(QStringLiteral("[Database] Native server fetch failed (code %1), using embedded fallback").arg(status));
    start_art_sync();
}

// Tries the sandbox set when the page address names one, then the live set. Returns true once a
// set is accepted; on false the built-in set remains. Art sync is started on each way out.
bool Database::fetch_browser()
{
    PageBridge* page = _world->page;
    // The page runs the request synchronously and hands back status and text.
    auto page_get = [page](const QString& path) -> QPair<int, QByteArray> {
        // Wrapping the path in a one-element JSON array gets it quoted and escaped as a script
        // literal; the script takes it back out with [0].
        const QString url_json = QString::fromUtf8(
            QJsonDocument(QJsonArray{QJsonValue(path)}).toJson(QJsonDocument::Compact));
        // The `v` parameter carries the current time in milliseconds, so the browser sees a new
        // address and doesn't answer from its cache. It joins with "&" if the path already has a
        // query, otherwise with "?". A request that throws is reported as status 0 with no text.
        const QString script = QStringLiteral(
            "(function(){try{var u=%1[0];var x=new XMLHttpRequest();"
            "x.open('GET',u+(u.indexOf('?')<0?'?':'&')+'v='+Math.floor(performance.timeOrigin+performance.now()),false);"
            "x.send(null);return JSON.stringify({status:x.status,text:x.responseText});}"
            "catch(e){return JSON.stringify({status:0,text:''});}})()").arg(url_json);
        const QVariant reply = page->eval(script);
        const json_io::ParseResult r = json_io::parse(reply.toString().toUtf8());
        // A reply that can't be read takes the same form as a failed request, so callers have only
        // the status to check.
        if (!r.ok || r.value.typeId() != QMetaType::QVariantMap)
            return {0, {}};
        const QVariantMap m = r.value.toMap();
        return {rec::get_int(m, QStringLiteral("status"), 0), rec::get_string(m, QStringLiteral("text")).toUtf8()};
    };

    const QString sandbox = page->eval(QStringLiteral(
        "(function(){try{return new URLSearchParams(window.location.search).get('sandbox')||'';}"
        "catch(e){return '';}})()")).toString();
    if (!sandbox.isEmpty()) {
        _world->log.print(QStringLiteral("[Database] SANDBOX MODE — session: %1").arg(sandbox));
        // The id becomes a URL path: only a plain token is sent.
        static const QRegularExpression safe(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,64}")));
        if (safe.match(sandbox).hasMatch()) {
            const auto [status, text] = page_get(QStringLiteral("/api/sandbox/cards/") + sandbox);
            if (status == 200 && !text.isEmpty()
                && take_live_set(json_io::parse(text), QStringLiteral("[Database] Loaded SANDBOX data"))) {
                // Set only after the sandbox set was accepted, so a session that fell back to live
                // data keeps no sandbox id.
                sandbox_session_id = sandbox;
                start_art_sync();
                return true;
            }
        }
        _world->log.print(QStringLiteral("[Database] Sandbox fetch failed, falling back to live data"));
    }
    _world->log.print(QStringLiteral("[Database] Fetching live card data from server (web/sync)..."));
    const auto [status, text] = page_get(QStringLiteral("/api/cards"));
    if (status == 200) {
        const json_io::ParseResult parsed = json_io::parse(text);
        if (take_live_set(parsed, QStringLiteral("[Database] Loaded LIVE data from server"))) {
            start_art_sync();
            return true;
        }
        // Tells broken JSON apart from a set that parsed but was refused; take_live_set stays
        // silent about the former.
        if (!parsed.ok)
            _world->log.print(QStringLiteral("[Database] JSON parse error: %1").arg(parsed.error));
    }
    _world->log.print(QStringLiteral("[Database] Server fetch failed, using embedded fallback"));
    start_art_sync();
    return false;
}

void Database::start_art_sync()
{
    // Several paths lead here, and the flag makes repeated calls harmless. It is set before the
    // signal, so a listener that calls back in returns at once.
    if (_art_sync_started)
        return;
    _art_sync_started = true;
    emit art_sync_requested();
}

void Database::report_art_sync_complete()
{
    // The flag is set on every call, but the signal goes out just the first time.
    art_sync_done = true;
    if (_complete_emitted)
        return;
    _complete_emitted = true;
    emit art_sync_complete();
}

CardRecord Database::get_card_by_id(const QString& id) const
{
    check_index();
    return _by_id.value(id);
}

// Searches the token list itself, so a token is found even when a unit or spell has the same id
// and hides it from get_card_by_id.
CardRecord Database::get_token_by_id(const QString& id) const { return first_with_id(all_tokens, id); }
CardRecord Database::get_artifact_by_id(const QString& id) const { return first_with_id(all_artifacts, id); }

namespace {
// The records of `list` whose index entry passes `keep`, in catalogue order;
// their ids go to `ids` when given.
template <typename Keep>
CardList filtered(const CardList& list, const auto& index, Keep keep, QStringList* ids = nullptr)
{
    CardList out;
    out.reserve(std::min(list.size(), index.size()));
    if (ids)
        ids->reserve(ids->size() + out.capacity());
    // Entry i of the index describes record i of the list. The double bound keeps both reads in
    // range should their lengths differ.
    for (qsizetype i = 0; i < list.size() && i < index.size(); ++i) {
        if (keep(index.at(i))) {
            out.append(list.at(i));
            if (ids)
                ids->append(index.at(i).id);
        }
    }
    return out;
}
} // namespace

CardList Database::get_cards_by_faction(const QString& faction) const
{
    return filtered(all_cards, unit_index(), [&](const Indexed& x) { return x.faction == faction; });
}

CardList Database::get_cards_at_tier(int tier) const
{
    return filtered(all_cards, unit_index(), [&](const Indexed& x) { return x.tier == tier; });
}

// Units up to and including `tier` from the given factions, with the answer remembered for
// repeated calls. If `ids` is given, the matching ids are added after whatever it already holds.
CardList Database::get_cards_for_tier_filtered(int tier, const QStringList& factions, QStringList* ids) const
{
    // Must come before the search of `_tier_picks`: it may rebuild the index, which clears picks
    // made from older lists.
    const QList<Indexed>& index = unit_index();
    auto hand_out = [ids](const TierPick& pick) {
        // Assigning to an empty list shares the stored ids through Qt's implicit sharing;
        // appending would copy each one.
        if (ids && ids->isEmpty())
            *ids = pick.ids;
        else if (ids)
            ids->append(pick.ids);
        return pick.cards;
    };
    for (const TierPick& pick : std::as_const(_tier_picks))
        if (pick.tier == tier && pick.factions == factions)
            return hand_out(pick);
    const QList<bool> wanted = wanted_slots(factions);
    TierPick pick{tier, factions, {}, {}};
    pick.cards = filtered(
        all_cards, index, [&](const Indexed& x) { return x.tier <= tier && wanted.at(x.faction_slot); }, &pick.ids);
    // A match asks for at most six tiers of one faction set; a long run of
    // matches with other sets starts the list afresh.
    constexpr qsizetype kMaxPicks = 24;
    if (_tier_picks.size() >= kMaxPicks)
        _tier_picks.clear();
    // A copy is stored and the local pick is handed out, so the answer doesn't depend on the
    // list's storage.
    _tier_picks.append(pick);
    return hand_out(pick);
}

CardList Database::get_cards_at_tier_filtered(int tier, const QStringList& factions) const
{
    const QList<Indexed>& index = unit_index();
    // Taken after spell or unit index access has refreshed the slots; flags built earlier could be
    // too few for the slots read below.
    const QList<bool> wanted = wanted_slots(factions);
    return filtered(all_cards, index, [&](const Indexed& x) { return x.tier == tier && wanted.at(x.faction_slot); });
}

CardList Database::get_spells_filtered(const QStringList& factions, QStringList* ids) const
{
    const QList<Indexed>& index = spell_index();
    const QList<bool> wanted = wanted_slots(factions);
    return filtered(all_spells, index, [&](const Indexed& x) { return wanted.at(x.faction_slot); }, ids);
}

int Database::pooled_tier(const QString& id) const
{
    // Units are searched before spells. Tokens, artifacts and unknown ids give 0, while a found
    // record without a tier gives 1, so 0 can't be mistaken for a missing tier.
    CardRecord r = first_with_id(all_cards, id);
    if (r.isEmpty())
        r = first_with_id(all_spells, id);
    return r.isEmpty() ? 0 : rec::tier(r);
}

QVariantMap Database::get_card_art_crop(const QString& id) const
{
    const CardRecord r = get_card_by_id(id);
    // An unknown id gives an empty map, whereas a known card without crop fields gives offsets of
    // 0 and a zoom of 1.
    if (r.isEmpty())
        return {};
    return {{QStringLiteral("offset_x"), rec::get_double(r, QStringLiteral("art_offset_x"), 0.0)},
            {QStringLiteral("offset_y"), rec::get_double(r, QStringLiteral("art_offset_y"), 0.0)},
            {QStringLiteral("zoom"), rec::get_double(r, QStringLiteral("art_zoom"), 1.0)}};
}

QString Database::keyword_icon_key(const QString& keyword)
{
    // "Last Stand" becomes "keyword_icons/keyword_icon_last_stand".
    return QStringLiteral("keyword_icons/keyword_icon_") + keyword.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString Database::faction_logo_key(const QString& faction)
{
    // "The Hive" becomes "hive" and so "faction_logos/faction_logo_hive". Lower-casing comes
    // first, because the search for "the " is case-sensitive.
    QString s = faction.toLower().remove(QStringLiteral("the ")).replace(QLatin1Char(' '), QLatin1Char('_'));
    // Longer names that begin with "neutral" share the one neutral logo.
    if (s.startsWith(QStringLiteral("neutral")))
        s = QStringLiteral("neutral");
    return QStringLiteral("faction_logos/faction_logo_") + s;
}

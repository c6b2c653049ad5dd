/*
 * Keeps a sorted copy of the card catalogue, filters it by drop-down index and search text, and
 * builds two boards of MinionCard objects from chosen records. fight() turns both boards into
 * snapshots, posts them as JSON and locks out further fights until on_combat_response() has run.
 * Each request carries a tag, and a reply is used only if the model still exists and the tag is
 * the latest. Outcomes and refusals alike go through set_result(), and listeners learn of changes
 * by signals and then read the state back.
 */
#include "ui/screens/sandbox_model.h"

#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/ports.h"
#include "core/world.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <algorithm>

#ifndef OVN_SANDBOX_URL
// Applies only when the build defines no address of its own. A replacement must be a string
// literal, because server_url() wraps it in QStringLiteral.
#define OVN_SANDBOX_URL "http://127.0.0.1:3847"
#endif

namespace {
const QColor ERROR_COLOR = QColor::fromRgbF(1.0f, 0.4f, 0.3f);
const QColor WAIT_COLOR = QColor::fromRgbF(0.9f, 0.8f, 0.5f);

// Sorting, filtering and entry text share these defaults, so a record without a tier counts as 0
// and sorts before tier 1, and one without a faction is treated as Neutral everywhere.
int tier_or_zero(const CardRecord& r) { return rec::get_int(r, QStringLiteral("tier"), 0); }
QString faction_or_neutral(const CardRecord& r)
{
    return rec::get_string(r, QStringLiteral("faction"), QStringLiteral("Neutral"));
}
} // namespace

// passes() compares the drop-down index with 1 for units and 2 for tokens, so the order here is
// part of the filter's logic.
const QStringList SandboxModel::TYPE_OPTIONS = {QStringLiteral("All Types"), QStringLiteral("Units"),
                                                QStringLiteral("Tokens")};
// Index 0 means no filter. The other texts are compared with the record's faction as they stand,
// so they must match the card data letter for letter.
const QStringList SandboxModel::FACTION_OPTIONS = {
    QStringLiteral("All Factions"), QStringLiteral("The Pack"),   QStringLiteral("Rigs"),
    QStringLiteral("The Grove"),    QStringLiteral("Syndicate"),  QStringLiteral("The Parish"),
    QStringLiteral("The Thaw"),     QStringLiteral("The Hive"),   QStringLiteral("The Drift"),
    QStringLiteral("The Apothecaries"), QStringLiteral("Neutral")};
// The index doubles as the tier number: entry 3 must be "Tier 3", because passes() compares the
// index itself with the record's tier.
const QStringList SandboxModel::TIER_OPTIONS = {QStringLiteral("All Tiers"), QStringLiteral("Tier 1"),
                                                QStringLiteral("Tier 2"),    QStringLiteral("Tier 3"),
                                                QStringLiteral("Tier 4"),    QStringLiteral("Tier 5"),
                                                QStringLiteral("Tier 6")};

const QHash<QString, QColor> SandboxModel::FACTION_COLORS = {
    {QStringLiteral("The Pack"), QColor::fromRgbF(0.75f, 0.25f, 0.18f)},
    {QStringLiteral("Rigs"), QColor::fromRgbF(0.55f, 0.55f, 0.55f)},
    {QStringLiteral("The Grove"), QColor::fromRgbF(0.25f, 0.7f, 0.25f)},
    {QStringLiteral("Syndicate"), QColor::fromRgbF(0.88f, 0.68f, 0.15f)},
    {QStringLiteral("The Parish"), QColor::fromRgbF(0.2f, 0.45f, 0.9f)},
    {QStringLiteral("The Thaw"), QColor::fromRgbF(0.5f, 0.82f, 0.95f)},
    {QStringLiteral("The Hive"), QColor::fromRgbF(0.55f, 0.3f, 0.75f)},
    {QStringLiteral("The Drift"), QColor::fromRgbF(0.95f, 0.9f, 0.2f)},
    {QStringLiteral("The Apothecaries"), QColor::fromRgbF(0.78f, 0.2f, 0.78f)},
    {QStringLiteral("Neutral"), QColor::fromRgbF(0.6f, 0.58f, 0.55f)},
};

QColor SandboxModel::faction_color(const QString& faction)
{
    // The fallback repeats the table's Neutral colour by value, so a change to one needs the same
    // change in the other.
    return FACTION_COLORS.value(faction, QColor::fromRgbF(0.6f, 0.58f, 0.55f));
}

QString SandboxModel::server_url()
{
    // Read on each call, so a changed variable counts from the next fight. A value of spaces alone
    // is trimmed to nothing and the build's address is used.
    const QString env = qEnvironmentVariable("OSTREVANE_SANDBOX_URL").trimmed();
    QString url = env.isEmpty() ? QStringLiteral(OVN_SANDBOX_URL) : env;
    // COMBAT_PATH begins with a slash, so trailing ones are removed here to keep the joined
    // address from having two in a row.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

SandboxModel::SandboxModel(World* world, QObject* parent) : QObject(parent), _world(world)
{
    // Both lists are the model's own, so sorting leaves the database's order alone. Without a
    // database the catalogue is simply empty.
    if (world->database) {
        _all_cards = world->database->all_cards;
        _all_tokens = world->database->all_tokens;
    }
    // Factions sort by their text, not by drop-down position, so Neutral comes before Rigs. The
    // stable sort keeps records equal in faction, tier and name in database order.
    std::stable_sort(_all_cards.begin(), _all_cards.end(), [](const CardRecord& a, const CardRecord& b) {
        const QString fa = faction_or_neutral(a), fb = faction_or_neutral(b);
        if (fa != fb)
            return fa < fb;
        if (tier_or_zero(a) != tier_or_zero(b))
            return tier_or_zero(a) < tier_or_zero(b);
        return rec::name(a) < rec::name(b);
    });
}

SandboxModel::~SandboxModel()
{
    // Any reply still on its way finds the tag changed and nothing to touch.
    ++_request;
}

bool SandboxModel::passes(int index) const
{
    // One index runs over both lists, units first. With 100 units and 20 tokens, index 103 is
    // token 3 and index 120 is out of range. The range check must come before the at() calls
    // below.
    const bool is_token = index >= _all_cards.size();
    if (index < 0 || index >= _all_cards.size() + _all_tokens.size())
        return false;
    if ((is_token && type_filter == 1) || (!is_token && type_filter == 2))
        return false;
    const CardRecord& r = is_token ? _all_tokens.at(index - _all_cards.size()) : _all_cards.at(index);
    const QString search = search_text.trimmed().toLower();
    if (!search.isEmpty() && !rec::name(r).contains(search, Qt::CaseInsensitive))
        return false;
    // A faction index beyond the options filters nothing, instead of reading past the list.
    if (faction_filter > 0 && faction_filter < FACTION_OPTIONS.size()
        && faction_or_neutral(r) != FACTION_OPTIONS.at(faction_filter))
        return false;
    if (tier_filter > 0 && tier_or_zero(r) != tier_filter)
        return false;
    return true;
}

CardList SandboxModel::catalog() const
{
    CardList out;
    const int n = int(_all_cards.size() + _all_tokens.size());
    // Walks the same index space as candidates(), so the results keep that order and the offset
    // for tokens matches the one in passes().
    for (int i = 0; i < n; ++i)
        if (passes(i))
            out.append(i < _all_cards.size() ? _all_cards.at(i) : _all_tokens.at(i - _all_cards.size()));
    return out;
}

QString SandboxModel::entry_text(const CardRecord& r)
{
    return QStringLiteral("T") + QString::number(tier_or_zero(r)) + QStringLiteral("  ")
           + rec::get_string(r, QStringLiteral("name"), QStringLiteral("???")) + QStringLiteral("  (")
           + QString::number(rec::get_int(r, QStringLiteral("attack"), 0)) + QLatin1Char('/')
           + QString::number(rec::get_int(r, QStringLiteral("health"), 0)) + QLatin1Char(')');
}

void SandboxModel::set_target_opponent(bool on)
{
    _to_opponent = on;
    // The boards are unchanged, but there is no separate signal for the target, so this one also
    // tells listeners to read toggle_text() and toggle_color() again.
    emit boards_changed();
}

QString SandboxModel::toggle_text() const
{
    return _to_opponent ? QStringLiteral("Adding to: OPPONENT Board") : QStringLiteral("Adding to: YOUR Board");
}

QColor SandboxModel::toggle_color() const
{
    return _to_opponent ? QColor::fromRgbF(1.0f, 0.5f, 0.4f) : QColor::fromRgbF(0.5f, 1.0f, 0.5f);
}

QString SandboxModel::player_label() const
{
    // The 7 is written out here, in opponent_label() and in the full-board message, so a change to
    // BOARD_LIMIT has to reach all three.
    return QStringLiteral("YOUR BOARD  %1/7").arg(_player.size());
}

QString SandboxModel::opponent_label() const
{
    return QStringLiteral("OPPONENT BOARD  %1/7").arg(_opponent.size());
}

bool SandboxModel::add_card(const CardRecord& record)
{
    QList<MinionCard*>& board = _to_opponent ? _opponent : _player;
    // Checked before the unit is created, so a refused add allocates nothing and leaves the boards
    // alone; only the result line changes.
    if (board.size() >= BOARD_LIMIT) {
        set_result(QStringLiteral("Board is full! (7/7)"));
        return false;
    }
    // Each add makes a separate unit, so the same record can stand on a board several times. The
    // model is its parent and frees it at the latest with itself.
    auto* unit = new MinionCard(this);
    unit->setup_from_data(record);
    board.append(unit);
    _world->log.print(QStringLiteral("[Sandbox] Added %1 to %2 board")
                          .arg(rec::name(record), _to_opponent ? QStringLiteral("opponent") : QStringLiteral("player")));
    emit boards_changed();
    // Clears an earlier message, such as the full-board notice, that no longer applies.
    set_result(QString());
    return true;
}

void SandboxModel::remove_unit(MinionCard* unit)
{
    // The opponent's board is searched only if the player's did not hold the unit. A unit on
    // neither board is ignored, so asking twice for the same one does not delete it twice.
    if (!_player.removeOne(unit) && !_opponent.removeOne(unit))
        return;
    // Freed once the event that asked for it is over: the card's own
    // right-click handling may still be running.
    unit->deleteLater();
    emit boards_changed();
}

void SandboxModel::reset()
{
    for (MinionCard* unit : std::as_const(_player))
        unit->deleteLater();
    for (MinionCard* unit : std::as_const(_opponent))
        unit->deleteLater();
    // The lists are emptied before the signal, so listeners find no units that are about to be
    // freed. Deletion waits for the event loop, as in remove_unit().
    _player.clear();
    _opponent.clear();
    emit boards_changed();
    set_result(QString());
}

QVariantList SandboxModel::snapshots(const QList<MinionCard*>& board)
{
    QVariantList out;
    for (const MinionCard* unit : board)
        out.append(unit->get_combat_snapshot());
    return out;
}

void SandboxModel::fight()
{
    if (_fighting)
        return;
    // One empty board is allowed; only two are refused, and that happens before the fight lock is
    // taken.
    if (_player.isEmpty() && _opponent.isEmpty()) {
        set_result(QStringLiteral("Both boards are empty!"));
        return;
    }
    const QVariantMap body{{QStringLiteral("board_a"), snapshots(_player)},
                           {QStringLiteral("board_b"), snapshots(_opponent)}};
    _last_body = QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact);
    // Set before the signal, so a listener that asks fight_enabled() already gets false.
    _fighting = true;
    emit fight_state_changed();
    set_result(QStringLiteral("Resolving combat..."), WAIT_COLOR);
    const quint64 tag = ++_request;
    const QString url = server_url() + COMBAT_PATH;
    _world->log.print(QStringLiteral("[Sandbox] Fight: %1 vs %2 units").arg(_player.size()).arg(_opponent.size()));
    if (!_world->http) {
        // No client: the fight cannot be sent, which reads as no reply.
        on_combat_response(0, {});
        return;
    }
    // The callback may run after the model is gone. QPointer then reads null, and it has to be
    // tested before _request is touched.
    QPointer<SandboxModel> self(this);
    _world->http->post(url, _last_body, {{"Content-Type", "application/json"}},
                       [self, tag](int status, const QByteArray& reply) {
                           if (self && self->_request == tag)
                               self->on_combat_response(status, reply);
                       });
}

void SandboxModel::on_combat_response(int status, const QByteArray& body)
{
    // Released before any check of the reply, so each error path below leaves the model ready for
    // another fight.
    _fighting = false;
    emit fight_state_changed();
    if (status != 200) {
        _world->log.warn(QStringLiteral("[Sandbox] Combat failed with status %1").arg(status));
        set_result(QStringLiteral("⚠ Combat failed (server error %1)").arg(status), ERROR_COLOR);
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // Catches malformed text and also valid JSON whose top level is not an object, such as an
    // array.
    if (!doc.isObject()) {
        set_result(QStringLiteral("⚠ Combat failed (parse error)"), ERROR_COLOR);
        return;
    }
    const QVariantMap reply = doc.object().toVariantMap();
    const QString winner = rec::get_string(reply, QStringLiteral("winner"), QStringLiteral("draw"));
    // JSON numbers may carry fractions, so damage is read as a double and cut to a whole number:
    // 7.9 shows as 7.
    const int damage = int(rec::get_double(reply, QStringLiteral("damage"), 0.0));
    // "a" is the player's side because fight() sent that board as board_a. A missing winner, or
    // any value other than "a" and "b", ends as a draw.
    if (winner == QLatin1String("a"))
        set_result(QStringLiteral("⚔ YOU WIN! (dealt %1 damage, %2 survived)")
                       .arg(damage)
                       .arg(rec::get_list(reply, QStringLiteral("survivors_a")).size()),
                   QColor::fromRgbF(0.3f, 1.0f, 0.3f));
    else if (winner == QLatin1String("b"))
        set_result(QStringLiteral("💀 YOU LOSE! (took %1 damage, %2 enemy survived)")
                       .arg(damage)
                       .arg(rec::get_list(reply, QStringLiteral("survivors_b")).size()),
                   ERROR_COLOR);
    else
        set_result(QStringLiteral("— DRAW —"), WAIT_COLOR);
}

void SandboxModel::set_result(const QString& text, const QColor& color)
{
    _result = text;
    _result_color = color;
    // Sent even when text and colour are the same as before, so listeners should not take it as
    // proof of a difference.
    emit result_changed();
}

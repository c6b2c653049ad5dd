/*
 * Turns combat messages and match events into coloured, time-stamped lines for a view, and keeps a
 * plain-text copy for upload. start() has to run first: it sets the zero point of the stamps and
 * connects the bus signals. Each line then passes through append, which stores the plain copy and
 * emits line_appended. An elimination or a win leads to submit, which posts the copy at most once.
 * The CombatLogText functions hold the wording, colours and reply check, and need no model to
 * work.
 */
#include "core/match/combat_log_model.h"

#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/paths.h"
#include "core/ports.h"
#include "core/base/signal_bus.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

using Test = ColorRule::Test;

// A JSON string literal (quotes included) for one text.
QByteArray json_string(const QString& text)
{
    // The text is wrapped in a one-element array so that Qt does the escaping of quotes,
    // backslashes and line breaks. For the text hi the array is ["hi"], and cutting one character
    // at each end leaves "hi" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // drop "[" and "]"
}

// Both bars are 32 characters long, so a header has the same width on screen and in the plain
// copy, which gets the ASCII one.
const QString BAR_RICH = QString(32, QChar(0x2550)); // box-drawing double line
const QString BAR_PLAIN = QString(32, QLatin1Char('='));
const QString LISTING_COLOR = QStringLiteral("#AAAAAA");
const QString EMPTY_BOARD_COLOR = QStringLiteral("#888888");

// For lines whose shown and uploaded texts are the same; round_header fills its bar by hand
// because there they differ.
LogLine plain_colored(const QString& text, const QString& color, bool bold = false)
{
    LogLine l;
    l.text = text;
    l.plain = text;
    l.color = color;
    l.bold = bold;
    return l;
}

} // namespace

QByteArray CombatLogUpload::body() const
{
    // Written by hand to keep the keys in this order, since QJsonObject would sort them by name.
    // The numbers can go in as they are, but both texts need json_string, or a quote in a player
    // name would break the JSON.
    QByteArray out = "{\"round_count\":";
    out += QByteArray::number(round_count);
    out += ",\"placement\":";
    out += QByteArray::number(placement);
    out += ",\"player_name\":";
    out += json_string(player_name);
    out += ",\"log_text\":";
    out += json_string(log_text);
    out += '}';
    return out;
}

namespace CombatLogText {

QString stamp(qint64 elapsed_msec)
{
    // A clock reading before the start counts as 0, and part seconds are dropped: 125900 ms gives
    // 125 s, shown as [02:05]. Two digits are a minimum width, so 100 minutes shows as [100:00].
    const qint64 total = std::max<qint64>(0, elapsed_msec) / 1000;
    return QStringLiteral("[%1:%2]")
        .arg(total / 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

// Needles are case-sensitive. "[AI] gains 2 Scrap" stops at the "Scrap" rule and does not reach
// "[AI]", so a new rule has to be placed with the broader ones below it in mind. The list is built
// on the first call and then lives on, which keeps the returned reference valid.
const QList<ColorRule>& color_rules()
{
    // Tested top to bottom; the first match colours the whole line. The
    // order matters: a "[Buy]" line that names its Scrap price stays a buy.
    static const QList<ColorRule> rules{
        {Test::Contains, {QStringLiteral("[Buy]")}, QStringLiteral("#44DDBB")},
        {Test::Contains, {QStringLiteral("[Sell]")}, QStringLiteral("#D4A843")},
        {Test::Contains, {QStringLiteral("[Shop]"), QStringLiteral("[Shop Refresh]")}, QStringLiteral("#D4A843")},
        {Test::BeginsWith, {QStringLiteral("[YOUR]")}, QStringLiteral("#88DD88")},
        {Test::BeginsWith, {QStringLiteral("[ENEMY]")}, QStringLiteral("#DD8888")},
        {Test::Contains, {QStringLiteral("[Deploy]")}, QStringLiteral("#44DDBB")},
        {Test::Contains, {QStringLiteral("[End Turn]")}, QStringLiteral("#88CC66")},
        {Test::Contains, {QStringLiteral("[Aura]")}, QStringLiteral("#6699FF")},
        {Test::Contains, {QStringLiteral("Wager")}, QStringLiteral("#FFD700")},
        {Test::Contains, {QStringLiteral("[Poison]")}, QStringLiteral("#99FF33")},
        {Test::BeginsWith, {QStringLiteral("  -> ")}, QStringLiteral("#999999")},
        {Test::Contains,
         {QStringLiteral("destroyed"), QStringLiteral("ELIMINATED"), QStringLiteral("LOSE")},
         QStringLiteral("#FF5555")},
        {Test::Contains, {QStringLiteral("[Last Stand]"), QStringLiteral("[Hatch]")}, QStringLiteral("#FF8844")},
        {Test::Contains, {QStringLiteral("[Plating]"), QStringLiteral("CLANG")}, QStringLiteral("#CCCCCC")},
        {Test::Contains, {QStringLiteral("[Overdrive]")}, QStringLiteral("#55FF55")},
        {Test::Contains, {QStringLiteral("[Surge]")}, QStringLiteral("#55AAFF")},
        {Test::Contains, {QStringLiteral("[Reactive]"), QStringLiteral("[Pre-Attack]")}, QStringLiteral("#FFAA44")},
        {Test::Contains, {QStringLiteral("[Summon]"), QStringLiteral("[Queen]")}, QStringLiteral("#CC88FF")},
        {Test::Contains, {QStringLiteral("[Death]")}, QStringLiteral("#FF6666")},
        {Test::Contains, {QStringLiteral("[Brew]")}, QStringLiteral("#44CCAA")},
        {Test::Contains, {QStringLiteral("[Start Turn]"), QStringLiteral("[Upgrade]")}, QStringLiteral("#D4A843")},
        {Test::Contains, {QStringLiteral("[Frostbite]"), QStringLiteral("frozen")}, QStringLiteral("#88CCFF")},
        {Test::Contains, {QStringLiteral("[Compost]")}, QStringLiteral("#55FF55")},
        {Test::Contains, {QStringLiteral("[Board]")}, QStringLiteral("#7799BB")},
        {Test::Contains, {QStringLiteral("Scrap")}, QStringLiteral("#D4A843")},
        {Test::Contains, {QStringLiteral("WIN"), QStringLiteral("1st Place")}, QStringLiteral("#FFD700"), true},
        {Test::Contains, {QStringLiteral("ROUND"), QStringLiteral("SURGE"), QStringLiteral("DRAW")},
         QStringLiteral("#D4A843")},
        {Test::Contains, {QStringLiteral("[AI]")}, QStringLiteral("#AA88CC")},
    };
    return rules;
}

LineStyle style_for(const QString& line)
{
    const QList<ColorRule>& rules = color_rules();
    for (int i = 0; i < rules.size(); ++i) {
        const ColorRule& r = rules.at(i);
        const bool hit = std::any_of(r.needles.cbegin(), r.needles.cend(), [&](const QString& n) {
            return r.test == Test::BeginsWith ? line.startsWith(n) : line.contains(n);
        });
        // The rule number counts from 1 because 0 stands for no match: a "[Sell]" line that does
        // not contain "[Buy]" gives 2. Inserting a rule shifts the numbers of those after it.
        if (hit)
            return {i + 1, r.color, r.bold};
    }
    return {0, DEFAULT_COLOR, false};
}

LogLine message_line(const QString& message)
{
    const LineStyle s = style_for(message);
    return plain_colored(message, s.color, s.bold);
}

QList<LogLine> round_header(int round)
{
    LogLine bar;
    bar.text = BAR_RICH;
    bar.plain = BAR_PLAIN;
    bar.color = HEADER_COLOR;
    bar.bold = true;
    return {LogLine::blank_line(), bar,
            plain_colored(QStringLiteral("  ROUND ") + QString::number(round) + QStringLiteral(" COMBAT"),
                          HEADER_COLOR, true),
            bar};
}

QList<LogLine> board_block(const QString& label, const QList<ListedUnit>& units)
{
    // An empty board still yields one line, so a listing names both sides.
    if (units.isEmpty())
        return {plain_colored(QStringLiteral("  ") + label + QStringLiteral(": (empty)"), EMPTY_BOARD_COLOR)};
    QList<LogLine> out{plain_colored(QStringLiteral("  ") + label + QStringLiteral(":"), LISTING_COLOR)};
    for (const ListedUnit& u : units) {
        // A unit A with 3 attack, 2 health, tier 1, faction B and keywords C and D reads "A 3/2
        // (T1 B) [C, D]" after the indent. Without keywords the square brackets are left out.
        QString text = QStringLiteral("    ") + u.name + QLatin1Char(' ') + QString::number(u.attack)
                       + QLatin1Char('/') + QString::number(u.health) + QStringLiteral(" (T")
                       + QString::number(u.tier) + QLatin1Char(' ') + u.faction + QLatin1Char(')');
        if (!u.keywords.isEmpty())
            text += QStringLiteral(" [") + u.keywords.join(QStringLiteral(", ")) + QLatin1Char(']');
        out.append(plain_colored(text, LISTING_COLOR));
    }
    return out;
}

QList<LogLine> board_listing(const QList<ListedUnit>& yours, const QList<ListedUnit>& enemy)
{
    QList<LogLine> out = board_block(QStringLiteral("YOUR BOARD"), yours);
    out += board_block(QStringLiteral("ENEMY BOARD"), enemy);
    out.append(LogLine::blank_line());
    return out;
}

QList<ListedUnit> units_of(const Zone* board)
{
    // The values are copied out of the minions, so a listing stays as it was when they later
    // change or die. A null board gives the same empty list as a board without units.
    QList<ListedUnit> out;
    if (!board)
        return out;
    for (const MinionCard* m : board->units())
        out.append({m->card_name, m->current_attack, m->current_health, m->tier, m->faction, m->keywords});
    return out;
}

bool upload_succeeded(int status, const QByteArray& body, QString* error)
{
    QString reason;
    // Status 0 is reported as no reply at all; other codes outside 200 to 299 are reported by
    // number, without reading the body.
    if (status < 200 || status > 299) {
        reason = status == 0 ? QStringLiteral("no response") : QStringLiteral("HTTP %1").arg(status);
    } else {
        // A body that is not a JSON object leaves nothing to check, so a 2xx reply with plain text
        // or no body counts as success.
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        // A 2xx reply can still carry the server's refusal as {"error": ...}.
        const QJsonValue e = doc.isObject() ? doc.object().value(QStringLiteral("error")) : QJsonValue();
        // A non-empty string is passed on as the reason. Objects, arrays, numbers and true become
        // a general message, while null, false and an empty string are no refusal: {"error":""}
        // succeeds, {"error":0} does not.
        if (e.isString() && !e.toString().isEmpty())
            reason = e.toString();
        else if (e.isObject() || e.isArray() || e.isDouble() || (e.isBool() && e.toBool()))
            reason = QStringLiteral("server error");
    }
    // Written on success too, as an empty string, so no old reason is left in the caller's
    // variable.
    if (error)
        *error = reason;
    return reason.isEmpty();
}

} // namespace CombatLogText

CombatLogModel::CombatLogModel(World* world, QObject* parent) : QObject(parent), _world(world) {}

void CombatLogModel::start()
{
    if (!_world)
        return;
    // Set before the first line is appended, because stamps are measured from here.
    match_start_msec = _world->clock ? _world->clock->msec() : 0;
    if (SignalBus* bus = _world->bus) {
        // Call start() once per model: a second call would connect again and log each message
        // twice. With this as the context object, Qt drops the connection when the model is
        // destroyed.
        connect(bus, &SignalBus::combat_log_message, this,
                [this](const QString& text) { append(CombatLogText::message_line(text)); });
        connect(bus, &SignalBus::combat_started, this, &CombatLogModel::on_combat_started);
        connect(bus, &SignalBus::player_eliminated, this, &CombatLogModel::on_player_eliminated);
        connect(bus, &SignalBus::game_won, this, &CombatLogModel::on_game_won);
    }
    append(plain_colored(CombatLogText::WAITING_TEXT, CombatLogText::WAITING_COLOR));
}

QString CombatLogModel::stamp() const
{
    // Without a clock the start time stands in for now, so the difference is 0 and the stamp reads
    // [00:00].
    const qint64 now = (_world && _world->clock) ? _world->clock->msec() : match_start_msec;
    return CombatLogText::stamp(now - match_start_msec);
}

void CombatLogModel::append(const LogLine& line)
{
    // The stamp is taken once, so the kept and the shown line carry the same time. Blank lines
    // reach the view but not the plain copy.
    const QString s = stamp();
    if (!line.blank)
        keep_plain(s, line.plain);
    emit line_appended(s, line);
}

void CombatLogModel::keep_plain(const QString& stamp, const QString& text)
{
    // Every line of the match goes into the upload, each cut to a length no
    // real line reaches, until the whole copy reaches its limit; one last
    // line then says that the rest was left out.
    if (_plain_full)
        return;
    // Three characters are held back for the dots, so a cut text is exactly MAX_PLAIN_LINE_CHARS
    // long; the stamp and line break come on top.
    QString line = stamp + QLatin1Char(' ')
                   + (text.size() > MAX_PLAIN_LINE_CHARS ? text.left(MAX_PLAIN_LINE_CHARS - 3) + QStringLiteral("...")
                                                         : text)
                   + QLatin1Char('\n');
    // Tested before the line is added, so no line is kept in part: the one that would pass the
    // limit is replaced by the notice. The flag then stops further additions and repeated
    // warnings, while append goes on emitting lines to the view.
    if (plain_log.size() + line.size() > MAX_PLAIN_LOG_CHARS) {
        _plain_full = true;
        line = stamp + QStringLiteral(" [Log] The log reached its size limit; later lines are not kept\n");
        if (_world)
            _world->log.warn(QStringLiteral("[Log] The combat log reached %1 characters; later lines are not uploaded")
                                 .arg(plain_log.size()));
    }
    plain_log += line;
}

void CombatLogModel::append_all(const QList<LogLine>& lines)
{
    for (const LogLine& l : lines)
        append(l);
}

void CombatLogModel::log_board_states(const Zone* player_board, const Zone* opponent_board)
{
    // If either board is null nothing is logged, rather than showing it as empty.
    if (!player_board || !opponent_board)
        return;
    append_all(CombatLogText::board_listing(CombatLogText::units_of(player_board),
                                            CombatLogText::units_of(opponent_board)));
}

int CombatLogModel::current_round() const
{
    return (_world && _world->match) ? _world->match->current_round : 0;
}

void CombatLogModel::on_combat_started() { append_all(CombatLogText::round_header(current_round())); }

void CombatLogModel::on_player_eliminated(PlayerState* player)
{
    // Eliminations of players with another id do not end this log.
    if (player && player->player_id == 0)
        submit(current_round(), player->placement);
}

void CombatLogModel::on_game_won(int placement) { submit(current_round(), placement); }

void CombatLogModel::submit(int round_count, int placement)
{
    // Elimination and victory both lead here, and the first call wins. The flag is set before the
    // post and is not reset on failure, so a failed upload is not tried again.
    if (has_submitted || !_world)
        return;
    has_submitted = true;
    const QString own = _world->network ? _world->network->local_username : QString();
    // The plain copy is taken as it stands now; lines appended later still reach the view but not
    // this upload.
    const CombatLogUpload upload{round_count, placement, own.isEmpty() ? QStringLiteral("Unknown") : own,
                                 plain_log};
    if (!_world->http)
        return;
    // The record is anonymous by design: only the content type goes along,
    // never the sign-in token.
    const HttpClient::Headers headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    // The reply can come after the match is gone. The callback holds a QPointer, which turns null
    // when World is destroyed, and does not capture the model, which may therefore go earlier.
    QPointer<World> world = _world;
    _world->http->post(ServerConfig::base_url() + CombatLogText::UPLOAD_PATH, upload.body(), headers,
                       [world](int status, const QByteArray& body) {
                           if (!world)
                               return;
                           QString error;
                           if (CombatLogText::upload_succeeded(status, body, &error))
                               world->log.print(QStringLiteral("Combat log submitted to production API"));
                           else
                               world->log.warn(QStringLiteral("Combat log submit failed: ") + error);
                       });
}

/*
 * Plays the server's side of a whole match in memory: client frames come in through
 * on_client_frame and answers leave through the `send` callback. Creating or joining a room fills
 * `players`, with the human at index 0, and "ready" starts round one. From then on each submitted
 * board drives one full round: the fight is resolved, health and places are updated, and either
 * the next round starts or the match finishes. Opponents' boards and shops are computed from the
 * round, the seat and a draw counter, with no random numbers. The order of the outgoing frames is
 * part of what the client sees, so keep it when changing a step.
 */
#include "support/loopback_referee.h"

#include "core/cards/card_record.h"
#include "core/cards/database.h"

#include <algorithm>

namespace {

const QString kType = QStringLiteral("type");

// One name for each of the seven opponents in a rumble; they are read by index without a bounds
// check, so the list must not get shorter than that.
const QStringList AI_NAMES = {QStringLiteral("Bo"),     QStringLiteral("Jinx"),  QStringLiteral("Fernwood"),
                              QStringLiteral("Brine"),  QStringLiteral("Magnolia"), QStringLiteral("Ledger"),
                              QStringLiteral("Cinder")};

QVariantMap ref(const QString& uid) { return {{QStringLiteral("uid"), uid}}; }

} // namespace

LoopbackReferee::LoopbackReferee(Database* catalogue, const Options& options, QObject* parent)
    : QObject(parent), _catalogue(catalogue), _options(options)
{
    setObjectName(QStringLiteral("LoopbackReferee"));
}

// ---- The fight resolver -------------------------------------------------------

QList<LoopbackReferee::Fighter> LoopbackReferee::fighters(const QVariantList& board, const QString& side)
{
    QList<Fighter> out;
    for (qsizetype i = 0; i < board.size(); ++i) {
        const QVariantMap r = board.at(i).toMap();
        Fighter f;
        // The uid is the side's prefix and the board position, such as "a0" or "b2". The replay
        // events refer to units by it, so it must be unique across both sides.
        f.uid = side + QString::number(i);
        f.name = rec::get_string(r, QStringLiteral("name"), rec::id(r));
        // Out-of-range values are clamped so that each unit enters the fight alive: attack is at
        // least 0, health and tier at least 1.
        f.attack = std::max(0, rec::get_int(r, QStringLiteral("attack"), 0));
        f.health = std::max(1, rec::get_int(r, QStringLiteral("health"), 1));
        f.tier = std::max(1, rec::get_int(r, QStringLiteral("tier"), 1));
        f.guard = rec::get_string_list(r, QStringLiteral("keywords")).contains(QStringLiteral("Guard"));
        out.append(f);
    }
    return out;
}

LoopbackReferee::Fight LoopbackReferee::resolve(const QList<Fighter>& a_in, const QList<Fighter>& b_in)
{
    Fight fight;
    // Working copies: the blows lower health here and leave the caller's lists as they were.
    QList<Fighter> sides[2] = {a_in, b_in};
    QVariantList refs[2];
    for (int s = 0; s < 2; ++s)
        for (const Fighter& f : sides[s])
            refs[s].append(ref(f.uid));
    fight.events.append(QVariantMap{{kType, QStringLiteral("boards")}, {QStringLiteral("a"), refs[0]},
                                    {QStringLiteral("b"), refs[1]}});
    fight.events.append(QVariantMap{{kType, QStringLiteral("phase")}, {QStringLiteral("name"), QStringLiteral("combat")}});

    auto living = [](const QList<Fighter>& side) {
        return std::count_if(side.cbegin(), side.cend(), [](const Fighter& f) { return f.health > 0; });
    };
    // For each side, the board position from which the search for its next attacker starts. Side a
    // strikes first.
    int next[2] = {0, 0};
    int turn = 0;
    // The limit on strikes ends fights that cannot end by themselves, such as two sides whose
    // units all have 0 attack; these come out as a draw.
    for (int strikes = 0; strikes < 200 && living(sides[0]) > 0 && living(sides[1]) > 0; ++strikes) {
        QList<Fighter>& atk = sides[turn];
        QList<Fighter>& def = sides[1 - turn];
        // The next living attacker in board order.
        qsizetype ai = -1;
        // Goes once round the board from the remembered position: with three units and a start of
        // 2 it tries 2, 0, 1. The loop condition above guarantees a living unit, so `ai` is set.
        for (qsizetype k = 0; k < atk.size(); ++k) {
            const qsizetype i = (next[turn] + k) % atk.size();
            if (atk[i].health > 0) {
                ai = i;
                break;
            }
        }
        // This may equal the board's size; the remainder in the search brings it back to 0.
        next[turn] = int(ai + 1);
        qsizetype di = -1;
        // The leftmost living unit with Guard is hit first. Without one, the next loop takes the
        // leftmost living unit, so `di` is also set.
        for (qsizetype i = 0; i < def.size(); ++i)
            if (def[i].health > 0 && def[i].guard) {
                di = i;
                break;
            }
        for (qsizetype i = 0; di < 0 && i < def.size(); ++i)
            if (def[i].health > 0)
                di = i;
        Fighter& x = atk[ai];
        Fighter& y = def[di];
        fight.events.append(QVariantMap{{kType, QStringLiteral("attack")},
                                        {QStringLiteral("attacker_uid"), x.uid},
                                        {QStringLiteral("defender_uid"), y.uid}});
        const int to_y = x.attack;
        const int to_x = y.attack;
        // Both blows land together, so a unit that dies still deals its damage. An attacker with 3
        // attack and 2 health meeting a defender with 2 and 4 leaves the defender on 1 and dies
        // itself. Health may go below zero here; the event reports it as 0.
        y.health -= to_y;
        x.health -= to_x;
        // The defender's damage is reported first. A blow of 0 gives no event.
        for (const Fighter* f : {&y, &x}) {
            const int amount = f == &y ? to_y : to_x;
            if (amount > 0)
                fight.events.append(QVariantMap{{kType, QStringLiteral("damage")},
                                                {QStringLiteral("uid"), f->uid},
                                                {QStringLiteral("amount"), amount},
                                                {QStringLiteral("hp_after"), std::max(0, f->health)},
                                                {QStringLiteral("source"), QStringLiteral("combat")}});
        }
        // Deaths come after both damage events, so a replay shows the full exchange before a unit
        // goes away.
        for (const Fighter* f : {&y, &x})
            if (f->health <= 0)
                fight.events.append(QVariantMap{{kType, QStringLiteral("death")}, {QStringLiteral("uid"), f->uid}});
        // Sides alternate after each strike, whatever died in it.
        turn = 1 - turn;
    }
    fight.events.append(QVariantMap{{kType, QStringLiteral("result")}});

    const qsizetype left_a = living(sides[0]);
    const qsizetype left_b = living(sides[1]);
    // A side wins when it has units left and the other has none. Both wiped out, both boards empty
    // or the strike limit reached all count as a draw.
    fight.winner = left_a > 0 && left_b == 0 ? QStringLiteral("a") : left_b > 0 && left_a == 0 ? QStringLiteral("b") : QStringLiteral("draw");
    const QList<Fighter>& winners = fight.winner == QLatin1String("a") ? sides[0] : sides[1];
    if (fight.winner != QLatin1String("draw")) {
        // The damage is the sum of the surviving winners' tiers: survivors of tier 2 and tier 4
        // deal 6. A draw leaves the damage untouched.
        for (const Fighter& f : winners)
            fight.damage += f.health > 0 ? f.tier : 0;
        fight.damage = std::max(1, fight.damage);
    }
    // These carry the health they have left after the fight, not what they started with.
    for (const Fighter& f : sides[0])
        if (f.health > 0)
            fight.survivors_a.append(f);
    return fight;
}

// ---- The match -------------------------------------------------------------------

void LoopbackReferee::out(const QVariantMap& frame)
{
    // With no `send` callback set, frames are dropped and the match still advances.
    if (send)
        send(frame);
}

void LoopbackReferee::on_client_frame(const QVariantMap& frame)
{
    // Kept before anything acts on it; finish() searches this list for the name the client signed
    // in with.
    received.append(frame);
    const QString type = rec::get_string(frame, kType);
    if (type == QLatin1String("auth")) {
        const QString id = rec::get_string(frame, QStringLiteral("discord_id"));
        out({{kType, QStringLiteral("auth_ok")}, {QStringLiteral("user_id"), id.isEmpty() ? QStringLiteral("guest_1") : id}});
    } else if (type == QLatin1String("create_room") || type == QLatin1String("join_room")) {
        players.clear();
        Player human;
        human.name = QStringLiteral("You");
        players.append(human);
        // A rumble has eight players in all, any other mode two.
        const int others = _options.mode == QLatin1String("rumble") ? 7 : 1;
        for (int i = 0; i < others; ++i) {
            Player p;
            p.name = AI_NAMES.at(i);
            players.append(p);
        }
        out({{kType, type == QLatin1String("create_room") ? QStringLiteral("room_created") : QStringLiteral("room_joined")},
             {QStringLiteral("code"), QStringLiteral("LOOP01")},
             {QStringLiteral("mode"), _options.mode},
             {QStringLiteral("active_factions"), QStringList{QStringLiteral("Rigs"), QStringLiteral("The Pack")}}});
        // The room's other human joins; a rumble's six others are the
        // server's AI players, who never join the room.
        out({{kType, QStringLiteral("player_joined")},
             {QStringLiteral("name"), players.at(1).name},
             {QStringLiteral("player_count"), 2}});
    } else if (type == QLatin1String("ready") || type == QLatin1String("start_game")) {
        // Once a round has started, further "ready" or "start_game" frames have no effect. Before
        // a room exists there are no players and nothing starts.
        if (round == 0 && !players.isEmpty()) {
            out({{kType, QStringLiteral("all_ready")}});
            start_round();
        }
    } else if (type == QLatin1String("round_ack")) {
        acks.append(rec::get_int(frame, QStringLiteral("round")));
    } else if (type == QLatin1String("upgrade")) {
        // The level stays within 1 to 6, and a frame without `new_level` leaves it as it was. It
        // is the level used for the shop at the start of the next round.
        _human_level = std::clamp(rec::get_int(frame, QStringLiteral("new_level"), _human_level), 1, 6);
    } else if (type == QLatin1String("roll_shop")) {
        out({{kType, QStringLiteral("shop_update")},
             {QStringLiteral("shop"), shop_for(rec::get_int(frame, QStringLiteral("shop_level"), _human_level))}});
    } else if (type == QLatin1String("submit_board")) {
        // A board sent before the first round or after the end is ignored and not added to
        // `submitted_boards`.
        if (game_ended || round == 0)
            return;
        players[0].board = rec::get_list(frame, QStringLiteral("board"));
        submitted_boards.append(frame);
        // Called after the board is stored, which it reads, and before the fight, so the artifact
        // message reaches the client ahead of the combat result.
        fire_artifacts();
        resolve_round();
    } else if (type == QLatin1String("buy_artifact")) {
        buy_artifact(rec::get_string(frame, QStringLiteral("artifact_id")));
    } else if (type == QLatin1String("chat_message")) {
        out({{kType, QStringLiteral("chat_message")}, {QStringLiteral("sender"), players.value(1).name},
             {QStringLiteral("text"), QStringLiteral("gl hf")}});
    }
}

QVariantList LoopbackReferee::shop_for(int level)
{
    QVariantList shop;
    CardList units;
    for (const CardRecord& r : _catalogue->all_cards)
        if (rec::tier(r) <= level)
            units.append(r);
    // The number of units grows with every second level: 3 at level 1, 5 at level 4, 6 at level 6.
    const int n = 3 + level / 2;
    // Steps through the eligible units from a start that moves with the draw counter. With 10
    // units and a counter of 1 the picks are 5, 8 and 1. A short list can offer the same unit
    // twice.
    for (int i = 0; i < n && !units.isEmpty(); ++i)
        shop.append(units.at((_shop_draws * 5 + i * 3) % units.size()));
    const CardList& spells = _catalogue->all_spells;
    // One spell joins each shop, taken in turn from the list, if the catalogue has spells.
    if (!spells.isEmpty())
        shop.append(spells.at(_shop_draws % spells.size()));
    // The offer names the artifact and its price; the client fills in the rest.
    if (_options.offer_artifacts && !_catalogue->all_artifacts.isEmpty()) {
        const CardRecord& a = _catalogue->all_artifacts.first();
        shop.append(QVariantMap{{QStringLiteral("id"), rec::id(a)},
                                {kType, QStringLiteral("artifact")},
                                {QStringLiteral("cost"), rec::cost(a)}});
    }
    // Round starts and rerolls share this counter, so an extra reroll shifts the shops that
    // follow.
    ++_shop_draws;
    return shop;
}

void LoopbackReferee::buy_artifact(const QString& id)
{
    const CardRecord a = _catalogue->get_artifact_by_id(id);
    // An id the catalogue does not know gets no answer at all.
    if (a.isEmpty() || game_ended)
        return;
    // An artifact is listed once however often it is bought; the copies are counted separately.
    // Buying the same one twice leaves one entry with a count of 2.
    if (!owned_artifacts.contains(id))
        owned_artifacts.append(id);
    const int count = ++artifact_counts[id];
    out({{kType, QStringLiteral("artifact_acquired")},
         {QStringLiteral("artifact_id"), id},
         {QStringLiteral("name"), rec::name(a)},
         {QStringLiteral("ability_text"), rec::ability_text(a)},
         {QStringLiteral("count"), count}});
}

void LoopbackReferee::fire_artifacts()
{
    const QVariantList& board = players.at(0).board;
    if (owned_artifacts.isEmpty() || board.isEmpty())
        return;
    // Reports the first artifact acquired as acting on the first unit of the board. This is a
    // message to the client: the board that goes into the fight is not changed.
    const QString id = owned_artifacts.first();
    const QVariantMap unit = board.first().toMap();
    out({{kType, QStringLiteral("artifact_triggered")},
         {QStringLiteral("artifact_id"), id},
         {QStringLiteral("name"), rec::name(_catalogue->get_artifact_by_id(id))},
         {QStringLiteral("effect_summary"), QStringLiteral("steadies ") + rec::get_string(unit, QStringLiteral("name"))},
         {QStringLiteral("target_card_id"), rec::id(unit)}});
}

void LoopbackReferee::send_artifacts_state()
{
    // Sends the full list in the order of first purchase, not just what changed.
    QVariantList entries;
    for (const QString& id : std::as_const(owned_artifacts))
        entries.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("count"), artifact_counts.value(id)}});
    out({{kType, QStringLiteral("artifacts_state")}, {QStringLiteral("artifacts"), entries}});
}

QVariantList LoopbackReferee::ai_board(int player, int for_round) const
{
    QVariantList board;
    const CardList& all = _catalogue->all_cards;
    if (all.isEmpty())
        return board;
    // The board grows by one unit every two rounds: 1 in round 1, 4 in round 6, and 7 from round
    // 12 on. The highest tier allowed grows at the same pace and stops at 6.
    const int count = _options.weak_opponents ? 1 : std::min(7, 1 + for_round / 2);
    const int top_tier = std::min(6, 1 + for_round / 2);
    // The bound on `i` ends the search when too few cards are within the allowed tier; the board
    // is then shorter than `count`, possibly empty.
    for (int i = 0; board.size() < count && i < all.size() * 2; ++i) {
        // The start depends on seat and round. With 10 cards, seat 1 in round 1 tries 8, then 1,
        // then 4.
        const CardRecord& r = all.at((player * 7 + i * 3 + for_round) % all.size());
        if (rec::tier(r) > top_tier)
            continue;
        // The stats are changed on this copy, so the catalogue's record keeps its own values.
        CardRecord u = r;
        if (_options.weak_opponents) {
            // A weak opponent's unit deals no damage and falls to any unit with at least 1 attack.
            u.insert(QStringLiteral("attack"), 0);
            u.insert(QStringLiteral("health"), 1);
            board.append(u);
            continue;
        }
        // Each AI player grows by its own step, so the fights differ.
        u.insert(QStringLiteral("attack"), rec::attack(r) + (for_round + player) / 3);
        // In round 4, seat 2 gets +2 attack and +3 health, while seat 3 gets +2 and +2.
        u.insert(QStringLiteral("health"), rec::health(r) + (for_round + player % 3) / 2);
        board.append(u);
    }
    return board;
}

QVariantList LoopbackReferee::standings(const QStringList& placed_later) const
{
    QVariantList rows;
    for (int i = 0; i < players.size(); ++i) {
        const Player& p = players.at(i);
        // A player knocked out this round gets its place from its own
        // elimination message, which follows.
        QVariantMap row{{QStringLiteral("name"), p.name},
                        {QStringLiteral("health"), p.health},
                        {QStringLiteral("alive"), p.alive},
                        {QStringLiteral("placement"), placed_later.contains(p.name) ? 0 : p.placement}};
        if (i == 0)
            row.insert(QStringLiteral("isYou"), true);
        rows.append(row);
    }
    return rows;
}

void LoopbackReferee::start_round()
{
    // Raised first, because the boards, the Scrap and the message check below all use the new
    // number.
    ++round;
    for (int i = 1; i < players.size(); ++i)
        players[i].board = ai_board(i, round);
    // Scrap is 3 in round 1, grows by one each round and stays at 10 from round 8.
    QVariantMap frame{{kType, QStringLiteral("round_start")},
                      {QStringLiteral("round"), round},
                      {QStringLiteral("scrap"), std::min(2 + round, 10)},
                      {QStringLiteral("shop"), shop_for(_human_level)}};
    if (_options.mode == QLatin1String("rumble"))
        frame.insert(QStringLiteral("standings"), standings());
    out(frame);
    // Follows the round_start frame, and is left out while nothing has been bought.
    if (!owned_artifacts.isEmpty())
        send_artifacts_state();
    if (_options.message_round == round)
        out({{kType, QStringLiteral("direct_message")},
             {QStringLiteral("from_id"), QStringLiteral("4242")},
             {QStringLiteral("from_name"), players.value(1).name},
             {QStringLiteral("text"), QStringLiteral("Good luck out there! I have been saving Scrap for a tier five unit.")},
             {QStringLiteral("timestamp"), QStringLiteral("2026-12-31T10:00:00Z")}});
}

void LoopbackReferee::eliminate_dead(QStringList* newly_out)
{
    // Counts the players who survive this round. Those who have just dropped to 0 health still
    // have `alive` set, so health is tested as well.
    int alive = 0;
    for (const Player& p : players)
        alive += p.alive && p.health > 0 ? 1 : 0;
    // Players knocked out in the same round take the places below the living
    // ones one each, in list order: the later-listed one is placed lower.
    int place = alive;
    for (Player& p : players) {
        // Players already out are skipped, so their places never change. If three were alive and
        // two fall together, one is left and the two get places 2 and 3.
        if (!p.alive || p.health > 0)
            continue;
        p.alive = false;
        p.placement = ++place;
        newly_out->append(p.name);
    }
}

void LoopbackReferee::resolve_round()
{
    const bool rumble = _options.mode == QLatin1String("rumble");
    // The human's opponent: the next living AI player in turn.
    int opp = 0;
    // Searches the seats after the human's, going round from `_next_opponent`: with eight players
    // and a start of 6 it tries 6, 7, 1 and so on. The match ends once one player is left, so
    // while rounds go on there is a living opponent to find.
    for (int k = 0; k < players.size() && opp == 0; ++k) {
        const int i = 1 + (_next_opponent - 1 + k) % (int(players.size()) - 1);
        if (players.at(i).alive)
            opp = i;
    }
    // The next search starts one seat further on, and after the last seat goes back to 1. Seat 0
    // is the human and is never an opponent.
    _next_opponent = opp + 1 > int(players.size()) - 1 ? 1 : opp + 1;
    Player& me = players[0];
    Player& them = players[opp];
    // The human is side a, so a winner of "a" below means that the human won.
    const Fight fight = resolve(fighters(me.board, QStringLiteral("a")), fighters(them.board, QStringLiteral("b")));
    // The surviving tiers plus a share that grows with the round: a fight worth 5 with
    // `damage_per_round` at 1 costs 8 health in round 3. A draw costs nothing, not even the
    // round's share.
    const int damage = fight.winner == QLatin1String("draw") ? 0 : fight.damage + _options.damage_per_round * round;
    if (fight.winner == QLatin1String("a"))
        them.health = std::max(0, them.health - damage);
    else if (fight.winner == QLatin1String("b"))
        me.health = std::max(0, me.health - damage);
    out({{kType, QStringLiteral("combat_result")},
         {QStringLiteral("winner"), fight.winner},
         {QStringLiteral("damage"), damage},
         {QStringLiteral("opponent_name"), them.name},
         {QStringLiteral("opponent_board"), them.board},
         {QStringLiteral("replay_events"), fight.events},
         {QStringLiteral("your_board"), QVariantList()},
         {QStringLiteral("scrap_bonus"), fight.winner == QLatin1String("a") ? 2 : 0}});

    // The other pairs fight by board strength.
    if (rumble) {
        QList<int> rest;
        for (int i = 1; i < players.size(); ++i)
            if (i != opp && players.at(i).alive)
                rest.append(i);
        // Neighbours in the list of remaining players are paired; with an odd number the last one
        // does not fight this round.
        for (qsizetype k = 0; k + 1 < rest.size(); k += 2) {
            Player& x = players[rest.at(k)];
            Player& y = players[rest.at(k + 1)];
            auto strength = [](const Player& p) {
                int s = 0;
                for (const QVariant& v : p.board)
                    s += rec::attack(v.toMap()) + rec::health(v.toMap());
                return s;
            };
            // The seat number times the round is added so that equal boards still give a loser. In
            // round 2, seats 2 and 3 with a strength of 20 each reach 24 and 26, so seat 2 loses 8
            // health.
            const int sx = strength(x) + rest.at(k) * round;
            const int sy = strength(y) + rest.at(k + 1) * round;
            if (sx == sy)
                continue;
            Player& loser = sx > sy ? y : x;
            loser.health = std::max(0, loser.health - (4 + 2 * round));
        }
    }
    // The opponent's health here belongs to this round's opponent, who in a rumble changes from
    // round to round.
    out({{kType, QStringLiteral("health_update")},
         {QStringLiteral("your_health"), me.health},
         {QStringLiteral("opponent_health"), them.health}});

    QStringList newly_out;
    // Must run after all the fights, so that everyone who fell this round is placed together, and
    // before the standings and the check for the end, which read `alive`.
    eliminate_dead(&newly_out);
    if (rumble) {
        out({{kType, QStringLiteral("standings_update")}, {QStringLiteral("standings"), standings(newly_out)},
             {QStringLiteral("round"), round}, {QStringLiteral("eliminated"), newly_out}});
        // The human gets no elimination message; in a rumble that place travels in the game_over
        // frame.
        for (const QString& name : newly_out)
            if (name != me.name)
                for (const Player& p : players)
                    if (p.name == name)
                        out({{kType, QStringLiteral("player_eliminated")}, {QStringLiteral("name"), name},
                             {QStringLiteral("placement"), p.placement}});
    }

    int alive = 0;
    for (const Player& p : players)
        alive += p.alive ? 1 : 0;
    // The match ends as soon as the human is out, even if several opponents are still alive.
    // Otherwise the next round starts at once, without waiting for the client's acknowledgement.
    if (!me.alive || alive <= 1) {
        finish();
        return;
    }
    start_round();
}

void LoopbackReferee::finish()
{
    // Set before any frame goes out, so a board or a purchase sent in response to game_over is
    // ignored.
    game_ended = true;
    const bool rumble = _options.mode == QLatin1String("rumble");
    const Player& me = players.at(0);
    // The human's own name is the one its client signed in with.
    QString own;
    // If the client signed in more than once, the latest name counts.
    for (const QVariantMap& f : std::as_const(received))
        if (rec::get_string(f, kType) == QLatin1String("auth"))
            own = rec::get_string(f, QStringLiteral("username"));
    QString winner = me.alive ? own : QString();
    int alive = 0;
    for (const Player& p : players)
        if (p.alive) {
            ++alive;
            // With the human out, the last living player in list order is named as the winner.
            if (!me.alive)
                winner = p.name;
        }
    if (alive == 0)
        winner = QStringLiteral("Draw");
    QVariantMap frame{{kType, QStringLiteral("game_over")},
                      {QStringLiteral("winner_name"), winner},
                      {QStringLiteral("your_health"), me.health},
                      {QStringLiteral("opponent_health"), players.value(1).health},
                      {QStringLiteral("replay_url"), _options.replay_url}};
    // A living human is first; otherwise the place comes from eliminate_dead. Outside a rumble the
    // field is sent when the options ask for it.
    if (rumble || _options.duel_sends_placement)
        frame.insert(QStringLiteral("your_placement"), me.alive ? 1 : me.placement);
    out(frame);
    // Emitted after game_over has been handed to `send`, so a listener can rely on that frame
    // having gone out.
    emit match_over();
}

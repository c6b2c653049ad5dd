/*
 * Lets a test play the server for an online match and read back what the match did. The test
 * raises signals on the link, moves time with frame(), and then looks at the frames sent, the
 * screen calls and the log. BridgeFixture fills in the room's details on the link and gives the
 * link to the world before it creates the manager and opens the match.
 */
#pragma once
// A headless online match for the online driver's tests: a clean world with
// a small catalogue, a server client double that records every frame it is
// asked to send (and is "connected" to a room), a recording presenter, and
// the match controller opened online. Server messages are raised as the
// double's signals, exactly as the real client raises them.

#include "core/base/frame_tick.h"
#include "core/base/signal_bus.h"
#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/match_screen/combat_engine.h"
#include "core/match_screen/game_manager.h"
#include "core/match_screen/match_presenter.h"
#include "core/online/network_link.h"
#include "core/online/online_bridge.h"
#include "core/ports.h"
#include "support/test_world.h"

#include <QJsonDocument>
#include <memory>

// A server client in a room that records the frames it sends.
struct RecordingLink : NetworkLink
{
    explicit RecordingLink(World* w) : NetworkLink(w) {}
    QList<QVariantMap> sent;
    bool send_json(const QVariantMap& m) override
    {
        // Without a connection the base class decides what happens, so a test that clears
        // `ws_connected` gets the real offline behaviour and nothing is recorded here.
        if (!ws_connected)
            return NetworkLink::send_json(m);
        sent.append(m);
        return true;
    }
    // Returns copies in sending order. The type must match exactly, and a frame without one counts
    // as having an empty type.
    QList<QVariantMap> sent_of(const QString& type) const
    {
        QList<QVariantMap> out;
        for (const QVariantMap& m : sent)
            if (m.value(QStringLiteral("type")).toString() == type)
                out.append(m);
        return out;
    }
};

// Puts the calls into one list of "kind:detail" texts, so their order can be checked across kinds.
// The newest waiting text is also kept by itself.
struct OnlineScreen : MatchPresenter
{
    QStringList calls;
    QString waiting;
    void show_round_banner(const QString& text) override { calls.append(QStringLiteral("banner:") + text); }
    void set_waiting_text(const QString& text) override
    {
        waiting = text;
        calls.append(QStringLiteral("waiting:") + text);
    }
    void show_elimination_toast(const QString& text) override { calls.append(QStringLiteral("toast:") + text); }
    void show_message_toast(const QString& text) override { calls.append(QStringLiteral("message:") + text); }
    void show_sandbox_banner() override { calls.append(QStringLiteral("sandbox")); }
    // A truth value is written as a number, so true gives "replays:1" and false "replays:0".
    void set_replays_button_visible(bool on) override { calls.append(QStringLiteral("replays:%1").arg(on)); }
    void clear_stale_overlays() override { calls.append(QStringLiteral("clear_overlays")); }
    void show_combat_overlay(const QString& title, const QString& subtitle, const QString&, double hold) override
    {
        // Title "Win", subtitle "by 5" and hold 1.5 give "overlay:Win|by 5|1.5". The third text is
        // not recorded.
        calls.append(QStringLiteral("overlay:%1|%2|%3").arg(title, subtitle).arg(hold));
    }
    void show_game_over_overlay(const QString& headline, const QString&, const QString& text) override
    {
        calls.append(QStringLiteral("game_over:") + headline + QLatin1Char('|') + text);
    }
    void show_opponent_zone(bool visible) override { calls.append(QStringLiteral("opponent_zone:%1").arg(visible)); }
    void show_shop_rows() override { calls.append(QStringLiteral("shop_rows")); }
    // Picks out one kind of call, such as "toast:", and keeps the order in which the calls came.
    QStringList of(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                out.append(c);
        return out;
    }
};

// A negative value leaves its key out of the record, while 0 is a real value and is kept: an
// attack of 0 with no health given yields the id and "attack" alone.
inline QVariantMap server_unit(const QString& id, int attack = -1, int health = -1)
{
    QVariantMap r{{QStringLiteral("id"), id}};
    if (attack >= 0)
        r.insert(QStringLiteral("attack"), attack);
    if (health >= 0)
        r.insert(QStringLiteral("health"), health);
    return r;
}

// Text that does not parse, or whose top level is not an array, gives an empty list and no error,
// so a typing slip in a test's JSON looks like an empty message.
inline QVariantList json_list(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).toVariant().toList();
}

// The same for an object at the top level; an array here gives an empty map.
inline QVariantMap json_map(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap();
}

// Owns the world, link, screen and manager of one online match. With `open` false the match is
// left unopened, so a test can still change the link or the world.
struct BridgeFixture
{
    // `mode` "duel" or "rumble"; `room_names` the other players the room knows.
    explicit BridgeFixture(const QString& mode = QStringLiteral("duel"), const QStringList& room_names = {},
                           const QVariantList& standings = {}, bool open = true)
        : t(77), link(t.world)
    {
        t.w().database->store(make_card_file({{QStringLiteral("rig_100"), QStringLiteral("Rigs"), 1},
                                              {QStringLiteral("rig_200"), QStringLiteral("Rigs"), 2},
                                              {QStringLiteral("feral_100"), QStringLiteral("The Pack"), 1}},
                                             {QStringLiteral("spell_001")}, {QStringLiteral("token_001")}));
        // This makes send_json() record frames instead of passing them to the base class.
        link.ws_connected = true;
        link.current_room_code = QStringLiteral("ROOM42");
        link.current_mode = mode;
        link.local_username = QStringLiteral("Ana");
        link.room_player_names = room_names;
        link.last_round_standings = standings;
        t.w().network = &link;
        // Listening starts before the match opens, so the opening's own lines are in the log.
        QObject::connect(t.w().bus, &SignalBus::combat_log_message, [this](const QString& s) { log.append(s); });
        gm = std::make_unique<GameManager>(t.world);
        gm->set_presenter(&screen);
        if (open)
            gm->open_match();
    }
    ~BridgeFixture()
    {
        // The order matters: the manager goes while the world still has its link, and the world's
        // pointer is cleared before the link itself is destroyed with the members.
        gm->set_presenter(nullptr);
        gm.reset();
        t.w().network = nullptr;
    }

    OnlineBridge* bridge() const { return gm->online_bridge; }
    MatchManager* match() { return t.w().match; }
    PlayerState* player(int id) { return match()->get_player(id); }
    // One frame, `ms` after the last one.
    void frame(qint64 ms = 16)
    {
        // Time moves first, so handlers run by the tick see the new time.
        t.clock.advance(ms);
        t.w().frames->tick(ms / 1000.0);
    }
    // Frames until the fight countdown has ended (and, on the instant pacer,
    // the whole combat has been shown).
    void run_countdown()
    {
        // Stops as soon as the countdown flag clears. The limit of four one-second frames keeps a
        // countdown that never ends from hanging the test; the call then simply returns, so the
        // test must check the outcome itself.
        for (int i = 0; i < 4 && gm->combat_countdown_active; ++i)
            frame(1000);
    }
    // Raises the signal on the link itself; directly connected handlers have finished when this
    // returns.
    void round_start(int round, int scrap, const QVariantList& shop = {})
    {
        emit link.round_started(round, scrap, shop);
    }
    QStringList shop_ids() const
    {
        QStringList out;
        for (Card* c : gm->shop_container->cards())
            out.append(c->card_id);
        return out;
    }
    // Uses the current values: a unit named X with attack 2 and health 3 reads "X 2/3".
    QStringList board_names(const Zone* z) const
    {
        QStringList out;
        for (MinionCard* u : z->units())
            out.append(u->card_name + QLatin1Char(' ') + QString::number(u->current_attack) + QLatin1Char('/')
                       + QString::number(u->current_health));
        return out;
    }
    // Gives the first place of the line, or -1 when it was not logged. When comparing two places,
    // check for -1 too, since a missing line would seem to come first.
    qsizetype index_of_line(const QString& line) const { return log.indexOf(line); }
    // Compares whole lines; part of a line does not count.
    bool logged(const QString& line) const { return log.contains(line); }

    // Members are destroyed from the last to the first, so the world outlives the link that was
    // built on it.
    TestWorld t;
    RecordingLink link;
    OnlineScreen screen;
    QStringList log;
    std::unique_ptr<GameManager> gm;
};

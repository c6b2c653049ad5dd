/*
 * Plays an online match on the local match screen from the server's messages. A round start opens
 * the shop, submit_board_to_server() sends the board, a combat result starts a countdown, and
 * start_online_combat() and end_online_combat() show the fight and settle the board. Messages that
 * arrive while _holding() is true are stored in the pending_ fields and applied after the fight.
 * The multi-step flows are coroutines; after a wait they check that the bridge still exists,
 * several also that a generation counter is unchanged, and stop otherwise. The two skip methods
 * settle an interrupted fight without playing it.
 */
#include "core/online/online_bridge.h"

#include "core/match_screen/mobile_layout_manager.h"
#include "core/base/pacer.h"
#include "core/base/signal_bus.h"
#include "core/cards/artifact_card.h"
#include "core/cards/brew_system.h"
#include "core/cards/card.h"
#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/match_screen/combat_engine.h"
#include "core/match_screen/game_manager.h"
#include "core/match_screen/match_presenter.h"
#include "core/match_screen/shop_manager.h"
#include "core/online/network_link.h"
#include "core/ports.h"
#include "core/world.h"

#include <algorithm>

namespace {

using ovn::Channel;

constexpr double FRAME_SECONDS = 1.0 / 60.0;

// Waits about one frame in unscaled time. Other code runs meanwhile, so a caller must check its
// guards again afterwards.
QCoro::Task<> wait_frame(World* w)
{
    co_await w->pacer->wait(FRAME_SECONDS, Pacer::Scale::Unscaled, QStringLiteral("frame"));
}

QString text_of(const QVariantMap& m, const char* key, const QString& fallback = {})
{
    return rec::get_string(m, QString::fromLatin1(key), fallback);
}

int int_of(const QVariantMap& m, const char* key, int fallback = 0)
{
    return rec::get_int(m, QString::fromLatin1(key), fallback);
}

// The name this client signs in with (the auth frame's `username`).
QString auth_name(const NetworkLink* n)
{
    // The first match wins: a username, else an empty string when there is an account id, else
    // "Player" with a token and "LocalPlayer" without. _apply_game_over() compares the result with
    // the winner's name, so it must stay equal to what the auth frame sends.
    if (!n->local_username.isEmpty())
        return n->local_username;
    if (!n->local_discord_id.isEmpty())
        return QString();
    return n->auth_token.isEmpty() ? QStringLiteral("LocalPlayer") : QStringLiteral("Player");
}

} // namespace

OnlineBridge::OnlineBridge(GameManager* gm_) : QObject(nullptr), gm(gm_)
{
    setObjectName(QStringLiteral("OnlineBridge"));
    // The controller's reference is set before the bridge joins it.
    setParent(gm_);
}

NetworkLink* OnlineBridge::net() const { return gm->world()->network; }

// True from the arrival of a combat result until the fight is settled, countdown included.
bool OnlineBridge::_holding() const { return combat_in_progress || gm->combat_countdown_active; }

// ---------------------------------------------------------------------------
// Round start and the shop

void OnlineBridge::on_network_round_started(int round_num, int scrap, const QVariantList& shop_data)
{
    const QVariantMap round{{QStringLiteral("round"), round_num},
                            {QStringLiteral("scrap"), scrap},
                            {QStringLiteral("shop"), shop_data}};
    if (_holding()) {
        // One round is kept: a second start during the same fight replaces the first. It opens in
        // _run_end_combat() or in one of the skip methods.
        pending_next_round = round;
        return;
    }
    // A round start held for the pause after a combat is overtaken by this one.
    pending_next_round.clear();
    start_shop_phase_online(round_num, scrap, shop_data);
}

void OnlineBridge::start_shop_phase_online(int round_num, int scrap, const QVariantList& shop_data)
{
    // Raising the counter makes an earlier start that is still waiting stop at its next check, so
    // two starts cannot both open the shop.
    _run_shop_start(QPointer<OnlineBridge>(this), round_num, scrap, shop_data, ++_shop_start_gen);
}

// Takes the bridge as a guarded pointer and the cards by value, because both are needed after
// waits, when the caller's own list may be gone. Once `self` is null the controller, its parent,
// may be gone too, so each check comes before `gm` is used again.
QCoro::Task<> OnlineBridge::_run_shop_start(QPointer<OnlineBridge> self, int round_num, int scrap, QVariantList shop,
                                            int generation)
{
    GameManager* gm = self->gm;
    World* w = gm->world();
    MatchManager* match = w->match;

    // 1-3. The server's round and wallet; the client's upgrade discount and
    // round-start card effects on top.
    self->online_round_num = round_num;
    match->current_round = round_num;
    // Set before the round-start effects run, so that what they change stays on top of the
    // server's number.
    gm->current_scrap = gm->max_scrap = scrap;
    self->waiting_for_server = false;
    // The upgrade gets one scrap cheaper per round below level 6 and stops at zero: 5 becomes 4, 0
    // stays 0.
    if (gm->workshop_level < 6)
        gm->upgrade_cost = std::max(gm->upgrade_cost - 1, 0);
    gm->shop_manager->_apply_round_start_effects();

    // 4. Rumble standings that name more players than the match knows.
    if (gm->is_rumble && self->net()) {
        const QVariantList standings = self->net()->last_round_standings;
        if (!standings.isEmpty()) {
            bool rebuild = false;
            // With 2 players known and 8 in the standings, the match is filled from them and the
            // panel is rebuilt; otherwise the panel is refreshed without a rebuild.
            if (match->players.size() < standings.size()) {
                gm->_populate_from_standings(standings);
                rebuild = true;
            }
            self->_refresh_standings_panel(rebuild);
        }
    }

    // 5. The shop row: a frozen shop keeps its cards.
    Zone* row = gm->shop_container;
    if (gm->is_shop_frozen) {
        gm->is_shop_frozen = false;
        gm->hud.freeze_text = QStringLiteral("Freeze");
        gm->shop_manager->_apply_shop_freeze_visual(false);
        ovn::line(QStringLiteral("[Shop] Round %1: Unfreezing shop (keeping %2 frozen cards)").arg(round_num).arg(row->size()),
                  Channel::Stdout);
    } else {
        const int removed = row->size();
        co_await self->_refill_row(row, shop);
        // The refill's own result is not looked at: when a shop update overtakes it, the newer
        // cards belong in the row, and the round must still open.
        if (!self || self->_shop_start_gen != generation)
            co_return;
        ovn::line(QStringLiteral("[Shop] Round %1: Cleared %2 old cards, spawned %3 new cards from server")
                      .arg(round_num)
                      .arg(removed)
                      .arg(shop.size()),
                  Channel::Stdout);
    }

    // 6, 7.
    gm->current_state = GameState::SHOP_PHASE;
    self->_clear_waiting_label();
    if (gm->hud.opponent_board_visible) {
        gm->combat_presenter()->show_opponent_zone(false);
        co_await w->pacer->wait(0.2, Pacer::Scale::Unscaled, QStringLiteral("opponent_fade"));
        if (!self || self->_shop_start_gen != generation)
            co_return;
    }

    // 8-10.
    gm->_set_shop_controls_visible(true);
    gm->hud.fight_enabled = true;
    gm->hud.fight_text = QStringLiteral("FIGHT!");
    gm->presenter()->show_shop_rows();
    gm->set_phase_background(QStringLiteral("shop"));
    gm->_start_shop_timer();
    match->generate_pairings();
    gm->update_ui();

    // 11-13.
    ovn::line(QStringLiteral("[Round ") + QString::number(round_num) + QStringLiteral("] Shop Phase — ")
                  + QString::number(scrap) + QStringLiteral(" Scrap"),
              Channel::Both);
    gm->presenter()->show_round_banner(QStringLiteral("Round ") + QString::number(round_num));
    // The acknowledgement comes last, so a start that was overtaken returns above and sends none.
    if (self->net())
        self->net()->send_round_ack(round_num);
}

// Replaces the cards of a row and reports whether this call finished the job. False means that a
// later refill of the same row took over or the bridge is gone, and the caller must then leave the
// row alone. The counters are kept per row, so refills of different rows do not cancel each other.
QCoro::Task<bool> OnlineBridge::_refill_row(Zone* row, QVariantList records)
{
    QPointer<OnlineBridge> self(this);
    const int generation = ++_fill_gen[row];
    const QList<Card*> old = row->cards();
    for (Card* c : old)
        row->remove_and_free(c);
    co_await wait_frame(gm->world());
    // If refill 4 waits here while refill 5 starts, 4 wakes to find the counter at 5 and spawns
    // nothing; without this check the row would hold both sets of cards.
    if (!self || self->_fill_gen.value(row) != generation)
        co_return false;
    for (const QVariant& r : std::as_const(records))
        self->_spawn_card_from_server_data(r.toMap(), row);
    co_return true;
}

// Makes one card and puts it into the container, or returns null when the record cannot be used
// there. Artifacts and spells are recognised by id prefix or by type, and whatever is neither is
// treated as a unit. They mix the two sources differently: an artifact keeps the server's values,
// a known spell takes the catalogue's record whole, and a unit takes five named values from the
// server.
Card* OnlineBridge::_spawn_card_from_server_data(const QVariantMap& card_data, Zone* container)
{
    World* w = gm->world();
    const QString id = rec::id(card_data);
    const QString type = text_of(card_data, "type");
    if (id.isEmpty()) {
        // Nothing can be made from a record that names no card.
        w->log.warn(QStringLiteral("OnlineBridge: server card without an id skipped"));
        return nullptr;
    }
    if (id.startsWith(QStringLiteral("art_")) || type == QLatin1String("artifact")) {
        // An offer belongs in the shop row: on a board it would be a card
        // that buys when clicked and fills a unit's place.
        if (container != gm->shop_container) {
            w->log.warn(QStringLiteral("OnlineBridge: artifact outside the shop skipped: ") + id);
            return nullptr;
        }
        // The server's record, completed from the catalogue's: its own
        // values win.
        CardRecord data = card_data;
        const CardRecord known = w->database->get_artifact_by_id(id);
        for (auto it = known.cbegin(); it != known.cend(); ++it)
            if (!data.contains(it.key()))
                data.insert(it.key(), it.value());
        auto* offer = new ArtifactCard;
        offer->setup_from_data(data);
        scale_new_card(gm, offer);
        container->insert(offer);
        return offer;
    }
    if (id.startsWith(QStringLiteral("spell_")) || id.startsWith(QStringLiteral("brew_")) || type == QLatin1String("spell")) {
        const CardRecord known = w->database->get_card_by_id(id);
        auto* spell = new SpellCard;
        spell->setup_from_data(known.isEmpty() ? card_data : known);
        scale_new_card(gm, spell);
        container->insert(spell);
        return spell;
    }
    // A unit: the catalogue's card with the server's numbers and keywords.
    CardRecord data = w->database->get_card_by_id(id);
    if (data.isEmpty()) {
        data = card_data;
    } else {
        // Just these five keys are taken over; the rest stays the catalogue's. A catalogue 2/3
        // with a server attack of 4 and no health becomes 4/3.
        for (const char* key : {"attack", "health", "keywords", "ability_text", "effects"}) {
            const QString k = QString::fromLatin1(key);
            if (card_data.contains(k))
                data.insert(k, card_data.value(k));
        }
    }
    return gm->spawn_card_in_container(data, container);
}

void OnlineBridge::on_network_shop_updated(const QVariantList& shop_data)
{
    _run_shop_refresh(QPointer<OnlineBridge>(this), shop_data);
}

QCoro::Task<> OnlineBridge::_run_shop_refresh(QPointer<OnlineBridge> self, QVariantList shop)
{
    // An overtaken refill skips the update and leaves it to the one that replaced it.
    const bool filled = co_await self->_refill_row(self->gm->shop_container, shop);
    if (self && filled)
        self->gm->update_ui();
}

// ---------------------------------------------------------------------------
// Board submission and the waiting text

QVariantList OnlineBridge::_board_records() const
{
    // Attack and health are the current values, so this must run after the auras are recalculated
    // in submit_board_to_server(). Effects and ability text come from original_data instead.
    QVariantList board;
    for (MinionCard* u : gm->player_board->units()) {
        QVariantMap r{{QStringLiteral("id"), u->card_id},
                      {QStringLiteral("name"), u->card_name},
                      {QStringLiteral("attack"), u->current_attack},
                      {QStringLiteral("health"), u->current_health},
                      {QStringLiteral("tier"), u->tier},
                      {QStringLiteral("faction"), u->faction},
                      {QStringLiteral("keywords"), QVariant(u->keywords)},
                      {QStringLiteral("effects"), rec::get_list(u->original_data, QStringLiteral("effects"))},
                      {QStringLiteral("ability_text"), rec::ability_text(u->original_data)}};
        if (u->_jumper_cables_plating)
            r.insert(QStringLiteral("temp_plating"), true);
        board.append(r);
    }
    return board;
}

// Ends the shop phase and sends the board. The order matters: auras and the turn-ending signal may
// change units, so the records are built after them.
void OnlineBridge::submit_board_to_server()
{
    World* w = gm->world();
    // 1-3. Auras, the end of the turn and brews, as before a local fight.
    gm->recalculate_auras(gm->player_board);
    emit w->bus->turn_ending();
    for (const CardRecord& brew : BrewSystem::generate_brews_for_board(gm->player_board->cards())) {
        const QString name = rec::get_string(brew, QStringLiteral("name"), QStringLiteral("???"));
        // Read before the spawn, which can take the last slot: with one slot free, the first brew
        // is kept and the second is discarded.
        const bool hand_full = gm->hand_area->size() >= GameManager::MAX_HAND_SIZE;
        gm->_spawn_brew_in_hand(brew);
        // A full hand discards the brew; the line says so instead of claiming it.
        ovn::line(QStringLiteral("[Brew] ") + name
                      + (hand_full ? QStringLiteral(" discarded — hand full!") : QStringLiteral(" brewed!")),
                  Channel::Both);
    }
    // 4.
    if (net())
        net()->submit_board(_board_records());
    // 5.
    waiting_for_server = true;
    gm->shop_deadline_msec = 0;
    gm->shop_timer = 0.0;
    gm->_reset_fight_button_style();
    gm->hud.fight_enabled = false;
    gm->hud.fight_text = QStringLiteral("Waiting...");
    // 6. The combat layout, the Fight button still showing.
    gm->set_phase_background(QStringLiteral("combat"));
    gm->hud.shop_controls_visible = false;
    gm->hud.fight_visible = true;
    gm->hud.opponent_board_visible = true;
    gm->hide_card_tooltip();
    gm->combat_presenter()->set_combat_layout(true);
    gm->combat_presenter()->show_opponent_zone(true);
    _show_waiting_label();
    gm->presenter()->hud_changed();
}

void OnlineBridge::_show_waiting_label()
{
    waiting_label = QStringLiteral("Waiting for opponents...");
    gm->presenter()->set_waiting_text(waiting_label);
}

void OnlineBridge::_update_waiting_label(const QString& text)
{
    // An empty label means none is shown, and a late message must not bring one back after the
    // shop or a fight has cleared it.
    if (waiting_label.isEmpty())
        return;
    waiting_label = text;
    gm->presenter()->set_waiting_text(waiting_label);
}

void OnlineBridge::_clear_waiting_label()
{
    if (waiting_label.isEmpty())
        return;
    waiting_label.clear();
    gm->presenter()->set_waiting_text(QString());
}

void OnlineBridge::on_network_opponent_ready()
{
    if (waiting_for_server)
        _update_waiting_label(QStringLiteral("Opponent ready! Waiting for server..."));
}

void OnlineBridge::on_network_player_left(const QString& player_name)
{
    ovn::line(player_name + QStringLiteral(" disconnected!"), Channel::Both);
}

void OnlineBridge::on_connection_lost()
{
    ovn::line(QStringLiteral("[NetworkManager] Connection lost"), Channel::Both);
    // Prefers the waiting label, then the Fight button's text, and otherwise leaves it at the log
    // line. The stored messages and a fight in progress are not touched.
    if (!waiting_label.isEmpty())
        _update_waiting_label(QStringLiteral("Connection lost"));
    else if (waiting_for_server)
        gm->hud.fight_text = QStringLiteral("Connection lost");
    gm->presenter()->hud_changed();
}

// ---------------------------------------------------------------------------
// The combat

void OnlineBridge::on_network_combat_result(const QVariantMap& result)
{
    // During the countdown a second result is still accepted: it replaces the first and the
    // countdown starts again. Once the countdown is over, a new result is refused until the fight
    // is settled.
    if (combat_in_progress && !gm->combat_countdown_active) {
        // The boards are already in play; replaying over them would show a
        // fight on units the first one has killed.
        gm->world()->log.warn(QStringLiteral("OnlineBridge: combat result during a combat ignored"));
        return;
    }
    server_combat_result = result;
    online_opponent_board.clear();
    for (const QVariant& r : rec::get_list(result, QStringLiteral("opponent_board")))
        online_opponent_board.append(r.toMap());
    replay_events = rec::get_list(result, QStringLiteral("replay_events"));
    waiting_for_server = false;
    combat_in_progress = true;
    // Snapshots left in the engine belong to an earlier fight until _run_start_combat() takes new
    // ones; _rebuild_player_board() relies on this flag to tell them apart.
    _snapshots_taken = false;
    _clear_waiting_label();
    // The end is stored in milliseconds of real time beside the seconds left; a countdown of 3.0 s
    // would add 3000 ms.
    gm->combat_deadline_msec = gm->_get_real_time_msec() + qint64(GameManager::COMBAT_COUNTDOWN_TIME * 1000.0);
    gm->combat_countdown = GameManager::COMBAT_COUNTDOWN_TIME;
    gm->combat_countdown_active = true;
}

void OnlineBridge::start_online_combat()
{
    _run_start_combat(QPointer<OnlineBridge>(this), gm->_combat_gen);
}

// Sets up the board and the overlay, takes the snapshots and starts the engine. Up to the
// snapshots _snapshots_taken stays false, so a skip during these waits keeps the player's board as
// it stands unless the server sent one.
QCoro::Task<> OnlineBridge::_run_start_combat(QPointer<OnlineBridge> self, int generation)
{
    GameManager* gm = self->gm;
    World* w = gm->world();
    CombatEngine* engine = gm->combat_engine;
    const QString opponent = text_of(self->server_combat_result, "opponent_name", QStringLiteral("Opponent"));

    // 2-5.
    gm->current_state = GameState::COMBAT_PHASE;
    ovn::line(QStringLiteral("--- COMBAT vs ") + opponent + QStringLiteral(" ---"), Channel::Both);
    emit w->bus->combat_started();
    gm->shop_manager->_apply_shop_freeze_visual(false);
    gm->_set_shop_controls_visible(false);
    // The fight begins: a pinned tooltip goes too, as offline.
    gm->hide_card_tooltip_unpinned();
    gm->combat_presenter()->set_combat_layout(true);
    gm->combat_presenter()->show_opponent_zone(true);
    gm->set_phase_background(QStringLiteral("combat"));
    gm->update_ui();

    // 6, 7. The opponent's board from the result.
    gm->opponent_board->clear();
    co_await wait_frame(w);
    if (!self || gm->_combat_gen != generation)
        co_return;
    for (const CardRecord& r : std::as_const(self->online_opponent_board))
        self->_spawn_card_from_server_data(r, gm->opponent_board);

    // 8, 9.
    gm->recalculate_auras(gm->player_board);
    gm->recalculate_auras(gm->opponent_board);
    gm->combat_presenter()->log_board_states();

    // 10. The VS overlay: 0.3 s in, 1.5 s, 0.3 s out.
    QString their_health = QStringLiteral("?");
    // The first other player with the opponent's name supplies the health; id 0 is the player at
    // this screen. Without a match the overlay shows "?".
    for (const PlayerPtr& p : w->match->players)
        if (p->player_id != 0 && p->player_name == opponent) {
            their_health = QString::number(p->health);
            break;
        }
    gm->combat_presenter()->show_combat_overlay(QStringLiteral("VS ") + opponent,
                                                QStringLiteral("You: ") + QString::number(self->online_health)
                                                    + QStringLiteral(" HP  |  ") + opponent + QStringLiteral(": ")
                                                    + their_health + QStringLiteral(" HP"),
                                                QStringLiteral("#E6CC99"), 1.5);
    co_await w->pacer->wait(2.1, Pacer::Scale::Unscaled, QStringLiteral("vs_overlay"));
    if (!self || gm->_combat_gen != generation)
        co_return;

    // 11, 12.
    engine->is_player_turn_to_attack = true;
    engine->current_attacker_index = 0;
    engine->combat_iteration = 0;
    engine->player_board_snapshot.clear();
    for (MinionCard* u : gm->player_board->units()) {
        // Temporary units get no snapshot and are not brought back from the list after the fight.
        // With units A, T (temporary) and B the indices are 0, -1 and 1, so an index is a place in
        // the snapshot list, not on the board.
        if (u->is_temporary) {
            u->_snapshot_index = -1;
            continue;
        }
        u->_snapshot_index = int(engine->player_board_snapshot.size());
        engine->player_board_snapshot.append(u->get_combat_snapshot());
    }
    self->_snapshots_taken = true;

    // 14. What the events change before their first wait reaches the snapshots.
    engine->on_first_wait = [self, gm, engine] {
        // If the engine calls this after a skip has settled the fight, the flag keeps it from
        // rewriting the snapshots.
        if (!self || !self->combat_in_progress)
            return;
        for (MinionCard* u : gm->player_board->units()) {
            const int i = u->_snapshot_index;
            // A unit that has already fallen keeps the entry from before the fight. The range test
            // leaves out units whose index has no entry in the list.
            if (u->current_health > 0 && !u->is_temporary && i >= 0 && i < engine->player_board_snapshot.size())
                engine->player_board_snapshot[i] = u->get_combat_snapshot();
        }
    };
    // 13. Not waited for: the engine calls end_online_combat at its end.
    if (!self->replay_events.isEmpty())
        engine->play_replay(self->replay_events, gm->player_board, gm->opponent_board);
    else
        engine->trigger_all_surges();
}

QString OnlineBridge::_result_kind() const
{
    // "a" is this client's side and "b" the opponent's; a missing or other value counts as a draw.
    const QString winner = text_of(server_combat_result, "winner", QStringLiteral("draw"));
    if (winner == QLatin1String("a"))
        return QStringLiteral("win");
    if (winner == QLatin1String("b"))
        return QStringLiteral("loss");
    return QStringLiteral("draw");
}

void OnlineBridge::end_online_combat()
{
    _run_end_combat(QPointer<OnlineBridge>(this), gm->_combat_gen);
}

// Settles a finished fight: result overlay, snapshots, rebuilt board, bonus, then the held
// messages and the held round. The messages are applied before the round opens, so that a game
// over among them can stop it.
QCoro::Task<> OnlineBridge::_run_end_combat(QPointer<OnlineBridge> self, int generation)
{
    GameManager* gm = self->gm;
    World* w = gm->world();
    CombatEngine* engine = gm->combat_engine;
    // Taken off first, so a late call cannot overwrite the entries settled below.
    engine->on_first_wait = nullptr;

    // 2, 3.
    const QString kind = self->_result_kind();
    const QString d = QString::number(int_of(self->server_combat_result, "damage", 0));
    if (kind == QLatin1String("win")) {
        ovn::line(QStringLiteral("--- YOU WIN! Dealt ") + d + QStringLiteral(" damage. ---"), Channel::Both);
        gm->combat_presenter()->show_combat_overlay(QStringLiteral("VICTORY"), QStringLiteral("Dealt ") + d
                                                        + QStringLiteral(" damage"),
                                                    QStringLiteral("#FFD94D"), 2.0);
    } else if (kind == QLatin1String("loss")) {
        ovn::line(QStringLiteral("--- YOU LOSE! Took ") + d + QStringLiteral(" damage. ---"), Channel::Both);
        gm->combat_presenter()->show_combat_overlay(QStringLiteral("DEFEAT"), QStringLiteral("Took ") + d
                                                        + QStringLiteral(" damage"),
                                                    QStringLiteral("#FF4D40"), 2.0);
    } else {
        ovn::line(QStringLiteral("--- DRAW ---"), Channel::Both);
        gm->combat_presenter()->show_combat_overlay(QStringLiteral("DRAW"), QStringLiteral("No damage dealt"),
                                                    QStringLiteral("#B3B3B3"), 2.0);
    }
    // The overlay's 2.0 s plus the same 0.6 s of fading as for the VS overlay.
    co_await w->pacer->wait(2.6, Pacer::Scale::Unscaled, QStringLiteral("result_overlay"));
    if (!self || gm->_combat_gen != generation)
        co_return;

    // 4, 5.
    emit w->bus->combat_ended(kind);
    // What the fight left is carried into the snapshots by index. This has to come before the
    // boards are cleared, because the units are the source.
    for (MinionCard* u : gm->player_board->units()) {
        const int i = u->_snapshot_index;
        if (u->is_temporary || i < 0 || i >= engine->player_board_snapshot.size())
            continue;
        if (u->current_health > 0) {
            engine->player_board_snapshot[i] = u->get_combat_snapshot();
        } else {
            // A fallen unit comes back with its base numbers: raised from 3/4 to 5/6 and killed,
            // it returns as 3/4, with the keywords it had at the end. The entry's other values
            // stay as they were recorded.
            CardRecord& entry = engine->player_board_snapshot[i];
            entry.insert(QStringLiteral("attack"), u->base_attack);
            entry.insert(QStringLiteral("health"), u->base_health);
            entry.insert(QStringLiteral("keywords"), QVariant(u->keywords));
        }
    }

    // 6. Every card of the fight goes, the dying ones too.
    self->_clear_fight_cards();
    co_await wait_frame(w);
    if (!self || gm->_combat_gen != generation)
        co_return;

    // 7, 8.
    self->_rebuild_player_board();
    self->_pay_combat_bonus();

    // 9-11.
    self->combat_in_progress = false;
    // The combat flag is down already, so messages that arrive from here on are applied at once,
    // not stored.
    self->_flush_pending();
    if (self->game_over_shown)
        co_return;

    // 12. The held round opens after a short pause. It stays in its holder
    // meanwhile, so that a catch-up in the pause still finds and opens it.
    if (self->pending_next_round.isEmpty())
        co_return; // 13: the next round start opens the shop at once
    // A new round start in this pause finds nothing holding it, empties the holder and opens
    // itself; the check below then sees the empty holder and does not open a second round.
    co_await w->pacer->wait(0.5, Pacer::Scale::Unscaled, QStringLiteral("held_round"));
    if (!self || gm->_combat_gen != generation || self->pending_next_round.isEmpty() || self->game_over_shown)
        co_return;
    self->_open_held_round();
}

void OnlineBridge::_open_held_round()
{
    // The holder is emptied before the round opens, so the same round cannot be opened twice.
    const QVariantMap round = std::exchange(pending_next_round, {});
    start_shop_phase_online(int_of(round, "round", 1), int_of(round, "scrap", 3),
                            rec::get_list(round, QStringLiteral("shop")));
}

void OnlineBridge::_pay_combat_bonus()
{
    const int bonus = int_of(server_combat_result, "scrap_bonus", 0);
    if (bonus <= 0)
        return;
    gm->gain_scrap(bonus);
    ovn::line(QStringLiteral("[Scrap] Earned ") + QString::number(bonus) + QStringLiteral(" bonus scrap from combat!"),
              Channel::Both);
    gm->update_ui();
}

void OnlineBridge::_clear_fight_cards()
{
    gm->player_board->clear();
    gm->opponent_board->clear();
    gm->combat_engine->_free_dying();
}

void OnlineBridge::_rebuild_player_board()
{
    const QVariantList server_board = rec::get_list(server_combat_result, QStringLiteral("your_board"));
    // The server's board wins over the local snapshots; an empty or missing one falls back to
    // them.
    if (!server_board.isEmpty()) {
        for (const QVariant& r : server_board)
            _spawn_card_from_server_data(r.toMap(), gm->player_board);
        return;
    }
    // Only this combat's own snapshots: a list left from an earlier combat
    // would bring back a board the player no longer has.
    if (!_snapshots_taken)
        return;
    for (CardRecord& entry : gm->combat_engine->player_board_snapshot) {
        // No unit comes back dead or with a negative attack: health -2 becomes 1 and attack -1
        // becomes 0. The entry itself is changed, so the engine's list keeps the corrected
        // numbers.
        entry.insert(QStringLiteral("health"), std::max(1, rec::get_int(entry, QStringLiteral("health"), 1)));
        entry.insert(QStringLiteral("attack"), std::max(0, rec::get_int(entry, QStringLiteral("attack"), 0)));
        gm->spawn_card_in_container(entry, gm->player_board);
    }
}

// ---------------------------------------------------------------------------
// Held messages

void OnlineBridge::on_network_health_updated(int your_health, int opponent_health)
{
    if (_holding()) {
        // A newer update replaces a stored one, since the values are totals, not changes.
        pending_health_update = {{QStringLiteral("your_health"), your_health},
                                 {QStringLiteral("opponent_health"), opponent_health}};
        return;
    }
    _apply_health_update(your_health, opponent_health);
}

void OnlineBridge::on_network_standings_updated(const QVariantList& standings, int round_num,
                                                const QVariantList& eliminated)
{
    if (_holding()) {
        pending_standings = {{QStringLiteral("standings"), standings},
                             {QStringLiteral("round_num"), round_num},
                             {QStringLiteral("eliminated"), eliminated}};
        return;
    }
    _apply_standings(standings);
}

void OnlineBridge::on_network_player_eliminated(const QString& player_name, int placement)
{
    if (_holding()) {
        // Collected in a list, unlike health and standings: an elimination stands for itself, and
        // replacing a stored one would lose it.
        pending_eliminations.append(
            QVariantMap{{QStringLiteral("name"), player_name}, {QStringLiteral("placement"), placement}});
        return;
    }
    if (_apply_elimination(player_name, placement))
        _show_elimination_toast(player_name, placement);
}

void OnlineBridge::on_network_game_over(const QString& winner_name, int your_health, int opponent_health)
{
    // Copied now, because the link keeps just the last frame and the result may be applied much
    // later.
    const QVariantMap extra = net() ? net()->last_game_over_extra : QVariantMap();
    if (_holding()) {
        pending_game_over = {{QStringLiteral("winner"), winner_name},
                             {QStringLiteral("your_hp"), your_health},
                             {QStringLiteral("opp_hp"), opponent_health},
                             {QStringLiteral("extra"), extra}};
        return;
    }
    _apply_game_over(winner_name, extra);
}

void OnlineBridge::_flush_pending_health()
{
    if (pending_health_update.isEmpty())
        return;
    // Taken out of the holder before it is applied, so a second flush finds nothing.
    const QVariantMap held = std::exchange(pending_health_update, {});
    _apply_health_update(int_of(held, "your_health", online_health), int_of(held, "opponent_health", 0));
}

void OnlineBridge::_flush_pending_standings()
{
    if (pending_standings.isEmpty())
        return;
    const QVariantMap held = std::exchange(pending_standings, {});
    _apply_standings(rec::get_list(held, QStringLiteral("standings")));
}

void OnlineBridge::_flush_pending_eliminations()
{
    const QVariantList held = std::exchange(pending_eliminations, {});
    for (const QVariant& v : held) {
        const QVariantMap e = v.toMap();
        const QString name = text_of(e, "name");
        const int placement = int_of(e, "placement", 0);
        // An elimination already known gets neither a line nor a toast.
        if (!_apply_elimination(name, placement))
            continue;
        ovn::line(name + QStringLiteral(" ELIMINATED (") + GameManager::_ordinal(placement) + QStringLiteral(" place)"),
                  Channel::Both);
        _show_elimination_toast(name, placement);
    }
}

void OnlineBridge::_flush_pending_game_over()
{
    if (pending_game_over.isEmpty())
        return;
    const QVariantMap held = std::exchange(pending_game_over, {});
    _apply_game_over(text_of(held, "winner"), rec::get_map(held, QStringLiteral("extra")));
}

void OnlineBridge::_flush_pending()
{
    // The order counts. Health sets online_health and may mark the player dead, and standings and
    // eliminations change who is alive; _apply_game_over() uses both to work out a rumble
    // placement the server did not send, so it comes last.
    _flush_pending_health();
    _flush_pending_standings();
    _flush_pending_eliminations();
    _flush_pending_game_over();
}

// ---------------------------------------------------------------------------
// Applying one message

void OnlineBridge::_refresh_standings_panel(bool rebuild) { gm->presenter()->refresh_standings(rebuild); }

void OnlineBridge::_apply_health_update(int your_health, int opponent_health)
{
    MatchManager* match = gm->world()->match;
    online_health = your_health;
    // Health at or below zero marks a player dead; a positive value does not mark one alive again
    // here.
    if (PlayerState* human = match->get_human()) {
        human->health = your_health;
        if (your_health <= 0)
            human->is_alive = false;
    }
    // A rumble has several opponents, so a single opponent number cannot be assigned; their health
    // comes with the standings.
    if (!gm->is_rumble) {
        if (PlayerState* opponent = match->get_player(1)) {
            opponent->health = opponent_health;
            if (opponent_health <= 0)
                opponent->is_alive = false;
        }
    }
    gm->update_ui();
    _refresh_standings_panel(false);
}

void OnlineBridge::_apply_standings(const QVariantList& standings)
{
    MatchManager* match = gm->world()->match;
    bool rebuild = false;
    if (!standings.isEmpty() && match->players.size() < standings.size()) {
        gm->_populate_from_standings(standings);
        rebuild = true;
    }
    for (const QVariant& v : standings) {
        const QVariantMap row = v.toMap();
        PlayerState* p = nullptr;
        // The player's own row is found by its flag, the others by name with id 0 left out, so an
        // opponent who shares the player's name is not mistaken for the player.
        if (rec::get_bool(row, QStringLiteral("isYou"))) {
            p = match->get_human();
        } else {
            const QString name = text_of(row, "name");
            for (const PlayerPtr& q : match->players)
                if (q->player_id != 0 && q->player_name == name) {
                    p = q.get();
                    break;
                }
        }
        if (!p)
            continue;
        // A row without these values counts as 30 health and alive.
        p->health = int_of(row, "health", 30);
        p->is_alive = rec::get_bool(row, QStringLiteral("alive"), true);
        // A placement is written here while it is still 0, so later standings cannot change it.
        // The player's own is left out.
        if (p->player_id != 0 && !p->is_alive && p->placement == 0)
            p->placement = int_of(row, "placement", 0);
    }
    gm->update_ui();
    _refresh_standings_panel(rebuild);
}

bool OnlineBridge::_apply_elimination(const QString& name, int placement)
{
    PlayerState* p = nullptr;
    for (const PlayerPtr& q : gm->world()->match->players)
        if (q->player_name == name) {
            p = q.get();
            break;
        }
    // A name the match does not know changes no player but still returns true, so the elimination
    // is announced.
    if (p) {
        // Already dead and placed means already applied. Dead with placement 0, as after a health
        // update, is still news: the place is filled in and true returned.
        if (!p->is_alive && p->placement != 0)
            return false;
        p->is_alive = false;
        p->placement = placement;
    }
    _refresh_standings_panel(false);
    return true;
}

void OnlineBridge::_show_elimination_toast(const QString& name, int placement)
{
    gm->presenter()->show_elimination_toast(name + QStringLiteral(" eliminated! (") + GameManager::_ordinal(placement)
                                            + QStringLiteral(" place)"));
}

void OnlineBridge::_apply_game_over(const QString& winner, const QVariantMap& extra)
{
    World* w = gm->world();
    if (w->sound)
        w->sound->stop_music();
    gm->update_ui();
    const QString n = QString::number(online_round_num);
    const int given = int_of(extra, "your_placement", 0);
    QString color = QStringLiteral("#FFD94D");
    // Kept for a duel's win or draw; the other outcomes replace it.
    int placement = 1;
    if (gm->is_rumble) {
        placement = given;
        if (placement == 0) {
            int alive = 0;
            for (const PlayerPtr& p : w->match->players)
                alive += p->is_alive ? 1 : 0;
            // With 3 players still alive and the player out, the place is 3 + 1 = 4. This counts
            // on the player being marked dead already, which _apply_health_update() does at zero
            // health.
            placement = online_health > 0 ? 1 : alive + 1;
        }
        if (placement == 1) {
            game_over_title = QStringLiteral("VICTORY!");
            game_over_text = QStringLiteral("1st Place! You won in ") + n + QStringLiteral(" rounds.");
        } else {
            game_over_title = QStringLiteral("ELIMINATED");
            game_over_text = GameManager::_ordinal(placement) + QStringLiteral(" place.\nSurvived ") + n
                             + QStringLiteral(" rounds.");
            color = QStringLiteral("#FF4D40");
        }
    } else {
        // The server's placement decides when it sends one; else the winner's
        // name is compared with the name this client signed in with.
        const bool draw = winner == QLatin1String("Draw");
        // A placement of 2 is a loss whatever the names say. With no placement and no link there
        // is no name to compare, and the result is a loss.
        const bool won = !draw && (given > 0 ? given == 1 : (net() && winner == auth_name(net())));
        if (draw) {
            game_over_title = QStringLiteral("DRAW");
            game_over_text = QStringLiteral("Both players eliminated simultaneously!");
            color = QStringLiteral("#B3B3B3");
        } else if (won) {
            game_over_title = QStringLiteral("VICTORY!");
            game_over_text = QStringLiteral("You defeated your opponent in ") + n + QStringLiteral(" rounds!");
        } else {
            // `given` cannot be 1 here, since that would have counted as a win; 0 becomes second
            // place.
            placement = given > 1 ? given : 2;
            game_over_title = QStringLiteral("DEFEATED");
            game_over_text = winner + QStringLiteral(" wins after ") + n + QStringLiteral(" rounds.");
            color = QStringLiteral("#FF4D40");
        }
    }
    game_over_placement = placement;
    emit w->bus->game_won(placement);
    game_over_shown = true;
    gm->combat_presenter()->show_game_over_overlay(game_over_title, color, game_over_text);
    gm->presenter()->set_replays_button_visible(!text_of(extra, "replay_url").isEmpty());
}

// ---------------------------------------------------------------------------
// Catch-up after a long frame gap

void OnlineBridge::_log_catch_up_result()
{
    const QVariantMap& r = server_combat_result;
    const QString opponent = text_of(r, "opponent_name", QStringLiteral("Opponent"));
    const QString d = QString::number(int_of(r, "damage", 0));
    const QString kind = _result_kind();
    const QString outcome = kind == QLatin1String("win")    ? QStringLiteral("WIN (dealt ") + d + QStringLiteral(" dmg)")
                            : kind == QLatin1String("loss") ? QStringLiteral("LOSS (took ") + d + QStringLiteral(" dmg)")
                                                            : QStringLiteral("DRAW");
    ovn::line(QStringLiteral("[Catch-up] Combat vs ") + opponent + QStringLiteral(" — ") + outcome, Channel::Both);
}

bool OnlineBridge::_catch_up_has_board() const
{
    // False when there is nothing to rebuild from; clearing the board then would lose the player's
    // units, so the skip methods leave it alone.
    return !rec::get_list(server_combat_result, QStringLiteral("your_board")).isEmpty() || _snapshots_taken;
}

// Settles the fight and jumps to the held round. The caller must have a round stored in
// pending_next_round: it is opened at the end without a check, and an empty holder would open
// round 1 with 3 scrap and no cards.
void OnlineBridge::skip_to_next_round()
{
    World* w = gm->world();
    // A stored result is settled here only while its combat is still going:
    // a combat that ended has been settled already (the stored result stays
    // until the next one), and a held round can wait out its short pause, or
    // the next fight countdown, with it still stored.
    const bool had_result = combat_in_progress && !server_combat_result.isEmpty();
    // 1.
    if (had_result) {
        _log_catch_up_result();
        emit w->bus->combat_ended(_result_kind());
    } else {
        ovn::line(QStringLiteral("[Catch-up] Skipped to current round (tab was backgrounded)"), Channel::Both);
    }
    // The board comes back as a combat's end leaves it, so the units the
    // interrupted replay killed are not lost; a combat that never started
    // left the board as it was.
    if (had_result && _catch_up_has_board()) {
        _clear_fight_cards();
        _rebuild_player_board();
    }
    // 2, 3.
    combat_in_progress = false;
    // Emptied here so that a later skip finds no result and cannot settle the same fight again.
    server_combat_result.clear();
    online_opponent_board.clear();
    waiting_for_server = false;
    _clear_waiting_label();
    _flush_pending();
    // 4.
    if (game_over_shown)
        return;
    // 5, 6.
    gm->presenter()->clear_stale_overlays();
    gm->opponent_board->clear();
    gm->combat_engine->_free_dying();
    _open_held_round();
}

void OnlineBridge::skip_combat_to_result()
{
    _run_skip_to_result(QPointer<OnlineBridge>(this));
}

// Ends a fight at its result without needing a held round: it rebuilds the board, pays the bonus
// and applies the held messages, then opens the next round if one is stored or leaves the screen
// waiting for it.
QCoro::Task<> OnlineBridge::_run_skip_to_result(QPointer<OnlineBridge> self)
{
    GameManager* gm = self->gm;
    World* w = gm->world();
    // 1, 2.
    if (!self->server_combat_result.isEmpty())
        self->_log_catch_up_result();
    self->_clear_waiting_label();
    gm->presenter()->clear_stale_overlays();
    gm->opponent_board->clear();
    // 3. The board as a combat's end leaves it (kept as it stands when the
    // combat never started and the server sent none).
    if (self->_catch_up_has_board()) {
        self->_clear_fight_cards();
        co_await wait_frame(w);
        if (!self)
            co_return;
        self->_rebuild_player_board();
    } else {
        gm->combat_engine->_free_dying();
    }
    // 4.
    self->_pay_combat_bonus();
    // 5-7.
    emit w->bus->combat_ended(self->_result_kind());
    self->combat_in_progress = false;
    // The bonus and the result kind were read from the stored result above, so it must not be
    // cleared any earlier.
    self->server_combat_result.clear();
    self->_flush_pending();
    // 8.
    if (self->game_over_shown)
        co_return;
    // 9.
    if (!self->pending_next_round.isEmpty()) {
        // Opens at once, without the half second that the normal end of a fight allows.
        self->_open_held_round();
        co_return;
    }
    // 10. Between rounds until the next round start; the Fight button stays
    // hidden when the countdown had already ended.
    gm->hud.opponent_board_visible = true;
    gm->hud.fight_enabled = false;
    gm->hud.fight_text = QStringLiteral("Next round...");
    gm->presenter()->hud_changed();
}

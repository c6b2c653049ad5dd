/*
 * Ranks the players of a match, formats the standings and drives the end of an offline run.
 * Control enters through the GameManager operations at the bottom: after the human's elimination,
 * start_post_elimination_simulation clears the boards and starts a coroutine that plays rounds
 * between the remaining players. Each round changes the MatchManager, and the new state is
 * formatted and pushed to the presenter. When the loop ends, the coroutine itself calls
 * show_game_over_with_standings. The counter _simulated and the flag skip_simulation link the
 * paced loop with the quick play-out.
 */
#include "core/match_screen/match_end.h"

#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/match/match_manager.h"
#include "core/base/pacer.h"
#include "core/match/player_state.h"
#include "core/ports.h"
#include "core/base/signal_bus.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QPointer>
#include <algorithm>

MatchEnd::MatchEnd(GameManager* gm_) : QObject(gm_), gm(gm_)
{
    setObjectName(QStringLiteral("MatchEnd"));
}

// ---- Standings -----------------------------------------------------------------

QList<PlayerState*> MatchEnd::standings_order(const MatchManager& match)
{
    // The list borrows raw pointers from the match's players, so it must not outlive them.
    QList<PlayerState*> out;
    for (const PlayerPtr& p : match.players)
        out.append(p.get());
    // Example: living players with 12 and 30 health and eliminated ones placed 4 and 3 come out as
    // 30, 12, 3, 4. Equal keys compare false both ways, which the sort requires and which lets the
    // stable sort keep the match's order.
    std::stable_sort(out.begin(), out.end(), [](const PlayerState* a, const PlayerState* b) {
        if (a->is_alive != b->is_alive)
            return a->is_alive;
        if (a->is_alive)
            return a->health > b->health;
        return a->placement < b->placement;
    });
    return out;
}

QString MatchEnd::standings_heading(int round)
{
    return QStringLiteral("Round ") + QString::number(round) + QStringLiteral(" Standings");
}

QList<MatchPresenter::StandingsLine> MatchEnd::spectating_lines(const MatchManager& match)
{
    QList<MatchPresenter::StandingsLine> lines;
    // A running row number, not the placement: living players have no final place yet, and two
    // players with equal health still get different numbers.
    int number = 0;
    for (const PlayerState* p : standings_order(match)) {
        MatchPresenter::StandingsLine line;
        const QString status = p->is_alive ? QString::number(p->health) + QStringLiteral(" HP")
                                           : GameManager::_ordinal(p->placement) + QStringLiteral(" (Eliminated R")
                                                 + QString::number(p->elimination_round) + QStringLiteral(")");
        line.text = QString::number(++number) + QStringLiteral(". ") + p->player_name + QStringLiteral(" — ") + status;
        line.color_hex = p->is_alive ? QStringLiteral("#88DD88") : QStringLiteral("#FF5555");
        line.is_you = p->player_id == 0;
        if (p->is_alive)
            line.tail = QStringLiteral("  ") + QString::number(p->board.size()) + QStringLiteral(" units");
        lines.append(line);
    }
    return lines;
}

QString MatchEnd::placed_line(const MatchManager& match)
{
    // Without a human in the match the line is built with placement 0 instead of reading through a
    // null pointer.
    const PlayerState* human = match.get_human();
    return QStringLiteral("You placed ") + GameManager::_ordinal(human ? human->placement : 0)
           + QStringLiteral(" — watching remaining battles...");
}

QString MatchEnd::final_standings_text(const MatchManager& match)
{
    const PlayerState* human = match.get_human();
    QStringList out;
    out << GameManager::_ordinal(human ? human->placement : 0) + QStringLiteral(" place") << QString()
        << QStringLiteral("── Final Standings ──");
    for (const PlayerState* p : standings_order(match)) {
        QString status;
        // Placement 1 is tested before is_alive because a winner is normally still alive and would
        // otherwise be shown with a health value.
        if (p->placement == 1)
            status = QStringLiteral("WINNER");
        else if (p->is_alive) // only after the round cap: still standing, unplaced
            status = QString::number(p->health) + QStringLiteral(" HP");
        else
            status = QStringLiteral("Eliminated R") + QString::number(p->elimination_round);
        QString line = GameManager::_ordinal(p->placement) + QStringLiteral("  ") + p->player_name
                       + QStringLiteral(" — ") + status;
        if (p->player_id == 0)
            line += QStringLiteral("  ◄");
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

// ---- Spectating ------------------------------------------------------------------

void MatchEnd::start_simulation()
{
    // The count must be reset before the coroutine is created: a QCoro task starts running at
    // once, so the first round is already played when _run_simulation hands back its task. If the
    // game is already over, the final overlay is shown before this method returns.
    _simulated = 0;
    _task.emplace(_run_simulation());
}

void MatchEnd::_play_out_rounds()
{
    MatchManager* mm = gm->world()->match;
    // Plays the same steps as the loop in _run_simulation, without pauses, log lines or standings
    // updates. The counter carries on from the watched rounds: after 3 of them at most 197 more
    // are played here.
    while (!mm->is_game_over() && _simulated < MAX_SIMULATED_ROUNDS) {
        ++_simulated;
        mm->start_round();
        mm->generate_pairings();
        mm->resolve_ai_matches();
        mm->check_eliminations();
    }
}

QCoro::Task<> MatchEnd::_run_simulation()
{
    // This object can be destroyed while the coroutine is suspended. The QPointer then turns null,
    // which a plain this pointer would not show.
    QPointer<MatchEnd> self(this);
    World* w = gm->world();
    MatchManager* mm = w->match;
    MatchPresenter* screen = gm->combat_presenter();

    screen->show_spectating(placed_line(*mm), standings_heading(mm->current_round), spectating_lines(*mm));

    while (!mm->is_game_over() && _simulated < MAX_SIMULATED_ROUNDS) {
        // The flag is read once per round, so a skip pressed during the pause takes effect when
        // the pause ends. Leaving the loop afterwards leads to the same ending as a match that was
        // watched to the end.
        if (gm->skip_simulation) {
            _play_out_rounds();
            break;
        }
        ++_simulated;
        mm->start_round();
        ovn::line(QStringLiteral("=== ROUND ") + QString::number(mm->current_round) + QStringLiteral(" (Simulated) ==="),
                  ovn::Channel::Log);
        mm->generate_pairings();
        for (const QList<int>& pair : mm->pairings) {
            // A pairing with fewer than two entries yields -1 here instead of an out-of-range
            // read. A pairing is logged when both players are found; the fights themselves are
            // left to resolve_ai_matches.
            const PlayerState* a = mm->get_player(pair.value(0, -1));
            const PlayerState* b = mm->get_player(pair.value(1, -1));
            if (a && b)
                ovn::line(QStringLiteral("[Sim] ") + a->player_name + QStringLiteral(" vs ") + b->player_name,
                          ovn::Channel::Log);
        }
        mm->resolve_ai_matches();
        mm->check_eliminations();
        // Sent after fights and eliminations, so the lines show this round's health and
        // placements. The presenter is asked for again after every pause instead of relying on the
        // pointer taken at the start.
        gm->combat_presenter()->update_spectating(standings_heading(mm->current_round), spectating_lines(*mm));
        co_await w->pacer->wait(SIMULATED_ROUND_PAUSE, Pacer::Scale::Unscaled, QStringLiteral("sim_round"));
        // Must come before any use of a member after the wait: gm and _simulated belong to an
        // object that may be gone by now. With the cap of 200 rounds the pauses add up to 60 s at
        // most.
        if (!self)
            co_return;
    }

    mm->get_winner();
    gm->combat_presenter()->hide_spectating();
    gm->show_game_over_with_standings();
}

// ---- The controller's end of the match --------------------------------------------

MatchEnd* GameManager::match_end()
{
    // Created on first use and kept, so later calls reach the same counter and task. The
    // GameManager is its QObject parent and deletes it.
    if (!_match_end)
        _match_end = new MatchEnd(this);
    return _match_end;
}

void GameManager::start_post_elimination_simulation()
{
    // Cleared before the start, since a flag left over from an earlier skip would make the new
    // simulation play out at once without a watched round.
    skip_simulation = false;
    current_state = GameState::COMBAT_PHASE;
    combat_presenter()->set_combat_layout(true);
    player_board->clear();
    opponent_board->clear();
    update_ui();
    // Comes last because the first round runs inside this call; the layout and the empty boards
    // have to be in place by then.
    match_end()->start_simulation();
}

void GameManager::show_game_over_with_standings()
{
    World* w = world();
    if (w->sound)
        w->sound->stop_music();
    update_ui();
    combat_presenter()->hide_replays_button();
    ovn::play_sfx(QStringLiteral("game_defeat"));
    combat_presenter()->show_game_over_overlay(QStringLiteral("ELIMINATED"), QStringLiteral("#FF4C40"),
                                        MatchEnd::final_standings_text(*w->match));
    combat_presenter()->play_defeat_effect();
}

void GameManager::show_game_over()
{
    World* w = world();
    MatchManager* mm = w->match;
    if (w->sound)
        w->sound->stop_music();
    update_ui();
    combat_presenter()->hide_replays_button();
    const PlayerState* human = mm->get_human();
    // An eliminated human gets the run summary and leaves here, so the victory sound and screen
    // below are not reached.
    if (human && !human->is_alive) {
        ovn::play_sfx(QStringLiteral("game_defeat"));
        combat_presenter()->show_run_summary(run_summary_info());
        return;
    }
    ovn::play_sfx(QStringLiteral("game_victory"));

    MatchPresenter::VictoryInfo info;
    info.champion = human ? human->player_name.toUpper() : QString();
    for (const PlayerPtr& p : mm->players)
        if (p->player_id != 0)
            info.defeated.append(p->player_name.toUpper());
    info.run_number = w->rng.randi_range(0, 998);
    info.rounds = mm->current_round;
    info.fallback_headline = QStringLiteral("VICTORY!");
    info.fallback_text =
        QStringLiteral("1st Place! You won in ") + QString::number(mm->current_round) + QStringLiteral(" rounds.");
    combat_presenter()->show_victory(info);
}

void GameManager::_on_post_run_new_run() { combat_presenter()->reload_match_screen(); }

void GameManager::_on_post_run_share()
{
    world()->log.print(QStringLiteral("[Share] No sharing service is available; nothing was shared."));
}

void GameManager::_on_post_run_view_board() { combat_presenter()->hide_victory(); }

void GameManager::_on_post_run_main_menu() { combat_presenter()->switch_to_main_menu(); }

MatchPresenter::RunSummaryInfo GameManager::run_summary_info() const
{
    const MatchManager* mm = world()->match;
    const PlayerState* human = mm->get_human();
    MatchPresenter::RunSummaryInfo info;
    info.placement = human ? human->placement : 0;
    info.name = human ? human->player_name : QString();
    info.loss_line = QStringLiteral("Eliminated · Round ") + QString::number(mm->current_round);
    // Reads the units on the board at this moment. After start_post_elimination_simulation has
    // cleared the board, this list would be empty.
    for (const MinionCard* u : player_board->units())
        info.board.append(u->original_data);
    // Nothing counts damage dealt, units bought or Scrap earned over a run
    // yet: those tiles read 0, and there is no most valuable unit.
    info.stats = {{QStringLiteral("rounds_survived"), mm->current_round}};
    return info;
}

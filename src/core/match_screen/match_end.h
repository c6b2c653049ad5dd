#pragma once
// The end of an offline match: the standings (for the spectating veil and
// the final overlay), the AI-only rounds that run on after the human is out,
// and the victory texts. The controller's end-of-match operations
// (`show_game_over`, `start_post_elimination_simulation`,
// `show_game_over_with_standings`) are defined with it.

#include "core/match_screen/match_presenter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class GameManager;
class MatchManager;
struct PlayerState;

class MatchEnd : public QObject
{
    Q_OBJECT
public:
    explicit MatchEnd(GameManager* gm);

    GameManager* gm;

    // The AI-only rounds stop after this many, even when boards keep drawing.
    static constexpr int MAX_SIMULATED_ROUNDS = 200;
    static constexpr double SIMULATED_ROUND_PAUSE = 0.3;

    // Living players first, by health (highest first); then the eliminated,
    // by placement (best first). Ties keep the match's player order.
    static QList<PlayerState*> standings_order(const MatchManager& match);

    static QString standings_heading(int round);
    static QList<MatchPresenter::StandingsLine> spectating_lines(const MatchManager& match);
    // The text of the final standings overlay.
    static QString final_standings_text(const MatchManager& match);
    static QString placed_line(const MatchManager& match);

    // Spectating: the rounds run every 0.3 s until one player is left.
    void start_simulation();
    bool is_simulating() const { return _task && !_task->isReady(); }
    int simulated_rounds() const { return _simulated; }

private:
    QCoro::Task<> _run_simulation();
    // Plays the remaining rounds at once (Skip to Results); false at the round cap.
    void _play_out_rounds();

    std::optional<QCoro::Task<>> _task;
    int _simulated = 0;
};

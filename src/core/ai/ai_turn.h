#pragma once
// A player's board and hand during one AI turn, with the facts of every unit
// (ai::CardFacts) kept beside its record. Each record is read once per turn:
// the steps change a list or a unit only through this class, which changes
// the facts with it, so no step re-reads a record another step has read.
// The turn's steps work on one TurnState from start to end; the
// AIController function of the same name makes one for the player as it
// stands and runs the step on it.

#include "core/ai/ai_scoring.h"

#include <optional>

struct PlayerState;
struct AiBrew;
class MatchManager;

namespace ai {

class TurnState
{
public:
    explicit TurnState(PlayerState& player);

    PlayerState& player;
    // The facts of player.board and player.hand, in list order.
    const QList<CardFacts>& board() const { return _board; }
    const QList<CardFacts>& hand() const { return _hand; }

    // The personality's weights, read on first use: the turn adjusts the
    // personality before its first score and never after.
    const PowerWeights& weights() const;
    // Scores against the board and hand as they stand now.
    Scorer scorer(const MatchManager& match) const;

    CardRecord take_board(int i);
    void append_board(const CardRecord& r, const CardFacts& facts);
    void append_board(const CardRecord& r) { append_board(r, CardFacts(r)); }
    CardRecord take_hand(int i);
    void append_hand(const CardRecord& r, const CardFacts& facts);
    void append_hand(const CardRecord& r) { append_hand(r, CardFacts(r)); }
    // Moves hand card i to the end of the board.
    void deploy(int hand_index);
    // Puts the board (the hand) in a new order: the k-th card is the one
    // that stood at order[k].
    void reorder_board(const QList<int>& order);
    void reorder_hand(const QList<int>& order);
    // ai::add_stats and ai::add_keyword on board unit i.
    void add_stats(int i, int atk, int hp);
    void add_keyword(int i, const QString& kw);

private:
    QList<CardFacts> _board;
    QList<CardFacts> _hand;
    mutable std::optional<PowerWeights> _weights;
};

// The steps of the turn that read or change the board and hand; each does
// what the AIController function of the same name does.
void sell_weak_cards(TurnState& t, int round_number, MatchManager& match);
void generate_and_buy_shop(TurnState& t, MatchManager& match);
void generate_shop(TurnState& t, MatchManager& match);
void evaluate_and_buy_shop(TurnState& t, MatchManager& match);
// With the facts of the board and hand units.
int find_triple_target(const CardList& shop, const QList<CardFacts>& board, const QList<CardFacts>& hand);
void sell_and_upgrade_board(TurnState& t, MatchManager& match);
void roll_and_buy(TurnState& t, MatchManager& match);
QString ai_log_line(const PlayerState& player, const QList<CardFacts>& board, int round_number, int start_scrap);

void deploy_hand(TurnState& t, MatchManager& match);
void try_merge_triples(TurnState& t);
void apply_deployment_effects(TurnState& t, const CardRecord& deployed);
void optimize_board(TurnState& t, MatchManager& match);
void apply_end_of_turn_effects(TurnState& t);
void apply_spells(TurnState& t, MatchManager& match);
// With the facts of the board units and the dream cards.
int best_board_unit(const QList<CardFacts>& board, const QStringList& dreams, const QString& faction = {});
void position_board(TurnState& t);
void auto_apply_brew(const AiBrew& brew, TurnState& t, bool double_brew = false);

} // namespace ai

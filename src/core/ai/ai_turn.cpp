// The board and hand of one AI turn with their units' facts.

#include "core/ai/ai_turn.h"

#include "core/ai/ai_board_builder.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"

namespace ai {

namespace {

// Builds a new list of order.size() cards, so order has to name each index of the old list exactly
// once or cards are lost or doubled. For example, [A, B, C] with order {2, 0, 1} becomes [C, A,
// B].
template <typename T>
QList<T> reordered(const QList<T>& list, const QList<int>& order)
{
    QList<T> out;
    out.reserve(order.size());
    for (int i : order)
        out.append(list.at(i));
    return out;
}

} // namespace

// The facts are read from the player's lists here and from then on follow them by index, so a
// change made directly on player.board or player.hand would leave them out of step.
TurnState::TurnState(PlayerState& p) : player(p), _board(facts_of(p.board)), _hand(facts_of(p.hand)) {}

const PowerWeights& TurnState::weights() const
{
    if (!_weights)
        _weights.emplace(player.personality);
    return *_weights;
}

Scorer TurnState::scorer(const MatchManager& match) const
{
    return Scorer(_board, _hand, weights(), player.workshop_level, match);
}

CardRecord TurnState::take_board(int i)
{
    _board.removeAt(i);
    return player.board.takeAt(i);
}

void TurnState::append_board(const CardRecord& r, const CardFacts& facts)
{
    player.board.append(r);
    _board.append(facts);
}

CardRecord TurnState::take_hand(int i)
{
    _hand.removeAt(i);
    return player.hand.takeAt(i);
}

void TurnState::append_hand(const CardRecord& r, const CardFacts& facts)
{
    player.hand.append(r);
    _hand.append(facts);
}

// The facts move along with the record, so nothing is read again and both lists end in the same
// unit.
void TurnState::deploy(int hand_index)
{
    player.board.append(player.hand.takeAt(hand_index));
    _board.append(_hand.takeAt(hand_index));
}

void TurnState::reorder_board(const QList<int>& order)
{
    player.board = reordered(player.board, order);
    _board = reordered(_board, order);
}

void TurnState::reorder_hand(const QList<int>& order)
{
    player.hand = reordered(player.hand, order);
    _hand = reordered(_hand, order);
}

void TurnState::add_stats(int i, int atk, int hp)
{
    ai::add_stats(player.board[i], atk, hp);
    _board[i].add_stats(atk, hp);
}

void TurnState::add_keyword(int i, const QString& kw)
{
    // A keyword that no score reads has bit 0: the record gains it, but the facts stay as they
    // are.
    ai::add_keyword(player.board[i], kw);
    _board[i].keywords |= keyword_bit(kw);
}

} // namespace ai

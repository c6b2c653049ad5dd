// The AI's board building: deploying the hand (with one triple merge per
// turn), swapping a hand card in for the weakest unit, the card effects the
// AI plays out on its records, brews, spells and the board order.

#include "core/ai/ai_board_builder.h"

#include "core/ai/ai_controller.h"
#include "core/ai/ai_scoring.h"
#include "core/ai/ai_turn.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/world.h"

#include <algorithm>
#include <numeric>

namespace ai {

// Plays the AI's turn on plain card records. The AIController methods wrap a PlayerState in a
// TurnState and pass it to the ai functions, where the decisions are made. TurnState offers each
// card twice under the same index, as the stored record and as CardFacts for quick tests, so
// stats, keywords and moves go through its methods to keep both in step. Choices rest on scores or
// stat sums, with the earliest card winning a tie; Scrap and health are changed on the player
// directly. Records flagged as outside the pool are skipped when copies are handed back.
void add_stats(CardRecord& r, int a, int h)
{
    if (a != 0)
        r.insert(QStringLiteral("attack"), atk(r) + a);
    if (h != 0)
        r.insert(QStringLiteral("health"), hp(r) + h);
}

void add_keyword(CardRecord& r, const QString& kw)
{
    QStringList kws = rec::keywords(r);
    if (kws.contains(kw))
        return;
    kws.append(kw);
    r.insert(QStringLiteral("keywords"), kws);
}

// The flag is stored in the record itself, so it moves with the card between hand and board until
// return_copy asks for it.
void mark_outside_pool(CardRecord& r) { r.insert(QStringLiteral("_outside_pool"), true); }
bool is_outside_pool(const CardRecord& r) { return rec::get_bool(r, QStringLiteral("_outside_pool")); }

// Hands a copy back only if it was taken from the pool; returning a merged card or a token would
// leave the pool with more copies than it gave out.
void return_copy(MatchManager& match, const CardRecord& r)
{
    if (!is_outside_pool(r))
        match.return_to_pool(rec::id(r));
}

} // namespace ai

namespace {

constexpr int kBoardMax = 7;
constexpr int kHandMax = 7;

// Order of a list by a score, highest first; equal scores keep their order.
QList<int> order_by_score_desc(const QList<int>& scores)
{
    QList<int> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&scores](int a, int b) { return scores[a] > scores[b]; });
    return order;
}

// Index of the lowest-scoring board unit (first among equals); -1 when empty.
int weakest_on_board(const ai::TurnState& t, const ai::Scorer& scorer, int* score_out)
{
    int best = -1;
    int best_score = 0;
    for (int i = 0; i < t.board().size(); ++i) {
        const int s = scorer.score(t.board().at(i));
        if (best < 0 || s < best_score) {
            best = i;
            best_score = s;
        }
    }
    if (score_out)
        *score_out = best_score;
    return best;
}

// The result is used directly as a list index, so n must be above zero; callers with a filtered
// list check it for empty first.
int random_index(int n) { return ovn::rng().index(n); }

} // namespace

// ---------------------------------------------------------------- deploying

void AIController::_deploy_hand(PlayerState& player, MatchManager& match)
{
    ai::TurnState t(player);
    ai::deploy_hand(t, match);
}

void ai::deploy_hand(TurnState& t, MatchManager& match)
{
    // Best cards first: scores are taken once, before anything moves.
    const Scorer scorer = t.scorer(match);
    QList<int> scores;
    scores.reserve(t.hand().size());
    for (const CardFacts& c : t.hand())
        scores.append(scorer.score(c));
    t.reorder_hand(order_by_score_desc(scores));

    // Comes after the sort, because it leaves the merged card at the end of the hand, and before
    // room is counted, because it can take copies off the board.
    try_merge_triples(t);

    // The best cards that fit go onto the board, in order.
    const qsizetype room = kBoardMax - t.player.board.size();
    // A board of 5 and a hand of 4 deploy 2. The lower bound of 0 covers a board already over the
    // limit, where room is negative.
    const qsizetype deployed = std::clamp<qsizetype>(room, 0, t.player.hand.size());
    for (qsizetype k = 0; k < deployed; ++k) {
        // Index 0 each time: the card just deployed has left the hand, so the next best has moved
        // up.
        t.deploy(0);
        // The effects get a copy of the record, since they may change the board while still
        // comparing against it.
        apply_deployment_effects(t, CardRecord(t.player.board.last()));
    }
}

void AIController::_try_merge_triples(PlayerState& player)
{
    ai::TurnState t(player);
    ai::try_merge_triples(t);
}

void ai::try_merge_triples(TurnState& t)
{
    // Copies of each id: board first, in board order, then the hand.
    struct Copy { bool on_board; int index; };
    // A list of pairs rather than a hash keeps the ids in the order met, so which triple merges
    // first is fixed by board and hand order.
    QList<QPair<QString, QList<Copy>>> copies; // in first-met order
    auto note = [&](const QList<CardFacts>& list, bool on_board) {
        for (int i = 0; i < list.size(); ++i) {
            const QString& id = list.at(i).id;
            auto it = std::find_if(copies.begin(), copies.end(), [&id](const auto& c) { return c.first == id; });
            if (it == copies.end())
                copies.append({id, {{on_board, i}}});
            else
                it->second.append({on_board, i});
        }
    };
    note(t.board(), true);
    note(t.hand(), false);

    for (const auto& [id, found] : std::as_const(copies)) {
        if (found.size() < 3)
            continue;
        // Board copies come first in the list, so they are used up before hand copies, and a
        // fourth copy stays where it is.
        const QList<Copy> used = found.mid(0, 3);
        const Copy first = used.first();
        const PlayerState& p = t.player;
        // The first copy is the base and keeps its own stats and keywords; gains on the other two
        // are lost. A first copy at 5/4 becomes 7/6.
        CardRecord merged = first.on_board ? p.board.at(first.index) : p.hand.at(first.index);
        CardFacts facts = first.on_board ? t.board().at(first.index) : t.hand().at(first.index);
        add_stats(merged, 2, 2);
        facts.add_stats(2, 2);
        facts.tier = std::min(facts.tier + 1, 6);
        merged.insert(QStringLiteral("tier"), facts.tier);
        // The three copies are used up; the merged card is a new card that
        // never came from the pool.
        mark_outside_pool(merged);
        // From the highest index down, so that removing one copy does not shift those still to go.
        // With copies at board 1 and 4 and hand 2, board 4 goes first, then board 1, and hand 2 in
        // the second loop.
        for (int k = int(used.size()) - 1; k >= 0; --k)
            if (used.at(k).on_board)
                t.take_board(used.at(k).index);
        for (int k = int(used.size()) - 1; k >= 0; --k)
            if (!used.at(k).on_board)
                t.take_hand(used.at(k).index);
        // The merged card goes to the hand, not the board; deploy_hand then places it if there is
        // room.
        t.append_hand(merged, facts);
        return;
    }
}

void AIController::_apply_deployment_effects(PlayerState& player, const CardRecord& deployed)
{
    ai::TurnState t(player);
    ai::apply_deployment_effects(t, deployed);
}

void ai::apply_deployment_effects(TurnState& t, const CardRecord& deployed)
{
    const QString id = rec::id(deployed);
    if (id == QLatin1String("alch_002") || id == QLatin1String("alch_009")) {
        auto_apply_brew(AIController::_random_brew_stats(), t);
    } else if (id == QLatin1String("alch_005")) {
        // Candidates lack Poison and differ from the deployed record; with none left, nothing is
        // drawn or added.
        QList<int> targets;
        for (int i = 0; i < t.board().size(); ++i)
            if (!(t.board().at(i).keywords & kPoison) && t.player.board.at(i) != deployed)
                targets.append(i);
        if (!targets.isEmpty())
            t.add_keyword(targets.at(random_index(int(targets.size()))), QStringLiteral("Poison"));
    }
}

void AIController::_optimize_board(PlayerState& player, MatchManager& match)
{
    ai::TurnState t(player);
    ai::optimize_board(t, match);
}

void ai::optimize_board(TurnState& t, MatchManager& match)
{
    PlayerState& player = t.player;
    // Swapping is for a full board only; with a free slot, deploying is enough and no unit has to
    // go.
    if (player.board.isEmpty() || player.hand.isEmpty() || player.board.size() < kBoardMax)
        return;
    const Scorer scorer = t.scorer(match);
    int weakest_score = 0;
    const int weakest = weakest_on_board(t, scorer, &weakest_score);
    for (int h = 0; h < t.hand().size(); ++h) {
        // Strictly better is required, so an equal card does not cause a swap. The first hand card
        // that qualifies is taken, then the method ends: one swap per call.
        if (scorer.score(t.hand().at(h)) <= weakest_score)
            continue;
        // The old unit goes first to open the slot, and its copy returns to the pool unless it is
        // flagged as outside it. The hand is untouched so far, so h still points at the chosen
        // card.
        return_copy(match, t.take_board(weakest));
        player.current_scrap += 1;
        t.deploy(h);
        return;
    }
}

// ---------------------------------------------------------------- brews

AiBrew AIController::_random_brew_stats()
{
    static const AiBrew brews[4] = {{1, 1, false}, {2, 0, false}, {0, 3, false}, {5, 5, true}};
    // Picks one of the four rows above, each giving attack, health and Plating; both ends of the
    // range are included.
    return brews[ovn::rng().randi_range(0, 3)];
}

void AIController::_auto_apply_brew(const AiBrew& brew, PlayerState& player, bool double_brew)
{
    ai::TurnState t(player);
    ai::auto_apply_brew(brew, t, double_brew);
}

void ai::auto_apply_brew(const AiBrew& brew, TurnState& t, bool double_brew)
{
    const QList<CardFacts>& b = t.board();
    if (b.isEmpty())
        return;
    const QString favoured = QStringLiteral("alch_006");
    int target = 0;
    int best = 0;
    for (int i = 0; i < b.size(); ++i) {
        // The bonus of 100 makes alch_006 win against ordinary stat sums: at 3/3 it counts 106,
        // while a 20/20 unit counts 40.
        const int v = b.at(i).stat_sum() + (b.at(i).id == favoured ? 100 : 0);
        if (i == 0 || v > best) {
            target = i;
            best = v;
        }
    }
    t.add_stats(target, brew.atk, brew.hp);
    if (brew.plating)
        t.add_keyword(target, QStringLiteral("Plating"));
    // Either reason gives one repeat, and both together still give one: a 2/0 brew adds +4 attack
    // in all. Plating is not repeated, as it is a keyword.
    if (b.at(target).id == favoured || double_brew)
        t.add_stats(target, brew.atk, brew.hp);

    // These follow once per brew, not per application, so a doubled brew still gives each alch_003
    // just +0/+1.
    for (int i = 0; i < b.size(); ++i)
        if (b.at(i).id == QLatin1String("alch_003"))
            t.add_stats(i, 0, 1);
    const int feeders = int(std::count_if(b.cbegin(), b.cend(), [](const CardFacts& u) {
        return u.id == QLatin1String("alch_008");
    }));
    for (int k = 0; k < feeders; ++k)
        t.add_stats(random_index(int(b.size())), 1, 1);
}

// ---------------------------------------------------------------- end of turn

void AIController::_apply_end_of_turn_effects(PlayerState& player)
{
    ai::TurnState t(player);
    ai::apply_end_of_turn_effects(t);
}

void ai::apply_end_of_turn_effects(TurnState& t)
{
    const QList<CardFacts>& b = t.board();
    if (b.isEmpty())
        return;
    const int n = int(b.size());
    auto faction_is = [&b](int i, const char* f) { return b.at(i).listed_faction() == QLatin1String(f); };
    // Calls fn with the left and then the right index, leaving out those beyond the ends of the
    // board.
    auto neighbours = [&](int i, auto&& fn) {
        if (i - 1 >= 0)
            fn(i - 1);
        if (i + 1 < n)
            fn(i + 1);
    };

    for (int i = 0; i < n; ++i) {
        const QString id = b.at(i).id;
        if (id == QLatin1String("neutral_002")) {
            t.add_stats(i, 1, 0);
        } else if (id == QLatin1String("rig_006")) {
            QList<int> plated;
            for (int j = 0; j < n; ++j)
                if (faction_is(j, "Rigs") && (b.at(j).keywords & kPlating))
                    plated.append(j);
            if (!plated.isEmpty())
                t.add_stats(plated.at(random_index(int(plated.size()))), 1, 1);
        } else if (id == QLatin1String("rig_007")) {
            for (int j = 0; j < n; ++j) {
                if (!faction_is(j, "Rigs"))
                    continue;
                // Only the first Rig is treated; the break below ends the search whichever amount
                // it got.
                if (b.at(j).keywords & kPlating)
                    t.add_stats(j, 2, 1);
                else
                    t.add_stats(j, 1, 1);
                break;
            }
        } else if (id == QLatin1String("glacier_011")) {
            for (int j = 0; j < n; ++j)
                if (faction_is(j, "The Thaw"))
                    t.add_stats(j, 1, 2);
        } else if (id == QLatin1String("volt_010")) {
            neighbours(i, [&](int j) {
                if (faction_is(j, "The Drift"))
                    t.add_stats(j, 2, 0);
            });
        } else if (id == QLatin1String("syndicate_009")) {
            if (t.player.current_scrap >= 3)
                t.add_stats(i, 2, 2);
        } else if (id == QLatin1String("neutral_019")) {
            if (t.player.current_scrap == 0)
                t.add_stats(i, 3, 3);
        } else if (id == QLatin1String("amp_009")) {
            neighbours(i, [&](int j) { t.add_stats(j, 1, 1); });
        } else if (id == QLatin1String("neutral_005")) {
            QList<int> grove;
            for (int j = 0; j < n; ++j)
                if (faction_is(j, "The Grove"))
                    grove.append(j);
            if (!grove.isEmpty())
                t.add_stats(grove.at(random_index(int(grove.size()))), 0, 2);
        } else if (id == QLatin1String("alch_010")) {
            const CardList& spells = t.player.spell_hand;
            const bool holds_brew = std::any_of(spells.cbegin(), spells.cend(), [](const CardRecord& s) {
                return rec::id(s).startsWith(QLatin1String("brew_"));
            });
            // Looks at brews kept from before; those made further down are applied straight to the
            // board and do not reach the spell hand.
            if (!holds_brew)
                t.add_stats(i, 4, 4);
        }
    }

    // Brew units each make their brew; all are made first, then given.
    const bool double_brew = std::any_of(b.cbegin(), b.cend(), [](const CardFacts& u) {
        return u.id == QLatin1String("alch_016");
    });
    QList<AiBrew> made;
    for (const CardFacts& u : b) {
        if (!(u.keywords & kBrew))
            continue;
        if (u.id == QLatin1String("alch_001")) made.append({1, 1, false});
        else if (u.id == QLatin1String("alch_004")) made.append({2, 0, false});
        else if (u.id == QLatin1String("alch_007")) made.append({0, 3, false});
        else if (u.id == QLatin1String("alch_013")) made.append({5, 5, true});
    }
    for (const AiBrew& brew : made)
        auto_apply_brew(brew, t, double_brew);
}

// ---------------------------------------------------------------- spells

int AIController::_get_best_board_unit(const PlayerState& player, const QString& faction)
{
    return ai::best_board_unit(ai::facts_of(player.board), ai::dream_cards(player.personality), faction);
}

int ai::best_board_unit(const QList<CardFacts>& board, const QStringList& dreams, const QString& faction)
{
    int best = -1;
    int best_value = 0;
    for (int i = 0; i < board.size(); ++i) {
        const CardFacts& u = board.at(i);
        // Value is attack plus health, +10 for the wanted faction and +20 for a dream card: a 2/2
        // Rig asked for as Rigs counts 14 and beats a 6/6 outsider at 12. An empty board gives -1,
        // so callers that index with the result must have a unit.
        int v = u.stat_sum();
        if (!faction.isEmpty() && u.listed_faction() == faction)
            v += 10;
        if (dreams.contains(u.id))
            v += 20;
        if (best < 0 || v > best_value) {
            best = i;
            best_value = v;
        }
    }
    return best;
}

void AIController::_apply_spells(PlayerState& player, MatchManager& match)
{
    ai::TurnState t(player);
    ai::apply_spells(t, match);
}

void ai::apply_spells(TurnState& t, MatchManager& match)
{
    PlayerState& player = t.player;
    if (player.spell_hand.isEmpty() || player.board.isEmpty())
        return;
    const QList<CardFacts>& b = t.board();
    auto best_unit = [&](const QString& faction = {}) { return best_board_unit(b, t.weights().dreams, faction); };
    QStringList applied;
    CardList kept;
    for (const CardRecord& spell : player.spell_hand) {
        const QString id = rec::id(spell);
        if (id.startsWith(QLatin1String("brew_"))) {
            kept.append(spell);
            continue;
        }
        if (id == QLatin1String("spell_001")) {
            // Never pay with the last of its health: a deal that would put
            // the AI out waits in the spell hand.
            if (player.health <= 3) {
                kept.append(spell);
                continue;
            }
            player.take_damage(3);
            player.current_scrap += 2;
        } else if (id == QLatin1String("spell_002")) {
            if (ovn::rng().randf() < 0.5)
                player.current_scrap += 3;
            else
                player.current_scrap = std::max(0, player.current_scrap - 1);
        } else if (id == QLatin1String("spell_004")) {
            t.add_stats(best_unit(), 0, 2);
        } else if (id == QLatin1String("spell_005")) {
            const int target = best_unit();
            t.add_stats(target, 2, 0);
            t.add_keyword(target, QStringLiteral("Plating"));
        } else if (id == QLatin1String("spell_006")) {
            // Without a free slot the spell is kept for later rather than used up.
            if (b.size() >= kBoardMax) {
                kept.append(spell);
                continue;
            }
            CardRecord token = World::current()->database->get_token_by_id(QStringLiteral("token_005"));
            if (!token.isEmpty()) {
                // Temporary, so clear_temporary_units can remove it, and outside the pool, so
                // swapping it out returns no copy.
                token.insert(QStringLiteral("is_temporary"), true);
                mark_outside_pool(token);
                t.append_board(token);
            }
        } else if (id == QLatin1String("spell_007")) {
            const QString rigs = QStringLiteral("Rigs");
            const int target = best_unit(rigs);
            // The faction bonus does not guarantee a Rig: a 10/10 outsider at 20 beats a 2/2 Rig
            // at 14 and then gets the smaller +2/+2.
            if (b.at(target).listed_faction() == rigs)
                t.add_stats(target, 4, 4);
            else
                t.add_stats(target, 2, 2);
        } else if (id == QLatin1String("spell_008")) {
            int target = -1;
            // The search stops at the first Parish unit without Aura; a unit that has it is passed
            // over, and with no such unit the best one gets +1/+1.
            for (int i = 0; i < b.size() && target < 0; ++i)
                if (b.at(i).listed_faction() == QLatin1String("The Parish") && !(b.at(i).keywords & kAura))
                    target = i;
            if (target >= 0)
                t.add_keyword(target, QStringLiteral("Aura"));
            else
                t.add_stats(best_unit(), 1, 1);
        } else if (id == QLatin1String("spell_009")) {
            if (player.hand.size() < kHandMax) {
                const CardList pool = World::current()->database->get_cards_at_tier_filtered(
                    player.workshop_level, match.active_factions);
                const Scorer scorer = t.scorer(match);
                int best = -1;
                int best_score = 0;
                for (int i = 0; i < pool.size(); ++i) {
                    const int s = scorer.score(pool.at(i));
                    if (best < 0 || s > best_score) {
                        best = i;
                        best_score = s;
                    }
                }
                if (best >= 0) {
                    CardRecord found = pool.at(best);
                    // The record comes from the database, with no copy drawn from the pool, so it
                    // must not be returned there.
                    mark_outside_pool(found);
                    t.append_hand(found);
                }
            }
        } else if (id == QLatin1String("spell_011")) {
            for (int i = 0; i < b.size(); ++i)
                if (b.at(i).keywords & kCompost)
                    t.add_stats(i, 1, 2);
        } else if (id == QLatin1String("spell_013")) {
            for (int i = 0; i < b.size(); ++i)
                t.add_stats(i, 2, 2);
        }
        // spell_003, spell_010, spell_012 and unknown ids change nothing for
        // an AI player but are still cast.
        applied.append(QStringLiteral("Applied:") + card_label(spell));
    }
    // Replaced only now, as the loop walks the old list; kept spells hold their order and are not
    // logged.
    player.spell_hand = kept;
    player._ai_log.append(applied);
}

// ---------------------------------------------------------------- positioning

void AIController::_position_board(PlayerState& player)
{
    ai::TurnState t(player);
    ai::position_board(t);
}

void ai::position_board(TurnState& t)
{
    const QList<CardFacts>& b = t.board();
    if (b.size() < 2)
        return;
    const QStringList& dreams = t.weights().dreams;
    // Guards by health and the others by value, highest first; each key is
    // read once, before sorting, rather than on every comparison.
    struct Keyed { int key; int index; };
    QList<int> auras, surges;
    QList<Keyed> guards, others;
    for (int i = 0; i < b.size(); ++i) {
        const CardFacts& u = b.at(i);
        const QString& id = u.id;
        // Tested before Guard and Surge, so a unit with both Aura and Guard is placed with the
        // auras.
        if (id == QLatin1String("amp_009") || id == QLatin1String("volt_010") || id == QLatin1String("amp_008")
            || (u.keywords & kAura))
            auras.append(i);
        else if (u.keywords & kGuard)
            guards.append({u.hp, i});
        else if (u.keywords & kSurge)
            surges.append(i);
        else
            others.append({u.stat_sum() + (dreams.contains(id) ? 20 : 0), i});
    }
    auto by_key_desc = [](const Keyed& a, const Keyed& b) { return a.key > b.key; };
    std::stable_sort(guards.begin(), guards.end(), by_key_desc);
    std::stable_sort(others.begin(), others.end(), by_key_desc);

    QList<int> rest = surges;
    for (const Keyed& k : std::as_const(others))
        rest.append(k.index);
    QList<int> order;
    order.reserve(b.size());
    for (const Keyed& k : std::as_const(guards))
        order.append(k.index);
    // Auras are set between other units while those last, since units such as amp_009 buff their
    // neighbours: rest r0, r1, r2 with one aura a0 give r0, a0, r1, r2.
    if (!auras.isEmpty() && !rest.isEmpty()) {
        int r = 0, a = 0;
        while (r < rest.size() || a < auras.size()) {
            if (r < rest.size())
                order.append(rest.at(r++));
            if (a < auras.size())
                order.append(auras.at(a++));
            if (r < rest.size())
                order.append(rest.at(r++));
        }
    } else {
        order += rest;
        order += auras;
    }
    // Each index was put in exactly one group, so the order names every unit once.
    t.reorder_board(order);
}

void AIController::clear_temporary_units(PlayerState& player)
{
    // Edits the records directly, so no TurnState of this player may be in use across the call.
    // Removed units are not handed back to the pool.
    player.board.removeIf([](const CardRecord& u) { return rec::get_bool(u, QStringLiteral("is_temporary")); });
}

// The AI's board building: deploying the hand (with one triple merge per
// turn), swapping a hand card in for the weakest unit, the card effects the
// AI plays out on its records, brews, spells and the board order.

#include "core/ai_board_builder.h"

#include "core/ai_controller.h"
#include "core/ai_scoring.h"
#include "core/database.h"
#include "core/match_manager.h"
#include "core/player_state.h"
#include "core/world.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace ai {

// A zero change writes nothing, so a record that has no such key does not gain one. There is no
// clamping: a negative amount can take a stat below 0.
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
    // A keyword is held at most once, so adding it again leaves the record untouched.
    if (kws.contains(kw))
        return;
    kws.append(kw);
    r.insert(QStringLiteral("keywords"), kws);
}

void mark_outside_pool(CardRecord& r) { r.insert(QStringLiteral("_outside_pool"), true); }
bool is_outside_pool(const CardRecord& r) { return rec::get_bool(r, QStringLiteral("_outside_pool")); }

// Merged cards, tokens and cards found by a spell carry the mark and are skipped here; handing
// them back would put copies into the pool that were never taken out of it.
void return_copy(MatchManager& match, const CardRecord& r)
{
    if (!is_outside_pool(r))
        match.return_to_pool(rec::id(r));
}

} // namespace ai

namespace {

constexpr int kBoardMax = 7;
constexpr int kHandMax = 7;

bool has_id(const CardList& list, const QString& id)
{
    return std::any_of(list.cbegin(), list.cend(), [&id](const CardRecord& r) { return rec::id(r) == id; });
}

// Order of a list by a score, highest first; equal scores keep their order.
QList<int> order_by_score_desc(const QList<int>& scores)
{
    // Sorts indices rather than cards, so the caller can apply the order to its own list. Scores
    // {5, 9, 5} give {1, 0, 2}: the two fives stay in their old order.
    QList<int> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&scores](int a, int b) { return scores[a] > scores[b]; });
    return order;
}

// Index of the lowest-scoring board unit (first among equals); -1 when empty.
int weakest_on_board(const PlayerState& p, const ai::Scorer& scorer, int* score_out)
{
    int best = -1;
    int best_score = 0;
    for (int i = 0; i < p.board.size(); ++i) {
        const int s = scorer.score(p.board.at(i));
        // The strict comparison keeps the first of equal units, and best < 0 lets the first unit
        // in whatever its score.
        if (best < 0 || s < best_score) {
            best = i;
            best_score = s;
        }
    }
    // On an empty board this hands out 0, which is no unit's score, so the returned index has to
    // be checked first.
    if (score_out)
        *score_out = best_score;
    return best;
}

// The callers make sure that n is above 0 by checking their target list or the board before they
// draw.
int random_index(int n) { return ovn::rng().index(n); }

} // namespace

// ---------------------------------------------------------------- deploying

void AIController::_deploy_hand(PlayerState& player, MatchManager& match)
{
    // Best cards first: scores are taken once, before anything moves.
    const ai::Scorer scorer(player, match);
    QList<int> scores;
    scores.reserve(player.hand.size());
    for (const CardRecord& c : player.hand)
        scores.append(scorer.score(c));
    CardList sorted;
    sorted.reserve(player.hand.size());
    for (int i : order_by_score_desc(scores))
        sorted.append(player.hand.at(i));
    player.hand = sorted;

    // Merging comes before the board is filled because used-up board copies free places. The
    // merged card joins the end of the sorted hand, so it is the last to get a place, whatever its
    // score.
    _try_merge_triples(player);

    // The split is decided before anything is placed, so the chosen cards count against the limit
    // together with the board. With 5 units on the board and 4 cards in hand, the first two are
    // chosen and two are kept.
    CardList chosen, kept;
    for (const CardRecord& c : player.hand) {
        if (player.board.size() + chosen.size() < kBoardMax)
            chosen.append(c);
        else
            kept.append(c);
    }
    player.hand = kept;
    // Each card is on the board before its own effect runs, so the effect can reach it and the
    // units placed earlier, but not the chosen cards still to come.
    for (const CardRecord& c : chosen) {
        player.board.append(c);
        _apply_deployment_effects(player, c);
    }
}

void AIController::_try_merge_triples(PlayerState& player)
{
    // Copies of each id: board first, in board order, then the hand.
    struct Copy { bool on_board; int index; };
    // The hash has no dependable iteration order, so this list remembers the order in which ids
    // were first seen. That makes the merge go to the first id with three copies, counted from the
    // left of the board.
    QStringList order;
    QHash<QString, QList<Copy>> copies;
    auto note = [&](const CardList& list, bool on_board) {
        for (int i = 0; i < list.size(); ++i) {
            const QString id = rec::id(list.at(i));
            if (!copies.contains(id))
                order.append(id);
            copies[id].append({on_board, i});
        }
    };
    note(player.board, true);
    note(player.hand, false);

    for (const QString& id : order) {
        const QList<Copy> found = copies.value(id);
        if (found.size() < 3)
            continue;
        // A fourth copy is left where it stands.
        const QList<Copy> used = found.mid(0, 3);
        const Copy first = used.first();
        // The merged card is a copy of the first one found, so it keeps that card's stats and
        // keywords while changes to the other two are lost. If the first copy is 4/5 and the
        // others 3/3, the result is 6/7. It has to be taken before the removals below shift the
        // indices.
        CardRecord merged = first.on_board ? player.board.at(first.index) : player.hand.at(first.index);
        ai::add_stats(merged, 2, 2);
        // Tier 3 becomes 4, while tier 6 stays at 6.
        merged.insert(QStringLiteral("tier"), std::min(rec::tier(merged) + 1, 6));
        // The three copies are used up; the merged card is a new card that
        // never came from the pool.
        ai::mark_outside_pool(merged);
        // Indices were noted in rising order, so removing from the last to the first keeps those
        // still to be used valid. The board and the hand are separate lists and each gets its own
        // pass.
        for (int k = int(used.size()) - 1; k >= 0; --k)
            if (used.at(k).on_board)
                player.board.removeAt(used.at(k).index);
        for (int k = int(used.size()) - 1; k >= 0; --k)
            if (!used.at(k).on_board)
                player.hand.removeAt(used.at(k).index);
        player.hand.append(merged);
        // Stops after one merge: the noted indices no longer match the lists once cards have been
        // removed.
        return;
    }
}

void AIController::_apply_deployment_effects(PlayerState& player, const CardRecord& deployed)
{
    const QString id = rec::id(deployed);
    // The brew goes to the unit that _auto_apply_brew picks, which need not be the card just
    // deployed.
    if (id == QLatin1String("alch_002") || id == QLatin1String("alch_009")) {
        _auto_apply_brew(_random_brew_stats(), player);
    } else if (id == QLatin1String("alch_005")) {
        QList<int> targets;
        for (int i = 0; i < player.board.size(); ++i) {
            const CardRecord& u = player.board.at(i);
            // The deployed card is a copy of the board's record, so it is told apart by content
            // and not by position. Units that already have Poison are left out, so the draw is not
            // spent on them.
            if (u != deployed && !ai::has_keyword(u, QStringLiteral("Poison")))
                targets.append(i);
        }
        if (!targets.isEmpty())
            ai::add_keyword(player.board[targets.at(random_index(int(targets.size())))], QStringLiteral("Poison"));
    }
}

void AIController::_optimize_board(PlayerState& player, MatchManager& match)
{
    // Swapping is only for a full board; while there is room, _deploy_hand places cards without
    // selling any. Past this check the board has units, so the weakest index is valid.
    if (player.board.isEmpty() || player.hand.isEmpty() || player.board.size() < kBoardMax)
        return;
    const ai::Scorer scorer(player, match);
    int weakest_score = 0;
    const int weakest = weakest_on_board(player, scorer, &weakest_score);
    for (int h = 0; h < player.hand.size(); ++h) {
        // A hand card has to score strictly higher, so an equal one does not cause a sale. The
        // first card in hand order that passes is taken, even if a later one scores more.
        if (scorer.score(player.hand.at(h)) <= weakest_score)
            continue;
        // The unit leaves before the new card is appended, so the board never exceeds its limit.
        // The scorer was built for the old board, which is why the function returns right after
        // the swap.
        const CardRecord sold = player.board.takeAt(weakest);
        ai::return_copy(match, sold);
        player.current_scrap += 1;
        player.board.append(player.hand.takeAt(h));
        return;
    }
}

// ---------------------------------------------------------------- brews

AiBrew AIController::_random_brew_stats()
{
    // The flag is the Plating that the brew gives along with its stats: {5, 5, true} means +5/+5
    // and Plating.
    static const AiBrew brews[4] = {{1, 1, false}, {2, 0, false}, {0, 3, false}, {5, 5, true}};
    return brews[ovn::rng().randi_range(0, 3)];
}

void AIController::_auto_apply_brew(const AiBrew& brew, PlayerState& player, bool double_brew)
{
    if (player.board.isEmpty())
        return;
    const QString favoured = QStringLiteral("alch_006");
    int target = 0;
    int best = 0;
    for (int i = 0; i < player.board.size(); ++i) {
        const CardRecord& u = player.board.at(i);
        // The extra 100 all but guarantees that alch_006 gets the brew: at 3/4 it counts 107 and
        // beats a 20/20 unit with 40. Among several of them the one with the highest stats wins,
        // and the first among equals.
        const int v = ai::stat_sum(u) + (rec::id(u) == favoured ? 100 : 0);
        if (i == 0 || v > best) {
            target = i;
            best = v;
        }
    }
    CardRecord& t = player.board[target];
    ai::add_stats(t, brew.atk, brew.hp);
    if (brew.plating)
        ai::add_keyword(t, QStringLiteral("Plating"));
    // The two reasons for a second helping do not add up: the stats are given twice at most. A
    // +5/+5 brew turns an alch_006 at 4/4 into 14/14, with or without double_brew.
    if (rec::id(t) == favoured || double_brew)
        ai::add_stats(t, brew.atk, brew.hp);

    // Every alch_003 gains 1 health for each brew given, whichever unit received it.
    for (CardRecord& u : player.board)
        if (rec::id(u) == QLatin1String("alch_003"))
            ai::add_stats(u, 0, 1);
    const int feeders = int(std::count_if(player.board.cbegin(), player.board.cend(), [](const CardRecord& u) {
        return rec::id(u) == QLatin1String("alch_008");
    }));
    // Each alch_008 makes its own draw from the whole board, so one unit can be hit several times
    // and an alch_008 can hit itself.
    for (int k = 0; k < feeders; ++k)
        ai::add_stats(player.board[random_index(int(player.board.size()))], 1, 1);
}

// ---------------------------------------------------------------- end of turn

void AIController::_apply_end_of_turn_effects(PlayerState& player)
{
    if (player.board.isEmpty())
        return;
    CardList& b = player.board;
    // The size can be fixed here because the effects below change units in place and neither add
    // nor remove any.
    const int n = int(b.size());
    auto faction_is = [](const CardRecord& u, const char* f) { return rec::faction(u) == QLatin1String(f); };
    // A unit at either end has one neighbour and a lone unit has none, in which case fn is not
    // called.
    auto neighbours = [&](int i, auto&& fn) {
        if (i - 1 >= 0)
            fn(b[i - 1]);
        if (i + 1 < n)
            fn(b[i + 1]);
    };

    // Effects run from left to right directly on the records, so a later unit works with what
    // earlier ones have already changed. Two units with the same id each trigger their own effect.
    for (int i = 0; i < n; ++i) {
        const QString id = rec::id(b.at(i));
        if (id == QLatin1String("neutral_002")) {
            ai::add_stats(b[i], 1, 0);
        } else if (id == QLatin1String("rig_006")) {
            QList<int> plated;
            // The unit itself is not excluded and can be drawn if it meets the condition.
            for (int j = 0; j < n; ++j)
                if (faction_is(b.at(j), "Rigs") && ai::has_keyword(b.at(j), QStringLiteral("Plating")))
                    plated.append(j);
            if (!plated.isEmpty())
                ai::add_stats(b[plated.at(random_index(int(plated.size())))], 1, 1);
        } else if (id == QLatin1String("rig_007")) {
            for (int j = 0; j < n; ++j) {
                if (!faction_is(b.at(j), "Rigs"))
                    continue;
                if (ai::has_keyword(b.at(j), QStringLiteral("Plating")))
                    ai::add_stats(b[j], 2, 1);
                else
                    ai::add_stats(b[j], 1, 1);
                // Only the first Rigs unit from the left gains, and more if it has Plating: 2/2
                // becomes 4/3 with it and 3/3 without.
                break;
            }
        } else if (id == QLatin1String("glacier_011")) {
            for (CardRecord& u : b)
                if (faction_is(u, "The Thaw"))
                    ai::add_stats(u, 1, 2);
        } else if (id == QLatin1String("volt_010")) {
            neighbours(i, [&](CardRecord& u) {
                if (faction_is(u, "The Drift"))
                    ai::add_stats(u, 2, 0);
            });
        } else if (id == QLatin1String("syndicate_009")) {
            // This reads the scrap the player holds when this step runs, not what was spent during
            // the turn.
            if (player.current_scrap >= 3)
                ai::add_stats(b[i], 2, 2);
        } else if (id == QLatin1String("neutral_019")) {
            if (player.current_scrap == 0)
                ai::add_stats(b[i], 3, 3);
        } else if (id == QLatin1String("amp_009")) {
            neighbours(i, [](CardRecord& u) { ai::add_stats(u, 1, 1); });
        } else if (id == QLatin1String("neutral_005")) {
            QList<int> grove;
            for (int j = 0; j < n; ++j)
                if (faction_is(b.at(j), "The Grove"))
                    grove.append(j);
            if (!grove.isEmpty())
                ai::add_stats(b[grove.at(random_index(int(grove.size())))], 0, 2);
        } else if (id == QLatin1String("alch_010")) {
            // _apply_spells leaves brew spells in the spell hand, so a single one held there is
            // enough to withhold this bonus.
            const bool holds_brew = std::any_of(player.spell_hand.cbegin(), player.spell_hand.cend(),
                                                [](const CardRecord& s) {
                                                    return rec::id(s).startsWith(QLatin1String("brew_"));
                                                });
            if (!holds_brew)
                ai::add_stats(b[i], 4, 4);
        }
    }

    // Brew units each make their brew; all are made first, then given.
    const bool double_brew = has_id(b, QStringLiteral("alch_016"));
    QList<AiBrew> made;
    for (const CardRecord& u : b) {
        // The Brew keyword is needed as well as a listed id. A unit that has the keyword but
        // another id makes no brew.
        if (!(ai::scored_keywords(u) & ai::kBrew))
            continue;
        const QString id = rec::id(u);
        if (id == QLatin1String("alch_001")) made.append({1, 1, false});
        else if (id == QLatin1String("alch_004")) made.append({2, 0, false});
        else if (id == QLatin1String("alch_007")) made.append({0, 3, false});
        else if (id == QLatin1String("alch_013")) made.append({5, 5, true});
    }
    // Each brew picks its target afresh, from the stats that the brews before it have left.
    for (const AiBrew& brew : made)
        _auto_apply_brew(brew, player, double_brew);
}

// ---------------------------------------------------------------- spells

int AIController::_get_best_board_unit(const PlayerState& player, const QString& faction)
{
    const QStringList dreams = ai::dream_cards(player.personality);
    int best = -1;
    int best_value = 0;
    for (int i = 0; i < player.board.size(); ++i) {
        const CardRecord& u = player.board.at(i);
        // Stats count one for one, a matching faction adds 10 and a dream card 20. A 3/3 dream
        // card of the faction thus counts 36 and is chosen over a 15/15 unit with 30.
        int v = ai::stat_sum(u);
        if (!faction.isEmpty() && rec::faction(u) == faction)
            v += 10;
        if (dreams.contains(rec::id(u)))
            v += 20;
        if (best < 0 || v > best_value) {
            best = i;
            best_value = v;
        }
    }
    // This is -1 for an empty board. _apply_spells uses the result as an index without a check and
    // relies on its own early return for that.
    return best;
}

void AIController::_apply_spells(PlayerState& player, MatchManager& match)
{
    // With no units even the spells that need no target wait for a later call. No spell below
    // removes a unit, so the board stays non-empty for the whole loop.
    if (player.spell_hand.isEmpty() || player.board.isEmpty())
        return;
    QStringList applied;
    CardList kept;
    for (const CardRecord& spell : player.spell_hand) {
        const QString id = rec::id(spell);
        // Brews are not cast here; they stay in the spell hand, where alch_010 looks for them at
        // the end of the turn.
        if (id.startsWith(QLatin1String("brew_"))) {
            kept.append(spell);
            continue;
        }
        CardList& b = player.board;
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
            // One draw decides between gaining 3 scrap and losing 1, and the loss stops at 0.
            if (ovn::rng().randf() < 0.5)
                player.current_scrap += 3;
            else
                player.current_scrap = std::max(0, player.current_scrap - 1);
        } else if (id == QLatin1String("spell_004")) {
            ai::add_stats(b[_get_best_board_unit(player)], 0, 2);
        } else if (id == QLatin1String("spell_005")) {
            CardRecord& t = b[_get_best_board_unit(player)];
            ai::add_stats(t, 2, 0);
            ai::add_keyword(t, QStringLiteral("Plating"));
        } else if (id == QLatin1String("spell_006")) {
            // On a full board the spell is kept for later instead of being used up without effect.
            if (b.size() >= kBoardMax) {
                kept.append(spell);
                continue;
            }
            CardRecord token = World::current()->database->get_token_by_id(QStringLiteral("token_005"));
            // An empty record means the database has no such token. Nothing is placed then, but
            // the spell still counts as cast.
            if (!token.isEmpty()) {
                // clear_temporary_units finds the token by this flag; without it the token would
                // stay on the board.
                token.insert(QStringLiteral("is_temporary"), true);
                ai::mark_outside_pool(token);
                b.append(token);
            }
        } else if (id == QLatin1String("spell_007")) {
            const QString rigs = QStringLiteral("Rigs");
            // The faction only adds 10 to a unit's value, so the target can still come from
            // elsewhere: a 4/4 Rigs unit counts 18 and loses to a 10/10 of another faction with
            // 20. That is why the faction is checked again before choosing between +4/+4 and
            // +2/+2.
            CardRecord& t = b[_get_best_board_unit(player, rigs)];
            if (rec::faction(t) == rigs)
                ai::add_stats(t, 4, 4);
            else
                ai::add_stats(t, 2, 2);
        } else if (id == QLatin1String("spell_008")) {
            int target = -1;
            // The loop ends at the first match because its condition also tests target. Units that
            // already have Aura are passed over, and if none is left the best unit gets +1/+1
            // instead.
            for (int i = 0; i < b.size() && target < 0; ++i)
                if (rec::faction(b.at(i)) == QLatin1String("The Parish")
                    && !ai::has_keyword(b.at(i), QStringLiteral("Aura")))
                    target = i;
            if (target >= 0)
                ai::add_keyword(b[target], QStringLiteral("Aura"));
            else
                ai::add_stats(b[_get_best_board_unit(player)], 1, 1);
        } else if (id == QLatin1String("spell_009")) {
            // With a full hand nothing is found, yet the spell is cast and gone.
            if (player.hand.size() < kHandMax) {
                const CardList pool = World::current()->database->get_cards_at_tier_filtered(
                    player.workshop_level, match.active_factions);
                // Built here and not once for the whole loop, since spells cast before this one
                // may have changed the board or hand that the scores depend on.
                const ai::Scorer scorer(player, match);
                int best = -1;
                int best_score = 0;
                for (int i = 0; i < pool.size(); ++i) {
                    const int s = scorer.score(pool.at(i));
                    if (best < 0 || s > best_score) {
                        best = i;
                        best_score = s;
                    }
                }
                // An empty pool leaves best at -1 and no card is added.
                if (best >= 0) {
                    CardRecord found = pool.at(best);
                    // The card is copied from the database list and no copy is drawn from the
                    // match's pool, so selling it later must not return one.
                    ai::mark_outside_pool(found);
                    player.hand.append(found);
                }
            }
        } else if (id == QLatin1String("spell_011")) {
            for (CardRecord& u : b)
                if (ai::has_keyword(u, QStringLiteral("Compost")))
                    ai::add_stats(u, 1, 2);
        } else if (id == QLatin1String("spell_013")) {
            for (CardRecord& u : b)
                ai::add_stats(u, 2, 2);
        }
        // spell_003, spell_010, spell_012 and unknown ids change nothing for
        // an AI player but are still cast.
        applied.append(QStringLiteral("Applied:") + ai::card_label(spell));
    }
    // Replaced only after the loop, which is still reading the old list. The kept spells stay in
    // their old order.
    player.spell_hand = kept;
    player._ai_log.append(applied);
}

// ---------------------------------------------------------------- positioning

void AIController::_position_board(PlayerState& player)
{
    if (player.board.size() < 2)
        return;
    const QStringList dreams = ai::dream_cards(player.personality);
    // Guards by health and the others by value, highest first; each key is
    // read once, before sorting, rather than on every comparison.
    struct Keyed { int key; CardRecord card; };
    CardList auras, surges;
    QList<Keyed> guards, others;
    for (const CardRecord& u : player.board) {
        const QString id = rec::id(u);
        const ai::KeywordSet kws = ai::scored_keywords(u);
        // The order of these tests decides where a unit with several keywords goes: Aura comes
        // before Guard and Guard before Surge. Each unit lands in exactly one group, so the new
        // board has the same units as the old one.
        if (id == QLatin1String("amp_009") || id == QLatin1String("volt_010") || id == QLatin1String("amp_008")
            || (kws & ai::kAura))
            auras.append(u);
        else if (kws & ai::kGuard)
            guards.append({ai::hp(u), u});
        else if (kws & ai::kSurge)
            surges.append(u);
        else
            others.append({ai::stat_sum(u) + (dreams.contains(id) ? 20 : 0), u});
    }
    auto by_key_desc = [](const Keyed& a, const Keyed& b) { return a.key > b.key; };
    std::stable_sort(guards.begin(), guards.end(), by_key_desc);
    std::stable_sort(others.begin(), others.end(), by_key_desc);

    // Surge units come ahead of the others and keep their board order; they are not sorted by
    // value.
    CardList rest = surges;
    for (const Keyed& k : std::as_const(others))
        rest.append(k.card);
    CardList out;
    out.reserve(player.board.size());
    for (const Keyed& k : std::as_const(guards))
        out.append(k.card);
    // Spreads the aura units so that each has other units beside it where there are enough. Four
    // others and two auras come out as R1 A1 R2 R3 A2 R4. When one list runs out, the rest of the
    // other follows without gaps.
    if (!auras.isEmpty() && !rest.isEmpty()) {
        int r = 0, a = 0;
        while (r < rest.size() || a < auras.size()) {
            if (r < rest.size())
                out.append(rest.at(r++));
            if (a < auras.size())
                out.append(auras.at(a++));
            if (r < rest.size())
                out.append(rest.at(r++));
        }
    } else {
        // At least one of the two lists is empty here, so the order of these appends makes no
        // difference.
        out += rest;
        out += auras;
    }
    player.board = out;
}

// Removes the flagged units in place and keeps the order of the rest. They are dropped without
// return_copy and without scrap, unlike a unit sold in _optimize_board.
void AIController::clear_temporary_units(PlayerState& player)
{
    player.board.removeIf([](const CardRecord& u) { return rec::get_bool(u, QStringLiteral("is_temporary")); });
}

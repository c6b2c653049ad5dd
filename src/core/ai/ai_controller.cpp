// One AI player's shop turn: the order of the steps, the personality's
// adjustment after losses, and the economy (upgrade, selling, its own shop
// from the shared pool, buying, rolling, freezing) with its one log line.

#include "core/ai/ai_controller.h"

#include "core/ai/ai_board_builder.h"
#include "core/ai/ai_scoring.h"
#include "core/ai/ai_turn.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/world.h"

#include <QSet>
#include <QStringBuilder>
#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// A swap nets out at 2 Scrap, 3 for the new unit minus 1 for the sold one, but the callers below
// ask for the full 3 before they sell anything.
constexpr int kUnitPrice = 3;
constexpr int kRollPrice = 1;
constexpr int kSellValue = 1;
constexpr int kBoardMax = 7;
constexpr int kHandMax = 7;

double personality_value(const PlayerState& p, const char* key, double fallback)
{
    return rec::get_double(p.personality, QLatin1String(key), fallback);
}

// Builds the log entry for a bought unit, such as "Bought:Name(T3,DREAM)". A non-empty `extra`
// takes the place of the dream tag, so a dream card bought as a triple shows only ",TRIPLE".
// `extra` must bring its own leading comma.
QString unit_token(const ai::TurnState& t, const CardRecord& r, const ai::CardFacts& facts,
                   const QString& extra = {})
{
    const bool dream = t.weights().dreams.contains(facts.id);
    // One-pass arg(): a card name holding "%2" must not be substituted again.
    return QStringLiteral("Bought:%1(T%2%3)")
        .arg(ai::card_label(r), QString::number(facts.tier),
             extra.isEmpty() ? (dream ? QStringLiteral(",DREAM") : QString()) : extra);
}

// Removes from the highest index down, because each removeAt() shifts the entries behind it: for
// {1, 3}, taking 1 first would make 3 point at the wrong record. The indices must be valid and
// distinct. The list is taken by value so that sorting it leaves the caller's copy alone.
void remove_indices(CardList& list, QList<int> indices)
{
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    for (int i : indices)
        list.removeAt(i);
}

// Pays for the spell and records it, but neither checks the price nor takes it out of the shop.
// Callers test the cost first, collect the shop index and remove it after their loop, since
// `spell` refers to a record still inside the shop.
void buy_spell(PlayerState& p, const CardRecord& spell)
{
    p.current_scrap -= rec::cost(spell);
    p.spell_hand.append(spell);
    p._spell_history[rec::id(spell)] += 1;
    p._ai_log.append(QStringLiteral("BoughtSpell:") + ai::card_label(spell));
}

// Sells one board unit: its copy goes back to the pool (when it came from
// there) and the AI gets 1 Scrap.
void sell_board_unit(ai::TurnState& t, int index, MatchManager& match)
{
    // The tier has to be read before take_board(), because afterwards this index stands for
    // another unit or for none.
    const int tier = t.board().at(index).tier;
    const CardRecord sold = t.take_board(index);
    t.player._ai_log.append(QStringLiteral("Sold:%1(T%2)").arg(ai::card_label(sold), QString::number(tier)));
    ai::return_copy(match, sold);
    t.player.current_scrap += kSellValue;
}

// Whether a board unit may be sold for something better: neither a dream
// card nor buffed well beyond its printed stats.
bool eligible_to_sell(const ai::TurnState& t, const ai::CardFacts& unit)
{
    return !t.weights().dreams.contains(unit.id) && !ai::is_buffed(unit);
}

// The shop unit with the highest contextual score above both the bar and 0
// (first in shop order among equals); -1 when none.
int best_shop_unit_above(const PlayerState& p, const ai::Scorer& scorer, double bar)
{
    // The index, not the score, tells whether something was found, so `best_score` has no meaning
    // while `best` is -1.
    int best = -1;
    int best_score = 0;
    for (int i = 0; i < p.shop.size(); ++i) {
        const CardRecord& r = p.shop.at(i);
        if (ai::is_spell_record(r))
            continue;
        const int s = scorer.score(r);
        // Both limits are strict. With a bar of 4.5 a score of 4 fails and 5 passes; with a
        // negative bar a score of 0 still fails.
        if (double(s) <= bar || s <= 0)
            continue;
        if (best < 0 || s > best_score) {
            best = i;
            best_score = s;
        }
    }
    return best;
}

// Appends up to `count` records drawn uniformly from those of `cards` (with
// `ids` their ids) with copies left in the pool, taking one copy for each.
// This is the same draw as picking from get_available_from_pool() afresh
// every time, without re-reading every record for each pick.
void draw_from_pool(CardList& shop, const CardList& cards, const QStringList& ids, int count, MatchManager& match,
                    RandomSource& rng, bool spells)
{
    // `open` holds positions into `cards` and `ids`, which must run in parallel. A card with one
    // copy left is as likely to be drawn as one with ten, and the same card can come up again as
    // long as copies remain.
    QList<int> open;
    open.reserve(cards.size());
    for (int i = 0; i < cards.size(); ++i)
        if (match.card_pool.value(ids.at(i), 0) > 0)
            open.append(i);
    for (int k = 0; k < count && !open.isEmpty(); ++k) {
        const int j = rng.index(int(open.size()));
        const int pick = open.at(j);
        match.take_from_pool(ids.at(pick));
        // The record is copied before it is tagged, so the mark lands on the shop's own record and
        // the source list stays unchanged.
        CardRecord r = cards.at(pick);
        if (spells)
            r.insert(QStringLiteral("_is_spell"), true);
        shop.append(r);
        // Once the last copy is taken the card leaves the draw, otherwise a later pick could take
        // a copy that does not exist. If `open` runs empty, the shop gets fewer than `count`
        // records.
        if (match.card_pool.value(ids.at(pick), 0) <= 0)
            open.removeAt(j);
    }
}

// Expects the caller to have checked that the Scrap covers the price. `tempo` affects only the log
// entry.
void upgrade(PlayerState& p, bool tempo)
{
    const int old_level = p.workshop_level;
    const int price = p.upgrade_cost;
    p.current_scrap -= price;
    p.workshop_level += 1;
    // The new price is looked up for the level just reached. When the table has no entry for it,
    // the previous price stays in place.
    if (PlayerState::UPGRADE_BASE_COSTS.contains(p.workshop_level))
        p.upgrade_cost = PlayerState::UPGRADE_BASE_COSTS.value(p.workshop_level);
    p._ai_log.append(QStringLiteral("+Upgrade(L%1>L%2,$%3%4)")
                         .arg(old_level)
                         .arg(p.workshop_level)
                         .arg(price)
                         .arg(tempo ? QStringLiteral(",TEMPO") : QString()));
}

} // namespace

// Rounds up to 4 are early, 5 to 10 are mid, and 11 onwards are late.
AIController::GamePhase AIController::_get_game_phase(int round_number)
{
    if (round_number <= 4)
        return GamePhase::Early;
    if (round_number <= 10)
        return GamePhase::Mid;
    return GamePhase::Late;
}

// Runs the turn with one TurnState shared by most steps. The loss adjustment comes before the
// upgrade so that its lowered priority counts this turn, and the upgrade comes before the shop
// because the level sets the number and tier of offers. Units bought into the hand are deployed
// before the board swap and the rolls, which both look at board size. The freeze check comes last,
// when the shop holds only what was left unbought.
void AIController::do_shop_turn(PlayerState& player, int round_number, MatchManager& match)
{
    player._ai_log.clear();
    ai::TurnState turn(player);
    player.personality.insert(QStringLiteral("_effective_preferred"),
                              ai::effective_preferred(player.personality, turn.board(), match));
    player.personality.insert(QStringLiteral("_round"), round_number);
    // Taken before any step can spend or earn, so the log line shows what the turn began with.
    const int start_scrap = player.current_scrap;

    _adjust_for_losses(player, round_number);
    _try_upgrade(player, round_number);
    ai::sell_weak_cards(turn, round_number, match);
    ai::generate_and_buy_shop(turn, match);
    ai::deploy_hand(turn, match);
    ai::sell_and_upgrade_board(turn, match);
    ai::roll_and_buy(turn, match);
    ai::optimize_board(turn, match);
    ai::apply_end_of_turn_effects(turn);
    ai::apply_spells(turn, match);
    ai::position_board(turn);
    _check_freeze(player);
    ovn::line(ai::ai_log_line(player, turn.board(), round_number, start_scrap), ovn::Channel::Log);
}

// Counts every loss in the history, consecutive or not. Results are written back into the
// personality, so a later call starts from the adjusted values and the clamps bound how far they
// drift. With adaptability 0.4 and default values, the upgrade priority goes from 0.5 to 0.42, the
// roll willingness from 0.5 to 0.56 and, from three losses on, the synergy weight from 1.0 to
// 0.88.
void AIController::_adjust_for_losses(PlayerState& player, int round_number)
{
    const double a = personality_value(player, "adaptability", 0.4);
    const int losses = int(player.match_history.count(QStringLiteral("L")));
    if (losses < 2 || a < 0.3)
        return;
    QVariantMap& pers = player.personality;
    // In the late phase the upgrade priority is left alone; the other two adjustments still apply.
    if (_get_game_phase(round_number) != GamePhase::Late)
        pers.insert(QStringLiteral("upgrade_priority"),
                    std::max(0.1, personality_value(player, "upgrade_priority", 0.5) - 0.2 * a));
    pers.insert(QStringLiteral("roll_willingness"),
                std::min(0.95, personality_value(player, "roll_willingness", 0.5) + 0.15 * a));
    if (losses >= 3)
        pers.insert(QStringLiteral("synergy_weight"),
                    std::max(0.5, personality_value(player, "synergy_weight", 1.0) - 0.3 * a));
}

// Makes at most one upgrade per call. The checks run from hard limits through the profile's own
// rules to the general price ceiling, and the first one that decides ends the method, so their
// order matters.
void AIController::_try_upgrade(PlayerState& player, int round_number)
{
    const int b = int(player.board.size());
    const int w = player.workshop_level;
    const int s = player.current_scrap;
    const int c = player.upgrade_cost;
    const int r = round_number;
    const QString profile = rec::get_string(player.personality, QStringLiteral("phase_profile"),
                                            QStringLiteral("balanced"));
    const bool early = _get_game_phase(r) == GamePhase::Early;

    if (w >= 6)
        return;
    // A small board holds the level back: with fewer than three units it does not go past level 3,
    // with fewer than five not past level 4.
    if ((b < 3 && w >= 3) || (b < 5 && w >= 4))
        return;
    // A greedy player upgrades in the early rounds whenever the price is covered, even if nothing
    // is left for units.
    if (profile == QLatin1String("greedy") && early && s >= c) {
        upgrade(player, false);
        return;
    }
    if (profile == QLatin1String("tempo")) {
        if (early && b < 5)
            return;
        // A tempo player that has fallen behind, below level 3 after round 6 or below level 4
        // after round 9, skips the price ceiling further down. In other cases it falls through to
        // the general rules.
        if ((r > 6 && w < 3 && s >= c) || (r > 9 && w < 4 && s >= c)) {
            upgrade(player, true);
            return;
        }
    }
    // With fewer than three units, the upgrade must leave at least 3 Scrap, the price of one unit.
    if (b < 3 && s < c + 3)
        return;
    // The highest price the player accepts. A priority of 0.5 gives 5.5, cut to 5; in round 8 two
    // more are added, making 7. The addition stops growing at 3, reached in round 9.
    int highest = ai::trunc_int(ai::lerp(3.0, 8.0, personality_value(player, "upgrade_priority", 0.5)));
    if (r > 6)
        highest += std::min(r - 6, 3);
    if (c <= highest && s >= c)
        upgrade(player, false);
}

// Member form for a caller that has only the player. It builds a fresh TurnState for this one
// step, whereas do_shop_turn() passes a single one through its steps. The other short members that
// forward to `ai::` functions work the same way.
void AIController::_sell_weak_cards(PlayerState& player, int round_number, MatchManager& match)
{
    ai::TurnState t(player);
    ai::sell_weak_cards(t, round_number, match);
}

// Sells at most two units, and only from a board of five or more, so this step leaves at least
// three. The average and the powers are computed before the first sale and are not updated between
// sales.
void ai::sell_weak_cards(TurnState& t, int round_number, MatchManager& match)
{
    PlayerState& player = t.player;
    if (player.board.size() < 5 || round_number < 4)
        return;
    const Scorer scorer = t.scorer(match);
    const QString& dominant = scorer.dominant();
    const QStringList& pref = t.weights().preferred;
    const QStringList& dreams = t.weights().dreams;
    const double avg = scorer.avg_board_power();
    const bool late = AIController::_get_game_phase(round_number) == AIController::GamePhase::Late;
    const int w = player.workshop_level;

    struct Candidate { int index; int power; };
    QList<Candidate> candidates;
    for (int i = 0; i < t.board().size(); ++i) {
        const CardFacts& u = t.board().at(i);
        if (dreams.contains(u.id))
            continue;
        const int power = scorer.power(u);
        const QString& f = u.listed_faction();
        // In the late phase only power counts. Before that, a unit must be outside the dominant
        // and preferred factions, not neutral, and at least two tiers below the workshop: at level
        // 4 that means tier 1 or 2. Without a dominant faction nothing qualifies before the late
        // phase.
        const bool weak = late ? power < 0.5 * avg
                               : (!dominant.isEmpty() && f != dominant && f != QLatin1String("Neutral")
                                  && !pref.contains(f) && u.tier < w - 1);
        // Buffed units are kept; the catalogue is only read for the weak ones.
        if (weak && !is_buffed(u))
            candidates.append({i, power});
    }
    // Weakest first, so that the limit of two falls on the least powerful; equal powers keep their
    // board order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.power < b.power; });
    QList<int> taken;
    for (const Candidate& c : candidates) {
        if (taken.size() == 2)
            break;
        // A second bar on top of the weakness test. With an average of 10, an off-faction unit of
        // power 6 stays and one of power 5 goes.
        if (c.power < 0.6 * avg)
            taken.append(c.index);
    }
    // Selling from the highest index down keeps the remaining index valid after the first unit has
    // left the board.
    std::sort(taken.begin(), taken.end(), std::greater<int>());
    for (int i : taken)
        sell_board_unit(t, i, match);
}

void AIController::_generate_and_buy_shop(PlayerState& player, MatchManager& match)
{
    ai::TurnState t(player);
    ai::generate_and_buy_shop(t, match);
}

void ai::generate_and_buy_shop(TurnState& t, MatchManager& match)
{
    PlayerState& player = t.player;
    // A freeze carries the shop over once: the flag is cleared here and the old offers are judged
    // again. A frozen but empty shop counts as not frozen and is filled anew.
    if (player.is_shop_frozen && !player.shop.isEmpty())
        player.is_shop_frozen = false;
    else {
        player.is_shop_frozen = false;
        generate_shop(t, match);
    }
    evaluate_and_buy_shop(t, match);
}

void AIController::_generate_shop(PlayerState& player, MatchManager& match)
{
    ai::TurnState t(player);
    ai::generate_shop(t, match);
}

// Replaces the whole shop, but charges nothing; callers that roll deduct the price themselves.
// Units are added first, then the dealer's swap, then spells.
void ai::generate_shop(TurnState& t, MatchManager& match)
{
    PlayerState& player = t.player;
    Database* db = World::current()->database;
    const int w = player.workshop_level;
    QStringList unit_ids;
    const CardList units = db->get_cards_for_tier_filtered(w, match.active_factions, &unit_ids);
    // Without any unit to offer the old shop stays as it is, and so do the
    // pool copies it holds.
    if (units.isEmpty())
        return;
    // The old offers go back before the new draw, so their copies can be drawn again at once.
    // Spells are returned too, as they also took a copy from the pool.
    for (const CardRecord& r : player.shop)
        return_copy(match, r);
    player.shop.clear();

    // Integer division gives 3 units at level 1, 4 at levels 2 and 3, 5 at levels 4 and 5, and 6
    // at level 6.
    const int n = 3 + w / 2;
    RandomSource& rng = ovn::rng();
    draw_from_pool(player.shop, units, unit_ids, n, match, rng, false);

    // The dealer swaps the last unit for one of a faction the board lacks.
    const bool dealer = std::any_of(t.board().cbegin(), t.board().cend(), [](const CardFacts& u) {
        return u.id == QLatin1String("neutral_016");
    });
    // This must run before the spells are appended, because it relies on the last shop entry being
    // a unit. If the board already has every faction, or the chosen faction has nothing within the
    // workshop's tier, the drawn unit stays.
    if (dealer && !player.shop.isEmpty()) {
        QSet<QString> present;
        for (const CardFacts& u : t.board())
            present.insert(u.listed_faction());
        QStringList missing;
        for (const QString& f : MatchManager::ALL_FACTIONS)
            if (!present.contains(f))
                missing.append(f);
        if (!missing.isEmpty()) {
            const QString faction = rng.pick(missing);
            CardList offers;
            for (const CardRecord& r : db->get_cards_by_faction(faction))
                if (rec::tier(r) <= w)
                    offers.append(r);
            if (!offers.isEmpty()) {
                CardRecord replacement = rng.pick(offers);
                // The replaced unit's copy goes back; the replacement never
                // came from the pool and must never go into it.
                return_copy(match, player.shop.last());
                mark_outside_pool(replacement);
                player.shop.last() = replacement;
            }
        }
    }

    QStringList spell_ids;
    const CardList spells = db->get_spells_filtered(match.active_factions, &spell_ids);
    // The second spell comes with six unit offers, so from level 6 on.
    draw_from_pool(player.shop, spells, spell_ids, n >= 6 ? 2 : 1, match, rng, true);
}

int AIController::_find_triple_target(const PlayerState& player)
{
    return ai::find_triple_target(player.shop, ai::facts_of(player.board), ai::facts_of(player.hand));
}

// Returns the first shop unit of which two or more copies are already held on board and in hand
// together, so that buying it makes at least the third, or -1. One copy on the board and one in
// hand are enough.
int ai::find_triple_target(const CardList& shop, const QList<CardFacts>& board, const QList<CardFacts>& hand)
{
    // At most fourteen units held: counting in place beats a hash.
    auto held = [&](const QString& id) {
        auto same = [&id](const CardFacts& u) { return u.id == id; };
        return std::count_if(board.cbegin(), board.cend(), same) + std::count_if(hand.cbegin(), hand.cend(), same);
    };
    for (int i = 0; i < shop.size(); ++i) {
        const CardRecord& r = shop.at(i);
        if (!is_spell_record(r) && held(rec::id(r)) >= 2)
            return i;
    }
    return -1;
}

void AIController::_evaluate_and_buy_shop(PlayerState& player, MatchManager& match)
{
    ai::TurnState t(player);
    ai::evaluate_and_buy_shop(t, match);
}

// Buys a triple first without looking at its score, then goes through the remaining offers from
// best to worst. Units go to the hand, not the board, so the board size stays the same during the
// loop while the hand fills up.
void ai::evaluate_and_buy_shop(TurnState& t, MatchManager& match)
{
    PlayerState& player = t.player;
    const int triple = find_triple_target(player.shop, t.board(), t.hand());
    if (triple >= 0 && player.current_scrap >= kUnitPrice && player.hand.size() < kHandMax) {
        // Taken out before the offers are scored, so the indices collected below already refer to
        // the shop without it.
        const CardRecord r = player.shop.takeAt(triple);
        const CardFacts facts(r);
        player.current_scrap -= kUnitPrice;
        t.append_hand(r, facts);
        player._ai_log.append(unit_token(t, r, facts, QStringLiteral(",TRIPLE")));
    }

    // Every offer is scored once, before any purchase.
    const Scorer scorer = t.scorer(match);
    QList<int> scores;
    // An empty entry marks a spell. The list runs parallel to `scores` and to the shop, and the
    // buying loop tells the two kinds apart by it.
    QList<std::optional<CardFacts>> offers; // the facts of each unit offer
    scores.reserve(player.shop.size());
    offers.reserve(player.shop.size());
    for (const CardRecord& r : player.shop) {
        if (is_spell_record(r)) {
            scores.append(AIController::_score_spell(r, player));
            offers.append(std::nullopt);
        } else {
            offers.append(CardFacts(r));
            scores.append(scorer.score(*offers.last()));
        }
    }
    QList<int> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices rather than records, so the shop keeps its order; offers with equal scores are
    // tried in shop order.
    std::stable_sort(order.begin(), order.end(), [&scores](int a, int b) { return scores[a] > scores[b]; });

    // From five board units on, an offer should reach half the average power, for example 6 with
    // an average of 12. With fewer units the bar is 0.
    const double threshold = player.board.size() >= 5 ? 0.5 * scorer.avg_board_power() : 0.0;
    QList<int> bought;
    for (int i : order) {
        const CardRecord& r = player.shop.at(i);
        const bool spell = !offers.at(i);
        const int price = spell ? rec::cost(r) : kUnitPrice;
        // Goes on instead of stopping, since a cheaper spell further down the ranking may still be
        // affordable.
        if (price > player.current_scrap)
            continue;
        if (spell) {
            // With no unit on the board or in hand, no spell is bought in this step.
            if (player.board.isEmpty() && player.hand.isEmpty())
                continue;
            if (scores[i] > 5) {
                buy_spell(player, r);
                bought.append(i);
            }
        } else {
            if (player.hand.size() >= kHandMax)
                continue;
            // While board and hand together hold fewer than seven, any affordable unit is taken,
            // even below the bar. With five on the board and one in hand the next one is bought
            // regardless; after that the score decides.
            if (scores[i] >= threshold || player.board.size() + player.hand.size() < kBoardMax) {
                player.current_scrap -= kUnitPrice;
                t.append_hand(r, *offers.at(i));
                player._ai_log.append(unit_token(t, r, *offers.at(i)));
                bought.append(i);
            }
        }
    }
    // Removal waits until the loop is done, because `order`, `scores` and `offers` all use the
    // shop's positions from before the purchases.
    remove_indices(player.shop, bought);
}

void AIController::_sell_and_upgrade_board(PlayerState& player, MatchManager& match)
{
    ai::TurnState t(player);
    ai::sell_and_upgrade_board(t, match);
}

// Works only on a full board and swaps at most one unit per call. If the current shop has nothing
// good enough, it may pay for one roll and look again.
void ai::sell_and_upgrade_board(TurnState& t, MatchManager& match)
{
    PlayerState& player = t.player;
    if (player.board.size() < kBoardMax || player.current_scrap < kUnitPrice)
        return;
    int weakest = -1;
    int weakest_score = 0;
    // A roll below changes only the shop, so these scores hold until the swap.
    const Scorer scorer = t.scorer(match);
    for (int i = 0; i < t.board().size(); ++i) {
        const CardFacts& u = t.board().at(i);
        if (!eligible_to_sell(t, u))
            continue;
        const int s = scorer.score(u);
        if (weakest < 0 || s < weakest_score) {
            weakest = i;
            weakest_score = s;
        }
    }
    // A board made up entirely of dream cards and buffed units gives nothing up.
    if (weakest < 0)
        return;
    // The newcomer must beat the weakest unit by more than half: a score of 8 sets the bar at 12,
    // so 13 is the lowest that passes.
    const double bar = 1.5 * weakest_score;

    // The sale comes before the append so that the board does not exceed seven units. The captured
    // scorer and `weakest` describe the board before the swap and must not be used for a second
    // one.
    auto swap_in = [&](int shop_index) {
        const CardRecord r = player.shop.takeAt(shop_index);
        const CardFacts facts(r);
        sell_board_unit(t, weakest, match);
        player.current_scrap -= kUnitPrice;
        t.append_board(r, facts);
        player._ai_log.append(unit_token(t, r, facts));
    };

    int best = best_shop_unit_above(player, scorer, bar);
    if (best >= 0 && player.current_scrap >= kUnitPrice) {
        swap_in(best);
        return;
    }
    // Four Scrap pays for the roll and still leaves 3 for a unit.
    if (player.current_scrap >= 4) {
        player.current_scrap -= kRollPrice;
        generate_shop(t, match);
        player._ai_log.append(QStringLiteral("Rolled x1"));
        best = best_shop_unit_above(player, scorer, bar);
        if (best >= 0 && player.current_scrap >= kUnitPrice)
            swap_in(best);
    }
}

void AIController::_roll_and_buy(PlayerState& player, MatchManager& match)
{
    ai::TurnState t(player);
    ai::roll_and_buy(t, match);
}

// Rolls while Scrap and board space allow, buying after each roll. Units go straight onto the
// board here, because the turn's deployment step has already run.
void ai::roll_and_buy(TurnState& t, MatchManager& match)
{
    PlayerState& player = t.player;
    const int b = int(player.board.size());
    // The Scrap needed to keep rolling, not the price of a roll: a willingness of 0.5 gives 4 and
    // 0.95 gives 2. With fewer than four units it is capped at 2, so a thin board is filled with
    // less in reserve.
    int threshold = trunc_int(lerp(6.0, 2.0, personality_value(player, "roll_willingness", 0.5)));
    if (b < 4)
        threshold = std::min(threshold, 2);
    // Both limits use the board size from before the first roll. The dream rule below makes a
    // difference from five units on, where it raises one roll to two; at four units three are
    // already allowed.
    int allowed = b >= 5 ? 1 : 3;
    const QStringList& dreams = t.weights().dreams;
    if (!dreams.isEmpty() && b >= 4) {
        const bool dream_on_board = std::any_of(t.board().cbegin(), t.board().cend(),
                                                [&dreams](const CardFacts& u) { return dreams.contains(u.id); });
        if (!dream_on_board)
            allowed = std::max(allowed, 2);
    }

    // Scores against the board as it is; a unit bought onto it ends them.
    std::optional<Scorer> scorer;
    int rolls = 0;
    while (rolls < allowed) {
        if (player.current_scrap < threshold || player.board.size() >= kBoardMax || player.current_scrap < kRollPrice)
            break;
        player.current_scrap -= kRollPrice;
        ++rolls;
        generate_shop(t, match);
        QList<int> bought;
        for (int i = 0; i < player.shop.size(); ++i) {
            const CardRecord& r = player.shop.at(i);
            if (is_spell_record(r)) {
                if (AIController::_score_spell(r, player) > 5 && player.current_scrap >= rec::cost(r)) {
                    buy_spell(player, r);
                    bought.append(i);
                }
                continue;
            }
            if (!scorer)
                scorer.emplace(t.scorer(match));
            const CardFacts facts(r);
            const int score = scorer->score(facts);
            const double avg = scorer->avg_board_power();
            // Units still in hand count against the seven places. With fewer than five on the
            // board any score will do; after that it must be above half the average.
            if (player.current_scrap >= kUnitPrice && player.board.size() + player.hand.size() < kBoardMax
                && (score > 0.5 * avg || player.board.size() < 5)) {
                player.current_scrap -= kUnitPrice;
                // Dropped before the board changes, so the next unit offer, even in the same shop,
                // is scored against a board that includes this purchase.
                scorer.reset();
                t.append_board(r, facts);
                player._ai_log.append(unit_token(t, r, facts));
                bought.append(i);
            }
        }
        remove_indices(player.shop, bought);
    }
    if (rolls > 0)
        player._ai_log.append(QStringLiteral("Rolled x%1").arg(rolls));

    // A full board turns its leftover Scrap into spells.
    if (player.board.size() >= kBoardMax && player.current_scrap > 0) {
        int h = 0;
        for (const CardFacts& u : t.board())
            h = std::max(h, u.stat_sum());
        // A strong unit makes leftover spells more attractive: a highest stat sum of 30 gives 0.3
        // * 15 = 4.5, cut to 4, so even a spell scoring 0 passes the bar of 3. Up to a sum of 15
        // there is no bonus.
        const int bonus = h > 15 ? trunc_int(0.3 * (h - 15)) : 0;
        QList<int> bought;
        for (int i = 0; i < player.shop.size(); ++i) {
            if (player.current_scrap <= 0)
                break;
            const CardRecord& r = player.shop.at(i);
            if (!is_spell_record(r) || rec::cost(r) > player.current_scrap)
                continue;
            if (AIController::_score_spell(r, player) + bonus > 3) {
                buy_spell(player, r);
                bought.append(i);
            }
        }
        remove_indices(player.shop, bought);
    }
}

// Decides the flag afresh from what is left in the shop, matching both units and spells by id. The
// next generate_and_buy_shop() reads the flag and keeps these offers instead of drawing new ones.
void AIController::_check_freeze(PlayerState& player)
{
    player.is_shop_frozen = false;
    const QStringList dreams = ai::dream_cards(player.personality) + ai::dream_spells(player.personality);
    if (dreams.isEmpty())
        return;
    const bool wanted = std::any_of(player.shop.cbegin(), player.shop.cend(),
                                    [&dreams](const CardRecord& r) { return dreams.contains(rec::id(r)); });
    if (wanted) {
        player.is_shop_frozen = true;
        player._ai_log.append(QStringLiteral("Froze"));
    }
}

QString AIController::_ai_log_line(const PlayerState& player, int round_number, int start_scrap)
{
    return ai::ai_log_line(player, ai::facts_of(player.board), round_number, start_scrap);
}

// Gives one line such as "[AI] Name R5 | W3 $6/7 | Rolled x1 | Board:4 [3/4 avg]". The level is
// the one after any upgrade, while the first Scrap figure is from the start of the turn.
QString ai::ai_log_line(const PlayerState& player, const QList<CardFacts>& board, int round_number, int start_scrap)
{
    // Built in place: the line is written every turn of every AI player.
    const QLatin1String sep(" | ");
    QString line;
    line.reserve(160);
    line += QLatin1String("[AI] ") % player.player_name % QLatin1String(" R") % QString::number(round_number)
            % QLatin1String(" | W") % QString::number(player.workshop_level) % QLatin1String(" $")
            % QString::number(start_scrap) % QLatin1Char('/') % QString::number(player.max_scrap) % sep;
    if (player._ai_log.isEmpty())
        line += QLatin1String("No actions");
    for (qsizetype k = 0; k < player._ai_log.size(); ++k) {
        if (k > 0)
            line += sep;
        line += player._ai_log.at(k);
    }
    const int n = int(board.size());
    int atk_sum = 0, hp_sum = 0;
    for (const CardFacts& u : board) {
        atk_sum += u.atk;
        hp_sum += u.hp;
    }
    // The averages use integer division, so 15 attack over 4 units shows as 3. An empty board
    // shows 0/0 instead of dividing by zero.
    line += sep % QLatin1String("Board:") % QString::number(n) % QLatin1String(" [")
            % QString::number(n > 0 ? atk_sum / n : 0) % QLatin1Char('/') % QString::number(n > 0 ? hp_sum / n : 0)
            % QLatin1String(" avg]");
    return line;
}

void AIController::_emit_ai_log(const PlayerState& player, int round_number, int start_scrap)
{
    ovn::line(_ai_log_line(player, round_number, start_scrap), ovn::Channel::Log);
}

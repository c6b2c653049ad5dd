/*
 * Runs one match from set-up to its last survivor. initialize_game rebuilds the players, the
 * factions and the card pool; after that a round goes through start_round, generate_pairings,
 * resolve_ai_matches and check_eliminations, in that order, since each step reads what the one
 * before it left. The steps share the player list, where id 0 is the human, and they find players
 * by id, not by position. Random choices draw from the world's generator, so adding or moving a
 * draw changes those that follow. Screen-shake strength is kept here too but has no part in the
 * rules.
 */
#include "core/match/match_manager.h"

#include "core/ai/ai_controller.h"
#include "core/cards/database.h"
#include "core/base/json_io.h"
#include "core/cards/minion_card.h"
#include "core/ports.h"
#include "core/base/signal_bus.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QFile>
#include <algorithm>
#include <cmath>

// Neutral is left out because initialize_game adds it after the draw; listed here it could use up
// one of the six drawn places.
const QStringList MatchManager::ALL_FACTIONS = {
    QStringLiteral("The Pack"),   QStringLiteral("Rigs"),      QStringLiteral("The Grove"),
    QStringLiteral("Syndicate"),  QStringLiteral("The Parish"), QStringLiteral("The Thaw"),
    QStringLiteral("The Hive"),   QStringLiteral("The Drift"), QStringLiteral("The Apothecaries"),
};
// Copies of one card that the whole match shares, by tier. The number is both the starting stock
// and the ceiling for returned copies.
const QMap<int, int> MatchManager::TIER_COPY_LIMITS = {{1, 14}, {2, 12}, {3, 10}, {4, 8}, {5, 6}, {6, 4}};
// Copies one player may hold. 99 is far above the 14, 12 and 10 copies the pool starts with in
// tiers 1 to 3, so it acts as no limit there.
const QMap<int, int> MatchManager::PER_PLAYER_COPY_LIMITS = {{1, 99}, {2, 99}, {3, 99}, {4, 2}, {5, 2}, {6, 1}};

int MatchManager::tier_copy_limit(int tier) { return TIER_COPY_LIMITS.value(tier, 10); }
int MatchManager::per_player_copy_limit(int tier) { return PER_PLAYER_COPY_LIMITS.value(tier, 99); }

// The world must exist already and have its random generator ready, because the body draws from
// it.
MatchManager::MatchManager(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("MatchManager"));
    // A phase from 0 to 1000, drawn once and then left alone: get_shake_offset would jump between
    // frames if it changed during a shake.
    _shake_seed = world->rng.randf() * 1000.0;
}

// These records carry fewer keys than initialize_game reads; the missing ones get their defaults
// there.
QVariantList MatchManager::fallback_characters()
{
    QVariantList out;
    for (const char* name : {"Rusty", "Magnolia", "Fernwood", "Tinkerbelle", "Quennel", "Professor Vex", "Shiverfang"}) {
        out.append(QVariantMap{
            {QStringLiteral("name"), QString::fromUtf8(name)},
            {QStringLiteral("title"), QString()},
            {QStringLiteral("preferred_factions"), QVariantList{}},
            {QStringLiteral("aggression"), 0.5},
            {QStringLiteral("upgrade_priority"), 0.5},
            {QStringLiteral("roll_willingness"), 0.5},
            {QStringLiteral("synergy_weight"), 1.0},
        });
    }
    return out;
}

// The two failures end differently. A file that cannot be opened gives the fallback characters;
// one that opens but holds no list leaves ai_characters empty, and initialize_game then fills the
// seats with numbered Scrappers.
void MatchManager::load_ai_characters(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        _world->log.warn(QStringLiteral("MatchManager: Could not load ai_characters.json, using fallback names"));
        ai_characters = fallback_characters();
        return;
    }
    const json_io::ParseResult parsed = json_io::parse(f.readAll());
    if (!parsed.ok || parsed.value.typeId() != QMetaType::QVariantList) {
        ai_characters.clear();
        return;
    }
    ai_characters = parsed.value.toList();
    _world->log.print(QStringLiteral("Loaded %1 AI characters").arg(ai_characters.size()));
}

// A key that is missing or does not convert to a whole number leaves the field at its PlayerState
// default. n is shared by the three blocks, which is fine because it is read only after a
// conversion succeeded.
void MatchManager::apply_start_values(PlayerState& p, const QVariantMap& config) const
{
    // Values that cannot work are clamped: a player must start alive and on
    // a workshop level that exists.
    int n = 0;
    if (config.contains(QStringLiteral("health")) && rec::to_whole(config.value(QStringLiteral("health")), &n))
        p.health = std::max(1, n);
    if (config.contains(QStringLiteral("workshop_level"))
        && rec::to_whole(config.value(QStringLiteral("workshop_level")), &n)) {
        p.workshop_level = std::clamp(n, 1, 6);
        // The cost has to follow the level, or the player would pay level 1's price. Starting on
        // level 3 gives 8; level 6 has no entry in the table and gets 0.
        if (p.workshop_level >= 6)
            p.upgrade_cost = 0;
        else
            p.upgrade_cost = PlayerState::UPGRADE_BASE_COSTS.value(p.workshop_level, 5);
    }
    // Round 1's income overwrites both fields, so this alone does not last into the first shop;
    // start_scrap carries the choice over.
    if (config.contains(QStringLiteral("scrap")) && rec::to_whole(config.value(QStringLiteral("scrap")), &n)) {
        n = std::clamp(n, 0, 99);
        p.current_scrap = n;
        p.max_scrap = n;
    }
}

// Can be called again for a new match, as it resets what the last one left. An empty config gives
// the human, up to seven characters with Scrappers in any seats left over, and six random factions
// plus Neutral.
void MatchManager::initialize_game(const QVariantMap& config)
{
    // A live card set that arrived during the last match takes effect now,
    // before this match's pool is built from the catalogue.
    if (_world->database)
        _world->database->apply_pending_card_set();
    // Dropping the shared pointers frees each player nobody else holds, so raw pointers taken from
    // get_player in the last match must not be used after this.
    players.clear();
    current_round = 0;
    player_artifacts.clear();
    pairings.clear();
    // -1 means no choice was made: it can never exceed the income that start_round compares it
    // with.
    start_scrap = -1;
    if (int n = 0; config.contains(QStringLiteral("scrap")) && rec::to_whole(config.value(QStringLiteral("scrap")), &n))
        start_scrap = std::clamp(n, 0, 99);

    if (_world->theme)
        _world->theme->roll_for_match();

    const int num_ai = std::max(0, rec::get_int(config, QStringLiteral("num_ai"), 7));
    const QStringList factions = rec::get_string_list(config, QStringLiteral("factions"));

    if (!factions.isEmpty()) {
        // A configured list is taken as it stands, in its own order and length; only Neutral is
        // added, and only when absent, so it does not appear twice.
        active_factions = factions;
        if (!active_factions.contains(QStringLiteral("Neutral")))
            active_factions.append(QStringLiteral("Neutral"));
    } else {
        // Shuffling works in place, so it needs a copy of the constant list. Six of the nine
        // remain, and Neutral makes seven entries.
        QStringList shuffled = ALL_FACTIONS;
        _world->rng.shuffle(shuffled);
        active_factions = shuffled.mid(0, 6);
        active_factions.append(QStringLiteral("Neutral"));
    }
    _world->log.print(QStringLiteral("Active factions this game: [%1]").arg(active_factions.join(QStringLiteral(", "))));

    QString human_name = QStringLiteral("You");
    if (_world->network) {
        const QString local = _world->network->local_username;
        if (!local.isEmpty() && local != QStringLiteral("Guest"))
            human_name = local;
    }
    auto human = std::make_shared<PlayerState>(0, human_name);
    apply_start_values(*human, config);
    players.append(human);

    QVariantList characters;
    const QVariant configured = config.value(QStringLiteral("characters"));
    // A configured list keeps its order, so its first entry becomes player 1. It may be shorter or
    // longer than num_ai; the code below copes with both.
    if (configured.typeId() == QMetaType::QVariantList) {
        characters = configured.toList();
    } else {
        // The shuffle works on a copy, which leaves the loaded characters in file order for the
        // next match.
        QVariantList shuffled = ai_characters;
        _world->rng.shuffle(shuffled);
        characters = shuffled.mid(0, std::min<qsizetype>(num_ai, shuffled.size()));
    }

    // Seats with a character come first and numbered Scrappers fill the rest. With num_ai 7 and 3
    // characters, ids 1 to 3 are characters and ids 4 to 7 are "Scrapper 4" to "Scrapper 7".
    const int with_character = int(std::min<qsizetype>(num_ai, characters.size()));
    for (int i = 0; i < with_character; ++i) {
        const QVariantMap ch = characters.at(i).toMap();
        auto p = std::make_shared<PlayerState>(i + 1, rec::get_string(ch, QStringLiteral("name"),
                                                                      QStringLiteral("AI %1").arg(i + 1)));
        p->title = rec::get_string(ch, QStringLiteral("title"));
        // Every key is written whether or not the character has it, so a fallback character still
        // gets a "balanced" phase profile and an adaptability of 0.4.
        p->personality = {
            {QStringLiteral("preferred_factions"), rec::get_list(ch, QStringLiteral("preferred_factions"))},
            {QStringLiteral("aggression"), rec::get_double(ch, QStringLiteral("aggression"), 0.5)},
            {QStringLiteral("upgrade_priority"), rec::get_double(ch, QStringLiteral("upgrade_priority"), 0.5)},
            {QStringLiteral("roll_willingness"), rec::get_double(ch, QStringLiteral("roll_willingness"), 0.5)},
            {QStringLiteral("synergy_weight"), rec::get_double(ch, QStringLiteral("synergy_weight"), 1.0)},
            {QStringLiteral("archetype"), rec::get_string(ch, QStringLiteral("archetype"))},
            {QStringLiteral("dream_cards"), rec::get_list(ch, QStringLiteral("dream_cards"))},
            {QStringLiteral("dream_spells"), rec::get_list(ch, QStringLiteral("dream_spells"))},
            {QStringLiteral("phase_profile"), rec::get_string(ch, QStringLiteral("phase_profile"), QStringLiteral("balanced"))},
            {QStringLiteral("adaptability"), rec::get_double(ch, QStringLiteral("adaptability"), 0.4)},
        };
        apply_start_values(*p, config);
        players.append(p);
    }
    for (int id = with_character + 1; id <= num_ai; ++id) {
        auto p = std::make_shared<PlayerState>(id, QStringLiteral("Scrapper %1").arg(id));
        apply_start_values(*p, config);
        players.append(p);
    }

    build_card_pool();
}

// Rebuilds stock and limits together, since return_to_pool caps the one by the other. Without a
// database both stay empty and get_available_from_pool offers nothing.
void MatchManager::build_card_pool()
{
    card_pool.clear();
    _pool_limits.clear();
    if (_world->database) {
        // Spells first so that a unit with the same id sets the limit, as a
        // look-up of the unit, else the spell, would.
        for (const CardList* list : {&_world->database->all_spells, &_world->database->all_cards})
            for (const CardRecord& r : *list)
                _pool_limits.insert(rec::id(r), tier_copy_limit(rec::tier(r)));
        // Both loops read the finished limits, so their order does not matter. If a tier 1 spell
        // and a tier 4 unit share an id, the limit went from 14 to 8 above, and both loops insert
        // 8.
        for (const CardRecord& r : _world->database->all_cards)
            card_pool.insert(rec::id(r), _pool_limits.value(rec::id(r)));
        for (const CardRecord& r : _world->database->all_spells)
            card_pool.insert(rec::id(r), _pool_limits.value(rec::id(r)));
    }
    _world->log.print(QStringLiteral("Card pool initialized: %1 unique cards").arg(card_pool.size()));
}

// Income and shopping are separate passes, so all living players have their new Scrap before the
// first AI shops. The round number goes up first because income depends on it.
void MatchManager::start_round()
{
    ++current_round;
    for (const PlayerPtr& p : players)
        if (p->is_alive) {
            p->give_income(current_round);
            // Must come after give_income, which sets 3 in round 1. A start_scrap of 10 raises
            // both fields to 10, while 2 changes nothing. Round 2 goes back to the usual 4.
            if (current_round == 1 && start_scrap > p->max_scrap) {
                p->max_scrap = start_scrap;
                p->current_scrap = start_scrap;
            }
        }
    for (const PlayerPtr& p : players)
        if (p->is_alive && p->player_id != 0)
            AIController::do_shop_turn(*p, current_round, *this);
}

// Shuffles the living players and pairs neighbours. With an odd count, one fight is against a dead
// player's board if there is one, else against a living player who then fights twice. Needs
// check_eliminations to have run, because the ghosts are ordered by placement and a player without
// one still has 0.
void MatchManager::generate_pairings()
{
    QList<int> alive;
    for (const PlayerPtr& p : players)
        if (p->is_alive)
            alive.append(p->player_id);
    _world->rng.shuffle(alive);

    pairings.clear();
    // Testing i + 1 keeps the last odd player out and also covers lists of none or one. Five
    // players give the pairs (0, 1) and (2, 3) by position, with position 4 left over.
    for (qsizetype i = 0; i + 1 < alive.size(); i += 2)
        pairings.append({alive.at(i), alive.at(i + 1)});

    if (alive.size() % 2 == 1) {
        const int leftover = alive.last();
        QList<PlayerState*> ghosts;
        for (const PlayerPtr& p : players)
            if (!p->is_alive && !p->board.isEmpty())
                ghosts.append(p.get());
        if (!ghosts.isEmpty()) {
            // The lowest placement comes first, which is the player who went out last. Players who
            // share a placement stay in list order.
            std::stable_sort(ghosts.begin(), ghosts.end(),
                             [](const PlayerState* a, const PlayerState* b) { return a->placement < b->placement; });
            // The living player with the lowest health fights the ghost board.
            PlayerState* fighter = nullptr;
            // The odd count guarantees at least one id, so fighter is set when the loop ends. The
            // strict comparison lets the first in shuffled order win a tie.
            for (int id : alive) {
                PlayerState* p = get_player(id);
                if (!fighter || p->health < fighter->health)
                    fighter = p;
            }
            // The weakest player may already be in a pair, whose partner then takes the leftover.
            // With pairs (4, 0) and (2, 5), leftover 3 and fighter 5, the pair (2, 5) becomes (2,
            // 3), and 5 meets the ghost.
            if (fighter->player_id != leftover) {
                for (qsizetype i = 0; i < pairings.size(); ++i) {
                    const QList<int>& pair = pairings.at(i);
                    if (pair.contains(fighter->player_id)) {
                        // pair refers into the list, so the partner has to be read before
                        // removeAt, and the loop must stop right after the change.
                        const int partner = pair.at(0) == fighter->player_id ? pair.at(1) : pair.at(0);
                        pairings.removeAt(i);
                        pairings.append({partner, leftover});
                        break;
                    }
                }
            }
            // The ghost is still marked dead, so resolve_ai_matches passes over this pair.
            pairings.append({fighter->player_id, ghosts.first()->player_id});
        } else {
            // No ghost board exists, so the leftover meets a random player who already has a pair.
            // A sole survivor is paired with itself.
            QList<int> others = alive;
            others.removeAll(leftover);
            const int other = others.isEmpty() ? leftover : _world->rng.pick(others);
            pairings.append({leftover, other});
        }
    }

    QVariantList emitted;
    for (const QList<int>& pair : pairings) {
        PlayerState* a = get_player(pair.at(0));
        PlayerState* b = get_player(pair.at(1));
        // Later pairs overwrite earlier ones. With (1, 2) and then (3, 1), player 1 ends up with
        // opponent 3 while player 2 still points at 1.
        if (a && b) {
            a->current_opponent_id = b->player_id;
            if (a != b)
                b->current_opponent_id = a->player_id;
        }
        emitted.append(QVariant(QVariantList{pair.at(0), pair.at(1)}));
    }
    emit _world->bus->pairings_generated(emitted);
}

// Attack plus health over the board: a 3/4 and a 2/2 give 11. An empty board gives 0.
int MatchManager::board_strength(const CardList& board)
{
    int total = 0;
    for (const CardRecord& r : board)
        total += rec::get_int(r, QStringLiteral("attack"), 0) + rec::get_int(r, QStringLiteral("health"), 0);
    return total;
}

int MatchManager::board_tier_sum(const CardList& board)
{
    int total = 0;
    for (const CardRecord& r : board)
        total += rec::tier(r);
    return total;
}

// Settles fights by comparing board strength, without playing them out. In an online room it
// returns at once, before the clean-up of temporary units as well.
void MatchManager::resolve_ai_matches()
{
    if (_world->network && !_world->network->current_room_code.isEmpty())
        return;
    for (const QList<int>& pair : pairings) {
        if (pair.size() < 2)
            continue;
        PlayerState* a = get_player(pair.at(0));
        PlayerState* b = get_player(pair.at(1));
        // Leaves out the human's fight and ghost fights. Life is checked anew for each pair, so a
        // player killed in an earlier pair does not fight again in a later one.
        if (!a || !b || a->player_id == 0 || b->player_id == 0 || !a->is_alive || !b->is_alive)
            continue;
        const int sa = board_strength(a->board);
        const int sb = board_strength(b->board);
        // The loser takes the winner's tier sum, at least 1: units of tiers 2, 2 and 3 deal 7.
        // Equal strength hurts nobody, which also makes a pair of one player with itself harmless.
        if (sa > sb)
            b->take_damage(std::max(1, board_tier_sum(a->board)));
        else if (sb > sa)
            a->take_damage(std::max(1, board_tier_sum(b->board)));
    }
    // Units an AI summoned for one round's fights stay for every fight it
    // has in the round (a player can be in two pairs) and leave after the
    // last one. The fights settled here are all there are, except the living
    // human's, whose opponent loses them once that fight is over.
    const PlayerState* human = get_human();
    // -1 matches no player id, so when the human is out, all AI players are cleaned up below.
    int human_opponent = -1;
    if (human && human->is_alive)
        for (const QList<int>& pair : pairings)
            if (pair.size() == 2 && pair.contains(0))
                human_opponent = pair.at(0) == 0 ? pair.at(1) : pair.at(0);
    for (const PlayerPtr& p : players)
        if (p->player_id != 0 && p->player_id != human_opponent)
            AIController::clear_temporary_units(*p);
}

// Call it once the round's damage is done. Players who fall together share a place, because it is
// counted before the loop: if two of eight die, six are left and both get 7. If the last two die
// together, both get 1.
void MatchManager::check_eliminations()
{
    const int placement = count_alive() + 1;
    for (const PlayerPtr& p : players) {
        // A placement other than 0 marks a player already handled, so a second call neither moves
        // them nor signals them again.
        if (p->is_alive || p->placement != 0)
            continue;
        p->elimination_round = current_round;
        p->placement = placement;
        // Sent after both fields are set, so that listeners can read the final placement.
        emit _world->bus->player_eliminated(p.get());
        _world->log.print(p->player_name + QStringLiteral(" eliminated! Placement: ") + QString::number(p->placement));
    }
}

// Writes the mirrored result to the opponent as well. It relies on current_opponent_id, so it must
// run before the next generate_pairings replaces that.
void MatchManager::record_human_result(const QString& result)
{
    PlayerState* human = get_human();
    if (!human)
        return;
    human->record_result(result);
    PlayerState* opp = get_player(human->current_opponent_id);
    // A dead opponent was a ghost or fell in this fight, and its history stays as it is. A player
    // paired with itself must not get two entries.
    if (!opp || !opp->is_alive || opp == human)
        return;
    // Any text other than W or L counts as a draw for the opponent.
    if (result == QStringLiteral("W"))
        opp->record_result(QStringLiteral("L"));
    else if (result == QStringLiteral("L"))
        opp->record_result(QStringLiteral("W"));
    else
        opp->record_result(QStringLiteral("D"));
}

// The list keeps ownership, so do not delete the result. Ids that match nobody, such as the -1 of
// a player not yet paired, give null.
PlayerState* MatchManager::get_player(int id) const
{
    for (const PlayerPtr& p : players)
        if (p->player_id == id)
            return p.get();
    return nullptr;
}

int MatchManager::get_human_opponent_id() const
{
    const PlayerState* h = get_human();
    return h ? h->current_opponent_id : -1;
}

int MatchManager::count_alive() const
{
    return int(std::count_if(players.cbegin(), players.cend(), [](const PlayerPtr& p) { return p->is_alive; }));
}

// Use it only when the match is over. It gives place 1 to the first living player in the list, and
// check_eliminations would later pass over that player because the placement is no longer 0. Null
// when nobody is left.
PlayerState* MatchManager::get_winner()
{
    for (const PlayerPtr& p : players) {
        if (p->is_alive) {
            p->placement = 1;
            return p.get();
        }
    }
    return nullptr;
}

// Keeps the order of the given cards. An id the pool does not know counts as 0 copies and is
// dropped.
CardList MatchManager::get_available_from_pool(const CardList& cards) const
{
    CardList out;
    for (const CardRecord& r : cards)
        if (card_pool.value(rec::id(r), 0) > 0)
            out.append(r);
    return out;
}

// Ids outside the pool are ignored, not inserted, and the count stops at 0.
void MatchManager::take_from_pool(const QString& card_id)
{
    auto it = card_pool.find(card_id);
    if (it != card_pool.end())
        it.value() = std::max(0, it.value() - 1);
}

// The limit fixed at the start of the match comes first, so a changed catalogue cannot shift it.
// Only an id without one is looked up by its present tier, and 10 is the last resort.
int MatchManager::pool_max(const QString& card_id) const
{
    const auto it = _pool_limits.constFind(card_id);
    if (it != _pool_limits.constEnd())
        return it.value();
    const int tier = _world->database ? _world->database->pooled_tier(card_id) : 0;
    return tier > 0 ? tier_copy_limit(tier) : 10;
}

// The cap stops extra copies from swelling the stock: a tier 6 card already at 4 stays at 4.
void MatchManager::return_to_pool(const QString& card_id)
{
    auto it = card_pool.find(card_id);
    if (it != card_pool.end())
        it.value() = std::min(pool_max(card_id), it.value() + 1);
}

// Strictly less, because the copy in question is not yet held. In tier 4, with a limit of 2, one
// held copy allows another and two do not.
bool MatchManager::can_player_acquire(const QString& card_id, int tier, const QStringList& held_ids) const
{
    return held_ids.count(card_id) < per_player_copy_limit(tier);
}

bool MatchManager::can_player_acquire(const QString& card_id, int tier, const Zone* board, const Zone* hand) const
{
    QStringList held;
    for (const Zone* z : {board, hand}) {
        // A null zone simply adds no cards, so a caller may pass only one of the two.
        if (!z)
            continue;
        for (MinionCard* u : z->units())
            held.append(u->card_id);
    }
    return can_player_acquire(card_id, tier, held);
}

void MatchManager::add_trauma(double amount)
{
    trauma = std::clamp(trauma + amount, 0.0, 1.0);
}

void MatchManager::apply_damage_trauma(double damage, double max_expected)
{
    // The floor of 0.01 prevents a division by zero, and the clamp lets a huge hit count no more
    // than the expected maximum.
    const double n = std::clamp(damage / std::max(max_expected, 0.01), 0.0, 1.0);
    // n to the power 2.5, written out: this runs on every hit of a fight.
    add_trauma(std::max(0.1, n * n * std::sqrt(n)));
}

// Linear, so full trauma is gone after about 0.67 seconds. A negative time step counts as 0 and
// cannot raise it.
void MatchManager::decay_trauma(double delta_seconds)
{
    trauma = std::max(0.0, trauma - _TRAUMA_DECAY_PER_SEC * std::max(0.0, delta_seconds));
}

QPointF MatchManager::get_shake_offset() const
{
    if (trauma <= 0.0)
        return {0.0, 0.0};
    const double t = _world->clock->seconds();
    const double s = _shake_seed;
    // Squaring makes the shake fade quickly: at trauma 0.5 the reach is a quarter, at most 3
    // across and 2 down.
    const double a = trauma * trauma;
    // The offset depends only on clock, seed and trauma, so calling it twice in one frame does no
    // harm. The two axes use different frequencies, so the motion does not follow a straight line.
    return {std::sin(47.0 * t + 0.13 * s) * std::cos(31.0 * t) * _SHAKE_MAX_OFFSET_X * a,
            std::sin(53.0 * t + 0.27 * s + 1.7) * std::cos(37.0 * t) * _SHAKE_MAX_OFFSET_Y * a};
}

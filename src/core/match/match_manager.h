#pragma once
// The bookkeeping of one match, apart from the screen: the players, the
// round, the active factions, the shared card pool with its copy limits, the
// pairings, the fights between two AI players, eliminations and placements,
// and the screen-shake strength of combat.

#include "core/cards/card_record.h"
#include "core/match/player_state.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class World;
class Zone;

using PlayerPtr = std::shared_ptr<PlayerState>;

class MatchManager : public QObject
{
    Q_OBJECT
public:
    static const QStringList ALL_FACTIONS;
    static const QMap<int, int> TIER_COPY_LIMITS;       // other tiers: 10
    static const QMap<int, int> PER_PLAYER_COPY_LIMITS; // other tiers: 99
    static constexpr double _SHAKE_MAX_OFFSET_X = 12.0;
    static constexpr double _SHAKE_MAX_OFFSET_Y = 8.0;
    static constexpr double _TRAUMA_DECAY_PER_SEC = 1.5;
    static int tier_copy_limit(int tier);
    static int per_player_copy_limit(int tier);

    explicit MatchManager(World* world, QObject* parent = nullptr);

    QList<PlayerPtr> players;
    int current_round = 0;
    QList<QList<int>> pairings;
    QStringList active_factions;
    QVariantList player_artifacts; // ArtifactEntry records (online only)
    QHash<QString, int> card_pool;
    QVariantList ai_characters;
    double trauma = 0.0;
    double _shake_seed = 0.0;
    // Hand-overs between screens (the offline set-up under "custom_config").
    QVariantMap metadata;
    // A custom run's chosen starting Scrap (-1 when the set-up chose none):
    // round 1's income gives the larger of it and the usual 3.
    int start_scrap = -1;

    // The seven characters used when the character file cannot be opened.
    static QVariantList fallback_characters();
    // Reads the AI character file (once, at program start).
    void load_ai_characters(const QString& path);

    void initialize_game(const QVariantMap& config = {});
    void start_round();
    void generate_pairings();
    void resolve_ai_matches();
    void check_eliminations();
    void record_human_result(const QString& result);

    PlayerState* get_player(int id) const;
    PlayerState* get_human() const { return get_player(0); }
    int get_human_opponent_id() const;
    int count_alive() const;
    bool is_game_over() const { return count_alive() <= 1; }
    PlayerState* get_winner();
    bool is_faction_active(const QString& faction) const { return active_factions.contains(faction); }

    // Shared pool.
    void build_card_pool();
    CardList get_available_from_pool(const CardList& cards) const;
    void take_from_pool(const QString& card_id);
    void return_to_pool(const QString& card_id);
    int pool_max(const QString& card_id) const;
    // Whether a player holding these card ids (board and hand) may be offered
    // one more copy; the zone form counts the unit cards of a board and hand.
    bool can_player_acquire(const QString& card_id, int tier, const QStringList& held_ids) const;
    bool can_player_acquire(const QString& card_id, int tier, const Zone* board,
                            const Zone* hand) const;

    // Screen shake.
    void add_trauma(double amount);
    void apply_damage_trauma(double damage, double max_expected = 30.0);
    void decay_trauma(double delta_seconds);
    QPointF get_shake_offset() const;

    // Board strength and tier sum of an AI fight (missing values count 0 and 1).
    static int board_strength(const CardList& board);
    static int board_tier_sum(const CardList& board);

private:
    // Each pooled card's copy limit, fixed when the pool is built (the
    // catalogue may change under a running match; its pool keeps its limits).
    QHash<QString, int> _pool_limits;
    void apply_start_values(PlayerState& p, const QVariantMap& config) const;
    World* _world;
};

/*
 * Builds and tears down the world a test runs in, and gives match tests a card file and a scripted
 * round. The constructor settles the data folder, time and chance first, then makes either the
 * full services or a bare world; `world` points at whichever exists. The destructor reads the log
 * before it frees that world.
 */
#include "support/test_world.h"

#include "core/ai/ai_controller.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"

#include <QtGlobal>
#include <algorithm>

TestWorld::TestWorld(quint64 seed, bool with_services) : TestWorld(seed, with_services, {}) {}

TestWorld::TestWorld(quint64 seed, bool with_services, const std::function<void(const QString&)>& prepare)
{
    // Set before `prepare` and the services run. The variable belongs to the whole process, so it
    // names the folder of the world made last.
    qputenv("OSTREVANE_DATA_DIR", data_dir.path().toUtf8());
    if (prepare)
        prepare(data_dir.path());
    World::Options opt;
    opt.pacer_mode = Pacer::Mode::Instant;
    opt.seeded = true;
    opt.seed = seed;
    opt.clock = &clock;
    opt.mute_log = true;
    if (with_services) {
        services = std::make_unique<AppServices>(opt);
        world = services->world.get();
    } else {
        own_world = std::make_unique<World>(opt);
        world = own_world.get();
    }
}

TestWorld::~TestWorld()
{
    // Sign-in tokens of the tests begin with "tok-"; none may reach the log.
    for (const QString& line : world->log.lines())
        if (line.contains(QLatin1String("tok-")))
            qFatal("A sign-in token reached the log (a line of %d characters)", int(line.size()));
    // Freed here, while the clock they were given and the data folder still exist; `world` dangles
    // from now on.
    services.reset();
    own_world.reset();
}

QVariantMap make_card_file(const QList<std::tuple<QString, QString, int>>& units, const QStringList& spells,
                           const QStringList& tokens)
{
    QVariantList u, s, t;
    // Numbers follow the tier: a tier 3 unit is 3/4, and its name is the id in capitals.
    for (const auto& [id, faction, tier] : units)
        u.append(QVariantMap{{QStringLiteral("id"), id},
                             {QStringLiteral("name"), id.toUpper()},
                             {QStringLiteral("faction"), faction},
                             {QStringLiteral("tier"), tier},
                             {QStringLiteral("attack"), tier},
                             {QStringLiteral("health"), tier + 1}});
    for (const QString& id : spells)
        s.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), id}, {QStringLiteral("tier"), 1},
                             {QStringLiteral("cost"), 1}});
    for (const QString& id : tokens)
        t.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), id}, {QStringLiteral("tier"), 1}});
    return {{QStringLiteral("units"), u}, {QStringLiteral("spells"), s}, {QStringLiteral("tokens"), t}};
}

void fight_round_with_passive_human(MatchManager& m)
{
    // Pairings come first: they settle the opponent looked up below.
    m.generate_pairings();
    m.resolve_ai_matches();
    PlayerState* human = m.get_human();
    if (human->is_alive) {
        if (PlayerState* opp = m.get_player(human->current_opponent_id); opp && opp != human) {
            // Even an empty opposing board costs the human 1 health. The board is read before its
            // temporary units are cleared.
            human->take_damage(std::max(1, MatchManager::board_tier_sum(opp->board)));
            m.record_human_result("L");
            AIController::clear_temporary_units(*opp);
        }
    }
    m.check_eliminations();
}

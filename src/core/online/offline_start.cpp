/*
 * Prepares the shared world for an offline match by leaving a recorded room and storing the run's
 * set-up, skipping whichever part the world lacks.
 */
#include "core/online/offline_start.h"

#include "core/match/match_manager.h"
#include "core/online/network_link.h"
#include "core/world.h"

namespace offline_start {

void hand_over(World* world, const QVariantMap& run_config)
{
    if (!world)
        return;
    if (NetworkLink* net = world->network; net && !net->current_room_code.isEmpty())
        net->leave_room();
    if (world->match)
        world->match->metadata.insert(QStringLiteral("custom_config"), run_config);
}

} // namespace offline_start

#pragma once
// The hand-over of an offline match to the match screen, for every screen
// that starts one: a room code still recorded on the server client (a room
// created after its lobby was left, or one the queue found) is left first,
// since the match screen opens online while the socket is up and a room
// code is set, and would then wait for ever for a shop the server never
// sends; then the run's set-up goes to the match model under "custom_config".

#include <QVariantMap>

class World;

namespace offline_start {
void hand_over(World* world, const QVariantMap& run_config);
}

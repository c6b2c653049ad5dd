#include "core/cards/artifact_card.h"

#include "core/cards/zone.h"
#include "core/online/network_link.h"
#include "core/world.h"

void ArtifactCard::setup_from_data(const CardRecord& data)
{
    card_data = data;
    original_data = data;
    artifact_id = rec::id(data);
    artifact_name = rec::get_string(data, QStringLiteral("name"), artifact_id);
    cost = rec::cost(data);
    ability_text = rec::ability_text(data);
    card_id = artifact_id;
    card_name = artifact_name;
    emit stats_changed();
}

bool ArtifactCard::handle_left_press()
{
    // A card already sold waits for its zone to free it; a second press
    // must not buy it twice.
    if (artifact_id.isEmpty() || _sent)
        return false;
    World* w = World::current();
    NetworkLink* net = w ? w->network : nullptr;
    if (!net || !net->send_buy_artifact(artifact_id))
        return false;
    _sent = true;
    if (Zone* z = zone())
        z->remove_and_free(this);
    return true;
}

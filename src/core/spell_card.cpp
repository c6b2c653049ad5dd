#include "core/spell_card.h"

#include "core/minion_card.h"
#include "core/zone.h"

void SpellCard::setup_from_data(const CardRecord& data)
{
    card_data = data;
    original_data = data;
    spell_id = rec::id(data);
    spell_name = rec::name(data);
    card_id = spell_id;
    card_name = spell_name;
    cost = rec::cost(data);
    ability_text = rec::ability_text(data);
    emit stats_changed();
}

void SpellCard::apply_to_target(MinionCard* target)
{
    // The effects of the spells and brews by id are not played yet: the
    // card is used up without an effect.
    Q_UNUSED(target);
    if (Zone* z = zone())
        z->remove_and_free(this);
}

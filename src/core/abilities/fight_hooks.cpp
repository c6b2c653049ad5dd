// The hooks of every card id that a fight table holds rows for, gathered
// from the tables once.
#include "core/abilities/combat_abilities.h"

namespace combat_abilities {

quint32 hooks_for(const QString& card_id)
{
    static const HookTable table = [] {
        HookTable t;
        add_pre_attack_hooks(t);
        add_post_attack_hooks(t);
        add_death_hooks(t);
        return t;
    }();
    return table.value(card_id, 0);
}

} // namespace combat_abilities

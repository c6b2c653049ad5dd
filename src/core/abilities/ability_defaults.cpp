// Until the ability tables land, every unit uses its table's default: no
// Surge, Overdrive or deployment effect and no reactions to bus events.
#include "core/minion_card.h"

void MinionCard::execute_surge_ability(Zone* enemy_board) { Q_UNUSED(enemy_board); }
void MinionCard::execute_overdrive() {}
void MinionCard::execute_deployment() {}
void MinionCard::_on_any_unit_sold(const QVariantMap& unit_data) { Q_UNUSED(unit_data); }
void MinionCard::_on_turn_ending() {}
void MinionCard::_on_shop_refreshed() {}
void MinionCard::_on_brew_played(const QVariantMap& brew_data) { Q_UNUSED(brew_data); }
void MinionCard::_on_unit_deployed(MinionCard* unit) { Q_UNUSED(unit); }
void MinionCard::_on_wager_won() {}
void MinionCard::_on_workshop_upgraded(int new_level) { Q_UNUSED(new_level); }

/*
 * Makes unit cards from records and puts them into zones.
 */
#include "core/shop_manager.h"

#include "core/game_manager.h"
#include "core/minion_card.h"
#include "core/zone.h"

ShopManager::ShopManager(GameManager* gm_) : QObject(gm_), gm(gm_)
{
    setObjectName(QStringLiteral("ShopManager"));
}

// The zone is checked before the card is allocated, so a null zone leaves no ownerless card
// behind; the caller then gets null.
MinionCard* ShopManager::spawn_card_in_container(const CardRecord& data, Zone* zone)
{
    if (!zone)
        return nullptr;
    auto* card = new MinionCard;
    zone->insert(card);
    card->setup_from_data(data);
    return card;
}

void ShopManager::_spawn_brew_in_hand(const CardRecord& brew)
{
    // Brew cards arrive with the spell cards.
    Q_UNUSED(brew);
}

void ShopManager::sell_unit(MinionCard* unit)
{
    Q_UNUSED(unit);
}

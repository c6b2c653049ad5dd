#pragma once
// The shop actions of the match screen: the shop row from the shared pool,
// roll, freeze, upgrade, selling, the round-start card effects and the card
// spawners.

#include "core/card_record.h"

#include <QObject>

class GameManager;
class MinionCard;
class Zone;

class ShopManager : public QObject
{
    Q_OBJECT
public:
    explicit ShopManager(GameManager* gm);

    GameManager* gm;

    MinionCard* spawn_card_in_container(const CardRecord& data, Zone* zone);
    void _spawn_brew_in_hand(const CardRecord& brew);
    void sell_unit(MinionCard* unit);
};

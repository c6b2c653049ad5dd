#pragma once
// The shop actions of the match screen: the shop row from the shared pool,
// roll, freeze, upgrade, selling, the round-start card effects and the card
// spawners. It keeps no state of its own: it works on the controller's
// wallet, flags and zones through `gm`.

#include "core/cards/card_record.h"

#include <QObject>

class GameManager;
class MinionCard;
class SpellCard;
class Zone;

class ShopManager : public QObject
{
    Q_OBJECT
public:
    explicit ShopManager(GameManager* gm);

    GameManager* gm;

    // Number of units the shop offers at a workshop level.
    static int shop_size_for_level(int level);
    static int spell_count_for_size(int size) { return size >= 6 ? 2 : 1; }

    void generate_shop();
    void _on_roll_button_pressed();
    void _on_freeze_button_pressed();
    void _on_upgrade_button_pressed();
    void sell_unit(MinionCard* unit);
    void sell_spell(SpellCard* spell);
    void _apply_round_start_effects();
    void _apply_shop_freeze_visual(bool on);
    bool _has_card_on_board(const QString& card_id) const;

    MinionCard* spawn_card_in_container(const CardRecord& data, Zone* zone);
    SpellCard* spawn_spell_in_shop(const CardRecord& data);
    SpellCard* _spawn_brew_in_hand(const CardRecord& brew);

private:
    void refresh_after_roll();
};

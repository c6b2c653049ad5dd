// The controller's side of the card detail sheet: which cards can ask for
// it and the record it shows for each. The sheet itself is the screen's.

#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/match_screen/game_manager.h"

void GameManager::wire_card_for_detail_modal(Card* card)
{
    if (!card)
        return;
    if (auto* unit = qobject_cast<MinionCard*>(card))
        connect(unit, &MinionCard::hover_card_detail_requested, this, &GameManager::_on_card_hover_detail_requested,
                Qt::UniqueConnection);
    else if (auto* spell = qobject_cast<SpellCard*>(card))
        connect(spell, &SpellCard::hover_card_detail_requested, this, &GameManager::_on_card_hover_detail_requested,
                Qt::UniqueConnection);
}

void GameManager::_on_card_hover_detail_requested(Card* card)
{
    if (card)
        presenter()->show_card_detail(card, detail_record_for(card));
}

CardRecord GameManager::detail_record_for(const Card* card)
{
    if (const auto* unit = qobject_cast<const MinionCard*>(card)) {
        CardRecord r = unit->original_data;
        r.insert(QStringLiteral("name"), unit->card_name);
        r.insert(QStringLiteral("faction"), unit->faction);
        r.insert(QStringLiteral("tier"), unit->tier);
        r.insert(QStringLiteral("attack"), unit->current_attack);
        r.insert(QStringLiteral("health"), unit->current_health);
        r.insert(QStringLiteral("keywords"), unit->keywords);
        r.insert(QStringLiteral("ability_text"), unit->ability_text);
        r.insert(QStringLiteral("card_type"), QStringLiteral("minion"));
        return r;
    }
    if (const auto* spell = qobject_cast<const SpellCard*>(card)) {
        CardRecord r = spell->card_data;
        r.insert(QStringLiteral("name"), spell->spell_name);
        r.insert(QStringLiteral("cost"), spell->cost);
        r.insert(QStringLiteral("ability_text"), spell->ability_text);
        r.insert(QStringLiteral("card_type"), QStringLiteral("spell"));
        return r;
    }
    return {};
}

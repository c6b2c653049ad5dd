/*
 * Creates token minions from database records and places them on a board.
 */
#include "core/combat_engine.h"

#include "core/database.h"
#include "core/game_manager.h"
#include "core/minion_card.h"
#include "core/world.h"
#include "core/zone.h"

CombatEngine::CombatEngine(GameManager* gm_) : QObject(gm_), gm(gm_)
{
    setObjectName(QStringLiteral("CombatEngine"));
}

void CombatEngine::start_combat_phase()
{
    // The fight itself is not played yet.
}

MinionCard* CombatEngine::spawn_token(const QString& token_id, Zone* board, int index)
{
    const CardRecord data = gm->world()->database->get_token_by_id(token_id);
    // An empty record or a null board ends here, before a card is allocated. Otherwise the card
    // joins the board first and takes its data afterwards.
    if (data.isEmpty() || !board)
        return nullptr;
    auto* card = new MinionCard;
    board->insert(card, index);
    card->setup_from_data(data);
    return card;
}

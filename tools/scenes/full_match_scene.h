#pragma once
// A match screen in the round-1 shop with a full board (seven units), a full
// hand (five units and two spells) and seven AI opponents, from the built-in
// card file: the busiest shop screen a player sees. Shared by the match
// screen benchmark and the screenshot tool.

#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/match_screen/mobile_layout_manager.h"
#include "core/base/paths.h"
#include "core/cards/spell_card.h"
#include "core/world.h"
#include "core/cards/zone.h"
#include "ui/match/main_board.h"

#include <QSize>

// The round-1 match screen as a player first sees it: the shop's offer, an
// empty board and hand, seven AI opponents.
inline MainBoard* make_first_match_screen(World* world, QSize size)
{
    world->database->load_builtin(Paths::resolve(QStringLiteral("data/card_database.json")));
    world->match->metadata.insert(QStringLiteral("custom_config"), QVariantMap{{QStringLiteral("num_ai"), 7}});
    auto* board = new MainBoard(world);
    board->resize(size);
    board->open_match();
    return board;
}

inline MainBoard* make_full_match_screen(World* world, QSize size)
{
    MainBoard* board = make_first_match_screen(world, size);
    GameManager* gm = board->gm();
    const CardList units = world->database->get_cards_for_tier_filtered(6, world->match->active_factions);
    for (int i = 0; i < 7 && i < units.size(); ++i)
        gm->spawn_card_in_container(units.at((i * 7) % units.size()), gm->player_board);
    for (int i = 0; i < 5 && i < units.size(); ++i)
        gm->spawn_card_in_container(units.at((i * 11 + 3) % units.size()), gm->hand_area);
    const CardList spells = world->database->all_spells;
    for (int i = 0; i < 2 && i < spells.size(); ++i) {
        auto* spell = new SpellCard;
        spell->setup_from_data(spells.at(i));
        scale_new_card(gm, spell);
        gm->hand_area->insert(spell);
    }
    gm->update_ui();
    return board;
}

/*
 * Fills the shop row and carries out the human's shop actions: rolling, freezing, upgrading,
 * selling, and the effects due at the start of a round. Scrap, levels, flags and zones live in the
 * GameManager, while the MatchManager keeps the shared pool of card copies. Offline, a paid or
 * free roll goes through refresh_after_roll to generate_shop, which returns the old row to the
 * pool before it draws a new one. Online, the roll is settled locally but the new row is requested
 * from the network. Most actions end in update_ui, so the labels show the changed values.
 */
#include "core/match_screen/shop_manager.h"

#include "core/match_screen/mobile_layout_manager.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/match/player_state.h"
#include "core/ports.h"
#include "core/base/signal_bus.h"
#include "core/cards/spell_card.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QSet>

namespace {

const QStringList DEALER_FACTIONS = {
    QStringLiteral("The Pack"),  QStringLiteral("Rigs"),     QStringLiteral("The Grove"),
    QStringLiteral("Syndicate"), QStringLiteral("The Parish"), QStringLiteral("The Thaw"),
    QStringLiteral("The Hive"),  QStringLiteral("The Drift"), QStringLiteral("The Apothecaries"),
    QStringLiteral("Neutral"),
};

QString pool_id(const Card* c)
{
    // Spells are pooled under spell_id and other cards under card_id. Returning a copy under the
    // wrong one would not match the id it was taken with.
    if (const auto* s = qobject_cast<const SpellCard*>(c))
        return s->spell_id;
    return c->card_id;
}

} // namespace

ShopManager::ShopManager(GameManager* gm_) : QObject(gm_), gm(gm_)
{
    setObjectName(QStringLiteral("ShopManager"));
}

int ShopManager::shop_size_for_level(int level)
{
    // Integer division adds a slot at every even level: level 1 adds none, 2 and 3 add one, 4 and
    // 5 add two, 6 adds three.
    return GameManager::SHOP_SIZE_BASE + level / 2;
}

void ShopManager::generate_shop()
{
    World* w = gm->world();
    MatchManager* match = w->match;
    Zone* row = gm->shop_container;

    // A freeze lasts for one generation. The row and its pool copies stay untouched, and the flag
    // and button text are reset so that the next call draws normally.
    if (gm->is_shop_frozen) {
        gm->is_shop_frozen = false;
        gm->hud.freeze_text = QStringLiteral("Freeze");
        _apply_shop_freeze_visual(false);
        return;
    }

    // The old row goes back to the pool and leaves the row at once.
    const QList<Card*> old = row->cards();
    // Walks a copy of the list, since each removal changes the row. The id is read before the card
    // is freed, and returning the copies before the draw means the same cards can be offered
    // again.
    for (Card* c : old) {
        match->return_to_pool(pool_id(c));
        row->remove_and_free(c);
    }

    const CardList units = w->database->get_cards_for_tier_filtered(gm->workshop_level, match->active_factions);
    // Without a unit for this level and these factions the method ends here, with no spells and no
    // entrance animation.
    if (units.isEmpty())
        return;

    const int n = shop_size_for_level(gm->workshop_level);
    for (int i = 0; i < n; ++i) {
        CardList choices;
        // The pool is queried again for every slot because each pick takes a copy out, and a card
        // whose copies ran out must not be offered again. When nothing is left, the row stays
        // shorter than n.
        for (const CardRecord& r : match->get_available_from_pool(units))
            if (match->can_player_acquire(rec::id(r), rec::tier(r), gm->player_board, gm->hand_area))
                choices.append(r);
        if (choices.isEmpty())
            break;
        const CardRecord pick = w->rng.pick(choices);
        match->take_from_pool(rec::id(pick));
        spawn_card_in_container(pick, row);
    }

    // The Dealer swaps the last unit of the row for one of a faction missing
    // from the board, picked from every such unit and made outside the
    // pool: the replaced card's copy stays taken, the newcomer takes none,
    // and the next generation returns the newcomer's id (never past its
    // card's limit).
    if (_has_card_on_board(QStringLiteral("neutral_016")) && !row->units().isEmpty()) {
        // A faction counts as present with a single unit on the board; the set absorbs duplicates.
        QSet<QString> on_board;
        for (MinionCard* u : gm->player_board->units())
            on_board.insert(u->faction);
        QStringList missing;
        for (const QString& f : DEALER_FACTIONS)
            if (!on_board.contains(f))
                missing.append(f);
        if (!missing.isEmpty()) {
            const QString faction = w->rng.pick(missing);
            CardList candidates;
            // The replacement obeys the workshop level like the normal draw, so a faction without
            // a card of a low enough tier leaves the row unchanged.
            for (const CardRecord& r : w->database->get_cards_by_faction(faction))
                if (rec::tier(r) <= gm->workshop_level)
                    candidates.append(r);
            // The existing card object is refilled in place, so it keeps its slot and the wiring
            // made by spawn_card_in_container. Spells join the row later, and the check above
            // guarantees that there is a last unit.
            if (!candidates.isEmpty())
                row->units().last()->setup_from_data(w->rng.pick(candidates));
        }
    }

    CardList spells = match->get_available_from_pool(w->database->get_spells_filtered(match->active_factions));
    if (!spells.isEmpty()) {
        // The number of spells follows the planned size n, even when the unit loop stopped early.
        const int count = spell_count_for_size(n);
        for (int i = 0; i < count; ++i) {
            // Filtered again on each pass for the same reason as the units: the previous pick may
            // have taken the last copy of a spell.
            const CardList left = match->get_available_from_pool(spells);
            if (left.isEmpty())
                break;
            const CardRecord pick = w->rng.pick(left);
            match->take_from_pool(rec::id(pick));
            spawn_spell_in_shop(pick);
        }
    }

    gm->presenter()->play_shop_entrance();
}

void ShopManager::refresh_after_roll()
{
    ovn::play_sfx(QStringLiteral("roll"));
    // The new row is in place before the signal goes out, so listeners to shop_refreshed find the
    // new cards.
    generate_shop();
    emit gm->world()->bus->shop_refreshed();
    gm->update_ui();
}

void ShopManager::_on_roll_button_pressed()
{
    if (gm->current_state != GameState::SHOP_PHASE)
        return;
    // A frozen row is refused before anything is paid. generate_shop would merely lift the freeze
    // and return, and the player would have spent a roll without getting new cards.
    if (gm->is_shop_frozen) {
        ovn::line(QStringLiteral("Shop is frozen! Unfreeze first before rolling."), ovn::Channel::Stdout);
        return;
    }
    World* w = gm->world();
    if (gm->is_online) {
        // Uses the same order of payment as the offline branch below. spend_scrap stands last in
        // the condition, so it is not called while a free roll or syndicate_016 covers the cost.
        if (gm->free_roll_pending)
            gm->free_roll_pending = false;
        else if (gm->free_rolls_remaining > 0)
            --gm->free_rolls_remaining;
        else if (!_has_card_on_board(QStringLiteral("syndicate_016")) && !gm->spend_scrap(GameManager::ROLL_COST))
            return;
        ovn::play_sfx(QStringLiteral("roll"));
        // The row is not generated here: the request carries the level, and no card is drawn from
        // the local pool.
        if (w->network)
            w->network->roll_shop(gm->workshop_level);
        emit w->bus->shop_refreshed();
        gm->update_ui();
        return;
    }
    // One source pays for each roll, the expiring one first. With free_roll_pending set and
    // free_rolls_remaining at 2, the first roll clears the flag, the next two lower the counter to
    // 0, and the fourth costs Scrap unless syndicate_016 is on the board.
    if (gm->free_roll_pending) {
        gm->free_roll_pending = false;
        ovn::line(QStringLiteral("[Shop Refresh] Free roll (Copper-Coin Thug)! (") + QString::number(gm->current_scrap)
                      + QStringLiteral(" Scrap)"),
                  ovn::Channel::Log);
    } else if (gm->free_rolls_remaining > 0) {
        --gm->free_rolls_remaining;
        ovn::line(QStringLiteral("[Shop Refresh] Free roll (Mechanic Marlin)! (")
                      + QString::number(gm->free_rolls_remaining) + QStringLiteral(" free rolls left)"),
                  ovn::Channel::Log);
    } else if (_has_card_on_board(QStringLiteral("syndicate_016"))) {
        ovn::line(QStringLiteral("[Shop Refresh] Free roll (Market Manipulator)! (") + QString::number(gm->current_scrap)
                      + QStringLiteral(" Scrap)"),
                  ovn::Channel::Log);
    } else {
        // A refused payment leaves before the row is touched, so the player keeps the cards on
        // offer.
        if (!gm->spend_scrap(GameManager::ROLL_COST))
            return;
        ovn::line(QStringLiteral("[Shop Refresh] Rolled shop for ") + QString::number(GameManager::ROLL_COST)
                      + QStringLiteral(" Scrap. (") + QString::number(gm->current_scrap) + QStringLiteral(" remaining)"),
                  ovn::Channel::Log);
    }
    refresh_after_roll();
}

void ShopManager::_on_freeze_button_pressed()
{
    if (gm->current_state != GameState::SHOP_PHASE)
        return;
    // Freezing changes the flag and the look but no card. The effect comes with the next
    // generate_shop, which keeps the row instead of replacing it.
    gm->is_shop_frozen = !gm->is_shop_frozen;
    ovn::play_sfx(QStringLiteral("freeze"));
    emit gm->world()->bus->shop_freeze_toggled(gm->is_shop_frozen);
    if (gm->is_shop_frozen) {
        gm->hud.freeze_text = QStringLiteral("Unfreeze");
        ovn::line(QStringLiteral("[Shop] Froze the Salvage Yard."), ovn::Channel::Log);
    } else {
        gm->hud.freeze_text = QStringLiteral("Freeze");
        ovn::line(QStringLiteral("[Shop] Unfroze the Salvage Yard."), ovn::Channel::Log);
    }
    _apply_shop_freeze_visual(gm->is_shop_frozen);
    gm->update_ui();
}

void ShopManager::_apply_shop_freeze_visual(bool on)
{
    gm->presenter()->set_shop_frozen_look(on);
}

void ShopManager::_on_upgrade_button_pressed()
{
    if (gm->current_state != GameState::SHOP_PHASE || gm->workshop_level >= 6)
        return;
    // The price is taken at its old value, before the level and the next price change. Level 6 is
    // the highest, and the check above stops further payments there.
    if (!gm->spend_scrap(gm->upgrade_cost))
        return;
    ++gm->workshop_level;
    // The table is read with the new level: after going from 2 to 3, entry 3 is the price of the
    // next upgrade. A level without an entry leaves the last price standing.
    if (PlayerState::UPGRADE_BASE_COSTS.contains(gm->workshop_level))
        gm->upgrade_cost = PlayerState::UPGRADE_BASE_COSTS.value(gm->workshop_level);
    World* w = gm->world();
    ovn::play_sfx(QStringLiteral("workshop_upgrade"));
    emit w->bus->workshop_upgraded(gm->workshop_level);
    ovn::line(QStringLiteral("[Upgrade] Workshop upgraded to Level ") + QString::number(gm->workshop_level)
              + QStringLiteral("! (Next: ") + QString::number(gm->upgrade_cost) + QStringLiteral(" Scrap, ")
              + QString::number(gm->current_scrap) + QStringLiteral(" remaining)"));
    gm->update_ui();
    gm->presenter()->play_upgrade_flash();
    // Sent after the increase, so the network receives the level just reached.
    if (gm->is_online && w->network)
        w->network->send_upgrade(gm->workshop_level);
}

void ShopManager::sell_unit(MinionCard* unit)
{
    // Only a unit standing on the human's board can be sold, and only once:
    // the sale takes it out of the board before anything else can see it.
    if (!unit || gm->current_state != GameState::SHOP_PHASE || !gm->player_board->contains(unit))
        return;
    World* w = gm->world();
    ovn::play_sfx(QStringLiteral("sell"));
    // Credited before the log line is written, so the balance shown there already includes the
    // sale.
    gm->gain_scrap(GameManager::UNIT_SELL_VALUE);
    w->match->return_to_pool(unit->card_id);
    ovn::line(QStringLiteral("[Sell] Sold ") + unit->card_name + QStringLiteral(" (")
              + QString::number(unit->current_attack) + QStringLiteral("/") + QString::number(unit->current_health)
              + QStringLiteral(") for ") + QString::number(GameManager::UNIT_SELL_VALUE) + QStringLiteral(" Scrap. (")
              + QString::number(gm->current_scrap) + QStringLiteral(" Scrap)"));
    // Board units that react to sales hear it while the sold unit still stands.
    emit w->bus->unit_sold(unit->original_data);
    gm->presenter()->play_sell_shrink(unit);
    // Frees the unit, so this has to follow the log line, the signal and the shrink effect, which
    // all read it. The pointer must not be used afterwards.
    gm->player_board->remove_and_free(unit);
    gm->update_ui();
}

void ShopManager::sell_spell(SpellCard* spell)
{
    // Accepts a spell from whichever zone holds it, unlike sell_unit, which insists on the human's
    // board. No unit_sold signal is sent, so effects listening for unit sales do not react.
    if (!spell || gm->current_state != GameState::SHOP_PHASE || !spell->zone())
        return;
    // Remembered now because the zone has to remove and free the spell at the end.
    Zone* z = spell->zone();
    gm->gain_scrap(GameManager::UNIT_SELL_VALUE);
    gm->world()->match->return_to_pool(spell->spell_id);
    ovn::line(QStringLiteral("[Sell] Sold ") + spell->spell_name + QStringLiteral(" (Spell) for ")
              + QString::number(GameManager::UNIT_SELL_VALUE) + QStringLiteral(" Scrap. (")
              + QString::number(gm->current_scrap) + QStringLiteral(" Scrap)"));
    gm->presenter()->play_sell_shrink(spell);
    z->remove_and_free(spell);
    gm->update_ui();
}

void ShopManager::_apply_round_start_effects()
{
    // One number holds both directions: above zero is a debt to collect, below zero a payout due.
    // A debt of 5 with 3 Scrap in hand takes 3 and drops the other 2, while a value of -4 pays out
    // 4.
    if (gm->loan_shark_debt > 0) {
        const int loss = std::min(gm->loan_shark_debt, gm->current_scrap);
        gm->current_scrap -= loss;
        ovn::line(QStringLiteral("Loan Shark debt: -") + QString::number(loss) + QStringLiteral(" Scrap!"),
                  ovn::Channel::Stdout);
        ovn::line(QStringLiteral("[Economy] Loan Shark collects ") + QString::number(loss) + QStringLiteral(" Scrap!"),
                  ovn::Channel::Log);
        // Set to zero even when the debt was not fully covered, so nothing is collected again in
        // the next round.
        gm->loan_shark_debt = 0;
        gm->update_ui();
    } else if (gm->loan_shark_debt < 0) {
        const int payout = -gm->loan_shark_debt;
        gm->gain_scrap(payout);
        ovn::line(QStringLiteral("Bookie payout: +") + QString::number(payout) + QStringLiteral(" Scrap!"),
                  ovn::Channel::Stdout);
        ovn::line(QStringLiteral("[Economy] Scrap-Pit Bookie pays out +") + QString::number(payout)
                      + QStringLiteral(" Scrap!"),
                  ovn::Channel::Log);
        gm->loan_shark_debt = 0;
    }

    // These flags last one round. An unused pending free roll expires here, while
    // free_rolls_remaining is left alone.
    gm->free_roll_pending = false;
    gm->oil_spill_active = false;
    gm->penalty_box_active = false;

    // Brews are recognised by the prefix of their spell id. A single one in the hand blocks the
    // bonus for the whole board.
    bool has_brew = false;
    for (Card* c : gm->hand_area->cards())
        if (const auto* s = qobject_cast<SpellCard*>(c); s && s->spell_id.startsWith(QStringLiteral("brew_")))
            has_brew = true;
    if (!has_brew) {
        // Every copy of alch_010 gets its own bonus, so two copies gain +4/+4 each.
        for (MinionCard* u : gm->player_board->units()) {
            if (u->card_id != QStringLiteral("alch_010"))
                continue;
            u->buff(4, 4);
            ovn::line(QStringLiteral("[Start Turn] ") + u->card_name + QStringLiteral(" has no brews! +4/+4!"));
        }
    }
}

bool ShopManager::_has_card_on_board(const QString& card_id) const
{
    // Looks at the board alone; a copy in the hand does not switch on the card's effect.
    for (MinionCard* u : gm->player_board->units())
        if (u->card_id == card_id)
            return true;
    return false;
}

MinionCard* ShopManager::spawn_card_in_container(const CardRecord& data, Zone* zone)
{
    // Checked before the card is created, so a missing zone leaves nothing to free. Taking the
    // copy from the pool is the caller's job.
    if (!zone)
        return nullptr;
    auto* card = new MinionCard;
    zone->insert(card);
    card->setup_from_data(data);
    // Scaling comes after the fill, as the phone layout expects, and has no effect on a desktop.
    scale_new_card(gm, card);
    gm->wire_card_for_detail_modal(card);
    return card;
}

SpellCard* ShopManager::spawn_spell_in_shop(const CardRecord& data)
{
    auto* card = new SpellCard;
    card->setup_from_data(data);
    scale_new_card(gm, card);
    // Unlike the unit above, the spell is filled and scaled before it enters the row. The pool
    // copy is again taken by the caller.
    gm->shop_container->insert(card);
    gm->wire_card_for_detail_modal(card);
    return card;
}

SpellCard* ShopManager::_spawn_brew_in_hand(const CardRecord& brew)
{
    const QString name = rec::name(brew);
    // A full hand discards the brew before a card is made. Callers get a null pointer in that case
    // and must check for it before using the result.
    if (gm->hand_area->size() >= GameManager::MAX_HAND_SIZE) {
        ovn::line(QStringLiteral("Hand full — brew discarded: ") + name, ovn::Channel::Stdout);
        return nullptr;
    }
    auto* card = new SpellCard;
    card->setup_from_data(brew);
    scale_new_card(gm, card);
    gm->hand_area->insert(card);
    gm->wire_card_for_detail_modal(card);
    ovn::line(QStringLiteral("Brew generated: ") + name, ovn::Channel::Stdout);
    return card;
}

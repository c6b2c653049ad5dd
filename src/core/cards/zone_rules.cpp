/*
 * Decides what dropping a card on a zone means and carries it out. accepts only reads the state
 * and returns an action with its highlight; drop asks it again and passes the action to the hand,
 * board or sale code, which pays first, then moves the card and updates the screen. The slot
 * functions turn a pointer position into a list index, and fan_layout places the cards of the hand
 * with the same spacing that hand_slot assumes, so the two must change together.
 */
#include "core/cards/zone_rules.h"

#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/signal_bus.h"
#include "core/cards/spell_card.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace zone_rules {

// These are the ids whose spell_table rows need no target. A spell that is not listed gets no
// action when it is dropped on the board.
const QStringList BOARD_WIDE_SPELLS = {
    QStringLiteral("spell_001"), QStringLiteral("spell_002"), QStringLiteral("spell_003"),
    QStringLiteral("spell_006"), QStringLiteral("spell_009"), QStringLiteral("spell_010"),
    QStringLiteral("spell_011"), QStringLiteral("spell_012"), QStringLiteral("spell_013"),
};

namespace {

// Spells cost what their record says, with a negative cost counted as 0; everything else costs the
// flat unit price.
int price_of(const Card* c)
{
    if (const auto* s = qobject_cast<const SpellCard*>(c))
        return std::max(0, s->cost);
    return GameManager::UNIT_BUY_COST;
}

QString kind_line(const MinionCard* u)
{
    return QString::number(u->current_attack) + QStringLiteral("/") + QString::number(u->current_health)
           + QStringLiteral(" T") + QString::number(u->tier) + QStringLiteral(" ") + u->faction;
}

} // namespace

Verdict accepts(const GameManager* gm, const Zone* target, const Card* payload)
{
    Verdict v;
    // Drops count only in the shop phase and only for a card that lies in a zone. In other cases
    // the verdict keeps its default, as it does for each combination not handled below.
    if (!gm || !target || !payload || gm->current_state != GameState::SHOP_PHASE)
        return v;
    const Zone* from = payload->zone();
    if (!from)
        return v;
    const bool from_shop = from == gm->shop_container;
    const bool is_unit = payload->is_unit();
    const bool is_spell = payload->is_spell();

    switch (target->kind()) {
    case ZoneKind::Hand:
        // A reorder is tested before room and price, so it works in a full hand and without Scrap.
        if (from == target) {
            v.action = DropAction::HandReorder;
        } else if (from_shop && (is_unit || is_spell) && target->size() < GameManager::MAX_HAND_SIZE
                   && gm->current_scrap >= price_of(payload)) {
            v.action = DropAction::HandBuy;
        }
        if (v.accepted())
            v.highlight = Highlight::HandBright;
        break;
    case ZoneKind::PlayerBoard:
        if (is_spell) {
            const auto* s = qobject_cast<const SpellCard*>(payload);
            if (from->objectName() == Zone::HAND && BOARD_WIDE_SPELLS.contains(s->spell_id)) {
                v.action = DropAction::BoardCast;
                v.highlight = Highlight::BoardSpell;
            }
        } else if (is_unit) {
            // Room matters only for units that join the board; moving one within a full board is
            // still allowed. Spells must come from the hand, so one in the shop row has to be
            // bought before it can be cast.
            const bool room = target->unit_count() < GameManager::MAX_BOARD_SIZE;
            if (from == target)
                v.action = DropAction::BoardReorder;
            else if (from->objectName() == Zone::HAND && room)
                v.action = DropAction::BoardPlay;
            else if (from_shop && room && gm->current_scrap >= GameManager::UNIT_BUY_COST)
                v.action = DropAction::BoardBuy;
            if (v.accepted())
                v.highlight = Highlight::BoardUnit;
        }
        break;
    case ZoneKind::SellZone:
        if (is_unit && from->objectName() == Zone::PLAYER_BOARD) {
            v.action = DropAction::Sell;
            v.highlight = Highlight::SellHot;
        }
        break;
    default:
        break;
    }
    return v;
}

int hand_slot(double x, double width, int cards_left)
{
    const int m = std::max(0, cards_left);
    if (m == 0)
        return 0;
    // Cards overlap by a fixed step until the fan would exceed the width less a margin of 20; then
    // the step shrinks until it just fits. The total includes the dropped card, hence one full
    // card plus m steps.
    double s = CARD_WIDTH * OVERLAP_RATIO;
    double total = CARD_WIDTH + s * m;
    if (total > width - 20.0) {
        s = (width - 20.0 - CARD_WIDTH) / std::max(1, m);
        total = CARD_WIDTH + s * m;
    }
    const double x0 = (width - total) / 2.0;
    // Half a step is added so that the slot changes midway between two neighbouring left edges: at
    // x0 the result is 0.5 and gives slot 0, at x0 + s/2 it is 1. The divisor is kept at 1 or more
    // for very narrow hands.
    const double raw = (x - x0 + s / 2.0) / std::max(1.0, s);
    if (!std::isfinite(raw))
        return m;
    // With m other cards there are m + 1 places, so m itself, the end, is valid.
    return std::clamp(int(std::floor(raw)), 0, m);
}

int board_slot(double x, double width, int count)
{
    const int n = std::max(1, count);
    // Written as a negation so that a width that is not a number is caught along with zero and
    // negative ones. Otherwise the board is cut into equal strips: with width 700 and 7 units, x =
    // 350 gives slot 3, and x = 700 is clamped from 7 to 6.
    if (!(width > 0.0))
        return n - 1;
    const double strip = width / n;
    return std::clamp(int(std::floor(x / strip)), 0, n - 1);
}

QList<FanPlace> fan_layout(int n, double width, double height, int hovered)
{
    QList<FanPlace> out;
    if (n <= 0)
        return out;
    double s = CARD_WIDTH * OVERLAP_RATIO;
    double total = n > 1 ? CARD_WIDTH + s * (n - 1) : CARD_WIDTH;
    if (total > width - 20.0) {
        s = (width - 20.0 - CARD_WIDTH) / std::max(1, n - 1);
        total = n > 1 ? CARD_WIDTH + s * (n - 1) : CARD_WIDTH;
    }
    const double x0 = (width - total) / 2.0;
    const double y0 = (height - CARD_HEIGHT) / 2.0;
    // The middle of the fan, from which each card's offset is measured. Five cards have c = 2 and
    // offsets -2 to 2, so the outer ones take the full arc drop, their neighbours a quarter and
    // the middle one none.
    const double c = (n - 1) / 2.0;
    for (int i = 0; i < n; ++i) {
        const double o = i - c;
        FanPlace p;
        p.x = x0 + i * s;
        p.y = y0 + o * o / std::max(1.0, c * c) * (ARC_HEIGHT * ARC_HEIGHT * 0.15);
        p.rotation = n > 1 ? o * ROTATION_PER_CARD : 0.0;
        p.scale = REST_SCALE;
        p.z = i;
        // The hovered card is lifted, straightened and drawn above the others, whose z ends at n -
        // 1. An index outside the hand, such as -1, matches no card.
        if (i == hovered) {
            p.y -= HOVER_LIFT;
            p.rotation = 0.0;
            p.scale = HOVER_SCALE;
            p.z = n + 1;
        }
        out.append(p);
    }
    return out;
}

namespace {

bool drop_on_hand(GameManager* gm, Zone* hand, Card* card, DropAction action, double x, double width)
{
    if (action == DropAction::HandBuy) {
        const int price = price_of(card);
        // Payment comes before the move, so when it fails the card is still in the shop row.
        if (!gm->spend_scrap(price))
            return false;
        const QString name = card->is_spell() ? qobject_cast<SpellCard*>(card)->spell_name : card->card_name;
        ovn::line(QStringLiteral("[Buy] Bought ") + name + QStringLiteral(" (")
                  + (card->is_spell() ? QStringLiteral("Spell") : QStringLiteral("Unit")) + QStringLiteral(") for ")
                  + QString::number(price) + QStringLiteral(" Scrap. (") + QString::number(gm->current_scrap)
                  + QStringLiteral(" remaining)"));
    }
    // The card itself is not counted when it is already here: reordering in a hand of 5 leaves 4
    // others and slots 0 to 4, which matches how insert counts.
    const int left = hand->size() - (hand->contains(card) ? 1 : 0);
    const int slot = hand_slot(x, width, left);
    hand->insert(card, slot);
    gm->update_ui();
    gm->presenter()->card_landed(card, false);
    return true;
}

bool drop_on_board(GameManager* gm, Zone* board, Card* card, DropAction action, double x, double width)
{
    World* w = gm->world();
    if (action == DropAction::BoardCast) {
        auto* spell = qobject_cast<SpellCard*>(card);
        Zone* hand = spell->zone();
        const QString name = spell->spell_name;
        QPointer<SpellCard> guard(spell);
        spell->apply_to_target(nullptr);
        // A cast card has left the hand even though its deletion is still pending, so a live
        // pointer alone proves nothing. Only a card still in the same hand was refused, and then
        // no cast is reported.
        const bool refused = guard && guard->zone() == hand && hand;
        if (!refused)
            ovn::line(QStringLiteral("[Cast] ") + name + QStringLiteral(" cast on the board!"));
        gm->update_ui();
        return true;
    }
    auto* unit = qobject_cast<MinionCard*>(card);
    if (!unit)
        return false;
    const bool from_hand = action == DropAction::BoardPlay;
    if (action == DropAction::BoardBuy) {
        if (!gm->spend_scrap(GameManager::UNIT_BUY_COST))
            return false;
        ovn::play_sfx(QStringLiteral("buy"));
        ovn::line(QStringLiteral("[Buy] Bought ") + unit->card_name + QStringLiteral(" (") + kind_line(unit)
                  + QStringLiteral(") for ") + QString::number(GameManager::UNIT_BUY_COST) + QStringLiteral(" Scrap. (")
                  + QString::number(gm->current_scrap) + QStringLiteral(" remaining)"));
        emit w->bus->unit_purchased(unit->original_data);
    }
    // The strips are counted with the arriving unit included: a fourth unit joining three gets 4
    // strips, and reordering among four also gives 4.
    const int n = board->unit_count() + (board->contains(unit) ? 0 : 1);
    board->insert(unit, board_slot(x, width, n));
    const bool deployed = action != DropAction::BoardReorder;
    if (deployed) {
        // Deployment effects and listeners may free the unit, so the guard is tested again after
        // each of them. If the unit is gone, the screen is updated but no landing is shown.
        QPointer<MinionCard> guard(unit);
        unit->execute_deployment();
        if (guard)
            emit w->bus->unit_deployed(unit);
        if (guard)
            ovn::line(QStringLiteral("[Deploy] ") + unit->card_name + QStringLiteral(" (") + kind_line(unit)
                          + QStringLiteral(") deployed to board."),
                      from_hand ? ovn::Channel::Both : ovn::Channel::Stdout);
        if (!guard) {
            gm->update_ui();
            return true;
        }
    }
    gm->update_ui();
    gm->presenter()->card_landed(unit, deployed);
    return true;
}

} // namespace

bool drop(GameManager* gm, Zone* target, Card* payload, double x, double width)
{
    // The verdict is taken afresh at the moment of the drop, since Scrap, room or phase may have
    // changed while the card was dragged.
    const Verdict v = accepts(gm, target, payload);
    switch (v.action) {
    case DropAction::None:
        return false;
    case DropAction::HandReorder:
    case DropAction::HandBuy:
        return drop_on_hand(gm, target, payload, v.action, x, width);
    case DropAction::BoardCast:
    case DropAction::BoardReorder:
    case DropAction::BoardPlay:
    case DropAction::BoardBuy:
        return drop_on_board(gm, target, payload, v.action, x, width);
    case DropAction::Sell:
        if (auto* u = qobject_cast<MinionCard*>(payload)) {
            gm->sell_unit(u);
            return true;
        }
        return false;
    }
    return false;
}

} // namespace zone_rules

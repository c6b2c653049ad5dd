/*
 * Keeps an ordered list of cards in step with each card's pointer back to its zone, so that a card
 * is in one zone at most. Cards enter through insert, which first takes them from their former
 * zone, and leave through take, on which remove_and_free builds. Signals go out after list and
 * pointer agree.
 */
#include "core/cards/zone.h"

#include "core/cards/minion_card.h"

#include <algorithm>
#include <utility>

Zone::Zone(ZoneKind kind, QObject* parent) : QObject(parent), _kind(kind)
{
    setObjectName(name_for(kind));
}

Zone::~Zone()
{
    // The cards still here go with the zone, as its children would.
    const QList<Card*> all = std::exchange(_cards, {});
    // The list is already empty and the back pointer cleared before each delete, so a dying card
    // finds no zone to leave.
    for (Card* c : all) {
        c->_zone = nullptr;
        delete c;
    }
}

QString Zone::name_for(ZoneKind kind)
{
    switch (kind) {
    case ZoneKind::ShopRow: return SHOP_ROW;
    case ZoneKind::Hand: return HAND;
    case ZoneKind::PlayerBoard: return PLAYER_BOARD;
    case ZoneKind::OpponentBoard: return OPPONENT_BOARD;
    case ZoneKind::SellZone: return SELL_ZONE;
    case ZoneKind::Display: return QStringLiteral("Display");
    }
    return {};
}

QList<MinionCard*> Zone::units() const
{
    QList<MinionCard*> out;
    out.reserve(_cards.size());
    for (Card* c : _cards)
        if (c->is_unit())
            out.append(static_cast<MinionCard*>(c));
    return out;
}

QList<MinionCard*> Zone::living_units() const
{
    QList<MinionCard*> out;
    out.reserve(_cards.size());
    for (Card* c : _cards)
        if (c->is_unit() && static_cast<MinionCard*>(c)->current_health > 0)
            out.append(static_cast<MinionCard*>(c));
    return out;
}

int Zone::unit_count() const
{
    return int(std::count_if(_cards.cbegin(), _cards.cend(), [](Card* c) { return c->is_unit(); }));
}

void Zone::insert(Card* card, int index)
{
    if (!card)
        return;
    // Within the same zone the card is removed first, so the index counts the remaining cards: A
    // at index 2 of A, B, C gives B, C, A.
    if (Zone* old = card->zone(); old && old != this)
        old->take(card);
    else if (old == this)
        _cards.removeAll(card);
    // The zone owns the card from now on, whoever made it.
    if (card->parent())
        card->setParent(nullptr);
    const int at = index < 0 ? int(_cards.size()) : std::clamp(index, 0, int(_cards.size()));
    _cards.insert(at, card);
    card->_zone = this;
    emit card_added(card, at);
    emit changed();
}

void Zone::move(Card* card, int index)
{
    const int from = index_of(card);
    if (from < 0)
        return;
    _cards.removeAt(from);
    _cards.insert(std::clamp(index, 0, int(_cards.size())), card);
    emit changed();
}

void Zone::take(Card* card)
{
    if (!_cards.removeAll(card))
        return;
    card->_zone = nullptr;
    emit card_removed(card);
    emit changed();
}

void Zone::remove_and_free(Card* card)
{
    // Deletion is deferred because a spell calls this from its own method.
    if (!contains(card))
        return;
    take(card);
    emit card->removed_from_play();
    card->deleteLater();
}

void Zone::clear()
{
    // Listeners see an empty zone, and each card is deleted right after its signals, so pointers
    // to it must not be kept.
    const QList<Card*> all = _cards;
    _cards.clear();
    for (Card* c : all) {
        c->_zone = nullptr;
        emit card_removed(c);
        emit c->removed_from_play();
        delete c;
    }
    emit changed();
}

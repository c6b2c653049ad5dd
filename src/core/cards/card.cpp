/*
 * Unlinks a dying card from its zone and answers position and size requests through it.
 */
#include "core/cards/card.h"

#include "core/cards/zone.h"

Card::~Card()
{
    if (_zone)
        _zone->forget(this);
}

int Card::index() const
{
    const Zone* z = zone();
    return z ? z->index_of(this) : -1;
}

void Card::scale_minimum_size(double factor)
{
    minimum_size *= factor;
    emit minimum_size_changed();
}

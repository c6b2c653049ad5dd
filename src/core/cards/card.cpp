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

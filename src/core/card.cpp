/*
 * A dying card tells its zone; without one its index is -1.
 */
#include "core/card.h"

#include "core/zone.h"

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

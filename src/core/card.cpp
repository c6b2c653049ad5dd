#include "core/card.h"

#include "core/zone.h"

Zone* Card::zone() const { return qobject_cast<Zone*>(parent()); }

int Card::index() const
{
    const Zone* z = zone();
    return z ? z->index_of(this) : -1;
}

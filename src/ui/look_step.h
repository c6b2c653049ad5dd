#pragma once
// Whether a look that moves in coarse steps may take its next step now: on
// every other frame while the program's frame timer runs, so the steps of
// all such looks share their repaints (see FrameTick::look_step); always
// outside a world or when frames are ticked by hand.

#include "core/base/frame_tick.h"
#include "core/world.h"

inline bool look_step_now()
{
    const World* w = World::current();
    return !w || !w->frames || w->frames->look_step();
}

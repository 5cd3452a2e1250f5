// "Colour by attachment step": a tile's colour from the step at which it
// attached, on a ramp from dark blue (the first step after the seed) through
// teal and green to yellow (the last step); seed tiles have a colour of
// their own (grey), apart from the ramp.
#pragma once
#include "Colour.h"

#include <cstdint>

// The colour of a tile attached at `step` in an assembly whose last step is
// `lastStep`; step 0 is the seed. Steps beyond lastStep take its colour.
QorColour StepColour(uint32_t step, uint32_t lastStep);

// The seed tiles' colour.
QorColour SeedStepColour();

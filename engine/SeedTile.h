// One tile of a seed: a tile type name and a location.
#pragma once
#include "Location.h"

#include <string>

struct QorSeedTile {
    std::string name;
    Location at;
};

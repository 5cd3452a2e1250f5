// The glue on one side of a tile type: a strength, a label and the glue id
// that a tile set's index assigns (two glues match when their ids are equal).
#pragma once
#include <cstdint>
#include <string>

struct Glue {
    int32_t strength = 0;
    std::string label;
    int32_t glueId = -1;  // -1 until a tile set indexes it; never stored in files

    friend bool operator==(const Glue&, const Glue&) = default;
};

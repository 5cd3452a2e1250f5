#include "StepColour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The ramp's stops, evenly spaced from the first step to the last: dark
// blue, blue, teal, green, yellow. Brightness rises along it, so that the
// order reads in grey too.
constexpr std::array<std::array<int, 3>, 5> kStops{{
    {{20, 30, 110}}, {{40, 90, 190}}, {{30, 160, 160}}, {{110, 200, 70}}, {{250, 230, 40}}}};

}  // namespace

QorColour SeedStepColour() { return QorColour::Rgb(150, 150, 150); }

QorColour StepColour(uint32_t step, uint32_t lastStep) {
    if (step == 0) return SeedStepColour();
    // Where the step lies from the first (1) to the last step, 0 to 1.
    const double t = lastStep <= 1 ? 1.0 : double(std::min(step, lastStep) - 1) / double(lastStep - 1);
    const double at = t * double(kStops.size() - 1);
    const size_t low = std::min(size_t(at), kStops.size() - 2);
    const double f = at - double(low);
    int rgb[3];
    for (size_t i = 0; i < 3; ++i)
        rgb[i] = int(std::lround(kStops[low][i] + f * (kStops[low + 1][i] - kStops[low][i])));
    return QorColour::Rgb(rgb[0], rgb[1], rgb[2]);
}

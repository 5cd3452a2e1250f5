// Memory a tile costs, by the shape of the assembly: grows each shape for a
// number of steps (default 10^7) in a process of its own, so that no row
// inherits another's memory, and prints one row a shape: the tiles, the
// peak resident memory of the process, that peak over the tiles, the peak
// less the resident memory before growth (the program, the tile set, the
// seed) over the tiles, and what the step history and the cell store
// report holding. The full history is kept, as the program keeps it.
//
//   memory_table [STEPS]            every shape, each in a child process
//   memory_table --shape NAME STEPS one shape, one line (what a child runs)
#include "BenchSystems.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Shape {
    const char* name;
    QorDimension dimension;
    std::function<std::unique_ptr<QorTileSpace>()> make;
};

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"sierpinski", QorDimension::Two, [] { return SierpinskiSpace(1); }},
        {"staircase", QorDimension::Two, [] { return StaircaseSpace(1); }},
        {"ray", QorDimension::Two, [] { return RaySpace(1); }},
        {"staircase3d", QorDimension::Three, [] { return Staircase3DSpace(1); }},
        {"two-rays", QorDimension::Two, [] { return TwoRaysSpace(1); }},
    };
    return shapes;
}

// A "Vm...:" line of /proc/self/status, in bytes (0 where there is none).
double StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0) return std::atof(line.c_str() + length) * 1024.0;
    return 0;
}

int RunShape(const std::string& name, long long steps) {
    for (const Shape& shape : Shapes()) {
        if (name != shape.name) continue;
        QorQuietEnvironment env;
        env.dimension = shape.dimension;
        auto space = shape.make();
        const double before = StatusBytes("VmRSS:");
        long long made = 0;
        while (made < steps && space->AdvanceOneStep()) ++made;
        const double peak = StatusBytes("VmHWM:");
        const double tiles = double(space->TileCount());
        std::printf("%-12s %10.0f %9.1f %10.1f %10.1f %10.1f %9.1f %9.1f\n", shape.name, tiles, peak / 1e6,
                    peak / tiles, (peak - before) / tiles, double(space->History().MemoryBytes()) / tiles,
                    double(space->Cells().MemoryBytes()) / tiles, double(space->Cells().PageCount()));
        return made == steps ? 0 : 1;
    }
    std::fprintf(stderr, "unknown shape %s\n", name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--shape") == 0) return RunShape(argv[2], std::atoll(argv[3]));
    const long long steps = argc > 1 ? std::atoll(argv[1]) : 10000000;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 2;
    self[length] = 0;
    std::printf("%lld steps a shape, each in a fresh process; bytes a tile\n", steps);
    std::printf("%-12s %10s %9s %10s %10s %10s %9s %9s\n", "shape", "tiles", "peak_MB", "peak/tile", "grown/tile",
                "history", "cells", "pages");
    std::fflush(stdout);
    int failures = 0;
    for (const Shape& shape : Shapes()) {
        const std::string command = std::string("'") + self + "' --shape " + shape.name + " " + std::to_string(steps);
        if (std::system(command.c_str()) != 0) {
            std::printf("%-12s stopped before %lld steps\n", shape.name, steps);
            ++failures;
        }
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

// Tile assembly systems made up for the benchmarks, and a quiet environment
// to grow them in.
#pragma once
#include "Environment.h"
#include "EnvironmentScope.h"
#include "SfmtRandom.h"
#include "TileSpace.h"

#include <memory>
#include <string>

// Settings, messages and prompts that do nothing.
class QorQuietEnvironment : public QorMessageSink, public QorPrompts, public QorEngineSettings {
public:
    QorQuietEnvironment() = default;

    void PostOutput(const std::string&, bool, bool) override {}
    void PostDebug(const std::string&, bool, bool) override {}
    void PostEditor(const std::string&, bool, bool) override {}
    void ShowMessageBox(const std::string&, const std::string&, QorBoxIcon) override {}
    QorDimension DimensionMode() const override { return dimension; }
    void SetDimensionMode(QorDimension dimension) override { this->dimension = dimension; }
    bool ConcentrationsInUse() const override { return false; }
    bool ReportNondeterminism() const override { return false; }
    bool Report1stCondLD() const override { return false; }
    bool MaximizeTileAdditions() const override { return false; }
    std::string TileSetFileName() const override { return "sierpinski.tds"; }

    QorSfmtRandom random;
    QorSpaceMutex mutex;
    QorDimension dimension = QorDimension::Two;  // in 3-D tile sets read the up and down sides too

private:
    QorEnvironmentScope scope_{
        {.messages = this, .prompts = this, .settings = this, .random = &random, .spaceMutex = &mutex}};
};

// The unbounded Sierpinski triangle at temperature 2: a corner seed, two
// boundary arms that grow without end, and four XOR rule tiles that bind
// cooperatively with two strength-1 glues. `extraTypes` adds tile types with
// glues nothing else carries, which never fit anywhere (to show that the
// size of the tile set does not slow a warm step).
std::string SierpinskiTileSet(int extraTypes = 0);

// A space loaded with that tile set and the seed at (0, 0), seeded with `seed`.
// A system loaded by the engine's loader from its two texts, the random
// generator then seeded with `seed`; null when the texts cannot be loaded.
std::unique_ptr<QorTileSpace> SystemSpace(const std::string& tileSet, const std::string& assembly, uint32_t seed);

std::unique_ptr<QorTileSpace> SierpinskiSpace(uint32_t seed, int extraTypes = 0);

// The Sierpinski system made finite, as examples/sierpinski.tdp is: arms of
// `side` tile types each, each bound to the next by a glue of its own, so
// that the assembly fills the (side + 1)^2 square and stops (side 99: 10^4
// tiles). Directed.
std::string FiniteSierpinskiTileSet(int side);
std::unique_ptr<QorTileSpace> FiniteSierpinskiSpace(int side, uint32_t seed);

// A staircase at temperature 1: from the seed, one tile east, one north,
// alternately, without end (3 tile types). n steps span about n/2 x n/2
// cells with n tiles: the sparse assembly with a huge bounding box. The same
// system as examples/staircase.tdp.
std::string StaircaseTileSet();
std::unique_ptr<QorTileSpace> StaircaseSpace(uint32_t seed);

// A one-way ray at temperature 1: from the seed at (0, 0), one tile east
// after another (2 tile types): the thinnest assembly there is.
std::unique_ptr<QorTileSpace> RaySpace(uint32_t seed);

// Two rays at temperature 1 growing apart, one west from (0, 0), the other
// east from (10^9, 0): two far regions, both sparse.
std::unique_ptr<QorTileSpace> TwoRaysSpace(uint32_t seed);

// A staircase in three dimensions at temperature 1: from the seed at the
// origin, one tile east, one north, one up, in turn, without end. The loader
// sets it up in three dimensions, as its tile set calls for.
std::unique_ptr<QorTileSpace> Staircase3DSpace(uint32_t seed);

// The .tdp text of a seed of side x side tiles of the Sierpinski rule tile
// rule00 (whose glues bind nothing at temperature 2), west of the Sierpinski
// system's seed at (0, 0): a seed of side^2 + 1 tiles that then grows as the
// Sierpinski system does.
std::string LargeSeedAssembly(int side);

// A chain of `types` tile types at temperature 2, each bound to the one
// before by a glue of its own: every step meets a neighbourhood never seen
// before, so each one asks which of the many tile types fit.
std::string ChainTileSet(int types);
std::unique_ptr<QorTileSpace> ChainSpace(const std::string& tileSet, uint32_t seed);

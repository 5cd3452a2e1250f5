// The tile set linter: finds the tile types, sides and glues of a tile
// assembly system that can never play a part in growth, or that are likely
// mistakes (glues no side can bind, labels with two strengths, duplicate tile
// types, glues above the temperature, a seed that falls apart). Every front
// end (the editor's "Check tile set", Qor_grow --lint, Python's lint()) runs
// the same check and shows its findings.
//
// Glues bind as the growth step binds them: two facing glues match when both
// their label and their strength are equal, and a match counts with its
// strength when that is positive.
#pragma once
#include "Dimension.h"
#include "Location.h"
#include "SeedTile.h"

#include <cstdint>
#include <string>
#include <vector>

class QorTileSpace;
class QorTileTypeSet;

enum class QorLintKind {
    NeverAttaches,         // a tile type that no assembly from the seed can take
    UnmatchedGlue,         // a glue that no tile type's opposite side carries
    MixedStrengths,        // one glue label with several strengths
    DuplicateTileTypes,    // tile types with the same glue on every side
    GlueAboveTemperature,  // a glue that attaches a tile alone (a warning)
    UnstableSeed,          // a seed whose bonds can be cut below the temperature: the tiles of
                           // the smaller part, then the bonds cut on their sides
};

// The kind's name in Qor_grow's JSON and in Python: "never-attaches",
// "unmatched-glue", "mixed-strengths", "duplicate-tile-types",
// "glue-above-temperature", "unstable-seed".
const char* LintKindName(QorLintKind kind);

// One place a finding concerns: a tile type, and where it applies a side
// (a Direction, -1 for none), the glue there, and a seed tile's location.
struct QorLintSite {
    std::string tileType;
    int side = -1;
    std::string glue;
    int32_t strength = 0;
    Location at = Location::Unset();
};

struct QorLintFinding {
    QorLintKind kind = QorLintKind::NeverAttaches;
    bool warning = false;  // sometimes meant: said, but no mistake on its own
    std::string message;   // one line, without a line end
    std::vector<QorLintSite> sites;

    // The tile types of the sites, each once, in the sites' order.
    std::vector<std::string> TileTypes() const;
};

struct QorLintReport {
    std::vector<QorLintFinding> findings;  // grouped by kind, in the order of QorLintKind
    // What the check did where the system leaves a choice (a temperature
    // program, a seed too large for every cut, seed tiles of no tile type of
    // the set): one line each, without a line end.
    std::vector<std::string> notes;
    int32_t attachTemperature = 0;   // the temperature attachability was checked at (the lowest)
    int32_t highestTemperature = 0;  // the temperature glues are compared with (the highest)
    bool Clean() const { return findings.empty(); }
};

// The seed tiles above which the seed's stability is checked only tile by
// tile and part by part, not for every cut.
constexpr size_t kLintSeedCutLimit = 2000;

// Lints a tile set with a seed. `temperature` is the one the seed is made
// at; `program` the temperature program (empty: none). Sides beyond West are
// read in three dimensions only. Seed tiles whose tile type is not in the
// set are left out, with a note.
QorLintReport LintTileSet(const QorTileTypeSet& set, QorDimension dimension, const std::vector<QorSeedTile>& seeds,
                          int32_t temperature, const std::vector<int32_t>& program);

// Lints a space's system: its tile set, seed, temperature and program.
QorLintReport LintSystem(const QorTileSpace& space);

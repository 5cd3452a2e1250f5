// A file format as a plug-in: its name, its extensions, what it can read and
// write, and its reader and writer. Every format is listed once, in the
// registry (FileFormats.h); the load and save commands, the file dialogs'
// filters and Qor_grow find formats there and never name one themselves.
#pragma once
#include "ChangeWalk.h"
#include "FileAccess.h"
#include "SystemLoader.h"
#include "WriteTarget.h"

#include <cstddef>
#include <string>
#include <vector>

class QorTileSpace;
class QorTileTypeSet;

// What a format can do. A system is a tile set with an assembly (seed tiles,
// temperature); points are locations of the assembly, written as text.
struct QorFormatAbilities {
    bool readsSystem = false;
    bool readsTileSet = false;
    bool writesSystem = false;
    bool writesTileSet = false;
    bool writesPoints = false;
};
using QorFormatAbility = bool QorFormatAbilities::*;

// What a file of an ability holds, for messages: "a tile assembly system",
// "a tile set" or "points".
const char* WhatAbilityHolds(QorFormatAbility ability);

// What to write, as the caller (which asked the user) decided it.
struct QorWriteRequest {
    QorTileSpace* space = nullptr;             // the system, or the assembly whose points are written
    const QorTileTypeSet* tileSet = nullptr;   // the tile set, for formats that write one
    bool entireAssembly = true;                // a system: the entire assembly, or the seed alone
    QorBox region;                             // points: the locations looked at
    std::vector<std::string> tileTypeNames;    // points: the tile types kept (none: every one)
};

struct QorWriteOutcome {
    bool opened = false;   // the file (a temporary one beside it) could be made
    bool written = false;
    std::string problem;  // why not, when known
    size_t items = 0;     // what was written: points, tiles or tile types
};

class QorFileFormat {
public:
    virtual ~QorFileFormat() = default;

    // The name in a file dialog's filter, as "TDP files".
    virtual std::string Name() const = 0;
    // Lower case, without the dot; a name saved without one gets the first.
    virtual std::vector<std::string> Extensions() const = 0;
    // True when a file of any name may be written in this format (the
    // dialog then offers "All files" too).
    virtual bool AnyFileName() const { return false; }
    virtual QorFormatAbilities Abilities() const = 0;

    // The readers and the writer of the abilities the format has; the others
    // refuse, saying that this format does not do that.
    virtual QorLoadedSystem ReadSystem(const QorSystemRequest& request, QorFileAccess& files) const;
    virtual QorTileSetLoad ReadTileSet(const std::string& path, QorFileAccess& files) const;
    // A system format's assembly alone, read onto a copy of a tile set in
    // use, in a new space of the dimension (see LoadAssemblyOnto).
    virtual QorLoadedSystem ReadAssemblyOnto(const std::string& path, const QorTileTypeSet& tileSet,
                                             QorDimension dimension, QorFileAccess& files) const;
    // Writes what the request says to path, replacing a file there only when
    // everything was written. Writing may throw std::bad_alloc.
    virtual QorWriteOutcome Write(const QorWriteRequest& request, const std::string& path) const;

    // The files that belong with a file of this format at path, which a save
    // of another kind must not replace (a system file's tile set file, a tile
    // set file's system file). Paths as found; roles name path.
    virtual std::vector<QorKeptFile> PartnersOf(const std::string& path) const;
    // For a system format whose file names a tile set file of its own: the
    // file a system saved to systemPath writes its tile set to when the tile
    // set has no file yet. Empty for a format whose file holds its tile set.
    virtual std::string TileSetFileBeside(const std::string& systemPath) const;
};

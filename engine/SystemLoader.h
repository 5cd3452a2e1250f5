// Loading a tile assembly system (a .tdp file and its tile set), a tile set
// alone, or an assembly onto a tile set, into new objects. Each file is read
// once, through a QorFileAccess, and what was read is what gets in: the text
// that is checked is the text that is parsed. The loader sets the system up
// (the dimension its tile set calls for) and changes nothing outside what it
// returns: the engine's messages and boxes are held for the caller to show
// (no question is asked during a load), and the settings' dimension mode is
// seen as the loaded tile set's. Only the random generator is touched, as by
// any new space (it is seeded afresh, then for the assembly's reset). The
// caller swaps the result in when the reports say so, then posts the held
// messages.
#pragma once
#include "Dimension.h"
#include "FileAccess.h"
#include "HeldMessages.h"
#include "LoadReport.h"

#include <memory>
#include <string>

class QorTileSpace;
class QorTileTypeSet;

// A tile set file read and parsed.
struct QorTileSetLoad {
    std::string path;                         // full path
    std::unique_ptr<QorTileTypeSet> tileSet;  // null when the file is unusable
    unsigned blocksInText = 0;                // TILENAME blocks in the text, kept or not
    QorDimension dimension = QorDimension::Two;  // Three when a tile type has an Up or Down glue strength
    QorLoadReport report;
    QorHeldMessages messages;
};

// A tile assembly system read, parsed and set up.
struct QorLoadedSystem {
    std::string assemblyPath;  // full path
    QorTileSetLoad tileSet;    // its tileSet is moved into the space once the assembly is parsed
    bool tileSetNamed = false;    // the .tdp file names its tile set (else the .tds of its name was taken)
    bool tileSetMissing = false;  // the tile set file it leads to does not exist (tileSet.report says so)
    std::unique_ptr<QorTileSpace> space;  // tile set, dimension, temperature and seed of the files; null when unusable
    QorLoadReport assemblyReport;
    QorHeldMessages assemblyMessages;

    // Both files could be used (problems with single lines may remain).
    bool Usable() const;
    // Both files were read whole, without a single problem.
    bool Ok() const;
    // The report of the first file that is not usable, or failing that, of the
    // first with a problem; an empty report when Ok().
    const QorLoadReport& Failure() const;
};

// What to load: the .tdp file, and its tile set when it is not the one the
// .tdp file leads to (Qor_grow's --tileset, a reload of the pair in use).
struct QorSystemRequest {
    std::string assemblyPath;
    std::string tileSetPath;
};

// The tile set file's bytes decoded (see DecodeToUtf8) and parsed.
QorTileSetLoad LoadTileSetFile(const std::string& path, QorFileAccess& files);
// The tile set text (UTF-8) parsed; sourcePath names it in the report.
QorTileSetLoad ParseTileSetText(const std::string& text, const std::string& sourcePath);

// The .tdp file, then its tile set, then the assembly on it; both texts are
// decoded as tile set text is (see DecodeToUtf8), so that the names of a pair
// written in one 8-bit encoding match. An assembly file that cannot be used
// stops the load before the tile set is looked for.
QorLoadedSystem LoadTileAssemblySystem(const QorSystemRequest& request, QorFileAccess& files);

// An assembly file parsed onto a copy of tileSet in a new space of the
// given dimension (the tile set of the result is left empty).
QorLoadedSystem LoadAssemblyOnto(const std::string& assemblyPath, const QorTileTypeSet& tileSet,
                                 QorDimension dimension, QorFileAccess& files);

// The tile set file of a .tdp text read from tdpPath: the name its first line
// gives, else the .tdp file's own name with ".tds" in place of ".tdp" beside it
// (see TileSetPathForAssembly, which reads the head of the file itself). Sets *named when the text names it.
std::string TileSetPathInText(const std::string& tdpPath, const std::string& text, QorFileAccess& files,
                              bool* named = nullptr);

// The tile set file of a .tdp file: the name its first line gives (see
// TileSetNameInHead); failing that, the .tdp file's name with ".tdp"
// replaced by ".tds", beside it. A relative name is taken from the .tdp
// file's own folder. When the file so named does not exist but one of the
// same file name does beside the .tdp file, that one is taken.
std::string TileSetPathForAssembly(const std::string& tdpPath);

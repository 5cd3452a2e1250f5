// Qor's tile assembly system format: a .tdp assembly file that names its .tds
// tile set file (see AssemblyText.h and SystemLoader.h).
#include "AssemblyText.h"
#include "AtomicFile.h"
#include "FileFormat.h"
#include "TileSpace.h"

namespace {
class QorTdpFormat : public QorFileFormat {
public:
    std::string Name() const override { return "TDP files"; }
    std::vector<std::string> Extensions() const override { return {"tdp"}; }
    QorFormatAbilities Abilities() const override {
        QorFormatAbilities abilities;
        abilities.readsSystem = true;
        abilities.writesSystem = true;
        return abilities;
    }
    QorLoadedSystem ReadSystem(const QorSystemRequest& request, QorFileAccess& files) const override {
        return LoadTileAssemblySystem(request, files);
    }
    QorLoadedSystem ReadAssemblyOnto(const std::string& path, const QorTileTypeSet& tileSet,
                                     QorDimension dimension, QorFileAccess& files) const override {
        return LoadAssemblyOnto(path, tileSet, dimension, files);
    }
    // The assembly file; the caller writes the tile set file it names.
    QorWriteOutcome Write(const QorWriteRequest& request, const std::string& path) const override {
        QorWriteOutcome outcome;
        if (!request.space) {
            outcome.problem = "there is no assembly to write";
            return outcome;
        }
        QorAtomicFile file(path);
        outcome.opened = file.IsOpen();
        outcome.written = file.IsOpen() &&
                          AssemblyTextInPieces(*request.space, request.entireAssembly, path,
                                               [&](const std::string& piece) { return file.Write(piece); }) &&
                          file.Commit();
        if (!outcome.written) outcome.problem = file.Problem();
        else outcome.items = request.entireAssembly ? size_t(request.space->TileCount()) : request.space->SeedList().size();
        return outcome;
    }
};
}  // namespace

const QorFileFormat& TdpFileFormat() {
    static const QorTdpFormat format;
    return format;
}

// Qor's tile assembly system format: a .tdp assembly file that names its .tds
// tile set file (see AssemblyText.h and SystemLoader.h).
#include "AssemblyText.h"
#include "AtomicFile.h"
#include "FileFormat.h"
#include "SystemLoader.h"
#include "TextUtil.h"
#include "TileSpace.h"

namespace {
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// path with the extension of its file name (if any) replaced by ext.
std::string WithExtension(const std::string& path, const std::string& ext) {
    std::string name = FileNameOf(path);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return JoinPath(DirectoryOf(path), name + "." + ext);
}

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
    // The tile set file the .tdp file leads to, and the .tds file of its
    // name beside it (which a save of the pair writes).
    std::vector<QorKeptFile> PartnersOf(const std::string& path) const override {
        std::vector<QorKeptFile> partners;
        const std::string named = TileSetPathForAssembly(path);
        partners.push_back({named, "the tile set " + Quoted(path) + " names"});
        const std::string beside = WithExtension(path, "tds");
        if (FullPath(beside) != FullPath(named))
            partners.push_back({beside, "the tile set file that belongs with " + Quoted(path)});
        return partners;
    }
    std::string TileSetFileBeside(const std::string& systemPath) const override {
        return WithExtension(systemPath, "tds");
    }
};
}  // namespace

const QorFileFormat& TdpFileFormat() {
    static const QorTdpFormat format;
    return format;
}

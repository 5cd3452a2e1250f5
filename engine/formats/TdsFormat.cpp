// Qor's tile set format: .tds keyword blocks (see TileSetFormat.h).
#include "AtomicFile.h"
#include "FileFormat.h"
#include "TextUtil.h"
#include "TileSetFormat.h"
#include "TileTypeSet.h"

namespace {
// Handles tile sets alone; requests for a system or an assembly fall through to the base class,
// which refuses them.
class QorTdsFormat : public QorFileFormat {
public:
    std::string Name() const override { return "TDS files"; }
    std::vector<std::string> Extensions() const override { return {"tds"}; }
    QorFormatAbilities Abilities() const override {
        QorFormatAbilities abilities;
        abilities.readsTileSet = true;
        abilities.writesTileSet = true;
        return abilities;
    }
    QorTileSetLoad ReadTileSet(const std::string& path, QorFileAccess& files) const override {
        return LoadTileSetFile(path, files);
    }
    QorWriteOutcome Write(const QorWriteRequest& request, const std::string& path) const override {
        QorWriteOutcome outcome;
        // Checked before the file is opened, so a missing tile set leaves opened false and creates
        // nothing.
        if (!request.tileSet) {
            outcome.problem = "there is no tile set to write";
            return outcome;
        }
        QorAtomicFile file(path);
        outcome.opened = file.IsOpen();
        // The order matters: the text is made only once the file is open, and Commit runs only
        // after the whole text was written, so a failed write never replaces the file at path.
        outcome.written = file.IsOpen() && file.Write(TileSetToText(*request.tileSet)) && file.Commit();
        if (!outcome.written) outcome.problem = file.Problem();
        else outcome.items = request.tileSet->TileTypeCount();
        return outcome;
    }
    // The .tdp file of the same name beside it, which names this tile set.
    std::vector<QorKeptFile> PartnersOf(const std::string& path) const override {
        // The 4 is the length of ".tds": "set.tds" becomes "set.tdp" in the same folder. The name
        // must end in that extension, in any case, which holds when the format was found through
        // FormatOfPath.
        const std::string name = FileNameOf(path);
        return {{JoinPath(DirectoryOf(path), name.substr(0, name.size() - 4) + ".tdp"),
                 "the tile assembly file that belongs with '" + path + "'"}};
    }
};
}  // namespace

const QorFileFormat& TdsFileFormat() {
    static const QorTdsFormat format;
    return format;
}

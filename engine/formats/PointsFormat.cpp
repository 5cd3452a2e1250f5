// The points export: the locations of the tiles in a region of the assembly,
// optionally only those of some tile types, written as one line of
// comma-separated locations ("(x,y)" or "(x,y,z)") in the order of the cell
// store's linear index: z, then y, then x.
#include "AtomicFile.h"
#include "ChangeWalk.h"
#include "Environment.h"
#include "FileFormat.h"
#include "TileSpace.h"

#include <algorithm>
#include <mutex>

namespace {
class QorPointsFormat : public QorFileFormat {
public:
    std::string Name() const override { return "Text files"; }
    std::vector<std::string> Extensions() const override { return {"txt"}; }
    bool AnyFileName() const override { return true; }
    QorFormatAbilities Abilities() const override {
        QorFormatAbilities abilities;
        abilities.writesPoints = true;
        return abilities;
    }
    // The tiles are read under the space lock (the simulation thread may be
    // running); the file is written after it is released.
    QorWriteOutcome Write(const QorWriteRequest& request, const std::string& path) const override {
        QorWriteOutcome outcome;
        if (!request.space) {
            outcome.problem = "there is no assembly to take points from";
            return outcome;
        }
        QorAtomicFile file(path);
        outcome.opened = file.IsOpen();
        if (!outcome.opened) {
            outcome.problem = file.Problem();
            return outcome;
        }
        std::string text;
        {
            QorSpaceMutex* mutex = CurrentEnvironment().spaceMutex;
            std::unique_lock<QorSpaceMutex> lock;
            if (mutex) lock = std::unique_lock<QorSpaceMutex>(*mutex);
            const QorTileSpace& space = *request.space;
            const QorTileTypeSet& set = space.TileSet();
            const bool threeD = IsThreeD(space.Dimension());
            const std::vector<std::string>& names = request.tileTypeNames;
            for (const QorPlacedTile& tile : TilesNow(space, request.region)) {
                if (!names.empty() &&
                    std::find(names.begin(), names.end(), set.TileTypeAt(size_t(tile.position)).name) == names.end())
                    continue;
                if (outcome.items++ > 0) text += ',';
                text += LocationText(tile.at, threeD);
            }
        }
        outcome.written = file.Write(text) && file.Commit();
        if (!outcome.written) outcome.problem = file.Problem();
        return outcome;
    }
};
}  // namespace

const QorFileFormat& PointsFileFormat() {
    static const QorPointsFormat format;
    return format;
}

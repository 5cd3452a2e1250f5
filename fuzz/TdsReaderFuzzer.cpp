// Fuzz target for the tile set (.tds) reader.
//
// The input is read as .tds text into a tile set. Whatever the reader made
// of it, writing that set must give text that reads back to the same set:
// text -> set -> text -> set -> text is a fixed point after the first write.
// Every tile type also survives its own block round trip, the editor's tile
// set (indexed in three-dimensional mode) reads the same tile types, and the
// name and glue indexes agree with the tile types they index. The load
// report quotes each line it names by its number, and the check made before a
// file is read agrees with the reader on whether the text holds a tile type.
#include "FuzzEnvironment.h"
#include "TextUtil.h"
#include "TileSetFormat.h"
#include "TileTypeSet.h"
#include "TileTypeSetEx.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The name index finds every tile type at its position, and each glue id of
// the indexed sides is the id of the glue's key, listed in the side index.
void CheckIndexes(const QorTileTypeSet& set, bool threeDimensional) {
    const int lastSide = threeDimensional ? Down : West;
    for (unsigned p = 0; p < set.TileTypeCount(); ++p) {
        const QorTileType& t = set.TileTypeAt(p);
        QOR_FUZZ_CHECK(!t.name.empty());
        QOR_FUZZ_CHECK(set.IndexOfName(t.name) == int(p));
        for (int d = 0; d < kDirectionCount; ++d) {
            const Glue& glue = t.glues[d];
            if (d > lastSide) {
                QOR_FUZZ_CHECK(glue.glueId == -1);
                continue;
            }
            QOR_FUZZ_CHECK(set.GlueIdOfKey(Format("%d:", glue.strength) + glue.label) == glue.glueId);
            const auto* listed = set.SideIndex(d, glue.glueId);
            QOR_FUZZ_CHECK(listed != nullptr);
            bool found = false;
            for (const QorTileType* candidate : *listed) found = found || candidate == &t;
            QOR_FUZZ_CHECK(found);
        }
        // An equivalent tile type is another one with the same glue on every side.
        if (const QorTileType* other = set.FindEquivalent(t)) {
            QOR_FUZZ_CHECK(other != &t && other->name != t.name);
            for (int d = 0; d < kDirectionCount; ++d) QOR_FUZZ_CHECK(other->glues[d].glueId == t.glues[d].glueId);
        }
    }
}

// Each problem of the load report quotes its line of the text by the right
// number, and the check made before a file is read agrees with the reader on
// whether any tile type is in a text.
void CheckReport(const QorLoadReport& report, const std::string& text, unsigned tileTypes) {
    const std::string_view body = std::string_view(text).substr(ByteOrderMarkLength(text));
    std::vector<std::string_view> lines;
    // Lines end with LF, CR LF or a lone CR.
    for (size_t start = 0, next; start < body.size(); start = next)
        lines.push_back(body.substr(start, LineEnd(body, start, next) - start));
    for (const QorLoadProblem& p : report.problems) {
        if (p.line == 0) continue;
        QOR_FUZZ_CHECK(p.line <= lines.size());
        QOR_FUZZ_CHECK(p.lineText == lines[p.line - 1]);
    }
    QOR_FUZZ_CHECK(report.readAnything == (tileTypes > 0));
    if (text.find('\0') == std::string::npos) QOR_FUZZ_CHECK(CheckTileSetText(text, "").usable == (tileTypes > 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QorFuzzEnvironment& env = FuzzEnvironment();
    env.Restart();
    const std::string text(reinterpret_cast<const char*>(data), size);

    QorTileTypeSet first;
    const QorLoadReport report = ReadTileSetText(first, text);
    CheckIndexes(first, false);
    CheckReport(report, text, first.TileTypeCount());
    const std::string written = TileSetToText(first);
    QOR_FUZZ_CHECK(CountTileTypesInText(written) >= first.TileTypeCount());

    // Each block reads back to a tile type that writes the same block. The
    // reader stops right after the CREATE line, before the block's blank line.
    for (unsigned p = 0; p < first.TileTypeCount(); ++p) {
        const QorTileType& t = first.TileTypeAt(p);
        const std::string block = TileTypeToText(t);
        size_t position = 0;
        const QorTileType again = TileTypeFromText(block, position);
        QOR_FUZZ_CHECK(position + 1 == block.size());
        QOR_FUZZ_CHECK(again.name == t.name);
        QOR_FUZZ_CHECK(again.label == t.label);
        QOR_FUZZ_CHECK(again.dimension == t.dimension);
        QOR_FUZZ_CHECK(TileTypeToText(again) == block);
    }

    // The written text is a fixed point of read-then-write.
    QorTileTypeSet second;
    ReadTileSetText(second, written);
    QOR_FUZZ_CHECK(second.TileTypeCount() == first.TileTypeCount());
    QOR_FUZZ_CHECK(TileSetToText(second) == written);
    CheckIndexes(second, false);

    QorTileTypeSet copy;
    copy.CopyTileTypes(second);
    QOR_FUZZ_CHECK(TileSetToText(copy) == written);

    // The editor's set, indexed with Up and Down glues, reads the same tile
    // types and lists every name once and every label it saw.
    env.settings.dimension = QorDimension::Three;
    QorTileTypeSetEx editorSet;
    ReadTileSetText(editorSet, text);
    QOR_FUZZ_CHECK(TileSetToText(editorSet) == written);
    CheckIndexes(editorSet, true);
    QOR_FUZZ_CHECK(editorSet.Names().size() == editorSet.TileTypeCount());
    for (unsigned p = 0; p < editorSet.TileTypeCount(); ++p)
        QOR_FUZZ_CHECK(editorSet.Names()[p] == editorSet.TileTypeAt(p).name);
    size_t glueLabelUses = 0;
    for (const auto& [label, count] : editorSet.GlueLabelCounts()) glueLabelUses += size_t(count);
    QOR_FUZZ_CHECK(glueLabelUses == size_t(kDirectionCount) * editorSet.TileTypeCount());
    QOR_FUZZ_CHECK(editorSet.GlueLabels().size() == editorSet.GlueLabelCounts().size());
    QOR_FUZZ_CHECK(editorSet.TileLabels().size() == editorSet.TileLabelCounts().size());
    return 0;
}

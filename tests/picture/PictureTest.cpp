// Assembly pictures: the pixels of the PNG raster where known tiles and
// markers lie, and SVG documents read back with a real XML parser, small
// because cells of one colour are merged, with labels escaped.
#include "AssemblyPicture.h"
#include "AssemblyText.h"
#include "PictureWriters.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

std::string ReadExample(const std::string& name) {
    std::ifstream in(std::string(QOR_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Tile(const std::string& name, const std::string& label, const std::string& colour, const std::string& east,
                 const std::string& west) {
    return "TILENAME " + name + "\nLABEL " + label + "\nEASTBIND " + east + "\nEASTLABEL g\nWESTBIND " + west +
           "\nWESTLABEL g\nTILECOLOR " + colour + "\nCREATE\n\n";
}

class PictureTest : public testing::Test {
protected:
    // A space with the tile set and assembly texts, grown to the end.
    void Grow(const std::string& tileSet, const std::string& assembly) {
        space = std::make_unique<QorTileSpace>(QorDimension::Two);
        ReadTileSetText(space->TileSet(), tileSet);
        ReadAssemblyText(*space, assembly);
        while (space->AdvanceOneStep()) {
        }
    }
    // Elements of an SVG document by name; fails the test when it does not parse.
    std::map<std::string, int> Elements(const std::string& svg, std::vector<std::string>* texts = nullptr) {
        std::map<std::string, int> counts;
        xmlDocPtr doc = xmlReadMemory(svg.data(), int(svg.size()), "picture.svg", nullptr, XML_PARSE_NONET);
        EXPECT_NE(doc, nullptr) << "not well-formed XML";
        if (!doc) return counts;
        xmlNodePtr root = xmlDocGetRootElement(doc);
        EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
        for (xmlNodePtr node = root->children; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            std::string name = reinterpret_cast<const char*>(node->name);
            ++counts[name];
            if (name == "text" && texts) {
                xmlChar* content = xmlNodeGetContent(node);
                texts->push_back(reinterpret_cast<const char*>(content));
                xmlFree(content);
            }
        }
        xmlFreeDoc(doc);
        return counts;
    }
    std::string Svg(const QorDrawingStyle& style, int size) {
        const QorPlaneLayout layout = LayoutPlane(*space, 0, size);
        QorSvgCanvas canvas(layout.width, layout.height);
        DrawAssemblyPlane(*space, 0, layout, style, canvas);
        return canvas.Document();
    }

    QorTestEnvironment environment;
    std::unique_ptr<QorTileSpace> space;
};

TEST_F(PictureTest, RasterShowsTilesMarkersAndBackgroundWhereTheyLie) {
    // The Sierpinski seed alone: the corner tile at (0, 0), frontier north and east.
    QorTileSpace fresh(QorDimension::Two);
    ReadTileSetText(fresh.TileSet(), ReadExample("sierpinski.tds"));
    ReadAssemblyText(fresh, "Temperature=2\ncorner 0 0\n");
    const QorPlaneLayout layout = LayoutPlane(fresh, 0, 200);
    // Two columns (x 0..1) and two rows (y 0..1): cells of 100 pixels.
    ASSERT_EQ(layout.columns, 2);
    ASSERT_EQ(layout.rows, 2);
    ASSERT_EQ(layout.width, 200);
    QorDrawingStyle style;
    QorRasterCanvas canvas(layout.width, layout.height);
    DrawAssemblyPlane(fresh, 0, layout, style, canvas);
    const QorRgb corner{200, 60, 60};
    EXPECT_EQ(canvas.Pixel(50, 150), corner) << "(0, 0) is the lower left cell";
    EXPECT_EQ(canvas.Pixel(150, 50), style.background) << "(1, 1) is empty";
    EXPECT_EQ(canvas.Pixel(50, 50), style.frontier) << "north of the seed: frontier";
    EXPECT_EQ(canvas.Pixel(150, 150), style.frontier) << "east of the seed: frontier";
    EXPECT_EQ(canvas.Pixel(5, 5), style.background) << "a marker is a square inside its cell";
    EXPECT_EQ(canvas.Pixel(0, 120), style.edge) << "tile edge";

    std::string png;
    ASSERT_TRUE(canvas.EncodePng(png));
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(PictureTest, SvgParsesAndMergesCellsOfOneColour) {
    Grow(ReadExample("sierpinski.tds"), ReadExample("sierpinski.tdp"));
    ASSERT_EQ(space->TileCount(), 1089);
    std::map<std::string, int> plain = Elements(Svg(QorDrawingStyle(), 1024));
    // One background, the merged tiles, one path of edges: far fewer
    // rectangles than tiles (the triangle's arms and zeros merge).
    EXPECT_LT(plain["rect"], 1089 / 2) << plain["rect"];
    EXPECT_EQ(plain["path"], 1);
    EXPECT_EQ(plain["text"], 0);

    QorDrawingStyle labelled;
    labelled.labels = labelled.glueMarks = true;
    std::map<std::string, int> withLabels = Elements(Svg(labelled, 1024));
    EXPECT_EQ(withLabels["text"], 1089) << "every Sierpinski tile has a label";
    EXPECT_EQ(withLabels["path"], 2) << "edges and glue marks";
    EXPECT_EQ(withLabels["rect"], plain["rect"]);
}

TEST_F(PictureTest, LabelsAreEscapedAndSmallCellsGoWithoutDetail) {
    Grow(Tile("S", "<S&>", "rgb(200, 0, 0)", "2", "0") + Tile("E", "e", "rgb(0, 200, 0)", "0", "2"),
         "Temperature=2\nS 0 0\n");
    ASSERT_EQ(space->TileCount(), 2);
    QorDrawingStyle labelled;
    labelled.labels = true;
    std::vector<std::string> texts;
    std::map<std::string, int> elements = Elements(Svg(labelled, 200), &texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"<S&>", "e"}));
    // Two cells of 3 pixels: no edges, no labels.
    elements = Elements(Svg(labelled, 6));
    EXPECT_EQ(elements["text"], 0);
    EXPECT_EQ(elements["path"], 0);
    EXPECT_EQ(elements["rect"], 3) << "background and the two tiles of different colours";
}

// Cells far smaller than a pixel: the picture costs the tiles, not the box
// around them, and every tile still colours a pixel.
TEST_F(PictureTest, TilesBillionsOfCellsApartDrawAtTheEdgesOfThePicture) {
    QorTileSpace far(QorDimension::Two);
    ReadTileSetText(far.TileSet(), Tile("A", "a", "rgb(200, 0, 0)", "0", "0") + Tile("B", "b", "rgb(0, 0, 200)", "0", "0"));
    ReadAssemblyText(far, "Temperature=2\nA -2000000000 0\nB 2000000000 5\n");
    const QorPlaneLayout layout = LayoutPlane(far, 0, 1000);
    EXPECT_EQ(layout.columns, 4000000001);
    EXPECT_EQ(layout.rows, 6);
    ASSERT_EQ(layout.width, 1000);
    ASSERT_EQ(layout.height, 1);
    QorDrawingStyle style;
    QorRasterCanvas raster(layout.width, layout.height);
    DrawAssemblyPlane(far, 0, layout, style, raster);
    EXPECT_EQ(raster.Pixel(0, 0), (QorRgb{200, 0, 0}));
    EXPECT_EQ(raster.Pixel(999, 0), (QorRgb{0, 0, 200}));
    EXPECT_EQ(raster.Pixel(500, 0), style.background);
    space = std::make_unique<QorTileSpace>(QorDimension::Two);
    ReadTileSetText(space->TileSet(), Tile("A", "a", "rgb(200, 0, 0)", "0", "0"));
    ReadAssemblyText(*space, "Temperature=2\nA -2000000000 0\nA 2000000000 0\n");
    EXPECT_EQ(Elements(Svg(style, 1000))["rect"], 3) << "the background and the two tiles";
}

TEST_F(PictureTest, AStaircaseOfSmallCellsBecomesRunsOfPixels) {
    // The staircase grows without end: a diagonal of 20001 tiles.
    space = std::make_unique<QorTileSpace>(QorDimension::Two);
    ReadTileSetText(space->TileSet(), ReadExample("staircase.tds"));
    ReadAssemblyText(*space, ReadExample("staircase.tdp"));
    for (int step = 0; step < 20000 && space->AdvanceOneStep(); ++step) {
    }
    ASSERT_EQ(space->TileCount(), 20001);
    const QorPlaneLayout layout = LayoutPlane(*space, 0, 200);
    ASSERT_LT(layout.cell, 0.1);
    QorDrawingStyle style;
    QorRasterCanvas raster(layout.width, layout.height);
    DrawAssemblyPlane(*space, 0, layout, style, raster);
    EXPECT_NE(raster.Pixel(0, layout.height - 1), style.background) << "the seed's corner";
    EXPECT_NE(raster.Pixel(layout.width - 1, 0), style.background) << "the last stair";
    EXPECT_EQ(raster.Pixel(layout.width - 1, layout.height - 1), style.background) << "below the stairs";
    // Runs of pixels, not one rectangle per tile.
    EXPECT_LT(Elements(Svg(style, 200))["rect"], 1000);
}

}  // namespace

// The tile painter drawn into memory bitmaps and read back pixel by pixel:
// which marks, lines and texts each mask gives, the cache per size and mask,
// pictures, default colours and the six-face net.
#include "GuiTestSupport.h"
#include "QorContext.h"
#include "ShortText.h"
#include "TilePainter.h"
#include "WxPicture.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

const wxColour kFill(200, 150, 40);
const wxColour kText(0, 0, 0);
const wxColour kUntouched(255, 0, 255);

bool Near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 40) {
    return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

bool IsDark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 90 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
}

int CountDark(const wxImage& image, const wxRect& area) {
    int count = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x) count += IsDark(image, x, y);
    return count;
}

// A canvas of the given size, prefilled with a colour no tile uses, handed to
// `draw` and read back.
wxImage Paint(int width, int height, const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(width, height);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kUntouched));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

wxImage Face(const QorTileType& tileType, int size, int mask) {
    return Paint(size, size, [&](wxDC& dc) { DrawTile(tileType, &dc, 0, 0, size, mask); });
}

QorTileType ColouredTile() {
    QorTileType tileType;
    tileType.name = "NM";
    tileType.tileColour = QorColour::Rgb(kFill.Red(), kFill.Green(), kFill.Blue());
    tileType.textColour = QorColour::Rgb(0, 0, 0);
    return tileType;
}

class TilePainterTest : public testing::Test {
protected:
    QorContext context;
};

TEST_F(TilePainterTest, MasksWithoutGlueBitsGiveThePlainSquare) {
    QorTileType tileType = ColouredTile();
    tileType.label = "LABEL";
    for (int d = North; d <= West; ++d) tileType.glues[d] = Glue{2, "g"};
    for (int mask : {0, 1, 2, 3}) {
        SCOPED_TRACE(mask);
        wxImage image = Face(tileType, 100, mask);
        int other = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) other += !Near(image, x, y, kFill, 2);
        EXPECT_EQ(other, 0);
    }
}

// Lines are drawn 3 units wide at insets 2, 7 and 4 units from the edge; at
// 200 pixels a unit is 2 pixels, so the centres of the lines lie at 4, 14 and
// 8 pixels and the gap at 9 pixels (between the first and second) stays clear
// unless the third line fills it.
TEST_F(TilePainterTest, GlueStrengthDrawsOneLinePerStrengthUpToThree) {
    struct Case {
        int side, strength;
        bool line2, line7, line4;
    };
    const Case cases[] = {
        {North, 1, true, false, false}, {North, 2, true, true, false}, {North, 3, true, true, true},
        {North, 5, true, true, true},   {East, 2, true, true, false},  {South, 3, true, true, true},
        {West, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " strength " << c.strength);
        QorTileType tileType = ColouredTile();
        tileType.glues[c.side] = Glue{c.strength, ""};
        wxImage image = Face(tileType, 200, DisplayGlueMarks);
        // Pixel at inset `pixels` from the side, in the middle along it.
        auto at = [&](int pixels) {
            switch (c.side) {
                case North: return wxPoint(100, pixels);
                case East: return wxPoint(199 - pixels, 100);
                case South: return wxPoint(100, 199 - pixels);
                default: return wxPoint(pixels, 100);
            }
        };
        EXPECT_EQ(IsDark(image, at(4).x, at(4).y), c.line2);
        EXPECT_EQ(IsDark(image, at(14).x, at(14).y), c.line7);
        EXPECT_EQ(IsDark(image, at(9).x, at(9).y), c.line4);
        EXPECT_TRUE(Near(image, at(24).x, at(24).y, kFill, 2));
    }
}

TEST_F(TilePainterTest, StrengthZeroIsDottedAndPositiveStrengthSolid) {
    auto darkShare = [&](int strength) {
        QorTileType tileType = ColouredTile();
        tileType.glues[North] = Glue{strength, ""};
        wxImage image = Face(tileType, 200, DisplayGlueMarks);
        int dark = 0;
        for (int x = 20; x < 180; ++x) dark += IsDark(image, x, 4);
        return dark / 160.0;
    };
    EXPECT_EQ(darkShare(1), 1.0);
    double dotted = darkShare(0);
    EXPECT_GT(dotted, 0.2);
    EXPECT_LT(dotted, 0.8);
}

// Where the North glue label and the tile label are written at 100 pixels.
const wxRect kNorthLabelArea(20, 10, 60, 22);
const wxRect kTileLabelArea(15, 40, 70, 16);

TEST_F(TilePainterTest, TextsFollowTheMaskBits) {
    struct Case {
        int mask, strength;
        bool glueLabel, tileLabel;
    };
    const Case cases[] = {
        {DisplayGlues, 1, true, false},
        {DisplayGlueMarks, 1, false, false},
        {DisplayGlues, 0, false, false},  // a glue of strength 0 shows no label
        {DisplayGlueMarks | DisplayLabel, 1, false, true},
        {DisplayLabel, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " strength " << c.strength);
        QorTileType tileType = ColouredTile();
        tileType.name.clear();
        tileType.label = "WWWW";
        tileType.glues[North] = Glue{c.strength, "WWWW"};
        wxImage image = Face(tileType, 100, c.mask);
        EXPECT_EQ(CountDark(image, kNorthLabelArea) > 0, c.glueLabel);
        EXPECT_EQ(CountDark(image, kTileLabelArea) > 0, c.tileLabel);
    }
}

TEST_F(TilePainterTest, TheSameSizeWithAnotherMaskIsDrawnAgain) {
    QorTileType tileType = ColouredTile();
    tileType.glues[North] = Glue{1, ""};
    wxImage marks = Face(tileType, 100, DisplayGlueMarks);
    wxImage plain = Face(tileType, 100, DisplayLabel);
    wxImage marksAgain = Face(tileType, 100, DisplayGlueMarks);
    EXPECT_TRUE(IsDark(marks, 50, 2));
    EXPECT_TRUE(Near(plain, 50, 2, kFill, 2));
    EXPECT_TRUE(IsDark(marksAgain, 50, 2));
}

TEST_F(TilePainterTest, APictureReplacesTheWholeFace) {
    wxImage green(4, 4);
    green.SetRGB(wxRect(0, 0, 4, 4), 0, 180, 0);
    QorTileType tileType = ColouredTile();
    tileType.label = "LABEL";
    tileType.glues[North] = Glue{3, "g"};
    tileType.image = std::make_shared<QorWxPicture>(green);
    for (int size : {1, 30, 100}) {
        SCOPED_TRACE(size);
        wxImage image = Face(tileType, size, 15);
        int other = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) other += !Near(image, x, y, wxColour(0, 180, 0), 2);
        EXPECT_EQ(other, 0);
    }
}

TEST_F(TilePainterTest, APictureFileBesideTheTileSetIsLoadedOnceItCanBeRead) {
    wxString folder = ScratchFolder("painter-picture");
    context.tileSetFile = wxFileName(folder, "set.tds");
    QorTileType tileType = ColouredTile();
    tileType.imageFileName = "sub/face.png";  // only the file name part counts
    EXPECT_TRUE(Near(Face(tileType, 20, 1), 10, 10, kFill, 2));  // no file yet: the coloured face

    wxImage blue(8, 8);
    blue.SetRGB(wxRect(0, 0, 8, 8), 0, 0, 200);
    ASSERT_TRUE(blue.SaveFile(folder + "/face.png", wxBITMAP_TYPE_PNG));
    // The failed load is tried again when the face is next drawn.
    EXPECT_TRUE(Near(Face(tileType, 20, 2), 10, 10, wxColour(0, 0, 200), 2));
}

TEST_F(TilePainterTest, UnsetColoursFollowTheSettingsUntilTheCacheIsInvalidated) {
    context.tileColour = wxColour(10, 200, 10);
    context.textColour = wxColour(0, 0, 150);
    QorTileType tileType;
    tileType.glues[North] = Glue{1, ""};
    wxImage first = Face(tileType, 100, DisplayGlueMarks);
    EXPECT_TRUE(Near(first, 50, 50, wxColour(10, 200, 10), 2));
    EXPECT_TRUE(Near(first, 50, 2, wxColour(0, 0, 150), 30));

    context.tileColour = wxColour(220, 20, 20);
    EXPECT_TRUE(Near(Face(tileType, 100, DisplayGlueMarks), 50, 50, wxColour(10, 200, 10), 2));
    tileType.InvalidatePaintCache();
    EXPECT_TRUE(Near(Face(tileType, 100, DisplayGlueMarks), 50, 50, wxColour(220, 20, 20), 2));
}

TEST_F(TilePainterTest, DrawTileWithoutDeviceOnlyFillsTheCache) {
    QorTileType tileType = ColouredTile();
    DrawTile(tileType, nullptr, 0, 0, 40, 1);
    EXPECT_NE(tileType.paintCache, nullptr);
    // The entry drawn then is the one copied now, even after a settings change.
    context.tileColour = wxColour(1, 2, 3);
    EXPECT_TRUE(Near(Face(tileType, 40, 1), 20, 20, kFill, 2));
}

TEST_F(TilePainterTest, TheNetPlacesUpAboveNorthAndDownBetweenNorthAndSouth) {
    QorTileType tileType = ColouredTile();
    tileType.glues[North] = Glue{2, ""};
    tileType.glues[South] = Glue{1, ""};
    wxImage net = Paint(300, 400, [&](wxDC& dc) { DrawTileNet(tileType, &dc, 0, 0, 300, 400); });
    wxColour background = context.BackgroundColour();
    // Faces: Up (1,0), West (0,1), North (1,1), East (2,1), Down (1,2), South (1,3).
    for (wxPoint cell : {wxPoint(1, 0), wxPoint(0, 1), wxPoint(1, 1), wxPoint(2, 1), wxPoint(1, 2), wxPoint(1, 3)})
        EXPECT_TRUE(Near(net, 100 * cell.x + 70, 100 * cell.y + 70, kFill, 2)) << cell.x << "," << cell.y;
    for (wxPoint cell : {wxPoint(0, 2), wxPoint(2, 2), wxPoint(0, 3), wxPoint(2, 3)})
        EXPECT_TRUE(Near(net, 100 * cell.x + 50, 100 * cell.y + 50, background, 2)) << cell.x << "," << cell.y;
    // A strength-2 face shows a second square 4 units inside; strength 1 does not.
    auto darkAround = [&](int x, int y) { return IsDark(net, x - 1, y) || IsDark(net, x, y) || IsDark(net, x + 1, y); };
    EXPECT_TRUE(darkAround(104, 150));
    EXPECT_FALSE(darkAround(104, 350));
    EXPECT_TRUE(darkAround(100, 350));

    // The net is drawn once; another extent reuses it until invalidated.
    wxImage reused = Paint(600, 800, [&](wxDC& dc) { DrawTileNet(tileType, &dc, 0, 0, 600, 800); });
    EXPECT_TRUE(Near(reused, 450, 600, kUntouched, 0));
    tileType.InvalidatePaintCache();
    wxImage redrawn = Paint(600, 800, [&](wxDC& dc) { DrawTileNet(tileType, &dc, 0, 0, 600, 800); });
    EXPECT_TRUE(Near(redrawn, 450, 600, background, 2));
}

// The net shows long names and glue labels shortened: each drawn as its
// shortened text would be. (The tile label sits too near the net's right
// edge for the cut to show.)
TEST_F(TilePainterTest, TheNetShowsLongNamesAndLabelsShortened) {
    const std::string tail = std::string(2000, 'l') + "end";  // narrow letters: the cut shows
    const struct {
        const char* text;
        std::string QorTileType::*field;  // null: the North glue's label
    } cases[] = {{"name", &QorTileType::name}, {"glue label", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QorTileType whole = ColouredTile(), shortened = ColouredTile();
        whole.glues[North] = shortened.glues[North] = Glue{1, "g"};
        std::string& wholeText = c.field ? whole.*c.field : whole.glues[North].label;
        std::string& shortText = c.field ? shortened.*c.field : shortened.glues[North].label;
        wholeText = "W" + tail;
        shortText = QorShortText(wholeText).utf8_string();
        ASSERT_LT(shortText.size(), 100u);
        const wxImage a = Paint(300, 400, [&](wxDC& dc) { DrawTileNet(whole, &dc, 0, 0, 300, 400); });
        const wxImage b = Paint(300, 400, [&](wxDC& dc) { DrawTileNet(shortened, &dc, 0, 0, 300, 400); });
        EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), size_t(300) * 400 * 3), 0);
    }
}

TEST_F(TilePainterTest, DirectDrawingUsesUnitSizeAtThePositionAndSkipsPictures) {
    QorTileType tileType = ColouredTile();
    tileType.glues[West] = Glue{1, ""};
    wxImage image = Paint(130, 130, [&](wxDC& dc) { DrawTileDirect(tileType, dc, 20, 10, DisplayGlueMarks); });
    EXPECT_TRUE(Near(image, 10, 50, kUntouched, 0));
    EXPECT_TRUE(Near(image, 70, 60, kFill, 2));
    EXPECT_TRUE(Near(image, 125, 60, kUntouched, 0));
    EXPECT_TRUE(IsDark(image, 22, 60));  // the West line at inset 2

    wxImage picture(2, 2);
    picture.SetRGB(wxRect(0, 0, 2, 2), 0, 180, 0);
    tileType.image = std::make_shared<QorWxPicture>(picture);
    wxImage skipped = Paint(130, 130, [&](wxDC& dc) { DrawTileDirect(tileType, dc, 20, 10, DisplayGlueMarks); });
    EXPECT_TRUE(Near(skipped, 70, 60, kUntouched, 0));
}

}  // namespace

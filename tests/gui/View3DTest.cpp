// The three-dimensional view drawn on the virtual display and read back from
// its canvas: where the tile cubes appear, frontier cubes, labels, the
// orthographic projection, the keys, the overview and axes canvases, and the
// picture of the scene's arrays against the cubes drawn one by one.
#include "AxesWin3D.h"
#include "Canvas3D.h"
#include "EnvironmentScope.h"
#include "FakeViewHost.h"
#include "GuiTestSupport.h"
#include "OverviewWin3D.h"
#include "Panel3D.h"
#include "PlainSettings.h"
#include "SceneRenderer3D.h"
#include "TextureFontGL.h"

#include <wx/image.h>

#include <GL/gl.h>
#include <GL/glut.h>

#include <cstdlib>
#include <optional>

namespace {

QorTileType CubeTile(const std::string& name, const std::string& label, QorColour colour, int eastStrength = 0) {
    QorTileType tileType(QorDimension::Three);
    tileType.name = name;
    tileType.label = label;
    tileType.tileColour = colour;
    tileType.glues[East] = Glue{eastStrength, "e"};
    return tileType;
}

wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A colour as text, so that failures show it.
std::string Rgb(const wxColour& colour) { return colour.GetAsString(wxC2S_CSS_SYNTAX).utf8_string(); }

// Pixels that differ between two pictures of the same size by more than
// `tolerance` in some channel.
size_t DifferingPixels(const wxImage& a, const wxImage& b, int tolerance = 2) {
    size_t differing = 0;
    const unsigned char *p = a.GetData(), *q = b.GetData();
    for (size_t i = 0, n = size_t(a.GetWidth()) * a.GetHeight(); i < n; ++i, p += 3, q += 3)
        if (std::abs(p[0] - q[0]) > tolerance || std::abs(p[1] - q[1]) > tolerance || std::abs(p[2] - q[2]) > tolerance)
            ++differing;
    return differing;
}

// Pixels of a picture close to a colour, and their bounding box.
struct ColourArea {
    size_t pixels = 0;
    wxRect box;
};
ColourArea AreaOf(const wxImage& image, const wxColour& colour, int tolerance = 12) {
    ColourArea area;
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const wxColour p = PixelAt(image, x, y);
            if (std::abs(p.Red() - colour.Red()) > tolerance || std::abs(p.Green() - colour.Green()) > tolerance ||
                std::abs(p.Blue() - colour.Blue()) > tolerance)
                continue;
            ++area.pixels;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (area.pixels) area.box = wxRect(wxPoint(left, top), wxPoint(right, bottom));
    return area;
}

// A cube's front face (+z, towards the eye at the start) is lit by the
// ambient light alone: 0.7 of its colour.
wxColour FrontFace(int r, int g, int b) { return wxColour(r * 7 / 10, g * 7 / 10, b * 7 / 10); }

class View3DTest : public testing::Test {
protected:
    void SetUp() override {
        settings.dimension = QorDimension::Three;
        scope.emplace(QorEnvironment{.settings = &settings});
        host = new QorFakeViewHost;
        host->space = std::make_unique<QorTileSpace>(QorDimension::Three);
        QorTileTypeSet& set = space().TileSet();
        set.AddTileType(CubeTile("red", "R", QorColour::Rgb(255, 0, 0)), true);
        set.AddTileType(CubeTile("blue", "B", QorColour::Rgb(0, 0, 255)), true);
        set.AddTileType(CubeTile("arm", "", QorColour::Rgb(0, 160, 0), 2), true);
        panel = new Qor3DPanel(host, *host);
        panel->SetShowLabels(false);  // as the frame starts it
        host->mainView = panel;
        host->Show();
        PumpEvents(100);
    }
    void TearDown() override {
        host->Destroy();
        PumpEvents(20);
        scope.reset();
    }
    QorTileSpace& space() { return *host->space; }
    Qor3DCanvas& canvas() { return *panel->Canvas(); }
    void Place(const std::string& name, int x, int y, int z) {
        space().AddTile(Location(x, y, z), space().TileSet().TileTypeByName(name));
    }
    wxImage Picture() {
        panel->ShowStep(true);
        wxImage image = canvas().RenderToImage();
        if (const char* folder = std::getenv("QOR_VIEW3D_PICTURES")) {
            static int count = 0;
            image.SaveFile(wxString::Format("%s/%s-%d.png", folder,
                                            testing::UnitTest::GetInstance()->current_test_info()->name(), ++count),
                           wxBITMAP_TYPE_PNG);
        }
        return image;
    }
    // Where the middle of a location's cell lands in the canvas (y down).
    wxPoint Projected(const Location& location) {
        const QorSceneGeometry& scene = panel->Scene();
        float centre[3];
        scene.CellCentre(location, centre);
        const double point[3] = {centre[0], centre[1], centre[2]};
        double window[2];
        EXPECT_TRUE(canvas().Camera(scene).Project(point, window));
        return wxPoint(int(window[0]), canvas().GetClientSize().y - 1 - int(window[1]));
    }
    wxColour Background() { return context.BackgroundColour(); }
    // The box around everything drawn (all that is not background).
    wxRect DrawnArea(const wxImage& image) {
        const wxColour background = Background();
        int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (PixelAt(image, x, y) != background) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
    }

    QorPlainSettings settings;
    std::optional<QorEnvironmentScope> scope;
    QorContext context;
    QorFakeViewHost* host = nullptr;
    Qor3DPanel* panel = nullptr;
};

TEST_F(View3DTest, TileColoursAppearWhereTheirCubesProject) {
    Place("red", 0, 0, 0);
    Place("blue", 3, 2, 0);
    canvas().SetZoom(200);
    const wxImage image = Picture();
    ASSERT_TRUE(image.IsOk());
    const wxPoint red = Projected(Location(0, 0, 0)), blue = Projected(Location(3, 2, 0));
    EXPECT_EQ(Rgb(PixelAt(image, red.x, red.y)), Rgb(FrontFace(255, 0, 0)));
    EXPECT_EQ(Rgb(PixelAt(image, blue.x, blue.y)), Rgb(FrontFace(0, 0, 255)));
    // Between them and in the corners: the background.
    const wxPoint between((red.x + blue.x) / 2, (red.y + blue.y) / 2);
    EXPECT_EQ(Rgb(PixelAt(image, between.x, between.y)), Rgb(Background()));
    EXPECT_EQ(Rgb(PixelAt(image, 0, 0)), Rgb(Background()));
    // Both cubes have their outline in grey around them.
    EXPECT_GT(AreaOf(image, wxColour(128, 128, 128), 30).pixels, 20u);
}

TEST_F(View3DTest, TranslucentFrontierCubeGoesWhenFrontierDisplayIsOff) {
    Place("arm", 0, 0, 0);  // (1, 0, 0) becomes a frontier location
    canvas().SetZoom(200);
    const wxPoint frontier = Projected(Location(1, 0, 0));
    const wxImage shown = Picture();
    // Its lit blue (0.7 of 255) at alpha 50 over the background.
    const wxColour tinted = PixelAt(shown, frontier.x, frontier.y), background = Background();
    EXPECT_NEAR(tinted.Blue(), (178 * 50 + background.Blue() * 205) / 255, 3);
    EXPECT_NEAR(tinted.Red(), background.Red() * 205 / 255, 3);
    panel->showFrontier = false;
    const wxImage hidden = Picture();
    EXPECT_EQ(Rgb(PixelAt(hidden, frontier.x, frontier.y)), Rgb(background));
    EXPECT_EQ(panel->Scene().FrontierVertexCount(), 0u);
    // The tile itself is drawn either way.
    EXPECT_EQ(DifferingPixels(shown.GetSubImage(wxRect(0, 0, frontier.x - 40, shown.GetHeight())),
                              hidden.GetSubImage(wxRect(0, 0, frontier.x - 40, shown.GetHeight()))),
              0u);
}

TEST_F(View3DTest, TheSceneFollowsStepsForwardAndBackAndEditsByHand) {
    // A rod binds west and east: it grows one tile a step, across the brick
    // border at x = 8. A red cube far off lies in a brick no step touches.
    QorTileType rod = CubeTile("rod", "", QorColour::Rgb(0, 160, 160), 2);
    rod.glues[West] = Glue{2, "e"};
    space().TileSet().AddTileType(rod, true);
    Place("rod", 6, 0, 0);
    Place("red", 40, 40, 0);
    const QorSceneTile* farOff = panel->Scene().TileAt(Location(40, 40, 0));
    ASSERT_NE(farOff, nullptr);
    auto asBuiltWhole = [&](bool keptFarOff) {
        const QorSceneGeometry& kept = panel->Scene();
        const QorSceneGeometry whole = BuildSceneGeometry(space(), kept.range, kept.options);
        EXPECT_EQ(kept.TileCount(), size_t(space().TileCount()));
        EXPECT_EQ(kept.TileCount(), whole.TileCount());
        EXPECT_EQ(kept.FaceVertexCount(), whole.FaceVertexCount());
        EXPECT_EQ(kept.EdgeVertexCount(), whole.EdgeVertexCount());
        EXPECT_EQ(kept.FrontierVertexCount(), whole.FrontierVertexCount());
        whole.ForEachTile([&](const QorSceneTile& tile) { EXPECT_NE(kept.TileAt(tile.at), nullptr); });
        // Brought up to date, not built again: the far brick was left alone.
        if (keptFarOff) {
            EXPECT_EQ(kept.TileAt(Location(40, 40, 0)), farOff);
        }
    };
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(space().AdvanceOneStep());
        asBuiltWhole(true);
    }
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(space().UndoOneStep());
        asBuiltWhole(true);
    }
    // Back at the seed, a tile placed by hand rewrites the seed's record.
    while (space().CurrentStep() > 0) ASSERT_TRUE(space().UndoOneStep());
    asBuiltWhole(true);
    Place("blue", 6, 1, 0);
    panel->RedrawAround(Location(6, 1, 0), true);
    asBuiltWhole(false);
    ASSERT_TRUE(space().AdvanceOneStep());
    asBuiltWhole(false);
}

TEST_F(View3DTest, LabelsChangeThePixelsOfTheFacesTheyAreWrittenOn) {
    Place("red", 0, 0, 0);
    canvas().SetZoom(400);
    panel->SetShowLabels(false);
    const wxImage plain = Picture();
    panel->SetShowLabels(true);
    const wxImage labelled = Picture();
    const wxPoint face = Projected(Location(0, 0, 0));
    // The label "R" in the text colour (black) on the red front face, and the
    // underscore at its start.
    const wxRect around(face.x - 60, face.y - 60, 120, 120);
    const ColourArea before = AreaOf(plain.GetSubImage(around), *wxBLACK, 40);
    const ColourArea after = AreaOf(labelled.GetSubImage(around), *wxBLACK, 40);
    EXPECT_EQ(before.pixels, 0u);
    EXPECT_GT(after.pixels, 30u);
    EXPECT_GT(DifferingPixels(plain, labelled), 30u);
    // Off again: the same picture as before.
    panel->SetShowLabels(false);
    EXPECT_EQ(DifferingPixels(plain, Picture()), 0u);
}

TEST_F(View3DTest, OrthographicShowsTheFixedBoxWhateverTheWindowsShape) {
    // An 8 x 8 slab: its front is 16 units square.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Place("red", x, y, 0);
    panel->SetViewType(1);
    const wxSize client = canvas().GetClientSize();
    ASSERT_GT(client.x, client.y + 40);
    const wxRect front = DrawnArea(Picture());
    // 16 of the 400 units across the window's width, and 16 of 400 units of
    // its height high (and the outlines' width): wider than high, as the
    // window is.
    EXPECT_NEAR(front.width, 16.0 / 400 * client.x, 3);
    EXPECT_NEAR(front.height, 16.0 / 400 * client.y, 3);
    // In perspective the slab is about as high as wide.
    panel->SetViewType(0);
    const wxRect perspective = DrawnArea(Picture());
    EXPECT_NEAR(double(perspective.width) / perspective.height, 1.0, 0.06);
    EXPECT_GT(perspective.width, 2 * front.width);
}

TEST_F(View3DTest, KeysTurnAndZoomAndRRestoresTheStartPicture) {
    Place("red", 0, 0, 0);
    Place("blue", 1, 0, 1);
    canvas().SetZoom(200);
    const wxImage start = Picture();
    host->rotations.clear();
    EXPECT_TRUE(canvas().OnKey(QorKeyPress{'X', false, 1}));
    EXPECT_TRUE(canvas().OnKey(QorKeyPress{'y', true, 2}));
    EXPECT_EQ(host->rotations.size(), 2u);  // the frame hears of each turn
    const wxImage turned = Picture();
    EXPECT_GT(DifferingPixels(start, turned), 100u);
    EXPECT_TRUE(canvas().OnKey(QorKeyPress{'R', false, 1}));
    EXPECT_EQ(DifferingPixels(start, Picture()), 0u);
    // Shift turns the other way: X then Shift-X is the start again.
    canvas().OnKey(QorKeyPress{'x', false, 1});
    canvas().OnKey(QorKeyPress{'X', true, 1});
    EXPECT_LE(DifferingPixels(start, Picture()), 4u);

    EXPECT_TRUE(canvas().OnKey(QorKeyPress{'+', false, 1}));
    EXPECT_EQ(panel->GetZoom(), 225);
    EXPECT_EQ(host->zoomsShown.back(), 225);
    EXPECT_FALSE(canvas().OnKey(QorKeyPress{'q', false, 1}));
    canvas().SetZoom(990);
    canvas().OnKey(QorKeyPress{'+', false, 1});
    EXPECT_EQ(panel->GetZoom(), 1000);
    canvas().SetZoom(10);
    canvas().OnKey(QorKeyPress{'-', false, 1});
    EXPECT_EQ(panel->GetZoom(), 1);
}

TEST_F(View3DTest, ZoomingInGrowsTheCanvasAndKeepsTheAssemblyInView) {
    Place("red", 0, 0, 0);
    const wxSize client = panel->GetClientSize();
    EXPECT_EQ(panel->GetVirtualSize(), client);  // no zoom yet: the window's size
    canvas().SetZoom(300);
    const wxSize grown = panel->GetVirtualSize();
    EXPECT_GT(grown.x, client.x);
    EXPECT_GT(grown.y, client.y);
    EXPECT_LE(grown.x, Qor3DPanel::kMaxCanvasSide);
    // The red cube is in the window.
    EXPECT_GT(AreaOf(Picture(), FrontFace(255, 0, 0), 3).pixels, 100u);
}

TEST_F(View3DTest, AZoomGivesTheSameCanvasWhetherTheSceneFollowedGrowthOrWasBuiltWhole) {
    // A column grows up and down from a corner of the space until the space
    // grows in z, towards the eye or away from it: the kept scene is
    // shifted.
    QorTileType column = CubeTile("column", "", QorColour::Rgb(0, 160, 160));
    column.glues[Up] = Glue{2, "u"};
    column.glues[Down] = Glue{2, "u"};
    space().TileSet().AddTileType(column, true);
    Place("red", 0, 0, 0);
    Place("column", 9, 9, 9);
    // Zoomed in first, so that the scroll bars the larger canvas brings take
    // their part of the window before the sizes are compared.
    canvas().SetZoom(200);
    const unsigned builds = (panel->Scene(), panel->WholeBuilds());
    const int64_t depth = space().GetDepth();
    for (int step = 0; step < 40 && space().GetDepth() == depth; ++step) ASSERT_TRUE(space().AdvanceOneStep());
    ASSERT_GT(space().GetDepth(), depth);
    ASSERT_NE(panel->Scene().Shift()[2], 0);
    ASSERT_EQ(panel->WholeBuilds(), builds);
    canvas().SetZoom(200);
    const wxSize kept = panel->GetVirtualSize();
    panel->InvalidateScene();
    ASSERT_EQ(panel->Scene().Shift()[2], 0);
    canvas().SetZoom(200);
    const wxSize whole = panel->GetVirtualSize();
    EXPECT_GT(whole.x, panel->GetClientSize().x);
    EXPECT_EQ(kept, whole);
}

TEST_F(View3DTest, PickingSelectsOutlinesInBlueAndAPressOnTheSelectionClearsIt) {
    Place("red", 0, 0, 0);
    Place("blue", 2, 0, 0);
    canvas().SetZoom(200);
    Picture();
    const wxPoint red = Projected(Location(0, 0, 0));
    canvas().PickAt(red, Qor3DCanvas::PickMode::Hover);
    EXPECT_EQ(panel->mouseOver, Location(0, 0, 0));
    EXPECT_TRUE(panel->pinned.AnyUnset());
    EXPECT_EQ(panel->MouseOverText(), "X:0      Y:0      Z:0   ");
    // The cube under the pointer is outlined in red.
    EXPECT_GT(AreaOf(Picture(), wxColour(255, 0, 0), 40).pixels, AreaOf(Picture(), FrontFace(255, 0, 0), 0).pixels / 40);

    canvas().PickAt(Projected(Location(2, 0, 0)), Qor3DCanvas::PickMode::Select);
    EXPECT_EQ(panel->pinned, Location(2, 0, 0));
    ASSERT_FALSE(host->locationsSelected.empty());
    EXPECT_EQ(host->locationsSelected.back(), Location(2, 0, 0));
    EXPECT_GT(AreaOf(Picture(), wxColour(0, 0, 255), 40).pixels, 20u);

    // A press elsewhere keeps the selection; on it, clears it.
    canvas().PickAt(red, Qor3DCanvas::PickMode::Press);
    EXPECT_EQ(panel->pinned, Location(2, 0, 0));
    canvas().PickAt(Projected(Location(2, 0, 0)), Qor3DCanvas::PickMode::Press);
    EXPECT_TRUE(panel->pinned.AnyUnset());

    // Nothing under the pointer: no mouse-over location, and none shown.
    canvas().PickAt(wxPoint(2, 2), Qor3DCanvas::PickMode::Hover);
    EXPECT_TRUE(panel->mouseOver.AnyUnset());
    EXPECT_EQ(panel->MouseOverText(), "");
    EXPECT_TRUE(host->locationsShown.back().AnyUnset());
}

TEST_F(View3DTest, PickingFindsTheNearestCubeAndSeesThroughFrontierCubes) {
    // Two cubes one behind the other along the eye's axis, a frontier cube in
    // front of both.
    Place("blue", 0, 0, 0);
    Place("red", 0, 0, 2);
    Place("arm", 5, 5, 5);  // (6, 5, 5) is frontier
    canvas().SetZoom(200);
    Picture();
    canvas().PickAt(Projected(Location(0, 0, 2)), Qor3DCanvas::PickMode::Hover);
    EXPECT_EQ(panel->mouseOver, Location(0, 0, 2));
    // Behind the translucent frontier cube there is nothing but space.
    canvas().PickAt(Projected(Location(6, 5, 5)), Qor3DCanvas::PickMode::Hover);
    EXPECT_TRUE(panel->mouseOver.AnyUnset());
}

TEST_F(View3DTest, ArraysDrawTheSamePictureAsCubesDrawnOneByOne) {
    // A little structure with hidden faces, shared and enclosed edges.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) Place(x == 1 ? "blue" : "red", x, y, 0);
    Place("red", 1, 1, 1);
    canvas().SetZoom(300);
    canvas().OnKey(QorKeyPress{'X', true, 3});
    canvas().OnKey(QorKeyPress{'Y', false, 2});
    panel->SetShowLabels(true);
    const wxImage arrays = Picture();

    // The same scene drawn as the cubes were drawn one by one: each tile a
    // GLUT solid cube (pushed back in depth as the arrays' faces are), its
    // label on each face, and a GLUT wire cube.
    const QorSceneGeometry& scene = panel->Scene();
    canvas().RenderToImage();  // leaves the canvas's context current
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LoadCamera(canvas().Camera(scene));
    EnsureGlutInitialised();
    const TextureFont& font = *canvas().Font();
    static const float kFaceTurns[6][4] = {{0, 0, 1, 0},  {90, 0, 1, 0}, {180, 0, 1, 0},
                                           {270, 0, 1, 0}, {90, 1, 0, 0}, {270, 1, 0, 0}};
    scene.ForEachTile([&](const QorSceneTile& tile) {
        const QorTileType& type = *space().TileAt(tile.at);
        glPushMatrix();
        glTranslatef(tile.centre[0], tile.centre[1], tile.centre[2]);
        glColor3ub(type.tileColour.red, type.tileColour.green, type.tileColour.blue);
        PushFacesBack(true);
        glutSolidCube(2);
        PushFacesBack(false);
        glDisable(GL_LIGHTING);
        for (const auto& turn : kFaceTurns) {
            glPushMatrix();
            glRotatef(turn[0], turn[1], turn[2], turn[3]);
            glTranslatef(0, 0, 1);
            DrawFaceLabel(font, type.label, QorColour::Rgb(0, 0, 0));
            glPopMatrix();
        }
        glColor3ub(128, 128, 128);
        glutWireCube(2);
        glEnable(GL_LIGHTING);
        glPopMatrix();
    });
    glFinish();
    const wxSize size = canvas().GetClientSize();
    wxImage oneByOne(size.x, size.y);
    std::vector<unsigned char> pixels(size_t(size.x) * size.y * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < size.y; ++y)
        std::copy_n(pixels.data() + size_t(size.y - 1 - y) * size.x * 3, size_t(size.x) * 3,
                    oneByOne.GetData() + size_t(y) * size.x * 3);
    if (const char* folder = std::getenv("QOR_VIEW3D_PICTURES")) oneByOne.SaveFile(wxString(folder) + "/one-by-one.png");

    // Only where an outline meets a face at the same depth may the order of
    // drawing tell: a few pixels along the edges.
    const size_t all = size_t(size.x) * size.y, covered = all - AreaOf(arrays, Background(), 0).pixels;
    ASSERT_GT(covered, all / 20);
    const size_t differing = DifferingPixels(arrays, oneByOne, 8);
    EXPECT_LT(differing, covered / 100) << covered << " covered pixels";
    std::printf("arrays against one by one: %zu of %zu covered pixels differ\n", differing, covered);
}

TEST_F(View3DTest, OverviewShowsTheMainScenesCubesAndFramesTheScrolledPart) {
    Place("red", 0, 0, 0);
    auto* overview = new Qor3DOverviewWin(host, *host, *panel, wxPoint(0, 0), wxSize(160, 120));
    overview->SetSize(wxSize(160, 120));
    PumpEvents(50);
    Qor3DOVCanvas& small = *overview->Canvas();
    small.SetZoom(400);
    wxImage image = small.RenderToImage();
    ASSERT_TRUE(image.IsOk());
    // Flat, unblended, unlabelled: the cube in its ambient-lit colour.
    EXPECT_GT(AreaOf(image, FrontFace(255, 0, 0), 3).pixels, 4u);
    EXPECT_EQ(AreaOf(image, wxColour(0, 0, 255), 0).pixels, 0u);
    EXPECT_TRUE(small.ViewportFrame().IsEmpty());
    // Once the main canvas is larger than its window, a blue frame.
    canvas().SetZoom(300);
    const wxRect frame = small.ViewportFrame();
    ASSERT_FALSE(frame.IsEmpty());
    image = small.RenderToImage();
    EXPECT_GT(AreaOf(image, wxColour(0, 0, 255), 0).pixels, size_t(frame.width));
    // A click in its top left corner scrolls the main panel there.
    small.ScrollMainTo(0, 0);
    EXPECT_EQ(panel->CalcUnscrolledPosition(wxPoint(0, 0)), wxPoint(0, 0));
    overview->Destroy();
}

TEST_F(View3DTest, AxesCanvasPaintsOnlyForAnInitialisedViewAndTurnsWithIt) {
    auto* axes = new Qor3DAxesWin(host, *host, wxSize(200, 200));
    axes->SetSize(wxSize(200, 200));
    PumpEvents(50);
    EXPECT_FALSE(axes->Canvas()->RenderToImage().IsOk());  // no view yet
    axes->SetView(panel);
    Picture();  // the main canvas sets up OpenGL
    ASSERT_TRUE(panel->IsInitialised());
    const wxImage start = axes->Canvas()->RenderToImage();
    ASSERT_TRUE(start.IsOk());
    // Three axes and their letters in the text colour, on the background.
    EXPECT_GT(AreaOf(start, *wxBLACK, 60).pixels, 60u);
    EXPECT_EQ(Rgb(PixelAt(start, 0, 0)), Rgb(Background()));
    canvas().OnKey(QorKeyPress{'Y', false, 9});
    axes->SetRotation(panel->Rotation());
    EXPECT_GT(DifferingPixels(start, axes->Canvas()->RenderToImage()), 30u);
    axes->Destroy();
}

}  // namespace
namespace {

TEST_F(View3DTest, CanvasWindowStaysOverThePanelWhileItScrolls) {
    Place("red", 0, 0, 0);
    for (double zoom : {150.0, 400.0, 125.0, 100.0}) {
        canvas().SetZoom(zoom);
        Picture();
        PumpEvents(100);
        SCOPED_TRACE(zoom);
        EXPECT_EQ(canvas().GetScreenPosition(), panel->GetScreenPosition() + panel->GetClientAreaOrigin());
        EXPECT_EQ(canvas().GetSize(), panel->GetClientSize());
        // The view shows the red cube.
        EXPECT_GT(AreaOf(Picture(), FrontFace(255, 0, 0), 3).pixels, 10u);
    }
    // Scrolled to a corner, the window shows another part of the canvas.
    const wxImage middle = Picture();
    panel->ScrollCanvasTo(wxPoint(0, 0));
    PumpEvents(50);
    EXPECT_EQ(panel->CalcUnscrolledPosition(wxPoint(0, 0)), wxPoint(0, 0));
    EXPECT_EQ(canvas().GetScreenPosition(), panel->GetScreenPosition() + panel->GetClientAreaOrigin());
    EXPECT_GT(DifferingPixels(middle, Picture()), 100u);
}

// The window's part of a picture that is not background lies inside it, off
// its edges.
void ExpectWhollyInside(const wxRect& drawn, const wxSize& client) {
    ASSERT_FALSE(drawn.IsEmpty());
    EXPECT_GT(drawn.x, 0);
    EXPECT_GT(drawn.y, 0);
    EXPECT_LT(drawn.GetRight(), client.x - 1);
    EXPECT_LT(drawn.GetBottom(), client.y - 1);
}

TEST_F(View3DTest, ZoomToFitShowsTheWholeBoxAsLargeAsTheWindowAllows) {
    struct Case {
        const char* what;
        Location low, high;
    };
    const Case cases[] = {
        {"one cube", Location(0, 0, 0), Location(0, 0, 0)},
        {"a box", Location(0, 0, 0), Location(6, 3, 2)},
        {"a flat square, one cell deep", Location(0, 0, 0), Location(8, 8, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        space().ResetSpace(false);
        for (int x : {c.low.x, c.high.x})
            for (int y : {c.low.y, c.high.y})
                for (int z : {c.low.z, c.high.z}) Place((x + y + z) % 2 ? "blue" : "red", x, y, z);
        // Zoomed far in and scrolled away from the assembly.
        canvas().SetZoom(1000);
        panel->ScrollCanvasTo(wxPoint(0, 0));
        panel->ZoomToFit(c.low, c.high);
        const wxSize client = canvas().GetClientSize();
        const wxRect drawn = DrawnArea(Picture());
        ExpectWhollyInside(drawn, client);
        // As large as fits: the assembly spans most of the window one way.
        EXPECT_GT(std::max(double(drawn.width) / client.x, double(drawn.height) / client.y), 0.6)
            << "zoom " << canvas().GetZoom();
    }
}

TEST_F(View3DTest, BringIntoViewScrollsOnlyWhenTheLocationIsOutOfSight) {
    // Cubes on the far face of a block: zoomed in, they project into the
    // canvas (the model square's projection), away from each other.
    Place("red", 0, 0, 0);
    Place("blue", 8, 8, 0);
    Place("red", 8, 8, 8);
    canvas().SetZoom(300);
    const wxSize client = canvas().GetClientSize();
    auto inSight = [&](const Location& l) {
        const wxPoint at = Projected(l);
        return at.x >= 0 && at.y >= 0 && at.x < client.x && at.y < client.y;
    };
    for (const Location& l : {Location(8, 8, 0), Location(0, 0, 0)}) {
        SCOPED_TRACE(l.x);
        // In the canvas: some scroll position shows it.
        const wxPoint inCanvas = Projected(l) + panel->CalcUnscrolledPosition(wxPoint(0, 0));
        ASSERT_TRUE(wxRect(panel->GetVirtualSize()).Contains(inCanvas));
        // Whichever corner the view starts at, the cube is away from it.
        panel->ScrollCanvasTo(wxPoint(0, 0));
        if (inSight(l)) panel->ScrollCanvasTo(wxPoint(Qor3DPanel::kMaxCanvasSide, Qor3DPanel::kMaxCanvasSide));
        ASSERT_FALSE(inSight(l));
        panel->BringIntoView(l);
        EXPECT_TRUE(inSight(l));
        // In sight already: the view stays where it is.
        const wxPoint start = panel->CalcUnscrolledPosition(wxPoint(0, 0));
        panel->BringIntoView(l);
        EXPECT_EQ(panel->CalcUnscrolledPosition(wxPoint(0, 0)), start);
    }
}

}  // namespace

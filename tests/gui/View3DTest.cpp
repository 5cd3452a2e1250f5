// The three-dimensional view drawn on the virtual display and read back from
// its canvas: where the tile cubes appear, frontier cubes, labels, the
// orthographic projection, keys, picking with the "Tile Type" window, the
// space configuration and axes windows, and the picture of the scene's
// arrays against the cubes drawn one by one.
#include "Canvas3D.h"
#include "EnvironmentScope.h"
#include "FakeViewHost.h"
#include "GuiTestSupport.h"
#include "Panel3D.h"
#include "PlainSettings.h"

#include <wx/image.h>

#include <cstdlib>

namespace {

QorTileType CubeTile(const std::string& name, const std::string& label, QorColour colour) {
    QorTileType tileType(3);
    tileType.name = name;
    tileType.label = label;
    tileType.tileColour = colour;
    return tileType;
}

class View3DTest : public testing::Test {
protected:
    void SetUp() override {
        settings.threeDimensional = true;
        scope.emplace(QorEnvironment{.settings = &settings});
        host = new QorFakeViewHost;
        host->space = std::make_unique<QorTileSpace>(3);
        QorTileTypeSet& set = space().TileSet();
        set.AddTileType(CubeTile("red", "R", QorColour::Rgb(255, 0, 0)), true);
        set.AddTileType(CubeTile("blue", "B", QorColour::Rgb(0, 0, 255)), true);
        panel = new Qor3DPanel(host, *host);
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
    wxImage Picture() {
        panel->ShowStep(true);
        return canvas().RenderToImage();
    }
    void Save(const wxImage& image, const std::string& name) {
        if (const char* folder = std::getenv("QOR_VIEW3D_PICTURES")) image.SaveFile(wxString(folder) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    }

    QorPlainSettings settings;
    std::optional<QorEnvironmentScope> scope;
    QorContext context;
    QorFakeViewHost* host = nullptr;
    Qor3DPanel* panel = nullptr;
};

TEST_F(View3DTest, Debug) {
    space().AddTile(Location(0, 0, 0), space().TileSet().TileTypeByName("red"));
    space().AddTile(Location(1, 0, 0), space().TileSet().TileTypeByName("blue"));
    Save(Picture(), "a");
    canvas().SetZoom(400);
    PumpEvents(50);
    Save(Picture(), "b");
}

}  // namespace

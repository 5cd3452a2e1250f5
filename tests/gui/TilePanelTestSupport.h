// The fixture of the two-dimensional view's tests: a small host frame with a
// tile panel over a 10 x 10 space of two square tile types, and helpers to
// send it mouse, wheel and key events and to render it onto a bitmap.
#pragma once
#include "Environment.h"
#include "FakeViewHost.h"
#include "GuiTestSupport.h"
#include "TilePanel.h"

#include <wx/dcmemory.h>
#include <wx/panel.h>

#include <cstring>
#include <string>
#include <vector>

// Gives tests a live tile panel whose messages, events and pixels they can inspect. Setup installs
// an environment that routes messages to the recording sink, then builds host, container and
// panel; teardown destroys the windows before it puts the earlier environment back. Tests turn a
// location into a client point, send an event there, and compare rendered images byte for byte or
// pixel by pixel.
class RecordingSink : public QorMessageSink {
public:
    void PostOutput(const std::string& text, bool, bool) override { output.push_back(text); }
    void PostDebug(const std::string& text, bool, bool) override { debug.push_back(text); }
    void PostEditor(const std::string&, bool, bool) override {}
    std::vector<std::string> output, debug;
};

inline QorTileType SquareTile(const std::string& name, int r, int g, int b) {
    QorTileType tileType;
    tileType.name = name;
    tileType.tileColour = QorColour::Rgb(r, g, b);
    // Both test types get the same glue on each side, so they differ only in name and colour. The
    // loop needs North to West to be consecutive values.
    for (int d = North; d <= West; ++d) tileType.glues[d] = Glue{2, "a"};
    return tileType;
}

inline bool SameImage(const wxImage& a, const wxImage& b) {
    // Sizes are compared first, so memcmp stays inside both buffers. It covers three bytes a
    // pixel: 400 x 330 gives 396000. Alpha is not compared.
    return a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

inline wxColour PixelAt(const wxImage& image, const wxPoint& p) {
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

class TilePanelTest : public testing::Test {
protected:
    void SetUp() override {
        QorEnvironment environment = CurrentEnvironment();
        // The environment keeps the sink's address, so the sink must live until TearDown puts the
        // previous one back.
        environment.messages = &sink;
        previous = InstallEnvironment(environment);
        host = new QorFakeViewHost;
        space().SetSpaceBounds(Location(0, 0, 0), Location(9, 9, 0));
        space().TileSet().AddTileType(SquareTile("A", 0, 160, 0), false);
        space().TileSet().AddTileType(SquareTile("B", 160, 0, 160), false);
        container = new wxPanel(host);
        panel = new QorTilePanel(container, *host, wxPoint(0, 0), wxSize(400, 330));
        host->mainView = panel;
        host->Show();
        PumpEvents(50);
    }
    void TearDown() override {
        InstallQuestions(nullptr);
        host->Destroy();
        // Destroying a frame is deferred; pumping events lets it finish while the sink is still
        // installed.
        PumpEvents(20);
        InstallEnvironment(previous);
    }

    QorTileSpace& space() { return *host->space; }

    // The client point in the middle of a location's cell.
    wxPoint Middle(const Location& l) const {
        // The result depends on the current scroll position and tile size, so compute it again
        // after scrolling or zooming.
        int half = panel->TileSize() / 2;
        return panel->CalcScrolledPosition(panel->LocationToPixel(l)) + wxPoint(half, half);
    }
    Location UnderClient(const wxPoint& client) const {
        wxPoint canvas = panel->CalcUnscrolledPosition(client);
        return panel->PixelToLocation(canvas.x, canvas.y, false);
    }

    // The flags are the buttons held during the event, apart from its type: a drag is wxEVT_MOTION
    // with left true. Handlers have run when this returns.
    void Mouse(wxEventType type, const wxPoint& client, bool left = false, bool right = false) {
        wxMouseEvent event(type);
        event.SetPosition(client);
        event.SetLeftDown(left);
        event.SetRightDown(right);
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    void Key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_uniChar = code;
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }
    void Wheel(int rotation, const wxPoint& client) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetPosition(client);
        event.m_wheelRotation = rotation;
        // A rotation of 120 is one notch, -240 two notches the other way.
        event.m_wheelDelta = 120;
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
    }

    // The whole canvas painted as the paint handler would, onto a bitmap.
    wxImage Render(QorTilePanel* view, wxSize size = wxDefaultSize) {
        if (size == wxDefaultSize) size = wxSize(view->CanvasWidth(), view->CanvasHeight());
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            view->RenderTo(dc, wxRegion(0, 0, size.x, size.y));
        }
        return bitmap.ConvertToImage();
    }
    // An earlier picture with the cells of one step drawn over it.
    wxImage DrawStepOver(const wxImage& before, unsigned step) {
        wxBitmap bitmap(before);
        {
            wxMemoryDC dc(bitmap);
            panel->DrawStepOn(dc, step);
        }
        return bitmap.ConvertToImage();
    }

    QorContext context;
    RecordingSink sink;
    QorEnvironment previous;
    // The host owns the container, which owns the panel. Destroying the host deletes all three, so
    // tests must not delete them.
    QorFakeViewHost* host = nullptr;
    wxPanel* container = nullptr;
    QorTilePanel* panel = nullptr;
};

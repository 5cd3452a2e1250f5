// The two-dimensional tile view: the plane z = 0 of the tile space as a grid of
// painted cells, with zoom, panning, mouse-over and pinning, seed editing by
// right click and rectangle selection of frontier locations.
#pragma once
#include "PanelBase.h"
#include "TileType.h"

#include <wx/cursor.h>

class QorRightClickWin;

class QorTilePanel : public QorPanelBase {
public:
    // rangeSource: null for a main view, the main view for an overview.
    QorTilePanel(wxWindow* parent, QorViewHost& host, QorTilePanel* rangeSource = nullptr,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 const wxString& name = "QorTilePanel");
    ~QorTilePanel() override;

    double GetZoom() const override { return zoom; }
    double ZoomStep() const override { return 25; }
    double SetZoom(double zoom, const Location& location, bool keepUnderPointer) override;
    void ShowStep(bool full) override;
    wxString MouseOverText() const override;

    virtual void ApplyScale(wxDC& dc);
    virtual int CanvasHeight() const { return canvasHeight; }
    virtual void DrawViewportFrame(wxDC& dc, bool force);

    void ScrollToCenter(const Location& location, bool keep = false);
    void UpdateCanvasSize(bool suppressRefresh, bool notifyFrame);
    void RedrawAround(const Location& location, bool withNeighbours);
    // Incremental drawing of step t (see ShowStep).
    void DrawStep(unsigned step);
    // The right-click window rebuilds its list from the loaded tile set.
    void RefillRightClickList();

    // Geometry (canvas pixels <-> locations).
    wxPoint LocationToPixel(const Location& location) const;
    Location PixelToLocation(int px, int py, bool relativeToRange) const;
    int TileSize() const { return tileSize; }
    void SetTileSize(int size);

    const QorTileType& FrontierMarker() const { return frontierMarker; }
    const QorTileType& DeadFrontierMarker() const { return deadFrontierMarker; }

    int selectionMode = 0;  // 1: rectangle selection of frontier locations

protected:
    double zoom = 100;
    int tileSize = 100;
    int canvasWidth = 0, canvasHeight = 0;
    QorTilePanel* rangeSource;
    bool isOverview;
    QorRightClickWin* rightClickWin = nullptr;
    QorTileType frontierMarker;
    QorTileType deadFrontierMarker;
};

// The overview: the whole assembly scaled into a small side window, with a
// frame around the part the main view shows.
class QorTileOverviewWin;

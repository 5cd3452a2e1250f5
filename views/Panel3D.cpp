/*
 * Keeps the main view's scene in step with the tile space and lays out the canvas that draws it.
 * Changes to the view or the space only mark or queue what is out of date and ask for a repaint;
 * Scene() then compares what it built last with what is wanted now and reuses, updates or rebuilds
 * the geometry. Zoom, resizing and scrolling meet in LayOutCanvas(), which sets the virtual size
 * and keeps the canvas window over the client area. Repaints are passed on to the followers, and
 * auto rotation feeds key presses from a thread to the canvas.
 */
#include "Panel3D.h"

#include "Canvas3D.h"
#include "QorContext.h"
#include "RotaterThread.h"
#include "TileSpace.h"
#include "ViewHost.h"

#include <algorithm>
#include <mutex>

Qor3DPanel::Qor3DPanel(wxWindow* parent, QorViewHost& host, const wxString& name)
    : QorPanelBase(parent, host, wxID_ANY, name) {
    frontierMarker_.tileColour = QorColour::Rgb(0, 0, 255);
    deadFrontierMarker_.tileColour = QorColour::Rgb(255, 0, 0);
    SetScrollRate(20, 20);
    canvas_ = new Qor3DCanvas(this, *this, host, false, "Qor3DCanvas");
    Bind(wxEVT_SIZE, &Qor3DPanel::OnSize, this);
    // Skip() leaves the scrolling itself to the toolkit, and CallAfter puts the layout off until
    // this event is done, so that it works with the new scroll position.
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, [this](wxScrollWinEvent& event) {
            event.Skip();
            CallAfter([this] { LayOutCanvas(); });
        });
    LayOutCanvas();
}

Qor3DPanel::~Qor3DPanel() {
    // The thread posts to this window: it ends before the window does.
    if (rotater_) {
        rotater_->Stop();
        delete rotater_;
        rotater_ = nullptr;
    }
}

// ---- Geometry and the canvas -------------------------------------------------------

QorSceneRange Qor3DPanel::Range(bool threeDimensionalSpace) const {
    // Only the fields the mode uses are filled in. The range is part of the scene's key, so
    // corners left over from another mode cannot force a rebuild.
    QorSceneRange range;
    range.threeDimensionalSpace = threeDimensionalSpace;
    switch (displayMode) {
    case DisplayMode::EntireSpace: range.kind = QorSceneRange::Kind::Everything; break;
    case DisplayMode::Range:
        range.kind = QorSceneRange::Kind::Box;
        range.first = rangeFirst;
        range.second = rangeSecond;
        break;
    case DisplayMode::Neighbourhood:
        range.kind = QorSceneRange::Kind::Neighbourhood;
        range.centre = neighbourhoodCentre;
        break;
    }
    return range;
}

// The key holds what forces a whole build, the state what can be followed cell by cell. When both
// match and no cell is queued, the kept geometry is returned as it is. The reference stays valid,
// but the next call may change what it refers to.
const QorSceneGeometry& Qor3DPanel::Scene() {
    SceneKey key;
    key.showFrontier = showFrontier;
    const TextureFont* font = canvas_ && canvas_->showLabels ? canvas_->Font() : nullptr;
    key.labels = font != nullptr;
    const wxColour tileColour = QorContext::Exists() ? QorContext::Get().DefaultTileColour() : *wxWHITE;
    key.tileColour = QorColour::Rgb(tileColour.Red(), tileColour.Green(), tileColour.Blue());
    key.generation = generation_;

    // Held until the return, so that the counts, the geometry and the noted step all describe the
    // same moment of the space.
    std::lock_guard<QorSpaceMutex> lock(host_.SpaceMutex());
    QorTileSpace& space = host_.TileSpace();
    const QorStepHistory& history = space.History();
    key.space = &space;
    key.rewrites = history.Rewrites();
    key.tileTypes = space.TileSet().TileTypeCount();
    key.range = Range(IsThreeD(space.Dimension()));
    key.colourByStep = QorContext::Exists() && QorContext::Get().colourByStep.load();
    // Left at 0 when colouring by step is off; otherwise each new step would change the key and
    // cost a whole build.
    key.colourStep = key.colourByStep ? space.CurrentStep() : 0;
    SpaceState state;
    state.step = space.CurrentStep();
    state.tiles = space.TileCount();
    state.frontier = space.Frontier().Size();
    state.dead = space.Dead().Size();
    state.low = space.MinCorner();
    state.high = space.MaxCorner();

    const bool whole = !built_ || !(key == builtKey_);
    if (whole) {
        QorSceneOptions options;
        options.frontier = key.showFrontier;
        options.labels = key.labels;
        options.font = font;
        options.defaultTileColour = key.tileColour;
        options.colourByStep = key.colourByStep;
        options.lastStep = key.colourStep;
        geometry_ = BuildSceneGeometry(space, key.range, options);
        ++wholeBuilds_;
    } else if (!(state == builtState_) || !redrawn_.empty()) {
        // The cells the steps between the scene's step and this one changed,
        // and those changed by hand (or whole, see FollowSpace).
        if (FollowSpace(geometry_, space, builtState_.step, state.step, redrawn_)) ++wholeBuilds_;
    }
    // Right after a whole build too, since that has read the queued cells from the space itself.
    redrawn_.clear();
    // Any later change to the records up to this step moves the rewrite
    // count, and the next scene is built whole.
    history.NoteCopiedUpTo(state.step);
    // Read again after the note, so that the stored key holds the count as it stands now, which
    // the next call compares with its own.
    key.rewrites = history.Rewrites();
    builtKey_ = key;
    builtState_ = state;
    built_ = true;
    SetLastStepDrawn(state.step, true);
    return geometry_;
}

void Qor3DPanel::SetCanvasSize(const wxSize& size) {
    canvasSize_ = size;
    LayOutCanvas();
}

void Qor3DPanel::LayOutCanvas() {
    if (!canvas_) return;
    // The canvas window covers the panel's client area; the canvas it draws
    // is the panel's virtual size, of which the window shows the part
    // scrolled to (see Qor3DCanvas::Camera).
    const wxSize client = GetClientSize();
    // Without a zoom size the canvas is just the client area. Otherwise, for a client width of
    // 800, a wanted 500 becomes 800 and a wanted 5000 becomes 4096; only a client area larger than
    // the limit goes beyond it.
    wxSize size = client;
    if (canvasSize_.x > 0 && canvasSize_.y > 0)
        size = wxSize(std::max(client.x, std::min(canvasSize_.x, kMaxCanvasSide)),
                      std::max(client.y, std::min(canvasSize_.y, kMaxCanvasSide)));
    const wxSize old = GetVirtualSize();
    if (size != old) {
        // Keep the middle of what the panel shows in the middle.
        const wxPoint start = CalcUnscrolledPosition(wxPoint(0, 0));
        // The middle is kept as a fraction of the old canvas. With a client width of 800, a start
        // of 400 and a canvas growing from 1600 to 2400, it is 800 / 1600 = 0.5, and the new start
        // is 1200 - 400 = 800 pixels, or 40 units of 20.
        const double middleX = old.x > 0 ? (start.x + client.x / 2.0) / old.x : 0.5;
        const double middleY = old.y > 0 ? (start.y + client.y / 2.0) / old.y : 0.5;
        SetVirtualSize(size);
        int unitX = 1, unitY = 1;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        Scroll(std::max(0, int(middleX * size.x - client.x / 2.0)) / std::max(1, unitX),
               std::max(0, int(middleY * size.y - client.y / 2.0)) / std::max(1, unitY));
        host_.OnMainCanvasChanged();
    }
    // Asked for again because the new virtual size may have shown or hidden a scroll bar, which
    // changes the client area.
    const wxSize shown = GetClientSize();
    if (canvas_->GetPosition() != wxPoint(0, 0) || canvas_->GetSize() != shown) canvas_->SetSize(0, 0, shown.x, shown.y);
    canvas_->Refresh(false);
    RefreshFollowers();
}

void Qor3DPanel::ScrollCanvasTo(const wxPoint& start) {
    const wxSize client = GetClientSize(), canvas = GetVirtualSize();
    int unitX = 1, unitY = 1;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    // The inner max keeps the upper bound at 0 or more when the canvas is no larger than the
    // client area; std::clamp needs bounds in order.
    const int x = std::clamp(start.x, 0, std::max(0, canvas.x - client.x));
    const int y = std::clamp(start.y, 0, std::max(0, canvas.y - client.y));
    // Adding half a unit rounds to the nearest one: pixel 250 with units of 20 gives 260 / 20 =
    // 13.
    Scroll((x + std::max(1, unitX) / 2) / std::max(1, unitX), (y + std::max(1, unitY) / 2) / std::max(1, unitY));
    if (canvas_) canvas_->Refresh(false);
    RefreshFollowers();
}

void Qor3DPanel::OnSize(wxSizeEvent& event) {
    event.Skip();
    LayOutCanvas();
}

// ---- QorPanelBase -------------------------------------------------------------------

wxString Qor3DPanel::MouseOverText() const {
    if (mouseOver.AnyUnset()) return wxString();
    return wxString::Format("X:%-4d   Y:%-4d   Z:%-4d", mouseOver.x, mouseOver.y, mouseOver.z);
}

void Qor3DPanel::SetDisplayRange(const Location& first, const Location& second, DisplayMode mode, bool refresh) {
    // The base is told not to refresh, as ShowStep() repaints and updates the side windows as
    // well. The changed range reaches the scene through its key.
    QorPanelBase::SetDisplayRange(first, second, mode, false);
    if (refresh) ShowStep(true);
}

double Qor3DPanel::GetZoom() const { return canvas_ ? canvas_->GetZoom() : 100; }

double Qor3DPanel::SetZoom(double zoom, const Location&, bool) { return canvas_ ? canvas_->SetZoom(zoom) : 0; }

void Qor3DPanel::ShowStep(bool full) {
    // The scene follows the steps by itself (Scene()).
    Refresh(false);
    host_.RefreshStatusLine();
    host_.RefreshSpaceBounds();
    if (full) host_.RefreshSideWindows();
}

void Qor3DPanel::ZoomToFit(const Location& first, const Location& second) {
    if (canvas_ && first.IsSet() && second.IsSet()) canvas_->ZoomToFit(first, second);
}

void Qor3DPanel::BringIntoView(const Location& location) {
    if (canvas_ && location.IsSet()) canvas_->BringIntoView(location);
}

void Qor3DPanel::RebuildScene() {
    InvalidateScene();
    Refresh(false);
}

void Qor3DPanel::RedrawAround(const Location& location, bool) {
    // The scene brings in the cell and its neighbours at the next paint.
    if (location.IsSet()) redrawn_.push_back(location);
    else InvalidateScene();
    Refresh(false);
}

const QorTileType* Qor3DPanel::FrontierMarkerTile(bool dead) const {
    return dead ? &deadFrontierMarker_ : &frontierMarker_;
}

void Qor3DPanel::OnSpaceReplaced() {
    // Both name cells of the old space. The scene is invalidated explicitly because a space reset
    // in place keeps its address, and the key might not show the change.
    mouseOver = Location();
    pinned = Location();
    InvalidateScene();
    Refresh(false);
}

void Qor3DPanel::OnTileSetReplaced() {
    InvalidateScene();
    Refresh(false);
}

void Qor3DPanel::Refresh(bool eraseBackground, const wxRect* rect) {
    QorPanelBase::Refresh(eraseBackground, rect);
    if (canvas_) canvas_->Refresh(false);
    RefreshFollowers();
}

void Qor3DPanel::ScrollWindow(int, int, const wxRect*) {
    if (canvas_) canvas_->Refresh(false);
    RefreshFollowers();
}

void Qor3DPanel::AddFollower(wxWindow* window) {
    // Entries of destroyed windows are dropped here; until then RefreshFollowers() passes over
    // them.
    followers_.erase(std::remove_if(followers_.begin(), followers_.end(), [](const wxWeakRef<wxWindow>& w) { return !w; }),
                     followers_.end());
    followers_.emplace_back(window);
}

void Qor3DPanel::RefreshFollowers() {
    for (const wxWeakRef<wxWindow>& follower : followers_)
        if (follower) follower->Refresh(false);
}

// ---- QorView3DControls --------------------------------------------------------------

bool Qor3DPanel::ShowsLabels() const { return canvas_ && canvas_->showLabels; }

void Qor3DPanel::SetShowLabels(bool on) {
    if (!canvas_) return;
    // No invalidation is needed, since the labels are part of the key Scene() compares.
    canvas_->showLabels = on;
    canvas_->Refresh(false);
}

int Qor3DPanel::ViewType() const { return canvas_ ? canvas_->orthographic : 0; }

void Qor3DPanel::SetViewType(int orthographic) {
    if (!canvas_ || canvas_->orthographic == orthographic) return;
    canvas_->orthographic = orthographic;
    canvas_->Refresh(false);
}

void Qor3DPanel::ResetView() {
    if (canvas_) canvas_->ResetView();
}

bool Qor3DPanel::AutoRotating() const { return rotater_ != nullptr; }

// A non-null rotater_ means that rotation is on, so it is set only once the thread has started. If
// Run() fails, the flag is taken back and the thread object deleted.
void Qor3DPanel::SetAutoRotate(bool on) {
    if (on == AutoRotating()) return;
    if (!on) {
        rotater_->Stop();
        delete rotater_;
        rotater_ = nullptr;
        return;
    }
    AutoRotationState().on = true;
    auto* thread = new QorRotaterThread(*this, [this](const QorKeyPress& key) { OnTick(key); });
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        AutoRotationState().on = false;
        delete thread;
        return;
    }
    rotater_ = thread;
}

void Qor3DPanel::OnTick(const QorKeyPress& key) {
    // The check on rotater_ drops a tick that arrives after rotation was turned off.
    if (canvas_ && rotater_) canvas_->OnKey(key);
}

QorQuaternion Qor3DPanel::Rotation() const { return canvas_ ? canvas_->Rotation() : QorQuaternion{}; }

bool Qor3DPanel::IsInitialised() const { return canvas_ && canvas_->IsInitialised(); }

wxImage Qor3DPanel::ViewPicture() { return canvas_ ? canvas_->RenderToImage() : wxImage(); }

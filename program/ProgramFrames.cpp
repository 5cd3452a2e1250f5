/*
 * Supplies the program's simulator and editor windows through one shared factory. Each create call
 * reads that window's placement from the app's context at that moment and returns a newly
 * allocated frame.
 */
#include "ProgramFrames.h"

#include "EditorFrame.h"
#include "QorApp.h"
#include "SimulatorFrame.h"

#include <wx/intl.h>

namespace {
constexpr int kSimulatorFrameId = 2215;
constexpr int kEditorFrameId = 2216;

class QorProgramFrames : public QorFrameFactory {
public:
    wxFrame* CreateSimulatorFrame(QorApp& app) override {
        const WindowPlacement& placement = app.Context().simPlacement;
        return new QorSimulatorFrame(app, kSimulatorFrameId, wxGetTranslation("Qor 2.0"),
                                     wxPoint(placement.x, placement.y), wxSize(placement.width, placement.height));
    }
    wxFrame* CreateEditorFrame(QorApp& app) override {
        const WindowPlacement& placement = app.Context().editorPlacement;
        return new QorEditorFrame(app, kEditorFrameId, wxPoint(placement.x, placement.y),
                                  wxSize(placement.width, placement.height));
    }
};
}  // namespace

QorFrameFactory& ProgramFrames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static QorProgramFrames frames;
    return frames;
}

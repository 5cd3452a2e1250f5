#include "ProgramFrames.h"

#include "QorApp.h"
#include "SimulatorFrame.h"

#include <wx/intl.h>

namespace {
constexpr int kSimulatorFrameId = 2215;

class QorProgramFrames : public QorFrameFactory {
public:
    wxFrame* CreateSimulatorFrame(QorApp& app) override {
        const WindowPlacement& placement = app.Context().simPlacement;
        return new QorSimulatorFrame(app, kSimulatorFrameId, wxGetTranslation("Qor 2.0"),
                                     wxPoint(placement.x, placement.y), wxSize(placement.width, placement.height));
    }
    // The tile set editor is not part of this program yet.
    wxFrame* CreateEditorFrame(QorApp&) override { return nullptr; }
};
}  // namespace

QorFrameFactory& ProgramFrames() {
    static QorProgramFrames frames;
    return frames;
}

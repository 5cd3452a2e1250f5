// Who builds the program's frames. The application decides when a frame is
// needed; the layer above it (the program's entry point, or a test) knows the
// frame classes and installs a factory before the application starts.
#pragma once
#include <wx/frame.h>

class QorApp;

class QorFrameFactory {
public:
    virtual ~QorFrameFactory() = default;
    // The simulator frame (window id 2215), not shown yet; null on failure.
    virtual wxFrame* CreateSimulatorFrame(QorApp& app) = 0;
    // The tile set editor frame (window id 2216), not shown yet; null when the
    // program has no editor.
    virtual wxFrame* CreateEditorFrame(QorApp& app) = 0;
};

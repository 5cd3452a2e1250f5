// Where the engine's messages and message boxes go in the program: the
// application implements it (posting to its frames), so that the engine's
// environment needs nothing else of the application.
#pragma once
#include <wx/string.h>
#include <wx/window.h>

class QorMessagePoster {
public:
    virtual ~QorMessagePoster() = default;
    // Safe from any thread; nothing happens while the target frame is missing.
    virtual void PostOutputMessage(const wxString& text, bool append, bool raise) = 0;
    virtual void PostDebugMessage(const wxString& text, bool append, bool raise) = 0;
    virtual void PostEditorMessage(const wxString& text, bool append, bool raise) = 0;
    // The window that parents the engine's message boxes (GUI thread only).
    virtual wxWindow* MessageBoxParent() = 0;
};

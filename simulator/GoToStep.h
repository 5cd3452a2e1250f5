// Control > "Go to step...": asks for a step number and has the run go there,
// forward (replaying recorded steps, then growing) or backward through the
// history, on the simulation thread; Stop ends it as it ends Fast forward.
#pragma once
#include <wx/string.h>

#include <cstdint>
#include <optional>

class QorApp;
class wxWindow;

// A step number as the dialog takes it: a whole number from 0 to
// 4294967295, blanks around it allowed; nothing otherwise.
std::optional<uint32_t> ParseStepNumber(const wxString& text);

// Asks (starting from the current step) until a valid step is entered or the
// dialog is cancelled, then starts the run there.
void GoToStep(wxWindow* parent, QorApp& app);

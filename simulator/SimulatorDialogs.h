// The questions the simulator frame's commands ask: deleting the stored
// settings, the temperature, the random seed, the custom refresh interval, the
// three colours, the export of assembled points, and the About dialogs. Each
// function runs one command on the GUI thread with the frame as the dialogs'
// parent; every dialog and message box goes through the installed questions
// (Questions.h). What the frame shows afterwards is the frame's business.
#pragma once
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <optional>

class QorApp;
class QorContext;

// "Delete user settings": after a Yes, deletes every stored setting.
void DeleteUserSettings(wxWindow* parent, QorContext& context);
// "Set temperature value...": one temperature, or a temperature program.
void EnterTemperature(wxWindow* parent, QorApp& app);
// "Seed for random number generation...".
void EnterRandomSeed(wxWindow* parent);
// "Custom Rate...": asks, starting from the current interval, until a valid
// interval is entered (returned) or the dialog is cancelled (nothing).
std::optional<int> EnterCustomRefreshRate(wxWindow* parent, int current);
// The colour commands (2207 background, 2208 default tile, 2209 default text):
// true when a colour was chosen (the paint caches are cleared then).
bool ChooseColour(wxWindow* parent, QorApp& app, int which);
// "Save a set of assembled points...".
void SaveAssembledPoints(wxWindow* parent, QorApp& app);
// The About commands (2183, 2184, 2185).
void ShowAbout(wxWindow* parent, int id);

// The seed question: the seed value with its text field and an "Auto
// generate" button; OK is accepted only with a valid number in the field.
class QorRandomSeedDialog : public wxDialog {
public:
    static constexpr int ID_AutoGenerate = 2212;

    QorRandomSeedDialog(wxWindow* parent, uint32_t seed);
    uint32_t Seed() const { return m_seed; }
    wxTextCtrl* SeedField() { return m_field; }

private:
    void OnAutoGenerate(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    uint32_t m_seed;
    wxTextCtrl* m_field = nullptr;
};

// The About dialog in the variant of one of the three About command ids.
class QorAboutDialog : public wxDialog {
public:
    QorAboutDialog(wxWindow* parent, int id);
};

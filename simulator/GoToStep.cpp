/*
 * Turns a typed step number into a jump of the run, asking again after each invalid entry until a
 * number parses or the dialog is cancelled.
 */
#include "GoToStep.h"

#include "QorApp.h"
#include "Questions.h"
#include "TextEntryDialog.h"

#include <charconv>

std::optional<uint32_t> ParseStepNumber(const wxString& text) {
    const std::string digits = wxString(text).Trim(true).Trim(false).utf8_string();
    if (digits.empty()) return std::nullopt;
    uint32_t step = 0;
    const char* end = digits.data() + digits.size();
    // A sign or a value past 32 bits is reported in ec, as for "4294967296"; trailing characters
    // leave ptr short of end, as for "12a".
    auto [ptr, ec] = std::from_chars(digits.data(), end, step);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return step;
}

void GoToStep(wxWindow* parent, QorApp& app) {
    uint32_t current;
    {
        // Held just for the read and released before the dialog opens, so a waiting user does not
        // keep the space locked.
        std::lock_guard<QorSpaceMutex> lock(app.SpaceMutex());
        current = app.TileSpace().CurrentStep();
    }
    QorTextEntryDialog dialog(parent, "Go to step",
                              wxString::Format("The assembly is at step %u. Go forward (growing) or back to step:",
                                               unsigned(current)),
                              {{"Step:", wxString::Format("%u", unsigned(current)), 120}}, wxOK | wxCANCEL | wxCENTRE);
    for (;;) {
        if (Questions().ShowModal(dialog) != wxID_OK) return;
        if (std::optional<uint32_t> step = ParseStepNumber(dialog.GetValue(0))) {
            app.GoToStep(*step);
            return;
        }
        QorMessageBox("Please enter a step number: 0 or a whole number up to 4294967295.", "Invalid entry",
                      wxOK | wxICON_ERROR, parent);
    }
}

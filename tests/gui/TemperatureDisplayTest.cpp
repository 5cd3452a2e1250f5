// The temperature in the simulator's status line: the one in force at the
// step shown, forward and backward, after the temperature program moved on
// and after changes by hand.
#include "ProgramTestSupport.h"
#include "SimulatorIds.h"

#include <wx/textdlg.h>

#include <algorithm>

namespace {

class TemperatureDisplayTest : public QorProgramTest {
protected:
    QorTileSpace& Space() { return wxGetApp().TileSpace(); }
    // Answers the next temperature question with the text, OK.
    void AnswerTemperature(const wxString& text) {
        questions.dialogs.push_back([text](wxDialog& dialog) {
            dynamic_cast<wxTextEntryDialog&>(dialog).SetValue(text);
            return wxID_OK;
        });
    }
};

// The status line shows the temperature in force at the step shown: stepping
// back to a step shows what stepping forward to it showed, after the
// temperature program moved on and after a change by hand.
TEST_F(TemperatureDisplayTest, TheStatusLineShowsTheTemperatureOfTheStepShown) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    PumpEvents(100);
    const struct {
        const char* name;
        int stepsBefore;     // steps before the change by hand
        const char* change;  // the temperature entered (none: the program's changes alone)
        int steps;           // at most so many steps forward
        std::vector<std::string> mustShow;
    } cases[] = {
        {"the program switches from 2 to 1", 0, nullptr, 12, {"Temperature: 2", "Temperature: 1"}},
        {"raised to 3 by hand", 3, "3", 4, {"Temperature: 2", "Temperature: 3"}},
        {"lowered to 1 by hand", 2, "1", 5, {"Temperature: 2", "Temperature: 1"}},
    };
    // The status line once it shows the step (it is written at most every
    // few tens of milliseconds).
    auto statusAt = [this](unsigned step) {
        const wxString steps = wxString::Format("Simulation steps: %u", step);
        auto showsStep = [&] {
            const wxString shown = frame->GetStatusBar()->GetStatusText(0);
            return shown == steps || shown == steps + " (cached)";
        };
        PumpEvents(2000, showsStep);
        EXPECT_TRUE(showsStep()) << frame->GetStatusBar()->GetStatusText(0);
        return frame->GetStatusBar()->GetStatusText(3).utf8_string();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (Space().CurrentStep() > 0) questions.dialogs.push_back([](wxDialog&) { return int(wxID_OK); });
        LoadExample("tempprogram.tdp");
        ASSERT_EQ(Space().CurrentStep(), 0u);
        std::vector<std::string> forward{statusAt(0)};
        for (int i = 0; i < c.steps; ++i) {
            if (c.change && i == c.stepsBefore) {
                AnswerTemperature(c.change);
                Command(ID_SetTemperature);
                forward.push_back(statusAt(Space().CurrentStep()));
            }
            const unsigned before = Space().CurrentStep();
            Command(ID_Forward);
            ASSERT_TRUE(WaitForStop());
            if (Space().CurrentStep() == before) break;  // nothing more grows
            forward.push_back(statusAt(Space().CurrentStep()));
        }
        const unsigned last = Space().CurrentStep();
        ASSERT_EQ(forward.size(), last + 1) << "one step per Forward (and per change)";
        for (const std::string& shown : c.mustShow)
            EXPECT_NE(std::find(forward.begin(), forward.end(), shown), forward.end()) << shown;

        for (unsigned step = last; step > 0; --step) {
            Command(ID_Backward);
            ASSERT_TRUE(WaitForStop());
            EXPECT_EQ(statusAt(step - 1), forward[step - 1]) << "back at step " << step - 1;
            // The temperature shown is the one the frontier shown was made with.
            std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
            EXPECT_EQ(wxString::Format("Temperature: %d", int(Space().Temperature())).utf8_string(), forward[step - 1]);
        }
    }
}

}  // namespace

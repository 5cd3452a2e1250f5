// The "Manage Breakpoints" dialog: its rows, Add and Delete, validation on OK
// with the warning box, and what ManageBreakpoints applies to the store.
#include "BreakpointWindow.h"
#include "Environment.h"
#include "GuiTestSupport.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Keeps the posts to the output channel in arrival order, so a test can check the warning's text
// together with its append and raise flags. Posts to the debug and editor channels are dropped, so
// these tests would not notice one.
class OutputRecorder : public QorMessageSink {
public:
    struct Post {
        std::string text;
        bool append, raise;
    };
    void PostOutput(const std::string& text, bool append, bool raise) override { output.push_back({text, append, raise}); }
    void PostDebug(const std::string&, bool, bool) override {}
    void PostEditor(const std::string&, bool, bool) override {}
    std::vector<Post> output;
};

// Builds a store record in one expression. Arguments that do not belong to the kind keep neutral
// values: step -1, a default Location and an empty name.
Breakpoint Record(int kind, bool active, int step = -1, bool multiple = false, Location location = Location(),
                  const std::string& name = "") {
    Breakpoint b;
    b.kind = kind;
    b.active = active;
    b.step = step;
    b.multiple = multiple;
    b.location = location;
    b.tileTypeName = name;
    return b;
}

// Sends the button event straight to the dialog's handler. ProcessEvent is synchronous, so rows,
// recorded boxes and the return code can be read as soon as this returns, and the dialog need not
// be on screen.
void Press(wxDialog& dialog, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    dialog.GetEventHandler()->ProcessEvent(event);
}

// Row labels in row order; comparing the whole list checks the row count and the renumbering after
// a delete at once.
std::vector<std::string> Numbers(const QorBreakpointWindow& window) {
    std::vector<std::string> out;
    for (size_t i = 0; i < window.RowCount(); ++i) out.push_back(window.RowNumber(i)->GetLabel().utf8_string());
    return out;
}

std::vector<std::string> Conditions(const QorBreakpointWindow& window) {
    std::vector<std::string> out;
    for (size_t i = 0; i < window.RowCount(); ++i) out.push_back(window.RowCondition(i)->GetValue().utf8_string());
    return out;
}

// Compared character for character, including the two blanks after the colon and the empty line
// before the first reported row. Each reported row adds one line ending in a newline.
const char* const kWarningHead = "Warning:  The following breakpoints are not\nvalid and have been disabled:\n\n";

class BreakpointWindowTest : public testing::Test {
protected:
    // Both installs hand out pointers to fixture members, so TearDown has to take them back before
    // the fixture is destroyed. The environment that was in place is kept for that purpose.
    void SetUp() override {
        InstallQuestions(&questions);
        QorEnvironment environment;
        environment.messages = &recorder;
        previous = InstallEnvironment(environment);
    }
    void TearDown() override {
        InstallEnvironment(previous);
        InstallQuestions(nullptr);
    }
    // Runs ManageBreakpoints; `drive` gets the dialog and returns its end id.
    void Manage(bool threeDimensional, std::function<int(QorBreakpointWindow&)> drive) {
        bool shown = false;
        // The script is queued before ManageBreakpoints runs, because that call returns only once
        // the dialog has been answered. Capturing by reference is fine here, since the script runs
        // while this function is still active.
        questions.dialogs.push_back([&](wxDialog& dialog) {
            shown = true;
            auto* window = dynamic_cast<QorBreakpointWindow*>(&dialog);
            EXPECT_NE(window, nullptr);
            // A dialog of another type is cancelled rather than passed on as a null reference.
            // ASSERT macros cannot be used in a lambda that returns a value, hence EXPECT and an
            // explicit return.
            return window ? drive(*window) : int(wxID_CANCEL);
        });
        ManageBreakpoints(nullptr, store, threeDimensional);
        // Without this check a dialog that never opened would skip every expectation inside
        // `drive` and the test could still pass.
        EXPECT_TRUE(shown);
    }

    QorScriptedQuestions questions;
    OutputRecorder recorder;
    QorEnvironment previous;
    // Lives as long as the test, so a second Manage call opens with what the first one applied.
    BreakpointStore store;
};

TEST_F(BreakpointWindowTest, OpensWithOneRowPerRecord) {
    // One record of each kind, plus one with BreakpointNone, which has no entry of its own in the
    // choice and is expected to appear as "Step" with an empty condition.
    store.SetRecords({Record(BreakpointStep, true, 10, true), Record(BreakpointLocation, false, -1, false, {1, 2, 3}),
                      Record(BreakpointTileType, true, -1, false, {}, "Corner"), Record(BreakpointNone, true)});
    Manage(false, [](QorBreakpointWindow& window) {
        EXPECT_EQ(window.GetTitle(), "Manage Breakpoints");
        // The numeric ids are part of what is checked: 5100 and 5101 are the toolkit's wxID_OK and
        // wxID_CANCEL, and 999 is the dialog's own Add button. Each pointer is tested before its
        // label is read, so a missing button fails the test instead of crashing it.
        auto* add = dynamic_cast<wxButton*>(window.FindWindow(999));
        auto* ok = dynamic_cast<wxButton*>(window.FindWindow(5100));
        auto* cancel = dynamic_cast<wxButton*>(window.FindWindow(5101));
        EXPECT_TRUE(add && add->GetLabel() == "Add");
        EXPECT_TRUE(ok && ok->GetLabel() == "OK");
        EXPECT_TRUE(cancel && cancel->GetLabel() == "Cancel");

        EXPECT_EQ(Numbers(window), (std::vector<std::string>{"1", "2", "3", "4"}));
        // In two dimensions the location is shown without its z.
        EXPECT_EQ(Conditions(window), (std::vector<std::string>{"10*", "(1,2)", "Corner", ""}));
        const bool active[] = {true, false, true, true};
        const char* kinds[] = {"Step", "Location", "Tile type", "Step"};
        for (size_t i = 0; i < window.RowCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(window.RowActive(i)->GetValue(), active[i]);
            EXPECT_EQ(window.RowActive(i)->GetLabel(), "");
            EXPECT_EQ(window.RowKind(i)->GetCount(), 3u);
            EXPECT_EQ(window.RowKind(i)->GetStringSelection(), kinds[i]);
            EXPECT_EQ(window.RowDelete(i)->GetLabel(), "Delete");
        }
        return int(wxID_CANCEL);
    });
}

TEST_F(BreakpointWindowTest, DeleteAsksAndRenumbersOnYes) {
    store.SetRecords({Record(BreakpointStep, true, 1), Record(BreakpointStep, true, 2), Record(BreakpointStep, true, 3)});
    Manage(true, [&](QorBreakpointWindow& window) {
        // The first round answers No, and all three rows must survive it.
        questions.boxAnswers = {wxNO};
        Press(window, window.RowDelete(1)->GetId());
        // Guards the boxes[0] accesses below; the lambda must return an id, so it records the
        // failure and cancels by hand.
        if (questions.boxes.size() != 1u) {
            ADD_FAILURE() << "expected one confirmation, got " << questions.boxes.size();
            return int(wxID_CANCEL);
        }
        EXPECT_EQ(questions.boxes[0].caption, "Confirm delete breakpoint");
        EXPECT_EQ(questions.boxes[0].text, "Are you sure you want to delete this breakpoint?");
        // The mask keeps only the button bits, so an icon or other style flag does not affect the
        // comparison.
        EXPECT_EQ(questions.boxes[0].style & (wxYES_NO | wxOK | wxCANCEL), long(wxYES_NO));
        EXPECT_EQ(Conditions(window), (std::vector<std::string>{"1", "2", "3"}));

        questions.boxAnswers = {wxYES};
        // Fetched before the press, because afterwards index 1 refers to the row that used to be
        // third.
        wxWindow* deleted = window.RowCondition(1);
        Press(window, window.RowDelete(1)->GetId());
        EXPECT_EQ(questions.boxes.size(), 2u);
        // The control is hidden at once but not yet destroyed, so the pointer may still be used
        // here, though not after the events are pumped below.
        EXPECT_FALSE(deleted->IsShown());
        // Numbers close up to 1, 2 while the conditions stay with their rows: steps 1 and 3
        // remain.
        EXPECT_EQ(Numbers(window), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(Conditions(window), (std::vector<std::string>{"1", "3"}));
        PumpEvents(50);  // the deleted row's controls are destroyed afterwards
        Press(window, 5100);
        return window.GetReturnCode();
    });
    ASSERT_EQ(store.Records().size(), 2u);
    EXPECT_EQ(store.Records()[0].step, 1);
    EXPECT_EQ(store.Records()[1].step, 3);
    EXPECT_EQ(store.StepList(), (std::vector<int>{1, 3}));
}

TEST_F(BreakpointWindowTest, AnAddedEmptyRowIsDisabledAndReportedThenOkApplies) {
    Manage(true, [&](QorBreakpointWindow& window) {
        EXPECT_EQ(window.RowCount(), 0u);
        Press(window, 999);
        EXPECT_EQ(window.RowCount(), 1u);
        EXPECT_EQ(window.RowNumber(0)->GetLabel(), "1");
        EXPECT_TRUE(window.RowActive(0)->GetValue());
        EXPECT_EQ(window.RowKind(0)->GetStringSelection(), "Step");
        EXPECT_EQ(window.RowCondition(0)->GetValue(), "");
        // OK in the warning box accepts the disabled row and lets the dialog end; Cancel would
        // keep it open.
        questions.boxAnswers = {wxOK};
        Press(window, 5100);
        return window.GetReturnCode();
    });
    const std::string warning = std::string(kWarningHead) + "Number: '1', Type: 'Step', Condition: ''\n";
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_EQ(questions.boxes[0].caption, "Invalid breakpoints");
    EXPECT_EQ(questions.boxes[0].text.utf8_string(), warning);
    EXPECT_TRUE(questions.boxes[0].style & wxICON_WARNING);
    EXPECT_EQ(questions.boxes[0].style & (wxYES_NO | wxOK | wxCANCEL), long(wxOK | wxCANCEL));
    ASSERT_EQ(recorder.output.size(), 1u);
    EXPECT_EQ(recorder.output[0].text, warning);
    // The same text goes to the output channel, added to what is there and without bringing the
    // pane forward.
    EXPECT_TRUE(recorder.output[0].append);
    EXPECT_FALSE(recorder.output[0].raise);
    // The disabled row is applied as an inactive record.
    ASSERT_EQ(store.Records().size(), 1u);
    EXPECT_EQ(store.Records()[0].kind, BreakpointStep);
    EXPECT_FALSE(store.Records()[0].active);
    EXPECT_EQ(store.Records()[0].step, -1);
    EXPECT_TRUE(store.StepList().empty());
}

TEST_F(BreakpointWindowTest, ValidationReportsEachInvalidActiveRow) {
    store.SetRecords({Record(BreakpointStep, true, 4), Record(BreakpointStep, false, 7),
                      Record(BreakpointLocation, true, -1, false, {1, 1, 0}),
                      Record(BreakpointTileType, true, -1, false, {}, "T"), Record(BreakpointStep, true, 2)});
    Manage(false, [&](QorBreakpointWindow& window) {
        window.RowCondition(0)->SetValue("12 *");   // trailing blank: invalid
        window.RowCondition(1)->SetValue("nope");   // inactive: kept silently
        window.RowCondition(2)->SetValue("(3)");
        window.RowCondition(3)->SetValue("");
        window.RowCondition(4)->SetValue("  8");    // leading blanks: valid
        questions.boxAnswers = {wxOK};
        Press(window, 5100);
        // Rows 0, 2 and 3 were unchecked by validation; row 1 was inactive from the start.
        for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(window.RowActive(i)->GetValue()) << i;
        EXPECT_TRUE(window.RowActive(4)->GetValue());
        return window.GetReturnCode();
    });
    ASSERT_EQ(recorder.output.size(), 1u);
    // Numbers count from 1, so index 2 is reported as '3'. Number 2 is absent because its bad
    // condition belongs to an inactive row.
    EXPECT_EQ(recorder.output[0].text, std::string(kWarningHead) +
                                           "Number: '1', Type: 'Step', Condition: '12 *'\n"
                                           "Number: '3', Type: 'Location', Condition: '(3)'\n"
                                           "Number: '4', Type: 'Tile type', Condition: ''\n");
    std::vector<Breakpoint> records = store.Records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].step, 4);  // a failed parse keeps the old value
    EXPECT_EQ(records[1].step, 7);
    EXPECT_EQ(records[2].location, Location(1, 1, 0));
    EXPECT_EQ(records[3].tileTypeName, "T");
    EXPECT_EQ(records[4].step, 8);
    // Only active step rows reach this list: 4 was disabled, 7 was already inactive, and "  8"
    // parsed to 8.
    EXPECT_EQ(store.StepList(), (std::vector<int>{8}));
}

TEST_F(BreakpointWindowTest, CancelInTheWarningKeepsTheDialogOpenForCorrection) {
    Manage(true, [&](QorBreakpointWindow& window) {
        Press(window, 999);
        // The kind constant doubles as the position in the choice, so the order of the entries has
        // to match the constants. SetSelection sends no event, so the dialog must read the kind
        // from the control itself.
        window.RowKind(0)->SetSelection(BreakpointLocation);
        window.RowCondition(0)->SetValue("(3)");
        // Sets a value that neither button produces, so the check after the press shows whether OK
        // ended the dialog.
        window.SetReturnCode(0);
        questions.boxAnswers = {wxCANCEL};
        Press(window, 5100);
        EXPECT_EQ(questions.Captions(), (std::vector<std::string>{"Invalid breakpoints"}));
        EXPECT_EQ(window.GetReturnCode(), 0);  // not ended
        EXPECT_FALSE(window.RowActive(0)->GetValue());
        // The user corrects the row and checks it again: OK now ends at once.
        window.RowCondition(0)->SetValue("( 3 , 4 , 5 )");
        window.RowActive(0)->SetValue(true);
        Press(window, 5100);
        // Still the one box from the first attempt: the corrected row raised no second warning.
        EXPECT_EQ(questions.boxes.size(), 1u);
        return window.GetReturnCode();
    });
    // Blanks around the numbers inside the parentheses are accepted.
    EXPECT_EQ(store.LocationList(), (std::vector<Location>{Location(3, 4, 5)}));
}

TEST_F(BreakpointWindowTest, OkAppliesEveryRowInOrderIncludingDisabledOnes) {
    store.SetRecords({Record(BreakpointStep, true, 10, true)});
    Manage(false, [&](QorBreakpointWindow& window) {
        EXPECT_EQ(window.RowCondition(0)->GetValue(), "10*");
        Press(window, 999);
        Press(window, 999);
        window.RowKind(1)->SetSelection(BreakpointLocation);
        // A third coordinate typed in two dimensions is still parsed and stored, as the (1,2,3)
        // below shows, even though the dialog displays only "(1,2)" when reopened.
        window.RowCondition(1)->SetValue("(1,2,3)");
        window.RowKind(2)->SetSelection(BreakpointTileType);
        window.RowCondition(2)->SetValue(" Seed ");  // names are taken as typed
        window.RowActive(2)->SetValue(false);
        Press(window, 5100);
        EXPECT_TRUE(questions.boxes.empty());
        return window.GetReturnCode();
    });
    std::vector<Breakpoint> records = store.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].multiple);
    EXPECT_EQ(records[0].step, 10);
    EXPECT_EQ(records[1].kind, BreakpointLocation);
    EXPECT_EQ(records[1].location, Location(1, 2, 3));
    EXPECT_EQ(records[2].kind, BreakpointTileType);
    EXPECT_FALSE(records[2].active);
    EXPECT_EQ(records[2].tileTypeName, " Seed ");
    EXPECT_EQ(store.MultipleList(), (std::vector<int>{10}));
    EXPECT_EQ(store.LocationList(), (std::vector<Location>{Location(1, 2, 3)}));
    // The inactive row is kept in Records() but left out of the list of active tile type names.
    EXPECT_TRUE(store.TileTypeList().empty());

    // Shown again in two dimensions without z; editing "10*" to "10" makes a
    // plain step breakpoint.
    Manage(false, [&](QorBreakpointWindow& window) {
        EXPECT_EQ(Conditions(window), (std::vector<std::string>{"10*", "(1,2)", " Seed "}));
        EXPECT_FALSE(window.RowActive(2)->GetValue());
        window.RowCondition(0)->SetValue("10");
        Press(window, 5100);
        return window.GetReturnCode();
    });
    // Dropping the star moves step 10 from the multiple list to the plain step list.
    EXPECT_FALSE(store.Records()[0].multiple);
    EXPECT_EQ(store.StepList(), (std::vector<int>{10}));
    EXPECT_TRUE(store.MultipleList().empty());
}

TEST_F(BreakpointWindowTest, CancelChangesNothing) {
    store.SetRecords({Record(BreakpointStep, true, 5)});
    // Edits, adds and deletes row 0, then cancels. The changes live only in the dialog's rows, so
    // the record with step 5 must come through untouched.
    Manage(true, [&](QorBreakpointWindow& window) {
        window.RowCondition(0)->SetValue("9");
        Press(window, 999);
        questions.boxAnswers = {wxYES};
        Press(window, window.RowDelete(0)->GetId());
        Press(window, 5101);
        return window.GetReturnCode();
    });
    ASSERT_EQ(store.Records().size(), 1u);
    EXPECT_EQ(store.Records()[0].step, 5);
    EXPECT_EQ(store.StepList(), (std::vector<int>{5}));
}

}  // namespace

namespace {

// Shown by the toolkit itself: OK ends the modal loop with OK.
TEST(BreakpointWindowModal, OkEndsTheModalLoop) {
    // Declared before the window that is built on it, so it is destroyed after it. This test has
    // no fixture and installs no scripted answers, so it uses a valid condition that raises no
    // warning box.
    BreakpointStore store;
    store.SetRecords({Record(BreakpointStep, true, 3)});
    QorBreakpointWindow window(nullptr, store, false);
    // ShowModal blocks, so the input is queued first; the call runs once the modal event loop
    // processes pending events.
    window.CallAfter([&window] {
        window.RowCondition(0)->SetValue("6*");
        Press(window, 5100);
    });
    EXPECT_EQ(window.ShowModal(), 5100);
    EXPECT_FALSE(window.IsShown());
    // Reads the records from the rows directly, as nothing applies them to the store here: "6*"
    // gives step 6 with the multiple flag set.
    ASSERT_EQ(window.RowRecords().size(), 1u);
    EXPECT_TRUE(window.RowRecords()[0].multiple);
    EXPECT_EQ(window.RowRecords()[0].step, 6);
}

}  // namespace

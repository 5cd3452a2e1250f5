// The "Assembly output options" dialog and the choice it returns.
#include "GuiTestSupport.h"
#include "SpaceSaveOptionsDlg.h"

#include <wx/frame.h>

namespace {

// Each test queues a handler in questions.dialogs that plays the user: it gets the dialog,
// inspects or changes it, and returns the id the dialog ends with. The test then calls
// AskAssemblyOutputOptions and checks the choice made from that id and the selected entry. The
// fixture installs its questions before each test and withdraws them afterwards, as the member
// dies with the fixture.
class SpaceSaveOptionsTest : public testing::Test {
protected:
    void SetUp() override { InstallQuestions(&questions); }
    void TearDown() override { InstallQuestions(nullptr); }
    QorScriptedQuestions questions;
};

TEST_F(SpaceSaveOptionsTest, OffersSeedOnlyOrEntireAssembly) {
    bool shown = false;
    questions.dialogs.push_back([&](wxDialog& dialog) {
        shown = true;
        auto* options = dynamic_cast<QorSpaceSaveOptionsDlg*>(&dialog);
        EXPECT_NE(options, nullptr);
        // EXPECT_NE does not leave the handler, so a failed cast must return here before options
        // is used.
        if (!options) return int(wxID_CANCEL);
        EXPECT_EQ(dialog.GetTitle(), "Assembly output options");
        EXPECT_EQ(options->Explanation()->GetLabel(),
                  "Please select whether you want to save just the seed assembly\n"
                  "or the entire assembly as it currently exists.");
        wxRadioBox* box = options->ChoiceBox();
        EXPECT_EQ(box->GetLabel(), "Assembly to save");
        EXPECT_EQ(box->GetCount(), 2u);
        EXPECT_EQ(box->GetString(0), "Seed only");
        EXPECT_EQ(box->GetString(1), "Entire assembly");
        EXPECT_EQ(box->GetColumnCount(), 2u);  // side by side
        EXPECT_EQ(box->GetSelection(), 0);
        EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
        EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
        return int(wxID_OK);
    });
    EXPECT_EQ(AskAssemblyOutputOptions(nullptr), QorAssemblyOutputChoice::SeedOnly);
    // SeedOnly alone would not prove that the handler and its checks ran.
    EXPECT_TRUE(shown);
}

TEST_F(SpaceSaveOptionsTest, MapsHowTheDialogEndsToTheChoice) {
    // The selection counts only with wxID_OK: selection 1 gives EntireAssembly then, but Cancel
    // with wxID_CANCEL or wxID_CLOSE.
    struct Case {
        int selection;
        int endId;
        QorAssemblyOutputChoice expected;
    } cases[] = {
        {0, wxID_OK, QorAssemblyOutputChoice::SeedOnly},
        {1, wxID_OK, QorAssemblyOutputChoice::EntireAssembly},
        {1, wxID_CANCEL, QorAssemblyOutputChoice::Cancel},
        {0, wxID_CANCEL, QorAssemblyOutputChoice::Cancel},
        {1, wxID_CLOSE, QorAssemblyOutputChoice::Cancel},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "parent");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selection << " " << c.endId);
        // Captures c by reference, so it has to run during the call below, within this iteration.
        questions.dialogs.push_back([&](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetParent(), frame);
            static_cast<QorSpaceSaveOptionsDlg&>(dialog).ChoiceBox()->SetSelection(c.selection);
            return c.endId;
        });
        EXPECT_EQ(AskAssemblyOutputOptions(frame), c.expected);
    }
    EXPECT_TRUE(questions.dialogs.empty());
    frame->Destroy();
    // Destroy() defers deleting a top-level window to the event loop.
    PumpEvents(20);
}

TEST_F(SpaceSaveOptionsTest, EnterConfirmsTheChoiceWhileTheChoicesHaveTheKeyboard) {
    questions.dialogs.push_back([](wxDialog& dialog) {
        auto* choices = static_cast<QorSpaceSaveOptionsDlg&>(dialog).ChoiceBox();
        choices->SetSelection(1);
        choices->SetFocus();
        // Starting from cancel, only the handling of Enter can turn the result into OK, and so
        // into EntireAssembly.
        dialog.SetReturnCode(wxID_CANCEL);
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(choices);
        // A wxEVT_CHAR_HOOK event propagates from the focused control up to the dialog.
        choices->ProcessWindowEvent(enter);
        return dialog.GetReturnCode();
    });
    EXPECT_EQ(AskAssemblyOutputOptions(nullptr), QorAssemblyOutputChoice::EntireAssembly);
}

}  // namespace

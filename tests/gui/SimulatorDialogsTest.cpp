// The simulator's dialogs driven through their commands on the running
// program: temperature and temperature program, random seed, custom refresh
// interval, colours, export of assembled points, deleting the stored settings
// and the About variants; and the multi-field text entry dialog on its own.
#include "Environment.h"
#include "PanelBase.h"
#include "ProgramTestSupport.h"
#include "ReLoadAssemblyDialog.h"
#include "SimulatorDialogs.h"
#include "SimulatorIds.h"
#include "TextEntryDialog.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/ffile.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Plays the user's part in dialogs: a test queues handlers in questions.dialogs, issues a menu
// command, and a handler runs while the command has its dialog open, inspects or fills it and
// returns the button id that ends it. Handlers are used up in the order queued, so a command that
// asks again needs one for each opening, all queued before the command. Message boxes are
// collected in questions.boxes, where tests count them and compare their texts. Effects are then
// read back from the tile space, the context, the random generator, the menu or files under
// configHome. The last test builds its dialog directly and needs no running program.
template <typename T>
T* FindChild(wxWindow& parent) {
    // Looks at direct children and not deeper; the first match in child order wins, and a null
    // result means there is none.
    for (wxWindow* child : parent.GetChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// Answers a dialog the way the user would: presses a button of the dialog.
int Press(wxDialog& dialog, int id) {
    // The event goes to the dialog with the button's id, so the dialog's own handler has run by
    // the time the return code is read. A handler that refuses the entry does not end the dialog
    // with that id, which is how the seed test tells refusal from acceptance.
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(event);
    return dialog.GetReturnCode();
}

class SimulatorDialogsTest : public QorProgramTest {
protected:
    // Leaves the program with the example loaded through the normal load command. The file answer
    // is queued before the command that asks for it.
    void Start(const wxString& example = "counter.tdp") {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        PumpEvents(100);
        questions.files.push_back(ExamplePath(example));
        Command(ID_LoadTileAssemblySystem);
        PumpEvents(100);
        // Boxes shown while starting or loading are dropped here, so the counts in the tests cover
        // their own commands.
        questions.boxes.clear();
    }
    QorTileSpace& Space() { return wxGetApp().TileSpace(); }

    // Answers the next temperature question with the text, OK.
    void AnswerTemperature(const wxString& text, wxString* initial = nullptr) {
        // The handler runs later, inside the command, so the text is captured by copy. The pointer
        // is captured as it is: the string behind it must outlive that command.
        questions.dialogs.push_back([text, initial](wxDialog& dialog) {
            // A cast to a reference throws std::bad_cast if another kind of dialog comes up, so a
            // handler cannot quietly answer the wrong one.
            auto& entry = dynamic_cast<wxTextEntryDialog&>(dialog);
            // Read before the new text goes in; afterwards the field would just give back the
            // test's own text.
            if (initial) *initial = entry.GetValue();
            entry.SetValue(text);
            return wxID_OK;
        });
    }
    // Answers the next text entry dialog with the given row texts, OK.
    void AnswerRows(std::vector<wxString> rows, int end = wxID_OK) {
        questions.dialogs.push_back([rows, end](wxDialog& dialog) {
            auto& entry = dynamic_cast<QorTextEntryDialog&>(dialog);
            // Rows are filled from the top. A shorter list leaves the remaining fields as the
            // dialog offered them, and an empty list changes none, which suits a plain cancel. A
            // list longer than the dialog would index past its rows.
            for (size_t i = 0; i < rows.size(); ++i) entry.TextField(i)->SetValue(rows[i]);
            return end;
        });
    }
    std::string ReadFile(const wxString& path) {
        wxFFile file(path, "r");
        wxString text;
        file.ReadAll(&text);
        return text.utf8_string();
    }
};

// ---- Temperature ----------------------------------------------------------------

TEST_F(SimulatorDialogsTest, OneTemperatureIsSetAndEmptiesTheProgram) {
    Start("tempprogram.tdp");
    {
        // The lock covers the direct change and ends with the block, before the command runs on
        // this same thread.
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        // A program that stands at its second entry makes both effects visible: the list must
        // become empty and the position must leave 1.
        Space().SetTemperatureProgram({5, 6}, 1);
    }
    wxString initial;
    AnswerTemperature("3", &initial);
    Command(ID_SetTemperature);
    EXPECT_EQ(initial, "5;6");  // the program is offered for editing
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_EQ(Space().Temperature(), 3);
    EXPECT_TRUE(Space().TemperatureProgram().empty());
    // With no program the position is the largest uint32_t, 4294967295, which cannot be mistaken
    // for the index of a first entry.
    EXPECT_EQ(Space().ProgramPosition(), uint32_t(-1));

    // Without a program the current temperature is offered.
    AnswerTemperature("4;", &initial);  // a final semicolon adds no piece
    Command(ID_SetTemperature);
    EXPECT_EQ(initial, "3");
    EXPECT_TRUE(questions.boxes.empty());
    // "4;" counts as one temperature, so it is set directly; had the semicolon added a second
    // piece, it would have been taken as a program or refused.
    EXPECT_EQ(Space().Temperature(), 4);
    EXPECT_TRUE(Space().TemperatureProgram().empty());
}

TEST_F(SimulatorDialogsTest, SeveralTemperaturesBecomeTheProgramWithoutChangingTheTemperature) {
    Start();
    int before = Space().Temperature();
    // Three pieces take the other path: they are stored as the program with position 0, and the
    // current temperature stays until the program is used.
    AnswerTemperature("2;3;4");
    Command(ID_SetTemperature);
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_EQ(Space().TemperatureProgram(), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(Space().ProgramPosition(), 0u);
    EXPECT_EQ(Space().Temperature(), before);
}

// A temperature below 1, alone or in a program, is refused with the reason,
// and nothing changes (the tile space would refuse it without a word).
TEST_F(SimulatorDialogsTest, TemperaturesBelowOneAreRefusedWithTheReason) {
    Start();
    const int before = Space().Temperature();
    // The box quotes the value refused, not the whole text.
    const struct {
        const char* text;
        const char* refused;
    } cases[] = {{"0", "0"}, {"-1", "-1"}, {"2;0;3", "0"}, {"4;-2", "-2"}};
    // In "2;0;3" the pieces 2 and 3 are acceptable, yet the single 0 refuses the whole text, so
    // none of it may reach the tile space.
    for (const auto& c : cases) {
        const char* text = c.text;
        SCOPED_TRACE(text);
        {
            std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
            // Set anew for each case, so that one case cannot influence the next. Position 1
            // matters: storing a new program puts the position at 0, so even a program rewritten
            // with the same values would show.
            Space().SetTemperatureProgram({7, 8}, 1);
        }
        questions.boxes.clear();
        AnswerTemperature(text);
        Command(ID_SetTemperature);
        // An assertion rather than an expectation, because the next lines index the first box.
        ASSERT_EQ(questions.Captions(), std::vector<std::string>{"Invalid temperature"});
        EXPECT_EQ(questions.boxes[0].text,
                  wxString::Format("Sorry, but '%s' is not a valid temperature value: a temperature (tau) must be at "
                                   "least 1.\nNothing was changed.",
                                   c.refused));
        EXPECT_TRUE(questions.boxes[0].style & wxICON_ERROR);
        EXPECT_EQ(Space().TemperatureProgram(), (std::vector<int32_t>{7, 8}));
        EXPECT_EQ(Space().ProgramPosition(), 1u);
        EXPECT_EQ(Space().Temperature(), before);
    }
}

TEST_F(SimulatorDialogsTest, InvalidTemperatureTextsChangeNothingWithOneBoxPerBadPiece) {
    Start();
    {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        Space().SetTemperatureProgram({7, 8}, 1);
    }
    int before = Space().Temperature();
    // Text is split at semicolons and each bad piece gives a box: "x;;y" has x, an empty piece and
    // y, hence 3. In ";" the final semicolon adds no piece, which leaves one empty piece and one
    // box. Spaces and fractions are refused, and 99999999999 does not fit the 32-bit temperature,
    // whose largest value is 2147483647.
    const struct {
        const char* text;
        size_t boxes;
    } cases[] = {{"2;;3", 1}, {"2;x;3", 1}, {"x;;y", 3}, {"", 1}, {";", 1}, {" 3", 1}, {"3.5", 1}, {"99999999999", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        questions.boxes.clear();
        AnswerTemperature(c.text);
        Command(ID_SetTemperature);
        ASSERT_EQ(questions.boxes.size(), c.boxes);
        for (auto& box : questions.boxes) {
            EXPECT_EQ(box.caption, "Invalid temperature");
            // Here the box quotes the whole text entered, not the bad piece, so the three boxes
            // for "x;;y" read the same. The refusal of values below 1 quotes the piece instead.
            EXPECT_EQ(box.text, wxString::Format("Sorry, but '%s' is not a valid temperature value", c.text));
            EXPECT_TRUE(box.style & wxICON_ERROR);
        }
        EXPECT_EQ(Space().Temperature(), before);
        EXPECT_EQ(Space().TemperatureProgram(), (std::vector<int32_t>{7, 8}));
        EXPECT_EQ(Space().ProgramPosition(), 1u);
    }
}

TEST_F(SimulatorDialogsTest, CancelledTemperatureDialogChangesNothing) {
    Start();
    int before = Space().Temperature();
    questions.dialogs.push_back([](wxDialog& dialog) {
        // 9 would be a valid temperature, so nothing but the cancel keeps it from being set.
        dynamic_cast<wxTextEntryDialog&>(dialog).SetValue("9");
        return wxID_CANCEL;
    });
    Command(ID_SetTemperature);
    EXPECT_EQ(Space().Temperature(), before);
    EXPECT_TRUE(questions.boxes.empty());
}

// ---- Random seed ----------------------------------------------------------------

TEST_F(SimulatorDialogsTest, SeedZeroIsAcceptedAndUsed) {
    Start();
    // A known seed other than 0 shows both that the dialog offers the current seed and that the 0
    // found afterwards came from the field.
    SeedRandom(12345, false);
    wxString shown;
    questions.dialogs.push_back([&shown](wxDialog& dialog) {
        auto& seed = dynamic_cast<QorRandomSeedDialog&>(dialog);
        EXPECT_EQ(seed.GetTitle(), "Random number generator seed");
        shown = seed.SeedField()->GetValue();
        seed.SeedField()->SetValue("0");
        // OK is pressed through the dialog's handler so that the typed text is checked and taken
        // over; the code that results is passed on as the dialog's answer.
        return Press(seed, wxID_OK);
    });
    Command(ID_RandomSeed);
    EXPECT_EQ(shown, "12345");
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_EQ(CurrentSeed(), 0u);
}

TEST_F(SimulatorDialogsTest, TheSeedIsShownAsThePositiveNumberItIsAndEnterConfirms) {
    Start();
    // Above 2147483647, the largest signed 32-bit number: printed as signed, this seed would read
    // -294967296. Confirming it unchanged also checks that the text is read back over the full
    // unsigned range.
    SeedRandom(4000000000u, false);
    questions.dialogs.push_back([](wxDialog& dialog) {
        auto& seed = dynamic_cast<QorRandomSeedDialog&>(dialog);
        EXPECT_EQ(seed.SeedField()->GetValue(), "4000000000");
        // The default item is the button that Enter triggers, so its id shows what Enter does
        // without a simulated key press.
        auto* ok = dynamic_cast<wxButton*>(seed.GetDefaultItem());
        EXPECT_TRUE(ok && ok->GetId() == wxID_OK);
        return Press(seed, wxID_OK);
    });
    Command(ID_RandomSeed);
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_EQ(CurrentSeed(), 4000000000u);
}

TEST_F(SimulatorDialogsTest, SeedFieldRejectsLettersAndEmptyAndKeepsTheDialogOpen) {
    Start();
    SeedRandom(777, false);
    questions.dialogs.push_back([](wxDialog& dialog) {
        auto& seed = dynamic_cast<QorRandomSeedDialog&>(dialog);
        // The four texts are tried in one opening of the dialog, so each refusal must leave it
        // usable for the next. That gives the four boxes counted below.
        for (const char* text : {"abc", "", "12x", "- 5"}) {
            seed.SeedField()->SetValue(text);
            EXPECT_NE(Press(seed, wxID_OK), wxID_OK) << text;
        }
        // The dialog is still open after the last refusal and is left by Cancel, so the seed must
        // still be 777.
        return wxID_CANCEL;
    });
    Command(ID_RandomSeed);
    ASSERT_EQ(questions.boxes.size(), 4u);
    for (auto& box : questions.boxes) {
        EXPECT_EQ(box.caption, "Invalid entry");
        EXPECT_EQ(box.text, "Please enter either 0 or a valid positive integer.");
        EXPECT_TRUE(box.style & wxICON_ERROR);
    }
    EXPECT_EQ(CurrentSeed(), 777u);
}

TEST_F(SimulatorDialogsTest, AutoGenerateSeedsWithTheCurrentTime) {
    Start();
    SeedRandom(5, false);
    // The clock is read before and after the command, because the second may change in between;
    // the generated seed has to lie within these two readings, both included.
    uint32_t before = uint32_t(std::time(nullptr));
    wxString shown;
    questions.dialogs.push_back([&shown](wxDialog& dialog) {
        Press(dialog, QorRandomSeedDialog::ID_AutoGenerate);
        // Read after the button has filled the field and before OK closes the dialog, so it can be
        // compared with the seed that ends up in use.
        shown = dynamic_cast<QorRandomSeedDialog&>(dialog).SeedField()->GetValue();
        return Press(dialog, wxID_OK);
    });
    Command(ID_RandomSeed);
    uint32_t after = uint32_t(std::time(nullptr));
    EXPECT_GE(CurrentSeed(), before);
    EXPECT_LE(CurrentSeed(), after);
    EXPECT_EQ(shown, wxString::Format("%lu", (unsigned long)CurrentSeed()));
}

// ---- Custom refresh interval ----------------------------------------------------

TEST_F(SimulatorDialogsTest, CancelAfterRejectedRatesRestoresThePreviousIntervalAndItsItem) {
    Start();
    wxMenu* menu = frame->AppearanceMenu();
    // The item is checked by hand first, since sending the command alone does not go through the
    // menu that would check it.
    menu->Check(ID_RefreshFirst + 5, true);
    Command(ID_RefreshFirst + 5);  // 10 steps
    ASSERT_EQ(frame->RefreshInterval(), 10);

    menu->Check(ID_RefreshCustom, true);  // as the menu does before the command
    // First of four answers to one command: 0, -3 and x are refused with a box each and the dialog
    // comes again, then the fourth opening is cancelled.
    questions.dialogs.push_back([](wxDialog& dialog) {
        auto& entry = dynamic_cast<QorTextEntryDialog&>(dialog);
        EXPECT_EQ(entry.GetTitle(), "Enter custom refresh rate");
        EXPECT_EQ(entry.RowCount(), 1u);
        EXPECT_EQ(entry.Label(0)->GetLabel(), "Simulation steps/refresh:");
        EXPECT_EQ(entry.GetValue(0), "10");
        entry.TextField(0)->SetValue("0");
        return wxID_OK;
    });
    AnswerRows({"-3"});
    AnswerRows({"x"});
    // 25 would be accepted, so the interval staying at 10 is due to the cancel and not to another
    // refusal.
    AnswerRows({"25"}, wxID_CANCEL);
    Command(ID_RefreshCustom);
    EXPECT_EQ(questions.Captions(), (std::vector<std::string>{"Invalid entry", "Invalid entry", "Invalid entry"}));
    EXPECT_EQ(questions.boxes.front().text, "Please enter a valid number to be used for the refresh rate.");
    EXPECT_EQ(frame->RefreshInterval(), 10);
    // The check mark had already moved to the custom item before the command, so cancelling has to
    // move it back to the item for 10 steps.
    EXPECT_TRUE(menu->IsChecked(ID_RefreshFirst + 5));
    EXPECT_FALSE(menu->IsChecked(ID_RefreshCustom));
}

TEST_F(SimulatorDialogsTest, ValidCustomRateIsSetAndCustomStaysChecked) {
    Start();
    wxMenu* menu = frame->AppearanceMenu();
    menu->Check(ID_RefreshCustom, true);
    // A leading plus sign is accepted as part of the number.
    AnswerRows({"+25"});
    Command(ID_RefreshCustom);
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_EQ(frame->RefreshInterval(), 25);
    EXPECT_TRUE(menu->IsChecked(ID_RefreshCustom));
}

// ---- Colours --------------------------------------------------------------------

struct MarkerCache : QorPaintCache {};

TEST_F(SimulatorDialogsTest, ChosenColoursAreStoredAndPaintCachesDropped) {
    Start();
    QorContext& context = wxGetApp().Context();
    const struct {
        int id;
        // A pointer to member lets one loop read and compare a different colour of the context for
        // each command.
        wxColour QorContext::*field;
    } cases[] = {{ID_BackgroundColour, &QorContext::bgColour},
                 {ID_TileColour, &QorContext::tileColour},
                 {ID_TextColour, &QorContext::textColour}};
    // Replaces the paint cache of each tile type by a recognisable one. It works through a const
    // set, so the caches can change while the tile set itself counts as unchanged.
    auto mark = [](const QorTileTypeSet& set) {
        for (unsigned i = 0; i < set.TileTypeCount(); ++i) set.TileTypeAt(i).paintCache = std::make_shared<MarkerCache>();
    };
    // Whether any tile type still holds the marked (old) cache; a repaint
    // that comes at once may give a tile type a new cache meanwhile.
    auto anyCached = [](const QorTileTypeSet& set) {
        for (unsigned i = 0; i < set.TileTypeCount(); ++i)
            if (dynamic_cast<const MarkerCache*>(set.TileTypeAt(i).paintCache.get())) return true;
        return false;
    };
    // In a set without tile types nothing could be marked, and the later checks for dropped caches
    // would hold without proving anything.
    ASSERT_GT(Space().TileSet().TileTypeCount(), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const wxColour before = context.*c.field;
        // Marked again in each round, because the colour chosen in the round before dropped the
        // markers of both sets.
        mark(Space().TileSet());
        mark(wxGetApp().EditorTileSet());
        // A cancelled chooser changes nothing.
        questions.dialogs.push_back([](wxDialog& dialog) {
            // The colour is changed before the cancel, so the test would notice if the chooser's
            // data were taken over regardless of the answer.
            dynamic_cast<wxColourDialog&>(dialog).GetColourData().SetColour(wxColour(1, 2, 3));
            return wxID_CANCEL;
        });
        Command(c.id);
        EXPECT_EQ(context.*c.field, before);
        EXPECT_TRUE(anyCached(Space().TileSet()));

        // The red part depends on the command's id: ids ending in 31 and 32 would give 41 and 42.
        // A colour stored in another command's field would then not match.
        const wxColour chosen(10 + c.id % 100, 20, 30);
        questions.dialogs.push_back([chosen](wxDialog& dialog) {
            dynamic_cast<wxColourDialog&>(dialog).GetColourData().SetColour(chosen);
            return wxID_OK;
        });
        Command(c.id);
        EXPECT_EQ(context.*c.field, chosen);
        EXPECT_FALSE(anyCached(Space().TileSet()));
        // The editor keeps a tile set of its own, and its caches hold the old colours just as much
        // as those of the simulated system.
        EXPECT_FALSE(anyCached(wxGetApp().EditorTileSet()));
    }
    EXPECT_EQ(frame->MainView()->GetBackgroundColour(), context.bgColour);
    EXPECT_EQ(context.BackgroundColour(), context.bgColour);
}

TEST_F(SimulatorDialogsTest, ColourChooserStartsFromTheCurrentColour) {
    Start();
    // Set directly in the context, without a command, so the chooser can offer it only by reading
    // the context when it opens.
    wxGetApp().Context().tileColour = wxColour(40, 50, 60);
    wxColour offered;
    questions.dialogs.push_back([&offered](wxDialog& dialog) {
        offered = dynamic_cast<wxColourDialog&>(dialog).GetColourData().GetColour();
        return wxID_CANCEL;
    });
    Command(ID_TileColour);
    EXPECT_EQ(offered, wxColour(40, 50, 60));
}

// ---- Export of assembled points -------------------------------------------------

// The counter's seed row: seed_left at (0,0), seed_zero at (1,0)..(5,0),
// seed_right at (6,0).
TEST_F(SimulatorDialogsTest, PointsExportWritesTheSelectedTilesJoinedByCommas) {
    Start();
    // The expected texts below list exactly these seven positions, so another seed row ends the
    // test here.
    ASSERT_EQ(Space().TileCount(), 7);
    const wxString file = configHome + "/points.txt";
    const Location low = Space().MinCorner(), high = Space().MaxCorner();
    const wxString minX = wxString::Format("%d", low.x), maxX = wxString::Format("%d", high.x);
    const wxString minY = wxString::Format("%d", low.y), maxY = wxString::Format("%d", high.y);
    // Names are separated by semicolons, empty pieces are skipped, and no name at all selects
    // every tile. Bounds include both ends: 1 to +5 gives five points. For seed_zero from -1 to 2
    // the result is (1,0),(2,0), since the tile at (0,0) is seed_left. When nothing matches, the
    // file is still written, but empty.
    const struct {
        const char* names;
        wxString minX, maxX;
        const char* expected;
    } cases[] = {
        {"", minX, maxX, "(0,0),(1,0),(2,0),(3,0),(4,0),(5,0),(6,0)"},
        {"seed_right;seed_left", minX, maxX, "(0,0),(6,0)"},
        {";seed_right;;", minX, maxX, "(6,0)"},
        {"", "1", "+5", "(1,0),(2,0),(3,0),(4,0),(5,0)"},
        {"seed_zero", "-1", "2", "(1,0),(2,0)"},
        {"no_such_tile", minX, maxX, ""},
        {"seed_left ", minX, maxX, ""},  // names are not trimmed
    };
    bool firstTime = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        questions.dialogs.push_back([&, c](wxDialog& dialog) {
            auto& entry = dynamic_cast<QorTextEntryDialog&>(dialog);
            EXPECT_EQ(entry.RowCount(), 6u);
            // The path is remembered from one export to the next, while the names and ranges start
            // afresh from the assembly's corners, whatever the last case entered.
            EXPECT_EQ(entry.GetValue(0), firstTime ? wxString() : file);
            EXPECT_EQ(entry.GetValue(1), "");
            EXPECT_EQ(entry.GetValue(2), minX);
            EXPECT_EQ(entry.GetValue(3), maxX);
            EXPECT_EQ(entry.GetValue(4), minY);
            EXPECT_EQ(entry.GetValue(5), maxY);
            // Only the first four rows are filled; the y range stays as offered and so takes in
            // the whole assembly.
            for (auto [row, text] : {std::pair{0, file}, {1, wxString(c.names)}, {2, c.minX}, {3, c.maxX}})
                entry.TextField(row)->SetValue(text);
            return wxID_OK;
        });
        Command(ID_SavePoints);
        firstTime = false;
        EXPECT_TRUE(questions.boxes.empty());
        EXPECT_EQ(ReadFile(file), c.expected);
        // The Output pane says what was saved where.
        PumpEvents(20);
        // Each point has one opening parenthesis, so counting them gives the number of points:
        // "(0,0),(6,0)" makes "2 points", "(6,0)" makes "1 point", and an empty text "0 points".
        const size_t points = c.expected[0] ? wxString(c.expected).Freq('(') : 0;
        EXPECT_TRUE(frame->OutputText()->GetValue().Contains(
            wxString::Format("Saved %zu point%s to '%s'.\n", points, points == 1 ? "" : "s", file)));
    }
}

TEST_F(SimulatorDialogsTest, PointsExportAsksAgainForInvalidBoundsAndKeepsTheTexts) {
    Start();
    const wxString file = configHome + "/points.txt";
    // Rows in order: file, names, lowest and highest x, lowest and highest y. The x stands where
    // the highest x belongs, which is the row corrected in the second opening.
    AnswerRows({file, "", "0", "x", "0", "0"});
    questions.dialogs.push_back([](wxDialog& dialog) {
        auto& entry = dynamic_cast<QorTextEntryDialog&>(dialog);
        EXPECT_EQ(entry.GetValue(3), "x");  // shown again as entered
        entry.TextField(3)->SetValue("3");
        return wxID_OK;
    });
    Command(ID_SavePoints);
    EXPECT_EQ(questions.Captions(), std::vector<std::string>{"Invalid value"});
    EXPECT_EQ(questions.boxes[0].text,
              "At least one of the values specified the the x and y ranges is not a valid number");
    // Only one row was corrected, so this result also shows that the file and the other bounds
    // survived the refusal: x from 0 to 3 at y 0.
    EXPECT_EQ(ReadFile(file), "(0,0),(1,0),(2,0),(3,0)");

    // Cancel after a rejected entry writes nothing.
    wxRemoveFile(file);
    // Empty bounds are refused like any other text that is not a number; they do not mean an open
    // range. The file was removed first, so its absence proves that nothing was written.
    AnswerRows({file, "", "", "", "", ""});
    AnswerRows({}, wxID_CANCEL);
    Command(ID_SavePoints);
    EXPECT_FALSE(wxFileExists(file));
}

TEST_F(SimulatorDialogsTest, PointsExportToAMissingFolderFailsToOpen) {
    Start();
    const wxString file = configHome + "/missing/points.txt";
    questions.dialogs.push_back([file](wxDialog& dialog) {
        // The other rows keep their valid offers, which leaves the missing folder as the one
        // reason to fail.
        dynamic_cast<QorTextEntryDialog&>(dialog).TextField(0)->SetValue(file);
        return wxID_OK;
    });
    Command(ID_SavePoints);
    ASSERT_EQ(questions.Captions(), std::vector<std::string>{"Failed to open file"});
    // The message, then why: the folder does not exist.
    EXPECT_EQ(questions.boxes[0].text.BeforeFirst('\n'), "There was an error opening the specified file: " + file);
    EXPECT_EQ(questions.boxes[0].text.AfterFirst('\n'),
              "The folder '" + configHome + "/missing' does not exist.");
    EXPECT_TRUE(questions.boxes[0].style & wxICON_ERROR);
    EXPECT_FALSE(wxFileExists(file));
    // The export reports the missing folder and does not create it.
    EXPECT_FALSE(wxDirExists(configHome + "/missing"));
}

TEST_F(SimulatorDialogsTest, PointsExportBrowsesForItsFile) {
    Start();
    const wxString file = configHome + "/browsed.txt";
    // Queued ahead for the file chooser that opens while the handler below is still running,
    // nested inside the points dialog.
    questions.files.push_back(file);
    questions.dialogs.push_back([file](wxDialog& dialog) {
        auto& entry = dynamic_cast<QorTextEntryDialog&>(dialog);
        wxButton* browse = nullptr;
        // The button is recognised by its label, and its id is then taken from it, so the test
        // does not depend on a particular id.
        for (wxWindow* child : dialog.GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabel() == "Browse...") browse = button;
        if (!browse) return wxID_CANCEL;
        wxCommandEvent click(wxEVT_BUTTON, browse->GetId());
        click.SetEventObject(browse);
        browse->ProcessWindowEvent(click);
        // The click is handled before ProcessWindowEvent returns, so the chosen path must already
        // be in the field.
        EXPECT_EQ(entry.GetValue(0), file);
        return wxID_OK;
    });
    Command(ID_SavePoints);
    ASSERT_FALSE(questions.fileTitles.empty());
    // The last title belongs to Browse, as Start has already gone through a file question of its
    // own.
    EXPECT_EQ(questions.fileTitles.back(), "Save the points to...");
    EXPECT_TRUE(wxFileExists(file));
}

TEST_F(SimulatorDialogsTest, EnterConfirmsTheAbandonQuestions) {
    Start();
    QorReLoadAssemblyDialog plain(frame);
    QorReLoadAssemblyDialogEx withSeed(frame);
    // The two dialogs are of different types, so they are cast to their common base for one loop.
    // They are built but not shown; the default button is already set by their constructors.
    for (wxDialog* dialog : {static_cast<wxDialog*>(&plain), static_cast<wxDialog*>(&withSeed)}) {
        auto* ok = dynamic_cast<wxButton*>(dialog->GetDefaultItem());
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetId(), wxID_OK);
    }
}

// ---- Stored settings and About --------------------------------------------------

TEST_F(SimulatorDialogsTest, DeleteSettingsRemovesTheStoreOnlyAfterYes) {
    Start();
    const wxString store = configHome + "/Qor/Qor.conf";
    // The store is written by the test itself, so it surely exists and its later absence is the
    // command's doing.
    wxFileName::Mkdir(configHome + "/Qor", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    {
        wxFFile file(store, "w");
        file.Write("debugMsgs=1\n");
    }
    questions.boxAnswers.push_back(wxNO);
    Command(ID_DeleteSettings);
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_EQ(questions.boxes[0].caption, "Confirm delete settings");
    EXPECT_EQ(questions.boxes[0].text, "Are you sure you want to delete all saved user settings?");
    // The mask picks out the button flags: Yes and No must be offered, without Cancel.
    EXPECT_EQ(questions.boxes[0].style & (wxYES_NO | wxCANCEL), wxYES_NO);
    EXPECT_TRUE(wxFileExists(store));

    questions.boxAnswers.push_back(wxYES);
    Command(ID_DeleteSettings);
    EXPECT_FALSE(wxFileExists(store));
}

TEST_F(SimulatorDialogsTest, AboutVariantsHaveTheirTitlesAndLinks) {
    Start();
    const struct {
        int id;
        const char* title;
        const char* link;
    } cases[] = {{ID_AboutQor, "Vel Qor", nullptr},
                 {ID_AboutLab, "The Ostrel", "help:index.html"},
                 {ID_AboutTileAssembly, "About Tile Assembly...", "https://en.wikipedia.org/wiki/DNA_nanotechnology"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The checks sit inside the handler. If the command opened no dialog they would not run at
        // all, and this flag is what makes that case fail.
        bool asked = false;
        questions.dialogs.push_back([&](wxDialog& dialog) {
            asked = true;
            EXPECT_NE(dynamic_cast<QorAboutDialog*>(&dialog), nullptr);
            EXPECT_EQ(dialog.GetTitle(), c.title);
            EXPECT_EQ(dialog.GetParent(), frame);
            auto* link = FindChild<wxHyperlinkCtrl>(dialog);
            // No placeholder addresses, and the program's version.
            for (wxWindow* child : dialog.GetChildren()) {
                if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                    EXPECT_FALSE(text->GetLabel().Contains("example.")) << text->GetLabel();
                    // For this variant the check applies to each static text that is a direct
                    // child, so another one without the version would fail the test.
                    if (c.id == ID_AboutQor) {
                        EXPECT_TRUE(text->GetLabel().Contains("version 2.0"));
                    }
                }
            }
            // A null link in the table means the dialog must have no link control; otherwise the
            // control must exist before its address is compared.
            if (c.link) {
                EXPECT_TRUE(link && link->GetURL() == c.link);
            } else {
                EXPECT_EQ(link, nullptr);
            }
            return wxID_OK;
        });
        Command(c.id);
        EXPECT_TRUE(asked);
    }
}

// ---- Text entry dialog ----------------------------------------------------------

TEST(QorTextEntryDialogTest, RowsInOrderWithInitialTextsAndEmptyBeyondTheLast) {
    // Each row is given as label, initial text and field width. The widths differ, 80 and 40, so
    // that the order of sizes below can be told.
    QorTextEntryDialog dialog(nullptr, "Title", "Message", {{"First:", "one", 80}, {"Second:", "two", 40}},
                              wxOK | wxCANCEL | wxCENTRE);
    EXPECT_EQ(dialog.GetTitle(), "Title");
    ASSERT_EQ(dialog.RowCount(), 2u);
    EXPECT_EQ(dialog.Label(0)->GetLabel(), "First:");
    EXPECT_EQ(dialog.Label(1)->GetLabel(), "Second:");
    EXPECT_EQ(dialog.GetValue(0), "one");
    EXPECT_EQ(dialog.GetValue(1), "two");
    // Index 2 is one past the last row: GetValue answers with an empty text there. TextField and
    // Label are used here with existing rows only.
    EXPECT_EQ(dialog.GetValue(2), "");
    // The first row comes above the second, and the fields take their widths.
    EXPECT_LT(dialog.TextField(0)->GetPosition().y, dialog.TextField(1)->GetPosition().y);
    EXPECT_GE(dialog.TextField(0)->GetSize().x, dialog.TextField(1)->GetSize().x);
    EXPECT_TRUE(dialog.TextField(0)->HasFlag(wxTE_RIGHT));
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
    dialog.TextField(1)->SetValue("typed");
    // The value comes from the field as it is now, not from the initial text "two".
    EXPECT_EQ(dialog.GetValue(1), "typed");
}

}  // namespace

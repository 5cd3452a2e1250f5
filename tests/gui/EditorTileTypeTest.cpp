// The tile type definition window (apply with its name and equivalence
// checks, cancel, strength choices, concentration) and the tile image export
// (formats, pixels as the painter draws them, names that would leave the
// folder, failures).
#include "EditorTestSupport.h"
#include "ShortText.h"
#include "TileImageExport.h"
#include "TilePainter.h"

#include <wx/dcmemory.h>
#include <wx/dir.h>

namespace {

// The two outcomes of Apply on a changed name: a name held by another tile type stops the whole
// step, leaving the set and its unsaved flag alone, while a free name is written to the same
// index, so the order a, b, c is kept.
TEST_F(EditorTest, ApplyRefusesATakenNameAndKeepsThePositionOfARename) {
    LoadTileSet(SmallSet());
    Click(0);
    Window()->NameField()->SetValue("b");
    Window()->Apply();
    EXPECT_EQ(questions.boxes.back().caption, "Invalid tile name");
    EXPECT_EQ(questions.boxes.back().text, "A tile with the name 'b' already exists.  Please enter a unique name.");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(Set().unsavedChanges);

    // The refusal leaves tile type 0 open in the window, so a second name can be typed and applied
    // without another click.
    Window()->NameField()->SetValue("renamed");
    Window()->Apply();
    EXPECT_EQ(Names(), (std::vector<std::string>{"renamed", "b", "c"}));
    EXPECT_TRUE(Set().unsavedChanges && Set().changedSinceTransfer);
    // Undo goes through the editor's own command, so this also shows that Apply recorded a step
    // that can be taken back.
    Editor(wxID_UNDO);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));

    // Typing and Cancel bring the stored tile type back.
    Click(1);
    // Setting the field sends a text event, which brings the working copy up to date at once. The
    // set itself changes only on Apply, and that is why Cancel can still return to "b".
    Window()->NameField()->SetValue("typed");
    EXPECT_EQ(Window()->WorkingCopy()->name, "typed");
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    Window()->ProcessWindowEvent(cancel);
    EXPECT_EQ(Window()->NameField()->GetValue(), "b");
}

// Unlike a taken name, an equivalent tile type only causes a warning: the box appears, and the
// edited glues are stored all the same.
TEST_F(EditorTest, ApplyWarnsAboutAnEquivalentTileTypeAndKeepsTheChange) {
    LoadTileSet(SmallSet());
    Click(1);  // b: South 1:x; give it c's glues
    // The choices start at 0, so with this set the selection index is the strength: index 2 means
    // strength 2. Together with the labels below, b becomes S 2:y, W 2:y, the same glues as c.
    Window()->StrengthField(South)->Choice()->SetSelection(2);
    Window()->GlueLabelList(South)->SetValue("y");
    Window()->StrengthField(West)->Choice()->SetSelection(2);
    Window()->GlueLabelList(West)->SetValue("y");
    // Selecting an entry of a choice from code sends no event, so the window is told by hand to
    // read its controls before Apply.
    Window()->OnControlChanged();
    wxCommandEvent apply(wxEVT_BUTTON, wxID_APPLY);
    Window()->ProcessWindowEvent(apply);
    EXPECT_EQ(questions.boxes.back().caption, "Equivalent tiletype already exists");
    EXPECT_TRUE(questions.boxes.back().text.StartsWith("The tile type named 'c' is functionally equivalent"));
    EXPECT_EQ(Set().TileTypeAt(1).glues[West].label, "y");
    EXPECT_EQ(Set().TileTypeAt(1).glues[South].strength, 2);
}

TEST_F(EditorTest, StrengthChoicesConcentrationAndTheConcentrationRow) {
    LoadTileSet(SmallSet() + TileBlock("strong", "", {3, 0, 0, 0}, {"s", "", "", ""}));
    // Temperature 2, a glue of strength 3: 0 to 3.
    EXPECT_EQ(Window()->StrengthChoices().size(), 4u);
    // The list runs from 0 to the larger of the temperature and the largest glue strength: max(2,
    // 3) = 3, which makes four entries.
    EXPECT_EQ(Window()->StrengthChoices().Last(), "3");
    EXPECT_FALSE(Window()->ConcentrationRowShown());
    App().SetConcentrationMode(true);
    EXPECT_TRUE(Window()->ConcentrationRowShown());
    Click(0);
    Window()->ConcentrationField()->SetValue("12x");
    // Text with trailing letters is not read up to the first bad character: "12x" does not give
    // 12, and the working copy holds 1. A minus sign is accepted, as -7 shows below.
    EXPECT_EQ(Window()->WorkingCopy()->concentration, 1);
    Window()->ConcentrationField()->SetValue("-7");
    EXPECT_EQ(Window()->WorkingCopy()->concentration, -7);
    // A temperature above every glue widens the choices.
    App().SetTemperature(5);
    // The choices are checked after pending events have run. Temperature 5 now exceeds the
    // strongest glue, 3, so the list runs from 0 to 5, six entries.
    PumpEvents(20);
    EXPECT_EQ(Window()->StrengthChoices().size(), 6u);
    // Widening the list must not lose the selection of the tile type being shown.
    EXPECT_EQ(Window()->StrengthField(North)->GetStrength(), 1);  // still a's strength
}

// The kind of strength control depends on the largest strength in play. The cases sit exactly on
// the limit, one above it and far above it.
TEST_F(EditorTest, AStrengthBeyondTheLargestChoiceIsEditedInANumberField) {
    // Temperature 2; the East glue of a sets the largest strength.
    struct Case {
        int strength;
        bool choice;
    } cases[] = {{QorStrengthField::kLargestChoice, true},
                 {QorStrengthField::kLargestChoice + 1, false},
                 {50000000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        LoadTileSet(TileBlock("a", "", {1, c.strength, 0, 0}, {"n", "e", "", ""}) +
                    TileBlock("b", "", {0, 0, 0, 1}, {"", "", "", "e"}));
        Window()->ShowTileType(0, true);
        Window()->EnableEditing(true);
        QorStrengthField* east = Window()->StrengthField(East);
        EXPECT_EQ(east->IsChoice(), c.choice);
        // The switch covers the sides together: North has strength 1, yet it turns into a number
        // field as soon as East passes the limit.
        EXPECT_EQ(Window()->StrengthField(North)->IsChoice(), c.choice);
        EXPECT_EQ(east->GetStrength(), c.strength);
        // Strengths 0 to n need n + 1 entries. With number fields the list is empty, so a strength
        // of 50000000 never builds a list of that length.
        EXPECT_EQ(Window()->StrengthChoices().size(), c.choice ? size_t(c.strength) + 1 : 0u);
    }
    // Typed strengths are read as whole numbers.
    Window()->StrengthField(North)->NumberField()->SetValue("70");
    EXPECT_EQ(Window()->WorkingCopy()->glues[North].strength, 70);
    Window()->StrengthField(South)->NumberField()->SetValue("3");
    // The last case left the window with number fields. Apply stores both typed strengths, and
    // East, which was not touched, must come through unchanged.
    Window()->Apply();
    EXPECT_EQ(Set().TileTypeAt(0).glues[North].strength, 70);
    EXPECT_EQ(Set().TileTypeAt(0).glues[East].strength, 50000000);
    EXPECT_EQ(Set().TileTypeAt(0).glues[South].strength, 3);
}

TEST_F(EditorTest, ANumberFieldShowsEveryStrengthAndApplyRefusesAnUnreadableOne) {
    // The West glue holds -3; East's 65 makes the strengths number fields.
    LoadTileSet(TileBlock("a", "", {1, 65, 0, -3}, {"n", "e", "", "w"}) +
                TileBlock("b", "", {0, 0, 0, 1}, {"", "", "", "e"}));
    Window()->ShowTileType(0, true);
    Window()->EnableEditing(true);
    ASSERT_FALSE(Window()->StrengthField(West)->IsChoice());
    EXPECT_EQ(Window()->StrengthField(West)->NumberField()->GetValue(), "-3");
    struct Case {
        const char* typed;  // into the South field
        // Here -1 is a marker for refusal, so it cannot serve as an expected strength. Blanks
        // around a number are accepted, but an empty field, trailing letters and a value too large
        // for a 32-bit int are refused.
        int stored;         // South's strength after Apply; -1: refused
    } cases[] = {{"", -1}, {"-3", -3}, {"7x", -1}, {" 70", 70}, {"2 ", 2}, {"99999999999", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Showing the tile type again replaces text refused in the previous case with the stored
        // strength, so each case starts from the set.
        Window()->ShowTileType(0, true);
        // The recorded boxes pile up over the cases, so each case compares with the count before
        // its own Apply.
        const size_t boxes = questions.boxes.size();
        const bool unsaved = Set().unsavedChanges;
        // The cases build on one another: "-3" stores -3, so the refused "7x" must leave -3 rather
        // than the 0 from the file. In the same way "99999999999" must leave the 2 stored just
        // before it.
        const int before = Set().TileTypeAt(0).glues[South].strength;
        Window()->StrengthField(South)->NumberField()->SetValue(c.typed);
        Window()->Apply();
        EXPECT_EQ(Set().TileTypeAt(0).glues[West].strength, -3);
        if (c.stored == -1) {
            ASSERT_EQ(questions.boxes.size(), boxes + 1);
            EXPECT_EQ(questions.boxes.back().caption, "Invalid strength");
            EXPECT_EQ(questions.boxes.back().text,
                      "The South glue's strength is not a whole number.  Please enter one.");
            EXPECT_EQ(Set().TileTypeAt(0).glues[South].strength, before);
            // Earlier cases have already changed the set, so the flag is compared with its value
            // before Apply and not with false.
            EXPECT_EQ(Set().unsavedChanges, unsaved);
        } else {
            EXPECT_EQ(questions.boxes.size(), boxes);
            EXPECT_EQ(Set().TileTypeAt(0).glues[South].strength, c.stored);
            // After a successful Apply the field shows the number as stored, without the blanks: "
            // 70" becomes "70".
            EXPECT_EQ(Window()->StrengthField(South)->NumberField()->GetValue(), wxString::Format("%d", c.stored));
        }
    }
    // A set whose largest strength is 3 brings the choices back; -3 stays.
    LoadTileSet(TileBlock("a", "", {1, 3, 0, -3}, {"n", "e", "", "w"}) +
                TileBlock("b", "", {0, 0, 0, 1}, {"", "", "", "e"}));
    Window()->ShowTileType(0, true);
    Window()->EnableEditing(true);
    // Only large strengths call for number fields. West's -3 does not, although it has no entry in
    // a list from 0 to 3.
    EXPECT_TRUE(Window()->StrengthField(West)->IsChoice());
    EXPECT_EQ(Window()->StrengthField(East)->GetStrength(), 3);
    // The field must report -3 even though no choice stands for it. Otherwise the Apply below,
    // which changes just a label, would overwrite West's strength.
    EXPECT_EQ(Window()->StrengthField(West)->GetStrength(), -3);
    Window()->GlueLabelList(North)->SetValue("m");
    Window()->Apply();
    EXPECT_EQ(Set().TileTypeAt(0).glues[North].label, "m");
    EXPECT_EQ(Set().TileTypeAt(0).glues[West].strength, -3);
    EXPECT_EQ(Set().TileTypeAt(0).glues[East].strength, 3);
}

TEST_F(EditorTest, ALongNameIsShownShortenedAndKeptWhole) {
    // 1 + 100000 + 3 characters. The distinct start and end make a cut at either side visible in
    // the comparison.
    const std::string longName = "L" + std::string(100000, 'n') + "end";
    LoadTileSet(TileBlock(longName, "", {1, 0, 0, 0}, {"n", "", "", ""}) +
                TileBlock("b", "", {0, 0, 1, 0}, {"", "", "n", ""}));
    Window()->ShowTileType(0, true);
    Window()->EnableEditing(true);
    EXPECT_EQ(Window()->NameField()->GetValue(), QorShortText(longName));
    // The field holds only the shortened text, so editing it would replace the real name with the
    // short form. The whole name stays in the working copy.
    EXPECT_FALSE(Window()->NameField()->IsEditable());
    EXPECT_TRUE(Window()->WorkingCopy()->name == longName);
    // Other edits keep the whole name.
    Window()->GlueLabelList(North)->SetValue("m");
    Window()->Apply();
    EXPECT_TRUE(Set().TileTypeAt(0).name == longName);
    EXPECT_EQ(Set().TileTypeAt(0).glues[North].label, "m");
    // A shorter name is shown whole and can be edited, even when lists
    // show it shortened.
    Window()->ShowTileType(1, true);
    EXPECT_EQ(Window()->NameField()->GetValue(), "b");
    EXPECT_TRUE(Window()->NameField()->IsEditable());
    const std::string name100 = std::string(50, 'x') + std::string(50, 'y');
    Window()->NameField()->SetValue(wxString::FromUTF8(name100));
    Window()->Apply();
    ASSERT_TRUE(Set().TileTypeAt(1).name == name100);
    Window()->ShowTileType(1, true);
    EXPECT_EQ(Window()->NameField()->GetValue(), wxString::FromUTF8(name100));
    EXPECT_TRUE(Window()->NameField()->IsEditable());
}

// The label lists hold the first 1000 labels, long ones shortened; choosing
// a shortened entry gives the whole label, and any label can still be typed.
TEST_F(EditorTest, LabelListsAreBoundedAndShowLongLabelsShortened) {
    const std::string longLabel = "G" + std::string(5000, 'g') + "end";
    const std::string longName = "N" + std::string(5000, 'n') + "end";
    std::string text = TileBlock(longName, "", {1, 0, 0, 0}, {longLabel.c_str(), "", "", ""});
    // The long-named tile type takes index 0, so "t0" is at index 1 and the set counts 1 + 1200
    // types. Their 1200 different labels exceed the 1000 that the list takes.
    for (int i = 0; i < 1200; ++i)
        text += TileBlock("t" + std::to_string(i), "L" + std::to_string(i), {0, 0, 1, 0}, {"", "", "s", ""});
    LoadTileSet(text);
    ASSERT_EQ(Set().TileTypeCount(), 1201u);
    App().Context().enhancementsEnabled = 1;
    // The flag above is set directly in the context, so the lists are rebuilt by hand before they
    // are counted.
    Window()->RefreshLists();
    EXPECT_EQ(Window()->LabelList()->GetCount(), 1000u);
    wxComboBox* north = Window()->GlueLabelList(North);
    const int entry = north->FindString(QorShortText(longLabel), true);
    ASSERT_NE(entry, wxNOT_FOUND);
    for (unsigned i = 0; i < north->GetCount(); ++i) EXPECT_LE(north->GetString(i).length(), kShownTextLimit);

    Window()->ShowTileType(1, true);
    Window()->EnableEditing(true);
    // Selecting from code sends no event, so the one a user's choice would send is built below,
    // with the entry's index in it.
    north->SetSelection(entry);
    wxCommandEvent chosen(wxEVT_COMBOBOX, north->GetId());
    chosen.SetEventObject(north);
    chosen.SetInt(entry);
    north->ProcessWindowEvent(chosen);
    // The entry shows a shortened label, but the working copy must get all 5004 characters.
    EXPECT_TRUE(Window()->WorkingCopy()->glues[North].label == longLabel);
    // The glues of the first tile type: Apply warns about it, by a short name.
    Window()->StrengthField(North)->Choice()->SetSelection(1);
    // Tile type 0 has just one glue, North 1 with the long label. Clearing South's strength and
    // label makes t0 its equal, which brings up the warning checked at the end.
    Window()->StrengthField(South)->Choice()->SetSelection(0);
    Window()->GlueLabelList(South)->SetValue("");
    Window()->LabelList()->SetValue("L1100");  // beyond the list
    Window()->Apply();
    EXPECT_TRUE(Set().TileTypeAt(1).glues[North].label == longLabel);
    EXPECT_EQ(Set().TileTypeAt(1).label, "L1100");
    // The warning about an equivalent tile type names it shortened.
    ASSERT_FALSE(questions.boxes.empty());
    EXPECT_EQ(questions.boxes.back().caption, "Equivalent tiletype already exists");
    EXPECT_TRUE(questions.boxes.back().text.StartsWith("The tile type named '" + QorShortText(longName) + "' is"));
}

TEST_F(EditorTest, DisplayTogglesFlipTheEditorMask) {
    Editor(ID_EdShowGlues);
    // The command flips one bit: 15 ^ 4 = 11, and a second flip gives 15 again. The test relies on
    // the mask starting at 15.
    EXPECT_EQ(App().Context().editorDisplayMask, 15 ^ 4);
    Editor(ID_EdShowGlues);
    EXPECT_EQ(App().Context().editorDisplayMask, 15);
}

// ---- Image export ---------------------------------------------------------------------------

class EditorExportTest : public EditorTest {
protected:
    // The face the painter draws for the editor, as an image.
    wxImage PainterImage(const QorTileType& tileType) {
        wxBitmap bitmap(TileUnitSize, TileUnitSize);
        {
            // The inner block ends the memory DC's life, which releases the bitmap before it is
            // converted to an image.
            wxMemoryDC dc(bitmap);
            // The editor's current display mask is used, so the expected picture follows the same
            // display settings as the editor.
            DrawTile(tileType, &dc, 0, 0, TileUnitSize, App().Context().editorDisplayMask);
        }
        return bitmap.ConvertToImage();
    }
    // Runs the export command with the dialog answered: folder, format item.
    void Export(const wxString& target, int item, int size = 0) {
        // The answer is queued before the command runs, because the command opens the dialog and
        // waits for its result. The cast relies on the image dialog being the next one opened.
        questions.dialogs.push_back([target, item, size](wxDialog& dialog) {
            auto& images = static_cast<QorTileImageDialog&>(dialog);
            images.PathField()->SetValue(target);
            // Size 0 leaves the dialog's own value in place, which gives images of 100 by 100
            // pixels in the tests below.
            if (size > 0) images.SizeField()->SetValue(size);
            images.TypeRadio()->SetSelection(item);
            // The OK event runs the dialog's own handler, and the return code that it sets is
            // passed back as the dialog's result.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            images.ProcessWindowEvent(ok);
            return images.GetReturnCode();
        });
        Editor(ID_EdSaveImages);
        PumpEvents(50);
    }
};

TEST_F(EditorExportTest, EveryFormatWritesOneFilePerTileTypeAsThePainterDrawsIt) {
    LoadTileSet(SmallSet());
    struct Case {
        // The index in the dialog's format list. These eight cases and items 2 and 9 further down
        // cover 0 to 9.
        int item;
        const char* extension;
        // GIF gets some room as well, since it holds at most 256 colours. The other formats must
        // match exactly.
        int tolerance;  // JPEG is lossy
    } cases[] = {{6, "png", 0}, {0, "bmp", 0}, {4, "jpg", 40}, {5, "tif", 0}, {8, "pnm", 0}, {1, "gif", 24},
                 {3, "xpm", 0}, {7, "pcx", 0}};
    wxImage expected = PainterImage(Set().TileTypeAt(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        // A folder for each format keeps one format's files from satisfying the checks of another.
        wxString target = folder + "/images-" + c.extension;
        Export(target, c.item);
        EXPECT_TRUE(Output().Contains(
            wxString::Format("Successfully output images of 3 tile types to directory '%s'\n", target)));
        wxImage written;
        ASSERT_TRUE(written.LoadFile(target + "/a." + c.extension));
        ASSERT_EQ(written.GetSize(), wxSize(100, 100));
        EXPECT_TRUE(wxFileExists(target + "/c." + c.extension));
        int worst = 0;
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3) {
                // The largest difference in a single channel over every third pixel both ways, 34
                // * 34 = 1156 points. Comparing red and blue separately would show the two being
                // swapped.
                worst = std::max(worst, std::abs(written.GetRed(x, y) - expected.GetRed(x, y)));
                worst = std::max(worst, std::abs(written.GetBlue(x, y) - expected.GetBlue(x, y)));
            }
        EXPECT_LE(worst, c.tolerance);
    }
    // The two formats the toolkit does not write as pictures.
    Export(folder + "/xbm", 2);
    wxString bits;
    ASSERT_TRUE(wxFFile(folder + "/xbm/a.xbm").ReadAll(&bits));
    EXPECT_TRUE(bits.StartsWith("#define a_width 100\n#define a_height 100\n"));
    // A row of 100 one-bit pixels takes 13 bytes, the last one partly filled, so 100 rows give
    // 1300 bytes with one "x" each. The count works because neither the tile's name "a" nor the
    // header text adds an "x".
    EXPECT_EQ(bits.Freq('x'), 100 * 13);  // "0x..": 13 bytes a row
    Export(folder + "/svg", 9);
    wxString svg;
    wxFFile(folder + "/svg/b.svg").ReadAll(&svg);
    EXPECT_TRUE(svg.Contains("<svg") && svg.Contains("width=\"100"));

    // The size the dialog's text speaks of is chosen there.
    Export(folder + "/small", 6, 40);
    wxImage small(folder + "/small/a.png");
    ASSERT_TRUE(small.IsOk());
    EXPECT_EQ(small.GetSize(), wxSize(40, 40));
    Export(folder + "/svg200", 9, 200);
    wxFFile(folder + "/svg200/b.svg").ReadAll(&svg);
    // The chosen size reaches the vector format too, as the extent of its drawing area.
    EXPECT_TRUE(svg.Contains("viewBox=\"0 0 200 200\""));
}

TEST_F(EditorExportTest, NamesThatWouldLeaveTheFolderAreRefusedAndNothingIsWrittenOutside) {
    std::string hostile = TileBlock("../escaped", "", {0, 0, 0, 0}, {"", "", "", ""}) +
                          TileBlock("sub/inner", "", {0, 0, 0, 0}, {"", "", "", ""}) +
                          TileBlock("..", "", {0, 0, 0, 0}, {"", "", "", ""}) +
                          TileBlock("fine", "", {0, 0, 0, 0}, {"", "", "", ""});
    LoadTileSet(hostile);
    // The loader accepts all four names, so it is the export that has to turn three of them away.
    ASSERT_EQ(Set().TileTypeCount(), 4u);
    wxString target = folder + "/out";
    Export(target, 6);
    // One box, one message per refused name, no success message.
    EXPECT_EQ(questions.Captions(), std::vector<std::string>{"Error saving images"});
    EXPECT_TRUE(Output().Contains("Failed to save image of tiletype '../escaped' to file '"));
    EXPECT_TRUE(Output().Contains("Failed to save image of tiletype 'sub/inner' to file '"));
    EXPECT_TRUE(Output().Contains("Failed to save image of tiletype '..' to file '"));
    EXPECT_FALSE(Output().Contains("Successfully"));
    // From the folder "out", "../escaped" would lead to this path, one level up.
    EXPECT_FALSE(wxFileExists(folder + "/escaped.png"));
    EXPECT_FALSE(wxDirExists(target + "/sub"));
    wxArrayString files;
    // The search starts at the test's folder and goes through its subfolders, so a stray picture
    // beside or below "out" would raise the count above one.
    wxDir::GetAllFiles(folder, &files, "*.png");
    EXPECT_EQ(files.size(), 1u);
    EXPECT_TRUE(wxFileExists(target + "/fine.png"));
}

TEST_F(EditorExportTest, AFolderThatCannotBeCreatedWritesNothing) {
    LoadTileSet(SmallSet());
    // The parent "missing" does not exist either, so making the target would take two levels.
    Export(folder + "/missing/deeper", 6);  // one level only
    EXPECT_EQ(questions.Captions(), std::vector<std::string>{"Error saving image files"});
    EXPECT_TRUE(Output().Contains(
        wxString::Format("Failed to create directory '%s', so images could not be saved\n", folder + "/missing/deeper")));
    // The failed attempt must not leave even the first level behind.
    EXPECT_FALSE(wxDirExists(folder + "/missing"));
}

}  // namespace

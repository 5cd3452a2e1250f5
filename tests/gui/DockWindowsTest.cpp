// The dockable side windows: the Tile Type window on a small tile space, the
// docking manager's pane closing, and the Messages notebook.
#include "AuiManager.h"
#include "CellValueWin.h"
#include "FakeViewHost.h"
#include "GuiTestSupport.h"
#include "NotebookWin.h"
#include "ShortText.h"
#include "TilePanel.h"

#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace {

// One side of a tile in a test's table. Which side it is comes from its position in the list given
// to MakeTileType: North, East, South, West, then Up and Down.
struct GlueSpec {
    int strength;
    const char* label;
};

// Builds a two-dimensional tile type from a short list of glues. Sides beyond the end of the list
// keep the glues the constructor gave them, and the list must not be longer than the tile type has
// sides. A three-dimensional tile needs its dimension set afterwards, as the "cube" tile type
// does.
QorTileType MakeTileType(const std::string& name, const std::string& label, std::vector<GlueSpec> glues,
                         int concentration = 1) {
    QorTileType tileType(QorDimension::Two);
    tileType.name = name;
    tileType.label = label;
    tileType.concentration = concentration;
    for (size_t d = 0; d < glues.size(); ++d) tileType.glues[d] = Glue{glues[d].strength, glues[d].label};
    return tileType;
}

// Reads the entries of the drop-down list, not the text shown in its edit field. The two can
// differ: a marker can be shown while the list is empty.
std::vector<std::string> ListItems(wxComboBox* list) {
    std::vector<std::string> items;
    for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i).utf8_string());
    return items;
}

// Sends the button's event through its own handler, from which it propagates up to the window.
// Processing is synchronous, so results can be checked as soon as this returns. The ASSERT ends
// just this helper; a test goes on after a missing button, with the failure recorded.
void Click(wxWindow* window, int buttonId) {
    wxWindow* button = window->FindWindow(buttonId);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, buttonId);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// A 2-D space with a seed tile at (0, 0) whose east glue binds "arm" alone
// at temperature 2, so the only frontier location is (1, 0).
class TileTypeWindowTest : public testing::Test {
protected:
    // The questions are installed before any window exists, so a box raised while the window is
    // built would be recorded too. The tile types and the seed are in place before the window is
    // created, which lets the first test check the list without calling Refill.
    void SetUp() override {
        InstallQuestions(&questions);
        host = new QorFakeViewHost;
        QorTileTypeSet& set = host->space->TileSet();
        // The glues are North, East, South and West in turn. Strength 2 with label "e" on the East
        // side meets the same glue on the West side of "arm", which is enough for temperature 2.
        set.AddTileType(MakeTileType("seed", "S", {{1, "n1"}, {2, "e"}, {0, ""}, {3, "w x"}}, 4), true);
        set.AddTileType(MakeTileType("arm", "a", {{0, ""}, {0, ""}, {0, ""}, {2, "e"}}), true);
        // "Arm", "_x" and "Zed" have no glues and serve the list order: they differ from "arm" in
        // case or start with a character whose code lies between the two cases.
        set.AddTileType(MakeTileType("Arm", "A", {}), true);
        set.AddTileType(MakeTileType("_x", "", {}), true);
        set.AddTileType(MakeTileType("Zed", "", {}), true);
        host->space->AddTile(Location(0, 0, 0), set.TileTypeByName("seed"));
        window = new Qor3DCellValueWin(host, host);
    }
    // Destroy may put off the deletion of the window, so events are pumped while the scripted
    // questions are still installed. One test calls this in the middle of its body, so it must
    // leave the fixture ready for another SetUp.
    void TearDown() override {
        host->Destroy();
        PumpEvents(20);
        InstallQuestions(nullptr);
    }
    // Gives an empty string where there is no tile, so a test can compare with "" instead of
    // handling a null pointer.
    std::string TileNameAt(int x, int y) {
        const QorTileType* tile = host->space->TileAt(Location(x, y, 0));
        return tile ? tile->name : std::string();
    }
    // Each SetValue raises its own text event, so the window also sees the states in between:
    // going from "500", "0", "0" to "1", "zero", "0" passes through the valid 1, 0, 0. Check
    // results after all three fields are set.
    void Type(const wxString& x, const wxString& y, const wxString& z) {
        window->CoordinateField(0)->SetValue(x);
        window->CoordinateField(1)->SetValue(y);
        window->CoordinateField(2)->SetValue(z);
    }
    // The captions stand in the order of QorCellRow, and the array must have an entry for each
    // row. The two empty strings at the end are the Order and Origin rows, which have no caption
    // of their own. Up and Down are compared by text even when a two-dimensional space hides them.
    void ExpectBareRows() {
        const char* bare[] = {"Label:", "North:", "East:", "South:", "West:", "Up:", "Down:", "Concentration: ", "", ""};
        for (int row = 0; row < QorCellRowCount; ++row)
            EXPECT_EQ(window->RowText(QorCellRow(row)).utf8_string(), bare[row]) << "row " << row;
    }

    // Belongs to the fixture, so a setting that one test changes, such as the dimension, does not
    // reach the next test. It is declared first and therefore outlives the other members.
    QorContext context;
    QorScriptedQuestions questions;
    // Not deleted by the fixture: TearDown destroys the host, and the window goes with it as its
    // child.
    QorFakeViewHost* host = nullptr;
    Qor3DCellValueWin* window = nullptr;
};

// Character code order puts "Z" (90) before "_" (95) and both before "a" (97), so "Zed" and "_x"
// come between "Arm" and "arm". An order that ignores case would put the two arms together.
TEST_F(TileTypeWindowTest, ListsMarkersThenNamesInCharacterCodeOrderUnlessNamesAreDisabled) {
    EXPECT_EQ(ListItems(window->TileTypeList()),
              (std::vector<std::string>{"<empty>", "<frontier>", "<dead frontier>", "Arm", "Zed", "_x", "arm", "seed"}));

    // Very large tile sets: no names in the list; showing a tile puts only its name there.
    context.enhancementsEnabled = 0;
    // The changed setting takes effect on the list when it is filled again.
    window->Refill();
    EXPECT_EQ(ListItems(window->TileTypeList()),
              (std::vector<std::string>{"<empty>", "<frontier>", "<dead frontier>"}));
    window->ShowLocation(0, 0, 0);
    // The shown tile's name replaces the markers as well. Moving on to a location without a tile
    // then empties the list, and the marker appears just as text in the edit field.
    EXPECT_EQ(ListItems(window->TileTypeList()), (std::vector<std::string>{"seed"}));
    EXPECT_EQ(window->TileTypeList()->GetValue(), "seed");
    window->ShowLocation(1, 0, 0);
    EXPECT_TRUE(ListItems(window->TileTypeList()).empty());
    EXPECT_EQ(window->TileTypeList()->GetValue(), "<frontier>");
}

// The limit counts characters, not bytes: a text of exactly the limit stays whole even when each
// character takes two bytes, and one more character shortens it to 29 + 3 + 28 = 60.
TEST(ShortTextTest, LongTextKeepsItsEndsAndWholeCharacters) {
    auto repeat = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    const std::string e = "\xc3\xa9";  // a two-byte character
    // The expected texts below spell out 28 and 27 repeats, which fit a limit of 60. Changing
    // kShownTextLimit means changing them too.
    const int limit = int(kShownTextLimit);
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"seed", "seed"},
        {repeat("x", limit), repeat("x", limit)},
        // 57 characters and the ellipsis: 29 from the start, 28 from the end.
        {"a" + repeat("x", limit) + "z", "a" + repeat("x", 28) + "..." + repeat("x", 27) + "z"},
        {repeat(e, limit), repeat(e, limit)},
        {repeat(e, limit + 1), repeat(e, 29) + "..." + repeat(e, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QorShortText(c.text).utf8_string(), c.shown);
        // The two functions must agree: a text counts as shortened exactly when its shown form
        // differs from it.
        EXPECT_EQ(QorIsShortened(c.text), c.shown != c.text);
    }
}

// The list holds the shortened name while the tile set knows the full one, so Apply has to find
// the tile type from the selected entry; looking up the shown text would find nothing.
TEST_F(TileTypeWindowTest, ALongNameIsListedShortenedAndStillPlacesItsTileType) {
    const std::string longName = "L" + std::string(100000, 'n') + "end";
    const std::string longLabel(5000, 'b');
    host->space->TileSet().AddTileType(MakeTileType(longName, longLabel, {{1, "n1"}}), true);
    host->space->AddTile(Location(2, 2, 0), host->space->TileSet().TileTypeByName(longName));
    window->Refill();
    const std::vector<std::string> items = ListItems(window->TileTypeList());
    // Three markers, the five tile types of SetUp and the long one. An ASSERT, because the entry
    // at index 4 is read next.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[4], QorShortText(longName).utf8_string());  // after "Arm", before "Zed"
    // Measured after conversion from UTF-8, so this is a length in characters.
    EXPECT_EQ(wxString::FromUTF8(items[4]).length(), kShownTextLimit);

    window->ShowLocation(2, 2, 0);
    EXPECT_EQ(window->TileTypeList()->GetSelection(), 4);
    // The limit applies to the label alone; the caption "Label: " comes on top of it.
    EXPECT_EQ(window->RowText(QorCellRow::Label), "Label: " + QorShortText(longLabel));
    // Applying the shown entry elsewhere places the tile type of the full name.
    window->ShowLocation(4, 4, 0);
    // Selects by index, as a user picking from the list would, instead of typing the text.
    window->TileTypeList()->SetSelection(4);
    Click(window, Qor3DCellValueWin::ApplyId);
    EXPECT_TRUE(questions.boxes.empty());
    EXPECT_TRUE(TileNameAt(4, 4) == longName);  // (not printed: 100 000 characters)
}

// The expected strings include the runs of spaces after each caption, which differ from row to
// row, so a change of padding in the window needs a change here.
TEST_F(TileTypeWindowTest, DescribesTheTileAtALocation) {
    window->ShowLocation(0, 0, 0);
    EXPECT_EQ(window->ShownLocation(), Location(0, 0, 0));
    EXPECT_EQ(window->TileTypeList()->GetValue(), "seed");
    EXPECT_EQ(window->RowText(QorCellRow::Label), "Label: S");
    EXPECT_EQ(window->RowText(QorCellRow::North), "North:  [1]  n1");
    EXPECT_EQ(window->RowText(QorCellRow::East), "East:    [2]  e");
    // A side without a glue still shows its strength; the row ends in the two spaces that come
    // before the empty label.
    EXPECT_EQ(window->RowText(QorCellRow::South), "South: [0]  ");
    EXPECT_EQ(window->RowText(QorCellRow::West), "West:  [3]  w x");
    EXPECT_EQ(window->RowText(QorCellRow::Concentration), "Concentration: 4");
    EXPECT_EQ(window->RowText(QorCellRow::Order), "  Seed tile");
    EXPECT_EQ(window->RowText(QorCellRow::Origin), "  At tau 2");
    // The space is two-dimensional, so these rows are hidden and not merely left bare.
    EXPECT_FALSE(window->RowShown(QorCellRow::Up));
    EXPECT_FALSE(window->RowShown(QorCellRow::Down));
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(window->CoordinateField(axis)->GetValue(), "0");

    // The step has one place to go, (1, 0), and one tile type that binds there, so the result does
    // not depend on chance.
    ASSERT_TRUE(host->space->AdvanceOneStep());
    ASSERT_EQ(TileNameAt(1, 0), "arm");
    window->ShowLocation(1, 0, 0);
    EXPECT_EQ(window->TileTypeList()->GetValue(), "arm");
    EXPECT_EQ(window->RowText(QorCellRow::West), "West:  [2]  e");
    EXPECT_EQ(window->RowText(QorCellRow::Order), "  Tile order: 1");
    // Where it came from: the seed's East glue held it when it attached.
    EXPECT_EQ(window->RowText(QorCellRow::Origin), "  At tau 2, bound by\n  West 2");
    EXPECT_EQ(window->CoordinateField(0)->GetValue(), "1");
}

TEST_F(TileTypeWindowTest, LocationsWithoutATileShowTheirMarkerAndBareRows) {
    // This uses up the frontier location of SetUp, so a second seed is placed at (3, 3) to make a
    // live one at (4, 3).
    host->space->MarkDead(Location(1, 0, 0));
    host->space->AddTile(Location(3, 3, 0), host->space->TileSet().TileTypeByName("seed"));
    // Checks the setup before the table relies on it; the table then tells the live location from
    // the dead one by their markers.
    ASSERT_TRUE(host->space->IsFrontierOrDead(Location(4, 3, 0)));
    struct Case {
        Location location;
        const char* listText;
        bool valid;
    } cases[] = {
        {Location(4, 3, 0), "<frontier>", true},
        {Location(1, 0, 0), "<dead frontier>", true},
        {Location(5, 5, 0), "<empty>", true},
        {Location(500, 0, 0), "<empty>", false},  // outside the bounds
        {Location(0, 0, 1), "<empty>", false},    // off the plane of a 2-D space
        {Location::Unset(), "<empty>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listText + std::string(c.valid ? " valid" : " invalid"));
        // Without this, rows left bare by the previous case would pass even if the window forgot
        // to clear them.
        window->ShowLocation(0, 0, 0);  // rows filled from a tile first
        window->ShowLocation(c.location);
        EXPECT_EQ(window->TileTypeList()->GetValue(), c.listText);
        ExpectBareRows();
        // An invalid location is not remembered as given but becomes Unset, and its coordinate
        // fields are blanked. (500, 0, 0) therefore leaves no trace, while the empty but valid (5,
        // 5, 0) is kept.
        EXPECT_EQ(window->ShownLocation(), c.valid ? c.location : Location::Unset());
        EXPECT_EQ(window->CoordinateField(0)->GetValue().empty(), !c.valid);
    }
}

// Three empty fields count as nothing typed and give no error, while a partly filled set such as
// "3", "4", "" does. The cases run on one window, so the caption must also go back from red to
// black.
TEST_F(TileTypeWindowTest, CoordinateCaptionFollowsWhatIsTyped) {
    struct Case {
        const char *x, *y, *z;
        const char* caption;
        bool red;
    } cases[] = {
        {"", "", "", "(X, Y, Z)", false},
        {"3", "4", "", "Invalid coords", true},
        {"1", "0", "0", "(X, Y, Z)", false},
        {"500", "0", "0", "Invalid coords", true},  // outside the space
        {"1", "zero", "0", "Invalid coords", true},
        {"1.5", "0", "0", "Invalid coords", true},
        {"-3", "7", "0", "(X, Y, Z)", false},
    };
    // The caption a new window starts with has wider spacing than the one set after typing.
    EXPECT_EQ(window->CoordinateCaption()->GetLabelText(), "( X,  Y,  Z )");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y + "," + c.z);
        Type(c.x, c.y, c.z);
        EXPECT_EQ(window->CoordinateCaption()->GetLabelText(), c.caption);
        EXPECT_EQ(window->CoordinateCaption()->GetForegroundColour(), c.red ? *wxRED : *wxBLACK);
        // What was typed stays in the fields.
        EXPECT_EQ(window->CoordinateField(0)->GetValue(), c.x);
    }
    // The last case was valid, so its location is the one shown, negative coordinate included.
    EXPECT_EQ(window->ShownLocation(), Location(-3, 7, 0));

    // Typed coordinates show the location but keep the field text as typed.
    Type("+0", "00", "0");
    // The sign and the extra zero are accepted as numbers, and both fields mean 0.
    EXPECT_EQ(window->ShownLocation(), Location(0, 0, 0));
    EXPECT_EQ(window->TileTypeList()->GetValue(), "seed");
    // Rewriting the field here as "0" would change the text under the user's cursor while typing.
    EXPECT_EQ(window->CoordinateField(0)->GetValue(), "+0");

    // A location shown from outside rewrites the fields, and may disable them.
    Type("x", "", "");
    window->ShowLocation(2, 3, 0, false, true);
    EXPECT_EQ(window->CoordinateField(0)->GetValue(), "2");
    EXPECT_EQ(window->CoordinateField(1)->GetValue(), "3");
    EXPECT_EQ(window->CoordinateCaption()->GetLabelText(), "(X, Y, Z)");
    // The fields stay disabled until the next call; the plain ShowLocation below enables them
    // again.
    for (int axis = 0; axis < 3; ++axis) EXPECT_FALSE(window->CoordinateField(axis)->IsEnabled());
    window->ShowLocation(2, 4, 0);
    for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(window->CoordinateField(axis)->IsEnabled());
}

// Each case leads to one refusal, told by its box, and must leave the assembly untouched.
TEST_F(TileTypeWindowTest, ApplyRefusesEditsItMayNotMake) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Location location;
        wxString listText;
        const char* text;
        const char* caption;
        bool errorIcon;
    } cases[] = {
        {"after step 0", [&] { ASSERT_TRUE(host->space->AdvanceOneStep()); }, Location(5, 5, 0), "seed",
         "The tile assembly can only be manually\nmodified in the seed state (i.e. before\nany simulation steps)",
         "Unable to modify assembly", false},
        {"invalid location", [] {}, Location(500, 5, 0), "seed", "Cannot set tile value for invalid location",
         "Invalid Location", true},
        {"frontier", [] {}, Location(5, 5, 0), "<frontier>",
         "Manually adding a location to the\nfrontier list is not allowed", "Illegal operation", true},
        {"unknown name", [] {}, Location(0, 0, 0), "nosuch",
         "Error:  No tile type named 'nosuch' exists in the current tile set", "Error adding tile", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new space. Otherwise the step taken by the first case would make the
        // later ones fail with its message. The prepare functions read the host member when they
        // run, so they reach the new host; gtest's own TearDown then ends the last SetUp.
        TearDown();
        SetUp();
        c.prepare();
        window->ShowLocation(c.location);
        // Set as text, since "nosuch" is not an entry of the list.
        window->TileTypeList()->SetValue(c.listText);
        Click(window, Qor3DCellValueWin::ApplyId);
        ASSERT_EQ(questions.boxes.size(), 1u);
        EXPECT_EQ(questions.boxes[0].text, c.text);
        EXPECT_EQ(questions.boxes[0].caption, c.caption);
        EXPECT_EQ((questions.boxes[0].style & wxICON_ERROR) != 0, c.errorIcon);
        // Both places are checked in each case, because the table applies at (0, 0) as well as at
        // (5, 5).
        EXPECT_EQ(TileNameAt(5, 5), "");
        EXPECT_EQ(TileNameAt(0, 0), "seed");
        // SetUp does not replace the questions object, so its boxes would add up across cases and
        // break the count of one.
        questions.boxes.clear();
    }
}

TEST_F(TileTypeWindowTest, ApplyAddsReplacesAndRemovesTiles) {
    window->ShowLocation(5, 5, 0);
    window->TileTypeList()->SetValue("arm");
    Click(window, Qor3DCellValueWin::ApplyId);
    EXPECT_EQ(TileNameAt(5, 5), "arm");
    // No ShowLocation was called after Apply, so the rows show that Apply refreshes the window
    // itself.
    EXPECT_EQ(window->RowText(QorCellRow::Label), "Label: a");
    EXPECT_GT(host->statusRefreshes, 0);

    window->TileTypeList()->SetValue("seed");
    Click(window, Qor3DCellValueWin::ApplyId);
    EXPECT_EQ(TileNameAt(5, 5), "seed");
    // The seed at the origin and the tile at (5, 5): a replacement must not count as an addition.
    EXPECT_EQ(host->space->TileCount(), 2);

    // Of the markers, "<empty>" is an instruction to remove the tile, while "<frontier>" is
    // refused.
    window->TileTypeList()->SetValue("<empty>");
    Click(window, Qor3DCellValueWin::ApplyId);
    EXPECT_EQ(TileNameAt(5, 5), "");
    EXPECT_EQ(host->space->TileCount(), 1);
    EXPECT_EQ(window->TileTypeList()->GetValue(), "<empty>");
    ExpectBareRows();
    EXPECT_TRUE(questions.boxes.empty());
}

// A new window has no location yet, so Center is refused at first. The boxes are not cleared in
// between, so a count still at one shows that the second click raised none.
TEST_F(TileTypeWindowTest, CenterNeedsAValidLocation) {
    Click(window, Qor3DCellValueWin::CenterId);
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_EQ(questions.boxes[0].text, "Cannot center view on invalid location");
    EXPECT_EQ(questions.boxes[0].caption, "Invalid Location");
    window->ShowLocation(0, 0, 0);
    Click(window, Qor3DCellValueWin::CenterId);  // no main view here: nothing to scroll
    EXPECT_EQ(questions.boxes.size(), 1u);
}

TEST_F(TileTypeWindowTest, ThreeDimensionalModeAddsUpAndDownRows) {
    // The mode is set on both the context and the space, and on the tile type as well, since
    // MakeTileType makes two-dimensional ones.
    context.dimension = QorDimension::Three;
    host->space->SetDimension(QorDimension::Three);
    QorTileType cube = MakeTileType("cube", "C", {{1, "n"}, {0, ""}, {0, ""}, {0, ""}, {2, "up"}, {1, "dn"}});
    cube.dimension = QorDimension::Three;
    host->space->TileSet().AddTileType(cube, true);
    host->space->AddTile(Location(1, 2, 3), host->space->TileSet().TileTypeByName("cube"));
    // "cube" was added after the window filled its list.
    window->Refill();
    window->ShowLocation(1, 2, 3);
    EXPECT_TRUE(window->RowShown(QorCellRow::Up));
    EXPECT_TRUE(window->RowShown(QorCellRow::Down));
    EXPECT_EQ(window->RowText(QorCellRow::Up), "Up:      [2]  up");
    EXPECT_EQ(window->RowText(QorCellRow::Down), "Down: [1]  dn");
    EXPECT_EQ(window->CoordinateField(2)->GetValue(), "3");
}

// Counts the pixels of a picture area of the given width that have the
// background colour, inside and outside the expected background square.
TEST_F(TileTypeWindowTest, PictureIsABackgroundSquareWithTheTileFace) {
    const wxColour background = context.BackgroundColour();
    // The square is about 120 pixels wide. In a width of 200 it is centred, at (200 - 120) / 2 =
    // 40; a width of 100 is too narrow for it, and it starts at 15.
    struct Case {
        int width;
        int x0;
        bool tile;
    } cases[] = {{200, 40, false}, {100, 15, false}, {200, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        window->ShowLocation(c.tile ? Location(0, 0, 0) : Location(5, 5, 0));
        // The 60 extra columns keep the probes inside the bitmap: for a width of 100, the one
        // furthest right is at 15 + 121 = 136, below 160.
        wxBitmap bitmap(c.width + 60, 150);
        wxImage image;
        {
            // The inner block ends the DC's life, and with it the selection of the bitmap, before
            // the bitmap is converted.
            wxMemoryDC dc(bitmap);
            // Black stands out from the background colour, so pixels outside the square fail
            // isBackground unless PaintPicture painted them.
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            window->PaintPicture(dc, c.width);
        }
        image = bitmap.ConvertToImage();
        auto isBackground = [&](int x, int y) {
            return image.GetRed(x, y) == background.Red() && image.GetGreen(x, y) == background.Green() &&
                   image.GetBlue(x, y) == background.Blue();
        };
        // Two probes just inside opposite corners, then one each just beyond the left, right and
        // bottom edges. The gap of a pixel or two leaves room for the border.
        EXPECT_TRUE(isBackground(c.x0 + 1, 11));
        EXPECT_TRUE(isBackground(c.x0 + 118, 128));
        EXPECT_FALSE(isBackground(c.x0 - 2, 11));
        EXPECT_FALSE(isBackground(c.x0 + 121, 11));
        EXPECT_FALSE(isBackground(c.x0 + 1, 132));
        // Counts a 100 by 100 area set in from the square's edges. An empty location must leave
        // all 10000 pixels in the background colour, while a tile face must cover more than half
        // of them.
        int faceBackground = 0;
        for (int y = 20; y < 120; ++y)
            for (int x = c.x0 + 10; x < c.x0 + 110; ++x) faceBackground += isBackground(x, y);
        if (c.tile)
            EXPECT_LT(faceBackground, 100 * 100 / 2);
        else
            EXPECT_EQ(faceBackground, 100 * 100);
    }
}

// Counts the background-coloured pixels of the tile face area in the picture.
int FaceBackgroundPixels(Qor3DCellValueWin* window, const wxColour& background) {
    // The picture width of 200 puts the square at x = 40, so the face area counted below starts at
    // x = 50. The bitmap is not cleared first, which relies on PaintPicture filling that area
    // itself.
    wxBitmap bitmap(200, 150);
    {
        wxMemoryDC dc(bitmap);
        window->PaintPicture(dc, 200);
    }
    wxImage image = bitmap.ConvertToImage();
    int count = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 50; x < 150; ++x)
            count += image.GetRed(x, y) == background.Red() && image.GetGreen(x, y) == background.Green() &&
                     image.GetBlue(x, y) == background.Blue();
    return count;
}

TEST_F(TileTypeWindowTest, FrontierPictureFollowsTheMainViewsFrontierDisplay) {
    // A child window of the host, which destroys it in TearDown.
    host->mainView = new QorTilePanel(host, *host);
    const wxColour background = context.BackgroundColour();
    for (bool showFrontier : {true, false}) {
        SCOPED_TRACE(showFrontier);
        host->mainView->showFrontier = showFrontier;
        // Leaving the location first makes the next call a real change, so the picture cannot be
        // one kept from the previous pass.
        window->ShowLocation(Location::Unset());
        window->ShowLocation(1, 0, 0);
        // The marker text is the same with the display on or off; just the picture differs.
        ASSERT_EQ(window->TileTypeList()->GetValue(), "<frontier>");
        if (showFrontier)
            EXPECT_LT(FaceBackgroundPixels(window, background), 100 * 100);
        else
            EXPECT_EQ(FaceBackgroundPixels(window, background), 100 * 100);
    }
    // With a main view, Apply and Center reach it (and must not deadlock on the space lock).
    window->TileTypeList()->SetValue("arm");
    // Placing a tile on a frontier location is allowed; it is the marker itself that Apply refuses
    // as a value.
    Click(window, Qor3DCellValueWin::ApplyId);
    Click(window, Qor3DCellValueWin::CenterId);
    EXPECT_EQ(TileNameAt(1, 0), "arm");
    EXPECT_TRUE(questions.boxes.empty());
}

// A pane window that keeps its pane open when asked to close.
class KeepOpenWin : public wxPanel, public QorDockableWin {
public:
    KeepOpenWin(wxWindow* parent, QorViewHost* host) : wxPanel(parent), QorDockableWin(host, 2196) {}
    // The base class is still called, so the host hears of the close although the pane stays.
    // Returning false is what keeps it open.
    bool OnPaneClose() override {
        QorDockableWin::OnPaneClose();
        return false;
    }
};

// Runs the docking manager on a fake host that records the ids of the panes it is told were
// closed.
class DockingTest : public testing::Test {
protected:
    void SetUp() override {
        host = new QorFakeViewHost;
        manager = new QorAuiManager(host);
    }
    // The manager has to let go of the host while the host still exists, because it hooks itself
    // into the window it manages. UnInit and the delete therefore come before Destroy.
    void TearDown() override {
        manager->UnInit();
        delete manager;
        host->Destroy();
        PumpEvents(20);
    }
    // What the close button of a pane does.
    void PressClose(wxWindow* window) {
        // The event points into the manager's own list of panes, so the manager must get it at
        // once, before a change to that list.
        wxAuiManagerEvent event(wxEVT_AUI_PANE_BUTTON);
        event.SetManager(manager);
        event.SetPane(&manager->GetPane(window));
        event.SetButton(wxAUI_BUTTON_CLOSE);
        manager->ProcessEvent(event);
    }
    // Delivers a size event with the wanted size straight to the window. The window itself is not
    // resized, so the test need not depend on how the platform lays out the frame.
    void SendSize(wxWindow* window, wxSize size) {
        wxSizeEvent event(size, window->GetId());
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }

    QorContext context;
    QorFakeViewHost* host = nullptr;
    QorAuiManager* manager = nullptr;
};

TEST_F(DockingTest, ClosingAPaneTellsItsDockableWindow) {
    // Four kinds of pane: a dockable window that hides, a plain panel the host is not told about,
    // a notebook destroyed on closing, and a window that refuses to close.
    auto* cellWindow = new Qor3DCellValueWin(host, host);
    auto* plain = new wxPanel(host);
    auto* notebook = new QorNotebookWin(host, host, 2198);
    auto* keepOpen = new KeepOpenWin(host, host);
    manager->AddPane(cellWindow, wxAuiPaneInfo().Name("cellValWin").Caption("Tile Type").Left().CloseButton());
    manager->AddPane(plain, wxAuiPaneInfo().Name("plain").Caption("Plain").Right().CloseButton());
    manager->AddPane(notebook,
                     wxAuiPaneInfo().Name("messagesPane").Caption("Messages").Bottom().CloseButton().DestroyOnClose());
    manager->AddPane(keepOpen, wxAuiPaneInfo().Name("keep").Caption("Keep").Top().CloseButton());
    manager->Update();

    PressClose(cellWindow);
    EXPECT_EQ(host->closedPanes, std::vector<int>{2194});
    EXPECT_FALSE(manager->GetPane("cellValWin").IsShown());

    PressClose(plain);
    // The list is unchanged: a plain wxPanel is no QorDockableWin, so it closes without a message
    // to the host.
    EXPECT_EQ(host->closedPanes, std::vector<int>{2194});
    EXPECT_FALSE(manager->GetPane("plain").IsShown());

    // The pane is marked DestroyOnClose, so the notebook pointer must not be used after this.
    PressClose(notebook);
    EXPECT_EQ(host->closedPanes, (std::vector<int>{2194, 2198}));
    EXPECT_FALSE(manager->GetPane("messagesPane").IsOk());  // detached and destroyed

    PressClose(keepOpen);
    EXPECT_EQ(host->closedPanes, (std::vector<int>{2194, 2198, 2196}));
    EXPECT_TRUE(manager->GetPane("keep").IsShown());
    PumpEvents(50);  // the deferred layout update runs
}

// A docked window follows its side whatever its size: "right" stays vertical at 400 by 150. A
// floating one follows its shape, horizontal when wide and vertical when tall.
TEST_F(DockingTest, TileTypeWindowLayoutFollowsItsPane) {
    auto* window = new Qor3DCellValueWin(host, host);
    EXPECT_FALSE(window->IsHorizontalLayout());  // not docked yet
    manager->AddPane(window, wxAuiPaneInfo().Name("cellValWin").Caption("Tile Type").Left().CloseButton());
    manager->Update();
    struct Case {
        const char* name;
        std::function<void(wxAuiPaneInfo&)> place;
        wxSize size;
        bool horizontal;
    } cases[] = {
        {"bottom", [](wxAuiPaneInfo& p) { p.Bottom(); }, wxSize(400, 150), true},
        {"left", [](wxAuiPaneInfo& p) { p.Left(); }, wxSize(150, 400), false},
        {"top", [](wxAuiPaneInfo& p) { p.Top(); }, wxSize(400, 150), true},
        {"right", [](wxAuiPaneInfo& p) { p.Right(); }, wxSize(400, 150), false},
        {"floating wide", [](wxAuiPaneInfo& p) { p.Float(); }, wxSize(400, 150), true},
        {"floating tall", [](wxAuiPaneInfo& p) { p.Float(); }, wxSize(150, 400), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxAuiPaneInfo& pane = manager->GetPane(window);
        // Choosing a side does not end floating, so a pane left floating by the previous case is
        // docked before its new place is set.
        if (pane.IsFloating()) pane.Dock();
        c.place(pane);
        manager->Update();
        // Sent after Update, so that the window decides on its layout with the pane already in its
        // new place.
        SendSize(window, c.size);
        EXPECT_EQ(window->IsHorizontalLayout(), c.horizontal);
        // Every control still has its place in the arrangement.
        EXPECT_NE(window->CoordinateField(0)->GetContainingSizer(), nullptr);
        EXPECT_NE(window->TileTypeList()->GetContainingSizer(), nullptr);
    }
}

TEST(NotebookWinTest, HoldsOutputAndDebugPages) {
    QorContext context;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "editor");
    auto* menu = new wxMenu;
    menu->AppendCheckItem(307, "Show messages window");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&Appearance");
    frame->SetMenuBar(bar);
    // Checked by hand, so that the close below has something to uncheck. The notebook gets the
    // same id, 307, which is how it finds the item.
    menu->Check(307, true);

    // Without a view host (the tile set editor), closing unchecks the parent frame's item.
    auto* notebook = new QorNotebookWin(frame, nullptr, 307);
    // An ASSERT, because the pages are read by index from here on.
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(QorNotebookWin::OutputPage), "Output");
    EXPECT_EQ(notebook->GetPageText(QorNotebookWin::DebugPage), "Debug");
    EXPECT_EQ(notebook->GetPage(0), notebook->OutputText());
    EXPECT_EQ(notebook->GetPage(1), notebook->DebugText());
    EXPECT_EQ(notebook->PageText(1), notebook->DebugText());
    // An index past the last page gives null, not a failure.
    EXPECT_EQ(notebook->PageText(2), nullptr);
    for (wxTextCtrl* text : {notebook->OutputText(), notebook->DebugText()}) {
        EXPECT_TRUE(text->IsMultiLine());
        EXPECT_FALSE(text->IsEditable());
    }
    EXPECT_EQ(notebook->GetSize(), wxSize(300, 150));
    // True lets the pane close. With no host to tell, the effect shows in the menu item instead.
    EXPECT_TRUE(notebook->OnPaneClose());
    EXPECT_FALSE(menu->IsChecked(307));
    // The frame owns the menu bar, its menu and the notebook, so destroying it is the whole
    // cleanup, and the menu has to be checked before this.
    frame->Destroy();
    PumpEvents(20);
}

}  // namespace

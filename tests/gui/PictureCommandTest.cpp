// "Save assembly picture...": a PNG whose pixels show the tiles in the view's
// colours at the chosen size, an SVG with the labels asked for, a name
// without extension made a PNG, and nothing written when the options are
// cancelled or an existing file is kept.
#include "PictureCommand.h"
#include "ProgramTestSupport.h"
#include "SimulatorIds.h"

#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/spinctrl.h>

namespace {

// Starts the whole program in-process with the Sierpinski seed loaded, so that each test begins
// with a known picture to save. SavePicture queues a file name and a callback that fills in the
// options dialog, then sends the menu command. The tests then look at the file on disk and at the
// message boxes recorded in `questions`.
class PictureCommandTest : public QorProgramTest {
protected:
    void SetUp() override {
        QorProgramTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // The Sierpinski seed: the corner tile at (0, 0), frontier at (0, 1) and (1, 0).
        questions.files.push_back(ExamplePath("sierpinski.tdp"));
        Command(ID_LoadTileAssemblySystem);
        // Boxes raised while loading are dropped, so the counts and texts checked later come from
        // the saves alone.
        questions.boxes.clear();
    }
    // Hides the base class's Command, so that each command sent here is followed by event pumping
    // before results are checked.
    void Command(int id) {
        QorProgramTest::Command(id);
        PumpEvents(50);
    }
    // Saves to `file` with the options dialog answered.
    void SavePicture(const wxString& file, int size, bool labels, int answer = wxID_OK) {
        questions.files.push_back(file);
        // Captures by value, so the queued callback stays valid even if it runs after SavePicture
        // has returned. The cast is unchecked: the next dialog shown has to be the picture options
        // dialog.
        questions.dialogs.push_back([=](wxDialog& dialog) {
            auto& options = static_cast<QorPictureOptionsDialog&>(dialog);
            options.size->SetValue(size);
            options.labels->SetValue(labels);
            options.glueMarks->SetValue(labels);
            return answer;
        });
        Command(ID_SavePicture);
    }
};

TEST_F(PictureCommandTest, PngShowsTheTilesInTheViewsColoursAtTheChosenSize) {
    const wxString file = configHome + "/seed";  // no extension: becomes seed.png
    SavePicture(file, 200, false);
    // The streamed text is evaluated only when the check fails, so boxes[0] is never read from an
    // empty list.
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes[0].text;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(file + ".png", wxBITMAP_TYPE_PNG));
    // Two columns and two rows of 100 pixels, north up.
    ASSERT_EQ(image.GetWidth(), 200);
    ASSERT_EQ(image.GetHeight(), 200);
    // Image rows count downwards while cells count northwards: cell (0, 0) covers x 0..99 and y
    // 100..199, so (50, 150) is its centre.
    auto pixel = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    EXPECT_EQ(pixel(50, 150), wxColour(200, 60, 60)) << "the corner tile at (0, 0)";
    EXPECT_EQ(pixel(150, 50), wxGetApp().Context().BackgroundColour()) << "(1, 1) is empty";
    EXPECT_EQ(pixel(50, 50), wxColour(0, 0, 255)) << "frontier north of the seed";
}

TEST_F(PictureCommandTest, SvgCarriesTheLabelsAskedFor) {
    const wxString file = configHome + "/seed.svg";
    SavePicture(file, 400, true);
    const wxString svg = Text(file);
    EXPECT_TRUE(svg.Contains("<svg ")) << svg.Left(100);
    EXPECT_TRUE(svg.Contains(">S</text>")) << "the corner tile's label";
    // No answer is queued for the replace question; the check for missing text needs the scripted
    // default to accept it.
    SavePicture(file, 400, false);
    EXPECT_FALSE(Text(file).Contains("<text")) << "labels off";
    ASSERT_EQ(questions.boxes.size(), 1u) << "the existing file is replaced after a question";
    EXPECT_EQ(questions.boxes[0].caption, "Confirm file replace");
}

TEST_F(PictureCommandTest, NothingIsWrittenWhenTheUserStepsBack) {
    const wxString file = configHome + "/seed.png";
    // Cancelling comes first, while no file exists yet; the next save creates the one to be kept.
    SavePicture(file, 200, false, wxID_CANCEL);
    EXPECT_FALSE(wxFileName::FileExists(file)) << "options cancelled";

    SavePicture(file, 200, false);
    const wxString before = Text(file);
    questions.boxAnswers.push_back(wxNO);
    // Asking for 300 instead of 200 makes an overwritten file differ from `before`.
    SavePicture(file, 300, false);
    EXPECT_EQ(Text(file), before) << "the existing file was kept";

    SavePicture(configHome + "/seed.jpg", 200, false);
    EXPECT_FALSE(wxFileName::FileExists(configHome + "/seed.jpg"));
    ASSERT_FALSE(questions.boxes.empty());
    // The list still holds the earlier replace question, hence back() and not the first box.
    EXPECT_TRUE(questions.boxes.back().text.Contains("neither a .png nor an .svg")) << questions.boxes.back().text;
}

TEST_F(PictureCommandTest, InThreeDimensionsTheViewIsSavedAsPng) {
    questions.files.push_back(ExamplePath("cube3d.tdp"));
    Command(ID_LoadTileAssemblySystem);
    ASSERT_EQ(wxGetApp().Context().dimension.load(), QorDimension::Three);
    PumpEvents(300);
    questions.boxes.clear();
    const wxString file = configHome + "/cube.png";
    SavePicture(file, 300, false);
    EXPECT_TRUE(questions.boxes.empty()) << questions.boxes[0].text;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(file, wxBITMAP_TYPE_PNG));
    // The size applies to the longer side; the other depends on the view's shape, so only the
    // maximum is fixed.
    EXPECT_EQ(std::max(image.GetWidth(), image.GetHeight()), 300);
    // The view's background shows, and so does something that is not background.
    const wxColour background = wxGetApp().Context().BackgroundColour();
    int backgroundPixels = 0, otherPixels = 0;
    // Every third pixel in both directions is enough: a 300 x 300 picture gives 10,000 samples
    // instead of 90,000.
    for (int y = 0; y < image.GetHeight(); y += 3)
        for (int x = 0; x < image.GetWidth(); x += 3) {
            const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            (c == background ? backgroundPixels : otherPixels)++;
        }
    EXPECT_GT(backgroundPixels, 0);
    EXPECT_GT(otherPixels, 0) << "the seed and its frontier cubes";

    SavePicture(configHome + "/cube.svg", 300, false);
    EXPECT_FALSE(wxFileName::FileExists(configHome + "/cube.svg"));
    ASSERT_FALSE(questions.boxes.empty());
    EXPECT_TRUE(questions.boxes.back().text.Contains("saved as a PNG picture")) << questions.boxes.back().text;
}

}  // namespace

// The embedded resources: every picture loads by name through the resource
// loader with its size, the icons load, the resource description sits in the
// in-memory file system, the built help book opens in the help controller, and
// the help book and examples are found in a build folder and once installed.
#include "Resources.h"
#include "ShippedFiles.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <set>

namespace {

struct PictureCase {
    const char* name;
    int width, height;
};

// Toolbar pictures are 18x18, the XPM tools 16x16 (reset 16x15), the hand
// cursors 16x16.
const PictureCase kBitmaps[] = {
    {"loadTemp.gif", 18, 18},  {"saveTemp.gif", 18, 18},  {"newCA.gif", 18, 18},    {"saveCA.gif", 18, 18},
    {"loadCA.gif", 18, 18},    {"fastleft.gif", 18, 18},  {"left.gif", 18, 18},     {"pause.gif", 18, 18},
    {"right.gif", 18, 18},     {"fastright.gif", 18, 18}, {"compile.gif", 18, 18},  {"zoomin.xpm", 16, 16},
    {"zoomout.xpm", 16, 16},   {"undo.xpm", 16, 16},      {"redo.xpm", 16, 16},     {"reset.xpm", 16, 15},
    {"grab.gif", 16, 16},      {"grabbing.gif", 16, 16},  {"rectangle.xpm", 16, 16},
};

const char* const kIcons[] = {"Qor.xpm", "Qor.ico"};

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override { QorRegisterResources(); }
};

TEST_F(ResourcesTest, EveryBitmapLoadsByNameWithItsSize) {
    for (const auto& picture : kBitmaps) {
        SCOPED_TRACE(picture.name);
        wxBitmap bitmap = QorResourceBitmap(picture.name);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), picture.width);
        EXPECT_EQ(bitmap.GetHeight(), picture.height);
        // The same picture straight from the loader (what the frames call).
        EXPECT_TRUE(wxXmlResource::Get()->LoadBitmap(picture.name).IsOk());
    }
}

TEST_F(ResourcesTest, PicturesHaveTransparentGround) {
    for (const auto& picture : kBitmaps) {
        SCOPED_TRACE(picture.name);
        wxImage image = QorResourceBitmap(picture.name).ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        ASSERT_TRUE(image.HasMask() || image.HasAlpha());
        int transparent = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) transparent += image.IsTransparent(x, y);
        // Some ground shows through, and something is drawn.
        EXPECT_GT(transparent, 0);
        EXPECT_LT(transparent, image.GetWidth() * image.GetHeight());
    }
}

TEST_F(ResourcesTest, IconsLoadByName) {
    for (const char* name : kIcons) {
        SCOPED_TRACE(name);
        wxIcon icon = QorResourceIcon(name);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_GE(icon.GetWidth(), 16);
        EXPECT_EQ(icon.GetWidth(), icon.GetHeight());
    }
}

TEST_F(ResourcesTest, UnknownNameGivesNoBitmap) {
    wxLogNull quiet;  // the loader reports the missing name
    EXPECT_FALSE(QorResourceBitmap("nosuch.gif").IsOk());
}

TEST_F(ResourcesTest, DescriptionIsInTheMemoryFileSystemAndRegisteringTwiceIsHarmless) {
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> description(fs.OpenFile("memory:._Qor.xrc"));
    ASSERT_TRUE(description);
    wxString text;
    {
        wxInputStream* in = description->GetStream();
        char buffer[1024];
        while (in->Read(buffer, sizeof buffer).LastRead() > 0) text += wxString::FromUTF8(buffer, in->LastRead());
    }
    EXPECT_TRUE(text.Contains("<resource"));
    for (const auto& picture : kBitmaps) EXPECT_TRUE(text.Contains(picture.name)) << picture.name;

    QorRegisterResources();
    EXPECT_TRUE(QorResourceBitmap("pause.gif").IsOk());
}

TEST_F(ResourcesTest, HelpToolPictureIsTwelveByElevenInTwoColours) {
    wxBitmap bitmap = QorHelpToolBitmap();
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 12);
    EXPECT_EQ(bitmap.GetHeight(), 11);
    // One drawing colour on a transparent ground.
    wxImage image = bitmap.ConvertToImage();
    int drawn = 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.IsTransparent(x, y)) continue;
            ++drawn;
            colours.insert((unsigned long)image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y));
        }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(colours.size(), 1u);
}

TEST_F(ResourcesTest, BuiltHelpBookOpensInTheHelpController) {
    wxString book = wxString(QOR_BINARY_DIR) + "/QorHelp.zip";
    ASSERT_TRUE(wxFileName::FileExists(book)) << book;
    if (!wxFileSystem::HasHandlerForPath(book + "#zip:QorHelp.hhp")) wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxHtmlHelpController help;
    ASSERT_TRUE(help.AddBook(wxFileName(book)));
    // The book's project brought its title, contents and index along.
    const wxHtmlHelpData& data = *help.GetHelpData();
    ASSERT_EQ(data.GetBookRecArray().size(), 1u);
    EXPECT_EQ(data.GetBookRecArray()[0].GetTitle(), "Qor Help");
    EXPECT_GE(data.GetContentsArray().size(), 5u);
    EXPECT_GE(data.GetIndexArray().size(), 10u);
    // Every contents entry names a page that the book holds.
    wxFileSystem fs;
    const wxHtmlHelpDataItems& contents = data.GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(contents[i].name.utf8_string());
        std::unique_ptr<wxFSFile> page(fs.OpenFile(contents[i].GetFullPath()));
        EXPECT_TRUE(page);
    }
}

TEST_F(ResourcesTest, HelpBookIsLookedUpInTheWorkingDirectoryThenBesideTheProgram) {
    const wxString previous = wxGetCwd();
    const wxString root = wxFileName::GetTempDir() + wxString::Format("/qor-help-lookup-%ld", long(wxGetProcessId()));
    const wxString withBook = root + "/with-book", withoutBook = root + "/without-book";
    wxFileName::Mkdir(withBook, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(withoutBook, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFile(withBook + "/QorHelp.zip", wxFile::write).Write("zip");

    ASSERT_TRUE(wxSetWorkingDirectory(withBook));
    EXPECT_EQ(QorFindHelpBook(), withBook + "/QorHelp.zip");

    // Without one in the working directory: the one beside the program, if any.
    ASSERT_TRUE(wxSetWorkingDirectory(withoutBook));
    wxFileName besideProgram(wxStandardPaths::Get().GetExecutablePath());
    besideProgram.SetFullName("QorHelp.zip");
    EXPECT_EQ(QorFindHelpBook(), besideProgram.FileExists() ? besideProgram.GetFullPath() : wxString());

    wxSetWorkingDirectory(previous);
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}

TEST(ShippedFiles, InstalledDataFolderIsShareQorBesideBin) {
    EXPECT_EQ(QorInstalledDataDir("/opt/qor/bin/Qor"), "/opt/qor/share/qor");
    EXPECT_EQ(QorInstalledDataDir("/usr/bin/Qor"), "/usr/share/qor");
}

// An installed tree in a scratch folder: <prefix>/bin/Qor, its help book and
// examples in <prefix>/share/qor, looked up from an empty working directory.
TEST(ShippedFiles, HelpBookAndExamplesAreFoundInTheInstalledDataFolder) {
    const wxString previous = wxGetCwd();
    const wxString root = wxFileName::GetTempDir() + wxString::Format("/qor-installed-%ld", long(wxGetProcessId()));
    const wxString prefix = root + "/prefix", data = prefix + "/share/qor", elsewhere = root + "/elsewhere";
    for (const wxString& dir : {prefix + "/bin", data + "/examples", elsewhere})
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFile(data + "/QorHelp.zip", wxFile::write).Write("zip");
    wxFile(data + "/examples/sierpinski.tdp", wxFile::write).Write("tdp");
    const wxString program = prefix + "/bin/Qor", buildProgram = elsewhere + "/Qor";
    ASSERT_TRUE(wxSetWorkingDirectory(elsewhere));

    EXPECT_EQ(QorFindHelpBook(program), data + "/QorHelp.zip");
    EXPECT_EQ(QorFindExample("sierpinski.tdp", program), data + "/examples/sierpinski.tdp");
    EXPECT_EQ(QorFindExample("counter.tdp", program), "");
    // A program with no installed tree around it (a build folder) finds neither.
    EXPECT_EQ(QorFindHelpBook(buildProgram), "");
    EXPECT_EQ(QorFindExample("sierpinski.tdp", buildProgram), "");
    // A book beside the program comes before the installed one, one in the
    // working directory before both.
    wxFile(prefix + "/bin/QorHelp.zip", wxFile::write).Write("zip");
    EXPECT_EQ(QorFindHelpBook(program), prefix + "/bin/QorHelp.zip");
    wxFile(elsewhere + "/QorHelp.zip", wxFile::write).Write("zip");
    EXPECT_EQ(QorFindHelpBook(program), elsewhere + "/QorHelp.zip");

    wxSetWorkingDirectory(previous);
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace

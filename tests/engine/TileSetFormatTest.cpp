/*
 * Checks the tile set text format in both directions: tile types and whole sets are turned into
 * text, read back, and compared through one descriptive string per tile type. Most tests run a
 * table of cases that puts one line or value into a small TILENAME ... CREATE block and looks at
 * the tile type that results. The tests that read blocks first create a QorTestEnvironment,
 * because the reader takes the tile set path from the settings, asks the picture loader for icons
 * and posts failures to the message sink. The tests that write files work in a temporary folder of
 * their own and also look for leftover files. The last test covers the path helpers on which the
 * expected icon locations can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "TestEnvironment.h"
#include "TextUtil.h"
#include "TileSetFormat.h"
#include "TileTypeSet.h"

namespace fs = std::filesystem;

namespace {

// Every field a file can carry, in one readable line, so that a mismatch shows
// which field differs.
std::string Describe(const QorTileType& t) {
    // An unset colour gets its own word, so it cannot be mistaken for black, which prints as
    // (0,0,0).
    auto colour = [](const QorColour& c) {
        return c.IsSet() ? Format("(%d,%d,%d)", c.red, c.green, c.blue) : std::string("unset");
    };
    // Only the validity of the image is shown, not which picture it is, so a picture from the
    // loader and one made by the test compare as equal. The third member of each Glue is left out
    // as well; the expected texts below have no line for it.
    std::string text = Format("dim=%d conc=%d name=[%s] label=[%s] icon=[%s] image=%d", int(t.dimension),
                              t.concentration, t.name.c_str(), t.label.c_str(), t.imageFileName.c_str(),
                              int(t.HasValidImage()));
    // All six sides are listed even for a two-dimensional tile type, so a stray Up or Down glue
    // shows up as a difference.
    for (int d = 0; d < 6; ++d)
        text += Format(" %s=%d:[%s]", DirectionName(d, false).c_str(), t.glues[d].strength, t.glues[d].label.c_str());
    // Colours are compared by value, so the spelling used in the file does not matter here.
    return text + " tile=" + colour(t.tileColour) + " text=" + colour(t.textColour);
}

// Reads the first block only. The position where the reader stopped is dropped;
// ReaderStopsAfterCreateAndAdvancesPastEachLine checks it.
QorTileType ReadOne(const std::string& text) {
    size_t position = 0;
    return TileTypeFromText(text, position);
}

// Binary mode keeps the bytes as they are on disk, so line ends are compared exactly. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces the content of an existing file. The stream closes when the function returns, so the
// content is on disk before the next step of a test looks at it.
void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Names are sorted because directory_iterator promises no order. Hidden files are listed too, so a
// leftover temporary file shows whatever its name.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Owns a new folder and deletes it with its contents at scope end, which also happens when a
// failed ASSERT returns early from the test.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a modifiable string. The
        // pointer it returns refers to that same buffer, and path_ takes its copy before the local
        // string goes away.
        std::string pattern = (fs::temp_directory_path() / "qor-tds-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A tile type that uses each kind of optional line, with values that are easy to confuse: a label
// with a blank inside, an empty label beside strength 0, and a negative strength.
QorTileType SampleTwoDimensional() {
    QorTileType t(QorDimension::Two);
    t.name = "t";
    t.label = "lab";
    t.concentration = 3;
    t.glues[North] = Glue{2, "a", 0};
    t.glues[East] = Glue{0, "", 1};
    t.glues[South] = Glue{1, "b c", 2};
    t.glues[West] = Glue{-1, "w", 3};
    // The type is two-dimensional, so the writer must leave this glue out; the expected text has
    // no UPBIND or UPLABEL line.
    t.glues[Up] = Glue{7, "ignored in 2-D", 4};
    // This colour has a name and is written by it, while the text colour below has none and is
    // written as rgb(12, 34, 56).
    t.tileColour = ColourFromText("light blue");
    t.textColour = QorColour::Rgb(12, 34, 56);
    // The icon line depends on both the file name and a valid image, so both are set.
    t.imageFileName = "img/p.png";
    t.image = std::make_shared<QorFakePicture>();
    return t;
}

// All strengths come first and then all labels, each group in the order North, East, South, West.
// An empty label still gets its line, with the blank after the keyword, and the block ends with an
// empty line.
const char* const kSampleTwoDimensionalText =
    "TILENAME t\nLABEL lab\nCONCENTRATION 3\n"
    "NORTHBIND 2\nEASTBIND 0\nSOUTHBIND 1\nWESTBIND -1\n"
    "NORTHLABEL a\nEASTLABEL \nSOUTHLABEL b c\nWESTLABEL w\n"
    "TILECOLOR light blue\nTEXTCOLOR rgb(12, 34, 56)\nicon img/p.png\nCREATE\n\n";

TEST(TileSetFormatTest, WriterEmitsLinesInFixedOrder) {
    QorTestEnvironment env;
    EXPECT_EQ(TileTypeToText(SampleTwoDimensional()), kSampleTwoDimensionalText);

    // With nothing else set, the concentration, colour and icon lines are absent, but LABEL and
    // the strength and label lines of all six sides are written even when empty or 0.
    QorTileType cube(QorDimension::Three);
    cube.name = "u";
    cube.glues[Up] = Glue{4, "up", -1};
    cube.glues[Down] = Glue{-2, "", -1};
    EXPECT_EQ(TileTypeToText(cube),
              "TILENAME u\nLABEL \n"
              "NORTHBIND 0\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 0\nUPBIND 4\nDOWNBIND -2\n"
              "NORTHLABEL \nEASTLABEL \nSOUTHLABEL \nWESTLABEL \nUPLABEL up\nDOWNLABEL \nCREATE\n\n");
}

TEST(TileSetFormatTest, ConcentrationLineOnlyAboveOne) {
    struct Case {
        int concentration;
        bool written;
        int readBack;
    };
    // Values of 1 and below are not written, so they come back as the default 1: a concentration
    // of -3 or 0 does not survive saving. From 2 upwards the number is kept.
    const Case cases[] = {{-3, false, 1}, {0, false, 1}, {1, false, 1}, {2, true, 2}, {1000, true, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.concentration);
        QorTestEnvironment env;
        QorTileType t(QorDimension::Two);
        t.name = "c";
        t.concentration = c.concentration;
        const std::string text = TileTypeToText(t);
        // The line feed is part of the search, so the whole number has to match and not just its
        // first digits.
        EXPECT_EQ(text.find("CONCENTRATION " + std::to_string(c.concentration) + "\n") != std::string::npos,
                  c.written);
        // Catches a line written with some other number, such as -3 turned into 1, which the
        // search above would miss.
        EXPECT_EQ(text.find("CONCENTRATION") != std::string::npos, c.written);
        EXPECT_EQ(ReadOne(text).concentration, c.readBack);
    }
}

TEST(TileSetFormatTest, IconLineNeedsBothAValidImageAndAFileName) {
    struct Case {
        const char* fileName;
        bool withImage;
        bool written;
    };
    // The last case is the state a failed load leaves behind: the file name is known but there is
    // no picture.
    const Case cases[] = {{"p.png", true, true}, {"", true, false}, {"p.png", false, false}};
    for (const Case& c : cases) {
        QorTileType t(QorDimension::Two);
        t.name = "i";
        t.imageFileName = c.fileName;
        if (c.withImage) t.image = std::make_shared<QorFakePicture>();
        // Searching for the bare word works because neither the tile name nor the file name
        // contains it.
        EXPECT_EQ(TileTypeToText(t).find("icon") != std::string::npos, c.written)
            << c.fileName << " image=" << c.withImage;
    }
}

// Each line is read inside a block "TILENAME t" ... "CREATE"; the expected tile
// type is a plain one named t with the listed change.
TEST(TileSetFormatTest, ReaderAppliesTheFirstKeywordThatBeginsTheLine) {
    struct Case {
        const char* line;
        std::function<void(QorTileType&)> change;
    };
    // Keywords match as prefixes: LABELS x is LABEL with the value "S x", and NORTHBINDER 3 gives
    // NORTHBIND the value "ER 3", which is no integer and leaves the strength at 0. Values lose
    // blanks at both ends but keep those inside. An Up or Down line makes the tile type
    // three-dimensional even if its value is missing or rejected, as UPBIND five shows. A
    // concentration of -3 is accepted on reading, although the writer would not emit it.
    const Case cases[] = {
        {"LABELS x", [](QorTileType& t) { t.label = "S x"; }},
        {"  LABEL   padded label  ", [](QorTileType& t) { t.label = "padded label"; }},
        {"LABEL", [](QorTileType&) {}},
        {"TILENAME   other  name \t", [](QorTileType& t) { t.name = "other  name"; }},
        {"NORTHBIND 2", [](QorTileType& t) { t.glues[North].strength = 2; }},
        {"EASTBIND -4", [](QorTileType& t) { t.glues[East].strength = -4; }},
        {"SOUTHBIND +3", [](QorTileType& t) { t.glues[South].strength = 3; }},
        {"WESTBIND 1", [](QorTileType& t) { t.glues[West].strength = 1; }},
        {"UPBIND 5", [](QorTileType& t) { t.dimension = QorDimension::Three; t.glues[Up].strength = 5; }},
        {"DOWNBIND 6", [](QorTileType& t) { t.dimension = QorDimension::Three; t.glues[Down].strength = 6; }},
        {"UPBIND five", [](QorTileType& t) { t.dimension = QorDimension::Three; }},
        {"DOWNBIND", [](QorTileType& t) { t.dimension = QorDimension::Three; }},
        {"NORTHLABEL a b", [](QorTileType& t) { t.glues[North].label = "a b"; }},
        {"EASTLABEL e", [](QorTileType& t) { t.glues[East].label = "e"; }},
        {"SOUTHLABEL s", [](QorTileType& t) { t.glues[South].label = "s"; }},
        {"\t WESTLABEL w \r", [](QorTileType& t) { t.glues[West].label = "w"; }},
        {"UPLABEL u p", [](QorTileType& t) { t.dimension = QorDimension::Three; t.glues[Up].label = "u p"; }},
        {"DOWNLABEL", [](QorTileType& t) { t.dimension = QorDimension::Three; }},
        {"CONCENTRATION 4", [](QorTileType& t) { t.concentration = 4; }},
        {"CONCENTRATION -3", [](QorTileType& t) { t.concentration = -3; }},
        {"TILECOLOR light blue", [](QorTileType& t) { t.tileColour = QorColour::Rgb(191, 216, 216); }},
        {"TEXTCOLOR #0C2238", [](QorTileType& t) { t.textColour = QorColour::Rgb(12, 34, 56); }},
        {"TILECOLOR nonsense", [](QorTileType&) {}},
        {"TEXTCOLOR", [](QorTileType&) {}},
        {"NORTHBINDER 3", [](QorTileType&) {}},  // NORTHBIND with the value "ER 3"
        {"northbind 5", [](QorTileType&) {}},    // keywords are case-sensitive
        {"ICON p.png", [](QorTileType&) {}},
        {"# comment", [](QorTileType&) {}},
        {"", [](QorTileType&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QorTestEnvironment env;
        QorTileType expected(QorDimension::Two);
        expected.name = "t";
        c.change(expected);
        // The tested line follows TILENAME t, so a second TILENAME line replaces the first name.
        EXPECT_EQ(Describe(ReadOne(std::string("TILENAME t\n") + c.line + "\nCREATE\n")), Describe(expected));
        // Unknown lines and rejected values are skipped without a message in any pane.
        EXPECT_TRUE(env.sink.posts.empty());
    }
}

TEST(TileSetFormatTest, IntegersAcceptedOnlyAsSignedDecimal32Bit) {
    struct Case {
        const char* value;
        int32_t expected;  // 9 (the earlier value) when rejected
    };
    // Both ends of the 32-bit range are accepted and the next number beyond each is rejected, not
    // clamped. The lowest value is spelled -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    const Case cases[] = {
        {"12", 12},          {"+12", 12},        {"-5", -5},           {"007", 7},
        {"0", 0},            {"-0", 0},          {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},        {"2147483648", 9},    {"-2147483649", 9},
        {"99999999999999999999", 9},             {"1.5", 9},           {"0x10", 9},
        {"12abc", 9},        {"1 2", 9},         {"+", 9},             {"-", 9},
        {"- 3", 9},          {"+-3", 9},         {"", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QorTestEnvironment env;
        // Each value is tried on a strength and on the concentration. Both are set to 9 first, so
        // a rejected value, which leaves 9, differs from one read as 0.
        const QorTileType t =
            ReadOne(std::string("TILENAME t\nEASTBIND 9\nEASTBIND ") + c.value + "\nCONCENTRATION 9\nCONCENTRATION " +
                    c.value + "\nCREATE\n");
        EXPECT_EQ(t.glues[East].strength, c.expected);
        EXPECT_EQ(t.concentration, c.expected);
    }
}

TEST(TileSetFormatTest, ColoursRoundTripThroughTheirTextForms) {
    struct Case {
        const char* value;
        QorColour colour;
        const char* written;
    };
    // Names and the rgb form ignore case, and hex digits may be of either case. The writer prefers
    // a name when the colour has one: #BFD8D8 is 191, 216, 216 and comes back as light blue, and
    // GRAY comes back as grey.
    const Case cases[] = {
        {"light blue", QorColour::Rgb(191, 216, 216), "light blue"},
        {"LIGHT BLUE", QorColour::Rgb(191, 216, 216), "light blue"},
        {"GRAY", QorColour::Rgb(128, 128, 128), "grey"},
        {"rgb(12,34,56)", QorColour::Rgb(12, 34, 56), "rgb(12, 34, 56)"},
        {"RGB(12, 34, 56)", QorColour::Rgb(12, 34, 56), "rgb(12, 34, 56)"},
        {"#0c2238", QorColour::Rgb(12, 34, 56), "rgb(12, 34, 56)"},
        {"#BFD8D8", QorColour::Rgb(191, 216, 216), "light blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QorTestEnvironment env;
        const QorTileType t =
            ReadOne(std::string("TILENAME c\nTILECOLOR ") + c.value + "\nTEXTCOLOR " + c.value + "\nCREATE\n");
        EXPECT_EQ(t.tileColour, c.colour);
        EXPECT_EQ(t.textColour, c.colour);
        const std::string text = TileTypeToText(t);
        // The leading line feed ties the match to the start of a line, and the joined string also
        // requires TEXTCOLOR to follow TILECOLOR directly.
        EXPECT_NE(text.find(std::string("\nTILECOLOR ") + c.written + "\nTEXTCOLOR " + c.written + "\n"),
                  std::string::npos)
            << text;
        // The written form may differ from the one read, so it is read once more to show that the
        // colour itself is unchanged.
        const QorTileType again = ReadOne(text);
        EXPECT_EQ(again.tileColour, c.colour);
        EXPECT_EQ(again.textColour, c.colour);
    }
}

TEST(TileSetFormatTest, IconIsLookedUpBesideTheCurrentTileSetFile) {
    struct Case {
        const char* tileSetFile;
        const char* value;
        const char* lookedUp;
    };
    // Only the last part of the icon path is used, joined to the folder of the current tile set
    // file. Even /abs/pic.png is looked up as /data/sets/pic.png. Without a folder the bare name
    // remains, and for /my.tds the root slash is not doubled.
    const Case cases[] = {
        {"/data/sets/my.tds", "pic.png", "/data/sets/pic.png"},
        {"/data/sets/my.tds", "other/dir/pic.png", "/data/sets/pic.png"},
        {"/data/sets/my.tds", "/abs/pic.png", "/data/sets/pic.png"},
        {"sets/my.tds", "x/pic.png", "sets/pic.png"},
        {"untitled.tds", "x/pic.png", "pic.png"},
        {"/my.tds", "x/pic.png", "/pic.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tileSetFile) + " + " + c.value);
        QorTestEnvironment env;
        env.settings.tileSetFile = c.tileSetFile;
        // Only the expected path exists, so a lookup anywhere else would leave the tile type
        // without an image.
        env.pictures.existing = {c.lookedUp};
        const QorTileType t = ReadOne(std::string("TILENAME p\nicon ") + c.value + "\nCREATE\n");
        // Compares the full list, so a second attempt at another path would fail the test too.
        EXPECT_EQ(env.pictures.asked, std::vector<std::string>{c.lookedUp});
        EXPECT_TRUE(t.HasValidImage());
        EXPECT_EQ(t.imageFileName, c.value);
        EXPECT_TRUE(env.sink.posts.empty());
        // Written back as it was written, directory part included.
        EXPECT_NE(TileTypeToText(t).find(std::string("\nicon ") + c.value + "\nCREATE\n"), std::string::npos);
    }
}

TEST(TileSetFormatTest, FailedIconIsReportedWithTheNameKnownSoFarAndNotWrittenBack) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The message is posted while the icon line is being read. When that line comes before
    // TILENAME the name is still empty, although the finished tile type is called a.
    const Case cases[] = {
        {"TILENAME a\nicon missing.png\nCREATE\n", "Failed to load image for tiletype 'a'\n"},
        {"icon missing.png\nTILENAME a\nCREATE\n", "Failed to load image for tiletype ''\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QorTestEnvironment env;
        env.settings.tileSetFile = "/data/my.tds";
        env.pictures.existing = {"/data/other.png"};
        const QorTileType t = ReadOne(c.text);
        EXPECT_EQ(t.name, "a");
        // The file name stays on the tile type after the failure; it is the missing image that
        // keeps the icon line out of the text.
        EXPECT_EQ(t.imageFileName, "missing.png");
        EXPECT_FALSE(t.HasValidImage());
        // Must be an ASSERT, because the lines below index the first post.
        ASSERT_EQ(env.sink.posts.size(), 1u);
        EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Editor);
        EXPECT_EQ(env.sink.posts[0].text, c.message);
        EXPECT_TRUE(env.sink.posts[0].append);
        EXPECT_TRUE(env.sink.posts[0].raise);
        EXPECT_EQ(TileTypeToText(t).find("icon"), std::string::npos);
    }
}

TEST(TileSetFormatTest, ReaderStopsAfterCreateAndAdvancesPastEachLine) {
    QorTestEnvironment env;
    // CREATE also matches as a prefix, so "CREATE anything" ends the block. The second block has
    // its LABEL before its TILENAME and ends without a line feed.
    const std::string text = "TILENAME a\nCREATE anything\nLABEL second\nTILENAME b\nCREATE";
    size_t position = 0;
    const QorTileType first = TileTypeFromText(text, position);
    EXPECT_EQ(first.name, "a");
    EXPECT_EQ(first.label, "");
    // The position is at the start of the line after CREATE, ready for the next call with the same
    // variable.
    EXPECT_EQ(position, text.find("LABEL second"));
    const QorTileType second = TileTypeFromText(text, position);
    EXPECT_EQ(second.name, "b");
    EXPECT_EQ(second.label, "second");
    EXPECT_EQ(position, text.size());
    // At the end of the text the reader returns a plain two-dimensional tile type and does not
    // move. The result alone therefore does not tell an empty rest from a real block.
    const QorTileType past = TileTypeFromText(text, position);
    EXPECT_EQ(Describe(past), Describe(QorTileType(QorDimension::Two)));
    EXPECT_EQ(position, text.size());
}

TEST(TileSetFormatTest, TextEndingsAndBlankLinesLoadTheSameTileTypes) {
    const std::string reference = "TILENAME a\nNORTHBIND 1\nCREATE\n\nTILENAME b\nLABEL x\nCREATE\n\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Trailing lines that hold only blanks must not add a third tile type, while a last block
    // without CREATE still counts as one.
    const Case cases[] = {
        {"as written", reference},
        {"no line feed after the last CREATE", "TILENAME a\nNORTHBIND 1\nCREATE\n\nTILENAME b\nLABEL x\nCREATE"},
        {"extra empty lines", "\n\nTILENAME a\nNORTHBIND 1\nCREATE\n\n\n\n\nTILENAME b\nLABEL x\nCREATE\n\n\n \t\n\n"},
        {"last CREATE missing", "TILENAME a\nNORTHBIND 1\nCREATE\nTILENAME b\nLABEL x"},
        {"carriage returns", "TILENAME a\r\nNORTHBIND 1\r\nCREATE\r\n\r\nTILENAME b\r\nLABEL x\r\nCREATE\r\n"},
    };
    QorTestEnvironment env;
    QorTileTypeSet expected;
    ReadTileSetText(expected, reference);
    ASSERT_EQ(expected.TileTypeCount(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QorTileTypeSet set;
        ReadTileSetText(set, c.text);
        // Guards the two index accesses below.
        ASSERT_EQ(set.TileTypeCount(), 2u);
        for (unsigned i = 0; i < 2; ++i) EXPECT_EQ(Describe(set.TileTypeAt(i)), Describe(expected.TileTypeAt(i)));
        // The count is taken from the text alone and has to agree with what the reader produced.
        EXPECT_EQ(CountTileTypesInText(c.text), 2u);
    }
    EXPECT_TRUE(env.sink.posts.empty());
}

TEST(TileSetFormatTest, SetRoundTripsThroughItsText) {
    QorTestEnvironment env;
    // With this folder the cube's icon img/p.png is looked up as /sets/p.png, the one picture that
    // exists.
    env.settings.tileSetFile = "/sets/s.tds";
    env.pictures.existing = {"/sets/p.png"};
    QorTileTypeSet set;
    QorTileType flat = SampleTwoDimensional();
    flat.image = nullptr;
    flat.imageFileName.clear();
    // The writer drops an Up glue from a two-dimensional type, so leaving it in would make the
    // descriptions differ after reading.
    flat.glues[Up] = Glue{};
    set.AddTileType(flat, false);
    QorTileType cube(QorDimension::Three);
    cube.name = "cube";
    cube.label = "c";
    cube.glues[Up] = Glue{2, "u", -1};
    cube.glues[Down] = Glue{-7, "d d", -1};
    cube.imageFileName = "img/p.png";
    cube.image = std::make_shared<QorFakePicture>();
    set.AddTileType(cube, false);
    QorTileType spaced(QorDimension::Two);
    spaced.name = "spaced";
    spaced.label = "  blanks around  ";
    set.AddTileType(spaced, false);

    const std::string text = TileSetToText(set);
    // The set's text is the blocks in set order, each followed by one line feed more than
    // TileTypeToText gives.
    EXPECT_EQ(text, TileTypeToText(set.TileTypeAt(0)) + "\n" + TileTypeToText(set.TileTypeAt(1)) + "\n" +
                        TileTypeToText(set.TileTypeAt(2)) + "\n");
    EXPECT_EQ(CountTileTypesInText(text), 3u);

    QorTileTypeSet loaded;
    ReadTileSetText(loaded, text);
    ASSERT_EQ(loaded.TileTypeCount(), 3u);
    EXPECT_EQ(Describe(loaded.TileTypeAt(0)), Describe(set.TileTypeAt(0)));
    EXPECT_EQ(Describe(loaded.TileTypeAt(1)), Describe(set.TileTypeAt(1)));
    // Blanks around a label do not survive the trip.
    set.MutableTileTypeAt(2)->label = "blanks around";
    // With only the label adjusted, all other fields have to match already.
    EXPECT_EQ(Describe(loaded.TileTypeAt(2)), Describe(set.TileTypeAt(2)));
    EXPECT_EQ(TileSetToText(loaded), TileSetToText(set));
    EXPECT_TRUE(env.sink.posts.empty());

    // A two-dimensional block that names an Up or Down side comes back as a cube.
    ReadTileSetText(loaded, "TILENAME f\nNORTHBIND 1\nDOWNLABEL \nCREATE\n");
    // The set held three tile types before this read. Index 0 is now the new block, so reading
    // replaces the content and does not append to it.
    const std::string cubeText = TileTypeToText(loaded.TileTypeAt(0));
    // The missing strengths of Up and Down are written as 0, in their places after West.
    EXPECT_NE(cubeText.find("WESTBIND 0\nUPBIND 0\nDOWNBIND 0\nNORTHLABEL \n"), std::string::npos) << cubeText;
    EXPECT_NE(cubeText.find("WESTLABEL \nUPLABEL \nDOWNLABEL \nCREATE\n"), std::string::npos) << cubeText;
}

TEST(TileSetFormatTest, CountTileTypesInTextCountsTileNameWithItsBlank) {
    struct Case {
        const char* text;
        unsigned count;
    };
    // The count looks for "TILENAME " anywhere in the text, not only at the start of a line. The
    // three in a row give 3, and one inside a label counts as well.
    const Case cases[] = {
        {"", 0},
        {"TILENAME a\n", 1},
        {"TILENAME\n", 0},
        {"TILENAMEa\n", 0},
        {"  TILENAME a\nTILENAME b", 2},
        {"TILENAME TILENAME TILENAME ", 3},
        {"xTILENAME y LABEL TILENAME z", 2},
        {"tilename a\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CountTileTypesInText(c.text), c.count) << c.text;
}

TEST(TileSetFormatTest, WriteTileSetWritesEveryBlockAndClosesTheFile) {
    QorTestEnvironment env;
    ScratchFolder folder;
    QorTileTypeSet set;
    ReadTileSetText(set, "TILENAME a\nCREATE\nTILENAME b\nUPBIND 1\nCREATE\n");
    // A null file is refused with false.
    EXPECT_FALSE(WriteTileSet(set, nullptr));
    const fs::path path = folder.path() / "out.tds";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // WriteTileSet closes the file it is given, so the test neither calls fclose nor touches the
    // handle again. Closing also flushes the buffer, which the comparison below relies on.
    EXPECT_TRUE(WriteTileSet(set, file));
    // Blocks in set order, each followed by one more line feed.
    EXPECT_EQ(ReadFile(path),
              "TILENAME a\nLABEL \nNORTHBIND 0\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 0\n"
              "NORTHLABEL \nEASTLABEL \nSOUTHLABEL \nWESTLABEL \nCREATE\n\n\n"
              "TILENAME b\nLABEL \nNORTHBIND 0\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 0\nUPBIND 1\nDOWNBIND 0\n"
              "NORTHLABEL \nEASTLABEL \nSOUTHLABEL \nWESTLABEL \nUPLABEL \nDOWNLABEL \nCREATE\n\n\n");
}

TEST(TileSetFormatTest, WriteTileSetToFileReplacesTheTargetOnlyOnSuccess) {
    QorTestEnvironment env;
    ScratchFolder folder;
    QorTileTypeSet set;
    ReadTileSetText(set, "TILENAME a\nLABEL first\nCREATE\nTILENAME b\nCREATE\n");
    const std::string text = TileSetToText(set);

    // A new file, then a replacement that keeps the old file's permissions.
    const fs::path path = folder.path() / "set.tds";
    ASSERT_TRUE(WriteTileSetToFile(set, path.string()));
    EXPECT_EQ(ReadFile(path), text);
    WriteFile(path, "old content");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteTileSetToFile(set, path.string()));
    EXPECT_EQ(ReadFile(path), text);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The set is the only entry, so no temporary file remains after a successful save either.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"set.tds"});

    // A folder that does not exist: nothing is written and nothing created.
    const fs::path missing = folder.path() / "no such folder" / "set.tds";
    EXPECT_FALSE(WriteTileSetToFile(set, missing.string()));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_FALSE(WriteTileSetToFile(set, ""));

    // A write that fails part-way (the file size limit stops it) leaves the
    // existing file as it was and no temporary file behind.
    WriteFile(path, "old content");
    // The limit applies to the whole process, so the old value is kept to be put back.
    rlimit previousLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code under test can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit, so the soft one can be raised again afterwards
    // without privileges.
    rlimit tiny = previousLimit;
    // The first two lines of the text, "TILENAME a" and "LABEL first", already take 23 bytes, so
    // the write cannot finish within 16.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is only stored here. The checks come after the limit is restored, since a failure
    // message written to a file would be subject to it too.
    const bool written = WriteTileSetToFile(set, path.string());
    // The limit goes back before the signal handler does, so the default action is not in force
    // while the small limit still applies.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(path), "old content");
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"set.tds"});
}

TEST(TextUtilTest, PathPartsAndJoining) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    // A file in the root keeps "/" as its folder, while a bare name has an empty one. A trailing
    // slash means an empty file name.
    const Case cases[] = {
        {"/data/sets/my.tds", "/data/sets", "my.tds"},
        {"sets/my.tds", "sets", "my.tds"},
        {"my.tds", "", "my.tds"},
        {"/my.tds", "/", "my.tds"},
        {"sets/", "sets", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirectoryOf(c.path), c.directory);
        EXPECT_EQ(FileNameOf(c.path), c.name);
        // "sets/" is left out of the joining check, because its parts are "sets" and an empty
        // name.
        if (*c.name) {
            EXPECT_EQ(JoinPath(DirectoryOf(c.path), FileNameOf(c.path)), c.path);
        }
    }
}

}  // namespace

// Breakpoint records, their condition texts, the derived lists and the check
// made after a forward step, without a display.
#include "AssemblyText.h"
#include "Breakpoints.h"
#include "Environment.h"
#include "SfmtRandom.h"
#include "SystemFiles.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// These tests check how breakpoint records become condition texts, lists by kind and stop
// messages. Small builder functions make the records, SetRecords sorts the active ones into lists,
// and Check compares those lists with a step number and with the tile changes a space recorded for
// that step, returning an empty string when nothing hits. The steps come from an empty space, from
// changes recorded by hand and from real growth. The last test calls SetRecords and Check from two
// threads at once. Where cases stand in a table, SCOPED_TRACE names the row that failed.
Breakpoint StepBreakpoint(int step, bool multiple, bool active = true) {
    Breakpoint b;
    b.kind = BreakpointStep;
    b.step = step;
    b.multiple = multiple;
    b.active = active;
    return b;
}

// The step and the tile type name keep the defaults of a new record, so only the location can
// cause a hit.
Breakpoint LocationBreakpoint(Location location, bool active = true) {
    Breakpoint b;
    b.kind = BreakpointLocation;
    b.location = location;
    b.active = active;
    return b;
}

Breakpoint TileTypeBreakpoint(const std::string& name, bool active = true) {
    Breakpoint b;
    b.kind = BreakpointTileType;
    b.tileTypeName = name;
    b.active = active;
    return b;
}

TEST(BreakpointText, NewRecordIsEmptyAndUnset) {
    Breakpoint b;
    // Kind -1 belongs to none of the lists, so a record left like this stays out of them even when
    // it is active.
    EXPECT_EQ(b.kind, -1);
    EXPECT_FALSE(b.active);
    EXPECT_FALSE(b.multiple);
    // The value -1 doubles as "not set": the condition text of step -1 is empty, while step -3
    // gives "-3".
    EXPECT_EQ(b.step, -1);
    EXPECT_EQ(b.location.x, INT32_MIN);
    EXPECT_EQ(b.location.y, INT32_MIN);
    EXPECT_EQ(b.location.z, INT32_MIN);
    EXPECT_EQ(b.tileTypeName, "");
}

TEST(BreakpointText, ConditionTextOfEachKind) {
    // One unset coordinate drops the whole text, so no half-filled "(1,2," can appear.
    Breakpoint halfLocation = LocationBreakpoint(Location(1, 2, Location::kUnset));
    // The step and the name are filled in but the kind is not, which shows that the kind alone
    // decides which field becomes the text.
    Breakpoint noKind;
    noKind.step = 4;
    noKind.tileTypeName = "x";
    struct Case {
        const char* what;
        Breakpoint breakpoint;
        bool threeDimensional;
        const char* expected;
    } cases[] = {
        {"multiple", StepBreakpoint(10, true), false, "10*"},
        {"plain step", StepBreakpoint(10, false), false, "10"},
        {"negative step", StepBreakpoint(-3, false), false, "-3"},
        {"unset step", StepBreakpoint(-1, true), false, ""},
        {"location 3-D", LocationBreakpoint(Location(1, 2, 3)), true, "(1,2,3)"},
        {"location 2-D hides z", LocationBreakpoint(Location(1, 2, 3)), false, "(1,2)"},
        {"location with an unset coordinate", halfLocation, true, ""},
        {"tile type", TileTypeBreakpoint("Corner A"), false, "Corner A"},
        {"no kind yet", noKind, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConditionText(c.breakpoint, c.threeDimensional), c.expected);
    }
}

// Leading blanks and a sign are accepted, but anything after the digits rejects the whole text,
// even one blank. A number too large for an int, such as 99999999999, is rejected too and not cut
// down to fit.
TEST(BreakpointText, ParsesDecimalIntegers) {
    struct Case {
        const char* text;
        bool parses;
        int value;
    } cases[] = {
        {"12", true, 12},        {"  12", true, 12},   {"12 ", false, 0}, {"-7", true, -7},
        {"+7", true, 7},         {"", false, 0},       {"-", false, 0},   {"   ", false, 0},
        {"1x", false, 0},        {"0x10", false, 0},   {"1.5", false, 0}, {"99999999999", false, 0},
        {"-2147483648", true, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 12345, so a parser that stored a partial result, such as 1 from "1x",
        // would be noticed.
        int value = 12345;
        EXPECT_EQ(ParseBreakpointInteger(c.text, value), c.parses);
        EXPECT_EQ(value, c.parses ? c.value : 12345);  // untouched on failure
    }
}

// A missing third token and an unreadable one differ: "3 4" gives z 0, while "3,4,z" leaves z
// unset. Reading ends at the first token that fails, so "3,b,5" keeps x 3 and never takes 5 as z.
// With x alone, as in "(3)", z stays unset too; the 0 is filled in only once y is known.
TEST(BreakpointText, ParsesLocations) {
    const int32_t U = Location::kUnset;
    struct Case {
        const char* text;
        Location expected;
    } cases[] = {
        {"(3,4)", {3, 4, 0}},
        {"3 4", {3, 4, 0}},
        {"( 3 , 4 , 5 )", {3, 4, 5}},
        {"(3)", {3, U, U}},
        {",,3,, 4", {3, 4, 0}},  // empty tokens are skipped
        {"3,4,5,6", {3, 4, 5}},  // tokens after the third are ignored
        {"(-1,-2)", {-1, -2, 0}},
        {"3,4,z", {3, 4, U}},    // a third token that does not parse leaves z unset
        {"a,4", {U, U, U}},      // y is read only after x parsed
        {"3,b,5", {3, U, U}},
        {"", {U, U, U}},
        {"junk(7,8)tail", {7, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Location parsed = ParseBreakpointLocation(c.text);
        EXPECT_EQ(parsed.x, c.expected.x);
        EXPECT_EQ(parsed.y, c.expected.y);
        EXPECT_EQ(parsed.z, c.expected.z);
    }
}

TEST(BreakpointStoreLists, RebuildKeepsActiveRecordsInOrderByKind) {
    BreakpointStore store;
    Breakpoint noKind;
    noKind.active = true;
    // The values are deliberately unsorted, and active, inactive and kindless records are mixed,
    // so that sorting or a wrong filter would show in the lists.
    store.SetRecords({StepBreakpoint(8, false), TileTypeBreakpoint("B"), StepBreakpoint(4, true),
                      StepBreakpoint(9, false, false), LocationBreakpoint(Location(1, 1, 0)), noKind,
                      StepBreakpoint(2, false), TileTypeBreakpoint("A"), LocationBreakpoint(Location(5, 5, 5), false),
                      StepBreakpoint(3, true), LocationBreakpoint(Location(0, 2, 0))});
    EXPECT_EQ(store.Records().size(), 11u);  // inactive and kind -1 records stay
    // Order matters because Check picks its message by list position when several entries hit. 8
    // stays before 2, and the inactive 9 is left out.
    EXPECT_EQ(store.StepList(), (std::vector<int>{8, 2}));
    // A step record goes into exactly one of two lists, depending on its multiple flag: 4 and 3
    // are here and not in the step list.
    EXPECT_EQ(store.MultipleList(), (std::vector<int>{4, 3}));
    EXPECT_EQ(store.LocationList(), (std::vector<Location>{Location(1, 1, 0), Location(0, 2, 0)}));
    EXPECT_EQ(store.TileTypeList(), (std::vector<std::string>{"B", "A"}));

    // Replacing the records rebuilds from scratch.
    store.SetRecords({StepBreakpoint(6, true)});
    EXPECT_TRUE(store.StepList().empty());
    EXPECT_EQ(store.MultipleList(), (std::vector<int>{6}));
    EXPECT_TRUE(store.LocationList().empty());
    EXPECT_TRUE(store.TileTypeList().empty());
}

// A multiple hits when the step leaves no remainder: 15 % 5 is 0 and hits, 7 % 5 is 2 and does
// not. A multiple of 0 has to be skipped before the remainder is taken, because a division by zero
// is undefined, and the entries after it must still be tried.
TEST(BreakpointStoreCheck, StepAndMultipleOfStep) {
    QorTileSpace space(QorDimension::Two);  // no tiles: only the step count matters here
    struct Case {
        const char* what;
        std::vector<Breakpoint> records;
        // The step is unsigned but a record's step is signed. Turned into a 32-bit unsigned
        // number, -4 would be 4294967292 and step 8 would miss it, so the row with the negative
        // multiple guards the sign handling.
        unsigned step;
        // Among several multiples the first hit in list order is named. For 4, 2 and 3 at step 6,
        // 6 % 4 is 2 and misses, 2 hits, and 3 would hit as well but comes later.
        const char* expected;
    } cases[] = {
        {"step hits at its step", {StepBreakpoint(5, false)}, 5,
         "Stopping simulation:  Hit breakpoint at step 5\n"},
        {"step misses its multiples", {StepBreakpoint(5, false)}, 10, ""},
        {"multiple hits at every multiple", {StepBreakpoint(5, true)}, 15,
         "Stopping simulation:  Hit breakpoint at a multiple of step 5\n"},
        {"multiple misses others", {StepBreakpoint(5, true)}, 7, ""},
        {"both at 5: the multiple's message replaces the step's",
         {StepBreakpoint(5, false), StepBreakpoint(5, true)}, 5,
         "Stopping simulation:  Hit breakpoint at a multiple of step 5\n"},
        {"the first step of the list that hits", {StepBreakpoint(3, false), StepBreakpoint(6, false)}, 6,
         "Stopping simulation:  Hit breakpoint at step 6\n"},
        {"the first multiple of the list that hits", {StepBreakpoint(4, true), StepBreakpoint(2, true), StepBreakpoint(3, true)},
         6, "Stopping simulation:  Hit breakpoint at a multiple of step 2\n"},
        {"multiple of 0 never hits", {StepBreakpoint(0, true)}, 5, ""},
        {"multiple of 0 never hits at 0", {StepBreakpoint(0, true)}, 0, ""},
        {"multiple of 0 is passed over", {StepBreakpoint(0, true), StepBreakpoint(3, true)}, 6,
         "Stopping simulation:  Hit breakpoint at a multiple of step 3\n"},
        {"negative multiple", {StepBreakpoint(-4, true)}, 8,
         "Stopping simulation:  Hit breakpoint at a multiple of step -4\n"},
        {"inactive step", {StepBreakpoint(5, false, false)}, 5, ""},
        {"inactive multiple", {StepBreakpoint(1, true, false)}, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BreakpointStore store;
        store.SetRecords(c.records);
        EXPECT_EQ(store.Check(space, c.step, false), c.expected);
    }
}

// A space whose step-0 record holds the tiles A at (1,2,3), B at (1,2,0) and A
// at (4,4,0), in that order, as if one step had placed them.
class PlacedTilesTest : public testing::Test {
protected:
    void SetUp() override {
        // The tile types have to exist before Place, which looks up their index by name.
        for (const char* name : {"A", "B"}) {
            QorTileType tileType(QorDimension::Three);
            tileType.name = name;
            // A failed ASSERT in SetUp keeps the test body from running, so no row is checked
            // against a half-built space.
            ASSERT_TRUE(space.TileSet().AddTileType(tileType, true));
        }
        Place(1, 2, 3, "A");
        Place(1, 2, 0, "B");
        Place(4, 4, 0, "A");
        // Six changes were recorded, two by each Place, but the three frontier ones belong to
        // another group. No step was advanced, so all of them lie in step 0.
        ASSERT_EQ(space.GroupCount(0, TileGroup), 3u);
    }
    // Writes the change straight into the record of the current step, without growing anything, so
    // a test can choose the place and order of the tiles freely.
    void Place(int x, int y, int z, const std::string& name) {
        QorCellChange change;
        change.x = x;
        change.y = y;
        change.z = z;
        change.oldValue = FrontierCell;
        // The new value of a tile change is the index of its tile type, and Check needs it to find
        // the name for its message.
        change.newValue = space.TileSet().IndexOfName(name);
        space.RecordChange(change);
        // Changes of other groups in the same step are never compared.
        QorCellChange frontier = change;
        // The shift gives the frontier change a cell of its own: tile B at (1,2,0) brings one at
        // (11,2,0), the cell that the "a frontier change is no tile" row asks for.
        frontier.x += 10;
        frontier.oldValue = EmptyCell;
        frontier.newValue = FrontierCell;
        space.RecordChange(frontier);
    }
    QorTileSpace space{QorDimension::Three};
};

// Later kinds replace the message of earlier ones, in the order step, multiple, location, tile
// type. Within locations and tile types the last entry that hits wins, unlike steps, where the
// first does: for B, C and A, B hits, C misses and A hits last, so A is named. The location shown
// for a type is that of its first tile in the step, (1,2,3) for A and not (4,4,0).
TEST_F(PlacedTilesTest, LocationAndTileTypeMessages) {
    struct Case {
        const char* what;
        std::vector<Breakpoint> records;
        // This changes only how a location is written. The space has three dimensions in every
        // row, and z is always compared.
        bool threeDimensional;
        const char* expected;
    } cases[] = {
        {"location 3-D", {LocationBreakpoint(Location(1, 2, 3))}, true,
         "Stopping simulation:  Hit breakpoint with tile at location (1,2,3) (tile type is 'A')\n"},
        {"location 2-D is shown without z but still matches z", {LocationBreakpoint(Location(1, 2, 3))}, false,
         "Stopping simulation:  Hit breakpoint with tile at location (1,2) (tile type is 'A')\n"},
        {"same x and y at z 0 is the other tile", {LocationBreakpoint(Location(1, 2, 0))}, false,
         "Stopping simulation:  Hit breakpoint with tile at location (1,2) (tile type is 'B')\n"},
        {"no tile there", {LocationBreakpoint(Location(1, 2, 1))}, true, ""},
        {"a frontier change is no tile", {LocationBreakpoint(Location(11, 2, 0))}, true, ""},
        {"inactive location", {LocationBreakpoint(Location(1, 2, 3), false)}, true, ""},
        {"the last location that hits", {LocationBreakpoint(Location(4, 4, 0)), LocationBreakpoint(Location(1, 2, 0))},
         true, "Stopping simulation:  Hit breakpoint with tile at location (1,2,0) (tile type is 'B')\n"},
        {"tile type at its first tile", {TileTypeBreakpoint("A")}, true,
         "Stopping simulation:  Hit breakpoint with tile type 'A' (in location (1,2,3))\n"},
        {"tile type location in 2-D", {TileTypeBreakpoint("B")}, false,
         "Stopping simulation:  Hit breakpoint with tile type 'B' (in location (1,2))\n"},
        {"names are case-sensitive", {TileTypeBreakpoint("a")}, true, ""},
        {"names match exactly", {TileTypeBreakpoint("A ")}, true, ""},
        {"inactive tile type", {TileTypeBreakpoint("A", false)}, true, ""},
        {"the last tile type that hits", {TileTypeBreakpoint("B"), TileTypeBreakpoint("C"), TileTypeBreakpoint("A")},
         true, "Stopping simulation:  Hit breakpoint with tile type 'A' (in location (1,2,3))\n"},
        {"tile type replaces location", {TileTypeBreakpoint("B"), LocationBreakpoint(Location(4, 4, 0))}, true,
         "Stopping simulation:  Hit breakpoint with tile type 'B' (in location (1,2,0))\n"},
        {"location replaces multiple of step", {StepBreakpoint(1, true), LocationBreakpoint(Location(4, 4, 0))}, true,
         "Stopping simulation:  Hit breakpoint with tile at location (4,4,0) (tile type is 'A')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BreakpointStore store;
        store.SetRecords(c.records);
        // Step 0 is a multiple of every other number, so the multiple of 1 really hits here (0 % 1
        // is 0) and the location message has something to replace.
        EXPECT_EQ(store.Check(space, 0, c.threeDimensional), c.expected);
    }
}

// Real growth: only the tiles the checked step placed are compared.
TEST(BreakpointStoreGrowth, ComparesOnlyTheTilesOfTheCheckedStep) {
    QorSfmtRandom random;
    // A fixed seed keeps random choices during growth the same from run to run.
    random.SeedRandom(11, false);
    QorEnvironment environment;
    environment.random = &random;
    // The environment holds a pointer to the local random generator, so the previous one is kept
    // and put back once the growth is done.
    QorEnvironment previous = InstallEnvironment(environment);
    QorTileSpace space(QorDimension::Two);
    std::string tiles;
    ASSERT_TRUE(ReadWholeFile(QOR_EXAMPLES_DIR "/sierpinski.tds", tiles));
    ReadTileSetText(space.TileSet(), tiles);
    ASSERT_TRUE(ReadAssemblyFile(space, QOR_EXAMPLES_DIR "/sierpinski.tdp").usable);
    // Two steps are needed so that a tile of one step can be looked for in the record of the
    // other.
    ASSERT_TRUE(space.AdvanceOneStep());
    ASSERT_TRUE(space.AdvanceOneStep());
    InstallEnvironment(previous);

    // Both steps must have placed at least one tile, or there would be no change at index 0 to
    // dereference below.
    ASSERT_GE(space.GroupCount(1, TileGroup), 1u);
    ASSERT_GE(space.GroupCount(2, TileGroup), 1u);
    const QorCellChange first = *space.GroupChangeAt(1, 0, TileGroup);
    const QorCellChange second = *space.GroupChangeAt(2, 0, TileGroup);
    // With equal locations the miss expected at step 2 would prove nothing.
    ASSERT_NE(first.At(), second.At());
    // The new value of a tile change is an index into the tile set, which leads back to the name
    // the message must contain.
    const std::string secondName = space.TileSet().TileTypeAt(size_t(second.newValue)).name;

    BreakpointStore store;
    store.SetRecords({LocationBreakpoint(first.At())});
    EXPECT_NE(store.Check(space, 1, false), "");
    // The tile of step 1 was not placed by step 2, so its location no longer hits: Check goes by
    // the changes of the given step, not by what lies in the space.
    EXPECT_EQ(store.Check(space, 2, false), "");

    store.SetRecords({LocationBreakpoint(second.At())});
    EXPECT_EQ(store.Check(space, 2, false),
              "Stopping simulation:  Hit breakpoint with tile at location " + LocationText(second.At(), false) +
                  " (tile type is '" + secondName + "')\n");
}

// The GUI rewrites the lists while the simulation thread checks them: a check
// sees either the old lists or the new ones, never a mix.
TEST(BreakpointStoreConcurrency, ACheckNeverSeesHalfRebuiltLists) {
    QorTileSpace space(QorDimension::Two);
    BreakpointStore store;
    // At step 6 these records hit twice, and the multiple of 3 replaces the message of step 6; the
    // second set gives the multiple of 2. Lists caught halfway would show up as "at step 6", if
    // the multiples were still missing, or as an empty message, and both count as wrong.
    const std::vector<Breakpoint> first = {StepBreakpoint(6, false), StepBreakpoint(3, true)};
    const std::vector<Breakpoint> second = {StepBreakpoint(2, true)};
    // The records are set before the checker starts; a check on an empty store would return an
    // empty message and be counted as wrong.
    store.SetRecords(first);
    // Both threads use these three values without a lock, so they are atomic.
    std::atomic<bool> done{false};
    std::atomic<int> checks{0};
    std::atomic<int> wrong{0};
    // The lambda captures by reference, so the thread has to be joined before the store, the space
    // and the counters go out of scope.
    std::thread checker([&] {
        while (!done) {
            std::string message = store.Check(space, 6, false);
            if (message != "Stopping simulation:  Hit breakpoint at a multiple of step 3\n" &&
                message != "Stopping simulation:  Hit breakpoint at a multiple of step 2\n")
                ++wrong;
            ++checks;
        }
    });
    // Rewrite until the checker has run many times alongside (or a time limit).
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The loop goes on while either count is short, 2000 rewrites or 20000 checks, so a slow start
    // of the checker does not end it early. Round 0 sets the second set and round 1 the first, so
    // each call really changes the lists.
    for (int i = 0; (i < 2000 || checks < 20000) && std::chrono::steady_clock::now() < end; ++i)
        store.SetRecords(i % 2 ? first : second);
    done = true;
    checker.join();
    // Without a single check, zero wrong ones would mean nothing.
    EXPECT_GT(checks.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

/*
 * Checks how a tile type set numbers glues, keeps its name and side indexes in step with its
 * content, and refuses bad changes, and how single tile types rotate, copy and compare. The tests
 * build tile types with unassigned glue ids and hand them to a set, which stores copies and
 * numbers their sides. The dimension in the environment's settings decides whether Up and Down
 * take part, so it is set before tile types are added. Refusals are read back from the
 * environment's message sink. The extended set is tested for the ordered lists and counts it keeps
 * on top of the indexes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Direction.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileType.h"
#include "TileTypeSet.h"
#include "TileTypeSetEx.h"

namespace {

// Has no glue id, since handing out ids is the set's job.
struct GlueSpec {
    int strength;
    const char* label;
};

// A tile type with the given planar glues (North, East, South, West).
QorTileType Tile(const std::string& name, std::array<GlueSpec, 4> planar, const std::string& label = "") {
    QorTileType t(QorDimension::Two);
    t.name = name;
    t.label = label;
    // Relies on North, East, South and West being 0 to 3, in the order of the array. The id -1
    // marks a glue that no set has numbered yet; Up and Down keep their defaults.
    for (int d = 0; d < 4; ++d) t.glues[d] = Glue{planar[d].strength, planar[d].label, -1};
    return t;
}

// Returns the sides in direction order, including Up and Down, so that expected ids can be written
// as one array. A side that takes no part shows as -1.
std::array<int32_t, 6> GlueIds(const QorTileType& t) {
    std::array<int32_t, 6> ids{};
    for (int d = 0; d < 6; ++d) ids[d] = t.glues[d].glueId;
    return ids;
}

// Reads by position and does not ask the name index, so it can serve as an independent check of
// IndexOfName.
std::vector<std::string> NamesInOrder(const QorTileTypeSet& set) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < set.TileTypeCount(); ++i) names.push_back(set.TileTypeAt(i).name);
    return names;
}

// Compared in full, including the line break, so a change of wording in the set has to be made
// here too.
const std::string kAddError = "Error loading tile type named 'a' - a tile type with that name already exists!\n";
// One text covers both reasons for refusing an insertion, a name already present and a position
// out of range.
const std::string kInsertError =
    "Error inserting tile type named 'a' - a tile type with that name already exists or insertion is out of range!\n";

// Gives a test a cache pointer that is not null, so that it can see whether an operation drops it.
class EmptyPaintCache : public QorPaintCache {};

TEST(DirectionTest, NamesAndUpperCaseNamesWithInvalidFallback) {
    struct Case {
        int direction;
        const char* name;
        const char* upper;
    };
    // -1 and 6 lie just outside the valid range 0 to 5. Their fallback text is the same in both
    // spellings and is not put in upper case.
    const Case cases[] = {
        {North, "North", "NORTH"}, {East, "East", "EAST"}, {South, "South", "SOUTH"},
        {West, "West", "WEST"},    {Up, "Up", "UP"},       {Down, "Down", "DOWN"},
        {-1, "Invalid Direction", "Invalid Direction"},    {6, "Invalid Direction", "Invalid Direction"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionName(c.direction, false), c.name) << c.direction;
        EXPECT_EQ(DirectionName(c.direction, true), c.upper) << c.direction;
    }
}

// Glue ids: a key "strength:label" gets d + 6p where it is first seen; the same
// key carries the same id on any side; Up and Down take part only in 3-D mode.
TEST(TileTypeSetTest, GlueIdsFollowFirstSightingOfEachKey) {
    // The expected glue ids of the two tile types, in the order North, East, South, West, Up,
    // Down.
    struct Case {
        bool threeDimensional;
        std::array<int32_t, 6> first, second;
    };
    const Case cases[] = {
        // t0: N 1:x (new 0), E 0: (new 1), S 1:x (0), W 2:x (new 3), U/D 0: (1)
        // t1: N 2:x (3), E 1:x (0), S 0: (1), W 3:y (new 3+6), U 5:z (new 4+6), D 0: (1)
        {false, {0, 1, 0, 3, -1, -1}, {3, 0, 1, 9, -1, -1}},
        {true, {0, 1, 0, 3, 1, 1}, {3, 0, 1, 9, 10, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threeDimensional ? "3-D" : "2-D");
        QorTestEnvironment env;
        env.settings.dimension = DimensionOf(c.threeDimensional);
        QorTileType second = Tile("t1", {{{2, "x"}, {1, "x"}, {0, ""}, {3, "y"}}});
        // This type claims three dimensions in both runs. Its Up glue still gets no id in the 2-D
        // run, so the setting decides and not the tile type's own dimension.
        second.dimension = QorDimension::Three;
        second.glues[Up] = Glue{5, "z", -1};
        QorTileTypeSet set;
        ASSERT_TRUE(set.AddTileType(Tile("t0", {{{1, "x"}, {0, ""}, {1, "x"}, {2, "x"}}}), false));
        ASSERT_TRUE(set.AddTileType(second, false));
        EXPECT_EQ(GlueIds(set.TileTypeAt(0)), c.first);
        EXPECT_EQ(GlueIds(set.TileTypeAt(1)), c.second);
        // The set stores copies: the caller's tile type is never indexed.
        EXPECT_EQ(second.glues[North].glueId, -1);

        EXPECT_EQ(set.GlueIdOfKey("1:x"), 0);
        EXPECT_EQ(set.GlueIdOfKey("2:x"), 3);
        EXPECT_EQ(set.GlueIdOfKey("1:X"), -1);  // labels are case-sensitive
        // The key first appears on Up, direction 4, at position 1, which gives 4 + 6 * 1 = 10. In
        // 2-D mode it is not looked at, so the key stays unknown.
        EXPECT_EQ(set.GlueIdOfKey("5:z"), c.threeDimensional ? 10 : -1);

        // Side indexes list the tile types by side and glue id, in indexing order.
        const auto* eastOfX = set.SideIndex(East, 0);
        // Id 0 stands for 1:x. Of the two types only t1 carries it on its east side, so the list
        // has one entry.
        ASSERT_NE(eastOfX, nullptr);
        ASSERT_EQ(eastOfX->size(), 1u);
        // The index points at the set's own tile types, not at further copies.
        EXPECT_EQ((*eastOfX)[0], &set.TileTypeAt(1));
        const auto* northOfX = set.SideIndex(North, 0);
        ASSERT_NE(northOfX, nullptr);
        EXPECT_EQ(northOfX->size(), 1u);
        // A side and id that no tile type carries gives a null pointer, not an empty list, so
        // callers must test before using the result.
        EXPECT_EQ(set.SideIndex(Up, 10) != nullptr, c.threeDimensional);
    }
}

TEST(TileTypeSetTest, RebuildAfterLeavingThreeDimensionalModeDropsUpAndDownIds) {
    QorTestEnvironment env;
    env.settings.dimension = QorDimension::Three;
    QorTileTypeSet set;
    QorTileType t = Tile("t", {{{1, "a"}, {1, "a"}, {1, "a"}, {1, "a"}}});
    // Tile fills only the planar sides, so the Down glue is set by hand.
    t.glues[Down] = Glue{2, "d", -1};
    set.AddTileType(t, false);
    // Down is direction 5 and the type is at position 0, so its key gets 5 + 6 * 0 = 5.
    EXPECT_EQ(set.TileTypeAt(0).glues[Down].glueId, 5);
    env.settings.dimension = QorDimension::Two;
    // Rebuild numbers the glues afresh under the new setting, and must clear what the old mode
    // left behind: the id on the tile type, the key and the side list.
    set.Rebuild();
    EXPECT_EQ(set.TileTypeAt(0).glues[Down].glueId, -1);
    EXPECT_EQ(set.GlueIdOfKey("2:d"), -1);
    EXPECT_EQ(set.SideIndex(Down, 5), nullptr);
}

TEST(TileTypeSetTest, IncrementalAndFullRebuildAddsIndexAlike) {
    // Adding can either extend the existing indexes or rebuild them from the start. Both ways have
    // to end in the same state, so the same checks run for each.
    for (bool fullRebuild : {false, true}) {
        SCOPED_TRACE(fullRebuild ? "full rebuild" : "incremental");
        QorTestEnvironment env;
        QorTileTypeSetEx set;
        set.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}, "L"), fullRebuild);
        set.AddTileType(Tile("b", {{{1, "y"}, {1, "x"}, {0, ""}, {0, ""}}}, "L"), fullRebuild);
        // For b, North 1:y is new and gets 0 + 6 * 1 = 6, East 1:x repeats the id 0 from a's north
        // side, and the remaining planar sides share id 1, first seen on a's east side.
        EXPECT_EQ(GlueIds(set.TileTypeAt(1)), (std::array<int32_t, 6>{6, 0, 1, 1, -1, -1}));
        EXPECT_EQ(set.IndexOfName("b"), 1);
        EXPECT_EQ(set.Names(), (std::vector<std::string>{"a", "b"}));
        // Also guards the rebuild against counting on top of old totals: without clearing, L would
        // stand at 1 after the first add and 1 + 2 = 3 after the second.
        EXPECT_EQ(set.TileLabelCounts().at("L"), 2);
    }
}

TEST(TileTypeSetTest, LookupsOfAbsentNamesAndPositionsGiveTheEmptyTileType) {
    QorTestEnvironment env;
    QorTileTypeSet set;
    set.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}, "lab"), false);
    EXPECT_EQ(set.IndexOfName("a"), 0);
    EXPECT_EQ(set.TileTypeByName("a").label, "lab");
    EXPECT_EQ(set.IndexOfName("b"), -1);
    // Compares addresses, as a failed lookup returns the one shared empty tile type. Position 1 is
    // the first past the end, 99 is far beyond it, and both behave alike.
    for (const QorTileType* empty : {&set.TileTypeByName("b"), &set.TileTypeAt(1), &set.TileTypeAt(99)}) {
        EXPECT_EQ(empty, &EmptyTileType());
        EXPECT_EQ(empty->name, "");
        EXPECT_EQ(empty->dimension, QorDimension::Two);
        EXPECT_EQ(empty->concentration, 1);
    }
    // The writable lookup returns null instead, so a caller cannot write into the shared empty
    // tile type but does have to test the pointer.
    EXPECT_EQ(set.MutableTileTypeAt(1), nullptr);
}

TEST(TileTypeSetTest, DuplicateAddIsRefusedWithAppendedRaisedEditorMessage) {
    QorTestEnvironment env;
    QorTileTypeSet set;
    ASSERT_TRUE(set.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}, "first"), false));
    // The name is checked in both ways of adding, and the second attempt meets the same unchanged
    // set.
    for (bool fullRebuild : {false, true}) {
        env.sink.Clear();
        EXPECT_FALSE(set.AddTileType(Tile("a", {{{2, "y"}, {0, ""}, {0, ""}, {0, ""}}}, "second"), fullRebuild));
        ASSERT_EQ(env.sink.posts.size(), 1u);
        EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Editor);
        EXPECT_EQ(env.sink.posts[0].text, kAddError);
        EXPECT_TRUE(env.sink.posts[0].append);
        EXPECT_TRUE(env.sink.posts[0].raise);
        // A refused add leaves nothing behind: the first type keeps its label, and the key of the
        // rejected type, chosen to be new, was not numbered.
        EXPECT_EQ(set.TileTypeCount(), 1u);
        EXPECT_EQ(set.TileTypeAt(0).label, "first");
        EXPECT_EQ(set.GlueIdOfKey("2:y"), -1);
    }
}

TEST(TileTypeSetTest, InsertAtFrontShiftsNamesAndReassignsGlueIds) {
    QorTestEnvironment env;
    QorTileTypeSet set;
    // Before the insertion the north keys 1:p, 1:q and 1:r have the ids 0, 6 and 12, one multiple
    // of 6 per position.
    for (const char* name : {"p", "q", "r"}) set.AddTileType(Tile(name, {{{1, name}, {0, ""}, {0, ""}, {0, ""}}}), false);
    ASSERT_TRUE(set.InsertTileType(Tile("n", {{{1, "q"}, {0, ""}, {0, ""}, {0, ""}}}), 0));
    EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"n", "p", "q", "r"}));
    const char* former[] = {"p", "q", "r"};
    for (int oldPosition = 0; oldPosition < 3; ++oldPosition)
        EXPECT_EQ(set.IndexOfName(former[oldPosition]), oldPosition + 1) << former[oldPosition];
    EXPECT_EQ(set.IndexOfName("n"), 0);
    // "1:q" is now first seen on North of position 0; "1:p" moved to position 1.
    EXPECT_EQ(set.TileTypeAt(0).glues[North].glueId, 0);
    // q now stands at position 2 but shares the id of n, because both carry the key 1:q. Position
    // 3 gives r the id 0 + 6 * 3 = 18; ids may have gaps, so they are not a running count.
    EXPECT_EQ(set.TileTypeAt(2).glues[North].glueId, 0);
    EXPECT_EQ(set.TileTypeAt(1).glues[North].glueId, 6);
    EXPECT_EQ(set.TileTypeAt(3).glues[North].glueId, 18);
    const auto* northOfQ = set.SideIndex(North, 0);
    ASSERT_NE(northOfQ, nullptr);
    // The list follows set order. The addresses are taken after the insertion, so the index has to
    // refer to where the tile types are now, not to where they were before.
    EXPECT_EQ(*northOfQ, (std::vector<const QorTileType*>{&set.TileTypeAt(0), &set.TileTypeAt(2)}));
    EXPECT_TRUE(env.sink.posts.empty());
}

TEST(TileTypeSetTest, InsertAcceptsTheEndAndRefusesDuplicatesAndPositionsBeyondIt) {
    struct Case {
        const char* name;
        size_t position;
        bool accepted;
    };
    const Case cases[] = {
        {"z", 2, true},   // position == count appends
        {"z", 3, false},  // beyond the end
        {"a", 1, false},  // name present
        {"a", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "@" + std::to_string(c.position));
        QorTestEnvironment env;
        // A new set per case keeps an accepted insertion from affecting the next one.
        QorTileTypeSet set;
        set.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}), false);
        set.AddTileType(Tile("b", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}), false);
        // The key 3:w occurs nowhere else in the set, so looking it up later tells whether the
        // tile type was indexed.
        EXPECT_EQ(set.InsertTileType(Tile(c.name, {{{3, "w"}, {0, ""}, {0, ""}, {0, ""}}}), c.position), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"a", "b", "z"}));
            // First seen on North at position 2: 0 + 6 * 2 = 12.
            EXPECT_EQ(set.GlueIdOfKey("3:w"), 12);
            EXPECT_TRUE(env.sink.posts.empty());
        } else {
            EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"a", "b"}));
            EXPECT_EQ(set.GlueIdOfKey("3:w"), -1);
            ASSERT_EQ(env.sink.posts.size(), 1u);
            // The std::string on the right makes this compare characters; two const char pointers
            // would be compared by address.
            const std::string expected = c.name == std::string("a")
                                             ? kInsertError
                                             : "Error inserting tile type named 'z' - a tile type with that name "
                                               "already exists or insertion is out of range!\n";
            EXPECT_EQ(env.sink.posts[0].text, expected);
            EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Editor);
            EXPECT_TRUE(env.sink.posts[0].append);
            EXPECT_TRUE(env.sink.posts[0].raise);
        }
    }
}

TEST(TileTypeSetTest, RemoveRebuildsIndexesAndRefusesPositionsBeyondTheEnd) {
    QorTestEnvironment env;
    QorTileTypeSet set;
    set.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    set.AddTileType(Tile("b", {{{1, "y"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    set.AddTileType(Tile("c", {{{1, "y"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    // c carries the same north key as b, which was first seen at position 1, hence 6.
    EXPECT_EQ(set.TileTypeAt(2).glues[North].glueId, 6);

    // The count itself is refused here, although InsertTileType accepts it as the place to append.
    EXPECT_FALSE(set.RemoveTileType(3));
    EXPECT_EQ(set.TileTypeCount(), 3u);
    ASSERT_TRUE(set.RemoveTileType(0));
    EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(set.IndexOfName("a"), -1);
    EXPECT_EQ(set.IndexOfName("c"), 1);
    EXPECT_EQ(set.GlueIdOfKey("1:x"), -1);
    // With a gone, b moves to position 0 and its key 1:y is numbered anew as 0; c follows because
    // it shares the key.
    EXPECT_EQ(set.TileTypeAt(1).glues[North].glueId, 0);
    // The list under the former id 6 must be gone, or lookups by an old id would still find tile
    // types.
    EXPECT_EQ(set.SideIndex(North, 6), nullptr);
    // A refused removal is reported by the return value alone, unlike a refused insertion, which
    // also posts a message.
    EXPECT_TRUE(env.sink.posts.empty());
}

TEST(TileTypeSetTest, ClearEmptiesEveryIndexAndTheFitCache) {
    QorTestEnvironment env;
    QorTileTypeSet set;
    set.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    // Puts an entry in the cache by hand so that clearing has something to drop. Cached results
    // would otherwise outlive the tile types they were worked out for.
    set.FitCache()[QorNeighbourhoodKey{}] = QorFitList{0};
    set.ClearTileTypes();
    EXPECT_EQ(set.TileTypeCount(), 0u);
    EXPECT_EQ(set.IndexOfName("a"), -1);
    EXPECT_EQ(set.GlueIdOfKey("1:x"), -1);
    EXPECT_EQ(set.SideIndex(North, 0), nullptr);
    EXPECT_TRUE(set.FitCache().empty());
    // A cleared set assigns ids from position 0 again.
    set.AddTileType(Tile("b", {{{4, "q"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    EXPECT_EQ(set.GlueIdOfKey("4:q"), 0);
}

TEST(TileTypeSetTest, CopyReplacesContentWithIndependentCopiesInOrder) {
    QorTestEnvironment env;
    QorTileTypeSet source;
    source.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    source.AddTileType(Tile("b", {{{1, "y"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    // The target is the extended kind, so the copy must bring its name list up to date as well as
    // the basic indexes.
    QorTileTypeSetEx target;
    // Earlier content that the copy has to replace, including its name and its glue key.
    target.AddTileType(Tile("old", {{{9, "o"}, {0, ""}, {0, ""}, {0, ""}}}), false);

    target.CopyTileTypes(source);
    EXPECT_EQ(NamesInOrder(target), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(target.Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(target.IndexOfName("old"), -1);
    EXPECT_EQ(target.GlueIdOfKey("9:o"), -1);
    EXPECT_EQ(target.TileTypeAt(1).glues[North].glueId, 6);

    // The source is changed after the copy, once in place and once by removal, to show that the
    // target shares no tile types with it.
    source.MutableTileTypeAt(0)->label = "changed";
    source.RemoveTileType(1);
    EXPECT_EQ(target.TileTypeAt(0).label, "");
    EXPECT_EQ(target.TileTypeCount(), 2u);

    // Clearing the target first and then reading the source would lose everything here, as both
    // are the same object.
    target.CopyTileTypes(target);  // copying a set onto itself keeps it
    EXPECT_EQ(NamesInOrder(target), (std::vector<std::string>{"a", "b"}));
}

TEST(TileTypeSetTest, LoadKeepsTheFirstOfTwoEqualNamesAndSkipsNamelessBlocks) {
    QorTestEnvironment env;
    QorTileTypeSet set;
    // Reading a tile set replaces the content, so this type must not appear in the result.
    set.AddTileType(Tile("previous", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    ReadTileSetText(set, 
        "TILENAME a\nLABEL first\nCREATE\n\n"
        "TILENAME a\nLABEL second\nCREATE\n\n"
        "LABEL nameless\nNORTHBIND 2\nCREATE\n\n"
        "TILENAME b\nCREATE\n");
    EXPECT_EQ(NamesInOrder(set), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(set.TileTypeAt(0).label, "first");
    EXPECT_EQ(set.IndexOfName("b"), 1);
    // The one message belongs to the second block named a. The block without a name is skipped
    // without a message, and reading goes on to b after both.
    ASSERT_EQ(env.sink.posts.size(), 1u);
    EXPECT_EQ(env.sink.posts[0].text, kAddError);
    EXPECT_EQ(env.sink.posts[0].pane, QorPostedMessage::Editor);
    EXPECT_TRUE(env.sink.posts[0].append);
    EXPECT_TRUE(env.sink.posts[0].raise);

    ReadTileSetText(set, "");
    EXPECT_EQ(set.TileTypeCount(), 0u);
}

TEST(TileTypeTest, RotateMovesPlanarGluesClockwise) {
    struct Case {
        int angle;
        bool accepted;
        const char* northEastSouthWest;  // labels after the turn
    };
    // Whole quarter turns from 0 to 360 are accepted; negative angles, angles above 360 and those
    // in between are refused and leave the glues alone. After 90 degrees the labels read wnes:
    // North shows what was on West, and East what was on North.
    const Case cases[] = {
        {0, true, "nesw"},    {90, true, "wnes"},   {180, true, "swne"}, {270, true, "eswn"},
        {360, true, "nesw"},  {45, false, "nesw"},  {-90, false, "nesw"}, {450, false, "nesw"},
        {1, false, "nesw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        QorTileType t(QorDimension::Three);
        const char* labels[] = {"n", "e", "s", "w", "u", "d"};
        // Strength, label and id differ from side to side, so a turn that moved just part of a
        // glue would be noticed.
        for (int d = 0; d < 6; ++d) t.glues[d] = Glue{d + 1, labels[d], 10 + d};
        t.paintCache = std::make_shared<EmptyPaintCache>();
        EXPECT_EQ(t.Rotate(c.angle), c.accepted);
        for (int d = 0; d < 4; ++d) {
            const std::string expected(1, c.northEastSouthWest[d]);
            // The place of the label in nesw is the side the glue came from. After 90 degrees
            // North shows w, so from is 3 and the glue must be strength 4 with id 13.
            const int from = int(std::string("nesw").find(expected));
            EXPECT_EQ(t.glues[d], (Glue{from + 1, expected, 10 + from})) << DirectionName(d, false);
        }
        // Turning is in the plane, so Up and Down keep their glues at each angle tested.
        EXPECT_EQ(t.glues[Up], (Glue{5, "u", 14}));
        EXPECT_EQ(t.glues[Down], (Glue{6, "d", 15}));
        // An accepted angle drops the paint cache, even 0 and 360 where no glue moves. A refused
        // angle keeps it.
        EXPECT_EQ(t.paintCache == nullptr, c.accepted);
    }
}

TEST(TileTypeTest, RotateBy90Then270RestoresTheGlues) {
    // The four glues differ from each other, so a turn that lost or swapped one could not restore
    // them by accident. A negative strength is carried along like the rest.
    QorTileType t = Tile("t", {{{1, "a"}, {2, "b"}, {0, ""}, {-1, "c"}}});
    const auto before = t.glues;
    ASSERT_TRUE(t.Rotate(90));
    EXPECT_EQ(t.glues[East], before[North]);
    // 90 + 270 is a full turn, which brings each glue back to its side.
    ASSERT_TRUE(t.Rotate(270));
    EXPECT_EQ(t.glues, before);
}

TEST(TileTypeTest, CopiesTakeEveryFieldButThePaintCache) {
    QorTileType t = Tile("t", {{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}}, "lab");
    t.concentration = 7;
    t.imageFileName = "p.png";
    t.tileColour = QorColour::Rgb(1, 2, 3);
    t.paintCache = std::make_shared<EmptyPaintCache>();
    QorTileType copy(t);
    QorTileType assigned(QorDimension::Three);
    // The target of the assignment starts with another dimension and a cache of its own. The
    // assignment must overwrite the first and drop the second, as that cache belonged to the old
    // content.
    assigned.paintCache = std::make_shared<EmptyPaintCache>();
    assigned = t;
    for (const QorTileType* c : {&copy, &assigned}) {
        EXPECT_EQ(c->name, "t");
        EXPECT_EQ(c->label, "lab");
        EXPECT_EQ(c->dimension, QorDimension::Two);
        EXPECT_EQ(c->concentration, 7);
        EXPECT_EQ(c->imageFileName, "p.png");
        EXPECT_EQ(c->glues, t.glues);
        EXPECT_EQ(c->tileColour, QorColour::Rgb(1, 2, 3));
        // The source has no text colour, and the copies must keep it unset and not turn it into
        // some actual colour.
        EXPECT_FALSE(c->textColour.IsSet());
        EXPECT_EQ(c->paintCache, nullptr);
    }
}

TEST(TileTypeTest, IsEquivalentComparesGlueIdsAndOptionallyNamesLabelsAndColours) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(QorTileType&);
        bool plain, namesAndLabels, colours;  // expected with flags (0,0), (1,0), (0,1)
    };
    // Asking for colours compares names and labels too: a changed name fails the colours column,
    // while a changed colour passes the names and labels column. Glues are compared by id alone,
    // so a new strength with the old id makes no difference, whereas the dimension counts under
    // all flags.
    const Case cases[] = {
        {"identical", [](QorTileType&) {}, true, true, true},
        {"name", [](QorTileType& t) { t.name = "other"; }, true, false, false},
        {"label", [](QorTileType& t) { t.label = "other"; }, true, false, false},
        {"tile colour", [](QorTileType& t) { t.tileColour = QorColour::Rgb(1, 1, 1); }, true, true, false},
        {"text colour", [](QorTileType& t) { t.textColour = QorColour::Rgb(0, 0, 0); }, true, true, false},
        {"concentration", [](QorTileType& t) { t.concentration = 5; }, true, true, true},
        {"strength with same id", [](QorTileType& t) { t.glues[North].strength = 9; }, true, true, true},
        {"east id", [](QorTileType& t) { t.glues[East].glueId = 99; }, false, false, false},
        {"down id", [](QorTileType& t) { t.glues[Down].glueId = 99; }, false, false, false},
        {"dimension", [](QorTileType& t) { t.dimension = QorDimension::Three; }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QorTileType base = Tile("t", {{{1, "a"}, {1, "b"}, {0, ""}, {0, ""}}}, "lab");
        // No set is involved, so the ids are given by hand, one per side; left at -1 they would
        // not tell the sides apart.
        for (int d = 0; d < 6; ++d) base.glues[d].glueId = d;
        QorTileType other = base;
        c.change(other);
        EXPECT_EQ(base.IsEquivalent(&other, false, false), c.plain);
        EXPECT_EQ(base.IsEquivalent(&other, true, false), c.namesAndLabels);
        EXPECT_EQ(base.IsEquivalent(&other, false, true), c.colours);
        // With both flags set a type has to pass both comparisons, so the expectation is derived
        // from the two columns.
        EXPECT_EQ(base.IsEquivalent(&other, true, true), c.namesAndLabels && c.colours);
    }
    QorTileType t(QorDimension::Two);
    EXPECT_FALSE(t.IsEquivalent(nullptr, false, false));
}

TEST(TileTypeSetTest, FindEquivalentReturnsFirstOtherTileTypeWithTheSameGlues) {
    QorTestEnvironment env;
    env.settings.dimension = QorDimension::Three;
    QorTileTypeSet set;
    // Stands first in the set and shares the north glue of a and b, so it comes up first among
    // their candidates. It differs on South, which shows that a candidate is checked on its other
    // sides before it is returned.
    set.AddTileType(Tile("c", {{{1, "x"}, {0, ""}, {1, "y"}, {0, ""}}}), false);
    set.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    set.AddTileType(Tile("b", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}), false);
    set.AddTileType(Tile("z1", {{{0, ""}, {0, "q"}, {0, ""}, {0, ""}}}), false);
    set.AddTileType(Tile("z2", {{{0, ""}, {0, "q"}, {0, ""}, {0, ""}}}), false);
    QorTileType d1 = Tile("d1", {{{0, ""}, {2, "k"}, {0, ""}, {0, ""}}});
    QorTileType d2 = d1;
    d1.dimension = d2.dimension = QorDimension::Three;
    // d2 starts as a copy of d1, so apart from the name, which is not compared, the Down label
    // below is the one difference. In 3-D mode it leads to another key and so to another id.
    d2.name = "d2";
    d2.glues[Down].label = "other";
    set.AddTileType(d1, false);
    set.AddTileType(d2, false);

    struct Case {
        const char* name;
        const char* expected;  // nullptr: none
    };
    const Case cases[] = {
        {"a", "b"},       // candidates from the North index under 1:x, itself skipped
        {"b", "a"},
        {"c", nullptr},   // the only one with South 1:y
        {"z1", "z2"},     // no strong glue: searched in set order
        {"z2", "z1"},
        {"d1", nullptr},  // differs from d2 only in its Down glue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QorTileType* found = set.FindEquivalent(set.TileTypeByName(c.name));
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found, &set.TileTypeByName(c.expected));
        }
    }
    // Confirms by direct comparison that d1 finds nothing because the two really differ, and not
    // because the search missed d2.
    EXPECT_FALSE(set.TileTypeByName("d1").IsEquivalent(&set.TileTypeByName("d2"), false, false));

    // A renamed copy of an indexed tile type finds the first original; a tile
    // type never indexed by the set (glue ids -1) finds nothing.
    QorTileType renamed = set.TileTypeByName("a");
    // The copy keeps the glue ids it was given in the set. A tile type is left out of its own
    // search by name, so under a new name the original a is a valid match, and it comes before b.
    renamed.name = "fresh";
    EXPECT_EQ(set.FindEquivalent(renamed), &set.TileTypeByName("a"));
    EXPECT_EQ(set.FindEquivalent(Tile("fresh", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}})), nullptr);
}

TEST(TileTypeSetTest, FindEquivalentInTwoDimensionsIgnoresStrongUpAndDownGlues) {
    QorTestEnvironment env;
    QorTileTypeSet set;
    for (const char* name : {"u1", "u2"}) {
        QorTileType t = Tile(name, {{{0, "p"}, {0, ""}, {0, ""}, {0, ""}}});
        // In 2-D mode this glue gets no id and no side list. A search that started from it as the
        // strongest side would have no candidates and miss u2.
        t.glues[Up] = Glue{2, "up", -1};
        set.AddTileType(t, false);
    }
    // No planar glue is strong, so the whole set is searched.
    EXPECT_EQ(set.FindEquivalent(set.TileTypeAt(0)), &set.TileTypeAt(1));
}

TEST(TileTypeSetExTest, ListsAndCountsFollowIndexingAndRebuilds) {
    for (bool threeDimensional : {false, true}) {
        SCOPED_TRACE(threeDimensional ? "3-D" : "2-D");
        QorTestEnvironment env;
        env.settings.dimension = DimensionOf(threeDimensional);
        QorTileTypeSetEx set;
        QorTileType b = Tile("b", {{{1, "x"}, {1, "y"}, {1, "x"}, {0, ""}}}, "L2");
        b.glues[Up] = Glue{1, "u", -1};
        set.AddTileType(Tile("a", {{{1, "x"}, {0, ""}, {0, ""}, {0, ""}}}, "L1"), false);
        set.AddTileType(b, false);
        // A type with nothing but empty glues still adds to the count of the empty label.
        set.AddTileType(Tile("c", {{{0, ""}, {0, ""}, {0, ""}, {0, ""}}}, "L1"), false);

        EXPECT_EQ(set.Names(), (std::vector<std::string>{"a", "b", "c"}));
        // A label is listed once, at its first appearance, so the second L1 adds only to the
        // count.
        EXPECT_EQ(set.TileLabels(), (std::vector<std::string>{"L1", "L2"}));
        EXPECT_EQ(set.TileLabelCounts(), (std::map<std::string, int>{{"L1", 2}, {"L2", 1}}));
        if (threeDimensional) {
            EXPECT_EQ(set.GlueLabels(), (std::vector<std::string>{"x", "", "y", "u"}));
            // The counts add up to the sides looked at: 3 types * 6 sides = 18 = 13 + 1 + 3 + 1.
            // In 2-D mode it is 3 * 4 = 12 = 8 + 3 + 1.
            EXPECT_EQ(set.GlueLabelCounts(), (std::map<std::string, int>{{"", 13}, {"u", 1}, {"x", 3}, {"y", 1}}));
        } else {
            EXPECT_EQ(set.GlueLabels(), (std::vector<std::string>{"x", "", "y"}));
            EXPECT_EQ(set.GlueLabelCounts(), (std::map<std::string, int>{{"", 8}, {"x", 3}, {"y", 1}}));
        }

        // Removal and insertion rebuild the lists in the new set order.
        set.RemoveTileType(1);
        set.InsertTileType(Tile("n", {{{0, "m"}, {0, "m"}, {0, "m"}, {0, "m"}}}, "L3"), 0);
        EXPECT_EQ(set.Names(), (std::vector<std::string>{"n", "a", "c"}));
        EXPECT_EQ(set.TileLabels(), (std::vector<std::string>{"L3", "L1"}));
        // In 3-D mode the empty Up and Down labels of n come before a's North label.
        EXPECT_EQ(set.GlueLabels(), threeDimensional ? (std::vector<std::string>{"m", "", "x"})
                                                     : (std::vector<std::string>{"m", "x", ""}));
        // A label no longer in use loses its entry altogether and does not stay with a count of 0.
        EXPECT_EQ(set.GlueLabelCounts().count("y"), 0u);
        EXPECT_EQ(set.GlueLabelCounts().at("m"), 4);

        set.ClearTileTypes();
        EXPECT_TRUE(set.Names().empty());
        EXPECT_TRUE(set.TileLabels().empty());
        EXPECT_TRUE(set.GlueLabels().empty());
        EXPECT_TRUE(set.TileLabelCounts().empty());
        EXPECT_TRUE(set.GlueLabelCounts().empty());
    }
}

TEST(TileTypeSetExTest, ChangeMarksAreLeftToTheCaller) {
    QorTestEnvironment env;
    QorTileTypeSetEx set;
    ReadTileSetText(set, "TILENAME a\nCREATE\n");
    // Neither reading a tile set nor adding to it, even with a full rebuild, raises the marks.
    // Code that changes a set on behalf of the user has to raise them itself.
    set.AddTileType(Tile("b", {{{0, ""}, {0, ""}, {0, ""}, {0, ""}}}), true);
    EXPECT_FALSE(set.unsavedChanges);
    EXPECT_FALSE(set.changedSinceTransfer);
    set.unsavedChanges = set.changedSinceTransfer = true;
    // Clearing does not lower them either, so a caller that has saved or transferred the set must
    // reset them on its own.
    set.ClearTileTypes();
    EXPECT_TRUE(set.unsavedChanges);
    EXPECT_TRUE(set.changedSinceTransfer);
}

}  // namespace

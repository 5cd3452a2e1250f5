// The dimension type's conversions: the stored mode value (0 two-dimensional,
// 1 three-dimensional) read and written, the flag and the name.
#include "Dimension.h"

#include <gtest/gtest.h>

namespace {

TEST(QorDimensionTest, StoredModeValuesReadAsBeforeAndWriteBackAsZeroOrOne) {
    struct Case {
        long stored_;
        QorDimension read_;
        long written_;
    };
    // Only 1 ever meant three dimensions; anything else is the plane.
    const Case cases[] = {
        {0, QorDimension::Two, 0}, {1, QorDimension::Three, 1}, {2, QorDimension::Two, 0},
        {3, QorDimension::Two, 0}, {-1, QorDimension::Two, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored_);
        EXPECT_EQ(DimensionFromModeValue(c.stored_), c.read_);
        EXPECT_EQ(ModeValueOfDimension(DimensionFromModeValue(c.stored_)), c.written_);
    }
}

TEST(QorDimensionTest, FlagNameAndNumberAgree) {
    struct Case {
        QorDimension dimension;
        bool threeD;
        const char* name;
        int number;
    };
    const Case cases[] = {{QorDimension::Two, false, "2-D", 2}, {QorDimension::Three, true, "3-D", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsThreeD(c.dimension), c.threeD);
        EXPECT_EQ(DimensionOf(c.threeD), c.dimension);
        EXPECT_STREQ(DimensionName(c.dimension), c.name);
        EXPECT_EQ(int(c.dimension), c.number);
    }
}

}  // namespace

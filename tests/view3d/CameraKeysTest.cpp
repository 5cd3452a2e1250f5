// The camera's matrices and projection, zoom clamping, and the key table.
#include "Camera3D.h"
#include "Keys3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Zoom, IsClampedToOneToAThousandPercent) {
    // The sums mimic a 25 point zoom step that overshoots a limit: 990 + 25 = 1015 must come back
    // as 1000, and 10 - 25 = -15 as 1.
    struct Case {
        double asked, set;
    } cases[] = {{100, 100}, {990 + 25, 1000}, {10 - 25, 1}, {1, 1}, {1000, 1000}, {0.5, 1}, {1e9, 1000}, {-3, 1}};
    for (const Case& c : cases) EXPECT_EQ(ClampZoom(c.asked), c.set) << c.asked;
    // NaN compares false with every number, so limit comparisons alone could let it through; it
    // must become the neutral 100.
    EXPECT_EQ(ClampZoom(std::numeric_limits<double>::quiet_NaN()), 100);
}

TEST(Camera, ModelSizeIsTheSquareRootOfTheBoxVolume) {
    // Each side is 16 cells times an edge of 2, so 32 units; the root of 32768 is about 181.02.
    EXPECT_DOUBLE_EQ(ModelSize(16, 16, 16, 2), std::sqrt(32.0 * 32 * 32));
    EXPECT_DOUBLE_EQ(ModelSize(1, 4, 9, 1), 6);
}

TEST(Camera, PerspectivePutsTheOriginInTheMiddleAndShrinksWithDistance) {
    QorCamera3D camera;
    camera.modelSize = 30;  // the eye 10 units in front of the origin
    camera.viewportWidth = 400;
    camera.viewportHeight = 200;
    const double origin[3] = {0, 0, 0};
    double w[2];
    // ASSERT rather than EXPECT, because w has no initial value and must not be read if the
    // projection fails.
    ASSERT_TRUE(camera.Project(origin, w));
    EXPECT_NEAR(w[0], 200, 1e-9);
    EXPECT_NEAR(w[1], 100, 1e-9);
    // One unit right at distance 10 with a 75 degree field of view.
    const double right[3] = {1, 0, 0};
    ASSERT_TRUE(camera.Project(right, w));
    const double f = 1 / std::tan(37.5 * M_PI / 180);
    // f is about 1.3032. Dividing by the aspect and the distance and scaling by the half width 200
    // gives 13.03 pixels, so x is about 213.03.
    EXPECT_NEAR(w[0], 200 + f / 2 / 10 * 200, 1e-6);  // aspect 2
    // Zoom 200 doubles the model around the origin.
    camera.zoom = 200;
    ASSERT_TRUE(camera.Project(right, w));
    EXPECT_NEAR(w[0], 200 + f / 2 * 2 / 10 * 200, 1e-6);
    // A point behind the eye has no place in the window.
    const double behind[3] = {0, 0, 6};
    // Zoom 200 still applies: z = 6 is scaled to 12, past the eye at 10. At zoom 100 the same
    // point would lie in front of it.
    EXPECT_FALSE(camera.Project(behind, w));
}

TEST(Camera, OrthographicShowsTheBoxOfFourHundredUnitsWhateverTheAspect) {
    QorCamera3D camera;
    camera.modelSize = 30;
    camera.orthographic = 1;
    camera.viewportWidth = 800;
    camera.viewportHeight = 200;
    const double corner[3] = {200, 200, 0};
    double w[2];
    ASSERT_TRUE(camera.Project(corner, w));
    // The box runs from -200 to 200 on both axes and is stretched to the viewport: 2 pixels per
    // unit across, half a pixel per unit up.
    EXPECT_NEAR(w[0], 800, 1e-9);
    EXPECT_NEAR(w[1], 200, 1e-9);
    // No perspective: distance does not change the size.
    const double near[3] = {100, 0, 5}, far[3] = {100, 0, -50};
    double a[2], b[2];
    ASSERT_TRUE(camera.Project(near, a));
    ASSERT_TRUE(camera.Project(far, b));
    EXPECT_NEAR(a[0], b[0], 1e-9);
}

TEST(Camera, ViewportCornerShiftsWhatTheWindowShows) {
    QorCamera3D camera;
    camera.modelSize = 30;
    camera.viewportWidth = 1000;
    camera.viewportHeight = 1000;
    camera.viewportX = -300;
    camera.viewportY = -100;
    const double origin[3] = {0, 0, 0};
    double w[2];
    ASSERT_TRUE(camera.Project(origin, w));
    // The viewport's corner is added to its middle: -300 + 500 = 200 across and -100 + 500 = 400
    // up.
    EXPECT_NEAR(w[0], 200, 1e-9);
    EXPECT_NEAR(w[1], 400, 1e-9);
}

TEST(Keys, TableOfKeysAndWhatTheyDo) {
    struct Case {
        char32_t character;
        bool shift;
        int multiplier;
        QorKeyCommand command;
        double zoom;
        int axis;     // -1: none
        // Shift selects the positive sense and no shift the negative; the case of the letter plays
        // no part.
        float sign;
        float degrees;
    } cases[] = {
        {'+', false, 1, QorKeyCommand::Zoom, 25, -1, 0, 0},
        {'-', false, 1, QorKeyCommand::Zoom, -25, -1, 0, 0},
        {'R', false, 1, QorKeyCommand::ResetRotation, 0, -1, 0, 0},
        {'r', true, 1, QorKeyCommand::ResetRotation, 0, -1, 0, 0},
        {'X', true, 1, QorKeyCommand::Turn, 0, 0, 1, 10},
        {'x', false, 1, QorKeyCommand::Turn, 0, 0, -1, 10},
        {'Y', false, 1, QorKeyCommand::Turn, 0, 1, -1, 10},
        {'z', true, 1, QorKeyCommand::Turn, 0, 2, 1, 10},
        {'Z', false, 3, QorKeyCommand::Turn, 0, 2, -1, 30},  // a tick of the rotation thread
        {'Q', false, 1, QorKeyCommand::None, 0, -1, 0, 0},
        {'=', false, 1, QorKeyCommand::None, 0, -1, 0, 0},
        {0, false, 1, QorKeyCommand::None, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.character)) + (c.shift ? " shift" : ""));
        const QorKeyAction action = KeyAction3D(QorKeyPress{c.character, c.shift, c.multiplier});
        EXPECT_EQ(action.command, c.command);
        EXPECT_EQ(action.zoomChange, c.zoom);
        // With axis -1 no index matches, so all three components must be zero. Axis 2 with sign -1
        // expects (0, 0, -1).
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(action.axis[axis], axis == c.axis ? c.sign : 0.0f);
        // The table holds degrees but the action holds radians: multiplier 3 gives 30 degrees,
        // about 0.5236.
        EXPECT_NEAR(action.angle, c.degrees * M_PI / 180, 1e-6);
    }
}

}  // namespace

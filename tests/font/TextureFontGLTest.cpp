// The OpenGL side of the texture font, drawn off screen: the texture object
// and its upload, and face labels as they come out in pixels. Needs a display
// (the test suite runs on a virtual one); renders into a framebuffer object
// with a 24-bit depth buffer, as a window's would be.
#define GL_GLEXT_PROTOTYPES
#include "BuiltInFont.h"
#include "TextureFontGL.h"
#include "TxfBytes.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glut.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kWidth = 400;
const int kHeight = 200;
const float kPixelsPerUnit = 200.0f;  // the projection below: x in [-1, 1], y in [-0.5, 0.5]

class TextureFontGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        int argc = 1;
        char name[] = "font_gl_tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DEPTH);
        glutInitWindowSize(kWidth, kHeight);
        glutCreateWindow("font_gl_tests");
        GLuint framebuffer = 0, renderbuffers[2] = {0, 0};
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    void SetUp() override {
        if (!ready) GTEST_SKIP() << "no display with OpenGL framebuffer objects";
        TextureFontLoad load = LoadTextureFont(QorBuiltInFont(), QorBuiltInFontSize());
        ASSERT_TRUE(load.font.has_value()) << load.error;
        font = std::move(*load.font);
    }

    static bool ready;
    TextureFont font;
};

bool TextureFontGLTest::ready = false;

GLint Bound2DTexture() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

GLint LevelWidth(int level) {
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

TEST_F(TextureFontGLTest, TextureTakesTheGivenIdAndKeepsIt) {
    EstablishFontTexture(font, 7, false);
    EXPECT_EQ(font.textureId, 7u);
    EXPECT_EQ(Bound2DTexture(), 7);
    EXPECT_EQ(LevelWidth(0), 256);
    EXPECT_EQ(LevelWidth(1), 0);  // level 0 only

    glBindTexture(GL_TEXTURE_2D, 0);
    EstablishFontTexture(font, 9, true);
    EXPECT_EQ(font.textureId, 7u);
    EXPECT_EQ(Bound2DTexture(), 7);
    EXPECT_EQ(LevelWidth(8), 1);  // mipmaps down to 1 x 1
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureFontGLTest, TextureIdIsGeneratedWhenNoneIsGiven) {
    EstablishFontTexture(font, 0, true);
    EXPECT_NE(font.textureId, 0u);
    EXPECT_TRUE(glIsTexture(font.textureId));
    EXPECT_EQ(Bound2DTexture(), GLint(font.textureId));
}

// The texture holds the image row for row, as intensity: set texels read
// back fully on, clear ones off. Also for a width that is no multiple of four
// (rows of the image are not padded).
TEST_F(TextureFontGLTest, TextureHoldsTheImage) {
    TxfFields narrow = Fields(0, 3, 2, 2, 0);
    narrow.glyphs = {Glyph('x', 3, 2, 0, 0, 3, 0, 0)};
    narrow.image = {255, 0, 255, 0, 255, 255};
    TextureFont narrowFont = LoadGood(BuildTxf(narrow));
    for (TextureFont* tested : {&font, &narrowFont}) {
        SCOPED_TRACE(tested->width);
        EstablishFontTexture(*tested, 0, false);
        std::vector<unsigned char> texels(tested->image.size(), 128);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_EQ(texels, tested->image);
    }
}

// The pixels of the text colour in a picture of the label drawn on a grey
// face at the origin, the face centre.
// Texels below half intensity must not be drawn: no darker shade of the
// text colour may appear.
struct Ink {
    int left = kWidth, right = -1, bottom = kHeight, top = -1;
    std::vector<std::pair<int, int>> pixels;  // (x, y), y up
    int darkPixels = 0;
};

Ink DrawLabelOnFace(const TextureFont& font, const std::string& label) {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -0.5, 0.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3ub(128, 128, 128);
    glBegin(GL_QUADS);
    glVertex2f(-0.9f, -0.45f);
    glVertex2f(0.9f, -0.45f);
    glVertex2f(0.9f, 0.45f);
    glVertex2f(-0.9f, 0.45f);
    glEnd();
    DrawFaceLabel(font, label, QorColour::Rgb(200, 0, 0));
    glFinish();

    std::vector<unsigned char> rgba(std::size_t(kWidth * kHeight * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Ink ink;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &rgba[std::size_t((y * kWidth + x) * 4)];
            if (p[1] > 60 || p[2] > 60) continue;
            if (p[0] < 90) ++ink.darkPixels;
            if (p[0] < 150) continue;
            ink.pixels.emplace_back(x, y);
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, y);
            ink.top = std::max(ink.top, y);
        }
    }
    return ink;
}

// The label spans one unit centred on the face and wins the depth test
// against the face it lies on; the underscore lies below the baseline under
// the first character only.
TEST_F(TextureFontGLTest, FaceLabelIsCentredWithTheUnderscoreAtItsStart) {
    EstablishFontTexture(font, 1, true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const FaceLabelPlacement placement = PlaceFaceLabel(font, "seed");
    const Ink ink = DrawLabelOnFace(font, "seed");
    ASSERT_FALSE(ink.pixels.empty()) << "the label lost against its face";
    EXPECT_EQ(ink.darkPixels, 0);

    const float centre = kWidth / 2.0f;
    EXPECT_NEAR((ink.left + ink.right) / 2.0f, centre, 6.0f);
    EXPECT_GT(ink.right - ink.left, 0.8f * kPixelsPerUnit);
    EXPECT_LE(ink.right - ink.left, kPixelsPerUnit);

    const float baseline = kHeight / 2.0f + placement.yShift * placement.scale * kPixelsPerUnit;
    const float firstAdvance = FontCharacterAdvance(font, 's') * placement.scale * kPixelsPerUnit;
    int underscorePixels = 0;
    for (const auto& [x, y] : ink.pixels) {
        if (y >= baseline - 1) continue;
        ++underscorePixels;
        EXPECT_LT(x, centre - kPixelsPerUnit / 2 + firstAdvance + 2) << "ink below the baseline right of the first character";
    }
    EXPECT_GT(underscorePixels, 20);

    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

// Twice the text in the same width (up to the side bearings, which scale
// with the text): half the height.
TEST_F(TextureFontGLTest, LongerLabelIsDrawnSmaller) {
    EstablishFontTexture(font, 1, true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const Ink shortInk = DrawLabelOnFace(font, "dd");
    const Ink longInk = DrawLabelOnFace(font, "dddd");
    ASSERT_FALSE(shortInk.pixels.empty());
    ASSERT_FALSE(longInk.pixels.empty());
    EXPECT_NEAR(longInk.right - longInk.left, shortInk.right - shortInk.left, 0.1f * kPixelsPerUnit);
    const float ratio = float(shortInk.top - shortInk.bottom) / float(longInk.top - longInk.bottom);
    EXPECT_NEAR(ratio, 2.0f, 0.25f);
}

}  // namespace

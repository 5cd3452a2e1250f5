// Texture fonts drawn with OpenGL 1.x fixed-function calls.
#include "TextureFontGL.h"

#include <GL/glu.h>

#include <algorithm>

void EstablishFontTexture(TextureFont& font, GLuint textureId, bool buildMipmaps) {
    // A font that already has a texture object keeps it: textureId is then ignored and only the
    // upload below is repeated.
    if (font.textureId == 0) {
        if (textureId == 0) glGenTextures(1, &textureId);
        font.textureId = textureId;
    }
    glBindTexture(GL_TEXTURE_2D, font.textureId);
    if (font.image.empty()) return;

    // Rows of the image are packed without padding.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // With the usual alignment of 4, a 30-texel row would be read as 32 bytes, which shears the
    // glyphs and runs past the end of the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (buildMipmaps)
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_INTENSITY4, font.width, font.height, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                          font.image.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_INTENSITY4, font.width, font.height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                     font.image.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void RenderFontString(const TextureFont& font, const char* text, std::size_t length) {
    // The steps are the tested description of the string; drawing follows
    // them, each quad at the pen, the pen moved by a translation.
    for (const FontStringStep& step : LayOutFontString(font, text, length)) {
        if (const TextureFontQuad* quad = step.quad) {
            glBegin(GL_QUADS);
            for (int corner = 0; corner < 4; ++corner) {
                glTexCoord2fv(quad->texCoord[corner]);
                glVertex2i(quad->vertex[corner][0], quad->vertex[corner][1]);
            }
            glEnd();
        }
        // The matrix cannot change between glBegin and glEnd, so each glyph has its own pair and
        // the pen moves after it. The moves add up, so step.x is not needed here.
        glTranslatef(step.advance, 0.0f, 0.0f);
    }
}

void EnableLabelDepthOffset() {
    GLint depthBits = 24;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The clamp keeps the shift from going negative: 16 or 24 bits give -1 unit, 32 bits give -(1
    // << 8) = -256.
    glPolygonOffset(-1.0f, -float(1 << std::clamp(depthBits - 24, 0, 16)));
}

void DrawFaceLabel(const TextureFont& font, const std::string& label, const QorColour& textColour) {
    const FaceLabelPlacement placement = PlaceFaceLabel(font, label);
    if (!placement.drawn) return;

    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    // Drops the texels around the strokes, so that the face shows there and their depth is not
    // written.
    glAlphaFunc(GL_GEQUAL, 0.5f);
    EnableLabelDepthOffset();

    // Scaling comes before the shift, so the shift is in font units: at width 20 the scale is
    // 0.05, and a shift of -10 moves the text by -0.5.
    glScalef(placement.scale, placement.scale, placement.scale);
    glColor3ub(textColour.red, textColour.green, textColour.blue);

    // Undoes the pen movement RenderFontString leaves behind, so that the underscore starts at the
    // first character.
    glPushMatrix();
    glTranslatef(placement.xShift, placement.yShift, 0.0f);
    RenderFontString(font, label.data(), label.size());
    glPopMatrix();

    glTranslatef(placement.xShift, placement.yShift, 0.0f);
    RenderFontString(font, "_", 1);

    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glPopMatrix();
}

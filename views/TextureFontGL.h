// The OpenGL side of texture fonts: the font's texture object, drawing
// strings as textured quads, and writing a tile label on a cube face. Call
// with the canvas's OpenGL context current.
#pragma once
#include "Colour.h"
#include "TextureFont.h"

#include <GL/gl.h>

#include <cstddef>
#include <string>

// Makes the font's texture current. A font without a texture object takes
// textureId, or a generated one when textureId is 0. The texture is bound as
// the 2-D texture and the image uploaded as 4-bit intensity (so texels are
// also alpha), with mipmaps built by GLU when buildMipmaps is set, else level
// 0 only. The upload is repeated on every call, so a texture object that was
// changed or lost since is made right again.
void EstablishFontTexture(TextureFont& font, GLuint textureId, bool buildMipmaps);

// Draws the first length characters of text from the current origin along x,
// one quad per glyph (in font units), leaving the model-view moved by the
// string's width. A character without a glyph draws nothing but still moves
// by the font's missingAdvance.
void RenderFontString(const TextureFont& font, const char* text, std::size_t length);

// Enables the polygon offset that pulls a label towards the eye so that it
// wins the depth test against the face it lies on: one step of a 24-bit depth
// buffer (as many steps of a deeper buffer as make the same distance) plus
// the face's depth slope, without which the label loses wherever the face is
// seen at an angle and the two are rounded differently.
void EnableLabelDepthOffset();

// Writes label on the face whose centre is the current origin, spanning one
// model unit in width, centred, in textColour, and an underscore under its
// first character that marks where it begins and which way is up. The text
// is pulled towards the viewer in depth so that it wins over the face. Leaves
// textures, the alpha test and polygon offset disabled, the matrix as it was.
// An empty label has no width to scale to one unit and draws nothing.
void DrawFaceLabel(const TextureFont& font, const std::string& label, const QorColour& textColour);

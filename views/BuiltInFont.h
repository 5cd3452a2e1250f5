// The built-in texture font (resources/font/QorFont.txf), compiled into the
// program as a byte array at build time; read it with LoadTextureFont.
#pragma once
#include <cstddef>

const unsigned char* QorBuiltInFont();
std::size_t QorBuiltInFontSize();

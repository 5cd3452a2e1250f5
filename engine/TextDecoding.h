// Tile set text as the tile set holds it, UTF-8, from the bytes of a file in
// whatever encoding a researcher's editor wrote: UTF-8 is taken as it is; a
// UTF-16 or UTF-32 byte-order mark says how to convert; any other bytes are
// read as Latin-1 (ISO 8859-1), where every byte is a character.
#pragma once
#include <string>
#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Turns the bytes of a file into UTF-8 text in place (UTF-8 stays as it is,
// without a copy); false, with text unchanged, when a UTF-16 or UTF-32
// byte-order mark leads text that cannot be decoded in that encoding (an odd
// length, a lone surrogate).
bool DecodeToUtf8(std::string& text);

#include "ShortText.h"

#include <algorithm>

namespace {
constexpr char kEllipsis[] = "...";

bool ContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The byte position after the first `count` characters of `text`.
size_t AfterCharacters(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && ContinuationByte(static_cast<unsigned char>(text[at]))) ++at;
    }
    return at;
}

// The byte position where the last `count` characters of `text` begin.
size_t BeforeLastCharacters(const std::string& text, size_t count) {
    size_t at = text.size();
    for (size_t n = 0; n < count && at > 0; ++n) {
        --at;
        while (at > 0 && ContinuationByte(static_cast<unsigned char>(text[at]))) --at;
    }
    return at;
}
}  // namespace

bool QorIsShortened(const std::string& utf8, size_t limit) {
    // A text of at most `limit` bytes has at most `limit` characters.
    return utf8.size() > limit && AfterCharacters(utf8, limit) < utf8.size();
}

wxString QorShortText(const std::string& utf8, size_t limit) {
    if (!QorIsShortened(utf8, limit)) return wxString::FromUTF8(utf8);
    const size_t kept = limit > sizeof kEllipsis ? limit - (sizeof kEllipsis - 1) : 2;
    const size_t head = AfterCharacters(utf8, (kept + 1) / 2);
    const size_t tail = std::max(head, BeforeLastCharacters(utf8, kept / 2));
    return wxString::FromUTF8(utf8.substr(0, head)) + kEllipsis + wxString::FromUTF8(utf8.substr(tail));
}

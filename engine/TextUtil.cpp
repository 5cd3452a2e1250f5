/*
 * Formats messages and cuts text into lines, tokens, numbers and path parts. The functions keep no
 * state, and the parsing ones take views and work by position, so nothing is copied until a token
 * or a path is returned. Trim, TrimLeft, TokenS and the number readers accept empty text.
 */
#include "TextUtil.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <limits>

std::string Format(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass over the same arguments needs its own
    // copy.
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    // A formatting error gives an empty string.
    if (needed < 0) {
        va_end(copy);
        return std::string();
    }
    // `needed` leaves out the closing zero: 255 characters still fit the buffer, 256 take the
    // second pass.
    if (size_t(needed) < sizeof small) {
        va_end(copy);
        return std::string(small, size_t(needed));
    }
    std::string result(size_t(needed) + 1, '\0');
    std::vsnprintf(result.data(), result.size(), format, copy);
    va_end(copy);
    result.resize(size_t(needed));
    return result;
}

// The set is fixed, whatever the locale, and the bytes of multi-byte UTF-8 characters are not in
// it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result views the caller's characters, so it is valid only as long as they are.
std::string_view TrimLeft(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin])) ++begin;
    return text.substr(begin);
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) --end;
    return text.substr(0, end);
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping here keeps `value` from overflowing however many digits follow. One more than
        // the largest int32 is let through because "-2147483648" needs it; without the minus sign
        // the range check below refuses it.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

bool IsWholeNumber(std::string_view text) {
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// substr shortens itself to the text, so text of fewer than three bytes simply compares unequal.
size_t ByteOrderMarkLength(std::string_view text) {
    return text.substr(0, 3) == std::string_view("\xEF\xBB\xBF", 3) ? 3 : 0;
}

size_t LineEnd(std::string_view text, size_t from, size_t& next) {
    const size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) {
        next = text.size();
        return text.size();
    }
    // In "a\r\nb" a call from 0 returns 1 and sets next to 3, so the pair counts as one line end.
    next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return end;
}

std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators) {
    std::vector<std::string> tokens;
    size_t start = 0;
    // The extra round at text.size() ends the last token; the size is tested first so that text[i]
    // is not read there.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            if (i > start) tokens.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return tokens;
}

// A path that ends in '/' gives an empty name.
std::string FileNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    // "/x" lives in the root folder, not in the working directory.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    // A directory that already ends in '/', such as the root, gets no second one.
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Small text helpers shared by the file readers and message formatting.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// White space: blank, tab, line feed, carriage return, vertical tab, form feed.
bool IsSpace(char c);
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);

// An optional "+" or "-" followed by one or more decimal digits, nothing else,
// that fits a signed 32-bit integer.
std::optional<int32_t> ParseInt32(std::string_view text);

// An optional "+" or "-" followed by one or more decimal digits, of any size.
bool IsWholeNumber(std::string_view text);

// The length of a UTF-8 byte-order mark (EF BB BF) at the start of text: 3 or 0.
// Editors on some systems put one before the first line of a text file.
size_t ByteOrderMarkLength(std::string_view text);

// The end of the line that starts at `from`: a line ends at a line feed, a
// carriage return and line feed, or a carriage return alone (old Mac files),
// or at the end of the text. `next` becomes the start of the following line
// (text.size() at the end).
size_t LineEnd(std::string_view text, size_t from, size_t& next);

// Splits at any of the separator characters, dropping empty tokens.
std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators);

// The name-and-extension part of a path (after the last '/').
std::string FileNameOf(const std::string& path);
// The directory part of a path (before the last '/'), empty when none and
// "/" for a file in the root folder.
std::string DirectoryOf(const std::string& path);
// The name inside the directory; just the name when the directory is empty.
std::string JoinPath(const std::string& directory, const std::string& name);

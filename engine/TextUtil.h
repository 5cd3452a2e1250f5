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

// Splits at any of the separator characters, dropping empty tokens.
std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators);
// The same without copying: puts the first `capacity` tokens into `tokens`
// and returns how many there are in all.
size_t SplitTokenViews(std::string_view text, std::string_view separators, std::string_view* tokens,
                       size_t capacity);

// The name-and-extension part of a path (after the last '/').
std::string FileNameOf(const std::string& path);
// The directory part of a path (before the last '/'), empty when none and
// "/" for a file in the root folder.
std::string DirectoryOf(const std::string& path);
// The name inside the directory; just the name when the directory is empty.
std::string JoinPath(const std::string& directory, const std::string& name);

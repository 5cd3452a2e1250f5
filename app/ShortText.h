// Names and labels as lists, panes and titles show them: a long one is cut to
// its first and last characters with "..." between them, so that a name of
// any length costs the toolkit only a short text to measure and draw (a
// list holding a 50 MB name took a minute and gigabytes to lay out).
#pragma once
#include <wx/string.h>

#include <string>

// The most characters a shortened text shows, the ellipsis included.
constexpr size_t kShownTextLimit = 60;

// `utf8` as shown: whole when it has at most `limit` characters, else its
// first and last characters around "...". Only the characters shown are
// converted.
wxString QorShortText(const std::string& utf8, size_t limit = kShownTextLimit);
// Whether QorShortText shortens `utf8`.
bool QorIsShortened(const std::string& utf8, size_t limit = kShownTextLimit);

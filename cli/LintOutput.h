// What Qor_grow --lint prints of the tile set linter's report: one line per
// finding and note, then a summary line; or, with --json, one JSON object.
#pragma once
#include <string>

struct QorLintReport;

// The exit status of a lint that found something (0 when it found nothing).
constexpr int kLintFindingsStatus = 4;

// The report as lines: "KIND: message" per finding ("warning: KIND: ..." for
// a warning), "note: ..." per note, then "findings=N warnings=W
// attach_temperature=A highest_temperature=H".
std::string LintText(const QorLintReport& report);
// The report as one JSON object: "findings" (each with "kind", "warning",
// "message", "tile_types", "sides", "glues" and "sites"), "notes",
// "attach_temperature", "highest_temperature"; ends with a line end.
std::string LintJson(const QorLintReport& report);

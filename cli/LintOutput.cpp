/*
 * Turns a finished lint report into the text or the JSON that is printed, without changing the
 * report. Both forms take their warning total from the same count, so they agree. JSON arrays are
 * built by hand: a string starts with its opening bracket, elements are appended with a comma
 * before all but the first, and the closing bracket comes from the final format string.
 */
#include "LintOutput.h"

#include "Direction.h"
#include "JsonText.h"
#include "TextUtil.h"
#include "TileSetLint.h"

namespace {

size_t WarningCount(const QorLintReport& report) {
    size_t count = 0;
    for (const QorLintFinding& f : report.findings) count += f.warning;
    return count;
}

// A negative side means the site concerns no particular side, and becomes null.
std::string SideJson(int side) { return side < 0 ? "null" : JsonString(DirectionName(side, false)); }

// The three arrays run in parallel, one entry per site: two sites, the second without a side, give
// "glues" a string and then null. Keep the nulls, or the indexes no longer match.
std::string FindingJson(const QorLintFinding& f) {
    std::string sides = "[", glues = "[", sites = "[";
    for (size_t i = 0; i < f.sites.size(); ++i) {
        const QorLintSite& s = f.sites[i];
        const char* comma = i ? "," : "";
        sides += comma + SideJson(s.side);
        glues += comma + (s.side < 0 ? std::string("null") : JsonString(s.glue));
        sites += comma + Format("{\"tile_type\":%s,\"side\":%s,", JsonString(s.tileType).c_str(),
                                SideJson(s.side).c_str());
        sites += s.side < 0 ? "\"glue\":null,\"strength\":null,"
                            : Format("\"glue\":%s,\"strength\":%d,", JsonString(s.glue).c_str(), s.strength);
        // Both branches must close the object opened above.
        sites += s.at.IsSet() ? Format("\"at\":[%d,%d,%d]}", s.at.x, s.at.y, s.at.z) : std::string("\"at\":null}");
    }
    return Format("{\"kind\":%s,\"warning\":%s,\"message\":%s,\"tile_types\":%s,\"sides\":%s],\"glues\":%s],"
                  "\"sites\":%s]}",
                  JsonString(LintKindName(f.kind)).c_str(), f.warning ? "true" : "false",
                  JsonString(f.message).c_str(), JsonList(f.TileTypes()).c_str(), sides.c_str(), glues.c_str(),
                  sites.c_str());
}

}  // namespace

std::string LintText(const QorLintReport& report) {
    std::string text;
    for (const QorLintFinding& f : report.findings)
        text += std::string(f.warning ? "warning: " : "") + LintKindName(f.kind) + ": " + f.message + "\n";
    for (const std::string& note : report.notes) text += "note: " + note + "\n";
    // Printed even for an empty report, which gives findings=0 warnings=0.
    return text + Format("findings=%zu warnings=%zu attach_temperature=%d highest_temperature=%d\n",
                         report.findings.size(), WarningCount(report), report.attachTemperature,
                         report.highestTemperature);
}

std::string LintJson(const QorLintReport& report) {
    std::string findings = "[";
    for (size_t i = 0; i < report.findings.size(); ++i) findings += (i ? "," : "") + FindingJson(report.findings[i]);
    // "warnings" is a number here, but "warning" within a finding is true or false.
    return Format("{\"findings\":%s],\"warnings\":%zu,\"notes\":%s,\"attach_temperature\":%d,"
                  "\"highest_temperature\":%d}\n",
                  findings.c_str(), WarningCount(report), JsonList(report.notes).c_str(), report.attachTemperature,
                  report.highestTemperature);
}

/*
 * Chooses the format that handles a path and passes writes on to it. A path is matched by its
 * lower-case extension, and the wanted ability, a pointer to a member of the abilities struct,
 * then decides whether that format serves or another takes over. Refusal and writing both go
 * through the same choice, so the reason given always concerns the format that would have written.
 */
#include "FileFormats.h"

#include <algorithm>
#include <cctype>

// Each format's own file defines its one instance.
const QorFileFormat& TdpFileFormat();
const QorFileFormat& TdsFileFormat();
const QorFileFormat& PointsFileFormat();

// The list is built on the first call from instances that are static in their own functions, so
// the pointers stay valid and initialization order between files does not matter.
const std::vector<const QorFileFormat*>& QorFileFormats() {
    // Qor's own formats first: where several formats can do a thing, the
    // first is the one used for a file of another name.
    static const std::vector<const QorFileFormat*> formats{
        &TdpFileFormat(),
        &TdsFileFormat(),
        &PointsFileFormat(),
    };
    return formats;
}

std::vector<const QorFileFormat*> FormatsThat(QorFormatAbility ability) {
    std::vector<const QorFileFormat*> found;
    for (const QorFileFormat* format : QorFileFormats())
        if (format->Abilities().*ability) found.push_back(format);
    return found;
}

namespace {
std::string LowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "runs.v2/seed" has no extension, while
    // "runs.v2/seed.TDP" gives "tdp".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}
}  // namespace

const QorFileFormat* FormatOfPath(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext.empty()) return nullptr;
    for (const QorFileFormat* format : QorFileFormats()) {
        const std::vector<std::string> extensions = format->Extensions();
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) return format;
    }
    return nullptr;
}

// Saving points to "a.tdp" gets the points format, which takes any file name; saving a system to
// "a.tds" gets the TDS format back, without the ability, so callers must check. At least one
// registered format must have the ability, or front() has no element to return.
const QorFileFormat& FormatFor(const std::string& path, QorFormatAbility ability) {
    const QorFileFormat* format = FormatOfPath(path);
    if (format && format->Abilities().*ability) return *format;
    const std::vector<const QorFileFormat*> able = FormatsThat(ability);
    if (!format) return *able.front();
    for (const QorFileFormat* other : able)
        if (other->AnyFileName()) return *other;
    return *format;
}

std::string WriteRefusal(const std::string& path, QorFormatAbility ability) {
    const QorFileFormat& format = FormatFor(path, ability);
    if (format.Abilities().*ability) return std::string();
    return format.Name() + " do not hold " + WhatAbilityHolds(ability);
}

QorWriteOutcome WriteInFormat(const std::string& path, QorFormatAbility ability, const QorWriteRequest& request) {
    QorWriteOutcome outcome;
    outcome.problem = WriteRefusal(path, ability);
    if (!outcome.problem.empty()) return outcome;
    return FormatFor(path, ability).Write(request, path);
}

std::vector<QorKeptFile> SystemPartnersOf(const std::string& path) {
    // Uses the extension alone, without FormatFor's fallback, so a file of unknown type is not
    // given a system file's partners.
    const QorFileFormat* format = FormatOfPath(path);
    return format ? format->PartnersOf(path) : std::vector<QorKeptFile>();
}

std::string ExtensionList(QorFormatAbility ability) {
    std::string list;
    for (const QorFileFormat* format : FormatsThat(ability))
        for (const std::string& ext : format->Extensions()) list += (list.empty() ? "." : ", .") + ext;
    return list;
}

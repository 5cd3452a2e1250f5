/*
 * Supplies the fallback side of a file format: the readers and the writer here refuse, so a format
 * overrides just the operations its abilities announce. A refused read is an ordinary result that
 * carries the full path and a report marked not usable, worded by one shared helper. A refused
 * write gives its reason in the outcome instead. The queries for related files answer with
 * nothing.
 */
#include "FileFormat.h"

#include "LoadReport.h"

const char* WhatAbilityHolds(QorFormatAbility ability) {
    // Reading and writing share one wording. Whatever matches neither pair is called points, so a
    // further ability needs its own branch here.
    if (ability == &QorFormatAbilities::readsSystem || ability == &QorFormatAbilities::writesSystem)
        return "a tile assembly system";
    if (ability == &QorFormatAbilities::readsTileSet || ability == &QorFormatAbilities::writesTileSet)
        return "a tile set";
    return "points";
}

namespace {
QorLoadReport Refusal(const QorFileFormat& format, const std::string& path, const char* what) {
    QorLoadReport report;
    report.file = FullPath(path);
    report.usable = false;
    report.AddFileProblem(format.Name() + " do not hold " + what, std::string("a file that holds ") + what);
    return report;
}
}  // namespace

QorLoadedSystem QorFileFormat::ReadSystem(const QorSystemRequest& request, QorFileAccess&) const {
    QorLoadedSystem system;
    system.assemblyPath = FullPath(request.assemblyPath);
    system.assemblyReport = Refusal(*this, request.assemblyPath, "a tile assembly system");
    return system;
}

QorLoadedSystem QorFileFormat::ReadAssemblyOnto(const std::string& path, const QorTileTypeSet&, QorDimension,
                                                QorFileAccess&) const {
    QorLoadedSystem system;
    system.assemblyPath = FullPath(path);
    system.assemblyReport = Refusal(*this, path, "an assembly");
    return system;
}

QorTileSetLoad QorFileFormat::ReadTileSet(const std::string& path, QorFileAccess&) const {
    QorTileSetLoad load;
    load.path = FullPath(path);
    load.report = Refusal(*this, path, "a tile set");
    return load;
}

// The outcome's opened and written flags keep their false defaults, since no file is touched.
QorWriteOutcome QorFileFormat::Write(const QorWriteRequest&, const std::string&) const {
    QorWriteOutcome outcome;
    outcome.problem = "Qor does not write " + Name();
    return outcome;
}

std::vector<QorKeptFile> QorFileFormat::PartnersOf(const std::string&) const { return {}; }

std::string QorFileFormat::TileSetFileBeside(const std::string&) const { return std::string(); }

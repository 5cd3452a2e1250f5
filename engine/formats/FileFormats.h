// The registry of file formats: every format Qor reads or writes, in the
// order the file dialogs list them. A new format is one new file (a
// QorFileFormat) and one line in FileFormats.cpp.
#pragma once
#include "FileFormat.h"

#include <string>
#include <vector>

const std::vector<const QorFileFormat*>& QorFileFormats();

// The formats that have an ability (as &QorFormatAbilities::readsSystem), in
// registry order.
std::vector<const QorFileFormat*> FormatsThat(QorFormatAbility ability);

// The format whose extensions include the path's (compared without case),
// or null.
const QorFileFormat* FormatOfPath(const std::string& path);

// The format to use for path with an ability:
//  - a path of no known extension: the first format that has it (a file of
//    another name is read and written in Qor's own format, as it always was);
//  - a known extension whose format has it: that format;
//  - a known extension whose format lacks it: the first format with the
//    ability that writes files of any name (points go to any file), else the
//    extension's own format, which refuses: a tile set saved to a .tdp file,
//    or a system to a file of another program's format, must not come out in
//    Qor's format under that name.
const QorFileFormat& FormatFor(const std::string& path, QorFormatAbility ability);

// Why path cannot be written with an ability ("TDS files do not hold a tile
// assembly system"), or empty.
std::string WriteRefusal(const std::string& path, QorFormatAbility ability);
// Writes the request to path in the format FormatFor chooses; a format that
// cannot write it refuses with WriteRefusal's reason and writes nothing.
QorWriteOutcome WriteInFormat(const std::string& path, QorFormatAbility ability, const QorWriteRequest& request);

// The files that belong with path in its format (see
// QorFileFormat::PartnersOf); none for a path of no known format.
std::vector<QorKeptFile> SystemPartnersOf(const std::string& path);

// The extensions of the formats with an ability, as ".tdp" or ".tdp, .tiles".
std::string ExtensionList(QorFormatAbility ability);

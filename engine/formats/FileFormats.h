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

// The format to use for path with an ability: the one of its extension when
// that one has the ability, else the first format that has it (a file of
// another name is read and written in Qor's own format, as it always was).
const QorFileFormat& FormatFor(const std::string& path, QorFormatAbility ability);

// The extensions of the formats with an ability, as ".tdp" or ".tdp, .tiles".
std::string ExtensionList(QorFormatAbility ability);

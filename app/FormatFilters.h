// The file dialogs' filters and default extensions, taken from the format
// registry, so that a new format shows in every dialog that can use it.
#pragma once
#include "FileFormats.h"

#include <wx/string.h>

// "TDP files (*.tdp)|*.tdp" for one format; with several, a first entry
// that shows all of them; "All files (*)|*" after a format whose files may
// have any name.
wxString FileDialogFilter(QorFormatAbility ability);

// The extension (without the dot) a name chosen without one gets.
wxString DefaultExtension(QorFormatAbility ability);

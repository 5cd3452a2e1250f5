/*
 * Builds wildcard strings for file dialogs from the formats that have a given ability, joining
 * patterns with ";" and description/pattern pairs with "|".
 */
#include "FormatFilters.h"

namespace {
wxString Patterns(const QorFileFormat& format) {
    wxString patterns;
    for (const std::string& ext : format.Extensions()) patterns += (patterns.empty() ? "*." : ";*.") + ext;
    return patterns;
}
}  // namespace

wxString FileDialogFilter(QorFormatAbility ability) {
    const std::vector<const QorFileFormat*> formats = FormatsThat(ability);
    wxString filter, all;
    bool anyName = false;
    for (const QorFileFormat* format : formats) {
        const wxString patterns = Patterns(*format);
        filter += (filter.empty() ? "" : "|") + wxString::FromUTF8(format->Name()) + " (" + patterns + ")|" + patterns;
        all += (all.empty() ? "" : ";") + patterns;
        anyName = anyName || format->AnyFileName();
    }
    // Added after the loop because it needs every pattern; going first makes it the dialog's
    // initial choice.
    if (formats.size() > 1) filter = "All supported files (" + all + ")|" + all + "|" + filter;
    if (anyName) filter += "|All files (*)|*";
    return filter;
}

wxString DefaultExtension(QorFormatAbility ability) {
    // Both front() calls need a non-empty list: at least one format with the ability, having at
    // least one extension.
    return wxString::FromUTF8(FormatsThat(ability).front()->Extensions().front());
}

/*
 * Settles the target path of an export: a name is proposed, the user picks one in the file dialog,
 * and an extension is added where it is needed. An empty path or a declined replacement ends the
 * command before the app is asked to export.
 */
#include "ExportCommand.h"

#include "FormatFilters.h"
#include "QorApp.h"
#include "Questions.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

void ExportTileAssemblySystem(wxWindow* parent, QorApp& app) {
    const QorFormatAbility ability = &QorFormatAbilities::exportsSystem;
    // Beside the assembly file when it has one, named after it.
    const wxFileName& assembly = app.Context().assemblyFile;
    wxString directory = assembly.GetPath(wxPATH_GET_VOLUME);
    if (directory.empty()) directory = wxGetCwd();
    const wxString name = app.Context().HasAssemblyFile() ? assembly.GetName() + "." + DefaultExtension(ability)
                                                          : wxString("untitled." + DefaultExtension(ability));
    const wxString path = Questions().ChooseFile(parent, "Export tile assembly system as...", directory, name,
                                                 FileDialogFilter(ability), wxFD_SAVE);
    if (path.empty()) return;
    wxFileName chosen(path);
    const QorFileFormat* format = FormatOfPath(chosen.GetFullPath().utf8_string());
    // The extension is appended, not swapped: with "tiles" as the default, "a.txt" becomes
    // "a.txt.tiles" if no exporting format claims .txt.
    if (!format || !format->Abilities().exportsSystem)
        chosen.SetFullName(chosen.GetFullName() + "." + DefaultExtension(ability));
    // Asked after the extension is settled, so that the question names the file to be written.
    if (chosen.FileExists() &&
        QorMessageBox(wxString::Format("This file already exists:\n'%s'\nDo you want to replace it?",
                                       chosen.GetFullPath()),
                      "Confirm file replace", wxYES_NO | wxICON_QUESTION, parent) != wxYES)
        return;
    app.ExportTileAssemblySystem(chosen.GetFullPath());
}

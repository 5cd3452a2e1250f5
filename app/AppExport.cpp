// The export of the tile assembly system into another program's file format
// (File > Export tile assembly system...). An export is a copy for elsewhere:
// the files in use, the title and the recent files stay as they are.
#include "AppEnvironment.h"
#include "QorApp.h"

#include "FileFormats.h"
#include "Questions.h"

bool QorApp::ExportTileAssemblySystem(const wxString& path) {
    ChangeBatch batch(*this);
    const char* caption = "Error exporting tile assembly system";
    const std::string target = path.utf8_string();
    if (!CheckWriteTarget(path, FilesInUse(true, true), "tile assembly system", caption)) return false;
    const QorFileFormat* format = FormatOfPath(target);
    if (!format || !format->Abilities().exportsSystem) {
        QorMessageBox(wxString::Format("'%s' is not the name of a file Qor exports to (%s).", path,
                                       wxString::FromUTF8(ExtensionList(&QorFormatAbilities::exportsSystem))),
                      caption, wxOK | wxICON_ERROR);
        return false;
    }
    // The run is paused by the command; the writer reads the space as a save does.
    const QorWriteOutcome outcome = system_.Save(target, QorWriteRequest(), &QorFormatAbilities::exportsSystem);
    if (!outcome.written) {
        const wxString text = wxString::Format("The tile assembly system was not exported to '%s':\n%s.", path,
                                               wxString::FromUTF8(outcome.problem));
        PostOutputMessage(text + "\n", true, true);
        QorMessageBox(text, caption, wxOK | wxICON_ERROR);
        return false;
    }
    PostOutputMessage(wxString::Format("Tile assembly system exported as '%s' (%s, %zu tile types).\n", path,
                                       wxString::FromUTF8(format->Name()), outcome.items),
                      true, false);
    return true;
}

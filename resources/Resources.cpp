/*
 * Copies the embedded files into wxWidgets' in-memory file system and loads the resource
 * description from there, so QorRegisterResources has to run before the bitmap and icon lookups
 * can find a name.
 */
#include "Resources.h"

#include "EmbeddedFiles.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/xrc/xmlres.h>

#include "HelpTool.xpm"

namespace {
// Name of the resource description in the in-memory file system.
const char kDescriptionName[] = "._Qor.xrc";

bool g_registered = false;
}  // namespace

void QorRegisterResources() {
    if (g_registered) return;
    g_registered = true;
    const wxString description = wxString("memory:") + kDescriptionName;
    if (!wxFileSystem::HasHandlerForPath(description)) wxFileSystem::AddHandler(new wxMemoryFSHandler);
    for (std::size_t i = 0; i < kQorEmbeddedFileCount; ++i) {
        const QorEmbeddedFile& file = kQorEmbeddedFiles[i];
        wxMemoryFSHandler::AddFile(wxString::FromUTF8(file.name), file.data, file.size);
    }
    wxXmlResource* resources = wxXmlResource::Get();
    resources->InitAllHandlers();
    // The description is itself one of the embedded files, so the loop above has to add it before
    // this load can open it.
    resources->Load(description);
}

wxBitmap QorResourceBitmap(const wxString& name) { return wxXmlResource::Get()->LoadBitmap(name); }

wxIcon QorResourceIcon(const wxString& name) { return wxXmlResource::Get()->LoadIcon(name); }

wxBitmap QorHelpToolBitmap() { return wxBitmap(kQorHelpToolXpm); }

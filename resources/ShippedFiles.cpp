#include "ShippedFiles.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#ifndef QOR_DATA_FROM_BIN
// The data folder relative to the program's folder; the build passes the one
// of its install layout.
#define QOR_DATA_FROM_BIN "../share/qor"
#endif

namespace {
const char kHelpBookName[] = "QorHelp.zip";

// The path of name inside folder, or empty when there is no such file.
wxString Existing(const wxString& folder, const wxString& name) {
    wxFileName file(folder + wxFileName::GetPathSeparator() + name);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return file.FileExists() ? file.GetFullPath() : wxString();
}
}  // namespace

wxString QorInstalledDataDir(const wxString& executablePath) {
    wxFileName dir = wxFileName::DirName(wxFileName(executablePath).GetPath() + wxFileName::GetPathSeparator() +
                                         QOR_DATA_FROM_BIN);
    dir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return dir.GetPath();
}

wxString QorFindHelpBook() { return QorFindHelpBook(wxStandardPaths::Get().GetExecutablePath()); }

wxString QorFindHelpBook(const wxString& executablePath) {
    for (const wxString& folder :
         {wxGetCwd(), wxFileName(executablePath).GetPath(), QorInstalledDataDir(executablePath)}) {
        wxString book = Existing(folder, kHelpBookName);
        if (!book.empty()) return book;
    }
    return wxString();
}

wxString QorFindExample(const wxString& name) {
    return QorFindExample(name, wxStandardPaths::Get().GetExecutablePath());
}

wxString QorFindExample(const wxString& name, const wxString& executablePath) {
    return Existing(QorInstalledDataDir(executablePath) + wxFileName::GetPathSeparator() + "examples", name);
}

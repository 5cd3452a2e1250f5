#include "WxPicture.h"

#include <wx/filename.h>
#include <wx/log.h>

QorPicturePtr QorWxPictureLoader::Load(const std::string& path) {
    wxString file = wxString::FromUTF8(path);
    if (!wxFileName::FileExists(file)) return nullptr;
    wxLogNull quiet;  // a file that is not a picture is not worth a log window
    wxImage image;
    if (!image.LoadFile(file, wxBITMAP_TYPE_ANY)) return nullptr;
    return std::make_shared<QorWxPicture>(image);
}

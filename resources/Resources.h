// The program's embedded resources: toolbar bitmaps and icons held in the
// in-memory file system and listed by the resource description "._Qor.xrc",
// and the help tool's built-in picture.
#pragma once
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

// Puts every embedded picture and "._Qor.xrc" into the in-memory file system
// (adding its handler when none is registered yet), initialises the resource
// loader's handlers and loads "memory:._Qor.xrc". The image handlers for GIF,
// ICO and XPM must be registered before. Calling it again does nothing.
void QorRegisterResources();

// A bitmap of the resource description by name, e.g. "pause.gif" (through
// wxXmlResource::LoadBitmap); not OK when there is no such name.
wxBitmap QorResourceBitmap(const wxString& name);

// An icon of the resource description by name, "Qor.ico" or "Qor.xpm".
wxIcon QorResourceIcon(const wxString& name);

// The help tool's picture: a question mark, 12 by 11 pixels, two colours.
wxBitmap QorHelpToolBitmap();


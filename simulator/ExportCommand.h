// "Export tile assembly system...": the system (tile set, temperature, seed)
// written into another program's file format, chosen by the registry's
// exporting formats (today xgrow's .tiles), for checking a design there.
#pragma once

class QorApp;
class wxWindow;

// Asks for the file (a name without an exporting format's extension gets
// the first one's; an existing file is replaced only after a question), then
// exports. Call with the run paused.
void ExportTileAssemblySystem(wxWindow* parent, QorApp& app);

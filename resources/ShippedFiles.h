// Where Qor finds the files it ships outside the program: the help book and
// the example tile assembly systems, in a build folder and once installed
// (<prefix>/bin/Qor with its data in <prefix>/share/qor).
#pragma once
#include <wx/string.h>

// The installed data folder of a program at executablePath: the data folder
// seen from the program's bin/ folder (../share/qor for the usual layout),
// whether or not it exists.
wxString QorInstalledDataDir(const wxString& executablePath);

// Full path of the help book "QorHelp.zip": in the working directory if it is
// there, else beside the program (a build folder), else in the installed data
// folder; empty if none has it. The first form looks from the running program.
wxString QorFindHelpBook();
wxString QorFindHelpBook(const wxString& executablePath);

// Full path of an example shipped with an installed program (e.g.
// "sierpinski.tdp" in <data folder>/examples); empty when there is none, as
// in a build folder, where the examples stay in the source tree.
wxString QorFindExample(const wxString& name);
wxString QorFindExample(const wxString& name, const wxString& executablePath);

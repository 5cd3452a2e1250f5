// The Qor program's entry point. The program reads no command line.
#include "ProgramFrames.h"
#include "QorApp.h"

int main(int argc, char** argv) {
    QorApp::SetFrameFactory(&ProgramFrames());
    wxApp::SetInstance(new QorApp);
    return wxEntry(argc, argv);
}

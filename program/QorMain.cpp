// The Qor program's entry point. The application reads the command line itself
// (QorApp::OnInit: a file to open, --seed S and --step N to reopen a run).
#include "ProgramFrames.h"
#include "QorApp.h"

int main(int argc, char** argv) {
    QorApp::SetFrameFactory(&ProgramFrames());
    wxApp::SetInstance(new QorApp);
    return wxEntry(argc, argv);
}

// The Qor program's entry point. The program reads no command line.
#include "QorApp.h"

int main(int argc, char** argv) {
    wxApp::SetInstance(new QorApp);
    return wxEntry(argc, argv);
}

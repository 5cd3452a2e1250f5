// The Qor program's entry point.
#include "QorApp.h"

wxIMPLEMENT_APP(QorApp);

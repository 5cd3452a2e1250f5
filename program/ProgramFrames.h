// The frames of the Qor program: the factory through which the application
// gets its simulator frame and its tile set editor frame. The entry point and
// the in-process tests install it.
#pragma once
#include "FrameFactory.h"

// The program's factory, to hand to QorApp::SetFrameFactory.
QorFrameFactory& ProgramFrames();

// The events that carry messages and refresh requests to the frames. They are
// thread events (their text is copied safely across threads); the integer
// holds 1 for append plus 2 for raise.
#pragma once
#include <wx/event.h>

wxDECLARE_EVENT(QOR_EVT_OUTPUT_MESSAGE, wxThreadEvent);
wxDECLARE_EVENT(QOR_EVT_DEBUG_MESSAGE, wxThreadEvent);
// The four refresh requests of the simulation thread.
wxDECLARE_EVENT(QOR_EVT_REFRESH_ASYNC_FULL, wxThreadEvent);
wxDECLARE_EVENT(QOR_EVT_REFRESH_ASYNC_STEP, wxThreadEvent);
wxDECLARE_EVENT(QOR_EVT_REFRESH_SYNC_FULL, wxThreadEvent);
wxDECLARE_EVENT(QOR_EVT_REFRESH_SYNC_STEP, wxThreadEvent);

enum QorMessageFlags : int { MessageAppend = 1, MessageRaise = 2 };

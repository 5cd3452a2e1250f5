// Who hears of a click on a line of a "Messages" pane's Output page: the
// frame that wrote lines it can act on (the tile set editor selects the tile
// type a "Check tile set" line names), so that the pane knows nothing of it.
#pragma once
#include <wx/string.h>

class QorOutputLineListener {
public:
    virtual ~QorOutputLineListener() = default;
    // The whole text of the line clicked, without its line end.
    virtual void OutputLineClicked(const wxString& line) = 0;
};

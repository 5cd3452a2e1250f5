// Where the engine's messages go. The application posts them to its frames'
// Output, Debug and editor panes; tests and the headless tool record or print them.
#pragma once
#include <string>

class QorMessageSink {
public:
    virtual ~QorMessageSink() = default;
    // append: add to the pane (otherwise empty it first); raise: bring it forward.
    virtual void PostOutput(const std::string& text, bool append, bool raise) = 0;
    virtual void PostDebug(const std::string& text, bool append, bool raise) = 0;
    virtual void PostEditor(const std::string& text, bool append, bool raise) = 0;
};

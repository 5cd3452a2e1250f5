/*
 * Joins or replays held messages in arrival order, leaving the list intact.
 */
#include "HeldMessages.h"

#include "Environment.h"

std::string QorHeldMessages::Text(Pane pane) const {
    std::string text;
    for (const Message& m : messages_)
        if (m.pane == pane) text += m.text;
    return text;
}

// This object must no longer be the thread's sink, or posts would append to messages_ mid-loop.
void QorHeldMessages::Replay() const {
    for (const Message& m : messages_) {
        switch (m.pane) {
            // The :: bypasses the member, which holds boxes.
            case Pane::Box: ::ShowMessageBox(m.text, m.caption, m.icon); break;
            case Pane::Output: PostOutputMessage(m.text, m.append, m.raise); break;
            case Pane::Debug: PostDebugMessage(m.text, m.append, m.raise); break;
            case Pane::Editor: PostEditorMessage(m.text, m.append, m.raise); break;
        }
    }
}

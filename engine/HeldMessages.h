// The engine's messages and message boxes of a piece of work kept back until
// the caller knows whether the work counts: a load posts its messages only
// once it has replaced what was there, so that a load that fails leaves no
// trace but the reasons it gives; and its boxes are shown by the caller,
// outside any lock.
#pragma once
#include "MessageSink.h"
#include "Prompts.h"

#include <string>
#include <vector>

class QorHeldMessages : public QorMessageSink, public QorPrompts {
public:
    enum class Pane { Output, Debug, Editor, Box };
    struct Message {
        Pane pane = Pane::Output;
        std::string text;
        bool append = false;
        bool raise = false;
        std::string caption;                 // of a box
        QorBoxIcon icon = QorBoxIcon::None;  // of a box
    };

    void PostOutput(const std::string& text, bool append, bool raise) override {
        Hold(Pane::Output, text, append, raise);
    }
    void PostDebug(const std::string& text, bool append, bool raise) override {
        Hold(Pane::Debug, text, append, raise);
    }
    void PostEditor(const std::string& text, bool append, bool raise) override {
        Hold(Pane::Editor, text, append, raise);
    }
    void ShowMessageBox(const std::string& text, const std::string& caption, QorBoxIcon icon) override {
        Message box;
        box.pane = Pane::Box;
        box.text = text;
        box.caption = caption;
        box.icon = icon;
        messages_.push_back(std::move(box));
    }

    const std::vector<Message>& Messages() const { return messages_; }
    // The texts of one pane, joined.
    std::string Text(Pane pane) const;
    // Posts every message and shows every box, in order, through the calling
    // thread's environment.
    void Replay() const;

private:
    void Hold(Pane pane, const std::string& text, bool append, bool raise) {
        Message message;
        message.pane = pane;
        message.text = text;
        message.append = append;
        message.raise = raise;
        messages_.push_back(std::move(message));
    }

    std::vector<Message> messages_;
};

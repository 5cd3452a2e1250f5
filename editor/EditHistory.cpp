/*
 * Runs edits of the tile set as toolkit commands that can be undone. Perform wraps a change in a
 * command and submits it, which applies it at once; Undo and Redo replay the same command backward
 * or forward. Each of these paths ends in UpdateMarks, which derives the set's two marks from
 * where the history stands.
 */
#include "EditHistory.h"

#include "TileTypeSetEx.h"

// One edit: applying it is Do, taking it back is Undo. Each command carries a
// serial that is never reused, so a state of the history can be remembered
// even after the command list was cut at that point.
class QorTileSetEditCommand : public wxCommand {
public:
    QorTileSetEditCommand(QorEditHistory& history, QorTileSetChange change, const wxString& name,
                          unsigned long serial)
        : wxCommand(true, name), history_(history), change_(std::move(change)), serial_(serial) {}

    bool Do() override { return Apply(true); }
    bool Undo() override { return Apply(false); }
    unsigned long Serial() const { return serial_; }

private:
    bool Apply(bool forward) {
        ApplyTileSetChange(history_.set_(), change_, forward);
        // Called after the set has changed, so the listener reads the new state.
        if (history_.applied_) history_.applied_(change_, forward);
        return true;
    }

    QorEditHistory& history_;
    QorTileSetChange change_;
    unsigned long serial_;
};

QorEditHistory::QorEditHistory(std::function<QorTileTypeSetEx&()> set,
                               std::function<void(const QorTileSetChange&, bool)> applied)
    : set_(std::move(set)), applied_(std::move(applied)) {}

void QorEditHistory::Perform(QorTileSetChange change, const wxString& name) {
    if (change.Empty()) return;
    // Serials start at 1, as 0 stands for the state before the first command. Transfer at serial
    // 2, undo, then edit again: the new command gets 3, so the set still counts as changed.
    Submit(new QorTileSetEditCommand(*this, std::move(change), name, nextSerial_++));
    UpdateMarks();
}

bool QorEditHistory::Undo() {
    replaying_ = true;
    bool done = wxCommandProcessor::Undo();
    replaying_ = false;
    UpdateMarks();
    return done;
}

bool QorEditHistory::Redo() {
    replaying_ = true;
    bool done = wxCommandProcessor::Redo();
    replaying_ = false;
    UpdateMarks();
    return done;
}

void QorEditHistory::Restart() {
    ClearCommands();
    MarkAsSaved();
    // Must read the mark the application set, as the next UpdateMarks overwrites it.
    transferKnown_ = !set_().changedSinceTransfer;
    transferSerial_ = 0;
}

void QorEditHistory::MarkSaved() {
    MarkAsSaved();
    UpdateMarks();
}

void QorEditHistory::MarkTransferred() {
    transferKnown_ = true;
    transferSerial_ = CurrentSerial();
    UpdateMarks();
}

unsigned long QorEditHistory::CurrentSerial() const {
    auto* command = dynamic_cast<QorTileSetEditCommand*>(GetCurrentCommand());
    return command ? command->Serial() : 0;
}

void QorEditHistory::UpdateMarks() {
    QorTileTypeSetEx& set = set_();
    set.unsavedChanges = IsDirty();
    set.changedSinceTransfer = !transferKnown_ || CurrentSerial() != transferSerial_;
}

// The undo and redo history of the editor's tile set: the toolkit's command
// processor with one command per edit (a QorTileSetChange). It keeps the
// set's two change marks right: the set has unsaved changes exactly when the
// history stands elsewhere than where the set was last loaded or saved, and
// it differs from the simulator's set unless the history stands where the
// set was last handed to the simulator.
#pragma once
#include "TileSetChange.h"

#include <wx/cmdproc.h>

#include <functional>

class QorTileTypeSetEx;

class QorEditHistory : public wxCommandProcessor {
public:
    // set: the editor's current tile set (the application replaces the object
    // on New); applied: told after every change was applied (forward) or
    // taken back, to update the views.
    QorEditHistory(std::function<QorTileTypeSetEx&()> set,
                   std::function<void(const QorTileSetChange&, bool forward)> applied);

    // Applies the change as a new step of the history ("Undo <name>").
    void Perform(QorTileSetChange change, const wxString& name);

    bool Undo() override;
    bool Redo() override;
    // Whether an undo or redo is being applied (not a new edit).
    bool IsReplaying() const { return replaying_; }

    // The set was replaced (new, loaded, copied from the simulator): the
    // history starts again, its current state being the saved one, and the
    // one the simulator has when the set's changedSinceTransfer mark is clear.
    void Restart();
    // The set was written to its file / copied into the simulator.
    void MarkSaved();
    void MarkTransferred();

private:
    friend class QorTileSetEditCommand;
    // Sets the set's marks from where the history stands.
    void UpdateMarks();
    // The serial of the current command (0 before the first).
    unsigned long CurrentSerial() const;

    std::function<QorTileTypeSetEx&()> set_;
    std::function<void(const QorTileSetChange&, bool)> applied_;
    unsigned long nextSerial_ = 1;
    bool replaying_ = false;
    bool transferKnown_ = false;       // the simulator has the set of some state of this history
    unsigned long transferSerial_ = 0;  // that state
};

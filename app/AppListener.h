// How the application tells its frames that the model changed: a loaded tile
// set or space, a new dimension mode, temperature, file names. The frames
// implement it; the application knows them only through it, so app/ depends
// on no frame. One notification carries every change of one operation (a
// load that switches the dimension, loads a tile set and reads an assembly
// arrives as one call, after the operation).
#pragma once
#include <wx/string.h>

class QorContext;

enum QorModelChange : unsigned {
    ChangedDimension = 1u << 0,      // the dimension mode (and the space's dimension) changed
    ChangedTileSet = 1u << 1,        // the simulator's tile set was replaced
    ChangedSpace = 1u << 2,          // the tile space was replaced, reset or reread
    ChangedTemperature = 1u << 3,    // the temperature changed (the views redraw)
    ChangedFileNames = 1u << 4,      // the tile set or assembly file name changed
    ChangedConcentrations = 1u << 5, // the concentration mode changed
    ChangedEditorTileSet = 1u << 6,  // the editor's tile set was replaced
    RestoredAtStart = 1u << 7,       // the previous run's files were restored at start
    SavedEditorTileSet = 1u << 8,    // the editor's tile set was written to its file
    ShowSeedAssembly = 1u << 9,      // the simulator shows the space afresh, centred on its seed
};

class QorAppListener {
public:
    virtual ~QorAppListener() = default;
    // After an operation of the application: which QorModelChange bits apply.
    virtual void OnModelChanged(unsigned changes) = 0;
    // Before the settings are written: the frame stores its docking layout
    // (and anything else of its own) in the settings object.
    virtual void StoreLayout(QorContext&) {}
};

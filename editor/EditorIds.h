// Window and command ids of the tile set editor: the frame's menus (300-329),
// the tile set grid's command list (810-825), the tile type definition window
// and the dialogs of the editor.
#pragma once

enum QorEditorId : int {
    ID_EditorFrame = 2216,

    // File menu.
    ID_EdNewTileSet = 300,
    ID_EdLoadTileSet = 301,
    ID_EdReloadTileSet = 302,
    ID_EdSaveTileSet = 303,
    ID_EdSaveTileSetAs = 305,
    ID_EdSaveImages = 306,
    ID_EdQuit = 2012,
    // Appearance menu.
    ID_EdShowMessages = 307,
    ID_EdShowTileTypeWin = 308,
    ID_EdShowLabels = 309,
    ID_EdShowNames = 310,
    ID_EdShowGlues = 311,
    // Tile set menu.
    ID_EdLoadIntoSimulator = 320,
    ID_EdCheckTileSet = 324,
    // Help menu.
    ID_EdHelp = 328,

    // The grid's command list (the Edit menu and the grid's context menu).
    ID_GridEdit = 810,
    ID_GridCut = 811,
    ID_GridCopy = 812,
    ID_GridPaste = 813,
    ID_GridRotate90 = 814,
    ID_GridRotate180 = 815,
    ID_GridRotate270 = 816,
    ID_GridInsertNew = 817,
    ID_GridBindNorth = 818,
    ID_GridBindEast = 819,
    ID_GridBindSouth = 820,
    ID_GridBindWest = 821,
    ID_GridFind = 822,
    ID_GridSelectUsed = 823,
    ID_GridSelectUnused = 824,
    ID_GridDelete = 825,
    // The frame passes 810 to 870 to the grid.
    ID_GridLast = 870,

    // Tile type definition window.
    ID_TileTypeWin = 800,
    ID_TileTypeImage = 801,
    ID_TileTypeControl = 613,

    // Tile image export dialog.
    ID_ImageDirectory = 329,
    ID_ImagePath = 331,
};

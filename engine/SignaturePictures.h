// A picture loader for runs without a display (Qor_grow, the Python module):
// a file is taken as a picture when it starts with the signature of a format
// the simulator can decode; nothing is decoded, since these runs never draw
// a tile's picture.
#pragma once
#include "PictureLoader.h"

#include <string>

// Accepts a file as a picture when it starts with the signature of a format
// the simulator can decode (PNG, GIF, JPEG, BMP, TIFF, ICO, PCX, PNM, XPM, XBM).
class QorSignaturePictureLoader : public QorPictureLoader {
public:
    QorPicturePtr Load(const std::string& path) override;
};

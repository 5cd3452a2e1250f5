// Decodes a picture file for a tile type's "icon" line.
#pragma once
#include "Picture.h"
#include <string>

class QorPictureLoader {
public:
    virtual ~QorPictureLoader() = default;
    // Null, or a picture that is not valid, when the file cannot be decoded.
    virtual QorPicturePtr Load(const std::string& path) = 0;
};

// Tile type pictures decoded by the toolkit's image loader; the painter draws
// the wxImage held here.
#pragma once
#include "PictureLoader.h"

#include <wx/image.h>

class QorWxPicture : public QorPicture {
public:
    explicit QorWxPicture(const wxImage& image) : image_(image) {}
    bool IsValid() const override { return image_.IsOk(); }
    int Width() const override { return image_.IsOk() ? image_.GetWidth() : 0; }
    int Height() const override { return image_.IsOk() ? image_.GetHeight() : 0; }
    const wxImage& Image() const { return image_; }

private:
    wxImage image_;
};

// Loads any format the registered image handlers read, detecting it from the file.
class QorWxPictureLoader : public QorPictureLoader {
public:
    QorPicturePtr Load(const std::string& path) override;
};

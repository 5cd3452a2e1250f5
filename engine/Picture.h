// A decoded picture of a tile type ("icon" line). The engine only keeps it;
// the application decodes and draws it through its own subclass.
#pragma once
#include <memory>
#include <string>

class QorPicture {
public:
    virtual ~QorPicture() = default;
    virtual bool IsValid() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// Cached painted images of a tile type, owned by the painter. The engine only
// drops the cache; it never looks inside.
class QorPaintCache {
public:
    virtual ~QorPaintCache() = default;
};

using QorPicturePtr = std::shared_ptr<const QorPicture>;

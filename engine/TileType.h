// A tile type of the abstract Tile Assembly Model: a square (or cube) with a
// glue on each side, a label, a concentration, optional colours and picture.
// Copied by value into and out of tile sets.
#pragma once
#include "Colour.h"
#include "Dimension.h"
#include "Direction.h"
#include "Glue.h"
#include "Picture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QorTileType {
public:
    explicit QorTileType(QorDimension dimension = QorDimension::Two) : dimension(dimension) {}
    // Copies every field except the paint cache, which starts empty.
    QorTileType(const QorTileType& other);
    QorTileType& operator=(const QorTileType& other);
    QorTileType(QorTileType&&) = default;
    QorTileType& operator=(QorTileType&&) = default;

    QorDimension dimension = QorDimension::Two;  // Three when the tile type has Up or Down data
    int32_t concentration = 1;  // weight in concentration-based choice
    std::string name;
    std::string label;
    std::string imageFileName;  // the "icon" value as written
    std::array<Glue, 6> glues;  // indexed by Direction
    QorPicturePtr image;        // valid only when loading succeeded
    QorColour tileColour;       // unset: display default
    QorColour textColour;       // unset: display default
    // Painted images, owned by the painter; dropped whenever the tile type changes.
    mutable std::shared_ptr<QorPaintCache> paintCache;

    bool HasValidImage() const { return image && image->IsValid(); }

    // Turns the four planar glues clockwise by 0, 90, 180, 270 or 360 degrees;
    // false (and no change) for any other angle.
    bool Rotate(int angle);

    // Functional equivalence (same glue ids on all six sides), optionally also
    // requiring equal names and labels, and equal colours.
    bool IsEquivalent(const QorTileType* other, bool compareNamesAndLabels, bool compareColours) const;

    void InvalidatePaintCache() const { paintCache.reset(); }
};

// The shared empty tile type (two-dimensional, all defaults) that look-ups return
// when they find nothing.
const QorTileType& EmptyTileType();

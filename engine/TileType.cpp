/*
 * Copies, turns and compares tile types. Assignment and turning drop the painted images, which
 * would otherwise show the old state. Comparison goes by glue ids, which a tile set writes into
 * the glues when it indexes a tile type, so the result has meaning once the same set has indexed
 * both.
 */
#include "TileType.h"

QorTileType::QorTileType(const QorTileType& other)
    : dimension(other.dimension),
      concentration(other.concentration),
      name(other.name),
      label(other.label),
      imageFileName(other.imageFileName),
      glues(other.glues),
      image(other.image),
      tileColour(other.tileColour),
      textColour(other.textColour) {}

QorTileType& QorTileType::operator=(const QorTileType& other) {
    if (this != &other) {
        dimension = other.dimension;
        concentration = other.concentration;
        name = other.name;
        label = other.label;
        imageFileName = other.imageFileName;
        glues = other.glues;
        image = other.image;
        tileColour = other.tileColour;
        textColour = other.textColour;
    }
    InvalidatePaintCache();
    return *this;
}

bool QorTileType::Rotate(int angle) {
    if (angle != 0 && angle != 90 && angle != 180 && angle != 270 && angle != 360) return false;
    int turns = angle / 90;
    // Copied first because the loop overwrites the glues in place. At 90 degrees the glue of side
    // 0 moves to side 1 and that of side 3 to side 0; 360 gives four turns, which % 4 reduces to
    // none.
    std::array<Glue, 4> planar{glues[0], glues[1], glues[2], glues[3]};
    for (int d = 0; d < 4; ++d) glues[(d + turns) % 4] = planar[d];
    InvalidatePaintCache();
    return true;
}

bool QorTileType::IsEquivalent(const QorTileType* other, bool compareNamesAndLabels,
                               bool compareColours) const {
    if (!other || other->dimension != dimension) return false;
    // Asking for colours brings in names and labels as well.
    if (compareNamesAndLabels || compareColours) {
        if (other->name != name || other->label != label) return false;
    }
    if (compareColours) {
        if (!(other->textColour == textColour) || !(other->tileColour == tileColour)) return false;
    }
    // In two-dimensional mode indexing sets the Up and Down ids to -1, so those sides agree.
    for (int d = 0; d < kDirectionCount; ++d) {
        if (other->glues[d].glueId != glues[d].glueId) return false;
    }
    return true;
}

const QorTileType& EmptyTileType() {
    static const QorTileType empty(QorDimension::Two);
    return empty;
}

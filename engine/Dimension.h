// The dimension of a tile space and of the application's mode: the plane
// (two-dimensional, four sides a tile) or space (three-dimensional, six
// sides). One type for it everywhere; the stored setting keeps the numbers
// 0 (2-D) and 1 (3-D), converted by DimensionFromModeValue and
// ModeValueOfDimension.
#pragma once

enum class QorDimension : int { Two = 2, Three = 3 };

constexpr bool IsThreeD(QorDimension dimension) { return dimension == QorDimension::Three; }
constexpr QorDimension DimensionOf(bool threeD) { return threeD ? QorDimension::Three : QorDimension::Two; }

// The stored mode value: 1 is three-dimensional, every other value two.
constexpr QorDimension DimensionFromModeValue(long value) { return DimensionOf(value == 1); }
constexpr long ModeValueOfDimension(QorDimension dimension) { return IsThreeD(dimension) ? 1 : 0; }

// "2-D" or "3-D", as the menus and messages name the mode.
constexpr const char* DimensionName(QorDimension dimension) { return IsThreeD(dimension) ? "3-D" : "2-D"; }

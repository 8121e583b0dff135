#pragma once

#include <cstdint>

namespace brelo {

class String;

// Where an element sits relative to a cell or to another element: the nine places of a
// three by three grid. Layout parameters, the sprite decorator and the tool tip share
// these values; a value outside them is kept as it is and shows as unknown.
enum class LayoutAlignment : int32_t {
    Top = 0,
    Right = 1,
    Bottom = 2,
    Left = 3,
    Center = 4,
    LeftTop = 5,
    RightTop = 6,
    LeftBottom = 7,
    RightBottom = 8,
};

// The text form layout descriptions print: the value's name, or "Unknown(" value ")".
String getLayoutAlignmentName(int32_t value);

}  // namespace brelo

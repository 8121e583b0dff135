#pragma once

#include "brelo/geometry/Rectangle.h"

namespace brelo {

// Learns, after each draw of a double image box that showed its second image, where the
// whole image and the visible part of the second image lie in the box, to draw over them.
class DoubleImageBoxListener {
public:
    virtual ~DoubleImageBoxListener() = default;
    virtual void onDoubleImageBoxDraw(const Rectangle& imageRectangle, const Rectangle& secondImageRectangle) = 0;
};

}  // namespace brelo

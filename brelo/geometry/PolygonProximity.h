#pragma once

namespace brelo {

class Line;
class Rectangle;

// Whether two bounding boxes touch. A box of zero width and height stands for its point,
// one of zero width or height (not both) for the segment from (x, y) to (x + width,
// y + height). Two areas must overlap (touching edges do not count); a point or segment
// touches an area when it lies in it, edges included.
bool rectanglesTouch(const Rectangle& a, const Rectangle& b);

// Whether the segments meet or an end of either lies within 2 * distance of the other.
bool areSegmentsNear(const Line& a, const Line& b, float distance);

}  // namespace brelo

#pragma once

namespace brelo {

// A line width for one block, in pixels or in points that the screen scale multiplies.
class LineWidthScope {
public:
    LineWidthScope(float width, bool isPixelWidth);
    LineWidthScope(const LineWidthScope&) = delete;
    LineWidthScope& operator=(const LineWidthScope&) = delete;
    virtual ~LineWidthScope();
};

}  // namespace brelo

#pragma once

#include <memory>
#include <string>

namespace Microsoft::Graphics::Canvas {
class CanvasDevice;
}

namespace Microsoft::Graphics::Canvas::Text {

class CanvasTextFormat;

struct CanvasRect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};

// One line of text laid out without wrapping: its logical box is the sum of the shaped
// advances wide and the line height of the format's font high.
class CanvasTextLayout {
public:
    CanvasTextLayout(const std::shared_ptr<CanvasDevice>& device, const std::u16string& text,
                     const CanvasTextFormat& format, float requestedWidth, float requestedHeight);
    CanvasRect LayoutBounds() const { return bounds; }

private:
    CanvasRect bounds;
};

}  // namespace Microsoft::Graphics::Canvas::Text

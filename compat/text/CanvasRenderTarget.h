#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Microsoft::Graphics::Canvas {

class CanvasDevice;
namespace Text {
class CanvasTextFormat;
}

// A colour as the platform stores it: alpha, red, green, blue.
struct CanvasColor {
    uint8_t A = 0;
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
};

constexpr int32_t kDirectXPixelFormatR8G8B8A8UIntNormalized = 28;
constexpr int32_t kCanvasAlphaModePremultiplied = 0;

// An offscreen bitmap of premultiplied RGBA pixels.
class CanvasRenderTarget {
public:
    CanvasRenderTarget(const std::shared_ptr<CanvasDevice>& device, float width, float height, float dpi,
                       int32_t format, int32_t alphaMode);
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    // Rows top to bottom, four bytes a pixel.
    std::vector<uint8_t> GetPixelBytes() const { return pixels; }
    std::vector<uint8_t>& pixelStore() { return pixels; }

private:
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

// Draws into a render target.
class CanvasDrawingSession {
public:
    explicit CanvasDrawingSession(CanvasRenderTarget& target) : target(&target) {}
    void Clear(const CanvasColor& color);
    // The text's layout box starts at (x, y); right-to-left text ends at x.
    void DrawText(const std::u16string& text, float x, float y, const CanvasColor& color,
                  const Text::CanvasTextFormat& format);

private:
    CanvasRenderTarget* target;
};

}  // namespace Microsoft::Graphics::Canvas

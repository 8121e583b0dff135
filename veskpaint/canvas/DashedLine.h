#pragma once

#include <cstdint>
#include <memory>

#include "brelo/gl/TextureEventListener.h"
#include "brelo/image/Color.h"

namespace brelo {
class Texture;
}  // namespace brelo

namespace veskpaint {

// The texture of dashed, optionally moving lines: one pixel high and one dash period wide
// (a power of two, so that it repeats without seams), drawn repeated along a line. Advancing
// the time moves the dashes by 0.4 periods a second. Main thread only.
class DashedLine : public brelo::TextureEventListener {
public:
    static constexpr uint64_t kFormatErrorCode = 0x0001000100000000ULL;

    DashedLine();
    ~DashedLine() override;

    int32_t getPeriod() const { return onLength + offLength; }
    int32_t getOnLength() const { return onLength; }
    int32_t getOffLength() const { return offLength; }
    int32_t getPhase() const { return phase; }
    int32_t getPreviousPhase() const { return previousPhase; }
    // Created on first use.
    brelo::Texture* getTexture();
    // Ignored unless both are positive, sum to a power of two and change something.
    void setLengths(int32_t on, int32_t off);
    void setColors(const brelo::Color& on, const brelo::Color& off);
    void setTime(double seconds);
    // Widens on + off to the next power of two, the odd pixel going to on.
    static void fitLengthsToPowerOfTwo(int32_t on, int32_t off, int32_t* outOn, int32_t* outOff);
    // How often the image was asked to be rebuilt.
    int32_t getRebuildCount() const { return rebuildCount; }

    std::unique_ptr<brelo::PlainImageInner<true>> createTextureImage(brelo::Texture* texture) override;
    void fillImage(brelo::PlainImageInner<true>* image) const;

private:
    void rebuild();

    std::unique_ptr<brelo::Texture> texture;
    int32_t onLength = 2;
    int32_t offLength = 2;
    brelo::Color onColor{255, 255, 255, 255};
    brelo::Color offColor{0, 0, 0, 255};
    int32_t phase = 0;
    int32_t previousPhase = 0;
    int32_t rebuildCount = 0;
};

}  // namespace veskpaint

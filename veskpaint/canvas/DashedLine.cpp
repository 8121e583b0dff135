#include "veskpaint/canvas/DashedLine.h"

#include <cmath>

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"

namespace veskpaint {

namespace {

bool isPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

DashedLine::DashedLine() = default;

DashedLine::~DashedLine() = default;

brelo::Texture* DashedLine::getTexture() {
    if (!texture) {
        texture = brelo::GlState::getInstance()->getTextureManager()->createCustomTexture(
            brelo::Vector(static_cast<float>(getPeriod()), 1.0f), this, false);
    }
    return texture.get();
}

void DashedLine::rebuild() {
    ++rebuildCount;
    if (texture) {
        // The image is made again from the listener the next time the texture is bound.
        texture->unload();
    }
}

void DashedLine::setLengths(int32_t on, int32_t off) {
    if (on <= 0 || off <= 0 || !isPowerOfTwo(on + off) || (on == onLength && off == offLength)) {
        return;
    }
    const bool periodChanged = on + off != getPeriod();
    onLength = on;
    offLength = off;
    if (periodChanged) {
        // A texture of the old width cannot hold the new period.
        texture.reset();
    }
    rebuild();
}

void DashedLine::setColors(const brelo::Color& on, const brelo::Color& off) {
    if (on == onColor && off == offColor) {
        return;
    }
    onColor = on;
    offColor = off;
    rebuild();
}

void DashedLine::setTime(double seconds) {
    previousPhase = phase;
    const double u = seconds * 0.4;
    phase = static_cast<int32_t>((u - std::floor(u)) * getPeriod());
    if (phase != previousPhase) {
        rebuild();
    }
}

void DashedLine::fitLengthsToPowerOfTwo(int32_t on, int32_t off, int32_t* outOn, int32_t* outOff) {
    if (on <= 0 || off <= 0 || outOn == nullptr || outOff == nullptr) {
        return;
    }
    const int32_t sum = on + off;
    if (isPowerOfTwo(sum)) {
        *outOn = on;
        *outOff = off;
        return;
    }
    int32_t d = 1;
    while (d <= sum) {
        d <<= 1;
    }
    const int32_t spare = d - sum;
    *outOn = on + (spare + 1) / 2;
    *outOff = d - *outOn;
}

std::unique_ptr<brelo::PlainImageInner<true>> DashedLine::createTextureImage(brelo::Texture*) {
    auto image = std::make_unique<brelo::PlainImageInner<true>>(getPeriod(), 1, brelo::PixelDataFormat::RGBA8bit);
    fillImage(image.get());
    return image;
}

void DashedLine::fillImage(brelo::PlainImageInner<true>* image) const {
    if (image->format != brelo::PixelDataFormat::RGBA8bit) {
        throw brelo::Exception(kFormatErrorCode, U"The pixel data format does not match the expected format.");
    }
    const int32_t period = getPeriod();
    for (int32_t i = 0; i < period && i < image->width; ++i) {
        const brelo::Color& color = (i + phase) % period < onLength ? onColor : offColor;
        uint8_t* pixel = image->pixels + static_cast<size_t>(i) * 4;
        pixel[0] = color.r;
        pixel[1] = color.g;
        pixel[2] = color.b;
        pixel[3] = color.a;
    }
}

}  // namespace veskpaint

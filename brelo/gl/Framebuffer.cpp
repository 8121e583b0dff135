#include "brelo/gl/Framebuffer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/FramebufferListener.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureUnitScope.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/io/File.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/stream/OutputStream.h"
#include "brelo/io/RleInputStream.h"
#include "brelo/io/SimpleRleOutputStream.h"

namespace brelo {

namespace {

constexpr int32_t kFramebufferBytesPerPixel = 4;
constexpr int32_t kSwapOutTypeBlackClear = 1;
constexpr int32_t kSwapOutTypeExactClear = 2;
constexpr int64_t kSwapSaveBudgetDivisor = 32;
constexpr int64_t kSwapLoadBudgetDivisor = 64;
constexpr uint32_t kExactMask = 0xFFFFFFFFU;

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isWholeNumber(float value) { return std::isfinite(value) && std::floor(value) == value; }

uint32_t pixelAt(const uint8_t* data, int64_t index) {
    const uint8_t* p = data + index * kFramebufferBytesPerPixel;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

String quoted(const String& text) { return String(U"\"") + text + U"\""; }

// Around one swap: keeps the drawn flag as it was (swapping moves pixels but does not
// change them) and reports how long the swap took, also when it failed.
class SwapOperationScope {
public:
    explicit SwapOperationScope(Framebuffer* target)
        : framebuffer(target), wasDrawn(target->getIsDrawn()), start(TextureManager::getSwapClockTime()) {}
    SwapOperationScope(const SwapOperationScope&) = delete;
    SwapOperationScope& operator=(const SwapOperationScope&) = delete;
    ~SwapOperationScope() {
        framebuffer->setIsDrawn(wasDrawn);
        if (framebuffer->getManager() != nullptr) {
            framebuffer->getManager()->recordSwapTime(start, TextureManager::getSwapClockTime());
        }
    }

private:
    Framebuffer* framebuffer;
    bool wasDrawn;
    double start;
};

}  // namespace

Framebuffer::Framebuffer(TextureManager* manager, int32_t id, const String& swapFilePath,
                         const Rectangle& imageRectangle, const Rectangle& contentRectangle, const Vector& textureSize,
                         int32_t swapOutTypeValue, const Color& clearColorValue, uint32_t clearColorMaskValue,
                         bool textureOption)
    : Texture(manager, id, swapFilePath, imageRectangle, contentRectangle, textureSize, textureOption),
      swapOutType(swapOutTypeValue),
      clearColor(packColor(clearColorValue)),
      clearColorMask(clearColorMaskValue),
      swapClearColor(packColor(clearColorValue)) {}

Framebuffer::Framebuffer(TextureManager* manager, int32_t id, const Vector& size, const Color& clearColorValue,
                         uint32_t clearColorMaskValue)
    : Texture(manager, id, String(), Rectangle(0.0f, 0.0f, size.x, size.y), Rectangle(0.0f, 0.0f, size.x, size.y),
              size, false),
      isUnswappable(1),
      clearColor(packColor(clearColorValue)),
      clearColorMask(clearColorMaskValue),
      swapClearColor(packColor(clearColorValue)) {
    setFlag(Unmanaged | NotCounted, true);
}

Framebuffer::~Framebuffer() {
    if (!isUnswappable) {
        deleteSwapFile();
    }
    try {
        deleteFramebufferObject();
    } catch (const Exception&) {
        // Nothing to report to from a destructor.
    }
}

uint32_t Framebuffer::packColor(const Color& color) {
    return static_cast<uint32_t>(color.r) | (static_cast<uint32_t>(color.g) << 8) |
           (static_cast<uint32_t>(color.b) << 16) | (static_cast<uint32_t>(color.a) << 24);
}

Color Framebuffer::unpackColor(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

Color Framebuffer::getDefaultClearColor(int32_t type) {
    return type == kSwapOutTypeBlackClear ? Color() : unpackColor(kDefaultClearColor);
}

int32_t Framebuffer::getImageWidth() { return static_cast<int32_t>(getSize().x); }

int32_t Framebuffer::getImageHeight() { return static_cast<int32_t>(getSize().y); }

void Framebuffer::generateFramebufferObject() {
    uint32_t name = 0;
    GlState::getInstance()->genFramebuffers(1, &name);
    framebufferObjects[GlState::getContextIndex()] = name;
}

void Framebuffer::createTexture(const uint8_t* data, int32_t useMode) {
    generateFramebufferObject();
    generateGlName();
    setOwnerThreadKind(GlState::getContextIndex());
    TextureUnitScope unitScope(getGlName(), 0);
    FramebufferScope scope(this, useMode);
    initializeTexture(data);
}

void Framebuffer::createEmptyTexture() { createTexture(nullptr, FramebufferUseMode::Create); }

void Framebuffer::initializeTexture(const uint8_t* data) {
    GlState* state = GlState::getInstance();
    applyParameters(true);
    state->texImage2D(GlState::kFormatRgba, getImageWidth(), getImageHeight(), GlState::kFormatRgba,
                      GlState::kTypeUnsignedByte, data);
    state->framebufferTexture2D(GlState::kAttachmentColor0, getGlName());
    const int32_t status = state->checkFramebufferStatus(false);
    if (status != GlState::kFramebufferComplete) {
        throw Exception(kInitializeErrorCode, String(U"Failed to initialize the framebuffer:") + String::fromInt(status));
    }
    if (data == nullptr) {
        state->setClearColor(unpackColor(clearColor));
        state->clear(GlState::kClearColor);
    }
    setFlag(MipmapValid | MipmapAllocated, false);
}

int32_t Framebuffer::getTopUseMode(int32_t contextIndex) const {
    const std::vector<int32_t>& stack = useModeStacks[contextIndex];
    return stack.empty() ? FramebufferUseMode::None : stack.back();
}

void Framebuffer::beginUse(int32_t useMode) {
    const int32_t context = GlState::getContextIndex();
    useModeStacks[context].push_back(useMode);
    try {
        if (useMode == FramebufferUseMode::Draw || useMode == FramebufferUseMode::Read) {
            swapIn();
        }
        if (useMode != FramebufferUseMode::Create) {
            checkThread();
            if (framebufferObjects[context] == kNoFramebufferObject) {
                generateFramebufferObject();
                TextureUnitScope unitScope(getGlName(), 0);
                FramebufferScope scope(this, FramebufferUseMode::Create);
                GlState* state = GlState::getInstance();
                state->framebufferTexture2D(GlState::kAttachmentColor0, getGlName());
                state->checkFramebufferStatus(true);
            }
        }
    } catch (...) {
        useModeStacks[context].pop_back();
        throw;
    }
    adjustBindCount(1);
    if (getManager() != nullptr) {
        getManager()->touchTexture(this);
    }
    if (useMode == FramebufferUseMode::Draw || useMode == FramebufferUseMode::Create ||
        useMode == FramebufferUseMode::Restore) {
        setFlag(MipmapValid, false);
    }
}

int32_t Framebuffer::endUse() {
    const int32_t context = GlState::getContextIndex();
    if (framebufferObjects[context] == kNoFramebufferObject) {
        throw Exception(kStateErrorCode, String(U"This texture image(") + String::fromInt(getId()) +
                                             U") has not generated the framebuffer yet.");
    }
    GlState::getInstance()->checkFramebufferStatus(true);
    adjustBindCount(-1);
    std::vector<int32_t>& stack = useModeStacks[context];
    if (stack.empty()) {
        return FramebufferUseMode::None;
    }
    const int32_t mode = stack.back();
    stack.pop_back();
    return mode;
}

void Framebuffer::clearWithRgba(float r, float g, float b, float a) {
    auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint32_t packed = packColor(Color(toByte(r), toByte(g), toByte(b), toByte(a)));
    auto allClearScope = setIsAllClearScope((packed & clearColorMask) == (clearColor & clearColorMask));
    FramebufferScope scope(this, FramebufferUseMode::Draw);
    GlState* state = GlState::getInstance();
    state->setClearColor(r, g, b, a);
    state->clear(GlState::kClearColor);
}

void Framebuffer::clearWithColor(const Color& color) {
    auto allClearScope = setIsAllClearScope((packColor(color) & clearColorMask) == (clearColor & clearColorMask));
    FramebufferScope scope(this, FramebufferUseMode::Draw);
    GlState* state = GlState::getInstance();
    state->setClearColor(color);
    state->clear(GlState::kClearColor);
}

void Framebuffer::setIsAllClear(bool clear) {
    setFlag(AllClear, clear);
    if (listener != nullptr) {
        listener->onFramebufferSetIsAllClear(this, clear);
    }
}

void Framebuffer::setSwapOutType(int32_t type) {
    if (isUnswappable) {
        return;
    }
    swapOutType = type;
    clearColor = packColor(getDefaultClearColor(type));
}

void Framebuffer::setClearColor(const Color& color, uint32_t mask) {
    clearColor = packColor(color);
    clearColorMask = mask;
}

void Framebuffer::copySwapInfoFrom(const Framebuffer& other) {
    swapOutType = other.swapOutType;
    clearColor = other.clearColor;
    clearColorMask = other.clearColorMask;
}

void Framebuffer::deleteFramebufferObject() {
    const int32_t context = GlState::getContextIndex();
    if (framebufferObjects[context] != kNoFramebufferObject) {
        GlState::getInstance()->deleteFramebuffers(1, &framebufferObjects[context]);
        framebufferObjects[context] = kNoFramebufferObject;
    }
    // The other context's object dies with that context; only forget it here.
    if (context == 0) {
        framebufferObjects[1] = kNoFramebufferObject;
    }
}

bool Framebuffer::getIsSwappedOut() const {
    return !isUnswappable && !isGenerated() && framebufferObjects[0] == kNoFramebufferObject &&
           framebufferObjects[1] == kNoFramebufferObject;
}

Rectangle Framebuffer::getValidRectangle() {
    const Vector size = getSize();
    const Vector allocated = getTextureSize();
    if (size.x == allocated.x && size.y == allocated.y) {
        return Rectangle(0.0f, 0.0f, allocated.x, allocated.y);
    }
    const Rectangle content = getContentRectangle();
    if (content.state != Rectangle::kStateNormal || content.width == 0.0f || content.height == 0.0f) {
        return Rectangle();
    }
    return Rectangle(content);
}

void Framebuffer::makeUnswappable() {
    if (!isUnswappable) {
        swapIn();
        deleteSwapFile();
    }
    deleteFramebufferObject();
    setFlag(KeepLoaded, true);
    isUnswappable = 1;
}

void Framebuffer::notifyDrawn() {
    if (listener != nullptr) {
        listener->onFramebufferDrawn(this);
    }
}

void Framebuffer::load() {
    if (!isUnswappable) {
        swapIn();
    }
    if (getManager() != nullptr) {
        getManager()->touchTexture(this);
    }
}

void Framebuffer::unload() {
    if (!isUnswappable) {
        swapOut();
    }
    Texture::unload();
}

bool Framebuffer::canUnload() const {
    return framebufferObjects[1 - GlState::getContextIndex()] == kNoFramebufferObject;
}

// Pixel transfer.

bool Framebuffer::isValidPixelRectangle(const Rectangle& r, int64_t length) {
    if (r.state != Rectangle::kStateNormal) {
        return false;
    }
    if (!isWholeNumber(r.x) || !isWholeNumber(r.y) || !isWholeNumber(r.width) || !isWholeNumber(r.height)) {
        return false;
    }
    const Vector size = getTextureSize();
    if (r.x < 0.0f || r.y < 0.0f || r.x + r.width > size.x || r.y + r.height > size.y) {
        return false;
    }
    return length >= static_cast<int64_t>(r.width) * static_cast<int64_t>(r.height) * kFramebufferBytesPerPixel;
}

bool Framebuffer::readPixelsViaFramebuffer(Framebuffer* small, const Rectangle& r, uint8_t* data, int64_t length) {
    // Drawing a framebuffer into itself reads what it writes.
    if (small == nullptr || small == this || !isValidPixelRectangle(r, length)) {
        return false;
    }
    const Vector smallSize = small->getSize();
    if (r.width > smallSize.x || r.height > smallSize.y) {
        return false;
    }
    const Vector positions[4] = {{0.0f, 0.0f}, {r.width, 0.0f}, {0.0f, r.height}, {r.width, r.height}};
    const Vector corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    small->drawTextureCorners(this, positions, corners, true, true, GlState::kParameterNearest);
    small->plainRead(Rectangle(0.0f, 0.0f, r.width, r.height), data);
    return true;
}

void Framebuffer::drawTextureArea(Texture* source, const Vector positions[4], const Vector texCoords[4],
                                  bool copyColor, bool copyAlpha, int32_t filter) {
    if (!copyColor && !copyAlpha) {
        return;
    }
    const int32_t colorSource = copyColor ? BlendConfiguration::kFactorOne : BlendConfiguration::kFactorZero;
    const int32_t colorDestination = copyColor ? BlendConfiguration::kFactorZero : BlendConfiguration::kFactorOne;
    const int32_t alphaSource = copyAlpha ? BlendConfiguration::kFactorOne : BlendConfiguration::kFactorZero;
    const int32_t alphaDestination = copyAlpha ? BlendConfiguration::kFactorZero : BlendConfiguration::kFactorOne;
    {
        BlendScope blendScope(BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationAdd,
                                                 colorSource, colorDestination, alphaSource, alphaDestination));
        drawQuadInto(this, source, positions, texCoords, filter);
    }
    if (copyAlpha) {
        // The drawing scope dropped the flag already; listeners hear the copy of alpha too.
        setIsAllClear(false);
    }
}

void Framebuffer::drawTextureCorners(Texture* source, const Vector positions[4], const Vector sourceCorners[4],
                                     bool copyColor, bool copyAlpha, int32_t filter) {
    const Vector size = source->getTextureSize();
    Vector texCoords[4];
    for (int corner = 0; corner < 4; ++corner) {
        texCoords[corner] = Vector(sourceCorners[corner].x / size.x, 1.0f - sourceCorners[corner].y / size.y);
    }
    drawTextureArea(source, positions, texCoords, copyColor, copyAlpha, filter);
}

void Framebuffer::drawFlippedVertically(Texture* source, bool copyColor, bool copyAlpha, int32_t filter) {
    const Vector size = source->getSize();
    const Vector positions[4] = {{0.0f, size.y}, {size.x, size.y}, {0.0f, 0.0f}, {size.x, 0.0f}};
    const Vector corners[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, {0.0f, size.y}, {size.x, size.y}};
    drawTextureCorners(source, positions, corners, copyColor, copyAlpha, filter);
}

void Framebuffer::fillWithClearColor(uint8_t* data, int64_t pixelCount) const {
    const Color c = unpackColor(clearColor);
    for (int64_t i = 0; i < pixelCount; ++i) {
        data[i * 4] = c.r;
        data[i * 4 + 1] = c.g;
        data[i * 4 + 2] = c.b;
        data[i * 4 + 3] = c.a;
    }
}

bool Framebuffer::readPixels(uint8_t* data, int64_t length, bool useBoundingBox, Rectangle* outBounds,
                             bool ignoreAllClear) {
    const Vector size = getTextureSize();
    return readPixels(Rectangle(0.0f, 0.0f, size.x, size.y), data, length, useBoundingBox, outBounds, ignoreAllClear,
                      true);
}

bool Framebuffer::readPixels(const Rectangle& r, uint8_t* data, int64_t length, bool useBoundingBox,
                             Rectangle* outBounds, bool ignoreAllClear, bool allowSwapFile) {
    if (!isValidPixelRectangle(r, length)) {
        return false;
    }
    const int64_t pixelCount = static_cast<int64_t>(r.width) * static_cast<int64_t>(r.height);
    if (getIsSwappedOut() && isSwappedOutClear) {
        fillWithClearColor(data, pixelCount);
        if (outBounds != nullptr) {
            *outBounds = Rectangle();
        }
        return true;
    }
    const Vector size = getTextureSize();
    if (allowSwapFile && getIsSwappedOut() &&
        ((r.width == 1.0f && r.height == 1.0f) || (r.width == size.x && r.height == size.y))) {
        return readPixelsFromSwapFile(r, data, outBounds);
    }
    if (isImageSizeDifferent()) {
        if (useBoundingBox && outBounds != nullptr) {
            *outBounds = getContentRectangle();
        }
        return readInsideImage(r, data);
    }
    if (!useBoundingBox) {
        plainRead(r, data);
        return true;
    }
    return boundingBoxRead(r, data, outBounds, ignoreAllClear);
}

void Framebuffer::plainRead(const Rectangle& r, uint8_t* data) {
    FramebufferScope scope(this, FramebufferUseMode::Read);
    const double start = nowSeconds();
    const Rectangle image = getImageRectangle();
    const int32_t x = static_cast<int32_t>(r.x - image.x);
    const int32_t y = static_cast<int32_t>((image.y + image.height) - (r.y + r.height));
    GlState::getInstance()->readPixels(x, y, static_cast<int32_t>(r.width), static_cast<int32_t>(r.height), GL_RGBA,
                                       GL_UNSIGNED_BYTE, data);
    if (getManager() != nullptr) {
        getManager()->notifyReadPixelsTime(nowSeconds() - start, getTextureSize(), Vector(r.width, r.height));
    }
}

bool Framebuffer::readInsideImage(const Rectangle& r, uint8_t* data) {
    const Rectangle covered = r.getIntersection(getContentRectangle());
    if (covered.state != Rectangle::kStateNormal || covered.width <= 0.0f || covered.height <= 0.0f) {
        fillWithClearColor(data, static_cast<int64_t>(r.width) * static_cast<int64_t>(r.height));
        return true;
    }
    const Rectangle insideImage = r.getIntersection(getImageRectangle());
    if (insideImage.state == Rectangle::kStateNormal && insideImage.width == r.width &&
        insideImage.height == r.height) {
        plainRead(r, data);
        return true;
    }
    std::vector<uint8_t> part(static_cast<size_t>(covered.width) * static_cast<size_t>(covered.height) *
                              kFramebufferBytesPerPixel);
    plainRead(covered, part.data());
    copyRectangleWithFill(covered, part.data(), r, data);
    return true;
}

bool Framebuffer::boundingBoxRead(const Rectangle& r, uint8_t* data, Rectangle* outBounds, bool ignoreAllClear) {
    const int64_t pixelCount = static_cast<int64_t>(r.width) * static_cast<int64_t>(r.height);
    auto answerEmpty = [&]() {
        fillWithClearColor(data, pixelCount);
        if (outBounds != nullptr) {
            *outBounds = Rectangle();
        }
        return true;
    };
    if (!ignoreAllClear && isAllClear()) {
        return answerEmpty();
    }
    const Rectangle bounds = calculateBoundingBox().getIntersection(r);
    if (bounds.state != Rectangle::kStateNormal || bounds.width <= 0.0f || bounds.height <= 0.0f) {
        return answerEmpty();
    }
    const int64_t length = pixelCount * kFramebufferBytesPerPixel;
    if (bounds == r) {
        if (outBounds != nullptr) {
            *outBounds = r;
        }
        return readPixels(r, data, length, false, nullptr, ignoreAllClear, true);
    }
    std::vector<uint8_t> part(static_cast<size_t>(bounds.width) * static_cast<size_t>(bounds.height) *
                              kFramebufferBytesPerPixel);
    const bool result =
        readPixels(bounds, part.data(), static_cast<int64_t>(part.size()), false, nullptr, ignoreAllClear, true);
    if (outBounds != nullptr) {
        *outBounds = Rectangle(bounds);
    }
    copyRectangleWithFill(bounds, part.data(), r, data);
    return result;
}

void Framebuffer::copyRectangleWithFill(const Rectangle& source, const uint8_t* sourcePixels,
                                        const Rectangle& target, uint8_t* targetPixels) const {
    const int32_t tx = static_cast<int32_t>(target.x);
    const int32_t ty = static_cast<int32_t>(target.y);
    const int32_t tw = static_cast<int32_t>(target.width);
    const int32_t th = static_cast<int32_t>(target.height);
    const int32_t sx = static_cast<int32_t>(source.x);
    const int32_t sy = static_cast<int32_t>(source.y);
    const int32_t sw = static_cast<int32_t>(source.width);
    const int32_t sh = static_cast<int32_t>(source.height);
    fillWithClearColor(targetPixels, static_cast<int64_t>(tw) * th);
    const int32_t left = std::max(tx, sx);
    const int32_t right = std::min(tx + tw, sx + sw);
    const int32_t top = std::max(ty, sy);
    const int32_t bottom = std::min(ty + th, sy + sh);
    if (left >= right || top >= bottom) {
        return;
    }
    for (int32_t y = top; y < bottom; ++y) {
        // Rows are stored bottom row first.
        const int64_t sourceRow = (sy + sh) - (y + 1);
        const int64_t targetRow = (ty + th) - (y + 1);
        std::memcpy(targetPixels + (targetRow * tw + (left - tx)) * kFramebufferBytesPerPixel,
                    sourcePixels + (sourceRow * sw + (left - sx)) * kFramebufferBytesPerPixel,
                    static_cast<size_t>(right - left) * kFramebufferBytesPerPixel);
    }
}

void Framebuffer::writePixels(const uint8_t* data) {
    const Vector size = getSize();
    writePixels(Rectangle(0.0f, 0.0f, size.x, size.y), data);
}

void Framebuffer::writePixels(const Rectangle& r, const uint8_t* data) {
    // The caller's buffer covers the rectangle; only the rectangle itself can be checked.
    if (data == nullptr || !isValidPixelRectangle(r, INT64_MAX)) {
        return;
    }
    {
        // An upload into the texture replaces the pixels exactly as an unblended copy
        // with nearest sampling would.
        FramebufferScope scope(this, FramebufferUseMode::Draw);
        TextureUnitScope unitScope(getGlName(), 0);
        const Rectangle image = getImageRectangle();
        GlState::getInstance()->texSubImage2D(
            static_cast<int32_t>(r.x - image.x), static_cast<int32_t>((image.y + image.height) - (r.y + r.height)),
            static_cast<int32_t>(r.width), static_cast<int32_t>(r.height), GlState::kFormatRgba,
            GlState::kTypeUnsignedByte, data);
    }
    if (listener != nullptr) {
        listener->onFramebufferPixelsWritten(this);
    }
}

bool Framebuffer::writeRectangleToStream(const Rectangle& r, OutputStream* out, int64_t byteBudget,
                                         bool useBoundingBox, Rectangle* outBounds, bool ignoreAllClear) {
    const int64_t width = static_cast<int64_t>(r.width);
    // A rectangle without columns has no strip to write, and its rows per strip would divide by zero.
    if (width <= 0) {
        return false;
    }
    const int64_t rowsPerStrip = std::max<int64_t>(1, (byteBudget / kFramebufferBytesPerPixel) / width);
    const int64_t totalRows = static_cast<int64_t>(r.height);
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(rowsPerStrip, std::max<int64_t>(totalRows, 1)) * width *
                                                    kFramebufferBytesPerPixel));
    Rectangle allBounds;
    int64_t remaining = totalRows;
    while (remaining > 0) {
        const int64_t rows = std::min(rowsPerStrip, remaining);
        const Rectangle strip(r.x, r.y + static_cast<float>(remaining - rows), r.width, static_cast<float>(rows));
        Rectangle stripBounds;
        if (!readPixels(strip, buffer.data(), static_cast<int64_t>(buffer.size()), useBoundingBox,
                        outBounds != nullptr ? &stripBounds : nullptr, ignoreAllClear, false)) {
            return false;
        }
        out->write(buffer.data(), 0, static_cast<int32_t>(rows * width * kFramebufferBytesPerPixel));
        if (outBounds != nullptr) {
            allBounds.unionWith(stripBounds);
        }
        remaining -= rows;
    }
    if (outBounds != nullptr) {
        *outBounds = allBounds;
    }
    return true;
}

// Content analysis. The folding method needs the textured drawing shaders; the read-back
// scan gives the same answers.

std::vector<uint8_t> Framebuffer::readWhole() {
    const Vector size = getTextureSize();
    const Rectangle whole(0.0f, 0.0f, size.x, size.y);
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * kFramebufferBytesPerPixel);
    if (isImageSizeDifferent()) {
        readInsideImage(whole, pixels.data());
    } else {
        plainRead(whole, pixels.data());
    }
    return pixels;
}

Rectangle Framebuffer::calculateBoundingBox() {
    if (clearColorMask == 0) {
        return Rectangle();
    }
    const Vector size = getTextureSize();
    const int32_t width = static_cast<int32_t>(size.x);
    const int32_t height = static_cast<int32_t>(size.y);
    const std::vector<uint8_t> pixels = readWhole();
    const uint32_t background = clearColor & clearColorMask;
    int32_t minX = width;
    int32_t maxX = -1;
    int32_t minRow = height;
    int32_t maxRow = -1;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t x = 0; x < width; ++x) {
            if ((pixelAt(pixels.data(), static_cast<int64_t>(row) * width + x) & clearColorMask) != background) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
            }
        }
    }
    if (maxX < 0) {
        return Rectangle();
    }
    const int32_t boxHeight = maxRow - minRow + 1;
    return Rectangle(static_cast<float>(minX), static_cast<float>(height - (minRow + boxHeight)),
                     static_cast<float>(maxX - minX + 1), static_cast<float>(boxHeight));
}

int32_t Framebuffer::checkContent() {
    if (clearColorMask == 0) {
        return 0;
    }
    const std::vector<uint8_t> pixels = readWhole();
    const uint32_t background = clearColor & clearColorMask;
    const int64_t count = static_cast<int64_t>(pixels.size() / kFramebufferBytesPerPixel);
    for (int64_t i = 0; i < count; ++i) {
        if ((pixelAt(pixels.data(), i) & clearColorMask) != background) {
            return 1;
        }
    }
    return 0;
}

void Framebuffer::updateIsAllClearFromContent() { setIsAllClear(checkContent() == 0); }

// Swap files.

uint32_t Framebuffer::getBackgroundMask() const {
    return swapOutType == kSwapOutTypeExactClear ? kExactMask : kAlphaMask;
}

uint32_t Framebuffer::getBackgroundValue() const { return swapOutType == kSwapOutTypeExactClear ? clearColor : 0U; }

String Framebuffer::getSwapFileName() const {
    const String& path = getName();
    const size_t slash = path.rfind(U'/');
    return slash == String::npos ? path : String(path.substr(slash + 1));
}

void Framebuffer::deleteSwapFile() {
    if (isUnswappable) {
        return;
    }
    try {
        const File file(getName());
        if (!getName().empty() && file.exists()) {
            file.remove();
        }
    } catch (...) {
        // A swap file that cannot be removed only costs disk space.
    }
}

void Framebuffer::swapOut() {
    if (isUnswappable || isSwappedOutClear) {
        return;
    }
    SwapOperationScope operationScope(this);
    try {
        swapClearColor = clearColor;
        Rectangle area;
        if (!isImageSizeDifferent()) {
            area = calculateBoundingBox();
        } else {
            const Rectangle content = getContentRectangle();
            if (content.state == Rectangle::kStateNormal && content.width != 0.0f && content.height != 0.0f) {
                area = getImageRectangle();
            }
        }
        if (area.state != Rectangle::kStateNormal || area.width <= 0.0f || area.height <= 0.0f) {
            isSwappedOutClear = true;
        } else {
            if (!isImageSizeDifferent()) {
                swapOrigin[0] = static_cast<int32_t>(area.x);
                swapOrigin[1] = getImageHeight() - static_cast<int32_t>(area.y + area.height);
            }
            SimpleRleOutputStream stream(getName(), static_cast<int32_t>(area.width),
                                         static_cast<int32_t>(area.height),
                                         static_cast<int32_t>(getBackgroundValue()),
                                         static_cast<int32_t>(getBackgroundMask()));
            const int64_t budget =
                getManager() != nullptr ? static_cast<int64_t>(getManager()->getMemoryLimit() / kSwapSaveBudgetDivisor)
                                        : 0;
            // The texture is deleted after this: a file short of the area's pixels would lose them.
            if (!writeRectangleToStream(area, &stream, budget, false, nullptr, false)) {
                throw Exception(kStateErrorCode, U"The swapped area could not be read.");
            }
            isSwappedOutClear = stream.getIsAllTransparent();
            stream.close();
        }
        deleteFramebufferObject();
        GlState::getInstance()->finish();
    } catch (const Exception& e) {
        throw Exception(e.getCode(), e.getCustomCode(),
                        String(U"Failed to save a swap file ") + quoted(getSwapFileName()) + U": " + e.getMessage(),
                        e.getDetail());
    } catch (const std::bad_alloc& e) {
        throw Exception(kMemoryErrorCode, String(U"Memory error, save a swap file ") + quoted(getSwapFileName()) +
                                              U": " + String::fromUtf8Text(e.what()));
    }
}

void Framebuffer::registerLoaded() {
    if (getManager() != nullptr) {
        getManager()->addTextureMemory(this,
                                       static_cast<uint64_t>(getImageWidth()) * static_cast<uint64_t>(getImageHeight()) *
                                           kFramebufferBytesPerPixel,
                                       hasFlag(Unmanaged), false);
    }
    generateFramebufferObject();
    generateGlName();
    setOwnerThreadKind(GlState::getContextIndex());
}

void Framebuffer::swapIn() {
    if (isUnswappable || isGenerated()) {
        return;
    }
    SwapOperationScope operationScope(this);
    if (isSwappedOutClear) {
        createClearTexture();
    } else {
        createTextureFromFile();
    }
}

void Framebuffer::createClearTexture() {
    registerLoaded();
    TextureUnitScope unitScope(getGlName(), 0);
    FramebufferScope scope(this, FramebufferUseMode::Restore);
    initializeTexture(nullptr);
    isSwappedOutClear = false;
}

void Framebuffer::createTextureFromFile() {
    if (!File(getName()).exists()) {
        throw Exception(kStateErrorCode, String(U"Did not find a swap file ") + quoted(getSwapFileName()));
    }
    try {
        registerLoaded();
        loadSwapFile();
        deleteSwapFile();
    } catch (const Exception& e) {
        throw Exception(e.getCode(), e.getCustomCode(),
                        String(U"Failed to load a swap file ") + quoted(getSwapFileName()) + U": " + e.getMessage(),
                        e.getDetail());
    } catch (const std::bad_alloc& e) {
        throw Exception(kMemoryErrorCode, String(U"Memory error, load a swap file ") + quoted(getSwapFileName()) +
                                              U": " + String::fromUtf8Text(e.what()));
    }
}

void Framebuffer::loadSwapFile() {
    const bool sameSize = !isImageSizeDifferent();
    const int32_t originX = sameSize ? swapOrigin[0] : 0;
    const int32_t originY = sameSize ? swapOrigin[1] : 0;
    FileInputStream file(getName());
    DataInputStream header(&file, false);
    const int32_t width = header.readInt();
    const int32_t height = header.readInt();
    const int32_t fillPixel = static_cast<int32_t>(swapClearColor);
    RleInputStream stream(&file, fillPixel, false);
    // The file's own numbers must fit the texture: the rectangle is written into GL memory.
    if (width <= 0 || height <= 0 || originX < 0 || originY < 0 ||
        static_cast<int64_t>(originX) + width > getImageWidth() ||
        static_cast<int64_t>(originY) + height > getImageHeight()) {
        throw Exception(kSwapReadErrorCode, U"Could not read a swap file");
    }
    TextureUnitScope unitScope(getGlName(), 0);
    {
        FramebufferScope scope(this, FramebufferUseMode::Restore);
        initializeTexture(nullptr);
    }
    {
        FramebufferScope scope(this, FramebufferUseMode::Restore);
        uploadSwapFileStrips(stream, originX, originY, width, height);
    }
    setFlag(MipmapValid | MipmapAllocated, false);
}

void Framebuffer::uploadSwapFileStrips(RleInputStream& stream, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int64_t limit = getManager() != nullptr ? static_cast<int64_t>(getManager()->getMemoryLimit()) : 0;
    const int64_t rowsPerStrip =
        std::max<int64_t>(1, ((limit / kSwapLoadBudgetDivisor) / kFramebufferBytesPerPixel) / width);
    const int64_t bufferRows = std::min<int64_t>(rowsPerStrip, height);
    std::vector<uint8_t> buffer(static_cast<size_t>(bufferRows * width * kFramebufferBytesPerPixel));
    GlState* state = GlState::getInstance();
    for (int64_t row = 0; row < height; row += bufferRows) {
        const int64_t rows = std::min<int64_t>(bufferRows, height - row);
        const int32_t bytes = static_cast<int32_t>(rows * width * kFramebufferBytesPerPixel);
        int32_t got = 0;
        while (got < bytes) {
            const int32_t n = stream.read(buffer.data(), got, bytes - got);
            if (n <= 0) {
                break;
            }
            got += n;
        }
        if (got < bytes) {
            throw Exception(kSwapReadErrorCode, U"Could not read a swap file");
        }
        state->texSubImage2D(x, y + static_cast<int32_t>(row), width, static_cast<int32_t>(rows), GlState::kFormatRgba,
                             GlState::kTypeUnsignedByte, buffer.data());
    }
}

bool Framebuffer::readPixelsFromSwapFile(const Rectangle& area, uint8_t* data, Rectangle* outBounds) {
    FileInputStream file(getName());
    DataInputStream header(&file, false);
    const int32_t width = header.readInt();
    const int32_t height = header.readInt();
    // Only a non-empty area is ever saved, so an empty one is a damaged file: a failed read, not a clear one.
    if (width <= 0 || height <= 0) {
        return false;
    }
    RleInputStream stream(&file, static_cast<int32_t>(swapClearColor), false);
    const float textureHeight = getTextureSize().y;
    Rectangle fileArea;
    if (isImageSizeDifferent()) {
        fileArea = getImageRectangle();
    } else {
        fileArea = Rectangle(static_cast<float>(swapOrigin[0]),
                             textureHeight - static_cast<float>(swapOrigin[1] + height), static_cast<float>(width),
                             static_cast<float>(height));
    }
    const Rectangle overlap = area.getIntersection(fileArea);
    if (overlap.state != Rectangle::kStateNormal || overlap.width <= 0.0f || overlap.height <= 0.0f) {
        fillWithClearColor(data, static_cast<int64_t>(area.width) * static_cast<int64_t>(area.height));
        if (outBounds != nullptr) {
            *outBounds = Rectangle();
        }
        return true;
    }
    // In GL rows (bottom up), as the file stores them.
    const int64_t fileBottom = static_cast<int64_t>(textureHeight - (fileArea.y + fileArea.height));
    const int64_t overlapBottom = static_cast<int64_t>(textureHeight - (overlap.y + overlap.height));
    const int64_t dx = static_cast<int64_t>(overlap.x - fileArea.x);
    const int64_t dy = overlapBottom - fileBottom;
    const int64_t ow = static_cast<int64_t>(overlap.width);
    const int64_t oh = static_cast<int64_t>(overlap.height);
    std::vector<uint8_t> part(static_cast<size_t>(ow * oh * kFramebufferBytesPerPixel));
    const int64_t skipFirst = (dy > 0 ? dy * width : 0) + (dx > 0 ? dx : 0);
    auto skipPixels = [&](int64_t pixels) {
        return pixels <= 0 || stream.skip(pixels * kFramebufferBytesPerPixel) == pixels * kFramebufferBytesPerPixel;
    };
    if (!skipPixels(skipFirst)) {
        return false;
    }
    for (int64_t row = 0; row < oh; ++row) {
        const int32_t bytes = static_cast<int32_t>(ow * kFramebufferBytesPerPixel);
        int32_t got = 0;
        while (got < bytes) {
            const int32_t n = stream.read(part.data() + row * bytes, got, bytes - got);
            if (n <= 0) {
                break;
            }
            got += n;
        }
        if (got < bytes) {
            return false;
        }
        if (row + 1 < oh && !skipPixels(width - ow)) {
            return false;
        }
    }
    copyRectangleWithFill(overlap, part.data(), area, data);
    if (outBounds != nullptr) {
        *outBounds = overlap;
    }
    return true;
}

FinallyScope<std::function<void()>> Framebuffer::backupSwapInfo(const std::shared_ptr<Framebuffer*>& holder) {
    const int32_t savedType = swapOutType;
    const uint32_t savedColor = clearColor;
    const uint32_t savedMask = clearColorMask;
    Framebuffer* self = this;
    return FinallyScope<std::function<void()>>([self, holder, savedType, savedColor, savedMask]() {
        Framebuffer* target = holder && *holder != nullptr ? *holder : self;
        if (!target->isUnswappable) {
            target->swapOutType = savedType;
        }
        target->clearColor = savedColor;
        target->clearColorMask = savedMask;
    });
}

}  // namespace brelo

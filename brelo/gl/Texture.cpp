#include "brelo/gl/Texture.h"

#include <cstdio>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/BoxTextureScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureGrayScaleShader.h"
#include "brelo/gl/TextureOverlayShader.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/ImageDecoder.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/XorInputStream.h"
#include "brelo/gl/TextureEventListener.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/TextureUnitScope.h"

namespace brelo {

namespace {

constexpr int32_t kTextureBytesPerPixel = 4;
constexpr int32_t kMagFilterIndex = 0;
constexpr int32_t kMinFilterIndex = 1;
constexpr int32_t kTextureQuadCount = 4;
// Shader kinds of the drawing shaders the texture draws through.
constexpr int32_t kOverlayWithDestinationTextureKind = 25;
constexpr int32_t kGrayScaleKind = 60;
constexpr int32_t kGrayScaleWithAlphaKind = 61;
constexpr int32_t kInvertedGrayScaleKind = 62;
constexpr int32_t kInvertedGrayScaleWithAlphaKind = 63;
const Vector kWholeTextureCoordinates[kTextureQuadCount] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
const Color kOpaqueWhite(255, 255, 255, 255);
// Resources stored under a name with this mark hold PNG data that may be premultiplied.
constexpr char32_t kDataResourceMark[] = U".dat";

String formatShortFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return String(text);
}

Rectangle wholeArea(const Vector& size) { return Rectangle(0.0f, 0.0f, size.x, size.y); }

void wholeTargetPositions(Framebuffer* target, Vector positions[kTextureQuadCount]) {
    const Vector size = target->getSize();
    positions[0] = Vector(0.0f, 0.0f);
    positions[1] = Vector(size.x, 0.0f);
    positions[2] = Vector(0.0f, size.y);
    positions[3] = Vector(size.x, size.y);
}

}  // namespace

Texture::Texture(TextureManager* managerValue, int32_t idValue, const String& resourceName, int32_t kindValue,
                 int32_t colorTreatmentValue, uint64_t scrambleSeedValue)
    : manager(managerValue),
      kind(kindValue == ScrambledResource ? ScrambledResource : Resource),
      id(idValue),
      name(resourceName),
      colorTreatment(colorTreatmentValue),
      scrambleSeed(scrambleSeedValue) {
    resetParameters();
}

Texture::Texture(TextureManager* managerValue, int32_t idValue, std::unique_ptr<uint8_t[]> bytes, uint64_t length)
    : manager(managerValue),
      kind(Binary),
      id(idValue),
      name(String(U"Binary(") + String::fromUInt64(length) + U"bytes)"),
      data(bytes.get()),
      ownedData(std::move(bytes)),
      dataLength(length) {
    resetParameters();
}

Texture::Texture(TextureManager* managerValue, int32_t idValue, const uint8_t* pixels, const Vector& size)
    : manager(managerValue),
      kind(Pixels),
      id(idValue),
      name(String(U"Pixels(") + formatShortFloat(size.x) + U"x" + formatShortFloat(size.y) + U")"),
      data(pixels),
      dataLength(static_cast<uint64_t>(size.x) * static_cast<uint64_t>(size.y) * kTextureBytesPerPixel),
      hasFixedImageRectangle(true),
      contentRectangle(wholeArea(size)),
      textureSize(size),
      imageRectangle(wholeArea(size)) {
    resetParameters();
}

Texture::Texture(TextureManager* managerValue, int32_t idValue, const Vector& size, TextureEventListener* listenerValue)
    : manager(managerValue),
      kind(Custom),
      id(idValue),
      name(String(U"Custom(texId=") + String::fromInt(idValue) + U")"),
      listener(listenerValue),
      hasFixedImageRectangle(true),
      contentRectangle(wholeArea(size)),
      textureSize(size),
      imageRectangle(wholeArea(size)) {
    resetParameters();
}

Texture::Texture(TextureManager* managerValue, int32_t idValue, const String& nameValue,
                 const Rectangle& imageRectangleValue, const Rectangle& contentRectangleValue,
                 const Vector& textureSizeValue, bool framebufferOptionValue)
    : manager(managerValue),
      kind(FramebufferKind),
      id(idValue),
      name(nameValue),
      hasFixedImageRectangle(true),
      contentRectangle(contentRectangleValue),
      framebufferOption(framebufferOptionValue),
      textureSize(textureSizeValue),
      imageRectangle(imageRectangleValue) {
    resetParameters();
    imageAreaLimited = imageRectangle.width != textureSize.x || imageRectangle.height != textureSize.y;
    coordinateRemapNeeded[0] = imageAreaLimited;
    coordinateRemapNeeded[1] = imageAreaLimited;
}

Texture::~Texture() {
    listener = nullptr;
    try {
        Texture::unload();
    } catch (const Exception&) {
        // The GL texture belongs to the other thread kind's context and cannot be deleted
        // from here; the manager must still forget it, or its lists would keep a dangling
        // entry.
        if (manager != nullptr && glName != 0) {
            manager->removeTextureMemory(this, getCountedBytes(), hasFlag(Unmanaged));
        }
    }
    if (manager != nullptr) {
        manager->unregisterTexture(id);
    }
}

bool Texture::hasFlag(uint32_t mask) const { return (flags & mask) != 0; }

void Texture::setFlag(uint32_t mask, bool on) {
    if (on) {
        flags |= mask;
    } else {
        flags &= ~mask;
    }
}

void Texture::setIsAllClear(bool clear) { setFlag(AllClear, clear); }

void Texture::updateIsAllClear(bool stillClear) { setIsAllClear(hasFlag(AllClear) && stillClear); }

FinallyScope<std::function<void()>> Texture::setIsAllClearScope(bool clear) {
    if (!clear) {
        setIsAllClear(false);
        return FinallyScope<std::function<void()>>();
    }
    return FinallyScope<std::function<void()>>([this]() { setIsAllClear(true); });
}

void Texture::resetParameters() {
    const int32_t defaults[kParameterCount] = {GlState::kParameterLinear, GlState::kParameterLinear,
                                               GlState::kParameterClampToEdge, GlState::kParameterClampToEdge};
    for (int32_t i = 0; i < kParameterCount; ++i) {
        requestedParameters[i] = defaults[i];
        appliedParameters[i] = defaults[i];
    }
}

void Texture::makeImageRectangleKnown() {
    if (!hasFixedImageRectangle && imageRectangle.state == Rectangle::kStateEmpty) {
        getImage();
    }
}

Vector Texture::getSize() {
    makeImageRectangleKnown();
    return {imageRectangle.width, imageRectangle.height};
}

uint64_t Texture::getWidth() { return static_cast<uint64_t>(getSize().x); }

uint64_t Texture::getHeight() { return static_cast<uint64_t>(getSize().y); }

Rectangle Texture::getImageRectangle() {
    makeImageRectangleKnown();
    return Rectangle(imageRectangle);
}

void Texture::getCornerVertices(Vector out[4]) {
    const Vector size = getSize();
    out[0] = Vector(0.0f, 0.0f);
    out[1] = Vector(size.x, 0.0f);
    out[2] = Vector(0.0f, size.y);
    out[3] = Vector(size.x, size.y);
}

bool Texture::isImageSizeDifferent() {
    makeImageRectangleKnown();
    return imageRectangle.width != textureSize.x || imageRectangle.height != textureSize.y;
}

std::unique_ptr<PlainImageInner<false>> Texture::getImage() {
    if (!image) {
        if (kind == Pixels && listener == nullptr) {
            auto view = std::make_unique<PlainImageInner<false>>();
            view->width = static_cast<int32_t>(imageRectangle.width);
            view->height = static_cast<int32_t>(imageRectangle.height);
            view->pixels = const_cast<uint8_t*>(data);
            view->format = PixelDataFormat::RGBA8bit;
            return view;
        }
        if (listener != nullptr) {
            image = listener->createTextureImage(this);
            if (!image) {
                throw Exception(kImageLoadErrorCode, String(U"Can't load image resource: ") + name);
            }
        } else if (kind == Resource || kind == ScrambledResource) {
            loadResourceImage();
        } else if (kind == Binary) {
            loadBinaryImage();
        } else {
            throw Exception(kImageLoadErrorCode, String(U"Can't load image resource: ") + name);
        }
        if (maxImageSize > 0.0f && (image->width > maxImageSize || image->height > maxImageSize)) {
            float w = static_cast<float>(image->width);
            float h = static_cast<float>(image->height);
            if (maxImageSize < w) {
                h = maxImageSize / w * h;
                w = maxImageSize;
            }
            if (maxImageSize < h) {
                w = w * (maxImageSize / h);
                h = maxImageSize;
            }
            auto smaller = std::make_unique<PlainImageInner<true>>();
            if (smaller->shrinkFrom(*image, static_cast<int32_t>(w), static_cast<int32_t>(h))) {
                image = std::move(smaller);
            }
        }
        if (hasFlag(ReverseRowsOnLoad)) {
            image->reverseRows();
        }
    }
    if (!hasFixedImageRectangle && imageRectangle.state == Rectangle::kStateEmpty) {
        imageRectangle = Rectangle(0.0f, 0.0f, static_cast<float>(image->width), static_cast<float>(image->height));
        textureSize = Vector(static_cast<float>(image->width), static_cast<float>(image->height));
    }
    auto view = std::make_unique<PlainImageInner<false>>();
    view->width = image->width;
    view->height = image->height;
    view->pixels = image->pixels;
    view->format = image->format;
    return view;
}

// A failed load leaves nothing cached, so every later call reports the failure again
// instead of handing out an empty image as if it had loaded.
bool Texture::loadResourceImage() {
    auto loaded = std::make_unique<PlainImageInner<true>>();
    loaded->format = PixelDataFormat::RGBA8bit;
    const bool isDataResource = name.find(kDataResourceMark) != String::npos;
    if (kind == ScrambledResource || isDataResource) {
        int32_t length = 0;
        std::unique_ptr<uint8_t[]> bytes = ImageDecoder::readResourceBytes(name, &length);
        std::unique_ptr<uint8_t[]> plain;
        if (kind == ScrambledResource) {
            plain = std::make_unique<uint8_t[]>(static_cast<size_t>(length));
            ByteArrayInputStream source(bytes.get(), length);
            XorInputStream in(&source, scrambleSeed, false);
            int32_t done = 0;
            while (done < length) {
                const int32_t count = in.read(plain.get(), done, length - done);
                if (count <= 0) {
                    break;
                }
                done += count;
            }
            bytes.reset();
        }
        const uint8_t* png = plain ? plain.get() : bytes.get();
        int32_t width = 0;
        int32_t height = 0;
        if (ImageDecoder::readImageDimensions(png, length, &width, &height)) {
            ImageDecoder::checkImageDimensions(width, height, GlState::getInstance()->getMaxTextureSize());
        }
        ByteArrayInputStream in(png, length);
        uint8_t* pixels = nullptr;
        ImageIO::loadImage(in, ImageFormat::Png, &width, &height, &pixels, nullptr);
        loaded->pixels = pixels;
        loaded->width = width;
        loaded->height = height;
        loaded->reverseRows();
        if (kind == Resource && colorTreatment == Premultiply) {
            loaded->premultiplyAlpha();
        }
    } else {
        ImageDecoder::decodeResourceImage(name, loaded.get());
    }
    finishLoadedImage(colorTreatment, loaded.get());
    image = std::move(loaded);
    return true;
}

bool Texture::loadBinaryImage() {
    auto loaded = std::make_unique<PlainImageInner<true>>();
    loaded->format = PixelDataFormat::RGBA8bit;
    if (dataLength > static_cast<uint64_t>(INT32_MAX)) {
        throw Exception(ImageDecoder::kDecodeErrorCode,
                        String(ImageDecoder::kDecodeErrorPrefix) + U"The image data is too long.");
    }
    ImageDecoder::decodeImage(data, static_cast<int32_t>(dataLength), loaded.get(), false);
    finishLoadedImage(colorTreatment, loaded.get());
    image = std::move(loaded);
    return true;
}

bool Texture::finishLoadedImage(int32_t treatment, PlainImageInner<true>* loaded) {
    if (loaded->format != PixelDataFormat::RGBA8bit) {
        throw Exception(kFormatErrorCode, PlainImageInnerBase::kFormatMismatch);
    }
    if (loaded->pixels == nullptr || loaded->width <= 0 || loaded->height <= 0) {
        throw Exception(ImageDecoder::kDecodeErrorCode,
                        String(U"Can't load the image: ") + (name.empty() ? String(U"binary data.") : name));
    }
    if (treatment == WhiteWithAlpha) {
        loaded->fillRgb(255, 255, 255);
    } else if (treatment == WhiteWithInvertedRedAlpha) {
        loaded->fillRgbAlphaFromInvertedElement(255, 255, 255, ColorElementType::R);
    }
    return true;
}

bool Texture::isCoordinateRemapNeeded() const { return coordinateRemapNeeded[GlState::getContextIndex()]; }

void Texture::setIsCoordinateRemapNeeded(bool value) { coordinateRemapNeeded[GlState::getContextIndex()] = value; }

void Texture::setIsCoordinateRemapNeededForAllThreads(bool value) {
    coordinateRemapNeeded[0] = value;
    coordinateRemapNeeded[1] = value;
}

void Texture::mirrorHorizontally() {
    for (Rectangle* r : {&imageRectangle, &contentRectangle}) {
        if (r->state == Rectangle::kStateNormal) {
            r->x = textureSize.x - (r->x + r->width);
        }
    }
}

void Texture::mirrorVertically() {
    for (Rectangle* r : {&imageRectangle, &contentRectangle}) {
        if (r->state == Rectangle::kStateNormal) {
            r->y = textureSize.y - (r->y + r->height);
        }
    }
}

void Texture::calculateVerticesAndCoordinates(const Rectangle& area, const Vector& size, Vector vertices[4],
                                              Vector texCoords[4], bool* isWholeTexture) {
    vertices[0] = Vector(area.x, area.y);
    vertices[1] = Vector(area.x + area.width, area.y);
    vertices[2] = Vector(area.x, area.y + area.height);
    vertices[3] = Vector(area.x + area.width, area.y + area.height);
    if (area.x == 0.0f && area.y == 0.0f && area.width == size.x && area.height == size.y) {
        texCoords[0] = Vector(0.0f, 1.0f);
        texCoords[1] = Vector(1.0f, 1.0f);
        texCoords[2] = Vector(0.0f, 0.0f);
        texCoords[3] = Vector(1.0f, 0.0f);
        if (isWholeTexture != nullptr) {
            *isWholeTexture = true;
        }
        return;
    }
    const float uLeft = area.x / size.x;
    const float uRight = (area.x + area.width) / size.x;
    const float vTop = (size.y - area.y) / size.y;
    const float vBottom = (size.y - (area.y + area.height)) / size.y;
    texCoords[0] = Vector(uLeft, vTop);
    texCoords[1] = Vector(uRight, vTop);
    texCoords[2] = Vector(uLeft, vBottom);
    texCoords[3] = Vector(uRight, vBottom);
    if (isWholeTexture != nullptr) {
        *isWholeTexture = false;
    }
}

Rectangle Texture::getBoundingRectangleOfPoints(const Vector* points, int32_t count) {
    Rectangle bounds;
    for (int32_t i = 0; i < count; ++i) {
        bounds.unionWithPoint(points[i]);
    }
    return bounds;
}

uint64_t Texture::getCountedBytes() {
    if (image) {
        return static_cast<uint64_t>(image->width) * static_cast<uint64_t>(image->height) * kTextureBytesPerPixel;
    }
    return static_cast<uint64_t>(imageRectangle.width) * static_cast<uint64_t>(imageRectangle.height) *
           kTextureBytesPerPixel;
}

void Texture::generateGlName() {
    GlState::getInstance()->genTextures(1, &glName);
}

void Texture::load() {
    createGlTexture();
    if (manager != nullptr) {
        manager->touchTexture(this);
    }
}

void Texture::createGlTexture() {
    if (glName != 0) {
        return;
    }
    const std::unique_ptr<PlainImageInner<false>> view = getImage();
    ownerThreadKind = GlState::getContextIndex();
    if (manager != nullptr) {
        manager->addTextureMemory(this,
                                  static_cast<uint64_t>(view->width) * static_cast<uint64_t>(view->height) *
                                      kTextureBytesPerPixel,
                                  hasFlag(Unmanaged), false);
    }
    generateGlName();
    TextureUnitScope unitScope(glName, 0);
    applyParameters(true);
    setIsAllClear(false);
    if (view->format != PixelDataFormat::RGBA8bit) {
        throw Exception(kFormatErrorCode, U"The pixel data format does not match the expected format.");
    }
    GlState::getInstance()->texImage2D(GlState::kFormatRgba, view->width, view->height, GlState::kFormatRgba,
                                       GlState::kTypeUnsignedByte, view->pixels);
    if (listener != nullptr) {
        listener->onTextureGenerated(this, glName);
    }
    setFlag(MipmapValid | MipmapAllocated, false);
}

void Texture::unload() { deleteGlTexture(); }

void Texture::deleteGlTexture() {
    if (glName == 0) {
        return;
    }
    checkThread();
    if (listener != nullptr) {
        listener->onTextureDeleting(this, glName);
    }
    GlState::getInstance()->deleteTextures(1, &glName);
    if (manager != nullptr) {
        manager->removeTextureMemory(this, getCountedBytes(), hasFlag(Unmanaged));
    }
    glName = 0;
    ownerThreadKind = -1;
    resetParameters();
    setFlag(MipmapAllocated | MipmapValid, false);
}

bool Texture::canUnload() const { return true; }

bool Texture::tryUnload() {
    if (hasFlag(KeepLoaded) || bindCount >= 1) {
        return false;
    }
    if (ownerThreadKind != -1 && ownerThreadKind != GlState::getContextIndex()) {
        return false;
    }
    if (!canUnload()) {
        return false;
    }
    unload();
    return true;
}

void Texture::releaseImage() {
    if (!image) {
        return;
    }
    if (listener != nullptr) {
        listener->onTextureImageReleasing(this, image.get());
    }
    unload();
    image.reset();
}

void Texture::beginBind(int32_t bindMode) {
    load();
    checkGenerated();
    ++bindCount;
    try {
        updateMipmapForBind(bindMode);
    } catch (...) {
        --bindCount;
        throw;
    }
}

void Texture::endBind() { --bindCount; }

void Texture::updateMipmapForBind(int32_t bindMode) {
    if (bindMode == Write) {
        setFlag(MipmapValid, false);
    } else if (bindMode != SampleKeepMipmap && hasFlag(UseMipmap) && !hasFlag(MipmapValid)) {
        TextureUnitScope unitScope(glName, 0);
        generateMipmap(false);
    }
}

void Texture::checkThread() const {
    if (ownerThreadKind != -1 && ownerThreadKind != GlState::getContextIndex()) {
        throw Exception(kUsageErrorCode, String(U"This texture image(") + String::fromInt(id) +
                                             U") cannot be used in the current thread.");
    }
}

void Texture::checkGenerated() const {
    if (glName == 0) {
        throw Exception(kUsageErrorCode, String(U"This texture image(") + String::fromInt(id) +
                                             U") has not generated the texture yet.");
    }
    checkThread();
}

void Texture::writeSubImage(const Rectangle& area, const void* rgbaPixels) {
    TextureScope scope(this, 0, Write);
    makeImageRectangleKnown();
    setIsAllClear(false);
    const int32_t imageHeight = static_cast<int32_t>(imageRectangle.height);
    GlState::getInstance()->texSubImage2D(static_cast<int32_t>(area.x),
                                          imageHeight - static_cast<int32_t>(area.height + area.y),
                                          static_cast<int32_t>(area.width), static_cast<int32_t>(area.height),
                                          GlState::kFormatRgba, GlState::kTypeUnsignedByte, rgbaPixels);
}

void Texture::generateMipmap(bool nicest) {
    if (!hasFlag(MipmapAllocated) && manager != nullptr) {
        manager->addTextureMemory(this, getCountedBytes(), hasFlag(Unmanaged), true);
    }
    if (image && hasFlag(SoftwareMipmap)) {
        generateSoftwareMipmap();
    } else {
        GlState::getInstance()->generateMipmap(nicest);
    }
    setFlag(MipmapValid | MipmapAllocated, true);
}

void Texture::generateSoftwareMipmap() {
    GlState* state = GlState::getInstance();
    std::unique_ptr<PlainImageInner<true>> owned;
    const PlainImageInnerBase* current = image.get();
    for (int32_t level = 1; current->width > 1 || current->height > 1; ++level) {
        auto next = std::make_unique<PlainImageInner<true>>();
        current->shrinkToHalf(next.get());
        if (next->format != PixelDataFormat::RGBA8bit || next->pixels == nullptr) {
            throw Exception(kFormatErrorCode, String(U"The pixel data format does not match the expected format."));
        }
        state->texImage2D(level, GlState::kFormatRgba, next->width, next->height, GlState::kFormatRgba,
                          GlState::kTypeUnsignedByte, next->pixels);
        owned = std::move(next);
        current = owned.get();
    }
}

void Texture::setUseMipmap(bool on) {
    if (hasFlag(UseMipmap) == on) {
        return;
    }
    setFlag(MipmapValid, false);
    setFlag(UseMipmap, on);
}

void Texture::setParameter(int32_t index, int32_t value) {
    if (index < 0 || index >= kParameterCount) {
        return;
    }
    if (index == kMinFilterIndex && !hasFlag(UseMipmap)) {
        value = GlState::mapMipmapFilterValue(value);
    }
    requestedParameters[index] = value;
}

void Texture::setParameter(int32_t index, int32_t value, int32_t index2, int32_t value2) {
    setParameter(index, value);
    setParameter(index2, value2);
}

void Texture::setParameter(int32_t index, int32_t value, int32_t index2, int32_t value2, int32_t index3,
                           int32_t value3) {
    setParameter(index, value, index2, value2);
    setParameter(index3, value3);
}

void Texture::applyParametersIfBound() {
    if (bindCount > 0) {
        TextureUnitScope unitScope(glName, 0);
        applyParameters(false);
    }
}

void Texture::setParametersAndApply(int32_t index, int32_t value) {
    setParameter(index, value);
    applyParametersIfBound();
}

void Texture::setParametersAndApply(int32_t index, int32_t value, int32_t index2, int32_t value2) {
    setParameter(index, value, index2, value2);
    applyParametersIfBound();
}

void Texture::setParametersAndApply(int32_t index1, int32_t value1, int32_t index2, int32_t value2, int32_t index3,
                                    int32_t value3, int32_t index4, int32_t value4) {
    setParameter(index1, value1, index2, value2);
    setParameter(index3, value3, index4, value4);
    applyParametersIfBound();
}

void Texture::setParametersAndApply(const TextureParameterMap& map) {
    for (int32_t i = 0; i < kParameterCount; ++i) {
        if (map.values[i] != GlState::kParameterUnset) {
            setParameter(i, map.values[i]);
        }
    }
    applyParametersIfBound();
}

int32_t Texture::getRequestedParameter(int32_t index) const {
    return index >= 0 && index < kParameterCount ? requestedParameters[index] : -1;
}

int32_t Texture::getAppliedParameter(int32_t index) const {
    return index >= 0 && index < kParameterCount ? appliedParameters[index] : -1;
}

void Texture::applyParameters(bool force) {
    checkThread();
    GlState* state = GlState::getInstance();
    if (glName != state->getBoundTexture(state->getActiveTextureUnit())) {
        throw Exception(kUsageErrorCode, U"A parameter can not be set for an unbound texture.");
    }
    for (int32_t i = 0; i < kParameterCount; ++i) {
        if (requestedParameters[i] == GlState::kParameterUnset) {
            continue;
        }
        if (force || requestedParameters[i] != appliedParameters[i]) {
            state->texParameter(i, requestedParameters[i]);
            appliedParameters[i] = requestedParameters[i];
        }
    }
}

void Texture::drawToFramebuffer(Framebuffer* target, const Vector positions[4], const Vector texCoords[4],
                                bool copyColor, bool copyAlpha, int32_t filter) {
    target->drawTextureArea(this, positions, texCoords, copyColor, copyAlpha, filter);
}

void Texture::drawCornersToFramebuffer(Framebuffer* target, const Vector positions[4], const Vector sourceCorners[4],
                                       bool copyColor, bool copyAlpha, int32_t filter) {
    target->drawTextureCorners(this, positions, sourceCorners, copyColor, copyAlpha, filter);
}

void Texture::drawToFramebufferRectangle(Framebuffer* target, float x, float y, float width, float height,
                                         const Vector texCoords[4], bool copyColor, bool copyAlpha, int32_t filter) {
    const Vector positions[kTextureQuadCount] = {{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}};
    target->drawTextureArea(this, positions, texCoords, copyColor, copyAlpha, filter);
}

void Texture::copyToFramebuffer(Framebuffer* target, bool copyColor, bool copyAlpha, int32_t filter) {
    Vector positions[kTextureQuadCount];
    wholeTargetPositions(target, positions);
    target->drawTextureArea(this, positions, kWholeTextureCoordinates, copyColor, copyAlpha, filter);
    if (copyAlpha) {
        target->setIsAllClear(isAllClear());
    }
}

void Texture::copyAlphaToFramebuffer(Framebuffer* target) {
    // The alpha copy hands the all-clear flag over.
    copyToFramebuffer(target, false, true, GlState::kParameterNearest);
}

void Texture::drawTexture(const Vector positions[4], const Vector texCoords[4], const Color& color,
                          const BlendConfiguration& blend, bool skipIfEmpty, bool ignoreRgb) {
    if (skipIfEmpty && isAllClear()) {
        return;
    }
    BlendScope blendScope(blend);
    const Vector* drawPositions = positions;
    const Vector* drawCoordinates = texCoords;
    std::vector<BoxTextureInfo> infos;
    infos.emplace_back(BoxTextureInfoNoUniform(this, &drawCoordinates));
    BoxTextureScope boxScope(&drawPositions, kTextureQuadCount, std::move(infos), nullptr, false, nullptr);
    if (skipIfEmpty && boxScope.isNothingToDraw()) {
        return;
    }
    TextureScope textureScope(this, 0, Sample);
    GlState* state = GlState::getInstance();
    if (ignoreRgb) {
        state->drawTexturedVerticesWithColorIgnoreRgb(GlState::kModeTriangleStrip, drawPositions, drawCoordinates,
                                                      kTextureQuadCount, color);
    } else {
        state->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, drawPositions, drawCoordinates,
                                             kTextureQuadCount, color);
    }
}

void Texture::drawTextureRectangle(const Rectangle& area, const Vector texCoords[4], const Color& color,
                                   const BlendConfiguration& blend, bool skipIfEmpty, bool ignoreRgb) {
    Vector positions[kTextureQuadCount];
    for (int32_t corner = 0; corner < kTextureQuadCount; ++corner) {
        positions[corner] = area.getCornerPoint(corner);
    }
    drawTexture(positions, texCoords, color, blend, skipIfEmpty, ignoreRgb);
}

void Texture::drawTextureAt(float x, float y, float angle, const Rectangle& area, const Vector texCoords[4],
                            const Color& color, const BlendConfiguration& blend, bool skipIfEmpty, bool ignoreRgb) {
    MatrixStackScope matrixScope;
    MatrixStack* stack = GlState::getInstance()->getMatrixStack();
    stack->translate(x, y);
    stack->rotate(angle);
    drawTextureRectangle(area, texCoords, color, blend, skipIfEmpty, ignoreRgb);
}

void Texture::drawTextureWithMatrix(const Matrix& matrix, const Rectangle& area, const Vector texCoords[4],
                                    const Color& color, const BlendConfiguration& blend, bool skipIfEmpty,
                                    bool ignoreRgb) {
    MatrixStackScope matrixScope;
    GlState::getInstance()->getMatrixStack()->multiply(matrix);
    drawTextureRectangle(area, texCoords, color, blend, skipIfEmpty, ignoreRgb);
}

void Texture::composeOverlay(Texture* destination, Framebuffer* target) {
    auto* shader = GlState::getInstance()->getShaderManager()->getShaderAs<TextureOverlayShader>(
        ShaderId(kOverlayWithDestinationTextureKind));
    const TextureParameterMap exact = TextureParameterMap::createNearestClamp();
    TextureParameterScope sourceParameters(this, exact);
    TextureParameterScope destinationParameters(destination, exact);
    target->clearWithRgba(1.0f, 1.0f, 1.0f, 0.0f);
    {
        FramebufferScope scope(target, FramebufferUseMode::Draw);
        Vector positions[kTextureQuadCount];
        wholeTargetPositions(target, positions);
        shader->drawOverlay(GlState::kModeTriangleStrip, positions, destination, kWholeTextureCoordinates, this,
                           kWholeTextureCoordinates, kTextureQuadCount, kOpaqueWhite);
    }
    target->setIsAllClear(false);
}

void Texture::alphaToMask(Framebuffer* target, bool invert) {
    target->clearWithRgba(1.0f, 1.0f, 1.0f, 1.0f);
    {
        const BlendConfiguration blend(
            BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorZero,
            invert ? BlendConfiguration::kFactorOneMinusSrcAlpha : BlendConfiguration::kFactorSrcAlpha,
            BlendConfiguration::kFactorZero, BlendConfiguration::kFactorOne);
        BlendScope blendScope(blend);
        Vector positions[kTextureQuadCount];
        wholeTargetPositions(target, positions);
        drawQuadInto(target, this, positions, kWholeTextureCoordinates, GlState::kParameterNearest);
    }
    target->setIsAllClear(false);
}

void Texture::drawQuadInto(Framebuffer* target, Texture* source, const Vector positions[4],
                           const Vector texCoords[4], int32_t filter) {
    FramebufferScope scope(target, FramebufferUseMode::Draw);
    const Vector* drawPositions = positions;
    const Vector* drawCoordinates = texCoords;
    std::vector<BoxTextureInfo> infos;
    infos.emplace_back(BoxTextureInfoNoUniform(source, &drawCoordinates));
    BoxTextureScope boxScope(&drawPositions, kTextureQuadCount, std::move(infos), nullptr, false, nullptr);
    if (boxScope.isNothingToDraw()) {
        return;
    }
    TextureScope textureScope(source, 0, Sample);
    TextureParameterScope parameters(source, kMagFilterIndex, filter, kMinFilterIndex, filter);
    GlState::getInstance()->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, drawPositions, drawCoordinates,
                                                          kTextureQuadCount, kOpaqueWhite);
}

void Texture::grayScaleWithAlpha(Framebuffer* target, bool invert) {
    drawGrayScale(target, invert ? kInvertedGrayScaleWithAlphaKind : kGrayScaleWithAlphaKind);
}

void Texture::grayScale(Framebuffer* target, bool invert) {
    drawGrayScale(target, invert ? kInvertedGrayScaleKind : kGrayScaleKind);
}

void Texture::drawGrayScale(Framebuffer* target, int32_t kind) {
    auto* shader = GlState::getInstance()->getShaderManager()->getShaderAs<TextureGrayScaleShader>(ShaderId(kind));
    {
        FramebufferScope scope(target, FramebufferUseMode::Draw);
        TextureParameterScope parameters(this, TextureParameterMap::createNearestClamp());
        Vector positions[kTextureQuadCount];
        wholeTargetPositions(target, positions);
        shader->drawArrays(GlState::kModeTriangleStrip, this, positions, kWholeTextureCoordinates, kTextureQuadCount);
    }
    target->setIsAllClear(false);
}

}  // namespace brelo

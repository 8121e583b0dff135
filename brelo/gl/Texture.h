#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "brelo/engine/FinallyScope.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {

class BlendConfiguration;
struct Color;
class Framebuffer;
class Matrix;
class TextureEventListener;
class TextureManager;
class TextureParameterMap;

// The framework's GL texture. The manager creates and registers it; the GL texture is
// made on first use, its memory is counted by the manager, and the manager may unload it
// again when memory runs short. Sampling parameters are recorded as requested and reach
// GL only when they differ from what GL already has.
class Texture {
public:
    enum TextureKind : int32_t {
        Resource = 0,
        ScrambledResource = 1,
        Custom = 2,
        Binary = 3,
        Pixels = 4,
        FramebufferKind = 5,
    };

    enum TextureFlag : uint32_t {
        Unmanaged = 1,
        UseMipmap = 2,
        ReverseRowsOnLoad = 4,
        AllClear = 8,
        NotCounted = 16,
        MipmapValid = 32,
        MipmapAllocated = 64,
        SoftwareMipmap = 256,
        KeepLoaded = 512,
    };

    enum ImageColorTreatment : int32_t {
        None = 0,
        WhiteWithAlpha = 1,
        WhiteWithInvertedRedAlpha = 2,
        Premultiply = 3,
    };

    enum TextureBindMode : int32_t {
        Sample = 0,
        SampleKeepMipmap = 1,
        Write = 2,
    };

    static constexpr int32_t kParameterCount = 4;
    static constexpr uint64_t kImageLoadErrorCode = 0x1001002800000000ULL;
    static constexpr uint64_t kFormatErrorCode = 0x0001000100000000ULL;
    static constexpr uint64_t kUsageErrorCode = 0x0001000200000000ULL;

    // A texture of a platform image resource, plain or read through the XOR stream.
    Texture(TextureManager* manager, int32_t id, const String& resourceName, int32_t kind, int32_t colorTreatment,
            uint64_t scrambleSeed);
    // A texture of encoded image bytes, which it keeps.
    Texture(TextureManager* manager, int32_t id, std::unique_ptr<uint8_t[]> bytes, uint64_t length);
    // A texture of pixels the caller keeps alive for the texture's life.
    Texture(TextureManager* manager, int32_t id, const uint8_t* pixels, const Vector& size);
    // A texture whose image a listener produces.
    Texture(TextureManager* manager, int32_t id, const Vector& size, TextureEventListener* listener);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual bool hasFlag(uint32_t mask) const;
    virtual void setFlag(uint32_t mask, bool on);
    virtual void load();
    virtual void unload();
    virtual bool tryUnload();
    virtual bool canUnload() const;
    virtual ~Texture();
    virtual void setIsAllClear(bool clear);

    bool isAllClear() const { return hasFlag(AllClear); }
    // Keeps the flag or drops it; never sets it.
    void updateIsAllClear(bool stillClear);
    // False clears the flag at once; true sets it when the returned scope ends.
    FinallyScope<std::function<void()>> setIsAllClearScope(bool clear);

    int32_t getKind() const { return kind; }
    int32_t getColorTreatment() const { return colorTreatment; }
    void setColorTreatment(int32_t value) { colorTreatment = value; }
    uint64_t getScrambleSeed() const { return scrambleSeed; }
    uint64_t getDataLength() const { return dataLength; }
    int32_t getId() const { return id; }
    // An integer the texture's owner keeps with it; the texture does not read it.
    int32_t getValue() const { return value; }
    void setValue(int32_t newValue) { value = newValue; }
    const String& getName() const { return name; }
    uint32_t getGlName() const { return glName; }
    int32_t getOwnerThreadKind() const { return ownerThreadKind; }
    TextureManager* getManager() const { return manager; }
    void forgetManager() { manager = nullptr; }
    int32_t getBindCount() const { return bindCount; }
    bool getIsPinnedByScope() const { return isPinnedByScope; }
    void setIsPinnedByScope(bool value) { isPinnedByScope = value; }
    bool getFramebufferOption() const { return framebufferOption; }
    void setMaxImageSize(float value) { maxImageSize = value; }

    Vector getSize();
    uint64_t getWidth();
    uint64_t getHeight();
    Vector getTextureSize() const { return textureSize; }
    Rectangle getImageRectangle();
    void getCornerVertices(Vector out[4]);
    bool isImageSizeDifferent();
    Rectangle getContentRectangle() const { return contentRectangle; }
    std::unique_ptr<PlainImageInner<false>> getImage();
    // Decode the texture's source into the cached image; throw, caching nothing, on failure.
    bool loadResourceImage();
    bool loadBinaryImage();
    // Checks the decoded image and applies the colour treatment.
    bool finishLoadedImage(int32_t colorTreatment, PlainImageInner<true>* image);
    bool isImageAreaLimited() const { return imageAreaLimited; }
    void setIsImageAreaLimited(bool value) { imageAreaLimited = value; }
    bool isCoordinateRemapNeeded() const;
    void setIsCoordinateRemapNeeded(bool value);
    void setIsCoordinateRemapNeededForAllThreads(bool value);
    void mirrorHorizontally();
    void mirrorVertically();
    // Corners of area as a triangle strip (top-left, top-right, bottom-left, bottom-right)
    // with texture coordinates whose v runs from the edge opposite the y origin.
    static void calculateVerticesAndCoordinates(const Rectangle& area, const Vector& textureSize, Vector vertices[4],
                                                Vector texCoords[4], bool* isWholeTexture);
    static Rectangle getBoundingRectangleOfPoints(const Vector* points, int32_t count);

    bool isGenerated() const { return glName != 0; }
    void releaseImage();
    void beginBind(int32_t bindMode);
    void endBind();
    void checkThread() const;
    void checkGenerated() const;
    void writeSubImage(const Rectangle& area, const void* rgbaPixels);
    void generateMipmap(bool nicest);
    void setUseMipmap(bool on);
    void setKeepLoaded(bool value) { setFlag(KeepLoaded, value); }

    // Drawing this texture into a framebuffer: every form ends in one textured strip of four
    // vertices in a drawing scope on the target. Positions are in the target's drawing
    // coordinates; source corners are pixels of this texture.
    void drawToFramebuffer(Framebuffer* target, const Vector positions[4], const Vector texCoords[4], bool copyColor,
                           bool copyAlpha, int32_t filter);
    void drawCornersToFramebuffer(Framebuffer* target, const Vector positions[4], const Vector sourceCorners[4],
                                  bool copyColor, bool copyAlpha, int32_t filter);
    void drawToFramebufferRectangle(Framebuffer* target, float x, float y, float width, float height,
                                    const Vector texCoords[4], bool copyColor, bool copyAlpha, int32_t filter);
    void copyToFramebuffer(Framebuffer* target, bool copyColor, bool copyAlpha, int32_t filter);
    void copyAlphaToFramebuffer(Framebuffer* target);
    // Drawing into the framebuffer that is bound now, tinted and blended.
    void drawTexture(const Vector positions[4], const Vector texCoords[4], const Color& color,
                     const BlendConfiguration& blend, bool skipIfEmpty, bool ignoreRgb);
    void drawTextureRectangle(const Rectangle& area, const Vector texCoords[4], const Color& color,
                              const BlendConfiguration& blend, bool skipIfEmpty, bool ignoreRgb);
    void drawTextureAt(float x, float y, float angle, const Rectangle& area, const Vector texCoords[4],
                       const Color& color, const BlendConfiguration& blend, bool skipIfEmpty, bool ignoreRgb);
    void drawTextureWithMatrix(const Matrix& matrix, const Rectangle& area, const Vector texCoords[4],
                               const Color& color, const BlendConfiguration& blend, bool skipIfEmpty, bool ignoreRgb);
    // target = this over destination.
    void composeOverlay(Texture* destination, Framebuffer* target);
    // target colour = this texture's alpha (or its complement) as a grey level, opaque.
    void alphaToMask(Framebuffer* target, bool invert);
    void grayScaleWithAlpha(Framebuffer* target, bool invert);
    void grayScale(Framebuffer* target, bool invert);

    void setParameter(int32_t index, int32_t value);
    void setParameter(int32_t index, int32_t value, int32_t index2, int32_t value2);
    void setParameter(int32_t index, int32_t value, int32_t index2, int32_t value2, int32_t index3, int32_t value3);
    void setParametersAndApply(int32_t index, int32_t value);
    void setParametersAndApply(int32_t index, int32_t value, int32_t index2, int32_t value2);
    void setParametersAndApply(int32_t index1, int32_t value1, int32_t index2, int32_t value2, int32_t index3,
                               int32_t value3, int32_t index4, int32_t value4);
    void setParametersAndApply(const TextureParameterMap& map);
    int32_t getRequestedParameter(int32_t index) const;
    int32_t getAppliedParameter(int32_t index) const;
    void applyParameters(bool force);

protected:
    // The framebuffer form: the image and content areas are given.
    Texture(TextureManager* manager, int32_t id, const String& name, const Rectangle& imageRectangle,
            const Rectangle& contentRectangle, const Vector& textureSize, bool framebufferOption);

    // One opaque-white textured strip of four vertices from source into target, in a drawing
    // scope on the target, sampled with filter; the caller's blend applies.
    static void drawQuadInto(Framebuffer* target, Texture* source, const Vector positions[4],
                             const Vector texCoords[4], int32_t filter);

    void createGlTexture();
    void deleteGlTexture();
    void resetParameters();
    void generateGlName();
    void setOwnerThreadKind(int32_t value) { ownerThreadKind = value; }
    void applyParametersIfBound();
    uint64_t getCountedBytes();
    void adjustBindCount(int32_t delta) { bindCount += delta; }
    void setGlName(uint32_t value) { glName = value; }

private:
    void makeImageRectangleKnown();
    void updateMipmapForBind(int32_t bindMode);
    void generateSoftwareMipmap();
    void drawGrayScale(Framebuffer* target, int32_t kind);

    TextureManager* manager = nullptr;
    int32_t kind = Custom;
    int32_t id = 0;
    int32_t value = 0;
    String name;
    const uint8_t* data = nullptr;
    std::unique_ptr<uint8_t[]> ownedData;
    uint64_t dataLength = 0;
    int32_t colorTreatment = 0;
    uint64_t scrambleSeed = 0;
    TextureEventListener* listener = nullptr;
    std::unique_ptr<PlainImageInner<true>> image;
    uint32_t glName = 0;
    int32_t ownerThreadKind = -1;
    float maxImageSize = -1.0f;
    uint32_t flags = 0;
    int32_t requestedParameters[kParameterCount] = {};
    int32_t appliedParameters[kParameterCount] = {};
    int32_t bindCount = 0;
    bool hasFixedImageRectangle = false;
    bool imageAreaLimited = false;
    bool coordinateRemapNeeded[2] = {false, false};
    Rectangle contentRectangle;
    bool isPinnedByScope = false;
    bool framebufferOption = false;
    Vector textureSize;
    Rectangle imageRectangle;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/image/Color.h"
#include "brelo/gl/Texture.h"

namespace brelo {

class FramebufferListener;
class OutputStream;
class RleInputStream;

// How a framebuffer scope uses its target.
struct FramebufferUseMode {
    enum : int32_t {
        Draw = 0,
        Create = 1,
        Restore = 2,
        Read = 3,
        None = 4,
    };
};

// A texture that is also a render target. Each thread kind has its own GL framebuffer
// object (they are not shared between contexts) and its own stack of use modes. A
// swappable framebuffer can give its GPU memory back and keep its pixels in a swap file
// until its next use.
class Framebuffer : public Texture {
public:
    static constexpr uint32_t kNoFramebufferObject = 0xFFFFFFFFU;
    static constexpr uint32_t kDefaultClearColor = 0x00FFFFFFU;
    static constexpr uint32_t kAlphaMask = 0xFF000000U;
    static constexpr uint64_t kInitializeErrorCode = 0x0001001000000000ULL;
    static constexpr uint64_t kStateErrorCode = 0x0001000200000000ULL;
    static constexpr uint64_t kMemoryErrorCode = 0x0001000300000000ULL;
    static constexpr uint64_t kSwapReadErrorCode = 0x1001000400000000ULL;

    // Swappable: its pixels may go to the swap file at path.
    Framebuffer(TextureManager* manager, int32_t id, const String& swapFilePath, const Rectangle& imageRectangle,
                const Rectangle& contentRectangle, const Vector& textureSize, int32_t swapOutType,
                const Color& clearColor, uint32_t clearColorMask, bool textureOption);
    // Unswappable, uncounted.
    Framebuffer(TextureManager* manager, int32_t id, const Vector& size, const Color& clearColor,
                uint32_t clearColorMask);
    ~Framebuffer() override;

    void load() override;
    void unload() override;
    bool canUnload() const override;
    void setIsAllClear(bool clear) override;

    static uint32_t packColor(const Color& color);
    static Color unpackColor(uint32_t value);
    static Color getDefaultClearColor(int32_t swapOutType);

    void createTexture(const uint8_t* data, int32_t useMode);
    void createEmptyTexture();
    void initializeTexture(const uint8_t* data);
    void beginUse(int32_t useMode);
    int32_t endUse();
    void clearWithRgba(float r, float g, float b, float a);
    void clearWithColor(const Color& color);
    int32_t getSwapOutType() const { return swapOutType; }
    void setSwapOutType(int32_t type);
    void setClearColor(const Color& color, uint32_t mask);
    Color getClearColor() const { return unpackColor(clearColor); }
    uint32_t getClearColorMask() const { return clearColorMask; }
    void copySwapInfoFrom(const Framebuffer& other);
    void setListener(FramebufferListener* value) { listener = value; }
    void deleteFramebufferObject();
    bool getIsSwappedOut() const;
    bool getIsSwappedOutClear() const { return isSwappedOutClear; }
    bool getIsUnswappable() const { return isUnswappable != 0; }
    Rectangle getValidRectangle();
    void makeUnswappable();
    void notifyDrawn();
    uint32_t getFramebufferObject(int32_t contextIndex) const { return framebufferObjects[contextIndex]; }
    bool getIsDrawn() const { return isDrawn; }
    void setIsDrawn(bool value) { isDrawn = value; }
    bool getIsUnitScale() const { return isUnitScale; }
    void setIsUnitScale(bool value) { isUnitScale = value; }
    bool getIsRoundedClippingEnabled() const { return isRoundedClippingEnabled; }
    void setIsRoundedClippingEnabled(bool value) { isRoundedClippingEnabled = value; }
    int32_t getTopUseMode(int32_t contextIndex) const;

    // Pixel transfer: RGBA rows, bottom row of the rectangle first; rectangles in top-left
    // drawing coordinates.
    bool isValidPixelRectangle(const Rectangle& rectangle, int64_t length);
    bool readPixels(uint8_t* data, int64_t length, bool useBoundingBox, Rectangle* outBounds, bool ignoreAllClear);
    bool readPixels(const Rectangle& rectangle, uint8_t* data, int64_t length, bool useBoundingBox,
                    Rectangle* outBounds, bool ignoreAllClear, bool allowSwapFile);
    // Copies the rectangle into the corner (0, 0) of small and reads it from there.
    bool readPixelsViaFramebuffer(Framebuffer* small, const Rectangle& rectangle, uint8_t* data, int64_t length);
    void writePixels(const uint8_t* data);
    void writePixels(const Rectangle& rectangle, const uint8_t* data);
    bool writeRectangleToStream(const Rectangle& rectangle, OutputStream* out, int64_t byteBudget,
                                bool useBoundingBox, Rectangle* outBounds, bool ignoreAllClear);
    void copyRectangleWithFill(const Rectangle& sourceArea, const uint8_t* sourcePixels, const Rectangle& targetArea,
                               uint8_t* targetPixels) const;

    // Texture copies into this framebuffer: the channels selected are taken over from the
    // source without blending; with neither selected nothing is drawn.
    void drawTextureArea(Texture* source, const Vector positions[4], const Vector texCoords[4], bool copyColor,
                         bool copyAlpha, int32_t filter);
    void drawTextureCorners(Texture* source, const Vector positions[4], const Vector sourceCorners[4],
                            bool copyColor, bool copyAlpha, int32_t filter);
    void drawFlippedVertically(Texture* source, bool copyColor, bool copyAlpha, int32_t filter);

    // Content analysis against the clear colour in the masked bytes.
    Rectangle calculateBoundingBox();
    int32_t checkContent();
    void updateIsAllClearFromContent();

    // Swap files.
    void swapOut();
    void swapIn();
    bool readPixelsFromSwapFile(const Rectangle& area, uint8_t* data, Rectangle* outBounds);
    void deleteSwapFile();
    String getSwapFileName() const;
    // Puts the swap type and clear colour back when the returned scope ends, on the
    // framebuffer the holder then points to (or this one when it points nowhere).
    FinallyScope<std::function<void()>> backupSwapInfo(const std::shared_ptr<Framebuffer*>& holder);

private:
    void generateFramebufferObject();
    void fillWithClearColor(uint8_t* data, int64_t pixelCount) const;
    void plainRead(const Rectangle& rectangle, uint8_t* data);
    bool readInsideImage(const Rectangle& rectangle, uint8_t* data);
    bool boundingBoxRead(const Rectangle& rectangle, uint8_t* data, Rectangle* outBounds, bool ignoreAllClear);
    std::vector<uint8_t> readWhole();
    uint32_t getBackgroundMask() const;
    uint32_t getBackgroundValue() const;
    void createClearTexture();
    void createTextureFromFile();
    void loadSwapFile();
    void uploadSwapFileStrips(RleInputStream& stream, int32_t x, int32_t y, int32_t width, int32_t height);
    void registerLoaded();
    int32_t getImageWidth();
    int32_t getImageHeight();

    int32_t isUnswappable = 0;
    uint32_t framebufferObjects[2] = {kNoFramebufferObject, kNoFramebufferObject};
    int32_t swapOutType = 0;
    bool isSwappedOutClear = false;
    std::vector<int32_t> useModeStacks[2];
    FramebufferListener* listener = nullptr;
    int32_t swapOrigin[2] = {0, 0};
    uint32_t clearColor = kDefaultClearColor;
    uint32_t clearColorMask = 0;
    uint32_t swapClearColor = kDefaultClearColor;
    bool isRoundedClippingEnabled = false;
    bool isDrawn = false;
    bool isUnitScale = false;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>

#include "brelo/image/Color.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class ImageBoxEventListener;
class Sprite;
class Texture;
class TextureEventListener;
class TileTexture;

// Shows one texture stretched over the whole control, optionally crossed by a slash and,
// while pressed and enabled, covered by a coloured overlay. Touches are not handled here:
// they go to the listener, whose owner decides what they mean.
class ImageBox : public Control {
public:
    static constexpr int32_t kFilterNearest = 0;
    static constexpr int32_t kFilterLinear = 1;
    static constexpr int32_t kWrapClampToEdge = 7;
    static constexpr int32_t kPremultipliedImage = 3;
    static constexpr int32_t kPremultipliedBlendType = 3;
    static constexpr int32_t kStraightBlendType = 1;

    // With an image source, the box owns a custom texture of that size drawn by the source.
    ImageBox(int32_t id, const Vector& textureSize, TextureEventListener* imageSource);
    ImageBox(Texture* image, bool ownsImage);
    ~ImageBox() override;

    virtual void drawTileTexture();
    virtual void drawImage();
    virtual void drawPressedOverlay();
    virtual void drawSlash();

    Texture* getTexture() const { return image; }
    bool hasImage() const { return image != nullptr; }
    void setImage(Texture* value);
    // Kept in the shown texture; nothing without one.
    void setTextureValue(int32_t value);
    void setMagnificationFilter(int32_t value) { magnificationFilter = value; }
    void setMinificationFilter(int32_t value) { minificationFilter = value; }
    int32_t getMagnificationFilter() const { return magnificationFilter; }
    int32_t getMinificationFilter() const { return minificationFilter; }
    // A background repeated at its natural size under the image; null removes it. A blend
    // type of 1 follows the interface's blending.
    void setTileTexture(Texture* texture, int32_t blendType, int32_t minFilter, int32_t magFilter);
    TileTexture* getTileTexture() const { return tileTexture.get(); }
    // A sprite stretched over the box while it is pressed and enabled, under the overlay
    // colour; -1 removes it.
    void setPressedOverlaySprite(int32_t spriteId);
    Sprite* getPressedOverlaySprite() const { return pressedOverlaySprite.get(); }

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void layoutSubComponents() override;

    void handleTwoFingerTouchBegan() override;
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void onTap(const PointerPosition& position, double time) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second, double time,
                                   bool close) override;
    void handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool close) override;
    void handleTwoFingerCenterMoved(const PointerPosition& centre, double time, bool close) override;
    // A press held past the hold time, from the screen's press handling.
    virtual void onLongPress(const PointerPosition& position, double time);
    void onFocusChanged(bool focused) override;
    void drawContent() override;

    // Owners assign these directly; no redraw or relayout follows.
    bool isTextureFlipped = true;
    bool ownsImage = true;
    Color imageColor{255, 255, 255, 255};
    Color pressedOverlayColor{0, 0, 0, 0};
    bool isSlashVisible = false;
    ImageBoxEventListener* listener = nullptr;

private:
    std::unique_ptr<TileTexture> tileTexture;
    std::unique_ptr<Sprite> pressedOverlaySprite;
    Texture* image = nullptr;
    int32_t magnificationFilter = kFilterNearest;
    int32_t minificationFilter = kFilterNearest;
};

}  // namespace brelo

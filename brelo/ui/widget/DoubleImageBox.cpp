#include "brelo/ui/widget/DoubleImageBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/TileTexture.h"
#include "brelo/ui/gesture/ViewGestureTranslator.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/widget/DoubleImageBoxListener.h"

namespace brelo {

namespace {

constexpr int32_t kImageBlendType = 1;
constexpr int32_t kFilterNearest = 0;
constexpr int32_t kFilterLinear = 1;
constexpr int32_t kWrapClampToEdge = 7;
constexpr int32_t kEventTouchMove = 1;
constexpr int32_t kEventTwoFinger = 2;

Rectangle positive(float x, float y, float width, float height) {
    if (width < 0.0f) {
        x += width;
        width = -width;
    }
    if (height < 0.0f) {
        y += height;
        height = -height;
    }
    return Rectangle(x, y, width, height);
}

}  // namespace

DoubleImageBox::DoubleImageBox() : Control(), gestureTranslator(std::make_unique<ViewGestureTranslator>()) {
    gestureTranslator->setListener(this);
    gestureTranslator->rotateEnabled = false;
}

DoubleImageBox::~DoubleImageBox() {
    listener = Weak<DoubleImageBoxListener>();
    gestureTranslator->setView(nullptr);
    gestureTranslator->setListener(nullptr);
}

void DoubleImageBox::setFirstImage(std::unique_ptr<Texture> texture) { firstImage = std::move(texture); }

void DoubleImageBox::setSecondImage(std::unique_ptr<Texture> texture) { secondImage = std::move(texture); }

void DoubleImageBox::setBackgroundMode(int32_t mode) {
    backgroundMode = mode;
    background.reset();
    if (!GlState::hasInstance()) {
        return;
    }
    Texture* tile = GlState::getInstance()->getTextureManager()->getTexture(mode == 0 ? kBackgroundTextureMode0
                                                                                      : kBackgroundTextureOther);
    if (tile == nullptr) {
        return;
    }
    background = std::make_unique<TileTexture>(tile);
    background->setView(getView());
    background->magFilter = kFilterNearest;
    background->minFilter = kFilterNearest;
    updateBackgroundFrame();
}

void DoubleImageBox::setGestureView(Component* view) { gestureTranslator->setView(dynamic_cast<View*>(view)); }

void DoubleImageBox::setDividerPosition(float x) { divider = std::clamp(x, 0.0f, std::max(0.0f, getWidth())); }

Vector DoubleImageBox::imageSize() const {
    return Vector(static_cast<float>(firstImage->getWidth()), static_cast<float>(firstImage->getHeight()));
}

Vector DoubleImageBox::imageOrigin() const {
    return Vector(getWidth() / 2.0f - scale * centre.x, getHeight() / 2.0f - scale * centre.y);
}

void DoubleImageBox::panBy(const Vector& delta) {
    const Vector moved(centre.x - delta.x / scale, centre.y - delta.y / scale);
    if (!std::isfinite(moved.x) || !std::isfinite(moved.y)) {
        return;
    }
    centre = moved;
    updateBackgroundFrame();
}

void DoubleImageBox::zoomBy(float ratio, const Vector& c) {
    // A step from or to a zero distance or scale has no ratio: without this guard the scale,
    // the centre and every texture coordinate became infinite or not a number.
    const float next = scale * ratio;
    if (!std::isfinite(ratio) || !(ratio > 0.0f) || !std::isfinite(next) || !(next > 0.0f)) {
        return;
    }
    const float shift = (1.0f - ratio) / next;
    const Vector moved(centre.x - (c.x - getWidth() / 2.0f) * shift, centre.y - (c.y - getHeight() / 2.0f) * shift);
    if (!std::isfinite(moved.x) || !std::isfinite(moved.y)) {
        return;
    }
    scale = next;
    centre = moved;
    updateBackgroundFrame();
}

void DoubleImageBox::updateBackgroundFrame() {
    if (!background || !firstImage) {
        return;
    }
    const Vector origin = imageOrigin();
    const Vector size = imageSize();
    const float x0 = origin.x;
    const float y0 = origin.y;
    const float x1 = std::clamp(origin.x + scale * size.x, 0.0f, std::max(0.0f, getWidth()));
    const float y1 = std::clamp(origin.y + scale * size.y, 0.0f, std::max(0.0f, getHeight()));
    background->setPosition(x0, y0, true);
    background->setSize(x1 - x0, y1 - y0, true);
}

void DoubleImageBox::layoutSubComponents() {
    if (!firstImage || !secondImage) {
        return;
    }
    if (!centreSet) {
        const Vector size = imageSize();
        centre = Vector(size.x / 2.0f, size.y / 2.0f);
        centreSet = true;
    }
    updateBackgroundFrame();
    Control::layoutSubComponents();
}

void DoubleImageBox::drawPart(Texture* image, float x0, float x1, float y0, float y1) {
    const Vector origin = imageOrigin();
    const Vector size = imageSize();
    const float spanX = scale * size.x;
    const float spanY = scale * size.y;
    quadPositions = {Vector(x0, y0), Vector(x1, y0), Vector(x0, y1), Vector(x1, y1)};
    for (size_t i = 0; i < quadPositions.size(); ++i) {
        const Vector& p = quadPositions[i];
        // The image's top row lies at texture coordinate 1.
        quadTexCoords[i] = Vector((p.x - origin.x) / spanX, 1.0f - (p.y - origin.y) / spanY);
    }
    if (!GlState::hasInstance()) {
        return;
    }
    BlendScope blend(BlendConfiguration::createForType(kImageBlendType));
    TextureScope textureScope(image, 0, Texture::Sample);
    // Zoomed in, image pixels stay sharp squares.
    TextureParameterScope parameters(image,
                                     TextureParameterMap(kFilterNearest, kFilterLinear, kWrapClampToEdge, kWrapClampToEdge));
    GlState::getInstance()->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, quadPositions.data(),
                                                          quadTexCoords.data(), 4, Color(255, 255, 255, 255));
}

void DoubleImageBox::drawContent() {
    if (!firstImage || !secondImage) {
        return;
    }
    const float width = getWidth();
    const float height = getHeight();
    const Vector origin = imageOrigin();
    const Vector size = imageSize();
    const Vector end(origin.x + scale * size.x, origin.y + scale * size.y);
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        return;
    }
    if (background) {
        background->drawWithCache();
    }
    const float y0 = std::clamp(origin.y, 0.0f, std::max(0.0f, height));
    const float y1 = std::clamp(end.y, 0.0f, std::max(0.0f, height));
    if (origin.x < divider) {
        drawPart(firstImage.get(), std::clamp(origin.x, 0.0f, divider), std::clamp(end.x, 0.0f, divider), y0, y1);
    }
    if (end.x > divider) {
        const float right = std::max(divider, width);
        const float x0 = std::clamp(origin.x, divider, right);
        const float x1 = std::clamp(end.x, divider, right);
        drawPart(secondImage.get(), x0, x1, y0, y1);
        if (DoubleImageBoxListener* heard = listener.get()) {
            heard->onDoubleImageBoxDraw(positive(origin.x, origin.y, scale * size.x, scale * size.y),
                                        positive(x0, y0, x1 - x0, y1 - y0));
        }
    }
}

// Gestures.

void DoubleImageBox::onViewGesturePanned(ViewGestureTranslator* translator, const Vector& delta, double) {
    if (translator != gestureTranslator.get()) {
        return;
    }
    panBy(delta);
}

void DoubleImageBox::onViewGestureZoomed(ViewGestureTranslator* translator, float newScale, float oldScale,
                                         const Vector& c, bool, double) {
    if (translator != gestureTranslator.get()) {
        return;
    }
    zoomBy(newScale / oldScale, c);
}

void DoubleImageBox::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchPressed(position, time, touchCount);
    gestureTranslator->handleTouchPressed(position, time);
}

void DoubleImageBox::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchReleased(position, time, touchCount);
    gestureTranslator->handleTouchReleased(position, time);
}

void DoubleImageBox::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchCancelled(position, time, touchCount);
    gestureTranslator->handleTouchCancelled(position, time);
}

void DoubleImageBox::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(kEventTouchMove)) {
        return;
    }
    Control::handleTouchMoved(position, time);
    gestureTranslator->handleTouchMoved(position, time);
    const bool translatorPans = gestureTranslator->getState() == ViewGestureTranslator::kStateDragging &&
                                gestureTranslator->getMode() == ViewGestureTranslator::kModePan;
    if (!translatorPans) {
        panBy(position.position - position.previousPosition);
    }
}

void DoubleImageBox::handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second,
                                               double time, bool flag) {
    if (isTouchEventRefused(kEventTwoFinger)) {
        return;
    }
    Control::handleTwoFingerTouchMoved(first, second, time, flag);
    const Vector now = first.position - second.position;
    const Vector before = first.previousPosition - second.previousPosition;
    const float distanceNow = std::hypot(now.x, now.y);
    const float distanceBefore = std::hypot(before.x, before.y);
    // Both distances 0: no change of scale. Only the earlier one 0: no ratio, the step is
    // ignored (zoomBy refuses it).
    const float ratio = distanceNow == 0.0f && distanceBefore == 0.0f ? 1.0f : distanceNow / distanceBefore;
    zoomBy(ratio, (first.position + second.position) * 0.5f);
}

void DoubleImageBox::handleTwoFingerCenterMoved(const PointerPosition& midpoint, double time, bool flag) {
    if (isTouchEventRefused(kEventTwoFinger)) {
        return;
    }
    Control::handleTwoFingerCenterMoved(midpoint, time, flag);
    panBy(midpoint.position - midpoint.previousPosition);
}

// The translator takes the mouse as touches; of the pointer events it needs only entering,
// leaving and the wheel.
void DoubleImageBox::handlePointerPressed(int32_t pointerIndex, const PointerPosition& position,
                                          PointerButtonType button, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return;
    }
    Control::handlePointerPressed(pointerIndex, position, button, time);
}

void DoubleImageBox::handlePointerMoved(int32_t pointerIndex, const PointerPosition& position, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return;
    }
    Control::handlePointerMoved(pointerIndex, position, time);
}

void DoubleImageBox::handlePointerReleased(int32_t pointerIndex, const PointerPosition& position,
                                           PointerButtonType button, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return;
    }
    Control::handlePointerReleased(pointerIndex, position, button, time);
}

void DoubleImageBox::handlePointerUpdated(int32_t pointerIndex, const PointerPosition& position, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return;
    }
    Control::handlePointerUpdated(pointerIndex, position, time);
}

void DoubleImageBox::handlePointerCancelled(int32_t pointerIndex, const PointerPosition& position,
                                            PointerButtonType button, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return;
    }
    Control::handlePointerCancelled(pointerIndex, position, button, time);
}

void DoubleImageBox::handlePointerEntered(int32_t pointerIndex, const PointerPosition& position, double time) {
    if (isPointerEventRefused(getPointersInside() + 1, position, time)) {
        return;
    }
    Control::handlePointerEntered(pointerIndex, position, time);
    gestureTranslator->handlePointerEntered(pointerIndex, position, time);
}

void DoubleImageBox::handlePointerExited(int32_t pointerIndex, const PointerPosition& position, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return;
    }
    Control::handlePointerExited(pointerIndex, position, time);
    gestureTranslator->handlePointerExited(pointerIndex, position, time);
}

bool DoubleImageBox::handlePointerScrolled(int32_t pointerIndex, const PointerPosition& position, const Vector& delta,
                                           double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return true;
    }
    // The translator answers true when it leaves the wheel to others.
    if (gestureTranslator->handlePointerScroll(pointerIndex, position, delta, time)) {
        return Control::handlePointerScrolled(pointerIndex, position, delta, time);
    }
    return false;
}

}  // namespace brelo

#include "brelo/ui/control/Control.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "brelo/component/Animation.h"
#include "brelo/component/ComponentView.h"
#include "brelo/component/UiBlendScope.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/ClippingScope.h"
#include "brelo/gl/CurveDrawer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/RoundedClippingScope.h"
#include "brelo/engine/DisabledTint.h"
#include "brelo/ui/control/ControlDecorator.h"
#include "brelo/ui/control/ControlFocusHost.h"

namespace brelo {

namespace {

// Luma weights of the disabled background, in 1/65025 units.
constexpr int kGreyRedWeight = 19436;
constexpr int kGreyGreenWeight = 38144;
constexpr int kGreyBlueWeight = 7443;
constexpr int kGreyDivisor = 65025;

float currentScreenScale() {
    return GlState::hasInstance() ? GlState::getInstance()->getScreenScale() : 1.0f;
}

bool controlDiffers(float a, float b) {
    return !(a == b);
}

uint8_t scaledAlpha(uint8_t alpha, float factor) {
    const double scaled = std::trunc(static_cast<double>(alpha) * static_cast<double>(factor));
    return static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
}

}  // namespace

Control::Control() {
    initializeControl();
}

Control::Control(int32_t id) : Component(id) {
    initializeControl();
}

Control::Control(int32_t id, float x, float y, float width, float height) : Component(id, x, y, width, height) {
    initializeControl();
}

Control::Control(float x, float y, float width, float height) : Component(0, x, y, width, height) {
    initializeControl();
}

void Control::initializeControl() {
    setScreenScale(currentScreenScale());
}

Control::~Control() {
    // The control leaves its parent while it is still a control, so that the screen repairs
    // its references to it (focus, pointer targets) through live code.
    if (Component* parent = getParent()) {
        parent->removeChild(this).release();
    }
    // Children leave the tree before any of them is deleted, so none calls back into a
    // half-destroyed list; a child that another one's departure destroyed is skipped.
    std::vector<Weak<Component>> alive = getChildrenWeak();
    for (const Weak<Component>& weak : alive) {
        if (Component* child = weak.get()) {
            child->setParent(nullptr);
            child->setView(nullptr);
        }
    }
    borderWidths.reset();
    borderColors.reset();
    padding.reset();
    std::vector<std::unique_ptr<ControlDecorator>> ending = std::move(decorators);
    ending.clear();
    std::vector<std::unique_ptr<Component>> leaving = std::move(children);
    leaving.clear();
}

ControlFocusHost* Control::getFocusHost() const {
    return dynamic_cast<ControlFocusHost*>(getView());
}

void Control::setView(ComponentView* value) {
    if (value == getView()) {
        return;
    }
    const bool focusable = isFocusable();
    if (focusable) {
        if (ControlFocusHost* old = getFocusHost()) {
            old->removeFocusCandidate(this);
        }
    }
    Component::setView(value);
    if (focusable) {
        if (ControlFocusHost* host = getFocusHost()) {
            host->addFocusCandidate(this);
        }
    }
    for (const Weak<Component>& weak : getChildrenWeak()) {
        if (Component* child = weak.get()) {
            child->setView(value);
        }
    }
}

void Control::setText(String value) {
    text = std::move(value);
}

void Control::setIsEnabledWithChildren(bool value) {
    for (const Weak<Component>& weak : getChildrenWeak()) {
        if (auto* child = dynamic_cast<Control*>(weak.get())) {
            child->setIsEnabledWithChildren(value);
        }
    }
    setIsEnabled(value);
}

void Control::setIsPressed(bool value) {
    if (isPressed() == value) {
        return;
    }
    setFlag(kFlagPressed, value);
    onPressedChanged(value);
}

bool Control::canTakeFocus() const {
    if (!isFocusable()) {
        return false;
    }
    for (const Component* current = this; current != nullptr; current = current->getParent()) {
        if (!current->isVisible()) {
            return false;
        }
        if (const auto* control = dynamic_cast<const Control*>(current)) {
            if (!control->isEnabled()) {
                return false;
            }
        } else if (!current->hasFlag(kFlagEnabled)) {
            return false;
        }
    }
    return true;
}

void Control::setIsFocused(bool value) {
    if (isFocused() == value) {
        return;
    }
    if (value && !(isFocusable() && canTakeFocus())) {
        return;
    }
    setFlag(kFlagFocused, value);
    if (ControlFocusHost* host = getFocusHost()) {
        if (value) {
            host->setFocusedControl(this);
        } else {
            host->clearFocusedControl(this);
        }
    }
    onFocusChanged(value);
}

bool Control::requestFocus() {
    if (isFocusable() && canTakeFocus() && !isFocused()) {
        setIsFocused(true);
        return true;
    }
    return false;
}

void Control::releaseFocus() {
    if (isFocused()) {
        setIsFocused(false);
    }
}

void Control::releaseFocusOfDescendants() {
    ControlFocusHost* host = getFocusHost();
    if (host == nullptr) {
        return;
    }
    Control* focused = host->getFocusedControl();
    if (focused != nullptr && focused != this && focused->isDescendantOf(this)) {
        focused->releaseFocus();
    }
}

void Control::setNeedsLayout(bool value) {
    setFlag(kFlagNeedsLayout, value);
    if (value) {
        invalidateCache();
    }
}

void Control::layoutSubComponents() {
    setNeedsLayout(false);
}

// Border setters.

void Control::storeBorderWidths(const Sides& widths) {
    if (!borderWidths) {
        if (widths == Sides{}) {
            return;
        }
        borderWidths = std::make_unique<Sides>();
    }
    if (*borderWidths == widths) {
        return;
    }
    *borderWidths = widths;
    if (widths == Sides{}) {
        borderWidths.reset();
    }
    rebuildBorderGeometry();
    setNeedsLayout(true);
}

void Control::setBorderWidth(float top, float right, float bottom, float left) {
    if (top < 0.0f || right < 0.0f || bottom < 0.0f || left < 0.0f) {
        return;
    }
    storeBorderWidths(Sides{top, right, bottom, left});
}

void Control::setBorderWidth(float top, float horizontal, float bottom) {
    setBorderWidth(top, horizontal, bottom, horizontal);
}

void Control::setBorderWidth(float vertical, float horizontal) {
    setBorderWidth(vertical, horizontal, vertical, horizontal);
}

void Control::setBorderWidth(float width) {
    setBorderWidth(width, width, width, width);
}

void Control::setBorderWidth(int side, float width) {
    if (width < 0.0f || side < kSideTop || side > kSideLeft) {
        return;
    }
    Sides widths = borderWidths ? *borderWidths : Sides{};
    widths[static_cast<size_t>(side)] = width;
    storeBorderWidths(widths);
}

bool Control::isRoundedBorder() const {
    if (!(cornerRadius > 0.0f) || !isClippingRounded() || !borderWidths) {
        return false;
    }
    const Sides& w = *borderWidths;
    if (!(w[0] > 0.0f) || w[1] != w[0] || w[2] != w[0] || w[3] != w[0]) {
        return false;
    }
    if (!borderColors) {
        return true;
    }
    return std::any_of(borderColors->begin(), borderColors->end(), [](const Color& c) { return c.a != 0; });
}

void Control::setBorderColor(const Color& top, const Color& right, const Color& bottom, const Color& left) {
    if (!borderColors) {
        borderColors = std::make_unique<std::array<Color, 4>>();
        borderColors->fill(Color(0, 0, 0, 255));
    }
    *borderColors = {top, right, bottom, left};
    rebuildBorderGeometry();
}

void Control::setBorderColor(const Color& color) {
    setBorderColor(color, color, color, color);
}

void Control::setBorderColor(int position, const Color& color) {
    if (position < kBorderPositionTop || position > kBorderPositionLeft) {
        return;
    }
    if (!borderColors) {
        borderColors = std::make_unique<std::array<Color, 4>>();
        borderColors->fill(Color(0, 0, 0, 255));
    }
    (*borderColors)[static_cast<size_t>(position - kBorderPositionTop)] = color;
    rebuildBorderGeometry();
}

// Padding setters.

void Control::setPadding(float top, float right, float bottom, float left) {
    const Sides values{top, right, bottom, left};
    if (!padding) {
        if (values == Sides{}) {
            return;
        }
        padding = std::make_unique<Sides>();
    }
    if (*padding == values) {
        return;
    }
    *padding = values;
    setNeedsLayout(true);
}

void Control::setPadding(float top, float horizontal, float bottom) {
    setPadding(top, horizontal, bottom, horizontal);
}

void Control::setPadding(float vertical, float horizontal) {
    setPadding(vertical, horizontal, vertical, horizontal);
}

void Control::setPadding(float value) {
    setPadding(value, value, value, value);
}

void Control::setPadding(int side, float value) {
    if (value < 0.0f || side < kSideTop || side > kSideLeft) {
        return;
    }
    if (!padding) {
        if (value == 0.0f) {
            return;
        }
        padding = std::make_unique<Sides>();
    }
    float& stored = (*padding)[static_cast<size_t>(side)];
    if (stored == value) {
        return;
    }
    stored = value;
    setNeedsLayout(true);
}

float Control::getBorderWidth(int side) const {
    if (!borderWidths || side < kSideTop || side > kSideLeft) {
        return 0.0f;
    }
    return (*borderWidths)[static_cast<size_t>(side)];
}

float Control::getPadding(int side) const {
    if (!padding || side < kSideTop || side > kSideLeft) {
        return 0.0f;
    }
    return (*padding)[static_cast<size_t>(side)];
}

float Control::getInset(int side) const {
    return getBorderWidth(side) + getPadding(side);
}

float Control::getContentLeft() const {
    return getInset(kSideLeft);
}

float Control::getContentTop() const {
    return getInset(kSideTop);
}

Vector Control::getContentOrigin() const {
    return Vector(getContentLeft(), getContentTop());
}

float Control::getContentWidth() const {
    return std::max(0.0f, getWidth() - getInset(kSideLeft) - getInset(kSideRight));
}

float Control::getContentHeight() const {
    return std::max(0.0f, getHeight() - getInset(kSideTop) - getInset(kSideBottom));
}

Vector Control::getContentSize() const {
    return Vector(getContentWidth(), getContentHeight());
}

Rectangle Control::getContentRectangle() const {
    return getContentRectangle(getSize());
}

Rectangle Control::getContentRectangle(const Vector& extent) const {
    return Rectangle(getInset(kSideLeft), getInset(kSideTop),
                     std::max(0.0f, extent.x - getInset(kSideLeft) - getInset(kSideRight)),
                     std::max(0.0f, extent.y - getInset(kSideTop) - getInset(kSideBottom)));
}

float Control::getHorizontalInset() const {
    return getInset(kSideLeft) + getInset(kSideRight);
}

float Control::getVerticalInset() const {
    return getInset(kSideBottom) + getInset(kSideTop);
}

void Control::setCornerRadius(float radius) {
    if (radius < 0.0f || radius == cornerRadius) {
        return;
    }
    cornerRadius = radius;
    rebuildBorderGeometry();
    setNeedsLayout(true);
}

// Size and alpha.

void Control::setWidth(float width, bool notify) {
    if (!controlDiffers(width, getWidth())) {
        return;
    }
    Component::setWidth(width, notify);
    setNeedsLayout(true);
    rebuildBorderGeometry();
}

void Control::setHeight(float height, bool notify) {
    if (!controlDiffers(height, getHeight())) {
        return;
    }
    Component::setHeight(height, notify);
    setNeedsLayout(true);
    rebuildBorderGeometry();
}

void Control::setSize(const Vector& value, bool notify) {
    if (!controlDiffers(value.x, getWidth()) && !controlDiffers(value.y, getHeight())) {
        return;
    }
    Component::setSize(value, notify);
    setNeedsLayout(true);
    rebuildBorderGeometry();
}

void Control::setSize(float width, float height, bool notify) {
    setSize(Vector(width, height), notify);
}

void Control::setIsClippingRounded(bool value) {
    Component::setIsClippingRounded(value);
    rebuildBorderGeometry();
}

void Control::setAlpha(float value) {
    if (controlDiffers(value, getAlpha())) {
        Component::setAlpha(value);
        rebuildBorderGeometry();
    }
    const float childAlpha = shouldUseCache() ? 1.0f : getAlpha();
    for (const Weak<Component>& weak : getChildrenWeak()) {
        if (Component* child = weak.get()) {
            child->setAlpha(childAlpha);
        }
    }
}

// Children.

Weak<Component> Control::adoptChild(std::unique_ptr<Component> child, size_t index) {
    if (!child) {
        return Weak<Component>();
    }
    Component* added = child.get();
    Weak<Component> weak = added->getWeak<Component>();
    added->setParent(this);
    added->setView(getView());
    added->setAlpha(getAlpha());
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(index, children.size())),
                    std::move(child));
    added->onAddedToParent();
    setNeedsLayout(true);
    return weak;
}

Weak<Component> Control::addChild(std::unique_ptr<Component> child) {
    return adoptChild(std::move(child), children.size());
}

Weak<Component> Control::insertChild(int index, std::unique_ptr<Component> child) {
    const size_t at = index >= 0 && index < getChildCount() ? static_cast<size_t>(index) : children.size();
    return adoptChild(std::move(child), at);
}

Weak<Component> Control::insertChild(const Component* before, std::unique_ptr<Component> child) {
    const int found = indexOfChild(before);
    return adoptChild(std::move(child), found >= 0 ? static_cast<size_t>(found) : children.size());
}

std::unique_ptr<Component> Control::takeChild(size_t index) {
    std::unique_ptr<Component> removed = std::move(children[index]);
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    removed->setParent(nullptr);
    removed->setView(nullptr);
    setNeedsLayout(true);
    return removed;
}

std::unique_ptr<Component> Control::removeChild(int index) {
    if (index < 0 || index >= getChildCount()) {
        return nullptr;
    }
    return takeChild(static_cast<size_t>(index));
}

std::unique_ptr<Component> Control::removeChild(Component* child) {
    const int found = indexOfChild(child);
    return found >= 0 ? takeChild(static_cast<size_t>(found)) : nullptr;
}

std::unique_ptr<Component> Control::removeChildById(int32_t id) {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->getTag() == id) {
            return takeChild(i);
        }
    }
    return nullptr;
}

void Control::moveChild(const Component* child, int index) {
    const int found = indexOfChild(child);
    if (found < 0 || index < 0) {
        return;
    }
    std::unique_ptr<Component> moving = std::move(children[static_cast<size_t>(found)]);
    children.erase(children.begin() + found);
    const size_t at = std::min(static_cast<size_t>(index), children.size());
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), std::move(moving));
}

void Control::addDecorator(std::unique_ptr<ControlDecorator> decorator) {
    if (!decorator) {
        return;
    }
    const bool present = std::any_of(decorators.begin(), decorators.end(),
                                     [&](const std::unique_ptr<ControlDecorator>& d) { return d == decorator; });
    if (!present) {
        decorators.push_back(std::move(decorator));
    }
}

Weak<Component> Control::getChild(int index) const {
    if (index < 0 || index >= getChildCount()) {
        return Weak<Component>();
    }
    return children[static_cast<size_t>(index)]->getWeak<Component>();
}

Weak<Component> Control::getChildById(int32_t id) const {
    for (const std::unique_ptr<Component>& child : children) {
        if (child->getTag() == id) {
            return child->getWeak<Component>();
        }
    }
    return Weak<Component>();
}

int Control::indexOfChild(const Component* child) const {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<Weak<Component>> Control::getChildrenWeak() const {
    std::vector<Weak<Component>> result;
    result.reserve(children.size());
    for (const std::unique_ptr<Component>& child : children) {
        result.push_back(child->getWeak<Component>());
    }
    return result;
}

void Control::clearEventListenersOfDescendants() {
    for (const Weak<Component>& weak : getChildrenWeak()) {
        if (auto* child = dynamic_cast<Control*>(weak.get())) {
            child->clearEventListenersOfDescendants();
            child->clearEventListeners();
        }
    }
}

// Touch handling.

void Control::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    if (pressCount++ == 0) {
        setIsPressed(true);
    }
    Component::handleTouchPressed(position, time, touchCount);
}

void Control::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    if (pressCount <= 1) {
        setIsPressed(false);
        pressCount = 0;
    } else {
        --pressCount;
    }
    Component::handleTouchReleased(position, time, touchCount);
}

void Control::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    setIsPressed(false);
    pressCount = 0;
    Component::handleTouchCancelled(position, time, touchCount);
}

void Control::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    if (isPressed() && !containsRelativePoint(position.position)) {
        setIsPressed(false);
    }
    Component::handleTouchMoved(position, time);
}

void Control::onThemeChanged(ThemeValueTable* table) {
    std::vector<Weak<Component>> alive = getChildrenWeak();
    for (auto weak = alive.rbegin(); weak != alive.rend(); ++weak) {
        if (Component* child = weak->get()) {
            child->onThemeChanged(table);
        }
    }
}

void Control::onLayoutDirectionChanged(int32_t direction) {
    for (const Weak<Component>& weak : getChildrenWeak()) {
        if (Component* child = weak.get()) {
            child->onLayoutDirectionChanged(direction);
        }
    }
}

// Hit test.

Component* Control::findComponentAt(const PointerPosition& position, bool multiTouch) {
    if (!isVisible() || !isAcceptingEvents()) {
        return nullptr;
    }
    Animation* current = getAnimation();
    if (current != nullptr && current->isBlockingHits()) {
        return nullptr;
    }
    const bool animating = current != nullptr && current->isRunning();
    if (!isChildHitTestDisabled() && !animating && !children.empty()) {
        PointerPosition local = position;
        local.position = toContentPoint(position.position - getPosition()) - getContentOrigin();
        for (size_t i = children.size(); i-- > 0;) {
            Component* hit = children[i]->findComponentAt(local, multiTouch);
            if (hit == nullptr) {
                continue;
            }
            if (!multiTouch || hit->getPointerPriority() >= getPointerPriority()) {
                return hit;
            }
        }
    }
    return Component::findComponentAt(position, multiTouch);
}

// Layout.

void Control::layoutIfNeeded() {
    const float scale = currentScreenScale();
    if (controlDiffers(getScreenScale(), scale) && !screenScaleGuard) {
        onChangeScreenScale();
        setScreenScale(scale);
        screenScaleGuard = false;
    }
    if (needsLayout()) {
        layoutSubComponents();
        setNeedsLayout(false);
    }
}

void Control::onChangeScreenScale() {
    if (screenScaleGuard) {
        return;
    }
    // Every control below is told once per change: each takes the new scale as it is told,
    // so its own layout step does not report the same change again.
    screenScaleGuard = true;
    setScreenScale(currentScreenScale());
    for (const Weak<Component>& weak : getChildrenWeak()) {
        if (Component* child = weak.get()) {
            child->onChangeScreenScale();
            child->setScreenScale(currentScreenScale());
        }
    }
    screenScaleGuard = false;
}

// Drawing.

bool Control::intersectsClippingRectangle() const {
    GlState* gl = GlState::getInstance();
    const Matrix& m = gl->getMatrixStack()->current;
    float translateX = m.m02;
    float translateY = m.m12;
    if (UiBlendScope::getCurrentMode() == UiBlendScope::kModeOffscreen) {
        translateX = 0.0f;
        translateY = 0.0f;
    }
    const float scale = gl->getScreenScale();
    float left = scale * getX() + translateX;
    float top = scale * getY() + translateY;
    float width = getWidth() * m.m00;
    float height = getHeight() * m.m11;
    if (width < 0.0f) {
        left += width;
        width = -width;
    }
    if (height < 0.0f) {
        top += height;
        height = -height;
    }
    const Rectangle viewport = gl->getViewport();
    top = viewport.height - (top + height);
    return Rectangle(left, top, width, height).intersects(gl->getClippingRectangle());
}

void Control::drawCore() {
    if (!isVisible()) {
        return;
    }
    if (isCullingOffscreen() && !intersectsClippingRectangle()) {
        return;
    }
    layoutIfNeeded();
    UiBlendScope uiBlend(0);
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    MatrixStackScope matrixScope;
    GlState* gl = GlState::getInstance();
    MatrixStack* stack = gl->getMatrixStack();
    stack->translate(getX(), getY());
    stack->rotate(getRotation());
    stack->translate(getPivot().x, getPivot().y);
    std::optional<RoundedClippingScope> roundedClip;
    if (isClippingRounded()) {
        roundedClip.emplace(RoundedRectangle(Vector(), getSize(), getCornerRadius()));
    }
    std::optional<ClippingScope> clip;
    if (isClippingChildren() || isClippingRounded()) {
        Vector origin;
        Vector extent = getSize();
        if (extent.x < 0.0f) {
            origin.x += extent.x;
            extent.x = -extent.x;
        }
        if (extent.y < 0.0f) {
            origin.y += extent.y;
            extent.y = -extent.y;
        }
        clip.emplace(Rectangle(origin, extent));
    } else {
        clip.emplace(Rectangle::infinite());
    }
    {
        // The background and the content stay one pixel inside the border's rounding.
        std::optional<float> savedRadius;
        if (isRoundedBorder()) {
            savedRadius = gl->getRoundedClippingRadius();
            gl->setRoundedClippingRadius(*savedRadius + gl->getScreenScale());
        }
        {
            MatrixStackScope contentScope;
            drawBackground();
            drawContent();
        }
        if (savedRadius) {
            gl->setRoundedClippingRadius(*savedRadius);
        }
    }
    drawBorder();
    if (!children.empty()) {
        MatrixStackScope childScope;
        const float left = getContentLeft();
        const float top = getContentTop();
        if (left != 0.0f || top != 0.0f) {
            stack->translate(left, top);
        }
        drawChildren();
    }
    drawAfterChildren();
}

Color Control::toDisabledColor(const Color& color) {
    const int grey = (kGreyRedWeight * color.r + kGreyGreenWeight * color.g + kGreyBlueWeight * color.b) / kGreyDivisor;
    const auto value = static_cast<uint8_t>(std::min(grey, 255));
    return Color(value, value, value, color.a);
}

void Control::drawBackground() {
    if (backgroundColor.a == 0) {
        return;
    }
    layoutIfNeeded();
    Color fill = isEnabled() ? backgroundColor : toDisabledColor(backgroundColor);
    fill.a = scaledAlpha(fill.a, getAlpha());
    const Vector quad[4] = {{0.0f, getHeight()}, {getWidth(), getHeight()}, {0.0f, 0.0f}, {getWidth(), 0.0f}};
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    GlState::getInstance()->drawVerticesWithColor(GlState::kModeTriangleStrip, quad, 4, fill);
}

void Control::drawChildren() {
    layoutIfNeeded();
    for (size_t i = 0; i < children.size(); ++i) {
        Component* child = children[i].get();
        if (child->isVisible()) {
            child->drawWithCache();
        }
    }
}

void Control::drawAfterChildren() {
    for (size_t i = 0; i < decorators.size(); ++i) {
        decorators[i]->decorate(this);
    }
}

void Control::drawBorder() {
    if (needsLayout()) {
        layoutSubComponents();
        setNeedsLayout(false);
    }
    if (!borderWidths || borderVertices.empty() || borderVertexColors.empty() ||
        borderVertices.size() != borderVertexColors.size() || *borderWidths == Sides{}) {
        return;
    }
    const BlendConfiguration& configuration = UiBlendScope::getCurrentConfiguration();
    BlendScope blend(configuration);
    GlState::getInstance()->drawVerticesWithColors(GlState::kModeTriangleStrip, borderVertices.data(),
                                                   borderVertexColors.data(),
                                                   static_cast<int32_t>(borderVertices.size()));
    if (borderVertices.size() != kRoundedBorderVertexCount || borderCornerPoints.size() != kCornerPointCount) {
        return;
    }
    // The strip leaves the corners open; each is a quarter ring coloured like the strip
    // vertex it meets.
    static constexpr std::array<size_t, 4> kArcColorVertices = {23, 2, 9, 16};
    const bool premultiplied = configuration.sourceRgb == BlendConfiguration::kFactorOne;
    const float width = (*borderWidths)[kSideTop];
    for (size_t corner = 0; corner < kArcColorVertices.size(); ++corner) {
        CurveDrawer::drawQuarterArc(borderCornerPoints[corner * 2], borderCornerPoints[corner * 2 + 1], width,
                                    borderVertexColors[kArcColorVertices[corner]], premultiplied);
    }
}

void Control::rebuildBorderGeometry() {
    if (!borderWidths || !borderColors) {
        return;
    }
    const bool rounded = isRoundedBorder();
    const size_t count = rounded ? kRoundedBorderVertexCount : kSquareBorderVertexCount;
    if (borderVertices.size() != count) {
        borderVertices.assign(count, Vector());
    }
    const float W = getWidth();
    const float H = getHeight();
    const float T = (*borderWidths)[0];
    const float R = (*borderWidths)[1];
    const float B = (*borderWidths)[2];
    const float L = (*borderWidths)[3];
    const float r = cornerRadius;
    // Side of each vertex: 0 top, 1 right, 2 bottom, 3 left.
    std::vector<int> sides;
    if (!rounded) {
        borderVertices = {{0, 0},         {W, 0},         {L, T}, {W - R, T}, {W - R, T}, {W - R, H - B},
                          {W, 0},         {W, H},         {W, H}, {0, H},     {W - R, H - B}, {L, H - B},
                          {L, H - B},     {L, T},         {0, H}, {0, 0}};
        sides = {0, 1, 0, 1, 1, 2, 1, 2, 2, 3, 2, 3, 3, 0, 3, 0};
    } else {
        borderVertices = {{r, 0},         {r, T},         {W - r, 0},     {W - r, T},     {W - r, T},
                          {W - r, T},     {W, r},         {W, r},         {W - R, r},     {W, H - r},
                          {W - R, H - r}, {W - R, H - r}, {W - R, H - r}, {W - r, H - B}, {W - r, H - B},
                          {W - r, H},     {r, H - B},     {r, H},         {r, H},         {r, H},
                          {L, H - r},     {L, H - r},     {0, H - r},     {L, r},         {0, r}};
        sides = {0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 0, 0};
        const float h = T * 0.5f;
        borderCornerPoints = {{h, r}, {r, h}, {W - r, h}, {W - h, r}, {W - h, H - r}, {W - r, H - h},
                              {r, H - h}, {h, H - r}};
    }
    if (borderVertexColors.size() != count) {
        borderVertexColors.assign(count, Color(0, 0, 0, 255));
    }
    for (size_t i = 0; i < count; ++i) {
        const Color& side = (*borderColors)[static_cast<size_t>(sides[i])];
        const uint8_t a = scaledAlpha(side.a, getAlpha());
        const auto premultiply = [a](uint8_t channel) {
            return static_cast<uint8_t>(std::trunc(static_cast<double>(channel) * a / 255.0));
        };
        borderVertexColors[i] = Color(premultiply(side.r), premultiply(side.g), premultiply(side.b), a);
    }
}

void Control::setDisabledColor(const Color& color) { DisabledTint::set(color); }

const std::array<Color, 4>& Control::getDisabledColors() { return DisabledTint::get(); }

}  // namespace brelo

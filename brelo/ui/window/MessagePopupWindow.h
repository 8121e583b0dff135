#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/window/PopupWindow.h"

namespace brelo {

class Button;
class ButtonBaseEventListener;
class Control;
class Label;
class View;

// A message-style popup with a wrapped text, an optional "OK" button below it and an
// optional small control on its top left or top right corner. It does not close on taps
// outside itself: its owner closes it, usually from the button's tap.
class MessagePopupWindow : public PopupWindow {
public:
    static constexpr float kDefaultSpacing = 10.0f;
    static constexpr float kFontSize = 14.0f;
    static constexpr float kLineSpacing = 2.0f;
    static constexpr int32_t kButtonSprite = 410;
    static constexpr float kButtonCornerSize = 12.0f;
    static constexpr float kButtonTextSize = 16.0f;
    static constexpr float kButtonWidth = 108.0f;
    static constexpr float kButtonHeight = 34.0f;

    MessagePopupWindow(View* view, Component* anchor, float maximumTextWidth, String text, int buttonId,
                       ButtonBaseEventListener* listener, int arrowDirection, bool allowFlip);
    MessagePopupWindow(View* view, const Vector& point, float maximumTextWidth, String text, int buttonId,
                       ButtonBaseEventListener* listener, int arrowDirection, bool allowFlip);
    ~MessagePopupWindow() override;

    void setAnchor(Component* anchor, int arrowDirection, bool allowFlip);
    void setAnchorPoint(Vector point, int arrowDirection, bool allowFlip);
    using PopupWindow::setAnchorPoint;
    void setCornerControl(std::unique_ptr<Control> control);
    void setTextColor(const Color& color);
    Label* getMessageLabel() const { return messageLabel.get(); }
    Button* getButton() const { return button; }
    Control* getCornerControl() const { return cornerControl; }
    bool getHasButton() const { return hasButton; }
    float getMaximumTextWidth() const { return maximumTextWidth; }
    float getTextWidth() const { return textWidth; }
    // Whether the corner control sits on the left corner.
    bool getIsCornerControlOnLeft() const { return cornerOnLeft; }

    void drawBackground() override;
    void onTap(const PointerPosition& position, double time) override;
    void setAlpha(float value) override;
    void setView(ComponentView* view) override;
    void updateLayout() override;
    void layoutSubComponents() override;

private:
    void initializeMessage(float maximumWidth, String text, int buttonId, ButtonBaseEventListener* listener,
                           bool allowFlip);
    void layoutText();
    // The frame in view coordinates; also the anchor it was placed against.
    void calculateFrame(Rectangle* frame, int* direction, Vector* anchorAt, Vector* anchorExtent,
                        float* anchorRotation);

    std::unique_ptr<Label> messageLabel;
    Button* button = nullptr;
    Control* cornerControl = nullptr;
    float spacing = kDefaultSpacing;
    float maximumTextWidth = 0.0f;
    float textWidth = 0.0f;
    bool isFlipAllowed = true;
    bool hasButton = false;
    bool cornerOnLeft = false;
};

}  // namespace brelo

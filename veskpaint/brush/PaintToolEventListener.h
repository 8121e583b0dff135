#pragma once

namespace brelo {
struct PointerPosition;
class Vector;
}  // namespace brelo

namespace veskpaint {

class PaintTool;

// What the editing screen hears from its current tool; the bodies do nothing by default.
class PaintToolEventListener {
public:
    virtual ~PaintToolEventListener() = default;
    // Shows the brush cursor and size preview at position.
    virtual void onToolTouchBegan(PaintTool* tool, const brelo::Vector& position) {
        (void)tool;
        (void)position;
    }
    virtual void onToolTouchMoved(PaintTool* tool, const brelo::PointerPosition& event,
                                  const brelo::Vector& secondPosition) {
        (void)tool;
        (void)event;
        (void)secondPosition;
    }
    virtual void onToolFinished(PaintTool* tool) { (void)tool; }
    virtual void onToolTouchEnded(PaintTool* tool) { (void)tool; }
};

}  // namespace veskpaint

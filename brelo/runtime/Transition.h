#pragma once

#include <cstdint>
#include <memory>

// Animation.h reaches the target component inline, so the component comes first.
#include "brelo/component/Component.h"
#include "brelo/component/Animation.h"
#include "brelo/geometry/FloatRange.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

class EngineView;

// The animation between two screens while the engine pushes or pops one: both views are
// drawn for its duration and the kind moves or fades them. It has no target component;
// it acts on the two views directly. Neither view is owned.
class Transition : public Animation {
public:
    static constexpr int32_t kHorizontalSlide = 1;
    static constexpr int32_t kVerticalSlide = 2;
    static constexpr int32_t kHorizontalCover = 3;
    static constexpr int32_t kVerticalCover = 4;
    static constexpr int32_t kFade = 5;

    Transition();
    ~Transition() override;

    // The kind of that type number, or null for any other number.
    static std::unique_ptr<Transition> create(int32_t type);

    bool update(double elapsed) override;
    void start(double now) override;

    // Places the two views for value (0 = before the change, 1 = after it).
    virtual void applyProgress(float value) = 0;
    virtual void onRectChanged(const Rectangle& rect) {}
    virtual int32_t getTransitionType() const = 0;
    virtual void setProgress(float value);
    virtual void onAfterDraw() {}
    virtual void onBeforeDraw() {}

    EngineView* getFromView() const { return fromView; }
    void setFromView(EngineView* view) { fromView = view; }
    EngineView* getToView() const { return toView; }
    void setToView(EngineView* view) { toView = view; }
    const FloatRange& getProgressRange() const { return progressRange; }
    void setProgressRange(const FloatRange& range) { progressRange = range; }
    const Rectangle& getRect() const { return rect; }
    // Nothing when equal; otherwise copied and onRectChanged is called.
    void setRect(const Rectangle& value);
    bool getIsForward() const { return isForward; }
    void setIsForward(bool value) { isForward = value; }
    bool getIsInteractive() const { return isInteractive; }
    void setIsInteractive(bool value) { isInteractive = value; }

private:
    EngineView* fromView = nullptr;
    EngineView* toView = nullptr;
    FloatRange progressRange{0.0f, 1.0f};
    Rectangle rect;
    bool isForward = true;
    bool isInteractive = false;
};

}  // namespace brelo

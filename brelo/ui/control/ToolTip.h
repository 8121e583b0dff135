#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "brelo/component/AnimationListener.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class Label;
class NinePatchControl;
class Timer;

// One shown balloon of a tool tip.
struct ToolTipEntry {
    // The owner of the balloon; the entry is kept under its address.
    Weak<Component> component;
    // A child of the tool tip.
    NinePatchControl* balloon = nullptr;
    // A child of the balloon.
    Label* label = nullptr;
    int positionType = 0;
    bool isHiding = false;
    bool animatedHide = false;
    bool autoHide = false;
    float displayTime = 0.0f;
    std::unique_ptr<Timer> hideTimer;
};

// Shows short text balloons beside other components, one per component, each kept inside
// the screen's visible area, faded in and out, and hidden after a delay or at once. It
// draws nothing of its own and never takes touches; each layout re-places the balloons,
// so they follow their components. Main thread only.
class ToolTip : public Control, public AnimationListener, public TimerEventListener, public TaskObject {
public:
    static constexpr int32_t kFirstBalloonId = 0x10000;
    static constexpr uint32_t kLastBalloonCounter = 0xFFFFFFF;
    static constexpr int32_t kBalloonIdMask = 0x0FFFFFFF;
    static constexpr int32_t kFadeInTagBit = 0x10000000;
    static constexpr int32_t kFadeOutTagBit = static_cast<int32_t>(0x80000000u);
    static constexpr int kTaskDeleteTimer = 100;
    static constexpr int32_t kFirstFrameSpriteId = 303;
    static constexpr float kFrameCornerSize = 12.0f;
    static constexpr float kBalloonAlpha = 0.8f;
    static constexpr float kDefaultFadeDuration = 0.5f;
    static constexpr float kFontSize = 22.0f;
    // Room around the text inside the balloon, on each side.
    static constexpr float kTextInset = 5.0f;
    // Distance between a balloon and the side of its component.
    static constexpr float kGap = 10.0f;
    static constexpr int kEdgeModeMoveInside = 0;

    ToolTip();
    explicit ToolTip(int32_t id);
    ~ToolTip() override;

    void showToolTip(const Weak<Component>& component, const String& text, int positionType, bool animated,
                     bool autoHide, bool animatedAutoHide, float displayTime);
    void hideToolTip(Component* component, bool animated, float delay);
    virtual void stopBalloonAnimation(Component* balloon);

    void layoutSubComponents() override;
    void onAnimationEnded(Animation* animation) override;
    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override {}
    void onTimerElapsed(Timer* timer) override;
    void runTask(int what, void* parameter) override;

    float getFadeDuration() const { return fadeDuration; }
    void setFadeDuration(float seconds) { fadeDuration = seconds; }
    bool getAlignInside() const { return alignInside; }
    void setAlignInside(bool value) { alignInside = value; }
    // The entry of a component's balloon; null when it has none.
    const ToolTipEntry* findEntry(const Component* component) const;
    size_t getEntryCount() const { return entries.size(); }
    // Where a balloon of size balloonSize goes relative to the top-left of a component of
    // size componentSize; false for a position type outside the nine places.
    static bool computeOffset(int positionType, const Vector& balloonSize, const Vector& componentSize,
                              bool alignInside, Vector& out);
    // The shift that brings a balloon at balloonFrame back inside area, both in the view.
    static Vector computeEdgeShift(const Rectangle& balloonFrame, const Rectangle& area);

protected:
    // Source of balloon ids; starts again at 0 after kLastBalloonCounter.
    uint32_t balloonCounter = 0;

private:
    using EntryMap = std::map<const Component*, ToolTipEntry>;

    void initializeToolTip();
    void hideEntry(const Component* component, bool animated, float delay);
    int32_t nextBalloonId();
    void placeBalloon(ToolTipEntry& entry, Component& component);
    // The visible area in the view's coordinates; false when the tool tip is in no screen
    // and the primary monitor stands in for it.
    bool getVisibleArea(Rectangle& out) const;
    bool canAnimate() const;
    void startFade(ToolTipEntry& entry, float from, float to, int32_t tagBit);
    void startFadeIn(ToolTipEntry& entry);
    void startFadeOut(ToolTipEntry& entry);
    EntryMap::iterator findEntryOfBalloon(const Component* balloon);
    EntryMap::iterator findEntryOfTag(int32_t tag);
    void removeEntryAtOnce(EntryMap::iterator found);
    // Deletes a balloon taken out of the children once the current call-back has returned.
    void disposeBalloon(std::unique_ptr<Component> balloon);
    void discardHideTimer(ToolTipEntry& entry);
    // Hands a timer whose call-back may be running to a main-thread task that deletes it.
    void retireTimer(std::unique_ptr<Timer> timer);

    EntryMap entries;
    float fadeDuration = kDefaultFadeDuration;
    int edgeMode = kEdgeModeMoveInside;
    bool alignInside = false;
    // Timers waiting for their deletion task; owned here so that a cancelled task leaks none.
    std::vector<std::unique_ptr<Timer>> retiredTimers;
    // The hide timer whose call-back is running, which must not be deleted before it returns.
    Timer* firingTimer = nullptr;
    bool isDestroying = false;
    int animationCallbackDepth = 0;
    // Balloons waiting for their deletion where no main-thread queue exists to defer it.
    std::vector<std::unique_ptr<Component>> parkedBalloons;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <vector>

#include "brelo/component/EaseType.h"
#include "brelo/engine/Weak.h"

namespace brelo {

class AnimationListener;
class Component;

// Changes one target component over a duration in seconds of absolute time. The final
// state is applied on two consecutive steps before the animation ends, so that the last
// frame is drawn before the end is announced. Owned and stepped by an AnimationManager.
class Animation {
public:
    static constexpr int32_t kFlagRunning = 0x1;
    // The target is destroyed together with the animation (window close animations).
    static constexpr int32_t kFlagDestroyTarget = 0x2;
    // The target stays hittable while the animation runs.
    static constexpr int32_t kFlagKeepsHits = 0x4;

    // Identifiers the framework itself uses.
    static constexpr int32_t kIdWindowOpen = 4096;
    static constexpr int32_t kIdWindowClose = 4097;
    static constexpr int32_t kIdScroll = 4099;
    static constexpr int32_t kIdScrollSecond = 4100;
    static constexpr int32_t kIdViewTransition = 101;

    Animation();
    explicit Animation(double duration);
    explicit Animation(Weak<Component> target);
    Animation(Weak<Component> target, double duration);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Ends a running animation: the final state unless cancelled, then the notifications.
    virtual void end(bool cancelled);
    // Applies the state for elapsed seconds; true when the kind has reached its end.
    virtual bool update(double elapsed) = 0;
    virtual ~Animation();
    // The target while it lives, else null.
    virtual Component* getComponent() const;
    virtual void setComponent(Weak<Component> value) { target = std::move(value); }
    virtual void start(double now);
    virtual void stop() { end(false); }
    virtual void cancel() { end(true); }
    virtual bool isBlockingHits() const { return isRunning() && (flags & kFlagKeepsHits) == 0; }

    // One step; true when the animation is finished and may be deleted.
    bool advance(double now);
    // The eased progress of elapsed seconds; 1 for a zero duration.
    float calculateProgress(double elapsed) const;
    static float applyEase(EaseType type, const std::vector<double>& parameters, double t);

    bool isRunning() const { return (flags & kFlagRunning) != 0; }
    int32_t getId() const { return id; }
    void setId(int32_t value) { id = value; }
    double getStartTime() const { return startTime; }
    double getDuration() const { return duration; }
    void setDuration(double value) { duration = value; }
    double getStartFraction() const { return startFraction; }
    void setStartFraction(double value) { startFraction = value; }
    EaseType getEaseType() const { return easeType; }
    void setEaseType(EaseType value) { easeType = value; }
    const std::vector<double>& getEaseParameters() const { return easeParameters; }
    void setEaseParameters(std::vector<double> values) { easeParameters = std::move(values); }
    AnimationListener* getListener() const { return listener; }
    void setListener(AnimationListener* value) { listener = value; }
    int32_t getFlags() const { return flags; }
    void setFlags(int32_t value) { flags = value; }
    int32_t getEndCount() const { return endCount; }

protected:
    const Weak<Component>& getTarget() const { return target; }

private:
    int32_t id = 0;
    Weak<Component> target;
    double startTime = 0.0;
    double duration = 0.0;
    double startFraction = 0.0;
    EaseType easeType = EaseType::Linear;
    std::vector<double> easeParameters;
    AnimationListener* listener = nullptr;
    int32_t flags = 0;
    int32_t endCount = 0;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brelo {

class Animation;

// Owns and steps the animations of one screen (or of the engine) once per frame, and asks
// for frames only while it holds animations, so that an idle screen stops drawing.
class AnimationManager {
public:
    AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;
    // Stops every running animation (final states applied, listeners told) and deletes all.
    virtual ~AnimationManager();

    // Appends without starting; no duplicate check.
    void addAnimation(std::unique_ptr<Animation> animation);
    // Takes ownership unless already listed, stops it when running, starts it at the frame
    // time (fixed time) or the clock, and asks for a frame.
    void startAnimation(Animation* animation);
    Animation* startAnimation(std::unique_ptr<Animation> animation);
    // Ends with the final state; the animation stays listed until the next step.
    void stopAnimation(Animation* animation);
    // Ends where it stands.
    void cancelAnimation(Animation* animation);
    void stopAnimationById(int32_t id);
    Animation* findAnimationById(int32_t id) const;
    // One frame: steps every animation to now and deletes the finished ones. False when an
    // animation was removed.
    bool executeAnimations(double now);
    void stopAllAnimations();
    void cancelAllAnimations();
    // With fixed time on, starts use the frame time the caller advances through
    // executeAnimations (offline rendering); switching it on resets the frame time.
    void setFixedTime(bool value);
    bool isFixedTime() const { return fixedTime; }
    double getFrameTime() const { return frameTime; }
    size_t getCount() const { return animations.size(); }
    bool contains(const Animation* animation) const;

private:
    void endAll(bool cancelled);

    std::vector<std::unique_ptr<Animation>> animations;
    double frameTime = 0.0;
    bool fixedTime = false;
};

}  // namespace brelo

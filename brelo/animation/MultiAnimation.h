#pragma once

#include <memory>
#include <vector>

#include "brelo/component/Animation.h"

namespace brelo {

// Runs several animations together on one target. At start every child gets the target,
// duration and easing of the multi-animation; the target's current animation stays the
// multi-animation for the whole run.
class MultiAnimation : public Animation {
public:
    MultiAnimation() = default;
    MultiAnimation(Weak<Component> target, double duration) : Animation(std::move(target), duration) {}

    bool update(double elapsed) override;
    ~MultiAnimation() override;
    // The children act on the same target, so they follow it (an emptied target too).
    void setComponent(Weak<Component> value) override;
    void start(double now) override;
    void stop() override;
    void cancel() override;
    bool isBlockingHits() const override;

    // Appends a child; refused (and the child deleted) while running. Returns the child
    // when it was added.
    Animation* addAnimation(std::unique_ptr<Animation> child);
    // Takes ownership; null, a child already listed, or any child while running is refused.
    void addAnimation(Animation* child);
    // The children still present; a finished child's place is empty.
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return children; }

private:
    std::vector<std::unique_ptr<Animation>> children;
};

}  // namespace brelo

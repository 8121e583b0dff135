#pragma once

#include <cstdint>

namespace brelo {

class AnimationManager;
class CacheSuppressor;
class Component;

// What a component needs of the screen it belongs to. The screen view implements it; a
// component only points to it.
class ComponentView {
public:
    virtual ~ComponentView() = default;

    // The screen itself as a component of the tree (the root of every component on it).
    virtual Component* getComponent() = 0;
    // A component leaves the screen: it is dropped from the pointer bookkeeping.
    virtual void onComponentRemoved(Component* component) = 0;
    // Declared as on Component, so that one override in the screen serves both.
    virtual AnimationManager* getAnimationManager() const = 0;
    // 0 left to right, 1 right to left.
    virtual int32_t getLayoutDirection() const = 0;
    // The engine the screen belongs to, for its cache-suppression counter; null when none.
    virtual CacheSuppressor* getEngine() const = 0;
};

}  // namespace brelo

#pragma once

#include <vector>

#include "brelo/geometry/Vector.h"

namespace brelo {

class Component;

// Follows the geometry and visibility of the components it is registered with. The five
// specific notifications all reach onComponentChanged by default, so an implementer can
// react to every change in one place.
class ComponentListener {
public:
    ComponentListener() = default;
    ComponentListener(const ComponentListener&) = delete;
    ComponentListener& operator=(const ComponentListener&) = delete;
    // Unregisters from every observed component without being called back.
    virtual ~ComponentListener();

    virtual void addObservedComponent(Component* component);
    virtual void removeObservedComponent(Component* component);
    virtual void onComponentChanged(Component* component) { onAnyComponentChanged(component); }
    virtual void onAnyComponentChanged(Component* component) {}
    virtual void onComponentPositionChanged(Component* component, const Vector& old, const Vector& current) {
        onComponentChanged(component);
    }
    virtual void onComponentSizeChanged(Component* component, const Vector& old, const Vector& current) {
        onComponentChanged(component);
    }
    virtual void onComponentRotationChanged(Component* component, float old, float current) {
        onComponentChanged(component);
    }
    virtual void onComponentPivotChanged(Component* component, const Vector& old, const Vector& current) {
        onComponentChanged(component);
    }
    virtual void onComponentVisibilityChanged(Component* component, bool visible) { onComponentChanged(component); }

    const std::vector<Component*>& getObservedComponents() const { return observedComponents; }

private:
    std::vector<Component*> observedComponents;
};

}  // namespace brelo

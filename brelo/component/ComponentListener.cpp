#include "brelo/component/ComponentListener.h"

#include <algorithm>

#include "brelo/component/Component.h"

namespace brelo {

ComponentListener::~ComponentListener() {
    const std::vector<Component*> observed = std::move(observedComponents);
    observedComponents.clear();
    for (Component* component : observed) {
        component->removeComponentListener(this, false);
    }
}

void ComponentListener::addObservedComponent(Component* component) {
    if (std::find(observedComponents.begin(), observedComponents.end(), component) == observedComponents.end()) {
        observedComponents.push_back(component);
    }
}

void ComponentListener::removeObservedComponent(Component* component) {
    auto found = std::find(observedComponents.begin(), observedComponents.end(), component);
    if (found != observedComponents.end()) {
        observedComponents.erase(found);
    }
}

}  // namespace brelo

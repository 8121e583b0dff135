#include "brelo/ui/view/ViewKeyEventListener.h"

#include "brelo/ui/view/View.h"

namespace brelo {

ViewKeyEventListener::~ViewKeyEventListener() {
    std::vector<Weak<Component>> registered = std::move(views);
    for (const Weak<Component>& weak : registered) {
        if (auto* view = dynamic_cast<View*>(weak.get())) {
            view->removeViewListener(this);
        }
    }
}

}  // namespace brelo

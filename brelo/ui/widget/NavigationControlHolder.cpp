#include "brelo/ui/widget/NavigationControlHolder.h"

#include <utility>

#include "brelo/ui/widget/NavigationBarControl.h"
#include "brelo/ui/widget/NavigationControl.h"

namespace brelo {

void NavigationControlHolder::setTitle(String value, int32_t newNumber) {
    title = std::move(value);
    number = newNumber;
    if (owner != nullptr) {
        owner->setTitle(title);
        if (NavigationBarControl* bar = owner->getNavigationBar()) {
            bar->setNumber(number);
        }
    }
}

}  // namespace brelo

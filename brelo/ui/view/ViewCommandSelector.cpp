#include "brelo/ui/view/ViewCommandSelector.h"

#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/View.h"

namespace brelo {

std::vector<int> ViewCommandSelector::getConditionPriority() {
    std::vector<int> priority{View::kConditionPopupTable, View::kConditionFocus};
    for (int condition : getViewConditions()) {
        priority.push_back(condition);
    }
    for (int condition : {View::kConditionBack, View::kConditionDone, View::kConditionCancel,
                          View::kConditionAlways}) {
        priority.push_back(condition);
    }
    return priority;
}

bool ViewCommandSelector::isViewConditionMet(int condition) {
    if (view == nullptr) {
        return false;
    }
    bool unrecognised = false;
    return view->isConditionMet(condition, &unrecognised);
}

bool ViewCommandSelector::isConditionMet(CommandManager* manager, int condition) {
    return view != nullptr && view->getCommandManager() == manager && isViewConditionMet(condition);
}

void ViewCommandSelector::setView(View* value) {
    if (value == view) {
        return;
    }
    if (view != nullptr && view->getCommandManager()->getListener() == this) {
        view->getCommandManager()->setListener(nullptr);
    }
    view = value;
    if (view != nullptr) {
        view->getCommandManager()->setConditionPriority(getConditionPriority());
        view->getCommandManager()->setListener(this);
    }
}

}  // namespace brelo

#pragma once

#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/ui/view/CommandManagerListener.h"

namespace brelo {

class View;

// Gives a screen's command manager its conditions in priority order and answers which are
// met now. Screens with conditions of their own derive from it.
class ViewCommandSelector : public Object, public CommandManagerListener {
public:
    virtual std::vector<int> getConditionPriority();
    virtual std::vector<int> getViewConditions() { return {}; }
    virtual bool isViewConditionMet(int condition);

    bool isConditionMet(CommandManager* manager, int condition) override;

    // Attaches the selector to the screen's command manager and detaches it from the old one.
    void setView(View* value);
    View* getView() const { return view; }

private:
    View* view = nullptr;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"

namespace brelo {

class Control;
class NavigationControl;

// One page of a navigation stack, as its user describes it: a title, a number for the bar
// (negative for none), and a fresh page control each time the page is shown. The control
// owns the holders pushed on it and tells them when their page comes and goes.
class NavigationControlHolder {
public:
    virtual ~NavigationControlHolder() = default;
    // Called on every showing: the previous page of this holder is gone by then.
    virtual std::unique_ptr<Control> createControl(NavigationControl* control) = 0;
    virtual void onWillAppear(NavigationControl* control) {}
    virtual void onDidAppear(NavigationControl* control) {}
    virtual void onWillDisappear(NavigationControl* control) {}
    virtual void onDidDisappear(NavigationControl* control) {}
    virtual void onPush(NavigationControl* control) {}
    virtual void onPop(NavigationControl* control) {}
    virtual String getTitle() const { return title; }
    virtual int32_t getNumber() const { return number; }
    // A shown page retitles the bar at once.
    virtual void setTitle(String value, int32_t newNumber);
    virtual void setNavigationControl(NavigationControl* control) { owner = control; }
    NavigationControl* getNavigationControl() const { return owner; }

private:
    String title;
    int32_t number = -1;
    NavigationControl* owner = nullptr;
};

}  // namespace brelo

#pragma once

#include <vector>

#include "brelo/engine/Weak.h"
#include "brelo/ui/view/KeyCodeType.h"

namespace brelo {

class Component;
class View;

// Hears the keys a screen handled. Its registrations end with it: a listener destroyed
// while registered leaves every screen it was registered with.
class ViewKeyEventListener {
public:
    ViewKeyEventListener() = default;
    ViewKeyEventListener(const ViewKeyEventListener&) = delete;
    ViewKeyEventListener& operator=(const ViewKeyEventListener&) = delete;
    virtual ~ViewKeyEventListener();

    virtual void onKeyDown(View* view, KeyCodeType key) {}
    virtual void onKeyUp(View* view, KeyCodeType key) {}
    virtual void onKeyPress(View* view, KeyCodeType key) {}
    virtual void onKeyCancel(View* view, KeyCodeType key) {}
    virtual void onViewDestroyed(View* view) {}

private:
    friend class View;
    std::vector<Weak<Component>> views;
};

}  // namespace brelo

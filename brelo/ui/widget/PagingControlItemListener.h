#pragma once

#include <memory>

namespace brelo {

class Component;
class PagingControl;

// What a pager asks of the owner of its pages.
class PagingControlItemListener {
public:
    virtual ~PagingControlItemListener() = default;
    virtual int getPageCount(PagingControl* pager) = 0;
    // Either updates reusable in place and returns nothing, or returns a new control.
    virtual std::unique_ptr<Component> createPage(PagingControl* pager, int index, Component* reusable) = 0;
    // The listener may take the control out of the pointer; whatever it leaves is destroyed.
    virtual void onPageRemoved(PagingControl* pager, std::unique_ptr<Component>& page) {}
};

}  // namespace brelo

#pragma once

#include "compat/win32/Types.h"

namespace compat::winrt {

struct XamlNode;

// A display back end's view of the islands: told when an island is created, when its
// content changed (after a layout pass, or any property of an element) and when it
// goes away. On the host's thread.
class XamlIslandPresenter {
public:
    virtual ~XamlIslandPresenter() = default;
    virtual void islandCreated(HWND island) = 0;
    virtual void islandContentChanged(HWND island, const XamlNode& root) = 0;
    virtual void islandClosed(HWND island) = 0;
};

void setXamlIslandPresenter(XamlIslandPresenter* presenter);
XamlIslandPresenter* getXamlIslandPresenter();

}  // namespace compat::winrt

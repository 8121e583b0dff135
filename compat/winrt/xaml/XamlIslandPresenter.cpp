#include "compat/winrt/xaml/XamlIslandPresenter.h"

#include "compat/winrt/xaml/XamlTree.h"

namespace compat::winrt {

namespace xamltree {

std::atomic<XamlIslandPresenter*> islandPresenter{nullptr};

}  // namespace xamltree

void setXamlIslandPresenter(XamlIslandPresenter* presenter) {
    xamltree::islandPresenter = presenter;
}

XamlIslandPresenter* getXamlIslandPresenter() {
    return xamltree::islandPresenter.load();
}

}  // namespace compat::winrt

#pragma once

#include <vector>

namespace brelo {

class PagingControl;

// Page changes and the removal animation of a pager.
class PagingControlEventListener {
public:
    virtual ~PagingControlEventListener() = default;
    virtual void onPageChanged(PagingControl* pager, int oldPage, int newPage) {}
    virtual void onPagingRemoveAnimationStarted(PagingControl* pager, const std::vector<int>& removed) {}
    virtual void onPagingRemoveAnimationFinished(PagingControl* pager, const std::vector<int>& removed) {}
};

}  // namespace brelo

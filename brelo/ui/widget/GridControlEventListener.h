#pragma once

#include <vector>

namespace brelo {

class GridControl;

// The ends of a grid's animations, for owners that wait for them.
class GridControlEventListener {
public:
    virtual ~GridControlEventListener() = default;
    // The lists are the caller's.
    virtual void onGridAddRemoveAnimationStarted(GridControl* grid, const std::vector<int>* added,
                                                 const std::vector<int>* removed) {}
    virtual void onGridAddRemoveAnimationFinished(GridControl* grid, const std::vector<int>& added,
                                                  const std::vector<int>& removed) {}
    virtual void onGridDropAnimationEnded(GridControl* grid) {}
    virtual void onGridMoveAnimationEnded(GridControl* grid) {}
};

}  // namespace brelo

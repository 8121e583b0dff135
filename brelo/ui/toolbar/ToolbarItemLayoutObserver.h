#pragma once

#include <cstdint>

namespace brelo {

// Hears from a toolbar just before it places its items, so that an owner can size the items
// for the pass that follows.
class ToolbarItemLayoutObserver {
public:
    virtual ~ToolbarItemLayoutObserver() = default;

    virtual void onToolbarItemLayout(int32_t toolbarId) = 0;
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// Hears how a preparation of brushes (a request number of BrushArrayManager::prepare) ends.
class BrushArrayManagerListener {
public:
    virtual ~BrushArrayManagerListener() = default;
    virtual void onBrushArrayManagerPrepareCompleted(int32_t requestNumber, int32_t tag) {}
    virtual void onBrushArrayManagerPrepareFailed(int32_t requestNumber, int32_t tag, const brelo::String& errorMessage) {}
    virtual void onBrushArrayManagerPrepareProgress(int32_t requestNumber, int32_t percent) {}
    virtual void onBrushArrayManagerPrepareCancelled(int32_t requestNumber, int32_t tag) {}
};

}  // namespace veskpaint

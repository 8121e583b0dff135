#pragma once

#include <cstdint>

namespace veskpaint {

// What a queued pointer sample means for the stroke. A replay marker carries no point: the
// events queued after it are handled as replayed.
enum class TouchType : int32_t {
    Began = 1,
    Moved = 2,
    Ended = 3,
    Cancelled = 4,
    ReplayMarker = 5,
};

}  // namespace veskpaint

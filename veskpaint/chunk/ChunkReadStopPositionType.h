#pragma once

#include <cstdint>

namespace veskpaint {

// How much of a record's body deserialize reads.
enum class ChunkReadStopPositionType : int32_t {
    StopAtEnd = 0,
    StopBeforeData = 1,
    StopAtStart = 2,
};

}  // namespace veskpaint

#pragma once

#include <cstdint>

namespace brelo {

// How far the engine runs: the view asks for one of these from the frame window's state,
// and the engine reports its own with the same values.
enum ExecutionStateType : int32_t {
    Stopped = 0,
    // Running with the window out of the foreground.
    Running = 1,
    Active = 2,
};

}  // namespace brelo

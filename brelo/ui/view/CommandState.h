#pragma once

#include <cstdint>
#include <optional>

#include "brelo/engine/String.h"

namespace brelo {

// What a command's owner says about it now. Only kRunnable lets the command run.
struct CommandState {
    static constexpr int32_t kUnavailable = 0;
    static constexpr int32_t kDisabled = 2;
    static constexpr int32_t kRunnable = 3;

    int32_t state = kUnavailable;
    // Shown by the owner when the manager passes it back (why the command cannot run).
    std::optional<String> message;
};

}  // namespace brelo

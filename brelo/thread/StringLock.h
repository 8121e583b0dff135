#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class Lock;

// Process-wide locks keyed by text (a file's path), so that work on one key is
// serialised across the whole program. Valid between initialize and terminate.
class StringLock {
public:
    static void initialize();
    static void terminate();
    // The table owns the lock; the caller only locks and unlocks it.
    static Lock* getLock(String key);
};

}  // namespace brelo

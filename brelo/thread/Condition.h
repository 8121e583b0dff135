#pragma once

#include <functional>
#include <memory>

#include "brelo/thread/Lock.h"

namespace brelo {

struct NativeCondition;

// A lock with a condition variable. Waiting releases one hold of the lock; wake-ups
// without a notification happen, so every waiter re-tests its own state.
class Condition : public Lock {
public:
    Condition();
    explicit Condition(const char32_t* name);
    Condition(bool recursive, const String& name);
    ~Condition() override;

    // The caller holds the lock.
    void wait();
    // The caller holds the lock; waits as long as the predicate is true.
    void waitWhile(const std::function<bool()>& predicate);
    void notify();
    void notifyAll();

private:
    std::unique_ptr<NativeCondition> condition;
};

}  // namespace brelo

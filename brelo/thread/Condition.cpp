#include "brelo/thread/Condition.h"

#include <pthread.h>

#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/thread/NativeMutex.h"

namespace brelo {

struct NativeCondition {
    pthread_cond_t condition;

    explicit NativeCondition(const String& name) {
        int error = pthread_cond_init(&condition, nullptr);
        if (error != 0) {
            throw primitiveFailure(U"Couldn't initialize the condition: ", Lock::kInitializeFailed, name, error);
        }
    }
    ~NativeCondition() { pthread_cond_destroy(&condition); }
    NativeCondition(const NativeCondition&) = delete;
    NativeCondition& operator=(const NativeCondition&) = delete;
};

Condition::Condition() : Condition(false, String()) {}

Condition::Condition(const char32_t* name) : Condition(false, String(name != nullptr ? name : U"")) {}

Condition::Condition(bool recursive, const String& name) : Lock(recursive, name) {
    try {
        condition = std::make_unique<NativeCondition>(getName());
    } catch (const std::bad_alloc& error) {
        throw Exception(error);
    }
}

Condition::~Condition() = default;

void Condition::wait() {
    int error = pthread_cond_wait(&condition->condition, &getMutex()->mutex);
    if (error != 0) {
        throw primitiveFailure(U"Couldn't wait the condition: ", kInvalidState, getName(), error);
    }
}

void Condition::waitWhile(const std::function<bool()>& predicate) {
    while (predicate()) {
        wait();
    }
}

void Condition::notify() {
    pthread_cond_signal(&condition->condition);
}

void Condition::notifyAll() {
    pthread_cond_broadcast(&condition->condition);
}

}  // namespace brelo

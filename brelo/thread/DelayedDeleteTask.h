#pragma once

#include <memory>

#include "brelo/thread/TaskObject.h"

namespace brelo {

// Deletes its object when the main thread runs it, so that an object is never deleted
// inside its own call-back; destroying the task unrun deletes the object too.
template <typename T>
class DelayedDeleteTask : public TaskObject {
public:
    explicit DelayedDeleteTask(std::unique_ptr<T> object) : object(std::move(object)) {}
    void runTask(int what, void* parameter) override { object.reset(); }

private:
    std::unique_ptr<T> object;
};

}  // namespace brelo

#pragma once

#include <functional>

#include "brelo/thread/TaskObject.h"

namespace brelo {

// A main-thread call made on the spot; what and parameter are ignored.
class LambdaTaskObject : public TaskObject {
public:
    explicit LambdaTaskObject(std::function<void()> callable);
    // An empty callable raises std::bad_function_call.
    void runTask(int what, void* parameter) override;

private:
    std::function<void()> callable;
};

}  // namespace brelo

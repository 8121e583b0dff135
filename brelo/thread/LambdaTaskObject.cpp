#include "brelo/thread/LambdaTaskObject.h"

namespace brelo {

LambdaTaskObject::LambdaTaskObject(std::function<void()> callable) : callable(std::move(callable)) {}

void LambdaTaskObject::runTask(int what, void* parameter) {
    callable();
}

}  // namespace brelo

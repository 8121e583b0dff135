#pragma once

#include <memory>

namespace brelo {

class Exception;

// A unit of work for a QueueThread.
class QueueTask {
public:
    virtual ~QueueTask() = default;
    // Runs on a worker. True hands the task to the listener on the main thread, false
    // deletes it on the worker.
    virtual bool run(int threadIndex) = 0;
    // Where the worker keeps an exception that run threw; null keeps none.
    virtual std::unique_ptr<Exception>* getExceptionHolder() = 0;
};

}  // namespace brelo

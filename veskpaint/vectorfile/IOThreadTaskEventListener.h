#pragma once

namespace brelo {
class Exception;
}

namespace veskpaint {

class IOThreadData;

// Told on the IO thread's worker when one of its tasks starts, ends or fails.
class IOThreadTaskEventListener {
public:
    virtual ~IOThreadTaskEventListener() = default;
    virtual void onIOThreadTaskStart(int tag) {}
    virtual void onIOThreadTaskEnd(int tag) {}
    virtual void onIOThreadTaskError(IOThreadData* task, brelo::Exception* error) {}
};

}  // namespace veskpaint

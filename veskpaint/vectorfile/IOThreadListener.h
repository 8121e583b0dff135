#pragma once

namespace veskpaint {

class IOThread;

// A handle bound to an IO thread; told when the thread goes so that it forgets it.
class IOThreadListener {
public:
    virtual ~IOThreadListener() = default;
    virtual void onIOThreadDestroy(IOThread*) {}
};

}  // namespace veskpaint

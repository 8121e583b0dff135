#pragma once

namespace brelo {

class Win32Window;

// Receives calls posted to a window's message queue, on the window's thread.
class WindowProcedureListener {
public:
    virtual ~WindowProcedureListener() = default;
    // True when consumed; false asks for a later delivery of the same message.
    virtual bool onWindowProcedureReceiveMessage(Win32Window* window, int messageId, void* parameter) {
        return true;
    }
};

}  // namespace brelo

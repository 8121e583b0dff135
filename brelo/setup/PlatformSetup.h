#pragma once

#include <cstdint>

namespace brelo {

// Brings the operating-system services and the framework's process-wide services up in a
// fixed order before anything else of the framework runs, and down again at the end.
// Main thread only.
class PlatformSetup {
public:
    // Throws Exception when a system service cannot be started; the steps done before
    // the failure stay done (except COM when the runtime cannot start).
    static void initialize();
    // Never throws; a second call finds nothing left to release.
    static void terminate() noexcept;

private:
    static uintptr_t gdiplusToken;
};

}  // namespace brelo

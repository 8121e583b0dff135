#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Window.h"
#include "tests/support/MessagePumpSupport.h"

extern char** environ;

namespace brelo::testing {

constexpr int kDisplayBoundTicks = 200;  // of 50 ms each
constexpr UINT kDisplayTickMilliseconds = 50;

// Starts xdotool with the arguments (no shell); -1 when it cannot be started.
inline pid_t startXdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return child;
}

// The child's exit status; -1 when it did not exit normally.
inline int finishChild(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the message loop (the display's events included) until done holds or the bound
// passes. Paints are validated unless dispatchPaints asks for the windows' own painting.
template <typename Done>
bool pumpUntil(const Done& done, bool dispatchPaints = false) {
    return test::pumpMessagesUntil(done, kDisplayBoundTicks, kDisplayTickMilliseconds, dispatchPaints);
}

}  // namespace brelo::testing

#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace brelo::test {

// Forks a child that runs childMain(markReady): it prepares, calls markReady() once, and then
// works until it is killed. The parent kills it delayMicroseconds after it said it was ready.
// Answers whether the kill ended the child; false also when the child could not be started,
// never became ready or could not be waited for.
template <typename ChildMain>
bool killChildWhileWorking(ChildMain childMain, int64_t delayMicroseconds) {
    int ready[2];
    if (pipe(ready) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        close(ready[0]);
        const int readyOut = ready[1];
        auto markReady = [readyOut] {
            const char started = 1;
            if (write(readyOut, &started, 1) != 1) {
                _exit(2);
            }
        };
        childMain(markReady);
        _exit(3);
    }
    close(ready[1]);
    char started = 0;
    const bool childReady = read(ready[0], &started, 1) == 1;
    close(ready[0]);
    if (childReady) {
        // A busy wait: a sleep's granularity would bunch the kills at a few moments.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicroseconds);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return false;
    }
    return childReady && WIFSIGNALED(status);
}

}  // namespace brelo::test

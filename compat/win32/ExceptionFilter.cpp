#include "compat/win32/ExceptionFilter.h"

#include <signal.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

std::mutex filterMutex;
std::atomic<PTOP_LEVEL_EXCEPTION_FILTER> currentFilter{nullptr};
struct sigaction previousActions[kSignalCount];
bool handlersInstalled = false;
std::atomic<bool> handling{false};

DWORD exceptionCode(int signal, const siginfo_t* info) {
    switch (signal) {
        case SIGSEGV: return EXCEPTION_ACCESS_VIOLATION;
        case SIGBUS: return EXCEPTION_IN_PAGE_ERROR;
        case SIGILL: return EXCEPTION_ILLEGAL_INSTRUCTION;
        case SIGFPE: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        default: return STATUS_FATAL_APP_EXIT;
    }
}

void restorePrevious(int signal) {
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (kFatalSignals[i] == signal) {
            sigaction(signal, &previousActions[i], nullptr);
        }
    }
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    PTOP_LEVEL_EXCEPTION_FILTER filter = currentFilter.load();
    // A fault inside the filter itself must not loop.
    if (filter != nullptr && !handling.exchange(true)) {
        EXCEPTION_RECORD record{};
        record.ExceptionCode = exceptionCode(signal, info);
        record.ExceptionAddress = info != nullptr ? info->si_addr : nullptr;
        EXCEPTION_POINTERS pointers{&record, context};
        filter(&pointers);
    }
    // What the process would have done without the filter: the previous disposition
    // handles the signal, which returns to the faulting instruction or is raised again.
    restorePrevious(signal);
    if (info == nullptr || info->si_code <= 0 || signal == SIGABRT) {
        raise(signal);
    }
}

}  // namespace

PTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(PTOP_LEVEL_EXCEPTION_FILTER filter) {
    std::lock_guard<std::mutex> guard(filterMutex);
    PTOP_LEVEL_EXCEPTION_FILTER previous = currentFilter.exchange(filter);
    if (filter != nullptr && !handlersInstalled) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < kSignalCount; ++i) {
            sigaction(kFatalSignals[i], &action, &previousActions[i]);
        }
        handlersInstalled = true;
    } else if (filter == nullptr && handlersInstalled) {
        for (size_t i = 0; i < kSignalCount; ++i) {
            sigaction(kFatalSignals[i], &previousActions[i], nullptr);
        }
        handlersInstalled = false;
    }
    return previous;
}

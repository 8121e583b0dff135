#include "compat/win32/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

DWORD GetCurrentThreadId() {
    // The kernel's thread id: positive, and what debuggers and /proc show for the thread.
    thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

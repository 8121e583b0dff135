#pragma once

#include <pthread.h>

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

// The platform mutex behind a Lock. Plain mutexes check errors so that a second lock
// by the holder fails at once instead of hanging the thread.
struct NativeMutex {
    pthread_mutex_t mutex;

    NativeMutex(bool recursive, const String& lockName);
    ~NativeMutex();
    NativeMutex(const NativeMutex&) = delete;
    NativeMutex& operator=(const NativeMutex&) = delete;
};

// "text (number)" for a failure of a platform thread primitive; the number is the
// Windows C runtime's, as the system's texts everywhere else use.
String systemErrorText(int linuxErrno);

class Exception;
// The failure of a lock or condition primitive: prefix, the lock's name and the
// system's text in parentheses.
Exception primitiveFailure(const char32_t* prefix, uint64_t code, const String& name, int linuxErrno);

}  // namespace brelo

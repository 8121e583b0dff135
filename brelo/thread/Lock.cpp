#include "brelo/thread/Lock.h"

#include "brelo/engine/Exception.h"
#include "brelo/thread/NativeMutex.h"
#include "brelo/engine/ErrorUtil.h"
#include "compat/win32/Error.h"

namespace brelo {

String systemErrorText(int linuxErrno) {
    return ErrorUtil::getStringFromErrno(compat::win32::windowsErrno(linuxErrno));
}

Exception primitiveFailure(const char32_t* prefix, uint64_t code, const String& name, int linuxErrno) {
    String message = prefix;
    message += name;
    message += U" (";
    message += systemErrorText(linuxErrno);
    message += U")";
    return Exception(code, std::move(message));
}

NativeMutex::NativeMutex(bool recursive, const String& lockName) {
    pthread_mutexattr_t attributes;
    int error = pthread_mutexattr_init(&attributes);
    if (error == 0) {
        error = pthread_mutexattr_settype(&attributes,
                                          recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_ERRORCHECK);
        if (error == 0) {
            error = pthread_mutex_init(&mutex, &attributes);
        }
        pthread_mutexattr_destroy(&attributes);
    }
    if (error != 0) {
        throw primitiveFailure(U"Couldn't initialize the mutex: ", Lock::kInitializeFailed, lockName, error);
    }
}

NativeMutex::~NativeMutex() {
    pthread_mutex_destroy(&mutex);
}

Lock::Lock() : Lock(false, String()) {}

Lock::Lock(bool recursive) : Lock(recursive, String()) {}

Lock::Lock(const String& name) : Lock(false, name) {}

Lock::Lock(const char32_t* name) : Lock(false, String(name != nullptr ? name : U"")) {}

Lock::Lock(bool recursive, const String& name) : name(name) {
    if (recursive) {
        recursiveMutex = std::make_unique<NativeMutex>(true, this->name);
    } else {
        plainMutex = std::make_unique<NativeMutex>(false, this->name);
    }
}

Lock::~Lock() = default;

NativeMutex* Lock::getMutex() const {
    return recursiveMutex ? recursiveMutex.get() : plainMutex.get();
}

void Lock::lock() {
    int error = pthread_mutex_lock(&getMutex()->mutex);
    if (error != 0) {
        throw primitiveFailure(U"Couldn't lock the mutex: ", kInvalidState, name, error);
    }
}

void Lock::unlock() {
    pthread_mutex_unlock(&getMutex()->mutex);
}

bool Lock::tryLock() {
    return pthread_mutex_trylock(&getMutex()->mutex) == 0;
}

}  // namespace brelo

#include "brelo/platform/win32/NamedMutexScope.h"

#include "compat/win32/Error.h"
#include "compat/win32/Mutex.h"

namespace brelo {

NamedMutexScope::NamedMutexScope(const String& name) {
    SetLastError(ERROR_SUCCESS);
    handle = CreateMutexW(nullptr, TRUE, name.toWString().c_str());
    error = GetLastError();
}

NamedMutexScope::~NamedMutexScope() {
    ReleaseMutex(handle);
    CloseHandle(handle);
}

}  // namespace brelo

#include "compat/win32/Mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "compat/win32/Error.h"
#include "compat/win32/Security.h"
#include "compat/win32/Utf.h"
#include "compat/win32/WindowDirectory.h"

namespace {

struct NamedMutex {
    int fd = -1;
    bool owned = false;
};

std::mutex handleMutex;
std::set<NamedMutex*>& handles() {
    static auto* set = new std::set<NamedMutex*>();
    return *set;
}

DWORD windowsError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case ENOENT:
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case ENOSPC:
            return ERROR_DISK_FULL;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        default:
            return ERROR_INVALID_HANDLE;
    }
}

}  // namespace

HANDLE CreateMutexW(void* attributes, BOOL initialOwner, const char16_t* name) {
    if (name == nullptr || name[0] == 0) {
        // Unnamed mutexes are never shared between processes; nothing here needs them.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string fileName = compat::win32::toUtf8(name);
    for (char& c : fileName) {
        if (c == '/' || c == '\\') {
            c = '_';
        }
    }
    std::string folder = compat::win32::runtimeFolder();
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    std::string path = folder + "/" + fileName + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastError(windowsError(errno));
        return nullptr;
    }
    auto* mutex = new NamedMutex{fd, false};
    int result;
    while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        // Taking the lock is how creation is told apart from opening; an unowned creation
        // lets the lock go again.
        mutex->owned = initialOwner != FALSE;
        if (!mutex->owned) {
            flock(fd, LOCK_UN);
        }
        SetLastError(ERROR_SUCCESS);
    } else if (errno == EWOULDBLOCK) {
        SetLastError(ERROR_ALREADY_EXISTS);
    } else {
        DWORD error = windowsError(errno);
        close(fd);
        delete mutex;
        SetLastError(error);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(handleMutex);
    handles().insert(mutex);
    return mutex;
}

BOOL ReleaseMutex(HANDLE handle) {
    std::lock_guard<std::mutex> guard(handleMutex);
    auto* mutex = static_cast<NamedMutex*>(handle);
    if (handles().count(mutex) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!mutex->owned) {
        SetLastError(288);  // ERROR_NOT_OWNER
        return FALSE;
    }
    flock(mutex->fd, LOCK_UN);
    mutex->owned = false;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    std::lock_guard<std::mutex> guard(handleMutex);
    auto* mutex = static_cast<NamedMutex*>(handle);
    if (handles().erase(mutex) == 0) {
        if (compat::win32::closeTokenHandle(handle)) {
            return TRUE;
        }
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    close(mutex->fd);
    delete mutex;
    return TRUE;
}

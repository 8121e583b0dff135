#include "brelo/io/LowFileOutputStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileUtil.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Error.h"

namespace brelo {

namespace {

constexpr mode_t kReadWritePermission = 0666;

// How many bytes of the caller's data the first `stored` translated bytes hold.
int32_t sourceBytesStored(const uint8_t* data, int32_t length, size_t stored) {
    size_t produced = 0;
    int32_t taken = 0;
    while (taken < length) {
        size_t size = data[taken] == '\n' ? 2 : 1;
        if (produced + size > stored) {
            break;
        }
        produced += size;
        ++taken;
    }
    return taken;
}

}  // namespace

LowFileOutputStream::LowFileOutputStream(const File& file) : path(file.toString()) {
    open(false);
}

LowFileOutputStream::~LowFileOutputStream() {
    close();
}

void LowFileOutputStream::open(bool append) {
    const String systemPath = FileUtil::toSystemPath(path);
    const int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : 0);
    int handle = ::open(systemPath.toUtf8().c_str(), flags, kReadWritePermission);
    // The file is held exclusively: another writer of this kind is refused before it
    // can truncate what this one writes.
    if (handle != -1 && flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        handle = -1;
        errno = EACCES;
    }
    // Only a regular file has a length to cut; devices ignore truncation.
    struct stat status {};
    if (handle != -1 && !append && fstat(handle, &status) == 0 && S_ISREG(status.st_mode) &&
        ftruncate(handle, 0) != 0) {
        int saved = errno;
        ::close(handle);
        handle = -1;
        errno = saved;
    }
    if (handle == -1) {
        int error = compat::win32::windowsErrno(errno);
        String message = String(U"[LFOS::open] Can't open a file: ") + systemPath;
        if (error != 0) {
            message += U" Detail: ";
            message += ErrorUtil::getStringFromErrno(error);
        }
        throw Exception::fromErrno(error, FileErrorCodes::kOpen, message);
    }
    descriptor = handle;
}

void LowFileOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    int handle = descriptor.load();
    if (handle == -1) {
        throw Exception(FileErrorCodes::kNotOpen, String(U"[LFOS::write] File is not open: ") + FileUtil::toSystemPath(path));
    }
    if (length <= 0) {
        return;
    }
    const uint8_t* source = data + offset;
    std::vector<uint8_t> text;
    text.reserve(static_cast<size_t>(length) + 16);
    for (int32_t i = 0; i < length; ++i) {
        if (source[i] == '\n') {
            text.push_back('\r');
        }
        text.push_back(source[i]);
    }

    size_t stored = 0;
    int error = 0;
    while (stored < text.size()) {
        ssize_t count = ::write(handle, text.data() + stored, text.size() - stored);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = compat::win32::windowsErrno(errno);
            break;
        }
        stored += static_cast<size_t>(count);
    }
    if (stored == text.size()) {
        return;
    }
    if (ErrorUtil::isNoSpaceErrno(error)) {
        throw Exception(FileErrorCodes::kStorageFull,
                        StringUtil::format(U"[LFOS::write] Lacking storage space to save (%d): ", error) +
                            FileUtil::toSystemPath(path));
    }
    throw Exception(FileErrorCodes::kWrite, String(U"[LFOS::write] File error occurred: ") +
                                                FileUtil::toSystemPath(path) + U" len: " + String::fromInt(length) +
                                                U" size: " + String::fromInt(sourceBytesStored(source, length, stored)) +
                                                U" (" + String::fromInt(error) + U")");
}

void LowFileOutputStream::close() {
    int handle = descriptor.exchange(-1);
    if (handle != -1) {
        ::close(handle);
    }
}

}  // namespace brelo

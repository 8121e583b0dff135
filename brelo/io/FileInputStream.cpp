#include "brelo/io/FileInputStream.h"

#include <cerrno>
#include <cstdio>
#include <limits>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileUtil.h"
#include "brelo/engine/ErrorUtil.h"
#include "compat/win32/Error.h"

namespace brelo {

namespace {

int32_t clampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

}  // namespace

FileInputStream::FileInputStream(const File& file) : path(file.toString()) {
    open();
}

FileInputStream::FileInputStream(const String& path) : path(path) {
    open();
}

FileInputStream::~FileInputStream() {
    close();
}

void FileInputStream::open() {
    file = FileUtil::openFile(path, U"rb");
    try {
        FILE* handle = file.load();
        FileUtil::seekFile(handle, path, 0, SEEK_END);
        errno = 0;
        off_t end = ftello(handle);
        if (end == -1) {
            int error = compat::win32::windowsErrno(errno);
            String message = String(U"[FIS::open] Can't get the position of a file: ") + path;
            if (error != 0) {
                message += U" Detail: ";
                message += ErrorUtil::getStringFromErrno(error);
            }
            throw Exception::fromErrno(error, FileErrorCodes::kOpen, message);
        }
        fileSize = static_cast<int64_t>(end);
        FileUtil::seekFile(handle, path, 0, SEEK_SET);
        readCount = 0;
    } catch (...) {
        close();
        throw;
    }
}

int32_t FileInputStream::available() {
    return clampToInt32(fileSize - readCount);
}

int32_t FileInputStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    FILE* handle = file.load();
    if (handle == nullptr) {
        throw Exception(FileErrorCodes::kNotOpen, String(U"[FIS::read] File is not open: ") + FileUtil::toSystemPath(path));
    }
    if (length <= 0) {
        return 0;
    }
    size_t count = std::fread(buffer + offset, 1, static_cast<size_t>(length), handle);
    if (count == 0) {
        if (std::feof(handle)) {
            return -1;
        }
        if (std::ferror(handle)) {
            int error = compat::win32::windowsErrno(errno);
            std::clearerr(handle);
            throw Exception::fromErrno(error, FileErrorCodes::kRead,
                                       String(U"[FIS::read] File error ocurred: ") + FileUtil::toSystemPath(path) +
                                           U" len: " + String::fromInt(length) + U" (" + String::fromInt(error) + U")");
        }
        return 0;
    }
    readCount += static_cast<int64_t>(count);
    return static_cast<int32_t>(count);
}

int64_t FileInputStream::skip(int64_t n) {
    FILE* handle = file.load();
    if (handle == nullptr) {
        throw Exception(FileErrorCodes::kNotOpen, String(U"[FIS::skip] File is not open: ") + FileUtil::toSystemPath(path));
    }
    if (n < 0) {
        return 0;
    }
    FileUtil::seekFile(handle, path, n, SEEK_CUR);
    readCount += n;
    return n;
}

int32_t FileInputStream::position() {
    return clampToInt32(readCount);
}

void FileInputStream::close() {
    FILE* handle = file.exchange(nullptr);
    if (handle != nullptr) {
        std::fclose(handle);
    }
}

}  // namespace brelo

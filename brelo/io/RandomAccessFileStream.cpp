#include "brelo/io/RandomAccessFileStream.h"

#include <cerrno>
#include <cstdio>
#include <limits>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileUtil.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Error.h"

namespace brelo {

RandomAccessFileStream::RandomAccessFileStream(const String& path) : path(path) {
    try {
        open();
    } catch (...) {
        close();
        throw;
    }
}

RandomAccessFileStream::~RandomAccessFileStream() {
    close();
}

void RandomAccessFileStream::open() {
    close();
    FILE* handle = FileUtil::openFile(path, FileUtil::exists(path) ? U"rb+" : U"wb+");
    file = handle;
    FileUtil::seekFile(handle, path, 0, SEEK_END);
    length = FileUtil::tellFile(handle, path);
    lastWasRead = false;
}

FILE* RandomAccessFileStream::requireOpen(const char32_t* messagePrefix) const {
    FILE* handle = file.load();
    if (handle == nullptr) {
        throw Exception(FileErrorCodes::kNotOpen, String(messagePrefix) + FileUtil::toSystemPath(path));
    }
    return handle;
}

int32_t RandomAccessFileStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    FILE* handle = requireOpen(U"[RAFS::read] File is not open: ");
    if (!lastWasRead) {
        flush();
    }
    lastWasRead = true;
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
                                       String(U"[RAFS::read] File error ocurred: ") + FileUtil::toSystemPath(path) +
                                           U" len: " + String::fromInt(length) + U" (" + String::fromInt(error) + U")");
        }
        return 0;
    }
    return static_cast<int32_t>(count);
}

int64_t RandomAccessFileStream::skip(int64_t n) {
    FILE* handle = requireOpen(U"[RAFS::skip] File is not open: ");
    if (!lastWasRead) {
        flush();
    }
    lastWasRead = true;
    if (n >= 0) {
        FileUtil::seekFile(handle, path, n, SEEK_CUR);
    }
    return n;
}

int32_t RandomAccessFileStream::position() {
    int64_t value = getPosition();
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(value);
}

int64_t RandomAccessFileStream::getPosition() {
    FILE* handle = requireOpen(U"[RAFS::position] File is not open: ");
    errno = 0;
    off_t value = ftello(handle);
    if (value == -1) {
        int error = compat::win32::windowsErrno(errno);
        String message = String(U"[RAFS::position] Can't get the position of a file: ") + FileUtil::toSystemPath(path);
        if (error != 0) {
            message += ErrorUtil::getStringFromErrno(error);
        }
        throw Exception::fromErrno(error, FileErrorCodes::kRead, message);
    }
    return static_cast<int64_t>(value);
}

void RandomAccessFileStream::write(const uint8_t* data, int32_t offset, int32_t count) {
    write(data, offset, count, overwriteMode);
}

void RandomAccessFileStream::write(const uint8_t* data, int32_t offset, int32_t count, bool overwrite) {
    FILE* handle = requireOpen(U"[RAFS::write] File is not open: ");
    if (lastWasRead) {
        flush();
        lastWasRead = false;
    }
    if (overwrite) {
        seek(getPosition());
    }
    if (count <= 0) {
        return;
    }
    errno = 0;
    size_t written = std::fwrite(data + offset, 1, static_cast<size_t>(count), handle);
    if (!overwrite) {
        length += static_cast<int64_t>(written);
    }
    if (written == static_cast<size_t>(count)) {
        return;
    }
    int error = compat::win32::windowsErrno(errno);
    if (ErrorUtil::isNoSpaceErrno(error)) {
        throw Exception(FileErrorCodes::kStorageFull,
                        StringUtil::format(U"[RAFS::write] Lacking storage space to save (%d): ", error) +
                            FileUtil::toSystemPath(path));
    }
    throw Exception(FileErrorCodes::kWrite, String(U"[RAFS::write] File error occurred: ") +
                                                FileUtil::toSystemPath(path) + U" len: " + String::fromInt(count) +
                                                U" size: " + String::fromInt64(static_cast<int64_t>(written)) + U" (" +
                                                String::fromInt(error) + U")");
}

void RandomAccessFileStream::seek(int64_t target) {
    FILE* handle = requireOpen(U"[RAFS::seek] File is not open: ");
    errno = 0;
    if (fseeko(handle, static_cast<off_t>(target), SEEK_SET) == 0) {
        return;
    }
    int error = compat::win32::windowsErrno(errno);
    String message = String(U"[RAFS::seek] Can't seek a file: ") + FileUtil::toSystemPath(path) + U" pos: " +
                     String::fromInt64(target);
    if (error != 0) {
        message += U" Detail: ";
        message += ErrorUtil::getStringFromErrno(error);
    }
    throw Exception::fromErrno(error, FileErrorCodes::kWrite, message);
}

void RandomAccessFileStream::setLength(int64_t newLength) {
    FILE* handle = requireOpen(U"[RAFS::seek] File is not open: ");
    if (newLength == length) {
        return;
    }
    const int64_t before = getPosition();
    // Bytes still in the standard I/O buffer would land after the cut and lengthen the
    // file again; buffered input from beyond the cut must not be read either.
    flush();
    FileUtil::setFileLength(handle, newLength);
    length = newLength;
    if (newLength < before) {
        seek(newLength);
    }
}

void RandomAccessFileStream::flush() {
    FILE* handle = requireOpen(U"[RAFS::flush] File is not open: ");
    errno = 0;
    const bool flushed = std::fflush(handle) == 0;
    const int error = compat::win32::windowsErrno(errno);
    // Moving to the end and back makes the stream ready for either direction.
    const int64_t kept = FileUtil::tellFile(handle, path);
    FileUtil::seekFile(handle, path, 0, SEEK_END);
    FileUtil::tellFile(handle, path);
    FileUtil::seekFile(handle, path, kept, SEEK_SET);
    if (!flushed) {
        throw Exception::fromErrno(error, FileErrorCodes::kFlush,
                                   String(U"[RAFS::flush] Can't flush a file: ") + FileUtil::toSystemPath(path) + U" (" +
                                       String::fromInt(error) + U")");
    }
}

void RandomAccessFileStream::close() {
    if (file.load() == nullptr) {
        return;
    }
    try {
        flush();
    } catch (const Exception&) {
    }
    FILE* handle = file.exchange(nullptr);
    if (handle != nullptr) {
        std::fclose(handle);
    }
}

}  // namespace brelo

#include "brelo/io/FileOutputStream.h"

#include <cerrno>
#include <cstdio>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileUtil.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Error.h"

namespace brelo {

namespace {
}

FileOutputStream::FileOutputStream(const File& file) : path(file.toString()) {
    open(false);
}

FileOutputStream::FileOutputStream(const File& file, bool append) : path(file.toString()) {
    open(append);
}

FileOutputStream::FileOutputStream(const String& path) : path(path) {
    open(false);
}

FileOutputStream::~FileOutputStream() {
    close();
}

void FileOutputStream::open(bool append) {
    file = FileUtil::openFile(path, append ? U"ab" : U"wb");
}

void FileOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    FILE* handle = file.load();
    if (handle == nullptr) {
        throw Exception(FileErrorCodes::kNotOpen, String(U"[FOS::write] File is not open: ") + FileUtil::toSystemPath(path));
    }
    if (length <= 0) {
        return;
    }
    errno = 0;
    size_t written = std::fwrite(data + offset, 1, static_cast<size_t>(length), handle);
    if (written == static_cast<size_t>(length)) {
        return;
    }
    int error = compat::win32::windowsErrno(errno);
    if (ErrorUtil::isNoSpaceErrno(error)) {
        throw Exception(FileErrorCodes::kStorageFull,
                        StringUtil::format(U"[FOS::write] Lacking storage space to save (%d): ", error) +
                            FileUtil::toSystemPath(path));
    }
    throw Exception(FileErrorCodes::kWrite, String(U"[FOS::write] File error occurred: ") + FileUtil::toSystemPath(path) +
                                                U" len: " + String::fromInt(length) + U" size: " +
                                                String::fromInt64(static_cast<int64_t>(written)) + U" (" +
                                                String::fromInt(error) + U")");
}

void FileOutputStream::flush() {
    FILE* handle = file.load();
    if (handle == nullptr) {
        throw Exception(FileErrorCodes::kNotOpen, String(U"[FOS::flush] File is not open: ") + FileUtil::toSystemPath(path));
    }
    errno = 0;
    if (std::fflush(handle) != 0) {
        int error = compat::win32::windowsErrno(errno);
        throw Exception::fromErrno(error, FileErrorCodes::kFlush,
                                   String(U"[FOS::flush] Can't flush a file: ") + FileUtil::toSystemPath(path) + U" (" +
                                       String::fromInt(error) + U")");
    }
}

void FileOutputStream::close() {
    FILE* handle = file.exchange(nullptr);
    if (handle != nullptr) {
        std::fclose(handle);
    }
}

}  // namespace brelo

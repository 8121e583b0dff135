#include "brelo/io/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/engine/Backtrace.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Error.h"
#include "compat/win32/FileError.h"

namespace brelo {

namespace {

constexpr int32_t kReadFileChunk = 1024;
constexpr HRESULT kUrlBufferTooSmall = static_cast<HRESULT>(0x80004003);  // E_POINTER
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;
constexpr mode_t kNewFolderMode = 0777;
constexpr const char* kExecutablePath = "/proc/self/exe";

std::atomic<FileUtil::ReportSink*> reportSink{nullptr};

void reportDiagnostic(int32_t type, const char32_t* prefix, const String& path) {
    FileUtil::ReportSink* sink = reportSink.load();
    if (sink == nullptr) {
        return;
    }
    String text = String(prefix) + path;
    text.push_back(U'\n');
    text += String::fromUtf8Text(Backtrace::getText());
    sink->report(type, text, true);
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// errno of the last failed call, in the numbering the system's texts and codes use.
int lastErrno() {
    return compat::win32::windowsErrno(errno);
}

String errnoText(int error) {
    return ErrorUtil::getStringFromErrno(error);
}

String withoutTrailingSeparators(String path) {
    while (!path.empty() && path.back() == U'/') {
        path.pop_back();
    }
    return path;
}

String formatPathError(const char32_t* format, int error, const String& path) {
    return StringUtil::format(format, errnoText(error).c_str(), path.c_str());
}

String executablePath() {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        ssize_t length = readlink(kExecutablePath, buffer.data(), buffer.size());
        if (length < 0) {
            DWORD error = compat::win32::win32ErrorFromErrno(errno);
            throw Exception::fromWin32Error(error, FileErrorCodes::kFileSystem,
                                            String(U"Failed to get the path of the asset file: ") +
                                                ErrorUtil::getStringFromWin32Error(error));
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            return String::fromUtf8Text(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void appendUrlEscaped(std::u16string& url, const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain) {
            for (char allowed : std::string("-._~!$&'()*+,;=:@/")) {
                plain = plain || c == static_cast<unsigned char>(allowed);
            }
        }
        if (plain) {
            url.push_back(static_cast<char16_t>(c));
        } else {
            url.push_back(u'%');
            url.push_back(static_cast<char16_t>(kHex[c >> 4]));
            url.push_back(static_cast<char16_t>(kHex[c & 0x0F]));
        }
    }
}

String seekOriginText(int64_t offset, int32_t origin) {
    const String number = String::fromInt64(offset);
    switch (origin) {
        case SEEK_SET:
            return offset == 0 ? String(U"Couldn't seek a file to the start: ")
                               : String(U"Couldn't seek a file to ") + number + U": ";
        case SEEK_CUR:
            return String(U"Couldn't seek a file for ") + number + U": ";
        case SEEK_END:
            return offset == 0 ? String(U"Couldn't seek a file to the end: ")
                               : String(U"Couldn't seek a file to ") + number + U" from the end: ";
        default:
            return String(U"Couldn't seek a file for ") + number + U"/" + String::fromInt(origin) + U": ";
    }
}

}  // namespace

void FileUtil::setReportSink(ReportSink* sink) {
    reportSink.store(sink);
}

String FileUtil::toPlatformPath(const String& path) {
    toSystemPath(path);
    const size_t n = path.size();
    size_t start = 0;
    if (n >= 3 && path[0] == U'/' && isAsciiLetter(path[1]) && path[2] == U':') {
        start = 1;
    }
    String result;
    result.reserve(n);
    for (size_t i = start; i < n; ++i) {
        result.push_back(path[i] == U'/' ? U'\\' : path[i]);
    }
    return result;
}

std::u16string FileUtil::toPlatformWString(const String& path) {
    return toPlatformPath(path).toUtf16();
}

String FileUtil::fromPlatformPath(const String& platformPath) {
    if (platformPath.empty()) {
        reportDiagnostic(kReportFromPlatformPath, U"[FU::fromPlatformPath] path: ", platformPath);
    }
    String result;
    if (platformPath.size() >= 2 && isAsciiLetter(platformPath[0]) && platformPath[1] == U':') {
        result.push_back(U'/');
    }
    for (char32_t c : platformPath) {
        result.push_back(c == U'\\' ? U'/' : c);
    }
    if (result.startsWith(U"//?")) {
        throw Exception(FileErrorCodes::kInvalidParameter,
                        String(U"[FU::fromPlatformPath] Win32 File Namespace path is not supported: ") + platformPath);
    }
    if (result.startsWith(U"//.")) {
        throw Exception(FileErrorCodes::kInvalidParameter,
                        String(U"[FU::fromPlatfomrPath] Win32 Device Namespace path is not supported: ") + platformPath);
    }
    return result;
}

String FileUtil::fromPlatformPath(const std::u16string& platformPath) {
    return fromPlatformPath(String(platformPath));
}

std::u16string FileUtil::toFileUrlWString(const String& path) {
    const std::string systemPath = toSystemPath(path).toUtf8();
    std::u16string url;
    if (systemPath[0] == '/') {
        url = u"file://";
        appendUrlEscaped(url, systemPath);
    } else {
        // A relative path has no URL; it comes back as it is, as the platform's
        // conversion does.
        url = String::fromUtf8Text(systemPath).toUtf16();
    }
    if (url.size() >= kFileUrlCapacity) {
        throw Exception::fromWin32Error(static_cast<uint32_t>(kUrlBufferTooSmall), FileErrorCodes::kInvalidState,
                                        String(U"Failed to convert the path to the file url: ") +
                                            ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(kUrlBufferTooSmall)));
    }
    return url;
}

String FileUtil::toFileUrl(const String& path) {
    return String(toFileUrlWString(path));
}

String FileUtil::toSystemPath(const String& path) {
    if (path.empty() || path == U"/" || path == U"//") {
        reportDiagnostic(kReportToPlatformPath, U"[FU::toPlatformPath] path: ", path);
        throw Exception(FileErrorCodes::kInvalidParameter,
                        String(U"[FU::toPlatformPath] This path cannot be converted: ") + path);
    }
    return path;
}

String FileUtil::getFileName(const String& path) {
    size_t end = path.size();
    while (end > 0 && path[end - 1] == U'/') {
        --end;
    }
    size_t start = end;
    while (start > 0 && path[start - 1] != U'/') {
        --start;
    }
    return path.substr(start, end - start);
}

String FileUtil::getFileNameWithoutExtension(const String& path) {
    String name = getFileName(path);
    size_t dot = name.rfind(U'.');
    return dot == String::npos ? name : String(name.substr(0, dot));
}

bool FileUtil::isValidFileName(const String& name) {
    if (name.empty() || name.back() == U' ' || name.back() == U'.') {
        return false;
    }
    for (char32_t c : name) {
        switch (c) {
            case U'<': case U'>': case U':': case U'"': case U'/': case U'\\': case U'|': case U'?': case U'*':
                return false;
            default:
                break;
        }
    }
    String base = name.substr(0, name.find(U'.'));
    for (char32_t& c : base) {
        if (c >= U'A' && c <= U'Z') {
            c = c - U'A' + U'a';
        }
    }
    static const char32_t* const kReservedNames[] = {
        U"con",  U"prn",  U"aux",  U"nul",  U"com1", U"com2", U"com3", U"com4", U"com5", U"com6", U"com7",
        U"com8", U"com9", U"lpt1", U"lpt2", U"lpt3", U"lpt4", U"lpt5", U"lpt6", U"lpt7", U"lpt8", U"lpt9",
    };
    for (const char32_t* reserved : kReservedNames) {
        if (base == reserved) {
            return false;
        }
    }
    return true;
}

bool FileUtil::statOrThrow(const String& path, struct stat* status, bool allowMissing) {
    const String systemPath = toSystemPath(path);
    if (stat(systemPath.toUtf8().c_str(), status) == 0) {
        return false;
    }
    // A path that runs through a file names nothing, as a missing item does.
    int error = (errno == ENOTDIR) ? ENOENT : errno;
    if (error == ENOENT && allowMissing) {
        return true;
    }
    error = compat::win32::windowsErrno(error);
    throw Exception::fromErrno(error, FileErrorCodes::kGetInfo,
                               formatPathError(U"[FU::statOrThrow] Can't stat an item. error: %1$ls, path: %2$ls.",
                                               error, systemPath));
}

bool FileUtil::exists(const String& path) {
    struct stat status {};
    return !statOrThrow(path, &status, true);
}

bool FileUtil::isFile(const String& path) {
    struct stat status {};
    statOrThrow(path, &status, false);
    return S_ISREG(status.st_mode);
}

bool FileUtil::isDirectory(const String& path) {
    struct stat status {};
    statOrThrow(path, &status, false);
    return S_ISDIR(status.st_mode);
}

bool FileUtil::isWritable(const String& path) {
    struct stat status {};
    statOrThrow(path, &status, false);
    return (status.st_mode & S_IWUSR) != 0;
}

int64_t FileUtil::getLength(const String& path) {
    struct stat status {};
    statOrThrow(path, &status, false);
    if (!S_ISREG(status.st_mode)) {
        throw Exception(FileErrorCodes::kGetInfo,
                        StringUtil::format(U"[FU::getLength] This item is not a file. mode: %1$ls, path: %2$ls.",
                                           String::fromUInt16(static_cast<uint16_t>(status.st_mode)).c_str(),
                                           toSystemPath(path).c_str()));
    }
    return static_cast<int64_t>(status.st_size);
}

double FileUtil::getLastModifiedTime(const String& path) {
    struct stat status {};
    statOrThrow(path, &status, false);
    return static_cast<double>(status.st_mtim.tv_sec);
}

bool FileUtil::isSymbolicLink(const String& path) {
    // The item itself is asked about: a trailing separator would lead through the link.
    const String item = withoutTrailingSeparators(toSystemPath(path));
    struct stat status {};
    if (lstat(item.toUtf8().c_str(), &status) != 0) {
        DWORD error = compat::win32::win32ErrorFromErrno(errno);
        throw Exception::fromWin32Error(error, FileErrorCodes::kInvalidState,
                                        String(U"Failed to get file attributes: ") +
                                            ErrorUtil::getStringFromWin32Error(error));
    }
    return S_ISLNK(status.st_mode);
}

void FileUtil::setLastModifiedTime(const String& path, double seconds) {
    const String systemPath = toSystemPath(path);
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_NOW;
    times[1].tv_sec = static_cast<time_t>(static_cast<int64_t>(seconds));
    if (utimensat(AT_FDCWD, systemPath.toUtf8().c_str(), times, 0) != 0) {
        int error = lastErrno();
        throw Exception::fromErrno(
            error, FileErrorCodes::kGetInfo,
            formatPathError(U"[FU::setLastModifiedTime] Can't set last modified time. error: %1$ls, path: %2$ls.",
                            error, systemPath));
    }
}

void FileUtil::giveReadWritePermission(const String& path) {
    const String systemPath = toSystemPath(path);
    const std::string bytes = systemPath.toUtf8();
    // The other permission bits stay: a folder keeps the right to be entered.
    struct stat status {};
    if (stat(bytes.c_str(), &status) != 0 || chmod(bytes.c_str(), (status.st_mode & 07777) | kOwnerReadWrite) != 0) {
        int error = lastErrno();
        throw Exception::fromErrno(
            error, FileErrorCodes::kGetInfo,
            formatPathError(U"[FU::giveReadWritePermission] Can't give read/write permission. error: %1$ls, path: %2$ls.",
                            error, systemPath));
    }
}

void FileUtil::createDirectory(const String& path) {
    const String systemPath = toSystemPath(path);
    const std::string bytes = systemPath.toUtf8();
    if (mkdir(bytes.c_str(), kNewFolderMode) == 0) {
        return;
    }
    int error = lastErrno();
    // The folder may have been there already, or another thread made it meanwhile.
    struct stat status {};
    if (stat(bytes.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return;
    }
    throw Exception::fromErrno(
        error, FileErrorCodes::kCreateDirectory,
        formatPathError(U"[FU::createDirectory] Can't create a directory. error: %1$ls, path: %2$ls.", error, systemPath));
}

void FileUtil::createDirectories(const String& path) {
    File folder(path);
    if (path.empty() || path[0] != U'/') {
        throw Exception(FileErrorCodes::kCreateDirectory,
                        StringUtil::format(U"[FU::createDirectories] A relative path is given. path: %ls.",
                                           toSystemPath(path).c_str()));
    }
    std::vector<String> levels;
    while (!folder.isRoot()) {
        levels.push_back(folder.toString());
        folder.moveToParent();
    }
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        createDirectory(*level);
    }
}

bool FileUtil::removeDirectoryIfEmpty(const String& path) {
    const String systemPath = toSystemPath(path);
    if (rmdir(systemPath.toUtf8().c_str()) == 0) {
        return true;
    }
    // Either number may report a folder with content.
    if (errno == ENOTEMPTY || errno == EEXIST) {
        return false;
    }
    int error = lastErrno();
    throw Exception::fromErrno(
        error, FileErrorCodes::kRemove,
        formatPathError(U"[FU::removeDirectoryIfEmpty] Can't remove an item. error: %1$ls, path: %2$ls.", error,
                        systemPath));
}

FILE* FileUtil::openFile(const String& path, const String& mode) {
    const String systemPath = toSystemPath(path);
    errno = 0;
    FILE* file = std::fopen(systemPath.toUtf8().c_str(), mode.toUtf8().c_str());
    if (file != nullptr) {
        // A folder cannot be opened as a file on this system's platform.
        struct stat status {};
        if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
            std::fclose(file);
            file = nullptr;
            errno = EACCES;
        }
    } else if (errno == EISDIR) {
        errno = EACCES;
    }
    if (file == nullptr) {
        int error = lastErrno();
        String message = String(U"[FU::openFile] Couldn't open a file: ") + systemPath;
        if (error != 0) {
            message += U" Detail: ";
            message += errnoText(error);
        }
        throw Exception::fromErrno(error, FileErrorCodes::kOpen, message);
    }
    return file;
}

void FileUtil::seekFile(FILE* file, const String& path, int64_t offset, int32_t origin) {
    errno = 0;
    if (fseeko(file, static_cast<off_t>(offset), origin) == 0) {
        return;
    }
    int error = lastErrno();
    String message = String(U"[FU::seekFile] ") + seekOriginText(offset, origin) + toSystemPath(path);
    if (error != 0) {
        message += U", Detail: ";
        message += errnoText(error);
    }
    throw Exception::fromErrno(error, FileErrorCodes::kSeek, message);
}

int64_t FileUtil::tellFile(FILE* file, const String& path) {
    errno = 0;
    off_t position = ftello(file);
    if (position != -1) {
        return static_cast<int64_t>(position);
    }
    int error = lastErrno();
    String message = String(U"[FU::tellFile] Failed to get the position: ") + toSystemPath(path);
    if (error != 0) {
        message += U", Detail: ";
        message += errnoText(error);
    }
    throw Exception(FileErrorCodes::kGetInfo, message);
}

void FileUtil::setFileLength(FILE* file, int64_t length) {
    int descriptor = fileno(file);
    if (descriptor == -1) {
        int error = lastErrno();
        throw Exception::fromErrno(error, FileErrorCodes::kTruncate,
                                   StringUtil::format(U"[FU::setFileLength] Fileno failed. error: %ls.",
                                                      errnoText(error).c_str()));
    }
    if (ftruncate(descriptor, static_cast<off_t>(length)) != 0) {
        int error = lastErrno();
        throw Exception::fromErrno(error, FileErrorCodes::kTruncate,
                                   StringUtil::format(U"[FU::setFileLength] ftruncate failed. error: %ls.",
                                                      errnoText(error).c_str()));
    }
}

void FileUtil::removeItem(const String& path) {
    const String systemPath = toSystemPath(path);
    // The item itself decides, never what a link leads to: a link is removed as a link
    // and the tree behind it is left alone.
    const String item = withoutTrailingSeparators(systemPath);
    const std::string bytes = item.toUtf8();
    struct stat status {};
    if (lstat(bytes.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return;
        }
        int error = lastErrno();
        throw Exception::fromErrno(
            error, FileErrorCodes::kGetInfo,
            formatPathError(U"[FU::statOrThrow] Can't stat an item. error: %1$ls, path: %2$ls.", error, systemPath));
    }
    int result = 0;
    if (S_ISDIR(status.st_mode)) {
        for (const String& name : listFileNames(item, FileFilterType::All, false)) {
            removeItem(item + U"/" + name);
        }
        result = rmdir(bytes.c_str());
    } else {
        result = unlink(bytes.c_str());
    }
    if (result != 0) {
        int error = lastErrno();
        throw Exception::fromErrno(
            error, FileErrorCodes::kRemove,
            formatPathError(U"[FU::removeItem] Can't remove an item. error: %1$ls, path: %2$ls.", error, systemPath));
    }
}

void FileUtil::moveItem(const String& source, const String& destination) {
    const String sourcePath = toSystemPath(source);
    const String destinationPath = toSystemPath(destination);
    if (exists(destination)) {
        throw Exception(FileErrorCodes::kMove,
                        StringUtil::format(U"[FU::moveItem] The destination item already exists. src: %1$ls, dst: %2$ls.",
                                           sourcePath.c_str(), destinationPath.c_str()));
    }
    const std::string from = sourcePath.toUtf8();
    const std::string to = destinationPath.toUtf8();
    // The platform's rename never replaces an item, also one that appears after the test above.
    int result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        result = std::rename(from.c_str(), to.c_str());
    }
    if (result == 0) {
        return;
    }
    if (errno != EXDEV) {
        int error = lastErrno();
        throw Exception::fromErrno(
            error, FileErrorCodes::kMove,
            StringUtil::format(U"[FU::moveItem] Can't move an item. error: %1$ls, src: %2$ls, dst: %3$ls.",
                               errnoText(error).c_str(), sourcePath.c_str(), destinationPath.c_str()));
    }
    File sourceFile(source);
    File destinationFile(destination);
    sourceFile.copyFileTo(destinationFile);
    try {
        sourceFile.remove();
    } catch (const Exception& removal) {
        try {
            destinationFile.remove();
        } catch (const Exception&) {
        }
        throw Exception(FileErrorCodes::kMove,
                        StringUtil::format(U"[FU::moveItem] Can't remove source file. error: %1$ls, src: %2$ls, dst: %3$ls.",
                                           removal.toString().c_str(), sourcePath.c_str(), destinationPath.c_str()));
    }
}

std::vector<String> FileUtil::listFileNames(const String& path, FileFilterType filter, bool skipErrors) {
    std::vector<String> names;
    for (const File& entry : File(path).listFiles(filter, skipErrors)) {
        names.push_back(entry.getName());
    }
    return names;
}

Buffer FileUtil::readFile(const String& path) {
    FileInputStream input(path);
    ByteArrayOutputStream output;
    uint8_t chunk[kReadFileChunk];
    for (;;) {
        int32_t count = input.read(chunk, 0, kReadFileChunk);
        if (count <= 0) {
            break;
        }
        output.write(chunk, 0, count);
    }
    return output.releaseBuffer();
}

std::unique_ptr<uint8_t[]> FileUtil::readAssetFile(const String& name, int32_t* count) {
    if (name.empty() || count == nullptr) {
        return nullptr;
    }
    const String path = File(executablePath()).getParent().getChild(name).toString();
    if (!exists(path)) {
        *count = 0;
        return std::make_unique<uint8_t[]>(1);
    }
    FileInputStream input(path);
    const int32_t size = std::max(input.available(), 0);
    auto bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(size) + 1);
    int32_t filled = 0;
    while (filled < size) {
        int32_t read = input.read(bytes.get(), filled, size - filled);
        if (read <= 0) {
            break;
        }
        filled += read;
    }
    bytes[static_cast<size_t>(filled)] = 0;
    *count = filled;
    return bytes;
}

}  // namespace brelo

#include "brelo/io/File.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Error.h"

namespace brelo {

namespace {

constexpr int32_t kCopyBufferSize = 4096;
constexpr int32_t kHeaderSize = 4;

struct FileTypeEntry {
    FileType type;
    const char32_t* extension;
};

// Table order decides which type an extension gives.
constexpr FileTypeEntry kFileTypes[] = {
    {FileType::Zip, U"zip"},   {FileType::Ttf, U"ttf"},   {FileType::Otf, U"otf"},   {FileType::Ttc, U"ttc"},
    {FileType::Png, U"png"},   {FileType::Jpeg, U"jpeg"}, {FileType::Jpg, U"jpg"},   {FileType::Zcfg, U"zcfg"},
    {FileType::Psd, U"psd"},   {FileType::Psb, U"psb"},   {FileType::Zef, U"zef"},
};

struct FileHeaderEntry {
    FileType type;
    uint8_t bytes[kHeaderSize];
};

constexpr FileHeaderEntry kFileHeaders[] = {
    {FileType::Zip, {0x50, 0x4B, 0x03, 0x04}},
    {FileType::Ttf, {0x00, 0x01, 0x00, 0x00}},
    {FileType::Otf, {'O', 'T', 'T', 'O'}},
    {FileType::Ttc, {'t', 't', 'c', 'f'}},
    {FileType::Zcfg, {'K', 'W', 'C', 'F'}},
};

String toAsciiLowerCase(String text) {
    for (char32_t& c : text) {
        if (c >= U'A' && c <= U'Z') {
            c = c - U'A' + U'a';
        }
    }
    return text;
}

// Hash to lock; locks are never removed, so a returned pointer stays valid.
class PathLockTable {
public:
    Lock* get(uint64_t hash) {
        LockScope scope(&tableLock);
        std::unique_ptr<Lock>& entry = locks[hash];
        if (!entry) {
            entry = std::make_unique<Lock>(true, String(U"PathLock"));
        }
        return entry.get();
    }

private:
    Lock tableLock{true, String(U"PathLockTableLock")};
    std::map<uint64_t, std::unique_ptr<Lock>> locks;
};

PathLockTable& pathLockTable() {
    // Never destroyed: listings on other threads may still use their locks while the process ends.
    static PathLockTable* table = new PathLockTable();
    return *table;
}

}  // namespace

File::File(const String& path) {
    parse(path);
}

File::File(const std::u16string& platformPath) {
    parse(FileUtil::fromPlatformPath(platformPath));
}

void File::parse(const String& path) {
    absolute = !path.empty() && path[0] == U'/';
    directory = false;
    components.clear();
    parentLevels = 0;

    const bool shareMarker = path.size() >= 2 && path[0] == U'/' && path[1] == U'/';
    size_t index = 0;
    size_t start = 0;
    String segment;
    for (;;) {
        size_t end = path.find(U'/', start);
        segment = path.substr(start, end == String::npos ? String::npos : end - start);
        if (segment.empty()) {
            if (index == 1 && shareMarker) {
                components.emplace_back();
            }
        } else if (segment == U".") {
        } else if (segment == U"..") {
            if (!components.empty()) {
                components.pop_back();
            } else if (!absolute) {
                ++parentLevels;
            }
        } else {
            components.push_back(segment);
        }
        if (end == String::npos) {
            break;
        }
        start = end + 1;
        ++index;
    }
    // segment now holds the text after the last '/'.
    directory = path.empty() || path.back() == U'/' || segment == U"." || segment == U"..";
}

bool File::operator==(const File& other) const {
    return absolute == other.absolute && parentLevels == other.parentLevels && components == other.components;
}

uint64_t File::hashCode() const {
    return toPathString().hashCode();
}

String File::toPathString() const {
    String text;
    if (absolute) {
        text.push_back(U'/');
    }
    for (int32_t i = 0; i < parentLevels; ++i) {
        text += U"../";
    }
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0) {
            text.push_back(U'/');
        }
        text += components[i];
    }
    return text;
}

String File::toString() const {
    String text = toPathString();
    if (directory) {
        if (text.empty()) {
            text = U"./";
        } else if (text.back() != U'/') {
            text.push_back(U'/');
        }
    }
    return text;
}

String File::getName() const {
    return components.empty() ? String() : components.back();
}

String File::getNameWithoutExtension() const {
    String name = getName();
    size_t dot = name.rfind(U'.');
    return dot == String::npos ? name : String(name.substr(0, dot));
}

String File::getExtension() const {
    String name = getName();
    size_t dot = name.rfind(U'.');
    return dot == String::npos ? String() : String(name.substr(dot + 1));
}

String File::getExtensionWithDot() const {
    String name = getName();
    size_t dot = name.rfind(U'.');
    return dot == String::npos ? String() : String(name.substr(dot));
}

bool File::isEmpty() const {
    return !absolute && components.empty() && parentLevels == 0 && !directory;
}

bool File::isRoot() const {
    return absolute && components.empty();
}

bool File::isAvailable() const {
    if (!absolute) {
        return true;
    }
    if (components.empty()) {
        return false;
    }
    if (!components[0].empty()) {
        // Every absolute path below the root names an item on this platform; there are
        // no drives to name first.
        return true;
    }
    // A network share: the marker, a server and a share; the long-path namespace is refused.
    return components.size() >= 3 && components[1] != U"?";
}

bool File::startsWith(const File& prefix) const {
    if (absolute != prefix.absolute) {
        return false;
    }
    if (!absolute && parentLevels != prefix.parentLevels) {
        return false;
    }
    if (components.size() < prefix.components.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.components.size(); ++i) {
        if (components[i] != prefix.components[i]) {
            return false;
        }
    }
    return true;
}

bool File::isPrefixOf(const File& other) const {
    return other.startsWith(*this);
}

File File::getParent() const {
    File parent = *this;
    parent.moveToParent();
    return parent;
}

void File::moveToParent() {
    if (!components.empty()) {
        components.pop_back();
    } else if (absolute) {
        return;
    } else {
        ++parentLevels;
    }
    directory = true;
}

void File::appendPath(const String& relativePath) {
    appendPath(File(relativePath));
}

void File::appendPath(const File& relativePath) {
    for (int32_t i = 0; i < relativePath.parentLevels; ++i) {
        if (!components.empty()) {
            components.pop_back();
        } else if (!absolute) {
            ++parentLevels;
        }
    }
    components.insert(components.end(), relativePath.components.begin(), relativePath.components.end());
    directory = relativePath.directory;
}

File File::getChild(const String& relativePath) const {
    File child = *this;
    child.appendPath(relativePath);
    return child;
}

File File::getChild(const File& relativePath) const {
    File child = *this;
    child.appendPath(relativePath);
    return child;
}

File File::getCommonParent(const File& other) const {
    File common;
    common.directory = true;
    if (absolute != other.absolute) {
        common.absolute = true;
        return common;
    }
    if (!absolute && parentLevels != other.parentLevels) {
        common.parentLevels = std::max(parentLevels, other.parentLevels);
        return common;
    }
    common.absolute = absolute;
    common.parentLevels = parentLevels;
    size_t limit = std::min(components.size(), other.components.size());
    // The last component of the shorter path is never taken.
    if (limit > 0) {
        --limit;
    }
    for (size_t i = 0; i < limit && components[i] == other.components[i]; ++i) {
        common.components.push_back(components[i]);
    }
    return common;
}

File File::getRelativePath(const File& base) const {
    File relative = *this;
    if (!(base.absolute && base.directory && absolute)) {
        return relative;
    }
    size_t limit = std::min(components.size(), base.components.size());
    size_t shared = 0;
    while (shared < limit && components[shared] == base.components[shared]) {
        ++shared;
    }
    relative.components.erase(relative.components.begin(), relative.components.begin() + static_cast<ptrdiff_t>(shared));
    relative.absolute = false;
    relative.parentLevels = static_cast<int32_t>(base.components.size() - shared);
    return relative;
}

String File::toPlatformPath() const {
    return FileUtil::toPlatformPath(toString());
}

std::u16string File::toPlatformWString() const {
    return FileUtil::toPlatformWString(toString());
}

String File::toFileUrl() const {
    return FileUtil::toFileUrl(toString());
}

String File::describe() const {
    return FileUtil::toSystemPath(toString());
}

void File::requireAvailable(const char32_t* messagePrefix) const {
    if (!isAvailable()) {
        throw Exception(FileErrorCodes::kInvalidParameter, String(messagePrefix) + describe());
    }
}

bool File::exists() const {
    requireAvailable(U"[File::exists] This item is unavailable: ");
    return FileUtil::exists(toString());
}

bool File::isFile() const {
    requireAvailable(U"[File::isFile] This item is unavailable: ");
    return FileUtil::isFile(toString());
}

bool File::isDirectory() const {
    requireAvailable(U"[File::isDirectory] This item is unavailable: ");
    return FileUtil::isDirectory(toString());
}

bool File::isSymbolicLink() const {
    requireAvailable(U"[File::isSymbolicLink] This item is unavailable: ");
    return FileUtil::isSymbolicLink(toString());
}

bool File::isWritable() const {
    return FileUtil::isWritable(toString());
}

int64_t File::getLength() const {
    return FileUtil::getLength(toString());
}

double File::getLastModifiedTime() const {
    return exists() ? FileUtil::getLastModifiedTime(toString()) : 0;
}

void File::setLastModifiedTime(double seconds) const {
    if (exists()) {
        FileUtil::setLastModifiedTime(toString(), seconds);
    }
}

void File::giveReadWritePermission() const {
    if (exists()) {
        FileUtil::giveReadWritePermission(toString());
    }
}

void File::createDirectories() const {
    requireAvailable(U"[File::createDirectories] This item is unavailable: ");
    FileUtil::createDirectories(toString());
}

void File::remove() const {
    requireAvailable(U"[File::remove] This item is unavailable: ");
    FileUtil::removeItem(toString());
}

bool File::removeDirectoryIfEmpty() const {
    return FileUtil::removeDirectoryIfEmpty(toString());
}

void File::moveTo(const File& target) const {
    requireAvailable(U"[File::moveTo] This item is unavailable: ");
    target.requireAvailable(U"[File::moveTo] Target item is unavailable: ");
    FileUtil::moveItem(toString(), target.toString());
}

void File::copyFileTo(const File& destination) const {
    auto fail = [](const char32_t* message, const File& item) {
        return Exception(FileErrorCodes::kCopy, String(message) + item.describe());
    };
    auto identical = [this](const File& other) {
        return Exception(FileErrorCodes::kCopy,
                         StringUtil::format(U"[File::copyFileTo] Source and destination are identical. src: %1$ls, dst: %2$ls.",
                                            describe().c_str(), other.describe().c_str()));
    };

    if (!isAvailable()) {
        throw fail(U"[File::copyFileTo] Source is unavaialble: ", *this);
    }
    if (!exists()) {
        throw fail(U"[File::copyFileTo] Source does not exist: ", *this);
    }
    if (isDirectory()) {
        throw fail(U"[File::copyFileTo] Source is a directory: ", *this);
    }
    if (destination == *this) {
        throw identical(destination);
    }
    if (!destination.isAvailable()) {
        throw fail(U"[File::copyFileTo] Destination is unavaialble: ", destination);
    }

    bool intoFolder = false;
    if (destination.directory) {
        if (!destination.exists()) {
            throw fail(U"[File::copyFileTo] Destination does not exist: ", destination);
        }
        if (!destination.isDirectory()) {
            throw fail(U"[File::copyFileTo] Destination is not a directory: ", destination);
        }
        intoFolder = true;
    } else if (destination.exists()) {
        intoFolder = destination.isDirectory();
    } else if (!destination.getParent().exists()) {
        throw fail(U"[File::copyFileTo] No such file or directory: ", destination);
    }

    File target = destination;
    if (intoFolder) {
        target = destination.getChild(getName());
        if (target == *this) {
            throw identical(destination);
        }
    }

    FileInputStream input(*this);
    FileOutputStream output(target);
    uint8_t buffer[kCopyBufferSize];
    for (;;) {
        int32_t count = input.read(buffer, 0, kCopyBufferSize);
        if (count <= 0) {
            break;
        }
        output.write(buffer, 0, count);
    }
    // Closing drops flush failures, and a move across volumes removes the source after
    // this copy: bytes still buffered must reach the target or the copy must fail.
    output.flush();
}

void File::copyFileToAndRemove(const File& destination) const {
    copyFileTo(destination);
    remove();
}

void File::listFilesToBuffer(std::vector<File>* out, FileFilterType filter, bool skipErrors) const {
    if (out == nullptr) {
        return;
    }
    requireAvailable(U"[File::listFiles] This item is unavailable: ");
    if (components.empty()) {
        throw Exception(FileErrorCodes::kInvalidParameter, U"[File::listFiles] The root directory cannot be enumerated.");
    }

    const String folder = toString();
    DIR* search = opendir(FileUtil::toSystemPath(folder).toUtf8().c_str());
    if (search == nullptr) {
        // A missing folder, or a path through a file, lists as empty.
        if (errno == ENOENT || errno == ENOTDIR) {
            return;
        }
        int error = compat::win32::windowsErrno(errno);
        throw Exception(FileErrorCodes::kOpen,
                        StringUtil::format(U"[File::listFiles] Failed to open directory. error: %1$ls, path: %2$ls.",
                                           ErrorUtil::getStringFromErrno(error).c_str(), describe().c_str()));
    }
    FinallyScope closeSearch([search] { closedir(search); });
    LockScope folderLock(getPathLock());

    const int folderDescriptor = dirfd(search);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(search);
        if (entry == nullptr) {
            if (errno == 0) {
                break;
            }
            int error = compat::win32::windowsErrno(errno);
            throw Exception(FileErrorCodes::kOpen,
                            StringUtil::format(U"[File::listFiles] Failed to read directory. error: %1$ls, path: %2$ls.",
                                               ErrorUtil::getStringFromErrno(error).c_str(), describe().c_str()));
        }
        // A link to a folder carries the folder attribute, as the platform's search reports it.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            isFolder = fstatat(folderDescriptor, entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        }
        if ((filter == FileFilterType::FilesOnly && isFolder) ||
            (filter == FileFilterType::DirectoriesOnly && !isFolder)) {
            continue;
        }
        try {
            // The name is taken as this platform stores it: it is a framework name already.
            String name = String::fromUtf8Text(entry->d_name);
            if (name == U"." || name == U"..") {
                continue;
            }
            File child = getChild(name);
            child.directory = isFolder;
            out->push_back(std::move(child));
            errno = 0;
        } catch (const Exception&) {
            if (!skipErrors) {
                throw;
            }
        }
    }
}

std::vector<File> File::listFiles(FileFilterType filter, bool skipErrors) const {
    std::vector<File> files;
    listFilesToBuffer(&files, filter, skipErrors);
    return files;
}

void File::listFilesRecursively(std::vector<File>* out) const {
    if (out == nullptr || !exists() || !isDirectory()) {
        return;
    }
    std::vector<File> entries;
    listFilesToBuffer(&entries, FileFilterType::All, false);
    for (const File& entry : entries) {
        out->push_back(entry);
        if (entry.directory) {
            entry.listFilesRecursively(out);
        }
    }
}

int64_t File::getTotalLength(const CancelTest* cancelTest, bool skipSymbolicLinks) const {
    if (!exists()) {
        return 0;
    }
    if (isFile()) {
        return getLength();
    }
    if (skipSymbolicLinks && isSymbolicLink()) {
        return 0;
    }
    int64_t total = 0;
    for (const File& entry : listFiles(FileFilterType::All, false)) {
        total += entry.getTotalLength(cancelTest, skipSymbolicLinks);
        if (cancelTest != nullptr && *cancelTest && (*cancelTest)()) {
            return 0;
        }
    }
    return total;
}

Lock* File::getPathLock() const {
    return pathLockTable().get(hashCode());
}

String File::getFileTypeExtension(FileType type) {
    for (const FileTypeEntry& entry : kFileTypes) {
        if (entry.type == type) {
            return entry.extension;
        }
    }
    return String();
}

FileType File::getFileTypeByExtension() const {
    const String extension = toAsciiLowerCase(getExtension());
    for (const FileTypeEntry& entry : kFileTypes) {
        if (extension == entry.extension) {
            return entry.type;
        }
    }
    return FileType::Unrecognized;
}

FileType File::getFileTypeByHeader(const uint8_t header[4]) {
    for (const FileHeaderEntry& entry : kFileHeaders) {
        if (std::memcmp(header, entry.bytes, kHeaderSize) == 0) {
            return entry.type;
        }
    }
    return FileType::Unrecognized;
}

FileType File::getFileType() const {
    FileType type = getFileTypeByExtension();
    if (type != FileType::Unrecognized) {
        return type;
    }
    uint8_t header[kHeaderSize] = {};
    FileInputStream input(*this);
    int32_t filled = 0;
    while (filled < kHeaderSize) {
        int32_t count = input.read(header, filled, kHeaderSize - filled);
        if (count <= 0) {
            break;
        }
        filled += count;
    }
    input.close();
    return getFileTypeByHeader(header);
}

String File::getMimeType() const {
    const String extension = toAsciiLowerCase(getExtension());
    if (extension == U"txt") {
        return U"text/plain";
    }
    if (extension == U"html" || extension == U"htm") {
        return U"text/html";
    }
    return String();
}

}  // namespace brelo

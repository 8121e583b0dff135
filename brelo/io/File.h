#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brelo/engine/String.h"

namespace brelo {

class Lock;

// Which entries a directory listing returns.
enum class FileFilterType : int32_t {
    All = 0,
    FilesOnly = 1,
    DirectoriesOnly = 2,
};

// The kinds of file the system recognises, by extension or by their first four bytes.
enum class FileType : int32_t {
    Zip = 0,
    Ttf = 1,
    Otf = 2,
    Ttc = 3,
    Png = 4,
    Jpeg = 5,
    Jpg = 6,
    Zcfg = 7,
    Psd = 8,
    Psb = 9,
    Zef = 10,
    Unrecognized = 11,
};

// A framework path: a parsed, normalised '/'-separated path text, copied and compared
// like a plain value. The file-system operations name their item by toString, which
// ends with '/' for a directory path.
class File {
public:
    // Asked between the entries of a size computation; true cancels it.
    using CancelTest = std::function<bool()>;

    File() = default;
    File(const String& path);
    // A path in the platform's (Windows) form, converted by FileUtil::fromPlatformPath.
    explicit File(const std::u16string& platformPath);

    bool operator==(const File& other) const;
    bool operator!=(const File& other) const { return !(*this == other); }
    uint64_t hashCode() const;

    String toPathString() const;
    String toString() const;

    String getName() const;
    String getNameWithoutExtension() const;
    String getExtension() const;
    String getExtensionWithDot() const;
    std::vector<String> getComponents() const { return components; }
    int32_t getComponentCount() const { return static_cast<int32_t>(components.size()); }
    bool isEmpty() const;
    bool isRoot() const;
    bool isAvailable() const;
    bool startsWith(const File& prefix) const;
    bool isPrefixOf(const File& other) const;

    File getParent() const;
    void moveToParent();
    void appendPath(const String& relativePath);
    void appendPath(const File& relativePath);
    File getChild(const String& relativePath) const;
    File getChild(const File& relativePath) const;
    File getCommonParent(const File& other) const;
    File getRelativePath(const File& base) const;

    // Windows forms of toString (pure text conversions).
    String toPlatformPath() const;
    std::u16string toPlatformWString() const;
    String toFileUrl() const;

    // File-system operations.
    bool exists() const;
    bool isFile() const;
    bool isDirectory() const;
    bool isSymbolicLink() const;
    bool isWritable() const;
    int64_t getLength() const;
    double getLastModifiedTime() const;
    void setLastModifiedTime(double seconds) const;
    void giveReadWritePermission() const;
    void createDirectories() const;
    void remove() const;
    bool removeDirectoryIfEmpty() const;
    void moveTo(const File& target) const;
    void copyFileTo(const File& destination) const;
    void copyFileToAndRemove(const File& destination) const;
    void listFilesToBuffer(std::vector<File>* out, FileFilterType filter, bool skipErrors) const;
    std::vector<File> listFiles(FileFilterType filter, bool skipErrors) const;
    void listFilesRecursively(std::vector<File>* out) const;
    int64_t getTotalLength(const CancelTest* cancelTest, bool skipSymbolicLinks) const;

    // The recursive lock that serialises listings of this folder; paths whose hashes
    // collide share one.
    Lock* getPathLock() const;

    static String getFileTypeExtension(FileType type);
    FileType getFileTypeByExtension() const;
    static FileType getFileTypeByHeader(const uint8_t header[4]);
    FileType getFileType() const;
    String getMimeType() const;

private:
    void parse(const String& path);
    // The path for messages; throws the conversion error for a path without one.
    String describe() const;
    void requireAvailable(const char32_t* messagePrefix) const;

    bool absolute = false;
    bool directory = false;
    std::vector<String> components;
    int32_t parentLevels = 0;
};

}  // namespace brelo

template <>
struct std::hash<brelo::File> {
    size_t operator()(const brelo::File& file) const noexcept { return file.hashCode(); }
};

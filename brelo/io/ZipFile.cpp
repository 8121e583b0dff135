#include "brelo/io/ZipFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/io/File.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

constexpr size_t kCopyBlockSize = 4096;

// The upper half of the external attributes holds the Unix mode of the entry.
constexpr int kUnixModeShift = 16;
constexpr zip_uint32_t kUnixFileTypeMask = 0170000;
constexpr zip_uint32_t kUnixSymbolicLink = 0120000;
constexpr mode_t kNewFileMode = 0666;

// An entry is written under this prefix and a number, and renamed when it is intact.
constexpr const char* kPartialPrefix = ".zip-part-";
// Each try skips a name some other item already has.
constexpr int kPartialNameTries = 1000;

// The ASCII punctuation and the space; letters and digits stay anyway.
const std::string kEntryNameSafeCharacters = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

std::string systemPathBytes(const File& file) {
    return FileUtil::toSystemPath(file.toString()).toUtf8();
}

// A file made for one entry beside its final place; removed again unless the entry
// was renamed into place.
class PartialFile {
public:
    explicit PartialFile(const File& folder) {
        const std::string prefix = systemPathBytes(folder) + "/" + kPartialPrefix + std::to_string(getpid()) + "-";
        for (int attempt = 0; attempt < kPartialNameTries && descriptor < 0; ++attempt) {
            path = prefix + std::to_string(attempt);
            descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
            if (descriptor < 0 && errno != EEXIST) {
                break;
            }
        }
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile() {
        closeDescriptor();
        if (!renamed && descriptor != kNeverOpened) {
            ::unlink(path.c_str());
        }
    }

    int getDescriptor() const { return descriptor; }

    bool finishAs(const File& target) {
        if (!closeDescriptor()) {
            return false;
        }
        // Replaces an older file of that name; never a folder.
        renamed = std::rename(path.c_str(), systemPathBytes(target).c_str()) == 0;
        return renamed;
    }

private:
    static constexpr int kNeverOpened = -1;
    static constexpr int kClosed = -2;

    bool closeDescriptor() {
        if (descriptor < 0) {
            return descriptor == kClosed;
        }
        const bool closed = ::close(descriptor) == 0;
        descriptor = kClosed;
        return closed;
    }

    std::string path;
    int descriptor = kNeverOpened;
    bool renamed = false;
};

bool writeAll(int out, const uint8_t* data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(out, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

ZipFile::ZipFile() = default;

ZipFile::~ZipFile() {
    close();
}

bool ZipFile::open(const File& archiveFile) {
    const std::string path = systemPathBytes(archiveFile);
    close();
    int error = 0;
    archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    return archive != nullptr;
}

void ZipFile::close() {
    if (archive != nullptr) {
        zip_discard(archive);
        archive = nullptr;
    }
}

std::string ZipFile::encodeEntryName(const std::string& name) {
    return StringUtil::percentEncode(name, kEntryNameSafeCharacters, {}, true);
}

bool ZipFile::extractAll(const File& destination) {
    if (archive == nullptr) {
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count <= 0) {
        return false;
    }
    for (zip_int64_t index = 0; index < count; ++index) {
        try {
            if (!extractEntry(static_cast<uint64_t>(index), destination)) {
                return false;
            }
        } catch (const Exception&) {
            // The file system refused the entry: a name too long for it, a file where a
            // folder must go or the other way round.
            return false;
        }
    }
    return true;
}

bool ZipFile::extractEntry(uint64_t index, const File& destination) {
    const char* storedName = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (storedName == nullptr || *storedName == '\0' || zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0 ||
        zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    const String relativePath = FileUtil::fromPlatformPath(String::fromUtf8Text(encodeEntryName(storedName)));
    // An absolute name would only be taken as relative to the destination, and a link
    // would lead later writes anywhere: both are refused like a climbing name.
    const bool symbolicLink = ((attributes >> kUnixModeShift) & kUnixFileTypeMask) == kUnixSymbolicLink;
    if (relativePath.startsWith(U"/") || symbolicLink) {
        return false;
    }
    const File target = destination.getChild(relativePath);
    // A name such as "./" or "a/.." names the destination itself, which no entry may be.
    if (!target.startsWith(destination) || target.getComponentCount() <= destination.getComponentCount()) {
        return false;
    }
    if (relativePath.endsWith(U"/")) {
        target.createDirectories();
        return target.isDirectory();
    }
    const File folder = target.getParent();
    folder.createDirectories();
    PartialFile partial(folder);
    return partial.getDescriptor() >= 0 && copyEntry(index, stat.size, partial.getDescriptor()) &&
           partial.finishAs(target);
}

bool ZipFile::copyEntry(uint64_t index, uint64_t expectedSize, int out) {
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (entry == nullptr) {
        return false;
    }
    std::array<uint8_t, kCopyBlockSize> block{};
    uint64_t copied = 0;
    bool intact = false;
    for (;;) {
        const zip_int64_t count = zip_fread(entry, block.data(), block.size());
        if (count < 0) {
            break;
        }
        if (count == 0) {
            // The reader compares the checksum at the end; the length is compared here
            // as well, for entries whose stored data ends early.
            intact = copied == expectedSize;
            break;
        }
        if (!writeAll(out, block.data(), static_cast<size_t>(count))) {
            break;
        }
        copied += static_cast<uint64_t>(count);
    }
    zip_fclose(entry);
    return intact;
}

int64_t ZipFile::getTotalUncompressedSize() {
    if (archive == nullptr) {
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    constexpr auto kLargest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<uint64_t>(index), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
            return 0;
        }
        // Sizes come from the archive and may be anything; the sum must not wrap.
        total = stat.size > kLargest - total ? kLargest : total + stat.size;
    }
    return static_cast<int64_t>(total);
}

}  // namespace brelo

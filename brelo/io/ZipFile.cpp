#include "brelo/io/ZipFile.h"

#include <unzip.h>

#include <algorithm>
#include <array>
#include <limits>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

// Name and comment buffers; the texts are cut one byte short of them.
constexpr size_t kEntryTextCapacity = 4096;
constexpr size_t kEntryTextMaxLength = kEntryTextCapacity - 1;
constexpr size_t kCopyBlockSize = 4096;

// The upper half of the external attributes holds the Unix mode of the entry.
constexpr int kUnixModeShift = 16;
constexpr uLong kUnixFileTypeMask = 0170000;
constexpr uLong kUnixSymbolicLink = 0120000;

// The ASCII punctuation and the space; letters and digits stay anyway.
const std::string kEntryNameSafeCharacters = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

bool isSymbolicLink(const unz_file_info64& info) {
    return ((info.external_fa >> kUnixModeShift) & kUnixFileTypeMask) == kUnixSymbolicLink;
}

}  // namespace

ZipFile::ZipFile() : fileFunctions(std::make_unique<zlib_filefunc64_def_s>()) {
    fill_fopen64_filefunc(fileFunctions.get());
}

ZipFile::~ZipFile() {
    close();
}

bool ZipFile::open(const File& archive) {
    // The file functions take the platform's own path.
    const std::string path = FileUtil::toSystemPath(archive.toString()).toUtf8();
    close();
    handle = unzOpen2_64(path.c_str(), fileFunctions.get());
    return handle != nullptr;
}

void ZipFile::close() {
    if (handle != nullptr) {
        unzClose(handle);
        handle = nullptr;
    }
}

std::string ZipFile::encodeEntryName(const std::string& name) {
    return StringUtil::percentEncode(name, kEntryNameSafeCharacters, {}, true);
}

bool ZipFile::extractAll(const File& destination) {
    if (unzGoToFirstFile(handle) != UNZ_OK) {
        return false;
    }
    std::array<char, kEntryTextCapacity> name{};
    std::array<char, kEntryTextCapacity> comment{};
    for (;;) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(handle, &info, name.data(), name.size(), nullptr, 0, comment.data(),
                                    comment.size()) != UNZ_OK) {
            return false;
        }
        const std::string storedName(name.data(), std::min<size_t>(info.size_filename, kEntryTextMaxLength));
        const String relativePath = FileUtil::fromPlatformPath(String::fromUtf8Text(encodeEntryName(storedName)));
        // An absolute name would only be taken as relative to the destination, and a
        // link would lead later writes anywhere: both are refused like a climbing name.
        if (relativePath.startsWith(U"/") || isSymbolicLink(info)) {
            return false;
        }
        const File target = destination.getChild(relativePath);
        if (!target.startsWith(destination)) {
            return false;
        }
        if (relativePath.endsWith(U"/")) {
            target.createDirectories();
        } else {
            target.getParent().createDirectories();
            FileOutputStream out(target);
            const bool copied = copyCurrentEntry(out, info.uncompressed_size);
            out.close();
            if (!copied) {
                return false;
            }
        }
        const int next = unzGoToNextFile(handle);
        if (next == UNZ_END_OF_LIST_OF_FILE) {
            return true;
        }
        if (next != UNZ_OK) {
            return false;
        }
    }
}

bool ZipFile::copyCurrentEntry(OutputStream& out, uint64_t expectedSize) {
    if (unzOpenCurrentFilePassword(handle, password.empty() ? nullptr : password.c_str()) != UNZ_OK) {
        return false;
    }
    std::array<uint8_t, kCopyBlockSize> block{};
    uint64_t copied = 0;
    for (;;) {
        const int count = unzReadCurrentFile(handle, block.data(), static_cast<unsigned>(block.size()));
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            // The checksum is only compared when the declared size was reached, so a
            // stream that ends early is caught by its length.
            return unzCloseCurrentFile(handle) == UNZ_OK && copied == expectedSize;
        }
        out.write(block.data(), 0, count);
        copied += static_cast<uint64_t>(count);
    }
}

int64_t ZipFile::getTotalUncompressedSize() {
    if (unzGoToFirstFile(handle) != UNZ_OK) {
        return 0;
    }
    constexpr auto kLargest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t total = 0;
    for (;;) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return 0;
        }
        // Sizes come from the archive and may be anything; the sum must not wrap.
        total = info.uncompressed_size > kLargest - total ? kLargest : total + info.uncompressed_size;
        const int next = unzGoToNextFile(handle);
        if (next == UNZ_END_OF_LIST_OF_FILE) {
            return static_cast<int64_t>(total);
        }
        if (next != UNZ_OK) {
            return 0;
        }
    }
}

}  // namespace brelo

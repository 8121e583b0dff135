#pragma once

#include <cstdint>
#include <string>

struct zip;

namespace brelo {

class File;

// Reads a zip archive and unpacks its entries below a destination folder. Nothing is
// ever written outside that folder: entries whose names leave it, absolute names and
// symbolic-link entries end the extraction.
class ZipFile {
public:
    ZipFile();
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;
    virtual ~ZipFile();

    // Whether the archive could be opened; an archive open before is closed first.
    bool open(const File& archive);
    // True only when every entry was extracted intact. Entries written before a failure
    // stay in place; the entry that failed leaves nothing under its name.
    bool extractAll(const File& destination);
    // The sum of the entries' uncompressed sizes (capped at the int64 maximum); 0 when
    // the archive is empty or its directory cannot be walked.
    int64_t getTotalUncompressedSize();
    void close();

    // The stored bytes as a file name: ASCII letters, digits, the space and ASCII
    // punctuation stay, every other byte becomes "%" and two lowercase hex digits.
    static std::string encodeEntryName(const std::string& name);

private:
    bool extractEntry(uint64_t index, const File& destination);
    bool copyEntry(uint64_t index, uint64_t expectedSize, int out);

    struct zip* archive = nullptr;
};

}  // namespace brelo

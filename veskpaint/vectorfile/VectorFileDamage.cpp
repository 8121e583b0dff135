// The damage operations of the chunk container: judging the last chunk, cutting a broken
// tail and stepping over a damaged stretch.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/vectorfile/VectorFile.h"
#include "veskpaint/vectorfile/VectorFileStream.h"

namespace veskpaint {

namespace {

std::function<brelo::String()> scanInfo(const char32_t* text) {
    return [text] { return brelo::String(text); };
}

brelo::String scanNumber(int64_t value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

brelo::String scanHex(int32_t id) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<uint32_t>(id));
    return brelo::String::fromUtf8Text(digits);
}

int32_t scanIntAt(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                                static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]));
}

bool isTopLevelCandidate(int32_t id) {
    return id != 0 && (id & 0xFF) == 0 && VectorFile::isTopLevelChunkId(id);
}

// A copy of [start, start + count) of the file, so that the byte-by-byte scans read
// headers and trailers from memory.
struct ScanWindow {
    std::unique_ptr<uint8_t[]> buffer;
    int64_t start = 0;
    int64_t count = 0;

    bool holds(int64_t from, int64_t to) const { return buffer && start <= from && to <= start + count; }
    int32_t intAt(int64_t offset) const { return scanIntAt(buffer.get() + (offset - start)); }

    // n consecutive ints at offset: from the copy when it holds them, else read from the file
    // after one seek.
    template <typename ReadInt>
    void readInts(VectorFileStream& file, int64_t offset, int32_t* out, int n, const char32_t* seekInfo,
                  ReadInt&& readFromFile) const {
        if (holds(offset, offset + 4 * static_cast<int64_t>(n))) {
            for (int i = 0; i < n; ++i) {
                out[i] = intAt(offset + 4 * i);
            }
            return;
        }
        file.seekAndInfo(offset, scanInfo(seekInfo));
        for (int i = 0; i < n; ++i) {
            out[i] = readFromFile();
        }
    }

    void fill(VectorFileStream& file, int64_t from, int64_t size, const char32_t* seekInfo, const char32_t* readInfo) {
        start = from;
        count = size;
        file.seekAndInfo(from, scanInfo(seekInfo));
        int64_t filled = 0;
        while (filled < size) {
            const int32_t got = file.readAndInfo(buffer.get(), static_cast<int32_t>(filled), static_cast<int32_t>(size - filled),
                                                 scanInfo(readInfo));
            if (got <= 0) {
                start = 0;
                count = 0;
                return;
            }
            filled += got;
        }
    }
};

}  // namespace


bool VectorFile::checkLastChunkDamaged() {
    lastChunkDamaged = isLastChunkDamaged();
    return lastChunkDamaged;
}

bool VectorFile::isLastChunkDamaged() {
    VectorFileStream& file = requireStream();
    const char* const op = "isLastChunkDamaged";
    const int64_t p0 = file.getPosition();
    auto back = [&file, p0](const char32_t* seekInfo) { file.seekAndInfo(p0, scanInfo(seekInfo)); };
    appendLog(op, brelo::String(U"Now position:") + scanNumber(p0) + U"\n");
    try {
        const int64_t length = file.getLength();
        appendLog(op, brelo::String(U"File length:") + scanNumber(length) + U"\n");
        if (length == 0) {
            appendLog(op, U"This file is empty.\n");
            back(U"at VectorFile::isLastChunkDamaged() 1");
            return false;
        }
        moveChunkPositionLast();
        appendLog(op, brelo::String(U"Now position:") + scanNumber(file.getPosition()) + U"\n");
        if (length < kMinimumChunkLength) {
            appendLog(op, U"Length is less than minimum length of chunk.\n");
            back(U"at VectorFile::isLastChunkDamaged() 2");
            return true;
        }
        file.seekAndInfo(length - 4, scanInfo(U"at VectorFile::isLastChunkDamaged() 3"));
        const int32_t t = readInt("at VectorFile::isLastChunkDamaged() 3");
        appendLog(op, brelo::String(U"Offset of last chunk:") + scanNumber(t) + U"\n");
        const int64_t h = length + t - 4;
        appendLog(op, brelo::String(U"Head position of last chunk:") + scanNumber(h) + U"\n");
        if (h < 0 || h > length) {
            appendLog(op, U"Can't seek to head position.\n");
            back(U"at VectorFile::isLastChunkDamaged() 4");
            return true;
        }
        file.seekAndInfo(h, scanInfo(U"at VectorFile::isLastChunkDamaged() 5"));
        if (h + 4 > length) {
            appendLog(op, brelo::String(U"Can't read chunk ID position:") + scanNumber(h) + U" size:" + scanNumber(length) + U"\n");
            back(U"at VectorFile::isLastChunkDamaged() 6");
            return true;
        }
        const int32_t id = readInt("at VectorFile::isLastChunkDamaged() 5");
        appendLog(op, brelo::String(U"Last chunk ID:0x") + scanHex(id) + U"\n");
        if (id == 0) {
            appendLog(op, U"Last chunk ID is invalid.\n");
            back(U"at VectorFile::isLastChunkDamaged() 7");
            return true;
        }
        if ((id & 0xFF) != 0) {
            appendLog(op, U"Last chunk ID is sub chunk.\n");
            back(U"at VectorFile::isLastChunkDamaged() 8");
            return true;
        }
        if (!isTopLevelChunkId(id)) {
            appendLog(op, U"Last chunk ID is unreadable.\n");
            back(U"at VectorFile::isLastChunkDamaged() 9");
            return true;
        }
        if (h + 8 > length) {
            appendLog(op, brelo::String(U"Can't read chunk size position:") + scanNumber(h + 4) + U" size:" + scanNumber(length) + U"\n");
            back(U"at VectorFile::isLastChunkDamaged() 10");
            return true;
        }
        const int32_t size = readInt("at VectorFile::isLastChunkDamaged() 5");
        appendLog(op, brelo::String(U"Last chunk size:") + scanNumber(size) + U"\n");
        if (size < 0) {
            appendLog(op, U"Last chunk size is invalid: negative value.\n");
            back(U"at VectorFile::isLastChunkDamaged() 11");
            return true;
        }
        back(U"at VectorFile::isLastChunkDamaged() 12");
        return static_cast<int64_t>(t) + size != -8;
    } catch (const brelo::Exception& e) {
        appendLog(op, brelo::String(U"!Exception occurred: ") + e.getMessage() + U"\n");
        back(U"at VectorFile::isLastChunkDamaged() 13");
        return true;
    } catch (const std::bad_alloc& e) {
        appendLog(op, brelo::String(U"!Memory error occurred: ") + brelo::String::fromUtf8Text(e.what()) + U"\n");
        back(U"at VectorFile::isLastChunkDamaged() 14");
        throw;
    }
}

void VectorFile::truncateLastDamagedChunk(int32_t bufferSize, bool simpleCheck, bool fromEnd,
                                          std::vector<std::unique_ptr<Chunk>>* truncatedChunks) {
    VectorFileStream& file = requireStream();
    const char* const op = "truncateLastDamagedChunk";
    const int64_t p0 = file.getPosition();
    ScanWindow window;
    try {
        const int64_t length = file.getLength();
        appendLog(op, brelo::String(U"File length:") + scanNumber(length) + U"\n");
        if (length == 0) {
            appendLog(op, U"This file is empty.\n");
            return;
        }
        if (length < kMinimumChunkLength) {
            appendLog(op, U"Length is less than minimum length of chunk.\n");
            appendLog(op, U"Truncate at 0 byte.\n");
            setFilePosition(0);
            truncateNowPosition();
            return;
        }
        if (bufferSize > 0) {
            appendLog(op, brelo::String(U"Allocate memory buffer: ") + scanNumber(bufferSize) + U" byte...\n");
            // The window never needs more than the file holds.
            const int64_t size = std::min<int64_t>(bufferSize, length);
            window.buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
            appendLog(op, window.buffer ? U"Allocate memory buffer OK.\n" : U"Allocate memory buffer NG.\n");
        }
        if (fromEnd) {
            file.seekAndInfo(length, scanInfo(U"at VectorFile::truncateLastDamagedChunk() 1"));
        }
        int64_t e = file.getPosition();
        bool pending = false;
        int64_t pendingPos = 0;
        int32_t trackedChunkId = -1;
        std::vector<std::unique_ptr<Chunk>> held;
        while (e >= 8) {
            if (window.buffer && (e <= window.start || e >= window.start + window.count)) {
                const int64_t from = e - bufferSize >= 1 ? e - bufferSize : 0;
                window.fill(file, from, std::min<int64_t>(length - from, bufferSize), U"at VectorFile::truncateLastDamagedChunk() 2",
                            U"at VectorFile::truncateLastDamagedChunk()");
            }
            int32_t t = 0;
            window.readInts(file, e - 4, &t, 1, U"at VectorFile::truncateLastDamagedChunk() 3",
                            [this] { return readInt("at VectorFile::truncateLastDamagedChunk() 3"); });
            const int64_t h = e - 4 + t;
            if (t >= 0 || h < 0 || h + 12 > length) {
                --e;
                continue;
            }
            int32_t header[2] = {0, 0};
            window.readInts(file, h, header, 2, U"at VectorFile::truncateLastDamagedChunk() 4",
                            [this] { return readInt("at VectorFile::truncateLastDamagedChunk() 4"); });
            const int32_t id = header[0];
            const int32_t size = header[1];
            if (id == 0 || size < 0 || h + 12 + size != e) {
                --e;
                continue;
            }
            appendLog(op, brelo::String(U"Found normality chunk at ") + scanNumber(h) + U" byte ID:" + scanHex(id) + U" Size:" +
                              scanNumber(size) + U" byte.\n");
            if ((id & 0xFF) != 0 || !isTopLevelChunkId(id)) {
                appendLog(op, U"Found chunk is subchunk or unreadable.\n");
                e = h;
                continue;
            }
            if (canKeepFormerChunks(simpleCheck, id, trackedChunkId, e)) {
                appendLog(op, U"Found chunk is not subchunk and readable chunk.\n");
                const int64_t cut = pending ? pendingPos : e;
                setFilePosition(cut);
                if (cut != file.getLength()) {
                    appendLog(op, brelo::String(U"Truncate at ") + scanNumber(cut) + U" byte...\n");
                    truncateNowPosition();
                    appendLog(op, brelo::String(U"Truncate at ") + scanNumber(cut) + U" byte OK.\n");
                }
                return;
            }
            if (isLatterChunksNeedTruncated(simpleCheck, id, e, &trackedChunkId)) {
                appendLog(op, U"Found chunk must be truncated.\n");
                pending = false;
                if (truncatedChunks != nullptr) {
                    for (std::unique_ptr<Chunk>& copy : held) {
                        truncatedChunks->push_back(std::move(copy));
                    }
                    held.clear();
                    truncatedChunks->push_back(getClonedChunkWithPosition(e));
                }
                e = h;
                continue;
            }
            appendLog(op, U"Found chunk can be truncated.\n");
            if (!pending) {
                pendingPos = e;
                pending = true;
            }
            if (truncatedChunks != nullptr) {
                held.push_back(getClonedChunkWithPosition(e));
            }
            e = h;
        }
        appendLog(op, U"Readable chunk not found.\n");
        appendLog(op, U"Truncate at 0 byte.\n");
        setFilePosition(0);
        truncateNowPosition();
    } catch (const brelo::Exception& error) {
        appendLog(op, brelo::String(U"!Exception occurred: ") + error.getMessage() + U"\n");
        setFilePosition(std::min(p0, file.getLength()));
        throw;
    } catch (const std::bad_alloc& error) {
        appendLog(op, brelo::String(U"!Memory error occurred: ") + brelo::String::fromUtf8Text(error.what()) + U"\n");
        setFilePosition(std::min(p0, file.getLength()));
        throw;
    }
}

bool VectorFile::searchNextReadableChunk(int32_t bufferSize) {
    VectorFileStream& file = requireStream();
    const char* const op = "searchNextReadableChunk";
    const int64_t p0 = file.getPosition();
    ScanWindow window;
    try {
        const int64_t length = file.getLength();
        appendLog(op, brelo::String(U"First position: ") + scanNumber(p0) + U"\n");
        appendLog(op, brelo::String(U"File length: ") + scanNumber(length) + U"\n");
        if (length == 0) {
            appendLog(op, U"This file is empty.\n");
            return false;
        }
        if (length < kMinimumChunkLength) {
            appendLog(op, U"This file is less than minimum length of chunk.\n");
            return false;
        }
        if (bufferSize >= 1) {
            appendLog(op, brelo::String(U"Allocate memory buffer: ") + scanNumber(bufferSize) + U" byte...\n");
            const int64_t size = std::min<int64_t>(bufferSize, length);
            window.buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
            appendLog(op, window.buffer ? U"Allocate memory buffer OK.\n" : U"Allocate memory buffer NG.\n");
        }
        int64_t m = p0;
        while (m + 8 <= length) {
            if (window.buffer && (m < window.start || m > window.start + window.count)) {
                window.fill(file, m, std::min<int64_t>(length - m, bufferSize), U"at VectorFile::searchNextReadableChunk() 1",
                            U"at VectorFile::searchNextReadableChunk()");
            }
            int32_t header[2] = {0, 0};
            window.readInts(file, m, header, 2, U"at VectorFile::searchNextReadableChunk() 2",
                            [this] { return readInt("at VectorFile::searchNextReadableChunk() 2"); });
            const int32_t id = header[0];
            const int32_t size = header[1];
            if (size >= 0 && m + size + 12 <= length && isTopLevelCandidate(id)) {
                const int64_t trailerAt = m + size + 8;
                int32_t t = 0;
                window.readInts(file, trailerAt, &t, 1, U"at VectorFile::searchNextReadableChunk() 3",
                                [this] { return readInt("at VectorFile::searchNextReadableChunk() 3"); });
                if (t < 0 && trailerAt + t == m) {
                    appendLog(op, brelo::String(U"Found normality chunk at ") + scanNumber(m) + U" byte ID: 0x" + scanHex(id) +
                                      U" Size: " + scanNumber(size) + U" byte.\n");
                    const int64_t end = m + size + 12;
                    setFilePosition(end);
                    std::unique_ptr<Chunk> chunk;
                    try {
                        chunk.reset(readCurrentChunk(ChunkReadStopPositionType::StopBeforeData));
                    } catch (const brelo::Exception&) {
                        chunk.reset();
                    }
                    // Reading may leave the position anywhere inside the chunk.
                    setFilePosition(end);
                    if (chunk) {
                        return true;
                    }
                    appendLog(op, U"Found chunk is unreadable.\n");
                    // Go on at the head of the chunk behind it: stepping over that one too
                    // would miss an intact chunk that follows a record this build cannot read.
                    m = end;
                    continue;
                }
            }
            ++m;
        }
        appendLog(op, brelo::String(U"Not found normality chunk from ") + scanNumber(p0) + U" byte.");
        setFilePosition(p0);
        return false;
    } catch (const brelo::Exception& error) {
        appendLog(op, brelo::String(U"!Exception occurred: ") + error.getMessage() + U"\n");
        setFilePosition(p0);
        return false;
    } catch (const std::bad_alloc& error) {
        appendLog(op, brelo::String(U"!Memory error occurred: ") + brelo::String::fromUtf8Text(error.what()) + U"\n");
        setFilePosition(p0);
        throw;
    }
}

}  // namespace veskpaint

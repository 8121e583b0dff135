#include "veskpaint/chunk/ChunkFile.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

constexpr int32_t kReadBlock = 64 * 1024;
// Reserving more than this up front waits for the bytes to arrive.
constexpr int64_t kMaxBufferedFile = int64_t{64} << 20;

}  // namespace

ChunkFile::ChunkFile(std::unique_ptr<Chunk> prototype, const brelo::File& file, const brelo::File& temporaryFile)
    : ChunkFile(std::move(prototype), file, temporaryFile, brelo::String()) {}

ChunkFile::ChunkFile(std::unique_ptr<Chunk> prototype, const brelo::File& file, const brelo::File& temporaryFile,
                     const brelo::String& tag)
    : prototype(std::move(prototype)),
      file(file),
      temporaryFile(temporaryFile),
      lock(std::make_unique<brelo::Lock>()),
      tag(tag) {}

ChunkFile::~ChunkFile() = default;

std::unique_ptr<Chunk> ChunkFile::load() {
    brelo::LockScope scope(lock.get());
    try {
        if (file.exists()) {
            if (auto record = readChunkFile(file)) {
                return record;
            }
        }
        if (temporaryFile.exists()) {
            return readChunkFile(temporaryFile);
        }
    } catch (const brelo::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

std::unique_ptr<Chunk> ChunkFile::readChunkFile(const brelo::File& path) {
    if (!path.exists()) {
        return nullptr;
    }
    auto stream = std::make_unique<brelo::FileInputStream>(path);
    struct CloseStream {
        brelo::FileInputStream& stream;
        ~CloseStream() {
            try {
                stream.close();
            } catch (...) {
                // Closing a file that was only read loses nothing.
            }
        }
    } closeStream{*stream};
    try {
        // The file is read whole first: a record reads its fields a few bytes at a time,
        // which straight from the file costs one library call each.
        std::vector<uint8_t> bytes;
        const int64_t size = stream->available();
        bytes.reserve(size > 0 && size < kMaxBufferedFile ? static_cast<size_t>(size) : 0);
        uint8_t block[kReadBlock];
        for (int32_t count; (count = stream->read(block, 0, kReadBlock)) > 0;) {
            bytes.insert(bytes.end(), block, block + count);
        }
        size_t start = 0;
        if (!tag.empty()) {
            const std::string expected = tag.toUtf8();
            if (bytes.size() < expected.size() || !std::equal(expected.begin(), expected.end(), bytes.begin())) {
                return nullptr;
            }
            start = expected.size();
        }
        const auto length = static_cast<int32_t>(bytes.size() - start);
        ChunkInputStream in(new brelo::ByteArrayInputStream(bytes.data() + start, length), static_cast<int64_t>(length));
        std::unique_ptr<Chunk> record = prototype->clone();
        const int32_t id = in.startChunk();
        if (id != prototype->getChunkId()) {
            return nullptr;
        }
        record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        in.endChunk();
        return record;
    } catch (...) {
        return nullptr;
    }
}

bool ChunkFile::save(const Chunk* record, bool quiet) {
    brelo::LockScope scope(lock.get());
    try {
        return writeChunkFile(record);
    } catch (const brelo::Exception&) {
        if (!quiet) {
            throw;
        }
    } catch (const std::bad_alloc&) {
        if (!quiet) {
            throw;
        }
    }
    return false;
}

bool ChunkFile::writeChunkFile(const Chunk* record) {
    ChunkOutputStream chunk;
    record->serialize(chunk);

    // A save that stopped after removing the file left the only copy in the temporary
    // file: it becomes the file before the temporary file is written again.
    if (!file.exists() && temporaryFile.exists() && readChunkFile(temporaryFile) != nullptr) {
        file.getParent().createDirectories();
        temporaryFile.moveTo(file);
    }

    temporaryFile.getParent().createDirectories();
    {
        brelo::FileOutputStream out(temporaryFile);
        if (!tag.empty()) {
            const std::string letters = tag.toUtf8();
            out.write(reinterpret_cast<const uint8_t*>(letters.data()), 0, static_cast<int32_t>(letters.size()));
        }
        out.write(chunk.getBuffer(), 0, chunk.getLength());
        out.close();
    }
    if (file.exists()) {
        file.remove();
    }
    file.getParent().createDirectories();
    temporaryFile.moveTo(file);
    return true;
}

bool ChunkFile::remove() {
    brelo::LockScope scope(lock.get());
    try {
        if (temporaryFile.exists()) {
            temporaryFile.remove();
        }
        if (file.exists()) {
            file.remove();
        }
        return true;
    } catch (const brelo::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

}  // namespace veskpaint

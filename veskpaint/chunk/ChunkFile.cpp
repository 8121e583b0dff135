#include "veskpaint/chunk/ChunkFile.h"

#include <new>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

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
        const int64_t size = stream->available();
        if (!tag.empty()) {
            const std::string expected = tag.toUtf8();
            std::string letters(expected.size(), '\0');
            const int32_t count = stream->read(reinterpret_cast<uint8_t*>(letters.data()), 0,
                                               static_cast<int32_t>(letters.size()));
            if (count != static_cast<int32_t>(letters.size()) || letters != expected) {
                return nullptr;
            }
        }
        ChunkInputStream in(static_cast<brelo::InputStream*>(stream.get()), size);
        in.setDeleteInputStream(false);
        in.setCloseInputStream(false);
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

#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace brelo {
class Lock;
}

namespace veskpaint {

class Chunk;

// One record in one small file: a tag of ASCII letters, then one chunk. A save writes a
// temporary file completely and moves it over the file; loading falls back to the
// temporary file, so a crash during a save leaves the old or the new record readable.
class ChunkFile {
public:
    ChunkFile(std::unique_ptr<Chunk> prototype, const brelo::File& file, const brelo::File& temporaryFile);
    ChunkFile(std::unique_ptr<Chunk> prototype, const brelo::File& file, const brelo::File& temporaryFile,
              const brelo::String& tag);
    ChunkFile(const ChunkFile&) = delete;
    ChunkFile& operator=(const ChunkFile&) = delete;
    virtual ~ChunkFile();

    std::unique_ptr<Chunk> load();
    bool save(const Chunk* record, bool quiet);
    bool remove();

    std::unique_ptr<Chunk> readChunkFile(const brelo::File& path);
    bool writeChunkFile(const Chunk* record);

private:
    std::unique_ptr<Chunk> prototype;
    brelo::File file;
    brelo::File temporaryFile;
    std::unique_ptr<brelo::Lock> lock;
    brelo::String tag;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"
#include "veskpaint/chunk/ChunkReadStopPositionType.h"

namespace brelo {
class InputStream;
class Lock;
class OutputStream;
}  // namespace brelo

namespace veskpaint {

class AddChunkListener;
class Chunk;
class ChunkFactory;
class ChunkInputStream;
class UndoCacheChunk;
class VectorFileStream;

// A file that is nothing but top-level chunks, one after the other, growing by whole
// chunks appended at the end. The position is a byte offset; the current chunk is the
// one that ends at the position, so right after open it is the last chunk of the file.
// A write interrupted by a crash leaves at most a broken tail, which the damage
// operations find and cut.
class VectorFile {
public:
    static constexpr int32_t kMinimumChunkLength = 12;
    static constexpr uint64_t kInvalidPosition = 0x0001000100000000ULL;
    // A header or trailer that does not lead to a neighbouring chunk.
    static constexpr uint64_t kDamagedChunk = 0x2001001100000000ULL;

    explicit VectorFile(bool useFileLock);
    VectorFile(const brelo::String& path, bool useFileLock);
    VectorFile(const VectorFile&) = delete;
    VectorFile& operator=(const VectorFile&) = delete;
    virtual ~VectorFile();

    virtual void addUndoCacheChunkDirect(UndoCacheChunk* chunk);
    virtual void addUndoCacheChunkDirect(UndoCacheChunk* chunk, const brelo::PlainImageInner<true>& image);
    virtual void addUndoCacheChunkDirect(UndoCacheChunk* chunk, brelo::InputStream& imageData);
    virtual void writeUndoCacheChunkDirect(UndoCacheChunk* chunk, std::function<void(UndoCacheChunk*)> writer);
    // Hooks of the damage cut: may the file end behind this chunk, and must this chunk and
    // everything behind it go.
    virtual bool canKeepFormerChunks(bool simpleCheck, int32_t chunkId, int32_t trackedChunkId, int64_t chunkEnd);
    virtual bool isLatterChunksNeedTruncated(bool simpleCheck, int32_t chunkId, int64_t chunkEnd, int32_t* trackedChunkId);

    virtual void open(const brelo::String& path);
    virtual void close();
    virtual void addChunk(Chunk* chunk, bool writeNow);

    bool isOpened() const { return stream != nullptr; }
    void setRemoveFileOnDestroy(bool value) { removeFileOnDestroy = value; }
    void addAddChunkListener(AddChunkListener* listener);
    void removeAddChunkListener(AddChunkListener* listener);
    brelo::String getHistoryLog() const { return historyLog; }
    const brelo::String& getPath() const { return path; }
    bool isLastChunkDamagedFlag() const { return lastChunkDamaged; }
    // Lent while open; for reports that attach the stream's recent operations.
    VectorFileStream* getStream() const { return stream.get(); }

    int64_t getFilePosition();
    int64_t getFileLength();
    bool isEmpty();
    bool isPointingLastChunk();
    bool isPointingFirstChunk();
    void setFilePosition(int64_t position);
    void moveChunkPositionTop();
    void moveChunkPositionLast();
    void moveToNextChunk();
    void forwardToNextChunk();
    void backToPreviousChunk();

    // Owned by the file until the position moves.
    Chunk* getCurrentChunk(ChunkReadStopPositionType stopType, bool reload);
    std::unique_ptr<Chunk> takeCurrentChunk(ChunkReadStopPositionType stopType, bool reload);
    static Chunk* createTopLevelChunk(ChunkInputStream& reader, ChunkReadStopPositionType stopType);
    static bool isTopLevelChunkId(int32_t chunkId);
    // A new record of a top-level id, through the installed factory for the ids above this
    // library; null for an id nothing can make.
    static std::unique_ptr<Chunk> createRecordById(int32_t chunkId);
    // Builds the record classes of top-level ids that live above this library (the edit
    // records, the configuration). Not owned; null removes it.
    static void setTopLevelChunkFactory(const ChunkFactory* factory);

    int32_t read(uint8_t* buffer, int32_t offset, int32_t length);
    int32_t readCurrentChunkData(std::unique_ptr<uint8_t[]>* out);
    std::unique_ptr<Chunk> readCurrentChunkImageDirect(brelo::OutputStream* imageOut, bool* rowsFlipped, bool* isEmpty,
                                                       const std::function<bool()>* cancel);
    std::unique_ptr<Chunk> getCurrentChunkImageDirect(brelo::OutputStream* imageOut, bool* rowsFlipped, bool* isEmpty);

    void truncateNowPosition();
    void clearAll();
    void notifyChunkAdding(Chunk* chunk, bool writeNow);
    void notifyChunkAdded(Chunk* chunk, bool writeNow);

    bool isLastChunkDamaged();
    bool checkLastChunkDamaged();
    bool searchNextReadableChunk(int32_t bufferSize);
    void truncateLastDamagedChunk(int32_t bufferSize, bool simpleCheck, bool fromEnd,
                                  std::vector<std::unique_ptr<Chunk>>* truncatedChunks);

protected:
    void initialize();
    void moveCurrentChunkHeadPosition();
    Chunk* readCurrentChunk(ChunkReadStopPositionType stopType);
    virtual std::unique_ptr<Chunk> getClonedChunkWithPosition(int64_t position);
    // Reports a position that is not the end of an intact top-level chunk and then refuses
    // the add: appending there would bury the bytes behind it in a chunk nobody can find.
    void validateFilePositionOnAddChunk(const Chunk* chunk);
    static std::function<brelo::String()> generateHistoryLogInfo(const Chunk* chunk, const uint8_t* data, int32_t length);
    void appendLog(const char* operation, const brelo::String& text);
    // A line that carries its own prefix (the operations of derived files).
    void appendHistoryLog(const brelo::String& text) { historyLog += text; }
    VectorFileStream& requireStream();

    bool lastChunkDamaged = false;

private:
    int32_t readInt(const char* info);
    void deleteCurrentChunk();
    void reportInvalidPosition(const Chunk* chunk, const brelo::String& message);

    bool useFileLock;
    std::vector<AddChunkListener*> listeners;
    brelo::String path;
    std::unique_ptr<VectorFileStream> stream;
    std::unique_ptr<Chunk> currentChunk;
    bool removeFileOnDestroy = false;
    brelo::String historyLog;
    std::unique_ptr<brelo::Lock> writeLock;
};

}  // namespace veskpaint

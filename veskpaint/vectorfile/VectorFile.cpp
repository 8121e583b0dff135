#include "veskpaint/vectorfile/VectorFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <new>
#include <utility>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileUtil.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/StringLock.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/BrushArrayChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/FileListChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/chunk/VectorInfoChunk.h"
#include "veskpaint/vectorfile/AddChunkListener.h"
#include "veskpaint/vectorfile/VectorFileServices.h"
#include "veskpaint/vectorfile/VectorFileStream.h"

namespace veskpaint {

namespace {

constexpr int32_t kFileListChunkId = 0x03001200;

// Every id that may stand at the top level of a chunk file.
constexpr std::array<int32_t, 34> kTopLevelIds = {
    0x01000100, 0x01000200, 0x01000300, 0x01000500, 0x01000600, 0x01000700, 0x01000900, 0x02000100, 0x02000200,
    0x02000300, 0x02000400, 0x02000500, 0x02000600, 0x02000700, 0x02000800, 0x02000900, 0x02000a00, 0x02000b00,
    0x02000c00, 0x03000100, 0x03000200, 0x03000300, 0x03000400, 0x03000500, 0x03000600, 0x03000700, 0x03000800,
    0x03000a00, 0x03001100, 0x03001200, 0x04000e00, 0x04000f00, 0x04001000, 0x30000e00,
};

std::atomic<const ChunkFactory*> topLevelFactory{nullptr};

[[noreturn]] void throwNotOpened() {
    throw brelo::Exception(brelo::FileErrorCodes::kNotOpen, brelo::String(U"Vector file is not opened."));
}

std::function<brelo::String()> info(const char32_t* text) {
    return [text] { return brelo::String(text); };
}

brelo::String idText(int32_t id) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<uint32_t>(id));
    return brelo::String(U"0x") + brelo::String::fromUtf8Text(digits);
}

brelo::String num(int64_t value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

int32_t bigEndianAt(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                                static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]));
}

std::unique_ptr<Chunk> createKnownChunk(int32_t id) {
    switch (id) {
        case AddCanvasChunk::kChunkId: return std::make_unique<AddCanvasChunk>();
        case StartEditChunk::kChunkId: return std::make_unique<StartEditChunk>();
        case EndEditChunk::kChunkId: return std::make_unique<EndEditChunk>();
        case Chunk::kImageChunkId: return std::make_unique<ImageChunk>();
        case Chunk::kMetaInfoChunkId: return std::make_unique<MetaInfoChunk>();
        case Chunk::kUndoCacheChunkId: return std::make_unique<UndoCacheChunk>();
        case Chunk::kVectorInfoChunkId: return std::make_unique<VectorInfoChunk>();
        case BrushArrayChunk::kChunkId: return std::make_unique<BrushArrayChunk>();
        case kFileListChunkId: return std::make_unique<FileListChunk>();
        default: break;
    }
    if (std::find(kTopLevelIds.begin(), kTopLevelIds.end(), id) == kTopLevelIds.end()) {
        return nullptr;
    }
    const ChunkFactory* factory = topLevelFactory.load();
    return factory != nullptr ? factory->createChunk(id) : nullptr;
}

// The device lines of the history log: asked once, since they cannot change while the
// program runs and every opened file writes them.
const std::pair<brelo::String, brelo::String>& deviceLines() {
    static const std::pair<brelo::String, brelo::String> lines = [] {
        std::pair<brelo::String, brelo::String> result;
        try {
            result.first = brelo::DeviceInformation::getOsName();
            result.second = brelo::DeviceInformation::getOsVersion();
        } catch (const brelo::Exception&) {
            // A log without the OS names is still a log.
        }
        return result;
    }();
    return lines;
}

// Runs on every way out of a scope.
template <typename F>
class Finally {
public:
    explicit Finally(F action) : action(std::move(action)) {}
    Finally(const Finally&) = delete;
    ~Finally() { action(); }

private:
    F action;
};

}  // namespace

VectorFile::VectorFile(bool useFileLock) : useFileLock(useFileLock) {
    initialize();
}

VectorFile::VectorFile(const brelo::String& path, bool useFileLock) : useFileLock(useFileLock) {
    initialize();
    try {
        open(path);
    } catch (...) {
        close();
        throw;
    }
}

VectorFile::~VectorFile() {
    close();
    if (removeFileOnDestroy && !path.empty()) {
        try {
            brelo::FileUtil::removeItem(path);
        } catch (...) {
            // Another process may still hold the file; it stays behind as a stray file.
        }
    }
}

void VectorFile::initialize() {
    stream.reset();
    currentChunk.reset();
    lastChunkDamaged = false;
    removeFileOnDestroy = false;
    writeLock = std::make_unique<brelo::Lock>(U"WriteChunkLock");
    VectorFileServices* services = VectorFileServices::getInstance();
    const brelo::String uuid = services != nullptr ? services->getDeviceUuid() : brelo::String();
    const brelo::String rule(U"====================");
    historyLog = rule + U"\n";
    historyLog += brelo::String(U"PlatformType: ") + num(ApplicationUtil::getPlatformType()) + U"\n";
    historyLog += brelo::String(U"ApplicationType: 1\n");
    historyLog += brelo::String(U"ApplicationVersion: ") + ApplicationUtil::getVersionString() + U"\n";
    historyLog += brelo::String(U"DeviceName: ") + deviceLines().first + U"\n";
    historyLog += brelo::String(U"OSVersion: ") + deviceLines().second + U"\n";
    historyLog += brelo::String(U"UUID: ") + (uuid.empty() ? brelo::String(U"(ConfigurationChunk is not initialized yet.)") : uuid) +
                  U"\n";
    historyLog += rule + U"\n";
}

void VectorFile::appendLog(const char* operation, const brelo::String& text) {
    historyLog += brelo::String(U"[VectorFile::veskpaint::VectorFile::") + brelo::String::fromUtf8Text(operation) + U"] " +
                  text;
}

VectorFileStream& VectorFile::requireStream() {
    if (!stream) {
        throwNotOpened();
    }
    return *stream;
}

void VectorFile::deleteCurrentChunk() {
    currentChunk.reset();
}

void VectorFile::open(const brelo::String& newPath) {
    if (stream) {
        appendLog("open", U"Already opened, call close.\n");
        close();
    }
    if (useFileLock) {
        appendLog("open", brelo::String(U"Lock path:") + newPath + U"\n");
        brelo::StringLock::getLock(newPath)->lock();
    }
    lastChunkDamaged = false;
    path = newPath;
    try {
        stream = std::make_unique<VectorFileStream>(newPath);
    } catch (...) {
        if (useFileLock) {
            brelo::StringLock::getLock(newPath)->unlock();
        }
        throw;
    }
}

void VectorFile::close() {
    if (!stream) {
        return;
    }
    try {
        stream->close();
    } catch (const brelo::Exception&) {
        // The file was flushed after every add; a failed close loses nothing written.
    }
    stream.reset();
    currentChunk.reset();
    if (useFileLock) {
        brelo::StringLock::getLock(path)->unlock();
    }
}

void VectorFile::addAddChunkListener(AddChunkListener* listener) {
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void VectorFile::removeAddChunkListener(AddChunkListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

int32_t VectorFile::readInt(const char* where) {
    VectorFileStream& file = requireStream();
    uint8_t bytes[4];
    int32_t filled = 0;
    while (filled < 4) {
        const int32_t count = file.readAndInfo(bytes, filled, 4 - filled, [where] { return brelo::String::fromUtf8Text(where); });
        if (count <= 0) {
            throw brelo::Exception(brelo::DataInputStream::kEndOfFile, brelo::String(U"End of data in a chunk header."));
        }
        filled += count;
    }
    return bigEndianAt(bytes);
}

int64_t VectorFile::getFilePosition() {
    return requireStream().getPosition();
}

int64_t VectorFile::getFileLength() {
    return requireStream().getLength();
}

bool VectorFile::isEmpty() {
    return getFileLength() == 0;
}

bool VectorFile::isPointingLastChunk() {
    return getFilePosition() == getFileLength();
}

bool VectorFile::isPointingFirstChunk() {
    VectorFileStream& file = requireStream();
    const int64_t p = file.getPosition();
    if (p < 4) {
        return false;
    }
    file.seekAndInfo(p - 4, info(U"at VectorFile::isPointingFirstChunk()"));
    Finally restore([&file, p] { file.seekAndInfo(p, info(U"at VectorFile::isPointingFirstChunk()")); });
    const int32_t t = readInt("at VectorFile::isPointingFirstChunk()");
    return p + t == 4;
}

void VectorFile::setFilePosition(int64_t position) {
    requireStream().seekAndInfo(position, info(U"at VectorFile::setFilePosition()"));
    deleteCurrentChunk();
}

void VectorFile::moveChunkPositionTop() {
    if (isPointingFirstChunk()) {
        return;
    }
    requireStream().seekAndInfo(0, info(U"at VectorFile::moveChunkPositionTop()"));
    moveToNextChunk();
    deleteCurrentChunk();
}

void VectorFile::moveChunkPositionLast() {
    if (isPointingLastChunk()) {
        return;
    }
    VectorFileStream& file = requireStream();
    file.seekAndInfo(file.getLength(), info(U"at VectorFile::moveChunkPositionLast()"));
    deleteCurrentChunk();
}

void VectorFile::moveToNextChunk() {
    VectorFileStream& file = requireStream();
    const int64_t p = file.getPosition();
    if (p >= file.getLength()) {
        return;
    }
    readInt("at VectorFile::moveToNextChunk()");
    const int64_t length = readInt("at VectorFile::moveToNextChunk()");
    // A negative length would send a reader stepping forwards back to where it was.
    if (length < 0) {
        file.seekAndInfo(p, info(U"at VectorFile::moveToNextChunk()"));
        throw brelo::Exception(kDamagedChunk, brelo::String(U"Damaged chunk header at ") + num(p));
    }
    file.seekAndInfo(p + 8 + length + 4, info(U"at VectorFile::moveToNextChunk()"));
}

void VectorFile::forwardToNextChunk() {
    if (isPointingLastChunk()) {
        return;
    }
    moveToNextChunk();
    deleteCurrentChunk();
}

void VectorFile::moveCurrentChunkHeadPosition() {
    VectorFileStream& file = requireStream();
    const int64_t p = file.getPosition();
    file.seekAndInfo(p - 4, info(U"at VectorFile::moveCurrentChunkHeadPosition() 1"));
    const int32_t t = readInt("at VectorFile::moveCurrentChunkHeadPosition() 1");
    // A damaged trailer must not lead forwards or stay put: a reader stepping back would
    // never reach the start.
    if (t > -8 || p + t - 4 < 0) {
        file.seekAndInfo(p, info(U"at VectorFile::moveCurrentChunkHeadPosition() 2"));
        throw brelo::Exception(kDamagedChunk, brelo::String(U"Damaged chunk trailer before ") + num(p));
    }
    file.seekAndInfo(p + t - 4, info(U"at VectorFile::moveCurrentChunkHeadPosition() 2"));
}

void VectorFile::backToPreviousChunk() {
    if (isEmpty()) {
        return;
    }
    moveCurrentChunkHeadPosition();
    deleteCurrentChunk();
}

Chunk* VectorFile::getCurrentChunk(ChunkReadStopPositionType stopType, bool reload) {
    if (reload) {
        deleteCurrentChunk();
    }
    if (!currentChunk) {
        currentChunk.reset(readCurrentChunk(stopType));
    }
    return currentChunk.get();
}

std::unique_ptr<Chunk> VectorFile::takeCurrentChunk(ChunkReadStopPositionType stopType, bool reload) {
    getCurrentChunk(stopType, reload);
    return std::move(currentChunk);
}

Chunk* VectorFile::readCurrentChunk(ChunkReadStopPositionType stopType) {
    VectorFileStream& file = requireStream();
    const int64_t length = file.getLength();
    if (length == 0) {
        return nullptr;
    }
    moveCurrentChunkHeadPosition();
    const int64_t head = file.getPosition();
    ChunkInputStream reader(static_cast<brelo::InputStream*>(&file), length - head, false);
    Chunk* chunk = createTopLevelChunk(reader, stopType);
    // The reader may have read ahead; the position is the end of what the record used.
    file.seekAndInfo(head + reader.getConsumedTotal(), info(U"at VectorFile::readCurrentChunk()"));
    return chunk;
}

Chunk* VectorFile::createTopLevelChunk(ChunkInputStream& reader, ChunkReadStopPositionType stopType) {
    const int32_t id = reader.startChunk();
    std::unique_ptr<Chunk> chunk = createKnownChunk(id);
    if (chunk) {
        chunk->deserialize(reader, stopType);
    }
    reader.endChunk();
    return chunk.release();
}

bool VectorFile::isTopLevelChunkId(int32_t chunkId) {
    return chunkId != kFileListChunkId && std::find(kTopLevelIds.begin(), kTopLevelIds.end(), chunkId) != kTopLevelIds.end();
}

std::unique_ptr<Chunk> VectorFile::createRecordById(int32_t chunkId) {
    return createKnownChunk(chunkId);
}

void VectorFile::setTopLevelChunkFactory(const ChunkFactory* factory) {
    topLevelFactory.store(factory);
}

std::unique_ptr<Chunk> VectorFile::getClonedChunkWithPosition(int64_t position) {
    VectorFileStream& file = requireStream();
    const int64_t p = file.getPosition();
    Finally restore([this, p] { setFilePosition(p); });
    file.seekAndInfo(position, info(U"at VectorFile::getClonedChunkWithPosition()"));
    std::unique_ptr<Chunk> chunk(readCurrentChunk(ChunkReadStopPositionType::StopAtEnd));
    return chunk ? chunk->clone() : nullptr;
}

int32_t VectorFile::read(uint8_t* buffer, int32_t offset, int32_t length) {
    const int32_t count = requireStream().readAndInfo(buffer, offset, length, info(U"at VectorFile::read()"));
    deleteCurrentChunk();
    return count;
}

int32_t VectorFile::readCurrentChunkData(std::unique_ptr<uint8_t[]>* out) {
    VectorFileStream& file = requireStream();
    if (file.getLength() != 0) {
        const int64_t end = file.getPosition();
        moveCurrentChunkHeadPosition();
        const int64_t n = end - file.getPosition();
        if (n > 0 && n <= 0x7FFFFFFF) {
            std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(n)]());
            int32_t filled = 0;
            while (filled < n) {
                const int32_t count = file.readAndInfo(buffer.get(), filled, static_cast<int32_t>(n) - filled,
                                                       info(U"at VectorFile::readCurrentChunkData()"));
                if (count <= 0) {
                    break;
                }
                filled += count;
            }
            if (filled < n) {
                file.seekAndInfo(end, info(U"at VectorFile::readCurrentChunkData() 2"));
            }
            if (out != nullptr) {
                *out = std::move(buffer);
            }
            return filled;
        }
        file.seekAndInfo(end, info(U"at VectorFile::readCurrentChunkData() 1"));
    }
    if (out != nullptr) {
        out->reset();
    }
    return 0;
}

std::unique_ptr<Chunk> VectorFile::readCurrentChunkImageDirect(brelo::OutputStream* imageOut, bool* rowsFlipped,
                                                               bool* isEmptyImage, const std::function<bool()>* cancel) {
    VectorFileStream& file = requireStream();
    const int64_t length = file.getLength();
    if (length == 0) {
        return nullptr;
    }
    try {
        moveCurrentChunkHeadPosition();
        const int64_t head = file.getPosition();
        ChunkInputStream reader(static_cast<brelo::InputStream*>(&file), length - head, false);
        const int32_t id = reader.startChunk();
        if (id == Chunk::kImageChunkId) {
            auto chunk = std::make_unique<ImageChunk>();
            chunk->deserializeImageDirect(reader, imageOut, rowsFlipped, isEmptyImage, cancel);
            return chunk;
        }
        if (id == Chunk::kUndoCacheChunkId) {
            auto chunk = std::make_unique<UndoCacheChunk>();
            chunk->deserializeImageDirect(reader, imageOut, rowsFlipped, isEmptyImage, cancel);
            return chunk;
        }
    } catch (const brelo::Exception&) {
        // A damaged record gives no image; the caller sets the position again.
    }
    return nullptr;
}

std::unique_ptr<Chunk> VectorFile::getCurrentChunkImageDirect(brelo::OutputStream* imageOut, bool* rowsFlipped,
                                                              bool* isEmptyImage) {
    deleteCurrentChunk();
    return readCurrentChunkImageDirect(imageOut, rowsFlipped, isEmptyImage, nullptr);
}

void VectorFile::truncateNowPosition() {
    VectorFileStream& file = requireStream();
    const int64_t p = file.getPosition();
    if (p != file.getLength()) {
        file.setLengthAndInfo(p, info(U"at VectorFile::truncateNowPosition()"));
    }
}

void VectorFile::clearAll() {
    requireStream().setLengthAndInfo(0, info(U"VectorFile::clearAll()"));
    deleteCurrentChunk();
    lastChunkDamaged = false;
}

void VectorFile::notifyChunkAdding(Chunk* chunk, bool writeNow) {
    for (AddChunkListener* listener : listeners) {
        listener->onChunkAdding(chunk, writeNow);
    }
}

void VectorFile::notifyChunkAdded(Chunk* chunk, bool writeNow) {
    deleteCurrentChunk();
    for (AddChunkListener* listener : listeners) {
        listener->onChunkAdded(chunk, writeNow);
    }
}

void VectorFile::addChunk(Chunk* chunk, bool writeNow) {
    VectorFileStream& file = requireStream();
    if (!writeNow) {
        notifyChunkAdding(chunk, false);
        notifyChunkAdded(chunk, false);
        return;
    }
    notifyChunkAdding(chunk, true);
    {
        ChunkOutputStream out;
        chunk->serialize(out);
        const uint8_t* bytes = out.getBuffer();
        const int32_t count = out.getLength();
        brelo::LockScope scope(writeLock.get());
        validateFilePositionOnAddChunk(chunk);
        truncateNowPosition();
        if (file.getMaxOperationHistory() > 0) {
            file.writeAndInfo(bytes, 0, count, generateHistoryLogInfo(chunk, bytes, count));
        } else {
            file.write(bytes, 0, count);
        }
        file.flush();
    }
    notifyChunkAdded(chunk, true);
}

std::function<brelo::String()> VectorFile::generateHistoryLogInfo(const Chunk* chunk, const uint8_t* data, int32_t length) {
    const int32_t objectId = chunk->getChunkId();
    const bool hasId = length >= 4;
    const bool hasSize = length >= 8;
    const int32_t id = hasId ? bigEndianAt(data) : 0;
    const int32_t size = hasSize ? bigEndianAt(data + 4) : 0;
    const int32_t trailer = hasId ? bigEndianAt(data + length - 4) : 0;
    return [objectId, hasId, hasSize, id, size, trailer]() -> brelo::String {
        try {
            const brelo::String head = brelo::String(U"ChunkID: ") + idText(objectId);
            if (hasId && hasSize && static_cast<int64_t>(trailer) + size == -8) {
                return head + U" at VectorFile::addChunk()";
            }
            return head + U", Invalid serialize data. (chunkId=" + (hasId ? idText(id) : brelo::String(U"null")) +
                   U",size=" + (hasSize ? num(size) : brelo::String(U"null")) +
                   U",offset=" + (hasId ? num(trailer) : brelo::String(U"null")) + U") at VectorFile::addChunk()";
        } catch (...) {
            return brelo::String(U"Failed generate info at VectorFile::addChunk()");
        }
    };
}

void VectorFile::reportInvalidPosition(const Chunk* chunk, const brelo::String& message) {
    VectorFileServices* services = VectorFileServices::getInstance();
    if (services == nullptr) {
        return;
    }
    const size_t slash = path.find_last_of(U'/');
    const brelo::String name = slash == brelo::String::npos ? path : path.substr(slash + 1);
    brelo::String text = brelo::String(U"[") + name + U"] " + message + U"\n";
    text += brelo::String(U"AddingChunk: ") + idText(chunk->getChunkId()) + U"\n";
    text += brelo::String(U"CurrentChunk: ") + (currentChunk ? idText(currentChunk->getChunkId()) : brelo::String(U"(null)")) +
            U"\n";
    text += stream->getOperationHistory();
    services->reportWithBacktrace(VectorFileServices::kAddChunkReportKind, text);
}

void VectorFile::validateFilePositionOnAddChunk(const Chunk* chunk) {
    VectorFileServices* services = VectorFileServices::getInstance();
    if (services == nullptr || !services->isAddChunkValidatorEnabled()) {
        return;
    }
    VectorFileStream& file = *stream;
    const int64_t p = file.getPosition();
    brelo::String problem;
    {
        Finally restore([&file, p] { file.seekAndInfo(p, info(U"finish validation")); });
        if (p == 0) {
            return;
        }
        int64_t fileSize = 0;
        try {
            fileSize = file.getLength();
            if (p - 4 < 0 || fileSize < p) {
                problem = brelo::StringUtil::format(U"Failed to read offset. pos: %1$lld, fileSize: %2$lld",
                                                    static_cast<long long>(p), static_cast<long long>(fileSize));
            } else {
                file.seekAndInfo(p - 4, info(U"Start validation"));
                const int32_t t = readInt("Start validation");
                const int64_t h = p + t - 4;
                if (h < 0 || fileSize < h + 8) {
                    problem = brelo::StringUtil::format(
                        U"Failed to read chunk id/size. pos: %1$lld, fileSize: %2$lld\n\tBefore Chunk: (offset: %3$d)",
                        static_cast<long long>(p), static_cast<long long>(fileSize), t);
                } else {
                    file.seekAndInfo(h, info(U"validating"));
                    const int32_t id = readInt("validating");
                    const std::string idUtf8 = idText(id).toUtf8();
                    if (!isTopLevelChunkId(id)) {
                        problem = brelo::StringUtil::format(
                            U"Invalid position. pos: %1$lld, fileSize: %2$lld\n\tBefore Chunk: (chunkId[!]: %3$s, offset: %4$d)",
                            static_cast<long long>(p), static_cast<long long>(fileSize), idUtf8.c_str(), t);
                    } else {
                        const int32_t size = readInt("validating");
                        if (static_cast<int64_t>(t) + size != -8) {
                            problem = brelo::StringUtil::format(
                                U"Invalid position. pos: %1$lld, fileSize: %2$lld\n\tBefore Chunk: (chunkId: %3$s, dataSize[!]: "
                                U"%4$d, offset: %5$d)",
                                static_cast<long long>(p), static_cast<long long>(fileSize), idUtf8.c_str(), size, t);
                        }
                    }
                }
            }
        } catch (const brelo::Exception& e) {
            const std::string detail = e.getMessage().toUtf8();
            problem = brelo::StringUtil::format(U"An exception threw. pos: %1$lld, fileSize: %2$lld\n%3$s",
                                                static_cast<long long>(p), static_cast<long long>(fileSize), detail.c_str());
        }
    }
    if (!problem.empty()) {
        reportInvalidPosition(chunk, problem);
        throw brelo::Exception(kInvalidPosition, brelo::String(U"The position is not the end of a whole chunk: ") + problem);
    }
    if (!isTopLevelChunkId(chunk->getChunkId())) {
        const std::string idUtf8 = idText(chunk->getChunkId()).toUtf8();
        reportInvalidPosition(chunk, brelo::StringUtil::format(U"Adding unknown chunk: %s", idUtf8.c_str()));
    }
}

void VectorFile::writeUndoCacheChunkDirect(UndoCacheChunk* chunk, std::function<void(UndoCacheChunk*)> writer) {
    VectorFileStream& file = requireStream();
    truncateNowPosition();
    writer(chunk);
    file.flush();
    notifyChunkAdded(chunk, true);
}

void VectorFile::addUndoCacheChunkDirect(UndoCacheChunk* chunk) {
    writeUndoCacheChunkDirect(chunk, [this](UndoCacheChunk* record) { record->serializeDirect(requireStream()); });
}

void VectorFile::addUndoCacheChunkDirect(UndoCacheChunk* chunk, const brelo::PlainImageInner<true>& image) {
    writeUndoCacheChunkDirect(chunk, [this, &image](UndoCacheChunk* record) { record->serializeDirect(requireStream(), image); });
}

void VectorFile::addUndoCacheChunkDirect(UndoCacheChunk* chunk, brelo::InputStream& imageData) {
    writeUndoCacheChunkDirect(chunk,
                              [this, &imageData](UndoCacheChunk* record) { record->serializeDirect(requireStream(), imageData); });
}

bool VectorFile::canKeepFormerChunks(bool, int32_t, int32_t, int64_t) {
    return true;
}

bool VectorFile::isLatterChunksNeedTruncated(bool, int32_t, int64_t, int32_t*) {
    return false;
}

}  // namespace veskpaint

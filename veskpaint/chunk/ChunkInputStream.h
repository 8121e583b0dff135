#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "brelo/stream/DataInputStream.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/Encrypted.h"

namespace veskpaint {

class ChunkFactory;
class EncryptionFunction;

// Reads chunks with a stack of open chunks ("frames"): every read is bounded by the
// innermost frame, by every enclosing one and by an overall limit, so a record never reads
// into its neighbour; closing a frame skips what the record left unread.
class ChunkInputStream : public brelo::FilterInputStream {
public:
    static constexpr uint64_t kNotEnoughData = 0xce00000100000000ULL;
    static constexpr int64_t kUnlimited = 0x7FFFFFFFFFFFFFFFLL;

    ChunkInputStream(brelo::DataInputStream* in, int64_t limit, bool closeIn);
    ChunkInputStream(brelo::InputStream* in, int64_t limit, bool closeIn);
    ChunkInputStream(brelo::InputStream* in, bool closeIn);
    ChunkInputStream(brelo::InputStream* in, int64_t limit);
    ~ChunkInputStream() override;

    int32_t startChunk();
    void endChunk();
    bool canRead(int64_t n) const { return n >= 0 && n <= headroom; }
    virtual std::vector<uint8_t> readRemainingBytes();
    int32_t getOpenChunkCount() const { return static_cast<int32_t>(openFrames.size()); }
    int64_t getConsumedTotal() const { return consumedTotal; }

    using brelo::FilterInputStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int64_t skip(int64_t count) override;
    int32_t position() override;
    void close() override;
    bool isDeleteInputStream() const override;
    void setDeleteInputStream(bool value) override;
    bool isCloseInputStream() const override;
    void setCloseInputStream(bool value) override;

    bool readBoolean();
    uint8_t readByte();
    int16_t readShort();
    int32_t readInt();
    int32_t readColorValue();
    int64_t readLong();
    float readFloat();
    double readDouble();
    double readTime();
    brelo::Color readColor();
    brelo::Vector readVector();
    int32_t readBinaryLength();
    Binary readBinary();
    brelo::String readString();
    brelo::String readUTF();

    void readShortArray(std::vector<int16_t>& values);
    void readIntegerArray(std::vector<int32_t>& values);
    void readLongArray(std::vector<int64_t>& values);
    void readFloatArray(std::vector<float>& values);
    void readDoubleArray(std::vector<double>& values);
    void readVectorArray(std::vector<brelo::Vector>& values);
    void readStringArray(std::vector<brelo::String>& values);

    bool readBooleanWithDefault(bool value) { return canRead(1) ? readBoolean() : value; }
    int16_t readShortWithDefault(int16_t value) { return canRead(2) ? readShort() : value; }
    int32_t readIntWithDefault(int32_t value = 0) { return canRead(4) ? readInt() : value; }
    int64_t readLongWithDefault(int64_t value) { return canRead(8) ? readLong() : value; }
    double readDoubleWithDefault(double value) { return canRead(8) ? readDouble() : value; }
    float readFloatWithDefault(float value) { return canRead(4) ? readFloat() : value; }
    brelo::String readStringWithDefault(const brelo::String& value) { return canRead(2) ? readString() : value; }
    brelo::Color readColorWithDefault(const brelo::Color& value) { return canRead(4) ? readColor() : value; }
    brelo::Vector readVectorWithDefault(const brelo::Vector& value) { return canRead(8) ? readVector() : value; }
    void skipByte();
    void skipShort();
    void skipInt();
    void skipOneFloat();
    void skipColor();
    void skipString();
    void skipSubChunks();
    void skipBinary();

    Encrypted<brelo::String> readEncryptedStringWithDefault(const brelo::String& value, const EncryptionFunction* opener);
    Encrypted<double> readEncryptedTimeWithDefault(const double& value, const EncryptionFunction* opener);

    template <typename T, typename... Args>
    std::vector<std::unique_ptr<T>> readSubChunks(std::initializer_list<int32_t> allowedIds = {}, Args... args) {
        std::vector<std::unique_ptr<T>> list;
        if (!canRead(4)) {
            return list;
        }
        const int32_t count = readIntWithDefault(0);
        for (int32_t i = 0; i < count; ++i) {
            auto element = std::make_unique<T>(args...);
            if (readElement(*element, allowedIds)) {
                list.push_back(std::move(element));
            }
        }
        return list;
    }

    template <typename T, typename... Args>
    std::unique_ptr<T> readSubChunkOneWithDefault(std::initializer_list<int32_t> allowedIds = {}, Args... args) {
        auto element = std::make_unique<T>(args...);
        if (canRead(4)) {
            readFirstElement(*element, allowedIds);
        }
        return element;
    }

    template <typename T, typename... Args>
    std::unique_ptr<T> readSubChunkOne(std::initializer_list<int32_t> allowedIds = {}, Args... args) {
        if (!canRead(4)) {
            return nullptr;
        }
        auto element = std::make_unique<T>(args...);
        if (!readFirstElement(*element, allowedIds)) {
            return nullptr;
        }
        return element;
    }

    // The same for a record that is kept shared: object and count in one allocation.
    template <typename T, typename... Args>
    std::shared_ptr<T> readSharedSubChunkOne(std::initializer_list<int32_t> allowedIds = {}, Args... args) {
        if (!canRead(4)) {
            return nullptr;
        }
        auto element = std::make_shared<T>(args...);
        if (!readFirstElement(*element, allowedIds)) {
            return nullptr;
        }
        return element;
    }

    template <typename T, typename... Args>
    std::vector<std::unique_ptr<T>> readSubChunksWithDefault(int32_t count, std::initializer_list<int32_t> allowedIds = {},
                                                             Args... args) {
        std::vector<std::unique_ptr<T>> list;
        if (!canRead(4)) {
            for (int32_t i = 0; i < count; ++i) {
                list.push_back(std::make_unique<T>(args...));
            }
            return list;
        }
        const int32_t stored = readIntWithDefault(0);
        const int32_t total = stored > count ? stored : count;
        for (int32_t i = 0; i < total; ++i) {
            auto element = std::make_unique<T>(args...);
            if (i >= stored) {
                list.push_back(std::move(element));
                continue;
            }
            if (readElementIf(*element, allowedIds, i < count) && i < count) {
                list.push_back(std::move(element));
            }
        }
        return list;
    }

    template <typename T>
    Encrypted<std::vector<std::unique_ptr<T>>> readEncryptedChunk(const EncryptionFunction* opener,
                                                                   std::initializer_list<int32_t> allowedIds = {}) {
        return readEncrypted(Encrypted<std::vector<std::unique_ptr<T>>>(), opener, [allowedIds](ChunkInputStream& opened) {
            return opened.template readSubChunks<T>(allowedIds);
        });
    }

    // A list of mixed record classes: each stored record is created by the factory.
    std::vector<std::unique_ptr<Chunk>> readSubChunksWithFactory(const ChunkFactory& factory);

private:
    struct Frame {
        int32_t chunkId;
        int64_t length;
        int64_t consumed;
    };

    // Every value read counts against each frame: when all frames hold the bytes, each takes
    // them whole and the headroom shrinks by as many.
    void advance(int64_t n) {
        if (n >= 0 && n <= headroom) {
            for (Frame& frame : openFrames) {
                frame.consumed += n;
            }
            consumedTotal += n;
            headroom -= n;
            return;
        }
        advanceClamped(n);
    }
    // Beyond the headroom each frame takes at most its rest, and the frames inside it no more.
    void advanceClamped(int64_t n);
    void refreshHeadroom();
    void require(int64_t n, const char32_t* operation) const {
        if (!canRead(n)) {
            throwNotEnough(n, operation);
        }
    }
    [[noreturn]] static void throwNotEnough(int64_t n, const char32_t* operation);
    // One value of n stored bytes: checked against the frames first, counted after.
    template <typename Read>
    auto readChecked(int64_t n, const char32_t* operation, Read read) {
        require(n, operation);
        auto value = read();
        advance(n);
        return value;
    }
    // A counted array of fixed-size values; a missing count leaves values as they are.
    template <typename T, typename ReadOne>
    void readArray(std::vector<T>& values, int64_t size, const char32_t* operation, ReadOne readOne) {
        if (!canRead(4)) {
            return;
        }
        const int32_t count = dataStream->readInt();
        advance(4);
        for (int32_t i = 0; i < count; ++i) {
            values.push_back(readChecked(size, operation, readOne));
        }
    }
    brelo::Vector readVectorUnchecked();
    // Reads count bytes that the frames allow; allocates only as the data really arrives.
    std::unique_ptr<uint8_t[]> readBlock(int64_t count);
    // Reads count bytes, growing the buffer only as they really arrive.
    std::vector<uint8_t> readGrowing(int64_t count);
    bool readElement(Chunk& element, std::initializer_list<int32_t> allowedIds) {
        return readElementIf(element, allowedIds, true);
    }
    // Opens the next stored sub-chunk and reads it into element when it is accepted and
    // wanted; true when it was accepted.
    bool readElementIf(Chunk& element, std::initializer_list<int32_t> allowedIds, bool wanted);
    bool readFirstElement(Chunk& element, std::initializer_list<int32_t> allowedIds);
    // Keeps result (the default) when the sealed bytes are missing or cannot be opened; the
    // opened plain bytes are wiped whatever readPlain does.
    template <typename T, typename ReadPlain>
    Encrypted<T> readEncrypted(Encrypted<T> result, const EncryptionFunction* opener, ReadPlain readPlain) {
        if (!canRead(4)) {
            return result;
        }
        result.sealed = readBinary();
        Binary plain = openSealed(result.sealed, opener);
        if (!plain.hasData()) {
            return result;
        }
        struct WipePlain {
            Binary& bytes;
            ~WipePlain() { bytes.wipe(); }
        } wipe{plain};
        result.value = readPlain(*openPlainStream(plain));
        result.needsSeal = false;
        return result;
    }
    static Binary openSealed(const Binary& sealed, const EncryptionFunction* opener);
    static std::unique_ptr<ChunkInputStream> openPlainStream(const Binary& plain);

    brelo::DataInputStream* dataStream = nullptr;
    std::unique_ptr<brelo::DataInputStream> ownedDataStream;
    std::vector<Frame> openFrames;
    int64_t limit = kUnlimited;
    int64_t consumedTotal = 0;
    // The fewest bytes the overall limit or any open frame still allows (negative when one
    // is overrun), kept with every change, so that a check compares once instead of walking
    // the frames for each value.
    int64_t headroom = kUnlimited;
};

}  // namespace veskpaint

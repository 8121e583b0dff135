#include "veskpaint/chunk/ChunkInputStream.h"

#include <algorithm>
#include <cstring>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/EncryptionFunction.h"

namespace veskpaint {

namespace {

constexpr uint64_t kMalformedInput = 0x2001001100000000ULL;
// A block is allocated in full only when the source says its bytes are there; otherwise
// it grows from this size as they arrive, so a forged length cannot make a large allocation.
constexpr int64_t kFirstBlockStep = 4096;

[[noreturn]] void throwMalformed(uint64_t detail, const char32_t* text) {
    throw brelo::Exception(kMalformedInput | detail, brelo::String(text));
}

bool isContinuationByte(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

ChunkInputStream::ChunkInputStream(brelo::DataInputStream* in, int64_t limit, bool closeIn)
    : brelo::FilterInputStream(in, closeIn), dataStream(in), limit(limit), headroom(limit) {}

ChunkInputStream::ChunkInputStream(brelo::InputStream* in, int64_t limit, bool closeIn)
    : brelo::FilterInputStream(nullptr, false),
      ownedDataStream(std::make_unique<brelo::DataInputStream>(in, closeIn)),
      limit(limit),
      headroom(limit) {
    dataStream = ownedDataStream.get();
    setInputStream(dataStream, false);
}

ChunkInputStream::ChunkInputStream(brelo::InputStream* in, bool closeIn) : ChunkInputStream(in, kUnlimited, closeIn) {}

ChunkInputStream::ChunkInputStream(brelo::InputStream* in, int64_t limit)
    : brelo::FilterInputStream(nullptr, false),
      ownedDataStream(std::make_unique<brelo::DataInputStream>(in)),
      limit(limit),
      headroom(limit) {
    dataStream = ownedDataStream.get();
    setInputStream(dataStream, false);
}

ChunkInputStream::~ChunkInputStream() {
    if (ownedDataStream) {
        // The filter part only borrows the owned data stream.
        setInputStream(nullptr, false);
        ownedDataStream.reset();
    }
}

bool ChunkInputStream::isDeleteInputStream() const {
    return ownedDataStream ? ownedDataStream->isDeleteInputStream() : brelo::FilterInputStream::isDeleteInputStream();
}

void ChunkInputStream::setDeleteInputStream(bool value) {
    if (ownedDataStream) {
        ownedDataStream->setDeleteInputStream(value);
    } else {
        brelo::FilterInputStream::setDeleteInputStream(value);
    }
}

bool ChunkInputStream::isCloseInputStream() const {
    return ownedDataStream ? ownedDataStream->isCloseInputStream() : brelo::FilterInputStream::isCloseInputStream();
}

void ChunkInputStream::setCloseInputStream(bool value) {
    if (ownedDataStream) {
        ownedDataStream->setCloseInputStream(value);
    } else {
        brelo::FilterInputStream::setCloseInputStream(value);
    }
}

void ChunkInputStream::close() {
    if (ownedDataStream) {
        ownedDataStream->close();
        setInputStream(nullptr, false);
        return;
    }
    brelo::FilterInputStream::close();
}

void ChunkInputStream::throwNotEnough(int64_t n, const char32_t* operation) {
    brelo::String message = U"Can't read data for ";
    message += brelo::String::fromInt64(n);
    message += U"byte at ChunkInputStream::";
    message += operation;
    message += U"()";
    throw brelo::Exception(kNotEnoughData, message);
}

int32_t ChunkInputStream::startChunk() {
    const int32_t id = dataStream->readInt();
    advance(4);
    const int32_t length = dataStream->readInt();
    advance(4);
    openFrames.push_back(Frame{id, static_cast<int64_t>(length), 0});
    headroom = std::min<int64_t>(headroom, length);
    return id;
}

void ChunkInputStream::endChunk() {
    if (openFrames.empty()) {
        return;
    }
    const Frame frame = openFrames.back();
    openFrames.pop_back();
    refreshHeadroom();
    if (frame.consumed < frame.length) {
        const int64_t rest = frame.length - frame.consumed;
        dataStream->skipBytes(rest);
        advance(rest);
    }
    dataStream->readInt();
    advance(4);
}

void ChunkInputStream::advanceClamped(int64_t n) {
    for (Frame& frame : openFrames) {
        const int64_t remainder = frame.length - frame.consumed;
        if (n > remainder) {
            n = remainder > 0 ? remainder : 0;
        }
        frame.consumed += n;
    }
    consumedTotal += n;
    refreshHeadroom();
}

void ChunkInputStream::refreshHeadroom() {
    int64_t room = limit - consumedTotal;
    for (const Frame& frame : openFrames) {
        room = std::min(room, frame.length - frame.consumed);
    }
    headroom = room;
}

int32_t ChunkInputStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    require(length, U"read");
    const int32_t count = dataStream->read(buffer, offset, length);
    advance(length);
    return count;
}

int64_t ChunkInputStream::skip(int64_t count) {
    const int64_t skipped = dataStream->skip(count);
    if (skipped > 0) {
        advance(skipped);
    }
    return skipped;
}

int32_t ChunkInputStream::position() {
    return dataStream->position();
}

bool ChunkInputStream::readBoolean() {
    return readChecked(1, U"readBoolean", [this] { return dataStream->readBoolean(); });
}

uint8_t ChunkInputStream::readByte() {
    return static_cast<uint8_t>(readChecked(1, U"readByte", [this] { return dataStream->readByte(); }));
}

int16_t ChunkInputStream::readShort() {
    return readChecked(2, U"readShort", [this] { return dataStream->readShort(); });
}

int32_t ChunkInputStream::readInt() {
    return readChecked(4, U"readInt", [this] { return dataStream->readInt(); });
}

int32_t ChunkInputStream::readColorValue() {
    return readChecked(4, U"readColorValue", [this] { return dataStream->readInt(); });
}

int64_t ChunkInputStream::readLong() {
    return readChecked(8, U"readLong", [this] { return dataStream->readLong(); });
}

float ChunkInputStream::readFloat() {
    return readChecked(4, U"readFloat", [this] { return dataStream->readFloat(); });
}

double ChunkInputStream::readDouble() {
    return readChecked(8, U"readDouble", [this] { return dataStream->readDouble(); });
}

double ChunkInputStream::readTime() {
    return readChecked(8, U"readTime", [this] { return dataStream->readDouble(); });
}

brelo::Color ChunkInputStream::readColor() {
    return readChecked(4, U"readColor", [this] {
        uint8_t bytes[4];
        dataStream->readFully(bytes, 0, 4);
        return brelo::Color(bytes[0], bytes[1], bytes[2], bytes[3]);
    });
}

brelo::Vector ChunkInputStream::readVector() {
    return readChecked(8, U"readVector", [this] { return readVectorUnchecked(); });
}

brelo::Vector ChunkInputStream::readVectorUnchecked() {
    const float x = dataStream->readFloat();
    const float y = dataStream->readFloat();
    return brelo::Vector(x, y);
}

int32_t ChunkInputStream::readBinaryLength() {
    return readChecked(4, U"readBinaryLength", [this] { return dataStream->readInt(); });
}

std::vector<uint8_t> ChunkInputStream::readGrowing(int64_t count) {
    // The source cannot vouch for the bytes: the block grows geometrically as they arrive,
    // so memory stays within twice what really came.
    std::vector<uint8_t> bytes;
    int64_t step = std::max<int64_t>(dataStream->available(), kFirstBlockStep);
    while (static_cast<int64_t>(bytes.size()) < count) {
        step = std::min<int64_t>(step, count - static_cast<int64_t>(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(step));
        dataStream->readFully(bytes.data(), static_cast<int32_t>(at), static_cast<int32_t>(step));
        advance(step);
        step = static_cast<int64_t>(bytes.size());
    }
    return bytes;
}

std::unique_ptr<uint8_t[]> ChunkInputStream::readBlock(int64_t count) {
    const int64_t available = dataStream->available();
    if (available >= count) {
        auto bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(count));
        dataStream->readFully(bytes.get(), 0, static_cast<int32_t>(count));
        advance(count);
        return bytes;
    }
    const std::vector<uint8_t> grown = readGrowing(count);
    auto bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(count));
    std::memcpy(bytes.get(), grown.data(), static_cast<size_t>(count));
    return bytes;
}

Binary ChunkInputStream::readBinary() {
    const int32_t length = readBinaryLength();
    if (length <= 0) {
        return Binary(nullptr, length);
    }
    require(length, U"readBinary");
    return Binary(readBlock(length), length);
}

brelo::String ChunkInputStream::readString() {
    require(2, U"readString");
    return readUTF();
}

brelo::String ChunkInputStream::readUTF() {
    const int32_t n = dataStream->readUnsignedShort();
    advance(2);
    if (!canRead(n)) {
        brelo::String message = U"Can't read the string data for ";
        message += brelo::String::fromInt(n);
        message += U" byte at ChunkInputStream::readString()";
        throw brelo::Exception(kNotEnoughData, message);
    }
    if (n == 0) {
        return brelo::String();
    }
    uint8_t small[256];
    std::unique_ptr<uint8_t[]> large;
    uint8_t* bytes = small;
    if (n > static_cast<int32_t>(sizeof small)) {
        large = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
        bytes = large.get();
    }
    dataStream->readFully(bytes, 0, n);
    advance(n);
    // Plain ASCII, the usual stored text, widens in one pass without the group checks.
    uint8_t highBits = 0;
    for (int32_t k = 0; k < n; ++k) {
        highBits |= bytes[k];
    }
    if (highBits < 0x80) {
        return brelo::String(bytes, bytes + n);
    }
    brelo::String text;
    text.reserve(static_cast<size_t>(n));
    bool surrogates = false;
    int32_t i = 0;
    while (i < n) {
        const uint8_t first = bytes[i];
        char32_t unit;
        if (first < 0x80) {
            unit = first;
            i += 1;
        } else if ((first & 0xE0) == 0xC0) {
            if (i + 1 >= n) {
                throwMalformed(0, U"Malformed input: partial character of 2bytes pattern at end on ChunkInputStream::readUTF");
            }
            const uint8_t second = bytes[i + 1];
            if (!isContinuationByte(second)) {
                throwMalformed(second, U"Malformed input: illegal character of 2bytes pattern on ChunkInputStream::readUTF");
            }
            unit = static_cast<char32_t>(((first & 0x1F) << 6) | (second & 0x3F));
            i += 2;
        } else if ((first & 0xF0) == 0xE0) {
            if (i + 2 >= n) {
                throwMalformed(0, U"Malformed input: partial character of 3bytes patten at end on ChunkInputStream::readUTF");
            }
            const uint8_t second = bytes[i + 1];
            const uint8_t third = bytes[i + 2];
            if (!isContinuationByte(second) || !isContinuationByte(third)) {
                throwMalformed((static_cast<uint64_t>(second) << 8) | third,
                               U"Malformed input: illegal character of 3bytes pattern on ChunkInputStream::readUTF");
            }
            unit = static_cast<char32_t>(((first & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
            surrogates = surrogates || (unit >= 0xD800 && unit <= 0xDFFF);
            i += 3;
        } else {
            throwMalformed(first, U"Malformed input: illegal character on ChunkInputStream::readUTF");
        }
        text.push_back(unit);
    }
    if (!surrogates) {
        return text;
    }
    // Pairs become one code point, a lone surrogate U+FFFD.
    std::u16string units(text.begin(), text.end());
    return brelo::String(units);
}

void ChunkInputStream::readShortArray(std::vector<int16_t>& values) {
    readArray(values, 2, U"readShortArray", [this] { return dataStream->readShort(); });
}

void ChunkInputStream::readIntegerArray(std::vector<int32_t>& values) {
    readArray(values, 4, U"readIntegerArray", [this] { return dataStream->readInt(); });
}

void ChunkInputStream::readLongArray(std::vector<int64_t>& values) {
    readArray(values, 8, U"readLongArray", [this] { return dataStream->readLong(); });
}

void ChunkInputStream::readFloatArray(std::vector<float>& values) {
    readArray(values, 4, U"readFloatArray", [this] { return dataStream->readFloat(); });
}

void ChunkInputStream::readDoubleArray(std::vector<double>& values) {
    readArray(values, 8, U"readDoubleArray", [this] { return dataStream->readDouble(); });
}

void ChunkInputStream::readVectorArray(std::vector<brelo::Vector>& values) {
    readArray(values, 8, U"readVectorArray", [this] { return readVectorUnchecked(); });
}

void ChunkInputStream::readStringArray(std::vector<brelo::String>& values) {
    if (!canRead(4)) {
        return;
    }
    const int32_t count = dataStream->readInt();
    advance(4);
    for (int32_t i = 0; i < count; ++i) {
        require(2, U"readStringArray");
        values.push_back(readUTF());
    }
}

void ChunkInputStream::skipByte() {
    if (canRead(1)) {
        readByte();
    }
}

void ChunkInputStream::skipShort() {
    if (canRead(2)) {
        readShort();
    }
}

void ChunkInputStream::skipInt() {
    if (canRead(4)) {
        readInt();
    }
}

void ChunkInputStream::skipOneFloat() {
    if (canRead(4)) {
        readFloat();
    }
}

void ChunkInputStream::skipColor() {
    if (canRead(4)) {
        readColor();
    }
}

void ChunkInputStream::skipString() {
    if (canRead(2)) {
        readString();
    }
}

void ChunkInputStream::skipSubChunks() {
    if (!canRead(4)) {
        return;
    }
    const int32_t count = readIntWithDefault(0);
    for (int32_t i = 0; i < count; ++i) {
        startChunk();
        endChunk();
    }
}

void ChunkInputStream::skipBinary() {
    const int32_t length = readBinaryLength();
    if (length > 0) {
        const int64_t skipped = dataStream->skipBytes(length);
        advance(skipped);
    }
}

std::vector<uint8_t> ChunkInputStream::readRemainingBytes() {
    if (openFrames.empty()) {
        return {};
    }
    const int64_t remainder = openFrames.back().length - openFrames.back().consumed;
    if (remainder <= 0) {
        return {};
    }
    return readGrowing(remainder);
}

bool ChunkInputStream::readElementIf(Chunk& element, std::initializer_list<int32_t> allowedIds, bool wanted) {
    const int32_t id = startChunk();
    bool accepted = id == element.getChunkId();
    for (int32_t allowed : allowedIds) {
        accepted = accepted || id == allowed;
    }
    if (accepted && wanted) {
        element.setChunkId(id);
        element.deserialize(*this, ChunkReadStopPositionType::StopAtEnd);
    }
    endChunk();
    return accepted;
}

bool ChunkInputStream::readFirstElement(Chunk& element, std::initializer_list<int32_t> allowedIds) {
    const int32_t count = readIntWithDefault(0);
    bool read = false;
    for (int32_t i = 0; i < count; ++i) {
        if (i == 0) {
            read = readElementIf(element, allowedIds, true);
        } else {
            startChunk();
            endChunk();
        }
    }
    return read;
}

std::vector<std::unique_ptr<Chunk>> ChunkInputStream::readSubChunksWithFactory(const ChunkFactory& factory) {
    std::vector<std::unique_ptr<Chunk>> list;
    const int32_t count = readIntWithDefault(0);
    for (int32_t i = 0; i < count; ++i) {
        if (!canRead(4)) {
            break;
        }
        const int32_t id = startChunk();
        std::unique_ptr<Chunk> record = factory.createChunk(id);
        if (record && record->getChunkId() == id) {
            record->deserialize(*this, ChunkReadStopPositionType::StopAtEnd);
            list.push_back(std::move(record));
        }
        endChunk();
    }
    return list;
}

Binary ChunkInputStream::openSealed(const Binary& sealed, const EncryptionFunction* opener) {
    if (opener == nullptr) {
        return Binary();
    }
    return opener->apply(sealed);
}

std::unique_ptr<ChunkInputStream> ChunkInputStream::openPlainStream(const Binary& plain) {
    return std::make_unique<ChunkInputStream>(new brelo::ByteArrayInputStream(plain.data.get(), plain.length), kUnlimited);
}

Encrypted<brelo::String> ChunkInputStream::readEncryptedStringWithDefault(const brelo::String& value,
                                                                         const EncryptionFunction* opener) {
    return readEncrypted(Encrypted<brelo::String>(value, Binary(), true), opener,
                         [](ChunkInputStream& opened) { return opened.readString(); });
}

Encrypted<double> ChunkInputStream::readEncryptedTimeWithDefault(const double& value, const EncryptionFunction* opener) {
    return readEncrypted(Encrypted<double>(value, Binary(), true), opener,
                         [](ChunkInputStream& opened) { return opened.readTime(); });
}

}  // namespace veskpaint

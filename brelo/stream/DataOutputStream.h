#pragma once

#include <cstring>

#include "brelo/engine/String.h"
#include "brelo/stream/FilterOutputStream.h"

namespace brelo {

// Big-endian values and modified UTF-8 texts with a 16-bit byte count: the value layer
// under every stored format, so every byte here is part of stored files. Over an in-memory
// target the values go straight into its window; the target's length is always current.
class DataOutputStream : public FilterOutputStream {
public:
    static constexpr int32_t kMaxUtfBytes = 65535;

    DataOutputStream(OutputStream* target, bool closeOut);
    explicit DataOutputStream(std::unique_ptr<OutputStream> target);

    using FilterOutputStream::write;
    void write(int32_t b) override;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    // Inline: stored records are mostly runs of these.
    void writeShort(int32_t v) { writeBlock(bigEndian(static_cast<uint16_t>(v))); }
    void writeInt(int32_t v) { writeBlock(bigEndian(static_cast<uint32_t>(v))); }
    void writeLong(int64_t v) { writeBlock(bigEndian(static_cast<uint64_t>(v))); }
    void writeFloat(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        writeInt(static_cast<int32_t>(bits));
    }
    void writeDouble(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        writeLong(static_cast<int64_t>(bits));
    }
    int32_t writeUTF(const String& text);
    void writeBoolean(bool v) { write(v ? 1 : 0); }
    void writeByte(int32_t v) { write(v); }

    int32_t getWritten() const { return written; }

    static void writeShort(int32_t v, OutputStream& out);
    static void writeInt(int32_t v, OutputStream& out);
    static void writeLong(int64_t v, OutputStream& out);
    static void writeFloat(float v, OutputStream& out);
    static void writeDouble(double v, OutputStream& out);
    static int32_t writeUTF(const String& text, OutputStream& out);

private:
    template <typename T>
    struct Bytes {
        uint8_t data[sizeof(T)];
    };
    static Bytes<uint16_t> bigEndian(uint16_t value) {
        Bytes<uint16_t> bytes;
        const uint16_t swapped = __builtin_bswap16(value);
        std::memcpy(bytes.data, &swapped, sizeof swapped);
        return bytes;
    }
    static Bytes<uint32_t> bigEndian(uint32_t value) {
        Bytes<uint32_t> bytes;
        const uint32_t swapped = __builtin_bswap32(value);
        std::memcpy(bytes.data, &swapped, sizeof swapped);
        return bytes;
    }
    static Bytes<uint64_t> bigEndian(uint64_t value) {
        Bytes<uint64_t> bytes;
        const uint64_t swapped = __builtin_bswap64(value);
        std::memcpy(bytes.data, &swapped, sizeof swapped);
        return bytes;
    }

    template <typename B>
    void writeBlock(const B& bytes) {
        constexpr auto size = static_cast<int32_t>(sizeof bytes.data);
        OutputWindow& window = *directWindow;
        if (window.end - window.cursor >= size) {
            std::memcpy(window.cursor, bytes.data, sizeof bytes.data);
            window.cursor += size;
        } else {
            target().write(bytes.data, 0, size);
        }
        written += size;
    }

    int32_t written = 0;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "brelo/psd/PsdCodec.h"

namespace brelo::psdtest {

// Big-endian bytes for hand-made files and a sink that collects what the writer emits.
struct Bytes {
    std::vector<uint8_t> data;

    Bytes& u8(uint32_t value) {
        data.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Bytes& u16(uint32_t value) { return u8(value >> 8).u8(value); }
    Bytes& u32(uint32_t value) { return u16(value >> 16).u16(value); }
    Bytes& u64(uint64_t value) { return u32(static_cast<uint32_t>(value >> 32)).u32(static_cast<uint32_t>(value)); }
    Bytes& text(const std::string& value) {
        data.insert(data.end(), value.begin(), value.end());
        return *this;
    }
    Bytes& bytes(const std::vector<uint8_t>& value) {
        data.insert(data.end(), value.begin(), value.end());
        return *this;
    }
    Bytes& zeros(size_t count) {
        data.insert(data.end(), count, 0);
        return *this;
    }
    size_t size() const { return data.size(); }
    void putU32At(size_t offset, uint32_t value) { PsdCodec::putU32(data.data() + offset, value); }
};

struct MemorySink {
    std::vector<uint8_t> bytes;
    // Accepts this many more bytes; afterwards every write returns 0, like a full disk.
    size_t room = SIZE_MAX;
    PsdWriteSink sink{this, &MemorySink::write};

    static size_t write(const void* data, size_t length, void* context) {
        auto* self = static_cast<MemorySink*>(context);
        const size_t taken = length < self->room ? length : self->room;
        const auto* begin = static_cast<const uint8_t*>(data);
        self->bytes.insert(self->bytes.end(), begin, begin + taken);
        self->room -= taken;
        return taken;
    }
};

// A header of an 8-bit file: version, channels, height, width, colour mode.
inline Bytes header(uint32_t version, uint32_t channels, uint32_t height, uint32_t width, uint32_t colorMode,
                    uint32_t depth = 8) {
    Bytes b;
    b.text("8BPS").u16(version).zeros(6).u16(channels).u32(height).u32(width).u16(depth).u16(colorMode);
    return b;
}

// Owns a parsed document and the bytes it points into.
struct Parsed {
    std::vector<uint8_t> input;
    PsdDocument* document = PsdCodec::newDocument();
    PsdReadBuffer* buffer = nullptr;
    int32_t code = -1;

    explicit Parsed(std::vector<uint8_t> bytes) : input(std::move(bytes)) {
        buffer = PsdCodec::newReadBuffer(input.data(), input.size());
        code = PsdCodec::parseDocument(document, buffer);
    }
    ~Parsed() {
        PsdCodec::freeDocument(document);
        PsdCodec::freeReadBuffer(buffer);
    }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    std::vector<PsdLayerRecord*> layers() const {
        std::vector<PsdLayerRecord*> result;
        for (PsdListNode* node = document->layerAndMask->layers->first; node != nullptr; node = node->next) {
            result.push_back(static_cast<PsdLayerRecord*>(node->payload));
        }
        return result;
    }
};

}  // namespace brelo::psdtest

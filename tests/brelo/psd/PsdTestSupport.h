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

namespace brelo::psdtest {

struct ChannelSpec {
    int32_t id;
    std::vector<uint8_t> data;  // compression field included
};

struct LayerSpec {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<ChannelSpec> channels;
    std::string blendKey = "norm";
    uint8_t opacity = 255;
    uint8_t clipping = 0;
    uint8_t flags = 8;
    std::string name;
    std::vector<uint8_t> blocks;  // tagged blocks, complete
};

inline Bytes taggedBlock(const std::string& key, const std::vector<uint8_t>& data) {
    Bytes b;
    b.text("8BIM").text(key).u32(static_cast<uint32_t>(data.size())).bytes(data);
    return b;
}

inline Bytes layerRecord(const LayerSpec& layer, bool psb = false) {
    Bytes b;
    b.u32(layer.top).u32(layer.left).u32(layer.bottom).u32(layer.right);
    b.u16(static_cast<uint32_t>(layer.channels.size()));
    for (const ChannelSpec& channel : layer.channels) {
        b.u16(static_cast<uint32_t>(channel.id));
        if (psb) {
            b.u64(channel.data.size());
        } else {
            b.u32(static_cast<uint32_t>(channel.data.size()));
        }
    }
    b.text("8BIM").text(layer.blendKey).u8(layer.opacity).u8(layer.clipping).u8(layer.flags).u8(0);
    const size_t paddedName = (layer.name.size() + 4) / 4 * 4;
    b.u32(static_cast<uint32_t>(4 + 4 + paddedName + layer.blocks.size()));
    b.u32(0).u32(0);
    b.u8(static_cast<uint32_t>(layer.name.size())).text(layer.name).zeros(paddedName - 1 - layer.name.size());
    b.bytes(layer.blocks);
    return b;
}

// A whole file: header, no colour-mode data unless given, resources, layers, merged image.
inline std::vector<uint8_t> document(const Bytes& header, const std::vector<LayerSpec>& layers,
                                     const std::vector<uint8_t>& imageData, int32_t layerCount = INT32_MIN,
                                     const std::vector<uint8_t>& colorModeData = {}, bool psb = false) {
    Bytes b = header;
    b.u32(static_cast<uint32_t>(colorModeData.size())).bytes(colorModeData);
    b.u32(0);
    Bytes info;
    if (!layers.empty()) {
        info.u16(static_cast<uint32_t>(layerCount == INT32_MIN ? static_cast<int32_t>(layers.size()) : layerCount));
        for (const LayerSpec& layer : layers) {
            info.bytes(layerRecord(layer, psb).data);
        }
        for (const LayerSpec& layer : layers) {
            for (const ChannelSpec& channel : layer.channels) {
                info.bytes(channel.data);
            }
        }
        if (info.size() % 2 != 0) {
            info.u8(0);
        }
    }
    Bytes section;
    if (psb) {
        section.u64(info.size());
    } else {
        section.u32(static_cast<uint32_t>(info.size()));
    }
    section.bytes(info.data).u32(0);
    if (psb) {
        b.u64(section.size());
    } else {
        b.u32(static_cast<uint32_t>(section.size()));
    }
    b.bytes(section.data).bytes(imageData);
    return b.data;
}

}  // namespace brelo::psdtest

#pragma once

#include <cstdint>
#include <vector>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The key codes bound to one application command, in binding order. A key code holds the
// key in its low 16 bits and the modifiers above it.
class CommandKeybindSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e1c;
    static constexpr int32_t kNoCommand = -1;
    // The system modifier key sits in one of two bits, by the convention of the operating
    // system the code was made on.
    static constexpr int32_t kSystemModifierBit17 = 0x20000;
    static constexpr int32_t kSystemModifierBit20 = 0x100000;

    CommandKeybindSubChunk();
    explicit CommandKeybindSubChunk(int32_t commandId);
    CommandKeybindSubChunk(const CommandKeybindSubChunk& other) = default;
    CommandKeybindSubChunk& operator=(const CommandKeybindSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    // Empty: the bindings are never listed on one line.
    brelo::String toShortString() const override;

    void addKey(int32_t keyCode) { keySet.push_back(keyCode); }
    void convertSystemModifierToBit20();
    void convertSystemModifierToBit17();

    int32_t CommandId = kNoCommand;
    std::vector<int32_t> keySet;
};

}  // namespace veskpaint

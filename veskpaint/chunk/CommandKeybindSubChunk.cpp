#include "veskpaint/chunk/CommandKeybindSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

void moveModifierBit(std::vector<int32_t>& keyCodes, int32_t from, int32_t to) {
    for (int32_t& code : keyCodes) {
        if ((code & from) != 0) {
            code = (code & ~from) | to;
        }
    }
}

}  // namespace

CommandKeybindSubChunk::CommandKeybindSubChunk() : Chunk(kChunkId) {}

CommandKeybindSubChunk::CommandKeybindSubChunk(int32_t commandId) : Chunk(kChunkId), CommandId(commandId) {}

std::unique_ptr<Chunk> CommandKeybindSubChunk::clone() const {
    return std::make_unique<CommandKeybindSubChunk>(*this);
}

void CommandKeybindSubChunk::convertSystemModifierToBit20() {
    moveModifierBit(keySet, kSystemModifierBit17, kSystemModifierBit20);
}

void CommandKeybindSubChunk::convertSystemModifierToBit17() {
    moveModifierBit(keySet, kSystemModifierBit20, kSystemModifierBit17);
}

void CommandKeybindSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(CommandId);
    out.writeIntArray(keySet);
}

void CommandKeybindSubChunk::readClassSpecifics(ChunkInputStream& in) {
    CommandId = in.readIntWithDefault(kNoCommand);
    if (in.canRead(4)) {
        std::vector<int32_t> keys;
        in.readIntegerArray(keys);
        keySet = std::move(keys);
    }
}

brelo::String CommandKeybindSubChunk::toString() const {
    brelo::String text = brelo::String(U"CommandKeybind sub chunk(") + getChunkIdString() + U")\n";
    text += U"  CommandId: " + brelo::String::fromInt(CommandId) + U"\n";
    for (int32_t code : keySet) {
        text += U"  keySet: " + brelo::String::fromInt(code) + U"\n";
    }
    return text;
}

brelo::String CommandKeybindSubChunk::toShortString() const {
    return brelo::String();
}

}  // namespace veskpaint

#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"

#include <map>

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/CommandKeybindValidator.h"

namespace veskpaint {

CommandKeybindConfigurationSubChunk::CommandKeybindConfigurationSubChunk() : Chunk(kChunkId) {}

CommandKeybindConfigurationSubChunk::CommandKeybindConfigurationSubChunk(
    const CommandKeybindConfigurationSubChunk& other)
    : Chunk(other) {
    copyFrom(other);
}

CommandKeybindConfigurationSubChunk& CommandKeybindConfigurationSubChunk::operator=(
    const CommandKeybindConfigurationSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFrom(other);
    }
    return *this;
}

void CommandKeybindConfigurationSubChunk::copyFrom(const CommandKeybindConfigurationSubChunk& source) {
    Version = source.Version;
    OperationSystem = source.OperationSystem;
    BindingList copies;
    copies.reserve(source.bindings.size());
    for (const auto& binding : source.bindings) {
        copies.push_back(std::make_unique<CommandKeybindSubChunk>(*binding));
    }
    bindings = std::move(copies);
}

std::unique_ptr<Chunk> CommandKeybindConfigurationSubChunk::clone() const {
    return std::make_unique<CommandKeybindConfigurationSubChunk>(*this);
}

CommandKeybindConfigurationSubChunk::BindingList CommandKeybindConfigurationSubChunk::makeEmptyBindings() {
    BindingList list;
    list.reserve(kCommandCount);
    for (int32_t id = 0; id < kCommandCount; ++id) {
        list.push_back(std::make_unique<CommandKeybindSubChunk>(id));
    }
    return list;
}

void CommandKeybindConfigurationSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(Version);
    out.writeShort(OperationSystem);
    out.writeSubChunks(bindings);
}

void CommandKeybindConfigurationSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readShort();
    OperationSystem = in.readShort();
    BindingList stored = in.readSubChunks<CommandKeybindSubChunk>();
    if (stored.empty()) {
        return;
    }
    std::map<int32_t, std::unique_ptr<CommandKeybindSubChunk>> byCommand;
    for (auto& binding : stored) {
        const int32_t id = binding->CommandId;
        byCommand[id] = std::move(binding);
    }
    BindingList rebuilt = makeEmptyBindings();
    for (auto& [id, binding] : byCommand) {
        if (id >= 0 && id < kCommandCount) {
            rebuilt[static_cast<size_t>(id)] = std::move(binding);
        }
    }
    bindings = std::move(rebuilt);
}

void CommandKeybindConfigurationSubChunk::setOperationSystem(int16_t code) {
    const bool wasBit20 = usesBit20(OperationSystem);
    const bool isBit20 = usesBit20(code);
    if (wasBit20 && !isBit20) {
        for (auto& binding : bindings) {
            binding->convertSystemModifierToBit17();
        }
    } else if (!wasBit20 && isBit20) {
        for (auto& binding : bindings) {
            binding->convertSystemModifierToBit20();
        }
    }
    OperationSystem = code;
}

bool CommandKeybindConfigurationSubChunk::resetBindings(const std::vector<CommandKeyPair>& pairs) {
    BindingList rebuilt = makeEmptyBindings();
    for (const CommandKeyPair& pair : pairs) {
        if (pair.CommandId >= 0 && pair.CommandId < kCommandCount) {
            rebuilt[static_cast<size_t>(pair.CommandId)]->addKey(pair.KeyCode);
        }
    }
    bindings = std::move(rebuilt);
    const std::shared_ptr<const CommandKeybindValidator> validator = CommandKeybindValidator::getInstalled();
    return validator && validator->validateBindings(bindings);
}

brelo::String CommandKeybindConfigurationSubChunk::toString() const {
    brelo::String text = brelo::String(U"CommandKeybindConfiguration sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version: " + brelo::String::fromInt16(Version) + U"\n";
    text += U"  OperationSystem: " + brelo::String::fromInt16(OperationSystem) + U"\n";
    for (const auto& binding : bindings) {
        text += binding->toString();
    }
    return text;
}

brelo::String CommandKeybindConfigurationSubChunk::toShortString() const {
    return brelo::String();
}

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/CommandKeybindSubChunk.h"

namespace veskpaint {

// One key bound to one command, as the shortcut manager's default table lists them.
struct CommandKeyPair {
    int32_t CommandId = 0;
    int32_t KeyCode = 0;
};

// The user's keyboard shortcuts: either no bindings at all (never filled) or one binding
// record per command id, at the index of its id. The key codes follow the modifier
// convention of the operating system named by OperationSystem.
class CommandKeybindConfigurationSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e1b;
    static constexpr int16_t kCurrentVersion = 1;
    // Commands 0 to 118 can be bound.
    static constexpr int32_t kCommandCount = 119;
    // The code of this system; 2 shares its modifier convention.
    static constexpr int16_t kThisOperationSystem = 3;
    static constexpr int16_t kBit20OperationSystem = 2;

    using BindingList = std::vector<std::unique_ptr<CommandKeybindSubChunk>>;

    CommandKeybindConfigurationSubChunk();
    CommandKeybindConfigurationSubChunk(const CommandKeybindConfigurationSubChunk& other);
    CommandKeybindConfigurationSubChunk& operator=(const CommandKeybindConfigurationSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Stored bindings are put at the index of their command id, the last of one id winning;
    // ids outside the command range are dropped. A list without bindings changes nothing.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    // Empty: the bindings are never listed on one line.
    brelo::String toShortString() const override;

    // Moves the system modifier of every key code to the bit of the new system's convention.
    void setOperationSystem(int16_t code);
    // Rebuilds the full list from the pairs and returns the shortcut manager's verdict on it;
    // without an installed validator nothing vouches for the bindings and the verdict is false.
    bool resetBindings(const std::vector<CommandKeyPair>& pairs);

    int16_t Version = kCurrentVersion;
    int16_t OperationSystem = 0;
    BindingList bindings;

private:
    void copyFrom(const CommandKeybindConfigurationSubChunk& source);
    static BindingList makeEmptyBindings();
    static bool usesBit20(int16_t code) { return code == kBit20OperationSystem || code == kThisOperationSystem; }
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/SymmetryRulerSubChunk.h"

namespace veskpaint {

// One change of the canvas's symmetry ruler, with its settings after and before.
class ChangeSymmetryRulerChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000a00;

    using RulerList = std::vector<std::unique_ptr<SymmetryRulerSubChunk>>;

    ChangeSymmetryRulerChunk() : Chunk(kChunkId) {}
    ChangeSymmetryRulerChunk(const ChangeSymmetryRulerChunk& other);
    ChangeSymmetryRulerChunk& operator=(const ChangeSymmetryRulerChunk& other) = delete;
    ~ChangeSymmetryRulerChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ChangeSymmetryRulerChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return kChangeFlagModifyingArt | kChangeFlagUndoable; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    // Names the kind of change found by comparing the two rulers' parameters.
    brelo::String getOperationName() const override;

    virtual int16_t getVersion() const { return Version; }
    virtual uint8_t getCurrentTool() const { return CurrentTool; }
    virtual void setCurrentTool(int32_t tool) { CurrentTool = static_cast<uint8_t>(tool & 0xFF); }
    virtual SymmetryRulerSubChunk* getCurrentRuler() const { return CurrentRuler.empty() ? nullptr : CurrentRuler[0].get(); }
    virtual void setCurrentRuler(const SymmetryRulerSubChunk& ruler);
    virtual SymmetryRulerSubChunk* getPreviousRuler() const {
        return PreviousRuler.empty() ? nullptr : PreviousRuler[0].get();
    }
    virtual void setPreviousRuler(const SymmetryRulerSubChunk& ruler);

    int16_t Version = 1;
    uint8_t CurrentTool = 0;
    RulerList CurrentRuler;
    RulerList PreviousRuler;
};

}  // namespace veskpaint

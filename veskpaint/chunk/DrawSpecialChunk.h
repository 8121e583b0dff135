#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/image/Color.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/DrawInfoSubChunk.h"
#include "veskpaint/chunk/PendableDrawing.h"
#include "veskpaint/chunk/SimplePointSubChunk.h"
#include "veskpaint/chunk/SpecialParameterSubChunk.h"

namespace veskpaint {

// One stroke of the special tool: bare positions, the special mode's parameters, the random
// seed and the figure information.
class DrawSpecialChunk : public Chunk, public PendableDrawing {
public:
    static constexpr int32_t kChunkId = 0x02000c00;
    static constexpr int32_t kCurrentVersion = 2;
    static constexpr int32_t kFlagPending = 0x1;
    static constexpr int32_t kFlagDrawingModeMask = 0x1e;
    static constexpr int32_t kFlagLoop = 0x20;
    static constexpr int32_t kFlagStabilizedAfter = 0x40;
    static constexpr int32_t kSpecialTypeLiquify = 5;

    DrawSpecialChunk();
    DrawSpecialChunk(const DrawSpecialChunk& other);
    DrawSpecialChunk& operator=(const DrawSpecialChunk& other) = delete;
    ~DrawSpecialChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<DrawSpecialChunk>(*this); }
    double getOperationTime() const override { return EndTime != 0.0 ? EndTime : OperationTime; }
    void setOperationTime(double time) override { EndTime = time; }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override {
        return kChangeFlagModifyingArt | kChangeFlagUndoable | kChangeFlagModifyingLayerImage;
    }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    bool isPendingDrawing() const override {
        return SpecialParameter && SpecialParameter->SpecialType == kSpecialTypeLiquify;
    }
    bool isPendingDrawingEnd() const override { return (Flag & kFlagPending) != 0; }
    static bool canKeepAsTrailingChunk(const Chunk* chunk, int32_t* pendingTypeId);

    int32_t getDrawingMode() const { return (Flag & kFlagDrawingModeMask) >> 1; }
    SimplePointSubChunk* getPoint(int32_t index) const { return Points[static_cast<size_t>(index)].get(); }
    void addPoint(std::unique_ptr<SimplePointSubChunk> point) { Points.push_back(std::move(point)); }
    void setSpecialParameter(std::unique_ptr<SpecialParameterSubChunk> parameter) {
        SpecialParameter = std::move(parameter);
    }
    bool isPointCountValid() const;

    DrawInfoSubChunk& ensureDrawInfo();
    RulerSubChunk* getRuler() const { return DrawInfo ? DrawInfo->Ruler.get() : nullptr; }
    int32_t getRulerType() const { return DrawInfo ? DrawInfo->RulerType : RulerSubChunk::kRulerTypeOff; }
    SymmetryRulerSubChunk* getSymmetryRuler() const { return DrawInfo ? DrawInfo->SymmetryRuler.get() : nullptr; }
    SpeechBubbleInfo getSpeechBubbleInfo() const { return DrawInfo ? DrawInfo->SpeechBubble : SpeechBubbleInfo(); }
    ThinArrowInfo getThinArrowInfo() const { return DrawInfo ? DrawInfo->ThinArrow : ThinArrowInfo(); }
    brelo::Vector getBezierControl() const { return DrawInfo ? DrawInfo->BezierControl : brelo::Vector(); }
    void setRuler(std::unique_ptr<RulerSubChunk> ruler) { ensureDrawInfo().Ruler = std::move(ruler); }
    void setRulerType(int32_t type) { ensureDrawInfo().RulerType = type; }
    void setSymmetryRuler(std::unique_ptr<SymmetryRulerSubChunk> ruler) {
        ensureDrawInfo().SymmetryRuler = std::move(ruler);
    }
    void setSpeechBubbleInfo(const SpeechBubbleInfo& info) { ensureDrawInfo().SpeechBubble = info; }
    void setThinArrowInfo(const ThinArrowInfo& info) { ensureDrawInfo().ThinArrow = info; }
    void setBezierControl(const brelo::Vector& control) { ensureDrawInfo().BezierControl = control; }

    int32_t Version = kCurrentVersion;
    double EndTime = 0.0;
    std::unique_ptr<SpecialParameterSubChunk> SpecialParameter;
    brelo::Color Color{0, 0, 0, 255};
    std::vector<std::unique_ptr<SimplePointSubChunk>> Points;
    int32_t Flag = 0;
    std::vector<int32_t> LayerIdToApply;
    float CanvasAngle = 0.0f;
    int64_t RandomSeed = 0;
    std::unique_ptr<DrawInfoSubChunk> DrawInfo;
};

}  // namespace veskpaint

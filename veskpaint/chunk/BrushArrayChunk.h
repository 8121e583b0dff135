#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "brelo/io/File.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

class BrushArrayImportServices;
class BrushParameterSubChunk;

// The stored brushes of one brush kind (brush, eraser, smudge, blur): the built-in brushes with
// the user's settings, the user's own brushes, the recently used ones and the selection. The
// record does not know its kind; what depends on it takes the kind.
class BrushArrayChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000a00;
    static constexpr int32_t kCurrentVersion = 4;
    static constexpr int32_t kFirstCustomBrushId = 10000;
    static constexpr int32_t kMaxHistory = 4;
    static constexpr int32_t kFlagThicknessUnitPixel = 0x1;
    static constexpr float kThicknessUnitScale = 1000.0f;
    // Kinds and their files: "<Name>Parameter.dat", the second copy "<Name>Parameter0.dat".
    static constexpr int32_t kKindBrush = 0;
    static constexpr int32_t kKindEraser = 1;
    static constexpr int32_t kKindSmudge = 2;
    static constexpr int32_t kKindBlur = 3;
    static constexpr int32_t kKindCount = 4;
    static constexpr std::array<int32_t, kKindCount> kDefaultSelectedBrushIds{1, 3, 8, 3};
    static constexpr std::array<const char32_t*, kKindCount> kKindNames{U"Brush", U"Eraser", U"Smudge", U"Blur"};
    // Lists the selection came from.
    static constexpr uint8_t kSelectedFromBase = 0;
    static constexpr uint8_t kSelectedFromCustom = 1;
    static constexpr uint8_t kSelectedFromHistory = 2;

    BrushArrayChunk();
    BrushArrayChunk(const BrushArrayChunk& other);
    BrushArrayChunk& operator=(const BrushArrayChunk&) = delete;
    ~BrushArrayChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Missing trailing fields take their defaults; list elements of another kind are skipped.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    bool getIsThicknessUnitPixel() const { return (ArrayFlags & kFlagThicknessUnitPixel) != 0; }
    // Converts every brush of the array to the unit; nothing when it is the unit already.
    void setIsThicknessUnitPixel(bool pixel);
    void addHistory(int32_t brushId);
    void setBaseParameterArray(std::vector<std::unique_ptr<BrushParameterSubChunk>> list);
    // Stores a copy that never enters the history; null removes it.
    void setStandaloneParameter(const BrushParameterSubChunk* parameter);
    BrushParameterSubChunk* getStandaloneParameter() const { return StandaloneParameter.get(); }
    std::vector<std::unique_ptr<BrushParameterSubChunk>>& getCustomParameterArray() { return CustomParameterArray; }

    // Brings an array stored by an older version to the current version.
    void upgradeVersion(int32_t kind);
    // Merges an imported array of the same kind by the switches; the source is only read.
    void importBrushArray(int32_t kind, const BrushArrayChunk* source, bool importBase, bool importCustom,
                          const std::set<int32_t>& excludedPatternNos, BrushArrayImportServices* services = nullptr);

    static void convertParameterToPixel(BrushParameterSubChunk& parameter);
    static void convertParameterToRatio(BrushParameterSubChunk& parameter);
    struct PixelThickness {
        float thickness = 0.0f;
        float maxThickness = 0.0f;
        float particleSize = 0.0f;
        float frameShadowSize = 0.0f;
        float frameShadowDistance = 0.0f;
    };
    static PixelThickness convertThicknessValuesToPixel(bool smallBrush, float thickness, float maxThickness,
                                                        bool absoluteParticle, float particleSize, bool absoluteFrame,
                                                        float frameShadowSize, float frameShadowDistance);
    static float getThicknessUnitScale() { return kThicknessUnitScale; }

    // "BrushParameter.dat", or with the second copy's "0" before the extension.
    static brelo::String getFileName(int32_t kind, bool secondCopy);
    // The kind's array from its file, else from the second copy, which then becomes the file;
    // upgraded to the current version. Null when neither holds a whole record first.
    static std::unique_ptr<BrushArrayChunk> loadBrushArrayFile(const brelo::File& folder, int32_t kind);
    // The record as the first chunk of a file.
    static void writeBrushArrayFile(const brelo::File& file, const BrushArrayChunk& record);

    int32_t ChunkVersion = kCurrentVersion;
    int32_t SelectedBrushId = 0;
    int32_t MaxBrushId = kFirstCustomBrushId;
    int32_t LastSelectedUnlockedAndPreparedBrushId = -1;
    std::vector<std::unique_ptr<BrushParameterSubChunk>> BaseParameterArray;
    std::vector<std::unique_ptr<BrushParameterSubChunk>> CustomParameterArray;
    std::vector<int32_t> History;
    uint8_t LastSelectedArray = kSelectedFromBase;
    int32_t ArrayFlags = kFlagThicknessUnitPixel;

private:
    void readParameterList(ChunkInputStream& in, std::vector<std::unique_ptr<BrushParameterSubChunk>>& list,
                           int32_t thicknessType);
    void forEachParameter(void (*convert)(BrushParameterSubChunk&));
    void refill(BrushParameterSubChunk& parameter, int32_t brushId, int32_t kind, bool toPixel) const;
    void flagStep(int32_t kind);
    void eraserStep(BrushParameterSubChunk& parameter);
    static void aspectStep(BrushParameterSubChunk& parameter);

    std::unique_ptr<BrushParameterSubChunk> StandaloneParameter;
};

}  // namespace veskpaint

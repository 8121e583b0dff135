#pragma once

#include <cstdint>
#include <memory>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/MangaManuscriptShapeSubChunk.h"

namespace veskpaint {

// A manga manuscript page preset: the whole canvas size, the resolution and the page shape
// drawn over it. Every length is kept in both units, so a value entered in one unit reads
// back exactly in that unit.
class MangaManuscriptPresetSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e14;
    static constexpr int16_t kCurrentVersion = 1;
    // Bit of getFlag: the preset was stored from the user's edits.
    static constexpr int32_t kFlagEditedByUser = 1;

    MangaManuscriptPresetSubChunk();
    // The built-in presets; "Invalid unit type." for a unit other than millimetres or inches.
    MangaManuscriptPresetSubChunk(int32_t presetType, const brelo::Vector& size, float dpi, const brelo::Vector& finalSize,
                                  float bleedWidth, const brelo::Vector& innerFrameSize,
                                  const brelo::Vector& innerFrameOffset, int32_t flag, UnitType unit);
    MangaManuscriptPresetSubChunk(const MangaManuscriptPresetSubChunk& other);
    MangaManuscriptPresetSubChunk& operator=(const MangaManuscriptPresetSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // The preset type is required: a body too short for it fails. A read record always
    // has a shape.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Setters return the value in the other unit; a refused unit leaves the record unchanged.
    virtual float getManuscriptWidth(UnitType unit) const { return getLengthInUnit(manuscriptWidth, unit); }
    virtual float setManuscriptWidth(float value, UnitType unit) { return setLengthInUnit(manuscriptWidth, value, unit); }
    virtual float getManuscriptHeight(UnitType unit) const { return getLengthInUnit(manuscriptHeight, unit); }
    virtual float setManuscriptHeight(float value, UnitType unit) {
        return setLengthInUnit(manuscriptHeight, value, unit);
    }

    int16_t getVersion() const { return version; }
    int32_t getPresetType() const { return presetType; }
    void setPresetType(int32_t value) { presetType = value; }
    float getDpi() const { return dpi; }
    void setDpi(float value) { dpi = value; }
    int32_t getFlag() const { return flag; }
    void setFlag(int32_t value) { flag = value; }
    // Null only when a caller removed the shape.
    MangaManuscriptShapeSubChunk* getMangaManuscriptShape() const { return mangaManuscriptShape.get(); }
    void setMangaManuscriptShape(std::unique_ptr<MangaManuscriptShapeSubChunk> shape) {
        mangaManuscriptShape = std::move(shape);
    }
    const LengthPair& getManuscriptWidthPair() const { return manuscriptWidth; }
    const LengthPair& getManuscriptHeightPair() const { return manuscriptHeight; }

private:
    int16_t version = kCurrentVersion;
    int32_t presetType = 0;
    std::unique_ptr<MangaManuscriptShapeSubChunk> mangaManuscriptShape;
    LengthPair manuscriptWidth;
    LengthPair manuscriptHeight;
    float dpi = 0.0f;
    int32_t flag = 0;
};

}  // namespace veskpaint

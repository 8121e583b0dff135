#pragma once

#include <memory>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/MangaManuscriptShapeSubChunk.h"

namespace veskpaint {

// The manuscript-paper guides of a canvas: the current and the initial page shape. Both
// shapes are always present.
class MangaManuscriptSettingsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000602;
    static constexpr int32_t kFlagShow = 1;

    MangaManuscriptSettingsSubChunk();
    MangaManuscriptSettingsSubChunk(int32_t flags, std::unique_ptr<MangaManuscriptShapeSubChunk> shape);
    MangaManuscriptSettingsSubChunk(int32_t flags, const brelo::Vector& finalSize, float bleedWidth,
                                    const brelo::Vector& innerFrameSize, const brelo::Vector& innerFrameOffset,
                                    UnitType unit);
    MangaManuscriptSettingsSubChunk(const MangaManuscriptSettingsSubChunk& other);
    MangaManuscriptSettingsSubChunk& operator=(const MangaManuscriptSettingsSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void flipHorizontally();
    void flipVertically();
    void rotateByQuarterTurns(int32_t quarterTurns);

    MangaManuscriptShapeSubChunk& getMangaManuscriptShape() const { return *MangaManuscriptShape; }
    MangaManuscriptShapeSubChunk& getInitialMangaManuscriptShape() const { return *InitialMangaManuscriptShape; }

    int16_t Version = 1;
    int32_t IsShowMangaManuscript = 0;

private:
    std::unique_ptr<MangaManuscriptShapeSubChunk> MangaManuscriptShape;
    std::unique_ptr<MangaManuscriptShapeSubChunk> InitialMangaManuscriptShape;
};

}  // namespace veskpaint

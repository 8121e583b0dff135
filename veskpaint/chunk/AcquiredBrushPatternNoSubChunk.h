#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One brush pattern the user obtained from the online pattern service, and when.
class AcquiredBrushPatternNoSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e19;

    AcquiredBrushPatternNoSubChunk();
    AcquiredBrushPatternNoSubChunk(const AcquiredBrushPatternNoSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Both fields are required: a record cut short is a read error.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int32_t getBrushPatternNo() const { return BrushPatternNo; }
    void setBrushPatternNo(int32_t number) { BrushPatternNo = number; }
    // Seconds since the epoch.
    double getAcquisitionTime() const { return AcquisitionTime; }
    void setAcquisitionTime(double time) { AcquisitionTime = time; }

private:
    int32_t BrushPatternNo = 0;
    double AcquisitionTime = 0.0;
};

}  // namespace veskpaint

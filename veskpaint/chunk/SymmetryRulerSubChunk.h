#pragma once

#include <cstdint>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/SymmetryRulerRecord.h"

namespace brelo {
class Matrix;
}

namespace veskpaint {

// The settings of one symmetry ruler: its type and a flat list of type-dependent floats,
// handle points first, in coordinates relative to the canvas (0..1). The phase is stored
// times 100; a NaN phase marks a ruler not yet placed.
class SymmetryRulerSubChunk : public SymmetryRulerRecord {
public:
    static constexpr uint8_t kTypeOff = 0;
    static constexpr uint8_t kTypeMirror = 1;
    static constexpr uint8_t kTypeKaleidoscope = 2;
    static constexpr uint8_t kTypeRotation = 3;
    static constexpr uint8_t kTypeArray = 4;
    static constexpr uint8_t kTypePerspectiveArray = 5;
    // What a new record holds: no valid type.
    static constexpr uint8_t kTypeUnknown = 7;
    // Bit of the orientation flags of transform: the canvas was turned a quarter.
    static constexpr int32_t kOrientationQuarterTurn = 1;

    SymmetryRulerSubChunk() = default;
    SymmetryRulerSubChunk(const SymmetryRulerSubChunk& other) = default;
    SymmetryRulerSubChunk& operator=(const SymmetryRulerSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    uint8_t getRulerType() const override { return RulerType; }
    void setRulerType(uint8_t type) override;

    // Same type, same count and every parameter equal as floats (a NaN equals nothing).
    virtual bool equals(const SymmetryRulerSubChunk& other) const;
    virtual int32_t getPointCoordinateCount() const;
    virtual float getPhase() const;
    virtual void setPhase(float phase);
    // Moves the ruler with a transformation of the canvas; an unplaced ruler stays.
    virtual void transform(const brelo::Matrix& matrix, const brelo::Vector& sourceSize,
                           const brelo::Vector& targetSize, int32_t orientationFlags, bool skipFit);

    bool operator==(const SymmetryRulerSubChunk& other) const { return equals(other); }

    float getParameter(int32_t index) const;
    void setParameter(int32_t index, float value);
    // Only between records of one type and one non-zero parameter count.
    void copyParametersFrom(const SymmetryRulerSubChunk& other);
    const std::vector<float>& getParameters() const { return parameters; }
    std::vector<float>& getParameters() { return parameters; }

    static brelo::String getRulerTypeName(uint8_t type);
    // Index of the phase parameter, -1 for a type without one.
    static int32_t getPhaseIndex(uint8_t type);
    // Index of the division parameter, -1 for a type without one.
    static int32_t getDivisionIndex(uint8_t type);

private:
    // False when the frame is degenerate (P0 on P1, or a side of length 0).
    bool squareArray(const brelo::Vector corners[4], const brelo::Vector& targetSize, int32_t orientationFlags);
    void fitHandles();

    uint8_t RulerType = kTypeUnknown;
    std::vector<float> parameters;
};

}  // namespace veskpaint

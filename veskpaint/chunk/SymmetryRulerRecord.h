#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One symmetry ruler as the records that keep them see it. The ruler records live with the
// edit-operation records above this library, derive from this, and are made through the
// installed ruler factory (RulerFactoryRegistry).
class SymmetryRulerRecord : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000900;
    // Off, mirror, kaleidoscope, rotation, array, perspective array.
    static constexpr int32_t kRulerTypeCount = 6;

    SymmetryRulerRecord() : Chunk(kChunkId) {}

    virtual uint8_t getRulerType() const = 0;
    // Also resets the parameters and handle points to those of the new type.
    virtual void setRulerType(uint8_t type) = 0;
};

}  // namespace veskpaint

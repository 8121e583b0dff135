#pragma once

#include <cstdint>

#include "brelo/gl/shader/ComposeBlendType.h"

namespace veskpaint {

// How the stroke in progress takes part in clipping while the canvas is composed.
enum class ClippingsInComposeType : int32_t {
    // Not a layer of its own: clipped when the current layer is, onto the current layer's base.
    Ordinary = 0,
    // Inserted above the current layer as an unclipped layer; layers clipped onto the
    // current layer's place clip onto it.
    DrawingAboveCurrent = 1,
    // Inserted above the current layer as a clipped layer.
    DrawingClipped = 2,
    // As Ordinary, but the stroke has no clipping base at all.
    DrawingUnclipped = 3,
};

// The stroke blend that means "no merge": the drawing layer is drawn as a pass of its own.
inline constexpr brelo::ComposeBlendType kNoStrokeBlend = static_cast<brelo::ComposeBlendType>(63);

}  // namespace veskpaint

#pragma once

#include <cstdint>

#include "veskpaint/chunk/DefaultBrushTable.h"
#include "veskpaint/texture/BrushTextureSizeSource.h"

namespace veskpaint {

// The built-in brush and brush pattern tables as the brush records and the sprite table ask
// for them; start-up installs one instance for both.
class BuiltInBrushTable : public DefaultBrushTable, public BrushTextureSizeSource {
public:
    void toBrushParameter(int32_t brushId, int32_t kind, bool toPixel, BrushParameterSubChunk& brush) const override;
    bool getEntryMultiSampling(int32_t brushId) const override;
    float getEntryAspect(int32_t brushId) const override;
    // Tip textures 203 + n are built-in brush pattern n; colour patterns load premultiplied.
    bool findBrushTextureSize(int32_t textureId, int32_t* size, bool* premultiplied) const override;
};

}  // namespace veskpaint

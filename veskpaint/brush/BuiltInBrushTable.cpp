#include "veskpaint/brush/BuiltInBrushTable.h"

#include "veskpaint/brush/BrushTextureTables.h"
#include "veskpaint/brush/DefaultBrushRows.h"

namespace veskpaint {

void BuiltInBrushTable::toBrushParameter(int32_t brushId, int32_t kind, bool toPixel,
                                         BrushParameterSubChunk& brush) const {
    getBrushTypeInfo(brushId).toBrushParameter(static_cast<int16_t>(kind), toPixel, brush);
}

bool BuiltInBrushTable::getEntryMultiSampling(int32_t brushId) const { return getBrushTypeInfo(brushId).useAspect; }

float BuiltInBrushTable::getEntryAspect(int32_t brushId) const { return getBrushTypeInfo(brushId).aspect; }

bool BuiltInBrushTable::findBrushTextureSize(int32_t textureId, int32_t* size, bool* premultiplied) const {
    const int32_t index = textureId - kFirstBrushPatternImage;
    if (index < 0 || index >= static_cast<int32_t>(brushPatternMd5List.size()) || index == kRetiredBrushPatternIndex) {
        return false;
    }
    const BrushPatternTableEntry* entry = findBrushPattern(brushPatternMd5List[static_cast<size_t>(index)]);
    if (entry == nullptr) {
        return false;
    }
    if (size != nullptr) {
        *size = entry->patternSize;
    }
    if (premultiplied != nullptr) {
        *premultiplied = entry->isPatternColor;
    }
    return true;
}

}  // namespace veskpaint

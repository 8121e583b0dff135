#include "veskpaint/brush/DefaultBrushRows.h"

namespace veskpaint {

int32_t getDefaultBrushCount() { return static_cast<int32_t>(defaultBrushTable.size()); }

const DefaultBrushEntry& getBrushTypeInfo(int32_t brushId) {
    if (brushId < 0 || brushId >= getDefaultBrushCount()) {
        return defaultBrushTable.front();
    }
    return defaultBrushTable[static_cast<size_t>(brushId)];
}

std::unordered_set<int32_t> collectDefaultBrushCustomPatternNumbers() {
    std::unordered_set<int32_t> numbers;
    for (const DefaultBrushEntry& entry : defaultBrushTable) {
        for (const PatternNumber& number :
             {entry.brushPatternNumber, entry.texturePatternNumber, entry.blurringTextureNumber}) {
            if (number.isCustom) {
                numbers.insert(number.number);
            }
        }
    }
    return numbers;
}

}  // namespace veskpaint

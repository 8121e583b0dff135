#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "veskpaint/brush/PatternMd5.h"
#include "veskpaint/brush/PatternNumber.h"

namespace brelo {
template <bool>
class PlainImageInner;
}

namespace veskpaint {

// An entry of the blurring texture table and of the texture (paper) pattern table.
struct TextureTableEntry {
    // The picture's name; empty for an online pattern.
    brelo::String fileName;
    PatternNumber patternNumber;
};

// An entry of the brush pattern table, with what drawing needs to know of the picture
// without opening it.
struct BrushPatternTableEntry {
    brelo::String fileName;
    PatternNumber patternNumber;
    // Mean alpha, 0 to 1, to three decimals.
    float averagePatternAlpha = 1.0f;
    bool isPatternColor = false;
    // Side of the square picture in pixels.
    int32_t patternSize = 256;
};

using TextureTable = std::unordered_map<PatternMd5, TextureTableEntry, PatternMd5Hash>;
using BrushPatternTable = std::unordered_map<PatternMd5, BrushPatternTableEntry, PatternMd5Hash>;

// The one-dot picture: the key of the first entry of each kind, and "no texture".
extern const PatternMd5 oneDotPatternMd5;

// Per kind: the key of each built-in pattern by index, the indices in picker order, and the
// table from key to entry. Built before any start-up code of the application runs and never
// changed, so every thread reads them without a lock.
extern const std::vector<PatternMd5> brushPatternMd5List;
extern const std::vector<int32_t> brushPatternOrder;
extern const BrushPatternTable brushPatternTable;
extern const std::vector<PatternMd5> blurringTextureMd5List;
extern const std::vector<int32_t> blurringTextureOrder;
extern const TextureTable blurringTextureTable;
extern const std::vector<PatternMd5> texturePatternMd5List;
extern const std::vector<int32_t> texturePatternOrder;
extern const TextureTable texturePatternTable;

// Brush pattern index 50 is retired; its key in the list is that of the charcoal pencil.
constexpr int32_t kRetiredBrushPatternIndex = 50;

// Image numbers of the interface's texture registry for built-in pattern index n.
constexpr int32_t kFirstBrushPatternImage = 203;
constexpr int32_t kFirstBlurringTextureImage = 170;
constexpr int32_t kFirstTexturePatternImage = 84;

const BrushPatternTableEntry* findBrushPattern(const PatternMd5& md5);
const TextureTableEntry* findTexture(const TextureTable& table, const PatternMd5& md5);
// The one entry with that number (a pass over the table), and its key; null when none has it.
const BrushPatternTableEntry* findBrushPatternByNumber(const PatternNumber& number, const PatternMd5** md5);
const TextureTableEntry* findTextureByNumber(const TextureTable& table, const PatternNumber& number,
                                             const PatternMd5** md5);

// The key a picker shows at position; the one-dot key outside the picker.
const PatternMd5& getBrushPatternPickerMd5(int32_t position);
const PatternMd5& getBlurringTexturePickerMd5(int32_t position);
const PatternMd5& getTexturePatternPickerMd5(int32_t position);

// Mean alpha of an RGBA 8-bit image, 0 to 1; how online pattern images are measured.
float computeAveragePatternAlpha(const brelo::PlainImageInner<true>& image);
// Whether some pixel is not white; false for an empty image.
bool isColorPatternImage(const brelo::PlainImageInner<true>& image);

}  // namespace veskpaint

#include "veskpaint/brush/BrushTextureTables.h"

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"

namespace veskpaint {

namespace {

template <typename Table>
const typename Table::mapped_type* findByNumber(const Table& table, const PatternNumber& number,
                                                const PatternMd5** md5) {
    for (const auto& [key, entry] : table) {
        if (entry.patternNumber == number) {
            if (md5 != nullptr) {
                *md5 = &key;
            }
            return &entry;
        }
    }
    return nullptr;
}

const PatternMd5& pickerMd5(const std::vector<int32_t>& order, const std::vector<PatternMd5>& list,
                            int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(order.size())) {
        return oneDotPatternMd5;
    }
    return list[static_cast<size_t>(order[static_cast<size_t>(position)])];
}

}  // namespace

const BrushPatternTableEntry* findBrushPattern(const PatternMd5& md5) {
    const auto found = brushPatternTable.find(md5);
    return found != brushPatternTable.end() ? &found->second : nullptr;
}

const TextureTableEntry* findTexture(const TextureTable& table, const PatternMd5& md5) {
    const auto found = table.find(md5);
    return found != table.end() ? &found->second : nullptr;
}

const BrushPatternTableEntry* findBrushPatternByNumber(const PatternNumber& number, const PatternMd5** md5) {
    return findByNumber(brushPatternTable, number, md5);
}

const TextureTableEntry* findTextureByNumber(const TextureTable& table, const PatternNumber& number,
                                             const PatternMd5** md5) {
    return findByNumber(table, number, md5);
}

const PatternMd5& getBrushPatternPickerMd5(int32_t position) {
    return pickerMd5(brushPatternOrder, brushPatternMd5List, position);
}

const PatternMd5& getBlurringTexturePickerMd5(int32_t position) {
    return pickerMd5(blurringTextureOrder, blurringTextureMd5List, position);
}

const PatternMd5& getTexturePatternPickerMd5(int32_t position) {
    return pickerMd5(texturePatternOrder, texturePatternMd5List, position);
}

float computeAveragePatternAlpha(const brelo::PlainImageInner<true>& image) {
    const uint8_t* pixels = image.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const uint64_t count = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    if (pixels == nullptr || count == 0) {
        return 0.0f;
    }
    uint64_t sum = 0;
    for (uint64_t i = 0; i < count; ++i) {
        sum += pixels[i * 4 + 3];
    }
    return static_cast<float>(static_cast<double>(sum) / static_cast<double>(count) / 255.0);
}

bool isColorPatternImage(const brelo::PlainImageInner<true>& image) {
    if (image.format != brelo::PixelDataFormat::RGBA8bit) {
        throw brelo::Exception(brelo::PlainImageInnerBase::kErrorInvalidParameter,
                               brelo::PlainImageInnerBase::kFormatNotRgba8bit);
    }
    const uint64_t count = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
    const uint8_t* pixels = image.pixels;
    if (pixels == nullptr) {
        return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * 4;
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
            return true;
        }
    }
    return false;
}

}  // namespace veskpaint

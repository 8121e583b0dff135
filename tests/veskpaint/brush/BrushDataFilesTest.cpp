#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "brelo/gl/ImageDecoder.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/util/Md5Hash.h"
#include "veskpaint/brush/BrushTextureTables.h"
#include "veskpaint/brush/DefaultBrushRows.h"

namespace veskpaint {
namespace {

// Pictures whose keys other data and the service already use; their bytes were drawn here.
const std::set<int32_t> kKeptBrushKeys = {0, 1, 2, 3, 6, 8, 13, 22, 32, 49, 52, 162, 220};
const std::set<int32_t> kKeptBlurringKeys = {0, 12, 13};
const std::set<int32_t> kKeptPaperKeys = {0, 1, 83};

std::string dataFolder() {
    const char* source = std::getenv("BRELO_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/data/";
}

// The interface registry loads the one dot for the first entry of every kind.
std::string shippedName(const brelo::String& fileName, bool firstOfItsKind) {
    return firstOfItsKind ? "one_dot.png" : fileName.toUtf8();
}

std::vector<uint8_t> readShipped(const std::string& name) {
    std::ifstream in(dataFolder() + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PatternMd5 md5Of(const std::vector<uint8_t>& bytes) {
    brelo::Md5Hash hash;
    hash.update(bytes.data(), static_cast<int>(bytes.size()));
    PatternMd5 key{};
    hash.finish(key.data());
    return key;
}

bool hasChroma(const brelo::PlainImageInner<true>& image) {
    const uint8_t* p = image.pixels;
    for (int64_t i = 0; i < static_cast<int64_t>(image.width) * image.height; ++i, p += 4) {
        if (p[3] != 0 && (p[0] != p[1] || p[1] != p[2])) {
            return true;
        }
    }
    return false;
}

void decode(const std::vector<uint8_t>& bytes, brelo::PlainImageInner<true>* image) {
    brelo::ImageDecoder::decodeImage(bytes.data(), static_cast<int32_t>(bytes.size()), image, false,
                                     brelo::ImageDecoder::kNoDimensionLimit);
}

TEST(BrushDataFilesTest, EveryBrushPatternIsShippedAsTheTableDescribesIt) {
    for (const auto& [key, entry] : brushPatternTable) {
        if (entry.patternNumber.isCustom) {
            continue;
        }
        const int32_t index = entry.patternNumber.number;
        const std::string name = shippedName(entry.fileName, false);
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = readShipped(name);
        ASSERT_FALSE(bytes.empty());
        brelo::PlainImageInner<true> image;
        decode(bytes, &image);
        EXPECT_EQ(image.width, entry.patternSize);
        EXPECT_EQ(image.height, entry.patternSize);
        EXPECT_EQ(hasChroma(image), entry.isPatternColor);
        EXPECT_NEAR(computeAveragePatternAlpha(image), entry.averagePatternAlpha, 0.0005f);
        if (kKeptBrushKeys.count(index) == 0) {
            EXPECT_EQ(md5Of(bytes), key);
        }
    }
}

TEST(BrushDataFilesTest, EveryBlurringAndPaperTextureIsShipped) {
    struct Kind {
        const TextureTable* table;
        const std::set<int32_t>* kept;
    };
    for (const Kind& kind : {Kind{&blurringTextureTable, &kKeptBlurringKeys}, Kind{&texturePatternTable, &kKeptPaperKeys}}) {
        for (const auto& [key, entry] : *kind.table) {
            if (entry.patternNumber.isCustom) {
                continue;
            }
            const std::string name = shippedName(entry.fileName, entry.patternNumber.number == 0);
            SCOPED_TRACE(name);
            const std::vector<uint8_t> bytes = readShipped(name);
            ASSERT_FALSE(bytes.empty());
            brelo::PlainImageInner<true> image;
            decode(bytes, &image);
            EXPECT_GT(image.width, 0);
            EXPECT_EQ(image.width, image.height);
            EXPECT_FALSE(hasChroma(image));
            if (kind.kept->count(entry.patternNumber.number) == 0) {
                EXPECT_EQ(md5Of(bytes), key);
            }
        }
    }
}

TEST(BrushDataFilesTest, EveryReferenceOfEveryRowResolves) {
    for (const DefaultBrushEntry& row : defaultBrushTable) {
        SCOPED_TRACE(row.brushId);
        const BrushPatternTableEntry* pattern = findBrushPattern(toPatternMd5(row.brushPatternMd5));
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->patternNumber, row.brushPatternNumber);
        const TextureTableEntry* paper = findTexture(texturePatternTable, toPatternMd5(row.texturePatternMd5));
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->patternNumber, row.texturePatternNumber);
        const TextureTableEntry* blurring = findTexture(blurringTextureTable, toPatternMd5(row.blurringTextureMd5));
        ASSERT_NE(blurring, nullptr);
        EXPECT_EQ(blurring->patternNumber, row.blurringTextureNumber);
        if (!row.brushPatternNumber.isCustom) {
            EXPECT_FALSE(readShipped(shippedName(pattern->fileName, false)).empty());
        }
    }
}

}  // namespace
}  // namespace veskpaint

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "veskpaint/brush/BrushTextureTables.h"
#include "veskpaint/brush/DefaultBrushRows.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

// Everything a reader takes from the tables, folded into one number.
uint64_t readEverything() {
    uint64_t sum = 0;
    for (int32_t id = -1; id <= getDefaultBrushCount(); ++id) {
        const DefaultBrushEntry& entry = getBrushTypeInfo(id);
        for (int16_t kind = 0; kind < 4; ++kind) {
            BrushParameterSubChunk parameter;
            entry.toBrushParameter(kind, (id + kind) % 2 == 0, parameter);
            uint32_t thickness = 0;
            std::memcpy(&thickness, &parameter.Thickness, sizeof(thickness));
            sum = sum * 31 + thickness + parameter.Flag + parameter.Flag2 + (entry.isAvailableForBrushKind(kind) ? 1 : 0);
        }
        sum += static_cast<uint64_t>(entry.getBrushPatternEntry().patternSize);
    }
    for (int32_t p = 0; p < 240; ++p) {
        sum = sum * 7 + getBrushPatternPickerMd5(p)[0] + getTexturePatternPickerMd5(p)[1];
    }
    return sum + collectDefaultBrushCustomPatternNumbers().size();
}

TEST(BrushTableThreadTest, ReadersOnSeveralThreadsSeeTheSameTables) {
    const uint64_t expected = readEverything();
    constexpr int kThreads = 6;
    std::vector<uint64_t> results(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&results, i] { results[static_cast<size_t>(i)] = readEverything(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (uint64_t result : results) {
        EXPECT_EQ(result, expected);
    }
}

}  // namespace
}  // namespace veskpaint

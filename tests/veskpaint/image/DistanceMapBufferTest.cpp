#include "veskpaint/image/DistanceMapBuffer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace veskpaint {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes encode(std::vector<float> map, int encoding) {
    Bytes out(map.size() * 4, 7);
    DistanceMapBuffer buffer;
    buffer.width = static_cast<int32_t>(map.size());
    buffer.height = 1;
    buffer.distances = map.data();
    buffer.output = out.data();
    if (encoding == 0) {
        buffer.writeDistancePixels();
    } else {
        buffer.writeSignedDistancePixels(encoding);
    }
    return out;
}

TEST(DistanceMapBufferTest, FixedPointEncodings) {
    EXPECT_EQ(encode({1.0f, 2.25f, 0.0f}, 0), (Bytes{0, 1, 0, 255, 0, 1, 128, 255, 0, 0, 0, 255}));
    const float far = std::numeric_limits<float>::max();
    EXPECT_EQ(encode({1.0f, far}, 0), Bytes(8, 255));
    EXPECT_EQ(encode({far}, 0), Bytes(4, 255));
    EXPECT_EQ(encode({-4.0f, 4.0f, 0.0f}, 1), (Bytes{127, 254, 0, 255, 128, 2, 0, 255, 128, 0, 0, 255}));
    EXPECT_EQ(encode({-1.0f, 1.0f}, 2), (Bytes{0, 1, 0, 0, 0, 1, 0, 255}));
    EXPECT_EQ(encode({1.0f, far}, 2), Bytes(8, 255));
    EXPECT_EQ(encode({1.0f, std::numeric_limits<float>::lowest()}, 1), Bytes(8, 0));
    EXPECT_EQ(encode({1.0f, 2.0f}, 3), Bytes(8, 7));
}

}  // namespace
}  // namespace veskpaint

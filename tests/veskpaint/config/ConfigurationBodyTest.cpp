#include <gtest/gtest.h>

#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {
namespace {

TEST(ConfigurationBodyTest, Builds) {
    ConfigurationChunk record;
    EXPECT_EQ(record.getChunkId(), ConfigurationChunk::kChunkId);
}

}  // namespace
}  // namespace veskpaint

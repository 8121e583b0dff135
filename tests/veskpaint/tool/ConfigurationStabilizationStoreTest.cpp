#include "veskpaint/tool/ConfigurationStabilizationStore.h"

#include <gtest/gtest.h>

#include <memory>

#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {
namespace {

TEST(ConfigurationStabilizationStoreTest, ToolReadsAndWritesTheConfigurationRecords) {
    auto configuration = std::make_unique<ConfigurationChunk>();
    StabilizationSubChunk stored;
    stored.Value = 6.0f;
    stored.Corners = 7;
    configuration->setStabilization(2, stored);
    configuration->setConfigurationFlag(ConfigurationStabilizationStore::kAfterStrokeFlag, true);

    ConfigurationStabilizationStore store(configuration.get());
    StabilizationTool tool(nullptr, &store);
    EXPECT_FLOAT_EQ(tool.getStabilizationSubChunk(2)->Value, 6.0f);
    EXPECT_EQ(tool.getStabilizationSubChunk(2)->Corners, 7);
    EXPECT_FALSE(tool.isRealTimeStabilization());
    tool.setStabilizationMethod(true, false);
    EXPECT_FALSE(configuration->getConfigurationFlag(ConfigurationStabilizationStore::kAfterStrokeFlag));

    StabilizationSubChunk changed;
    changed.Value = 2.5f;
    tool.setStabilizationSubChunk(4, changed, false);
    StabilizationSubChunk readBack;
    configuration->getStabilization(4, readBack);
    EXPECT_FLOAT_EQ(readBack.Value, 2.5f);
}

}  // namespace
}  // namespace veskpaint

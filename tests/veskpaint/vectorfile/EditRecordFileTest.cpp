#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VectorFileTestSupport.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/EditRecordFactory.h"
#include "veskpaint/chunk/QuickSliderChunk.h"
#include "veskpaint/vectorfile/VectorFile.h"

namespace veskpaint {
namespace {

using test::readAll;
using test::serialized;

// The drawing file with the program's own record factory installed, as the start-up does.
class EditRecordFileTest : public ::testing::Test, protected test::TemporaryFileFixture {
protected:
    void SetUp() override {
        EditRecordFactory::install();
        VectorFile::setTopLevelChunkFactory(EditRecordFactory::getInstance().get());
    }
    void TearDown() override { VectorFile::setTopLevelChunkFactory(nullptr); }

    // Every edit-operation record the file holds at its top level, each as the reader gives
    // it back (some records gain default sub-records on their first reading).
    static std::vector<std::unique_ptr<Chunk>> topLevelRecords() {
        const std::vector<int32_t> ids = {
            0x02000100, 0x02000200, 0x02000300, 0x02000400, 0x02000500, 0x02000600, 0x02000700, 0x02000800,
            0x02000900, 0x02000a00, 0x02000b00, 0x02000c00, 0x03000100, 0x03000200, 0x03000300, 0x03000400,
            0x03000500, 0x03000600, 0x03000700, 0x03000800, 0x03000900, 0x04000e00, 0x04000f00, 0x04001000,
        };
        std::vector<std::unique_ptr<Chunk>> records;
        const auto factory = EditRecordFactory::getInstance();
        for (int32_t id : ids) {
            if (!VectorFile::isTopLevelChunkId(id)) {
                continue;
            }
            std::unique_ptr<Chunk> made = factory->createChunk(id);
            if (made == nullptr) {
                ADD_FAILURE() << std::hex << id << " is made by nobody";
                continue;
            }
            if (auto* slider = dynamic_cast<QuickSliderChunk*>(made.get())) {
                slider->SliderType = QuickSliderChunk::kSliderAlpha;
            }
            if (auto* change = dynamic_cast<ChangeLayerChunk*>(made.get())) {
                change->CommandType = ChangeLayerChunk::kChangePaperType;
            }
            const std::string bytes = serialized(*made);
            ChunkInputStream in(new brelo::ByteArrayInputStream(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                 static_cast<int32_t>(bytes.size())),
                                ChunkInputStream::kUnlimited);
            const int32_t readId = in.startChunk();
            std::unique_ptr<Chunk> settled = factory->createChunk(readId);
            settled->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            in.endChunk();
            records.push_back(std::move(settled));
        }
        return records;
    }
};

TEST_F(EditRecordFileTest, EveryTopLevelRecordWrittenToTheFileReadsBackTheSame) {
    const std::vector<std::unique_ptr<Chunk>> records = topLevelRecords();
    ASSERT_GE(records.size(), 20u);
    std::string expected;
    {
        VectorFile file(this->file(), false);
        for (const auto& record : records) {
            file.addChunk(record.get(), true);
            expected += serialized(*record);
        }
    }
    EXPECT_EQ(readAll(path), expected);

    VectorFile file(this->file(), false);
    file.moveChunkPositionTop();
    size_t index = 0;
    while (true) {
        ASSERT_LT(index, records.size());
        SCOPED_TRACE(testing::Message() << std::hex << records[index]->getChunkId());
        const Chunk* read = file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getChunkId(), records[index]->getChunkId());
        EXPECT_EQ(serialized(*read), serialized(*records[index]));
        // The drawing file's tail rules read these from the record itself.
        if (read->getChunkId() == QuickSliderChunk::kChunkId) {
            EXPECT_EQ(read->getQuickSliderType(), QuickSliderChunk::kSliderAlpha);
        }
        if (read->getChunkId() == ChangeLayerChunk::kChunkId) {
            EXPECT_EQ(read->getLayerChangeType(), ChangeLayerChunk::kChangePaperType);
        }
        ++index;
        if (file.isPointingLastChunk()) {
            break;
        }
        file.forwardToNextChunk();
    }
    EXPECT_EQ(index, records.size());
}

}  // namespace
}  // namespace veskpaint

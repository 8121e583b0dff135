#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordFraming.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/DrawSpecialChunk.h"
#include "veskpaint/chunk/EditRecordFactory.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/RulerFactoryRegistry.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"
#include "veskpaint/chunk/SymmetryRulerRecord.h"

namespace veskpaint::test {
namespace {

// Every record kind by type id, with the edit flags of a new record.
TEST(EditRecordCatalogTest, EveryKindIsMadeByItsTypeIdWithItsEditFlags) {
    struct Case {
        int32_t id;
        int32_t flags;
    };
    const std::vector<Case> cases = {
        {0x02000100, 0}, {0x02000200, 0}, {0x02000300, 7},  {0x02000301, 0}, {0x02000302, 0}, {0x02000303, 0},
        {0x02000400, 7}, {0x02000500, 0}, {0x02000600, 0},  {0x02000700, 0}, {0x02000800, 7}, {0x02000900, 7},
        {0x02000a00, 3}, {0x02000b00, 7}, {0x02000c00, 7},  {0x02000c03, 0}, {0x03000100, 0}, {0x03000200, 0},
        {0x03000300, 0}, {0x03000400, 0}, {0x03000500, 3},  {0x03000600, 11}, {0x03000603, 0}, {0x03000700, 3},
        {0x03000800, 3}, {0x03000900, 0}, {0x30000a00, 0},  {0x30000b00, 0}, {0x30000c00, 0}, {0x30000d00, 0},
        {0x04000e00, 7}, {0x04000f00, 0}, {0x04001000, 7},  {0x04000e01, 0}, {0x04000e02, 0}, {0x04000e03, 0},
        {0x04000f02, 0},
    };
    const EditRecordFactory factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const std::unique_ptr<Chunk> record = factory.createChunk(c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getChunkId(), c.id);
        EXPECT_EQ(record->getChangeFlags(), c.flags);
        // Read back through the factory, the record gives the same bytes again (the special
        // stroke and the brush shape gain their default sub-records on the first reading).
        auto roundTrip = [&factory](const std::vector<uint8_t>& bytes) {
            ChunkReader reader(bytes);
            const int32_t id = reader.in.startChunk();
            std::unique_ptr<Chunk> read = factory.createChunk(id);
            read->deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
            reader.in.endChunk();
            return read;
        };
        const bool gainsDefaults = c.id == 0x02000c00 || c.id == 0x04000e03;
        const std::vector<uint8_t> bytes = gainsDefaults ? serialized(*roundTrip(serialized(*record))) : serialized(*record);
        const std::unique_ptr<Chunk> read = roundTrip(bytes);
        EXPECT_EQ(toHex(serialized(*read)), toHex(bytes));
        EXPECT_FALSE(read->toString().empty());
        EXPECT_FALSE(read->clone()->toShortString().empty());
    }
    EXPECT_EQ(factory.createChunk(0x7f000000), nullptr);
    // The older text id makes a text shape that keeps the current id.
    EXPECT_EQ(factory.createChunk(0x40000e01)->getChunkId(), 0x04000e01);
}

TEST(EditRecordCatalogTest, UndoBoundariesAndDataRecords) {
    for (int32_t command = 0; command < 18; ++command) {
        ManageLayerChunk record;
        record.CommandType = command;
        EXPECT_EQ(record.isCanvasSetupChunk(), command == 6 || command == 13) << command;
    }
    const EditRecordFactory factory;
    for (int32_t id : {0x02000300, 0x03000500, 0x02000900}) {
        EXPECT_FALSE(factory.createChunk(id)->isStateChunk());
        EXPECT_FALSE(factory.createChunk(id)->isCanvasSetupChunk());
    }
}

TEST(EditRecordCatalogTest, SpecialStrokeRecord) {
    DrawSpecialChunk stroke;
    const std::vector<uint8_t> bytes = serialized(stroke);
    const auto read = readRecord<DrawSpecialChunk>(bytes);
    ASSERT_NE(read->SpecialParameter, nullptr);  // a missing parameter record reads as a default one
    EXPECT_NE(toHex(serialized(*read)), toHex(bytes));

    std::string body = "00000002 3ff0000000000000 4000000000000000 00000000 000000ff 00000003";
    body += " 02000c03 00000008 3f800000 40000000 fffffff0 7f000000 00000000 fffffff8";
    body += " 02000c03 00000008 40400000 40800000 fffffff0";
    body += " 0000003f 00000001 00000007 00000000 0000000000000009 00000000";
    const auto points = readRecord<DrawSpecialChunk>(frameRecordBody(DrawSpecialChunk::kChunkId, body));
    ASSERT_EQ(points->Points.size(), 2u);
    EXPECT_EQ(points->getPoint(1)->Position.x, 3.0f);
    EXPECT_TRUE(points->isPendingDrawingEnd());
    EXPECT_EQ(points->getDrawingMode(), 15);
    EXPECT_NE(points->toString().find(U"  DrawingMode:Unknown\n"), brelo::String::npos);
    EXPECT_NE(points->toString().find(U"  IsLoop:true\n"), brelo::String::npos);
    EXPECT_EQ(points->getOperationTime(), 2.0);
    const auto copy = points->clone();
    EXPECT_EQ(static_cast<DrawSpecialChunk&>(*copy).RandomSeed, 9);
    EXPECT_EQ(static_cast<DrawSpecialChunk&>(*copy).LayerIdToApply, std::vector<int32_t>{7});
    for (int32_t type = 0; type <= 10; ++type) {
        DrawSpecialChunk special;
        special.setSpecialParameter(std::make_unique<SpecialParameterSubChunk>());
        special.SpecialParameter->SpecialType = type;
        EXPECT_EQ(special.isPendingDrawing(), type == 5) << type;
    }
}

// The install step makes the registries hand out these records; the registries are put back.
class EditRecordInstallTest : public testing::Test {
protected:
    void TearDown() override {
        RulerFactoryRegistry::setRulerSubChunkFactory(nullptr);
        ShapeFactoryRegistry::setShapeSubChunkFactory(nullptr);
        AdjustmentLayerSubChunk::setEffectChunkPrototype(nullptr);
    }
};

TEST_F(EditRecordInstallTest, RegistriesMakeRulersShapesAndEffects) {
    EditRecordFactory::install();
    const std::unique_ptr<Chunk> symmetry =
        RulerFactoryRegistry::getRulerSubChunkFactory()->createChunk(SymmetryRulerRecord::kChunkId);
    ASSERT_NE(dynamic_cast<SymmetryRulerRecord*>(symmetry.get()), nullptr);
    EXPECT_NE(ShapeFactoryRegistry::getShapeSubChunkFactory()->createChunk(0x04000e03), nullptr);
    EXPECT_NE(AdjustmentLayerSubChunk().getEffectChunk(), nullptr);
}

}  // namespace
}  // namespace veskpaint::test

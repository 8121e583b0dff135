#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/geometry/Matrix.h"
#include "brelo/gl/GlState.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/ChangeCanvasChunk.h"

namespace veskpaint::test {
namespace {

// A resize from 200 x 100 to 100 x 50, field by field as the body table lists them.
const std::string kResizeBody =
    "3ff0000000000000 04 0003 0005 00000000 00000000 000000c8 00000064 0048 00000001 40000000 3f800000"
    " 00000064 00000032 0090 00000002 3f800000 3f000000 00000001 00000000 00000004 00000000 00000000"
    " 00000000 00000000 00000002";

ChangeCanvasChunk resize() {
    ChangeCanvasChunk record;
    record.setOperationTime(1.0);
    record.setFlag(ChangeCanvasChunk::kFlagSettingsOnly | ChangeCanvasChunk::kFlagKeepAspectRatio, true);
    record.CommandType = ChangeCanvasChunk::kResize;
    record.OldWidth = 200;
    record.OldHeight = 100;
    record.OldDpi = 72;
    record.OldDpiUnitType = 1;
    record.OldOutputCanvasWidth = 2.0f;
    record.OldOutputCanvasHeight = 1.0f;
    record.NewWidth = 100;
    record.NewHeight = 50;
    record.NewDpi = 144;
    record.NewDpiUnitType = 2;
    record.NewOutputCanvasWidth = 1.0f;
    record.NewOutputCanvasHeight = 0.5f;
    record.EnlargeMethod = 0;
    record.Origin = 4;
    return record;
}

TEST(ChangeCanvasChunkTest, GoldenBodyAndEveryFieldOptional) {
    const ChangeCanvasChunk record = resize();
    const std::vector<uint8_t> golden = frameRecordBody(ChangeCanvasChunk::kChunkId, kResizeBody);
    EXPECT_EQ(toHex(serialized(record)), toHex(golden));
    const auto read = readRecord<ChangeCanvasChunk>(golden);
    EXPECT_EQ(toHex(serialized(*read)), toHex(golden));
    EXPECT_NE(record.toString().find(U"  Flag:0x00000003\n"), brelo::String::npos);

    const auto empty = readRecord<ChangeCanvasChunk>(frameRecordBody(ChangeCanvasChunk::kChunkId, ""));
    EXPECT_EQ(empty->Version, 0);
    EXPECT_EQ(empty->CommandType, 0);
    EXPECT_EQ(empty->ReduceMethod, 0);
    EXPECT_EQ(empty->EnlargeMethod, 0);
    EXPECT_EQ(empty->InterpolationMethod, -1);
    EXPECT_EQ(serialized(*empty).size(), golden.size());
    // Cut inside the new size: what was read stays, the rest takes the defaults for absent fields.
    const std::string cut = kResizeBody.substr(0, kResizeBody.find(" 00000032"));
    const auto partial = readRecord<ChangeCanvasChunk>(frameRecordBody(ChangeCanvasChunk::kChunkId, cut));
    EXPECT_EQ(partial->NewWidth, 100);
    EXPECT_EQ(partial->NewHeight, 0);
    EXPECT_EQ(partial->InterpolationMethod, -1);
    // A list count with its elements cut off is the one strict part.
    const std::string listCut = kResizeBody.substr(0, kResizeBody.size() - 27) + " 00000001 30000e08";
    EXPECT_THROW(readRecord<ChangeCanvasChunk>(frameRecordBody(ChangeCanvasChunk::kChunkId, listCut)),
                 brelo::Exception);

    ChangeCanvasChunk fresh;
    EXPECT_EQ(fresh.Version, 4);
    EXPECT_EQ(fresh.ReduceMethod, 1);
    EXPECT_EQ(fresh.InterpolationMethod, 2);
}

TEST(ChangeCanvasChunkTest, TrimOffsetsByVersionOriginAndDirection) {
    struct Case {
        int8_t version;
        int32_t origin;
        int32_t from;
        float x, y;
    };
    const std::vector<Case> cases = {
        {1, 0, 0, 9.5f, 10.0f}, {4, 0, 0, 9.0f, 10.0f}, {4, 8, 0, 19.0f, 20.0f}, {4, 8, 1, -21.0f, 60.0f},
        {4, 1, 0, 0.0f, 0.0f},  {4, 9, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.version) << " " << c.origin << " " << c.from);
        ChangeCanvasChunk record;
        record.CommandType = ChangeCanvasChunk::kChangeSize;
        record.Version = c.version;
        record.Origin = c.origin;
        record.FromArtDirection = c.from;
        record.OldWidth = 100;
        record.OldHeight = 60;
        record.NewWidth = 81;
        record.NewHeight = 40;
        const CanvasTrimOffset offset = record.getTrimOffset();
        EXPECT_EQ(offset.x, c.x);
        EXPECT_EQ(offset.y, c.y);
        EXPECT_EQ(offset.width, 81.0f);
    }
}

TEST(ChangeCanvasChunkTest, MatricesMapBetweenOldAndNewCanvas) {
    const ChangeCanvasChunk record = resize();
    const brelo::Vector corner = record.getOldToNewMatrix().transformPoint(brelo::Vector(200, 100));
    EXPECT_FLOAT_EQ(corner.x, 100.0f);
    EXPECT_FLOAT_EQ(corner.y, 50.0f);
    const brelo::Vector back = record.getNewToOldMatrix().transformPoint(corner);
    EXPECT_FLOAT_EQ(back.x, 200.0f);
    EXPECT_FLOAT_EQ(back.y, 100.0f);

    for (int16_t type : {ChangeCanvasChunk::kRotateLeft, ChangeCanvasChunk::kRotateRight}) {
        ChangeCanvasChunk rotate;
        rotate.CommandType = type;
        rotate.FromArtDirection = 1;
        rotate.ToArtDirection = 3;
        EXPECT_TRUE(rotate.getOldToNewMatrix().isIdentity());
        EXPECT_TRUE(rotate.getNewToOldMatrix().isIdentity());
    }

    ChangeCanvasChunk turned;
    turned.CommandType = ChangeCanvasChunk::kTrim;
    turned.FromArtDirection = 1;
    turned.ToArtDirection = 1;
    turned.OldWidth = 100;
    turned.OldHeight = 60;
    turned.NewWidth = 50;
    turned.NewHeight = 30;
    turned.NewOriginX = 5;
    turned.NewOriginY = 7;
    const brelo::Vector p(13.0f, 21.0f);
    const brelo::Vector round = turned.getNewToOldMatrix().transformPoint(turned.getOldToNewMatrix().transformPoint(p));
    EXPECT_NEAR(round.x, p.x, 1e-4f);
    EXPECT_NEAR(round.y, p.y, 1e-4f);
}

// Zero sizes used to give an infinite or NaN matrix that undo and replay then applied.
TEST(ChangeCanvasChunkTest, ZeroSizeMatrixFailsAsBadDataInsteadOfInfinity) {
    struct Case {
        const char* name;
        int32_t oldWidth, oldHeight, newWidth, newHeight;
    };
    const std::vector<Case> cases = {
        {"old width", 0, 100, 100, 50}, {"old height", 200, 0, 100, 50},
        {"new width", 200, 100, 0, 50}, {"new height", 200, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeCanvasChunk record = resize();
        record.OldWidth = c.oldWidth;
        record.OldHeight = c.oldHeight;
        record.NewWidth = c.newWidth;
        record.NewHeight = c.newHeight;
        for (bool forward : {true, false}) {
            try {
                forward ? record.getOldToNewMatrix() : record.getNewToOldMatrix();
                ADD_FAILURE() << "no exception";
            } catch (const brelo::Exception& e) {
                EXPECT_EQ(e.getCode(), ChangeCanvasChunk::kInvalidCanvasSize);
            }
        }
    }
    // A settings-only record has no pixel sizes and no change of geometry: it still has a matrix.
    ChangeCanvasChunk settings;
    settings.setFlag(ChangeCanvasChunk::kFlagSettingsOnly, true);
    EXPECT_TRUE(settings.getOldToNewMatrix().isIdentity());
}

TEST(ChangeCanvasChunkTest, NamesFlagsFiltersAndGeometry) {
    EXPECT_EQ(ChangeCanvasChunk::toTextureFilter(0), brelo::GlState::kParameterNearest);
    EXPECT_EQ(ChangeCanvasChunk::toTextureFilter(2), brelo::GlState::kParameterLinearMipmapLinear);
    for (int32_t method : {1, 3, -1}) {
        EXPECT_EQ(ChangeCanvasChunk::toTextureFilter(method), brelo::GlState::kParameterLinear);
    }
    const std::vector<std::pair<int16_t, int32_t>> flags = {{0, 7}, {1, 3}, {2, 3}, {3, 15}, {4, 15}, {5, 15}, {6, 7}};
    for (const auto& [type, expected] : flags) {
        ChangeCanvasChunk record;
        record.CommandType = type;
        EXPECT_EQ(record.getChangeFlags(), expected) << type;
    }
    EXPECT_TRUE(ChangeCanvasChunk::getCommandTypeName(6).empty());
    ChangeCanvasChunk trim;
    trim.CommandType = ChangeCanvasChunk::kTrim;
    trim.OldWidth = 10;
    trim.NewOriginX = 3;
    trim.FromArtDirection = 2;
    std::vector<float> values;
    trim.getGeometryValues(values);
    EXPECT_EQ(values, (std::vector<float>{10, 0, 0, 0, 3, 0, 2}));
    values.clear();
    resize().getGeometryValues(values);
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace veskpaint::test

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/CircularRulerSubChunk.h"
#include "veskpaint/chunk/DrawInfoSubChunk.h"
#include "veskpaint/chunk/EllipseRulerSubChunk.h"
#include "veskpaint/chunk/RadialRulerSubChunk.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/StraightRulerSubChunk.h"
#include "veskpaint/chunk/SymmetryRulerSubChunk.h"

namespace veskpaint::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(RulerSubChunkTest, GoldenBodiesOfEachKind) {
    StraightRulerSubChunk straight;
    straight.setCenter(brelo::Vector(1.0f, 2.0f));
    straight.end = brelo::Vector(3.0f, 4.0f);
    CircularRulerSubChunk circular;
    circular.setCenter(brelo::Vector(1.0f, 2.0f));
    circular.end = brelo::Vector(3.0f, 4.0f);
    EllipseRulerSubChunk ellipse;
    ellipse.setCenter(brelo::Vector(1.0f, 2.0f));
    ellipse.radius = brelo::Vector(3.0f, 4.0f);
    ellipse.angle = 0.5f;
    RadialRulerSubChunk radial;
    radial.setCenter(brelo::Vector(1.0f, 2.0f));
    struct Case {
        const RulerSubChunk* ruler;
        std::string body;
        const char32_t* text;
    };
    const std::vector<Case> cases = {
        {&straight, "3f800000 40000000 40400000 40800000",
         U" Straight Ruler Sub Chunk(0x30000a00)  Center:(1,2), End:(3,4)"},
        {&circular, "3f800000 40000000 40400000 40800000",
         U" Circular Ruler Sub Chunk(0x30000b00)  Center:(1,2), End:(3,4)"},
        {&ellipse, "3f800000 40000000 40400000 40800000 3f000000",
         U" Ellipse Ruler Sub Chunk(0x30000c00)  Center:(1,2), Radius:(3,4), Angle:0.5"},
        {&radial, "3f800000 40000000", U" Radial Ruler Sub Chunk(0x30000d00)  Center:(1,2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ruler->getChunkId());
        const std::vector<uint8_t> golden = frameRecordBody(c.ruler->getChunkId(), c.body);
        EXPECT_EQ(toHex(serialized(*c.ruler)), toHex(golden));
        EXPECT_EQ(c.ruler->toString(), brelo::String(c.text));
        ChunkReader reader(golden);
        const std::unique_ptr<Chunk> read = RulerSubChunk::readRulerSubChunk(reader.in);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(static_cast<const RulerSubChunk&>(*read).equals(c.ruler));
        // Every field is strict.
        const std::string shortBody = c.body.substr(0, c.body.size() - 9);
        expectRecordReadError(
            [&] {
                ChunkReader cut(frameRecordBody(c.ruler->getChunkId(), shortBody));
                RulerSubChunk::readRulerSubChunk(cut.in);
            },
            U"Can't read data for 4byte at ChunkInputStream::readFloat()");
    }
    EXPECT_FALSE(straight.equals(&circular));
    StraightRulerSubChunk broken = straight;
    broken.end.x = kNaN;
    EXPECT_FALSE(broken.equals(&broken));
    StraightRulerSubChunk later = straight;
    later.setOperationTime(5.0);
    EXPECT_TRUE(later.equals(&straight));
}

TEST(RulerSubChunkTest, ListsSkipUnknownEntriesAndNamesFollowTheTables) {
    std::string list = "00000003";
    list += " 30000d00 00000008 3f800000 40000000 fffffff0";
    list += " 30000e00 00000004 12345678 fffffff4";
    list += " 30000d00 00000008 40400000 40800000 fffffff0";
    list += " 0badf00d";
    ChunkReader reader(fromHex(list));
    std::vector<std::unique_ptr<RulerSubChunk>> rulers;
    RulerSubChunk::readRulerSubChunkList(reader.in, rulers);
    ASSERT_EQ(rulers.size(), 2u);
    EXPECT_EQ(rulers[1]->getCenter().x, 3.0f);
    EXPECT_EQ(reader.in.readInt(), 0x0badf00d);
    EXPECT_EQ(RulerSubChunk::getSubChunkListString(rulers, true),
              brelo::String(U"    [0]: Radial Ruler Sub Chunk(0x30000d00)  Center:(1,2),[1]: Radial Ruler Sub "
                            U"Chunk(0x30000d00)  Center:(3,4)"));

    // A single ruler: only the first entry counts, and a ruler state there gives none.
    ChunkReader state(fromHex("00000002 30000900 00000005 00000001 ff fffffff3 30000d00 00000008 3f800000 40000000 fffffff0"));
    EXPECT_EQ(RulerSubChunk::readRulerSubChunkOne(state.in), nullptr);

    EXPECT_EQ(RulerSubChunk::getRulerTypeName(255), brelo::String(U"Off"));
    EXPECT_EQ(RulerSubChunk::getRulerTypeName(4), brelo::String(U"Unknown"));
    EXPECT_EQ(RulerSubChunk::getRulerOperationTypeName(3), brelo::String(U"Move"));
}

TEST(RulerSubChunkTest, TransformMovesAndLimitsRulers) {
    const brelo::Rectangle canvas(0.0f, 0.0f, 200.0f, 100.0f);
    const brelo::Rectangle keep(0.0f, 0.0f, 200.0f, 100.0f);
    StraightRulerSubChunk straight;
    straight.setCenter(brelo::Vector(10.0f, 10.0f));
    straight.end = brelo::Vector(30.0f, 40.0f);
    CircularRulerSubChunk circular;
    circular.setCenter(brelo::Vector(10.0f, 10.0f));
    circular.end = brelo::Vector(30.0f, 40.0f);
    straight.transform(brelo::Matrix(), keep, 20.0f, canvas);
    circular.transform(brelo::Matrix(), keep, 20.0f, canvas);
    EXPECT_FLOAT_EQ(straight.end.x, 6.0f);
    EXPECT_FLOAT_EQ(straight.end.y, 8.0f);
    EXPECT_FLOAT_EQ(circular.end.x, 12.0f);
    EXPECT_FLOAT_EQ(circular.end.y, 16.0f);
    EXPECT_EQ(straight.getCenter().x, 10.0f);

    StraightRulerSubChunk point;
    point.transform(brelo::Matrix(), keep, 0.0f, canvas);
    EXPECT_EQ(point.end.x, 0.0f);
    EXPECT_EQ(point.end.y, 0.0f);

    // A centre pushed out of the keep area goes to the middle of the canvas; the end stays.
    CircularRulerSubChunk outside;
    outside.setCenter(brelo::Vector(10.0f, 10.0f));
    outside.end = brelo::Vector(3.0f, 4.0f);
    brelo::Matrix shift;
    shift.translate(500.0f, 0.0f);
    outside.transform(shift, keep, 1000.0f, canvas);
    EXPECT_FLOAT_EQ(outside.getCenter().x, 100.0f);
    EXPECT_FLOAT_EQ(outside.getCenter().y, 50.0f);
    EXPECT_FLOAT_EQ(outside.end.x, 3.0f);

    struct Case {
        brelo::Vector radius;
        float maxLength;
        brelo::Vector expected;
    };
    const std::vector<Case> cases = {
        {brelo::Vector(0.0f, 0.0f), 1000.0f, brelo::Vector(50.0f, 50.0f)},
        {brelo::Vector(1000.0f, 2.0f), 1000.0f, brelo::Vector(1000.0f, 10.0f)},
        {brelo::Vector(300.0f, 150.0f), 100.0f, brelo::Vector(100.0f, 50.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius.x);
        EllipseRulerSubChunk ellipse;
        ellipse.setCenter(brelo::Vector(50.0f, 50.0f));
        ellipse.radius = c.radius;
        ellipse.transform(brelo::Matrix(), keep, c.maxLength, canvas);
        EXPECT_NEAR(std::fabs(ellipse.radius.x), c.expected.x, 1e-3f);
        EXPECT_NEAR(std::fabs(ellipse.radius.y), c.expected.y, 1e-3f);
        EXPECT_NEAR(ellipse.getCenter().x, 50.0f, 1e-3f);
    }
}

TEST(SymmetryRulerSubChunkTest, TypesSetTheirParameterLayouts) {
    SymmetryRulerSubChunk ruler;
    EXPECT_EQ(ruler.getRulerType(), 7);
    EXPECT_EQ(SymmetryRulerSubChunk::getRulerTypeName(ruler.getRulerType()), brelo::String(U"SymmetryRulerUnknown"));
    EXPECT_TRUE(std::isnan(ruler.getPhase()));
    ruler.setRulerType(SymmetryRulerSubChunk::kTypeArray);
    ASSERT_EQ(ruler.getParameters().size(), 14u);
    ruler.setRulerType(SymmetryRulerSubChunk::kTypeKaleidoscope);
    ASSERT_EQ(ruler.getParameters().size(), 4u);
    EXPECT_EQ(ruler.getParameter(2), 36.0f);
    EXPECT_TRUE(std::isnan(ruler.getParameter(3)));
    EXPECT_EQ(ruler.getParameter(-1), 0.0f);
    EXPECT_EQ(ruler.getParameter(4), 0.0f);
    SymmetryRulerSubChunk odd;
    odd.setRulerType(9);
    EXPECT_EQ(odd.getParameters(), std::vector<float>(4, 0.0f));

    SymmetryRulerSubChunk a;
    SymmetryRulerSubChunk b;
    a.setRulerType(SymmetryRulerSubChunk::kTypeMirror);
    b.setRulerType(SymmetryRulerSubChunk::kTypeMirror);
    EXPECT_FALSE(a == b);  // an unplaced phase is NaN, which equals nothing
    a.setPhase(0.25f);
    b.setPhase(0.25f);
    EXPECT_TRUE(a == b);

    SymmetryRulerSubChunk rotation;
    rotation.setRulerType(SymmetryRulerSubChunk::kTypeRotation);
    rotation.setParameter(0, 0.1f);
    const std::vector<float> before = rotation.getParameters();
    rotation.copyParametersFrom(ruler);
    EXPECT_EQ(rotation.getParameter(0), 0.1f);

    // Golden body: type byte, then the float array.
    const std::string body = "01 00000003 3f000000 3f000000 41c80000";
    EXPECT_EQ(toHex(serialized(a)), frameRecordBodyHex(SymmetryRulerSubChunk::kChunkId, body));
    EXPECT_TRUE(readRecord<SymmetryRulerSubChunk>(frameRecordBody(SymmetryRulerSubChunk::kChunkId, body))->equals(a));
    EXPECT_TRUE(readRecord<SymmetryRulerSubChunk>(frameRecordBody(SymmetryRulerSubChunk::kChunkId, "02"))
                    ->getParameters()
                    .empty());
    expectRecordReadError(
        [] { readRecord<SymmetryRulerSubChunk>(frameRecordBody(SymmetryRulerSubChunk::kChunkId, "")); },
        U"Can't read data for 1byte at ChunkInputStream::readByte()");
}

TEST(SymmetryRulerSubChunkTest, TransformKeepsPhaseAndSquaresArrays) {
    SymmetryRulerSubChunk kaleidoscope;
    kaleidoscope.setRulerType(SymmetryRulerSubChunk::kTypeKaleidoscope);
    kaleidoscope.setParameter(0, 0.25f);
    kaleidoscope.setPhase(1.25f);
    kaleidoscope.transform(brelo::Matrix(), brelo::Vector(100, 100), brelo::Vector(100, 100), 0, false);
    EXPECT_FLOAT_EQ(kaleidoscope.getParameter(0), 0.25f);
    EXPECT_NEAR(kaleidoscope.getPhase(), 0.25f, 1e-6f);

    SymmetryRulerSubChunk unplaced;
    unplaced.setRulerType(SymmetryRulerSubChunk::kTypeMirror);
    brelo::Matrix shift;
    shift.translate(50.0f, 0.0f);
    unplaced.transform(shift, brelo::Vector(100, 100), brelo::Vector(100, 100), 0, false);
    EXPECT_EQ(unplaced.getParameter(0), 0.5f);

    SymmetryRulerSubChunk array;
    array.setRulerType(SymmetryRulerSubChunk::kTypeArray);
    array.setParameter(11, 0.0f);  // placed
    const std::vector<float> parallelogram = {0.25f, 0.25f, 0.75f, 0.25f, 0.85f, 0.75f, 0.35f, 0.75f};
    for (int i = 0; i < 8; ++i) {
        array.setParameter(i, parallelogram[static_cast<size_t>(i)]);
    }
    SymmetryRulerSubChunk kept = array;
    kept.setParameter(13, 1.0f);
    kept.transform(brelo::Matrix(), brelo::Vector(100, 100), brelo::Vector(100, 100), 0, true);
    EXPECT_FLOAT_EQ(kept.getParameter(4), 0.85f);
    array.transform(brelo::Matrix(), brelo::Vector(100, 100), brelo::Vector(100, 100), 0, true);
    EXPECT_FLOAT_EQ(array.getParameter(4), 0.75f);
    EXPECT_FLOAT_EQ(array.getParameter(6), 0.25f);
}

TEST(SymmetryRulerSubChunkTest, DegenerateArraysAndSizesStoreNoNaNOrInfinity) {
    struct Case {
        const char* name;
        std::vector<float> corners;
        brelo::Vector targetSize;
    };
    const std::vector<Case> cases = {
        {"P0 on P1", {0.5f, 0.5f, 0.5f, 0.5f, 0.75f, 0.75f, 0.25f, 0.75f}, brelo::Vector(100, 100)},
        {"zero height", {0.25f, 0.5f, 0.75f, 0.5f, 0.75f, 0.5f, 0.25f, 0.5f}, brelo::Vector(100, 100)},
        {"zero target", {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f}, brelo::Vector(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymmetryRulerSubChunk array;
        array.setRulerType(SymmetryRulerSubChunk::kTypeArray);
        array.setParameter(11, 0.0f);
        for (int i = 0; i < 8; ++i) {
            array.setParameter(i, c.corners[static_cast<size_t>(i)]);
        }
        const std::vector<float> before = array.getParameters();
        array.transform(brelo::Matrix(), brelo::Vector(100, 100), c.targetSize, 0, false);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(array.getParameters()[i], before[i]) << i;
        }
    }
}

TEST(DrawInfoSubChunkTest, GoldenBodyAndTolerantReading) {
    DrawInfoSubChunk info;
    info.Precision = 4;
    info.RulerType = RulerSubChunk::kRulerTypeRadial;
    auto radial = std::make_unique<RadialRulerSubChunk>();
    radial->setCenter(brelo::Vector(1.0f, 2.0f));
    info.Ruler = std::move(radial);
    info.SymmetryRuler = std::make_unique<SymmetryRulerSubChunk>();
    info.SymmetryRuler->setRulerType(SymmetryRulerSubChunk::kTypeOff);
    info.SpeechBubble = {brelo::Vector(1, 0), brelo::Vector(0, 1), brelo::Vector(2, 2)};
    info.ThinArrow.strokeType = 1;
    info.ThinArrow.headLeft = brelo::Vector(1, 1);
    info.BezierControl = brelo::Vector(0, 2);
    const std::string body =
        "04 00000003"
        " 00000001 30000d00 00000008 3f800000 40000000 fffffff0"
        " 00000001 03000900 00000005 00 00000000 fffffff3"
        " 00000003 3f800000 00000000 00000000 3f800000 40000000 40000000"
        " 00000001 3f800000 3f800000 00000000 00000000 00000000 40000000";
    const std::vector<uint8_t> golden = frameRecordBody(DrawInfoSubChunk::kChunkId, body);
    EXPECT_EQ(toHex(serialized(info)), toHex(golden));
    EXPECT_TRUE(readRecord<DrawInfoSubChunk>(golden)->equals(info));

    const auto empty = readRecord<DrawInfoSubChunk>(frameRecordBody(DrawInfoSubChunk::kChunkId, ""));
    EXPECT_EQ(empty->Precision, 0);
    EXPECT_EQ(empty->RulerType, 255);
    EXPECT_EQ(empty->Ruler, nullptr);
    EXPECT_EQ(empty->SymmetryRuler, nullptr);
    EXPECT_EQ(empty->ThinArrow.strokeType, 3);
    EXPECT_TRUE(empty->equals(DrawInfoSubChunk()));

    // Two speech-bubble vectors read as none; a symmetry entry after another id is not taken.
    const std::string odd =
        "00 000000ff 00000002 30000d00 00000008 3f800000 40000000 fffffff0 30000a00 00000010 00000000 00000000 "
        "00000000 00000000 ffffffe8"
        " 00000002 7f000000 00000000 fffffff8 03000900 00000001 01 fffffff7"
        " 00000002 3f800000 3f800000 3f800000 3f800000";
    const auto read = readRecord<DrawInfoSubChunk>(frameRecordBody(DrawInfoSubChunk::kChunkId, odd));
    ASSERT_NE(read->Ruler, nullptr);
    EXPECT_EQ(read->Ruler->getChunkId(), RulerSubChunk::kRadialChunkId);
    EXPECT_EQ(read->SymmetryRuler, nullptr);
    EXPECT_EQ(read->SpeechBubble.tipPosition.x, 0.0f);
    EXPECT_EQ(read->ThinArrow.strokeType, 3);

    DrawInfoSubChunk later(info);
    later.setOperationTime(9.0);
    EXPECT_TRUE(later.equals(info));
}

}  // namespace
}  // namespace veskpaint::test

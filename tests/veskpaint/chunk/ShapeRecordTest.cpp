#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/geometry/Matrix.h"
#include "brelo/io/DeflaterOutputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/util/StringUtil.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/BrushShapeSubChunk.h"
#include "veskpaint/chunk/ChangeShapeChunk.h"
#include "veskpaint/chunk/FrameShapeSubChunk.h"
#include "veskpaint/chunk/ManageShapeChunk.h"
#include "veskpaint/chunk/ReplaceShapeChunk.h"
#include "veskpaint/chunk/ShapeSubChunkFactory.h"
#include "veskpaint/chunk/TextShapeSubChunk.h"

namespace veskpaint::test {
namespace {

brelo::String localized(const char32_t* key) {
    return brelo::StringUtil::localize(key);
}

// The base fields of a shape with id 1 at (1, 2), field by field; versions are given.
std::string baseBody(const std::string& versions, const std::string& background) {
    return "00000001 " + versions +
           " 3f800000 40000000 00000000 00000000 3f800000 3f800000 00000000 3f800000"
           " 000000ff 00000000 00 " +
           background + " 000000ff 00000000 00000000 00000000 00000000";
}
const std::string kBoxAndScale = " 00000000 00000000 00000000 00000000 3f800000";
const std::string kPointRecord = "02000301 00000010 0000000000000000 00000000 00000000 ffffffe8";
const std::string kFrameBody = baseBody("0002 0001", "ffffff00") + kBoxAndScale + " 00000001 " + kPointRecord;
// A default stroke of the current version, field by field.
const std::string kDefaultStroke =
    "02000300 00000058 0000000000000000 0000000000000000 0000 0000 00000000 00000000 00000000 00000000"
    " 00000000 00000000 00000000 00000000 00000000 00000022 3f800000 00000000 0000 0000 ff0000ff 00000000"
    " 00000000 3f800000 ffffffa0";
const std::string kMinusOne = "bff0000000000000";
const std::string kBrushBody = baseBody("0002 0002", "ffffff00") + kBoxAndScale + " 00000001 " + kDefaultStroke +
                               " ffffffff " + kMinusOne + " " + kMinusOne + " " + kMinusOne + " 00000000 00 " +
                               kMinusOne + " 00000000 00000000 00000000 00 00";
const std::string kTextBody = baseBody("0002 0003", "00000000") + kBoxAndScale +
                              " 000000ff 0002 4869 0000 41200000 00000008 000000ff 00000000 00000000 00000000"
                              " 00000000 00000000 00000000 3ecccccd 3ecccccd 00 0000000000000000";

std::unique_ptr<FrameShapeSubChunk> frameShape() {
    auto frame = std::make_unique<FrameShapeSubChunk>();
    frame->ShapeID = 1;
    frame->X = 1.0f;
    frame->Y = 2.0f;
    frame->addPoint(std::make_unique<PointSubChunk>());
    return frame;
}

std::unique_ptr<BrushShapeSubChunk> brushShape() {
    auto brush = std::make_unique<BrushShapeSubChunk>();
    brush->ShapeID = 1;
    brush->X = 1.0f;
    brush->Y = 2.0f;
    brush->setDrawChunk(std::make_unique<DrawChunk>());
    return brush;
}

std::unique_ptr<TextShapeSubChunk> textShape() {
    auto text = std::make_unique<TextShapeSubChunk>();
    text->ShapeID = 1;
    text->X = 1.0f;
    text->Y = 2.0f;
    text->Text = U"Hi";
    text->FontHeight = 10.0f;
    text->setTextMode(1);
    return text;
}

TEST(ShapeSubChunkTest, GoldenBodiesOfEachShapeKind) {
    struct Case {
        const char* name;
        std::unique_ptr<ShapeSubChunk> shape;
        std::string body;
    };
    std::vector<Case> cases;
    cases.push_back({"frame", frameShape(), kFrameBody});
    cases.push_back({"brush", brushShape(), kBrushBody});
    cases.push_back({"text", textShape(), kTextBody});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> golden = frameRecordBody(c.shape->getChunkId(), c.body);
        EXPECT_EQ(toHex(serialized(*c.shape)), toHex(golden));
        ChunkReader reader(golden);
        const std::unique_ptr<ShapeSubChunk> read = ShapeSubChunk::readShapeSubChunk(reader.in);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getShapeType(), c.shape->getShapeType());
        EXPECT_EQ(toHex(serialized(*read)), toHex(golden));
        EXPECT_TRUE(read->hasSameStyle(*c.shape) || c.shape->boundingBox.state != read->boundingBox.state);
    }
}

TEST(ShapeSubChunkTest, OlderVersionsReadAndUpgrade) {
    // Version 0: no bounding box, no thickness scale; the upgrade computes both.
    const std::string version0 = baseBody("0000 0001", "ffffff00") + " 00000000";
    ChunkReader reader(frameRecordBody(FrameShapeSubChunk::kChunkId, version0));
    std::unique_ptr<ShapeSubChunk> old = ShapeSubChunk::readShapeSubChunk(reader.in);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->ShapeVersion, 0);
    EXPECT_EQ(toHex(serialized(*old)), frameRecordBodyHex(FrameShapeSubChunk::kChunkId, version0));
    old->ThicknessScale = 5.0f;
    EXPECT_TRUE(old->upgradeVersion());
    EXPECT_EQ(old->ShapeVersion, 2);
    EXPECT_EQ(old->ThicknessScale, 1.0f);
    EXPECT_EQ(old->boundingBox.state, brelo::Rectangle::kStateEmpty);  // a frame without points

    // Version 2 cut after Flag: a set box at (0, 0) of size 0, thickness scale 1.
    const auto cut = readRecord<FrameShapeSubChunk>(
        frameRecordBody(FrameShapeSubChunk::kChunkId, baseBody("0002 0001", "ffffff00")));
    EXPECT_EQ(cut->boundingBox.state, brelo::Rectangle::kStateNormal);
    EXPECT_EQ(cut->boundingBox.width, 0.0f);
    EXPECT_EQ(cut->ThicknessScale, 1.0f);
    EXPECT_FALSE(cut->hasSameStyle(FrameShapeSubChunk()));  // an unset box reads back set
    expectRecordReadError(
        [] { readRecord<TextShapeSubChunk>(frameRecordBody(TextShapeSubChunk::kChunkId, baseBody("0002 0003", "00000000"))); },
        U"Can't read data for 4byte at ChunkInputStream::readColor()");

    // A negative stored size moves the position.
    const std::string negative =
        baseBody("0002 0001", "ffffff00") + " 41a00000 00000000 c1200000 40a00000 3f800000 00000000";
    const auto box = readRecord<FrameShapeSubChunk>(frameRecordBody(FrameShapeSubChunk::kChunkId, negative));
    EXPECT_EQ(box->boundingBox.x, 10.0f);
    EXPECT_EQ(box->boundingBox.width, 10.0f);
    EXPECT_EQ(box->boundingBox.height, 5.0f);

    // Text shapes move to specific version 3.
    TextShapeSubChunk text;
    text.SpecificVersion = 1;
    EXPECT_TRUE(text.upgradeSpecificVersion());
    EXPECT_EQ(text.SpecificVersion, 3);
    EXPECT_FALSE(text.upgradeSpecificVersion());

    // Brush shapes of specific version 1 lose the closing flag and point of a short closed curve.
    for (size_t pointCount : {3u, 4u}) {
        SCOPED_TRACE(pointCount);
        BrushShapeSubChunk brush = *brushShape();
        brush.SpecificVersion = 1;
        brush.drawChunk->setDrawingMode(DrawChunk::kModeCurve);
        brush.drawChunk->Flag |= DrawChunk::kFlagClosed;
        for (size_t i = 0; i < pointCount; ++i) {
            brush.drawChunk->Points.push_back(std::make_unique<PointSubChunk>());
        }
        EXPECT_TRUE(brush.upgradeVersion());
        EXPECT_EQ(brush.SpecificVersion, 2);
        EXPECT_EQ(brush.drawChunk->Points.size(), pointCount == 3 ? 2u : 4u);
        EXPECT_EQ((brush.drawChunk->Flag & DrawChunk::kFlagClosed) != 0, pointCount == 4);
    }
}

TEST(ShapeSubChunkTest, PlacementBoxesAndColours) {
    FrameShapeSubChunk shape;
    shape.ScaleX = -1.0f;
    shape.Angle = 30.0f;
    const brelo::Vector turned = shape.getMatrix().transformPoint(brelo::Vector(1.0f, 0.0f));
    EXPECT_NEAR(turned.x, -std::cos(30.0f * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_NEAR(turned.y, std::sin(30.0f * 3.14159265f / 180.0f), 1e-5f);

    TextShapeSubChunk rotated;
    rotated.X = 10.0f;
    rotated.Y = 20.0f;
    rotated.Width = 100.0f;
    rotated.Height = 50.0f;
    rotated.Angle = 90.0f;
    const brelo::Rectangle box = rotated.ShapeSubChunk::calculateBoundingBox();
    EXPECT_NEAR(box.x, -40.0f, 1e-3f);
    EXPECT_NEAR(box.x + box.width, 10.0f, 1e-3f);
    EXPECT_NEAR(box.y, 20.0f, 1e-3f);
    EXPECT_NEAR(box.y + box.height, 120.0f, 1e-3f);

    FrameShapeSubChunk frame;
    frame.X = 5.0f;
    frame.Y = 5.0f;
    for (const brelo::Vector& p : {brelo::Vector(0, 0), brelo::Vector(10.5f, 0), brelo::Vector(10.5f, 20.2f)}) {
        auto point = std::make_unique<PointSubChunk>();
        point->X = p.x;
        point->Y = p.y;
        frame.addPoint(std::move(point));
    }
    const brelo::Rectangle outline = frame.calculateBoundingBox();
    EXPECT_EQ(outline.x, 5.0f);
    EXPECT_EQ(outline.width, 11.0f);
    EXPECT_EQ(outline.height, 21.0f);
    frame.removePoint(3);
    EXPECT_EQ(frame.getPointCount(), 3u);
    EXPECT_EQ(frame.getPoint(3), nullptr);

    TextShapeSubChunk colours;
    colours.Color = brelo::Color(10, 20, 30, 40);
    colours.invertColors();
    EXPECT_EQ(colours.Color, brelo::Color(245, 235, 225, 40));
    colours.invertColors();
    EXPECT_EQ(colours.Color, brelo::Color(10, 20, 30, 40));

    BrushShapeSubChunk eraser = *brushShape();
    eraser.drawChunk->ToolType = 1;
    EXPECT_EQ(eraser.getShapeType(), 3);
    eraser.invertColors();
    EXPECT_EQ(eraser.BorderColor, brelo::Color(0, 0, 0, 255));

    BrushShapeSubChunk seeded = *brushShape();
    seeded.seedTime = 5.0;
    EXPECT_TRUE(seeded.equals(*brushShape()));
    seeded.drawOriginPoint = brelo::Vector(1, 0);
    EXPECT_FALSE(seeded.equals(*brushShape()));
}

TEST(ShapeSubChunkTest, ListsPassOverUnknownAndOlderTextIds) {
    const std::string legacy = toHex(framedRecord(ShapeSubChunkFactory::kLegacyTextChunkId, fromHex(kTextBody)));
    const std::string list = "00000003 " + legacy + " 7f000001 00000000 fffffff8 " +
                             toHex(frameRecordBody(FrameShapeSubChunk::kChunkId, kFrameBody));
    ChunkReader reader(fromHex(list));
    const auto shapes = ShapeSubChunk::readShapeSubChunkList(reader.in, ShapeSubChunkFactory());
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->getShapeType(), 1);
    EXPECT_NE(ShapeSubChunkFactory().create(ShapeSubChunkFactory::kLegacyTextChunkId), nullptr);

    // A frame point stored under the older point id is written back under the current one.
    const std::string olderPoint =
        baseBody("0002 0001", "ffffff00") + kBoxAndScale + " 00000001 03000301 00000010 0000000000000000 00000000 "
                                                            "00000000 ffffffe8";
    const auto frame = readRecord<FrameShapeSubChunk>(frameRecordBody(FrameShapeSubChunk::kChunkId, olderPoint));
    EXPECT_EQ(toHex(serialized(*frame)), frameRecordBodyHex(FrameShapeSubChunk::kChunkId, kFrameBody));

    // A brush record that ends after its base reads with a default stroke and default fields.
    const auto brush = readRecord<BrushShapeSubChunk>(
        frameRecordBody(BrushShapeSubChunk::kChunkId, baseBody("0002 0002", "ffffff00") + kBoxAndScale));
    ASSERT_NE(brush->drawChunk, nullptr);
    EXPECT_EQ(brush->getComposingGroupId(), -1);
    EXPECT_EQ(brush->seedTime, -1.0);
    EXPECT_EQ(brush->artDirection, 0);
}

TEST(TextShapeSubChunkTest, StyleBitsAndBorderBrush) {
    TextShapeSubChunk a;
    TextShapeSubChunk b;
    b.setTextMode(1);
    EXPECT_TRUE(a.isOnlyTextModeDifferent(b));
    b.setLogicalStyle(1);
    EXPECT_FALSE(a.isOnlyTextModeDifferent(b));
    EXPECT_FALSE(a.isOnlyTextModeDifferent(a));
    a.TextStyle = 3;
    EXPECT_EQ(a.getTextAlignment(), 0);
    EXPECT_NE(a.dumpDetail().find(U"   TextAlignment:Left or Top\n"), brelo::String::npos);

    TextShapeSubChunk bordered;
    bordered.BorderWidth = 0.3f;
    auto brush = std::make_unique<BrushParameterSubChunk>();
    brush->Thickness = 0.0f;
    brush->Flag |= 0x1;
    bordered.setBorderBrushParameter(std::move(brush));
    EXPECT_TRUE(bordered.isBorderDrawnWithBrush());
    EXPECT_EQ(bordered.calculateBoundingBox().state, brelo::Rectangle::kStateEmpty);
    bordered.brushParameter->Flag &= ~0x1u;
    EXPECT_FALSE(bordered.isBorderDrawnWithBrush());
    bordered.BorderColor.a = 0;
    bordered.BorderWidth = 1.0f;
    EXPECT_FALSE(bordered.isBorderDrawnWithBrush());
    bordered.brushParameter->BrushAlgorithm = 2;
    EXPECT_TRUE(bordered.isBorderDrawnWithBrush());
}

// A raw deflate stream of one stored (uncompressed) block: the bytes as they are, by hand.
std::string storedDeflate(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> block = {0x01, static_cast<uint8_t>(plain.size() & 0xff),
                                  static_cast<uint8_t>(plain.size() >> 8),
                                  static_cast<uint8_t>(~plain.size() & 0xff),
                                  static_cast<uint8_t>((~plain.size() >> 8) & 0xff)};
    block.insert(block.end(), plain.begin(), plain.end());
    return toHex(block);
}

std::string intHex(int32_t value) {
    std::vector<uint8_t> bytes;
    appendBigEndianInt(bytes, value);
    return toHex(bytes);
}

// A management record adding one frame, version 2, with the target block given.
std::string manageBody(const std::string& count, const std::string& block) {
    return "3ff0000000000000 00000002 ff 00000002 00000007 00000000 00000000 " + count + " " + block +
           " 00000000 00000000 00000000 3f800000 08 00 00000000 00000000 00000000 00000000 00000004";
}

TEST(ManageShapeChunkTest, GoldenBodiesOfVersionOneAndTwo) {
    const std::vector<uint8_t> frameRecord = frameRecordBody(FrameShapeSubChunk::kChunkId, kFrameBody);
    const std::string stored = storedDeflate(frameRecord);
    const std::vector<uint8_t> golden2 =
        frameRecordBody(ManageShapeChunk::kChunkId,
                        manageBody("00000001", intHex(static_cast<int32_t>(fromHex(stored).size())) + " " + stored));
    const auto read2 = readRecord<ManageShapeChunk>(golden2);
    ASSERT_EQ(read2->TargetShapes.size(), 1u);
    EXPECT_EQ(toHex(serialized(*read2->TargetShapes[0])), toHex(frameRecord));
    EXPECT_EQ(read2->operationShapeKind, 4);
    EXPECT_EQ(read2->getOperationName(), localized(U"Canvas_Shape_Frame_Add"));

    // Written back, the fields around the block are as built and the block inflates to the record.
    ManageShapeChunk written;
    written.setOperationTime(1.0);
    written.CommandType = ManageShapeChunk::kAdd;
    written.CurrentLayerID = 7;
    ManageShapeChunk::ShapeList targets;
    targets.push_back(frameShape());
    written.setTargetShapes(std::move(targets));
    written.operationShapeKind = 4;
    const auto again = readRecord<ManageShapeChunk>(serialized(written));
    ASSERT_EQ(again->TargetShapes.size(), 1u);
    EXPECT_EQ(toHex(serialized(*again->TargetShapes[0])), toHex(frameRecord));

    // Version 1: a plain list, no stored kind; the name comes from the list.
    const std::string body1 = "3ff0000000000000 00000001 ff 00000002 00000007 00000000 00000000 00000001 " +
                              toHex(frameRecord) +
                              " 00000000 00000000 00000000 3f800000 08 00 00000000 00000000 00000000 00000000";
    const std::vector<uint8_t> golden1 = frameRecordBody(ManageShapeChunk::kChunkId, body1);
    const auto read1 = readRecord<ManageShapeChunk>(golden1);
    EXPECT_EQ(read1->TargetShapes.size(), 1u);
    EXPECT_EQ(read1->getOperationName(), localized(U"Canvas_Shape_Frame_Add"));
    EXPECT_EQ(toHex(serialized(*read1)), toHex(golden1));

    // Empty targets at version 2: only the count.
    ManageShapeChunk empty;
    const auto emptyRead = readRecord<ManageShapeChunk>(serialized(empty));
    EXPECT_TRUE(emptyRead->TargetShapes.empty());
    EXPECT_EQ(serialized(empty).size(), 8u + 8 + 4 + 1 + 4 + 4 + 4 + 4 + 4 + 4 + 12 + 2 + 4 + 4 + 4 + 4 + 4 + 4);

    // Cut after ViewZoom (version 1): tool 8, mode 0, empty lists, zero trailing ints.
    const std::string cut = body1.substr(0, body1.find(" 08 00"));
    const auto shortRead = readRecord<ManageShapeChunk>(frameRecordBody(ManageShapeChunk::kChunkId, cut));
    EXPECT_EQ(shortRead->CurrentTool, 8);
    EXPECT_EQ(shortRead->ToolMode, 0);
    EXPECT_EQ(shortRead->ManageShapeFlag, 0);
}

// The target block used to be inflated without bound and read for as many shapes as n said.
TEST(ManageShapeChunkTest, ForgedShapeBlocksStayBounded) {
    const std::vector<uint8_t> frameRecord = frameRecordBody(FrameShapeSubChunk::kChunkId, kFrameBody);
    const std::string stored = storedDeflate(frameRecord);
    const std::string length = intHex(static_cast<int32_t>(fromHex(stored).size()));
    // Two billion shapes announced, one stored: one is read and the record ends.
    const auto many = readRecord<ManageShapeChunk>(
        frameRecordBody(ManageShapeChunk::kChunkId, manageBody("7fffffff", length + " " + stored)));
    EXPECT_EQ(many->TargetShapes.size(), 1u);

    // A record inside the block that claims more bytes than the block holds fails to read.
    std::vector<uint8_t> lying = frameRecord;
    lying[7] = 0xff;
    const std::string lyingBlock = storedDeflate(lying);
    EXPECT_THROW(readRecord<ManageShapeChunk>(frameRecordBody(
                     ManageShapeChunk::kChunkId,
                     manageBody("00000001", intHex(static_cast<int32_t>(fromHex(lyingBlock).size())) + " " + lyingBlock))),
                 brelo::Exception);

    // A block that inflates far beyond its ratio is refused before it is read.
    brelo::ByteArrayOutputStream compressed;
    {
        brelo::DeflaterOutputStream deflater(&compressed, false);
        const std::vector<uint8_t> zeros(4 << 20, 0);
        deflater.write(zeros.data(), 0, static_cast<int32_t>(zeros.size()));
        deflater.close();
    }
    const std::string bomb = toHex(compressed.getBuffer(), compressed.getLength());
    try {
        readRecord<ManageShapeChunk>(frameRecordBody(
            ManageShapeChunk::kChunkId, manageBody("00000001", intHex(compressed.getLength()) + " " + bomb)));
        ADD_FAILURE() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ManageShapeChunk::kInflatedTooLarge);
    }

    // A negative block length fails the read.
    EXPECT_THROW(readRecord<ManageShapeChunk>(frameRecordBody(ManageShapeChunk::kChunkId, manageBody("00000001", "ffffffff"))),
                 brelo::Exception);
}

TEST(ManageShapeChunkTest, NamesEditFlagsAndPendingDrawing) {
    ManageShapeChunk remove;
    remove.CommandType = ManageShapeChunk::kRemove;
    remove.operationShapeKind = ManageShapeChunk::kKindBrush;
    remove.ToolMode = 2;
    EXPECT_EQ(remove.getOperationName(), localized(U"Canvas_Shape_Vector_Eraser"));
    remove.ToolMode = 0;
    EXPECT_EQ(remove.getOperationName(), localized(U"Chunk_ManageShape_DeleteBrush"));
    remove.ManageShapeFlag = ManageShapeChunk::kFlagPendingDrawing;
    EXPECT_FALSE(remove.isPendingDrawing());

    ManageShapeChunk edit;
    edit.CommandType = 13;
    edit.operationShapeKind = ManageShapeChunk::kKindStrokesMixed;
    EXPECT_TRUE(edit.getOperationName().empty());

    ManageShapeChunk add;
    add.CommandType = ManageShapeChunk::kAdd;
    EXPECT_EQ(add.getChangeFlags(), 7);
    add.setTargetLayer(std::make_unique<LayerSubChunk>());
    EXPECT_EQ(add.getChangeFlags(), 15);
    ManageShapeChunk select;
    EXPECT_EQ(select.getChangeFlags(), 0);
    EXPECT_EQ(select.getOperationName(), localized(U"Unknown"));
    EXPECT_EQ(ManageShapeChunk::getToolModeString(5), brelo::String(U"Unknown(5)"));
    EXPECT_TRUE(ManageShapeChunk::getCommandTypeString(20).empty());
    EXPECT_NE(select.dumpDetail().find(U"  DeviceDirection:-1\n"), brelo::String::npos);

    ManageShapeChunk::ShapeList targets;
    targets.push_back(brushShape());
    targets.push_back(textShape());
    add.setTargetShapes(std::move(targets));
    std::vector<BrushShapeSubChunk*> brushes;
    EXPECT_FALSE(add.getAddedBrushShapes(&brushes));
    EXPECT_TRUE(brushes.empty());

    add.ManageShapeFlag = ManageShapeChunk::kFlagPendingDrawing;
    int32_t state = -1;
    EXPECT_FALSE(ManageShapeChunk::checkCanKeepTrailingChunk(&add, &state));
    EXPECT_EQ(state, ManageShapeChunk::kChunkId);
}

TEST(ChangeShapeChunkTest, OperationNamesFollowTheFirstChange) {
    auto pair = [](std::unique_ptr<ShapeSubChunk> back, std::unique_ptr<ShapeSubChunk> now) {
        ChangeShapeChunk change;
        ManageShapeChunk::ShapeList backs;
        backs.push_back(std::move(back));
        ManageShapeChunk::ShapeList nows;
        nows.push_back(std::move(now));
        change.setBackShapes(std::move(backs));
        change.setNowShapes(std::move(nows));
        return change.getOperationName();
    };
    auto modeChanged = textShape();
    modeChanged->setTextMode(0);
    EXPECT_EQ(pair(textShape(), std::move(modeChanged)), localized(U"Chunk_ChangeShape_ChangeLineLength"));
    auto moved = frameShape();
    moved->points[0]->X = 3.0f;
    EXPECT_EQ(pair(frameShape(), std::move(moved)), localized(U"Chunk_ChangeShape_FrameTransform"));
    auto recoloured = textShape();
    recoloured->Color = brelo::Color(255, 0, 0, 255);
    recoloured->X = 50.0f;
    EXPECT_EQ(pair(textShape(), std::move(recoloured)), localized(U"Chunk_ChangeShape_ChangeTextAttribute"));
    auto shifted = brushShape();
    shifted->X = 9.0f;
    EXPECT_EQ(pair(brushShape(), std::move(shifted)), localized(U"Chunk_ChangeShape_TranslateBrush"));
    ChangeShapeChunk none;
    EXPECT_EQ(none.getOperationName(), localized(U"Chunk_ChangeShape_ChangeShapeAttribute"));
    ChangeShapeChunk uneven;
    uneven.BackShapes.push_back(brushShape());
    EXPECT_TRUE(uneven.getOperationName().empty());

    // Golden body of an empty change record, and its optional tail.
    const std::string body =
        "3ff0000000000000 00000001 ff 00000003 00000000 00000000 00000000 00000000 3f800000 00000005 08 00 00000000";
    ChangeShapeChunk change;
    change.setOperationTime(1.0);
    change.CurrentLayerID = 3;
    change.CurrentShapeID = 5;
    EXPECT_EQ(toHex(serialized(change)), frameRecordBodyHex(ChangeShapeChunk::kChunkId, body));
    const auto cut = readRecord<ChangeShapeChunk>(
        frameRecordBody(ChangeShapeChunk::kChunkId, body.substr(0, body.find(" 08 00"))));
    EXPECT_EQ(cut->CurrentTool, 8);

    ReplaceShapeChunk replace;
    replace.CurrentTool = 12;
    replace.NowReplaceShapes.push_back(brushShape());
    EXPECT_EQ(replace.getOperationName(), localized(U"Canvas_Shape_Vector_Eraser"));
    const std::string replaceBody = "0000000000000000 00000001 ff 00000000 00000000 00000000 00000000 00000001 " +
                                    toHex(frameRecordBody(BrushShapeSubChunk::kChunkId, kBrushBody)) +
                                    " 00000000 00000000 3f800000 0c 00";
    EXPECT_EQ(toHex(serialized(replace)), frameRecordBodyHex(ReplaceShapeChunk::kChunkId, replaceBody));
}

}  // namespace
}  // namespace veskpaint::test

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChunkTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/image/ImageIO.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/io/FileUtil.h"
#include "brelo/io/RandomAccessFileStream.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/RulerFactoryRegistry.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/chunk/UndoShapeSubChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

constexpr uint64_t kUndoPixelFormatCode = 0x0001000100000000ULL;
const char32_t* const kUndoPixelFormatText = U"The pixel data format does not match the expected format.";

// Stands in for the ruler and symmetry-ruler records of the edit operations.
class UndoCacheTestRuler : public Chunk {
public:
    explicit UndoCacheTestRuler(int32_t id, int32_t value = 0) : Chunk(id), Value(value) {}
    std::unique_ptr<Chunk> clone() const override { return std::make_unique<UndoCacheTestRuler>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override { out.writeInt(Value); }
    void readClassSpecifics(ChunkInputStream& in) override { Value = in.readInt(); }
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override { return U"Ruler\n"; }
    brelo::String toShortString() const override { return U"Ruler " + brelo::String::fromInt(Value); }

    int32_t Value = 0;
};

class UndoCacheTestRulerFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override {
        if (chunkId == UndoCacheChunk::kSymmetryRulerChunkId || chunkId == RulerStateSubChunk::kStraightRulerChunkId ||
            chunkId == RulerStateSubChunk::kRadialRulerChunkId) {
            return std::make_unique<UndoCacheTestRuler>(chunkId);
        }
        return nullptr;
    }
};

class UndoCacheTest : public ::testing::Test {
protected:
    UndoCacheTest() { RulerFactoryRegistry::setRulerSubChunkFactory(std::make_shared<UndoCacheTestRulerFactory>()); }
    ~UndoCacheTest() override { RulerFactoryRegistry::setRulerSubChunkFactory(nullptr); }
};

std::vector<uint8_t> undoRecordWithBody(const std::vector<uint8_t>& body) {
    ChunkOutputStream out;
    out.startChunk(UndoCacheChunk::kChunkId);
    out.write(body.data(), 0, static_cast<int32_t>(body.size()));
    out.endChunk();
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

// Fields 1 to 10 with the given type and image bytes.
std::string undoHead(const char* type, const char* image = "00000000") {
    return std::string("3ff0000000000000 00000007 00 ff ") + type + " 06 00 00000000 00000000 " + image;
}

std::unique_ptr<UndoCacheChunk> readUndo(const std::vector<uint8_t>& bytes,
                                         ChunkReadStopPositionType stop = ChunkReadStopPositionType::StopAtEnd) {
    ChunkReader reader(bytes);
    auto record = std::make_unique<UndoCacheChunk>();
    reader.in.startChunk();
    record->deserialize(reader.in, stop);
    reader.in.endChunk();
    return record;
}

// A record with every kind of field set, sub-chunks included.
std::unique_ptr<UndoCacheChunk> fullRecord() {
    auto record = std::make_unique<UndoCacheChunk>();
    record->setOperationTime(3.0);
    record->LayerID = -1;
    record->Type = static_cast<int32_t>(UndoImageType::CanUndoFull);
    record->Format = 5;
    const uint8_t image[] = {1, 2, 3};
    record->Image = Binary::copyOf(image, 3);
    record->IsLayerAllClearAfter = true;
    auto layer = std::make_unique<LayerSubChunk>();
    layer->markAsFolder();
    record->setLayers(std::move(layer));
    RulerStateSubChunk state;
    state.CurrentRulerMode = 1;
    record->setRulerState(state);
    const UndoCacheTestRuler straight(RulerStateSubChunk::kStraightRulerChunkId, 5);
    record->setCurrentRuler(&straight);
    UndoCacheChunk::ChunkList symmetry;
    symmetry.push_back(std::make_unique<UndoCacheTestRuler>(UndoCacheChunk::kSymmetryRulerChunkId, 6));
    symmetry.push_back(std::make_unique<UndoCacheTestRuler>(UndoCacheChunk::kSymmetryRulerChunkId, 7));
    record->setSymmetryRulerArray(symmetry);
    record->setCurrentSymmetryRuler(UndoCacheTestRuler(UndoCacheChunk::kSymmetryRulerChunkId, 8));
    record->Flag = 0x1234;
    record->ImageWidth = 9;
    record->ImageHeight = 10;
    record->Parameters = {1.0f, -2.5f};
    record->ShapeInfoType = 3;
    record->setUndoShape(std::make_unique<UndoShapeSubChunk>());
    return record;
}

TEST_F(UndoCacheTest, EveryFieldSurvivesWriteAndReadAndClone) {
    const std::unique_ptr<UndoCacheChunk> record = fullRecord();
    const std::vector<uint8_t> written = test::serialized(*record);
    const std::unique_ptr<UndoCacheChunk> readBack = readUndo(written);
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(written));
    ASSERT_NE(readBack->getLayers(), nullptr);
    EXPECT_EQ(readBack->getLayers()->getChunkId(), LayerSubChunk::kFolderChunkId);
    ASSERT_NE(readBack->getRulerState(), nullptr);
    EXPECT_EQ(readBack->getRulerState()->CurrentRulerMode, 1);
    ASSERT_NE(readBack->getCurrentRuler(), nullptr);
    EXPECT_EQ(static_cast<UndoCacheTestRuler*>(readBack->getCurrentRuler())->Value, 5);
    ASSERT_EQ(readBack->getSymmetryRulerArray().size(), 2u);
    EXPECT_EQ(static_cast<UndoCacheTestRuler*>(readBack->getSymmetryRulerArray()[1].get())->Value, 7);
    ASSERT_NE(readBack->getCurrentSymmetryRuler(), nullptr);
    EXPECT_NE(readBack->getUndoShape(), nullptr);
    EXPECT_EQ(readBack->Parameters, (std::vector<float>{1.0f, -2.5f}));
    EXPECT_EQ(readBack->getChangeFlags(), 0x1234);

    const std::unique_ptr<Chunk> copy = record->clone();
    const auto& copied = static_cast<const UndoCacheChunk&>(*copy);
    EXPECT_EQ(toHex(test::serialized(copied)), toHex(written));
    EXPECT_NE(copied.Image.data.get(), record->Image.data.get());
    EXPECT_NE(copied.getLayers(), record->getLayers());
    EXPECT_NE(copied.getRulerState(), record->getRulerState());
    EXPECT_NE(copied.getSymmetryRulerArray()[0].get(), record->getSymmetryRulerArray()[0].get());
    EXPECT_NE(copied.getUndoShape(), record->getUndoShape());
}

// Older records end early: missing trailing fields take their defaults.
TEST_F(UndoCacheTest, MissingTrailingFieldsTakeDefaults) {
    struct Case {
        const char* name;
        std::string body;
        int32_t shapeInfoType;
        bool allClear;
    };
    const Case cases[] = {
        {"shape type after the image", undoHead("0c"), 1, false},
        {"plain type after the image", undoHead("01"), 0, false},
        {"all-clear byte 2", undoHead("01") + " 02 01", 0, false},
        {"all-clear byte 1", undoHead("0f") + " 01", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<UndoCacheChunk> record = readUndo(undoRecordWithBody(fromHex(c.body)));
        EXPECT_EQ(record->LayerID, 7);
        EXPECT_EQ(record->ShapeInfoType, c.shapeInfoType);
        EXPECT_EQ(record->IsLayerAllClear, c.allClear);
        EXPECT_TRUE(record->Shapes.empty());
        EXPECT_EQ(record->getLayers(), nullptr);
        EXPECT_EQ(record->getRulerState(), nullptr);
        EXPECT_EQ(record->Flag, 0);
        EXPECT_EQ(record->ImageWidth, 0);
        EXPECT_TRUE(record->Parameters.empty());
        EXPECT_EQ(record->getUndoShape(), nullptr);
    }
}

TEST_F(UndoCacheTest, BodyEndingInsideTheFixedFieldsThrows) {
    struct Case {
        const char* body;
        const char32_t* text;
    };
    const Case cases[] = {
        {"3ff0000000000000 00000007", U"Can't read data for 1byte at ChunkInputStream::readByte()"},
        {"3ff0000000000000 00000007 00 ff 00 06 00 00000000",
         U"Can't read data for 4byte at ChunkInputStream::readFloat()"},
        {"3ff0000000000000 00000007 00 ff 00 06 00 00000000 00000000 00000009 0102",
         U"Can't read data for 9byte at ChunkInputStream::readBinary()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            readUndo(undoRecordWithBody(fromHex(c.body)));
            ADD_FAILURE() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage(), brelo::String(c.text));
        }
    }
}

TEST_F(UndoCacheTest, SubChunkFieldsKeepOnlyWhatTheyAccept) {
    const std::vector<uint8_t> head = fromHex(undoHead("01") + " 00 00 00000000");
    ChunkOutputStream body;
    body.startChunk(0x7f000000);
    body.write(head.data(), 0, static_cast<int32_t>(head.size()));
    LayerSubChunk plain;
    LayerSubChunk folder;
    folder.markAsFolder();
    folder.LayerName = U"second";
    const LayerSubChunk* layers[] = {&plain, &folder};
    body.writeSubChunks(reinterpret_cast<const Chunk* const*>(layers), 2);
    // A ruler-state list whose record has another id, then a current ruler of an accepted kind.
    body.writeInt(1);
    UndoCacheTestRuler(0x30000e00, 1).serialize(body);
    body.writeInt(1);
    UndoCacheTestRuler(RulerStateSubChunk::kRadialRulerChunkId, 4).serialize(body);
    // Symmetry rulers: one of another id is passed over.
    body.writeInt(2);
    UndoCacheTestRuler(0x03000a00, 2).serialize(body);
    UndoCacheTestRuler(UndoCacheChunk::kSymmetryRulerChunkId, 3).serialize(body);
    body.writeInt(0);
    body.writeInt(0x55);
    body.endChunk();
    std::vector<uint8_t> bytes(body.getBuffer() + 8, body.getBuffer() + body.getLength() - 4);

    const std::unique_ptr<UndoCacheChunk> record = readUndo(undoRecordWithBody(bytes));
    ASSERT_NE(record->getLayers(), nullptr);
    EXPECT_EQ(record->getLayers()->getChunkId(), LayerSubChunk::kFolderChunkId);
    EXPECT_EQ(record->getLayers()->LayerName, brelo::String(U"second"));
    EXPECT_EQ(record->getRulerState(), nullptr);
    ASSERT_NE(record->getCurrentRuler(), nullptr);
    EXPECT_EQ(static_cast<UndoCacheTestRuler*>(record->getCurrentRuler())->Value, 4);
    ASSERT_EQ(record->getSymmetryRulerArray().size(), 1u);
    EXPECT_EQ(static_cast<UndoCacheTestRuler*>(record->getSymmetryRulerArray()[0].get())->Value, 3);
    EXPECT_EQ(record->Flag, 0x55);
}

TEST_F(UndoCacheTest, StopBeforeDataReadsAllButThePixels) {
    const std::unique_ptr<UndoCacheChunk> record = fullRecord();
    const std::vector<uint8_t> written = test::serialized(*record);
    ChunkReader reader(written);
    UndoCacheChunk readBack;
    readBack.Image = Binary::copyOf(written.data(), 4);
    reader.in.startChunk();
    readBack.deserialize(reader.in, ChunkReadStopPositionType::StopBeforeData);
    EXPECT_FALSE(readBack.Image.hasData());
    EXPECT_EQ(readBack.Image.length, 0);
    EXPECT_EQ(readBack.Flag, 0x1234);
    EXPECT_NE(readBack.getUndoShape(), nullptr);
    EXPECT_EQ(reader.in.getConsumedTotal(), static_cast<int64_t>(written.size()) - 4);
}

TEST_F(UndoCacheTest, CompressedShapeBlockLongerThanTheRecordThrows) {
    const std::vector<uint8_t> body =
        fromHex(undoHead("0c") + " 00 00 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
                                 "00000000 00000000 00000000 00000003 00000040 0102");
    EXPECT_THROW(
        {
            try {
                readUndo(undoRecordWithBody(body));
            } catch (const brelo::Exception& e) {
                EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
                throw;
            }
        },
        brelo::Exception);
}

TEST_F(UndoCacheTest, CompressedBlockOfAnotherRecordLeavesAnEmptyUndoShape) {
    UndoCacheChunk record;
    auto shapes = std::make_unique<UndoShapeSubChunk>();
    shapes->setChunkId(0x04000f04);
    record.setUndoShape(std::move(shapes));
    const std::unique_ptr<UndoCacheChunk> readBack = readUndo(test::serialized(record));
    ASSERT_NE(readBack->getUndoShape(), nullptr);
    EXPECT_EQ(readBack->getUndoShape()->getChunkId(), UndoShapeSubChunk::kChunkId);
}

TEST_F(UndoCacheTest, Dumps) {
    const std::unique_ptr<UndoCacheChunk> record = fullRecord();
    record->Shapes.push_back(std::make_unique<UndoCacheTestRuler>(0x04000100, 1));
    const brelo::String time = ChunkDump::formatDateTime(3.0);
    EXPECT_EQ(record->toShortString(),
              time + U" Undo Cache chunk(0x01000700) Type:CanUndoFull Format:" + ImageChunk::getFormatString(5) +
                  U" IsLayerAllClear:false IsLayerAllClearAfter:true Shapes.size:1 PreviousShapes.size:0" +
                  record->getUndoShape()->toShortString());
    const brelo::String text = record->toString();
    for (const char32_t* line :
         {U"Undo Cache chunk(0x01000700)\n  OperationTime:", U"\n  LayerID:-1\n", U"\n  OpeningRotation:0\n",
          U"\n  BoundingBoxX:0\n", U"\n  Image:Binary:3byte\n", U"\n  Shapes:\n    [0]:Ruler 1\n Layers:",
          U"\n  SymmetryRulerArray:\n    [0]:Ruler 6\n    [1]:Ruler 7\n  Flag:00001234\n",
          U"\n  Parameters:\n    [0]:1\n    [1]:-2.5\n  ShapeInfoType:Full\nUndoShapeSubChunk("}) {
        EXPECT_NE(text.find(brelo::String(line)), brelo::String::npos) << brelo::String(line).toUtf8();
    }
}

TEST(UndoCacheTypeTest, PredicatesAndFormatChoice) {
    EXPECT_TRUE(UndoCacheChunk::canUndo(UndoImageType::CanUndoShapeDifference));
    EXPECT_TRUE(UndoCacheChunk::isReversibleType(UndoImageType::CanUndoShapeDifference));
    EXPECT_FALSE(UndoCacheChunk::hasImage(UndoImageType::InvertVerticalAll));
    EXPECT_TRUE(UndoCacheChunk::isCanvasWideType(UndoImageType::InvertVerticalAll));
    EXPECT_TRUE(UndoCacheChunk::isCanvasWideType(UndoImageType::Rasterize));
    EXPECT_FALSE(UndoCacheChunk::isCanvasWideType(UndoImageType::CanUndoShape));
    EXPECT_TRUE(UndoCacheChunk::isFullType(UndoImageType::NormalShape));
    EXPECT_TRUE(UndoCacheChunk::isDifferenceType(UndoImageType::NormalShapeDifference));
    for (int32_t outside : {-1, 16}) {
        const auto type = static_cast<UndoImageType>(outside);
        EXPECT_FALSE(UndoCacheChunk::canUndo(type) || UndoCacheChunk::hasImage(type) ||
                     UndoCacheChunk::isWholeImageType(type) || UndoCacheChunk::isReversibleType(type));
        EXPECT_EQ(UndoCacheChunk::getTypeString(outside), brelo::String(U""));
    }
    EXPECT_EQ(UndoCacheChunk::getTypeString(15), brelo::String(U"CanUndoShapeDifference"));
    EXPECT_TRUE(UndoCacheChunk::hasFormerShapes(UndoShapeType::Difference));
    EXPECT_FALSE(UndoCacheChunk::isFullShapeType(UndoShapeType::Difference));

    struct Case {
        UndoImageType type;
        int32_t kind;
        int32_t format;
    };
    const Case cases[] = {{UndoImageType::CanUndo, 0, 5},           {UndoImageType::CanUndo, 1, 7},
                          {UndoImageType::CanUndo, 2, 6},           {UndoImageType::CanUndoDifference, 0, 6},
                          {UndoImageType::CanUndoDifference, 1, 6}, {UndoImageType::InvertColor, 0, 6}};
    for (const Case& c : cases) {
        UndoCacheChunk record;
        record.setFormatForType(c.type, c.kind);
        EXPECT_EQ(record.Format, c.format) << static_cast<int32_t>(c.type) << " " << c.kind;
    }
}

TEST(UndoCacheImageTest, DecodeAndBlankFill) {
    UndoCacheChunk invert;
    invert.Type = static_cast<int32_t>(UndoImageType::InvertColor);
    brelo::PlainImageInner<true> untouched;
    EXPECT_FALSE(invert.decodeImage(&untouched));
    EXPECT_EQ(untouched.pixels, nullptr);

    struct Case {
        int32_t format;
        std::string pixels;
    };
    for (const Case& c : {Case{6, "00000000 00000000"}, Case{5, "ffffff00 ffffff00"}}) {
        UndoCacheChunk record;
        record.Format = c.format;
        record.ImageWidth = 2;
        record.ImageHeight = 1;
        brelo::PlainImageInner<true> image;
        ASSERT_TRUE(record.decodeImage(&image));
        ASSERT_EQ(image.width, 2);
        EXPECT_EQ(toHex(image.pixels, 8), toHex(fromHex(c.pixels)));

        image.fillRgba(1, 2, 3, 4);
        EXPECT_TRUE(record.fillBlankImage(&image));
        EXPECT_EQ(toHex(image.pixels, 8), toHex(fromHex(c.pixels)));
        brelo::PlainImageInner<true> wrongSize(3, 1, brelo::PixelDataFormat::RGBA8bit);
        EXPECT_FALSE(record.fillBlankImage(&wrongSize));
    }

    UndoCacheChunk stored;
    stored.Format = 6;
    const uint8_t pixels[] = {10, 20, 30, 255, 0, 0, 0, 0};
    brelo::ByteArrayOutputStream encoded;
    ASSERT_TRUE(brelo::ImageIO::saveImage(encoded, brelo::ImageFormat::RleZero, 2, 1, pixels, 0, 0.0f));
    stored.Image = Binary::copyOf(encoded.getBuffer(), encoded.getLength());
    brelo::PlainImageInner<true> decoded;
    ASSERT_TRUE(stored.decodeImage(&decoded));
    EXPECT_EQ(toHex(decoded.pixels, 8), toHex(pixels, 8));
    EXPECT_FALSE(stored.fillBlankImage(&decoded));

    stored.Image = Binary::copyOf(pixels, 8);
    EXPECT_FALSE(stored.decodeImage(&decoded));

    UndoCacheChunk blank;
    blank.ImageWidth = 1;
    blank.ImageHeight = 1;
    brelo::PlainImageInner<true> gray(1, 1, brelo::PixelDataFormat::GrayAlpha8bit);
    try {
        blank.decodeImage(&gray);
        ADD_FAILURE() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), kUndoPixelFormatCode);
        EXPECT_EQ(e.getMessage(), brelo::String(kUndoPixelFormatText));
    }
}

TEST(UndoCacheImageTest, TakeImageFromLeavesTheSourceEmpty) {
    ImageChunk source;
    source.Format = 4;
    const uint8_t bytes[] = {7, 8};
    source.Image = Binary::copyOf(bytes, 2);
    UndoCacheChunk record;
    record.Image = Binary::copyOf(bytes, 1);
    record.takeImageFrom(&source);
    EXPECT_EQ(record.Format, 4);
    EXPECT_EQ(record.Image.length, 2);
    EXPECT_FALSE(source.Image.hasData());
    EXPECT_EQ(source.Image.length, 0);
}

class UndoCacheFileTest : public UndoCacheTest {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/undocache-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/undo.bin";
        const uint8_t lead[] = {0xee, 0xee};
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(lead), 2);
    }
    void TearDown() override { brelo::FileUtil::removeItem(brelo::String::fromUtf8Text(folder)); }

    // The file after its two leading bytes: the record that was appended.
    std::vector<uint8_t> appended() const {
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return std::vector<uint8_t>(bytes.begin() + 2, bytes.end());
    }

    template <typename Write>
    std::vector<uint8_t> writeDirect(Write write) {
        {
            brelo::RandomAccessFileStream file(brelo::String::fromUtf8Text(path));
            write(file);
        }
        return appended();
    }

    std::string folder;
    std::string path;
};

TEST_F(UndoCacheFileTest, DirectWriteOfStoredBytesEqualsTheInMemoryWrite) {
    const std::unique_ptr<UndoCacheChunk> record = fullRecord();
    const std::vector<uint8_t> bytes =
        writeDirect([&](brelo::RandomAccessFileStream& file) { record->serializeDirect(file); });
    EXPECT_EQ(toHex(bytes), toHex(test::serialized(*record)));
}

// The pixel form encodes while writing: the image field holds exactly what the whole-image
// writer gives for the same pixels, and the direct read decodes it back.
TEST_F(UndoCacheFileTest, DirectWriteFromPixelsAndDirectRead) {
    const uint8_t pixels[] = {255, 255, 255, 0, 10, 20, 30, 255, 10, 20, 30, 255, 255, 255, 255, 0,
                              1,   2,   3,   4, 10, 20, 30, 255, 255, 255, 255, 0, 255, 255, 255, 0};
    UndoCacheChunk record;
    record.Format = 5;
    record.ImageWidth = 4;
    record.ImageHeight = 2;
    record.Flag = 9;
    record.Parameters = {2.0f};
    brelo::ByteArrayInputStream source(pixels, sizeof pixels);
    const std::vector<uint8_t> bytes =
        writeDirect([&](brelo::RandomAccessFileStream& file) { record.serializeDirect(file, source); });

    brelo::ByteArrayOutputStream whole;
    ASSERT_TRUE(brelo::ImageIO::saveImage(whole, brelo::ImageFormat::RleTransparent, 4, 2, pixels, 0, 0.0f));
    UndoCacheChunk expected(record);
    expected.Image = Binary::copyOf(whole.getBuffer(), whole.getLength());
    EXPECT_EQ(toHex(bytes), toHex(test::serialized(expected)));

    ChunkReader reader(bytes);
    reader.in.startChunk();
    UndoCacheChunk direct;
    brelo::ByteArrayOutputStream rows;
    bool rowsFlipped = true;
    bool isEmpty = true;
    EXPECT_TRUE(direct.deserializeImageDirect(reader.in, &rows, &rowsFlipped, &isEmpty, nullptr));
    reader.in.endChunk();
    EXPECT_FALSE(rowsFlipped);
    EXPECT_FALSE(isEmpty);
    EXPECT_FALSE(direct.Image.hasData());
    EXPECT_EQ(toHex(rows.getBuffer(), rows.getLength()), toHex(pixels, sizeof pixels));
    EXPECT_EQ(direct.Flag, 9);
    EXPECT_EQ(direct.Parameters, std::vector<float>{2.0f});
}

TEST_F(UndoCacheFileTest, PixelFormWithoutRunLengthFormatWritesAnEmptyImage) {
    const uint8_t pixels[] = {1, 2, 3, 4};
    UndoCacheChunk record;
    record.ImageWidth = 1;
    record.ImageHeight = 1;
    record.Flag = 3;
    brelo::ByteArrayInputStream source(pixels, 4);
    const std::vector<uint8_t> bytes =
        writeDirect([&](brelo::RandomAccessFileStream& file) { record.serializeDirect(file, source); });
    EXPECT_EQ(toHex(bytes), toHex(test::serialized(record)));
    EXPECT_EQ(readUndo(bytes)->Flag, 3);
}

TEST_F(UndoCacheFileTest, ImageFormEncodesTheImageAndRefusesOtherPixelFormats) {
    brelo::PlainImageInner<true> image(2, 2, brelo::PixelDataFormat::RGBA8bit);
    image.fillRgba(5, 6, 7, 255);
    UndoCacheChunk record;
    record.Format = 7;
    const std::vector<uint8_t> bytes =
        writeDirect([&](brelo::RandomAccessFileStream& file) { record.serializeDirect(file, image); });
    const std::unique_ptr<UndoCacheChunk> readBack = readUndo(bytes);
    brelo::PlainImageInner<true> decoded;
    ASSERT_TRUE(readBack->decodeImage(&decoded));
    EXPECT_EQ(toHex(decoded.pixels, 16), toHex(image.pixels, 16));

    brelo::PlainImageInner<true> gray(2, 2, brelo::PixelDataFormat::GrayAlpha8bit);
    try {
        writeDirect([&](brelo::RandomAccessFileStream& file) { record.serializeDirect(file, gray); });
        ADD_FAILURE() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), kUndoPixelFormatCode);
        EXPECT_EQ(e.getMessage(), brelo::String(kUndoPixelFormatText));
    }
}

TEST_F(UndoCacheTest, DirectReadOfEmptyShortAndDamagedImages) {
    UndoCacheChunk record;
    record.Flag = 4;
    bool rowsFlipped = true;
    bool isEmpty = false;
    {
        ChunkReader reader(test::serialized(record));
        reader.in.startChunk();
        UndoCacheChunk direct;
        EXPECT_TRUE(direct.deserializeImageDirect(reader.in, nullptr, &rowsFlipped, &isEmpty, nullptr));
        EXPECT_TRUE(isEmpty);
        EXPECT_FALSE(rowsFlipped);
        EXPECT_EQ(direct.Flag, 4);
    }
    {
        // Bytes no decoder reads: false, and the fields after the image are still in place.
        record.Format = 6;
        const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        record.Image = Binary::copyOf(junk, 9);
        ChunkReader reader(test::serialized(record));
        reader.in.startChunk();
        UndoCacheChunk direct;
        brelo::ByteArrayOutputStream rows;
        EXPECT_FALSE(direct.deserializeImageDirect(reader.in, &rows, &rowsFlipped, &isEmpty, nullptr));
        EXPECT_FALSE(isEmpty);
        EXPECT_EQ(direct.Flag, 4);
    }
    {
        ChunkReader reader(undoRecordWithBody(fromHex(undoHead("01", "00000010 0102"))));
        reader.in.startChunk();
        UndoCacheChunk direct;
        brelo::ByteArrayOutputStream rows;
        try {
            direct.deserializeImageDirect(reader.in, &rows, &rowsFlipped, &isEmpty, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
        }
    }
}

}  // namespace
}  // namespace veskpaint

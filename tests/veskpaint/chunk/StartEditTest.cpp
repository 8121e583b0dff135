#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileUtil.h"
#include "brelo/io/RandomAccessFileStream.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

// A record as the current editor writes it, and its bytes.
StartEditChunk editorRecord() {
    StartEditChunk record;
    record.FormatVersion = 1400;
    record.AppName = U"A";
    record.AppVersion = U"1.0";
    record.BrushPaletteColumnCount = 1;
    record.StartArtDirection = 1;
    record.FloodFillEdgeThresholdAlpha = 0.5f;
    record.FloodFillEdgeThresholdColor = 0.25f;
    record.FloodFillReferenceLayerType = 2;
    record.SelectionRangeMode = 1;
    return record;
}

const char* const kEditorRecordBytes =
    "01000200 00000036 "
    "0001 0578 0000000000000000 0001 41 0003 312e30 0000 "  // flags, version, time, texts
    "00000000 00000000 00000001 "                           // pattern size, no patterns, palette columns
    "01 ff 0001 3f000000 3e800000 00000002 00000001 "       // directions, flood fill, selection
    "ffffffc2";

std::unique_ptr<StartEditChunk> readStart(const std::vector<uint8_t>& bytes) {
    return test::readRecord<StartEditChunk>(bytes);
}

TEST(StartEditChunkTest, EditorRecordGoldenBytesAndReadBack) {
    const StartEditChunk record = editorRecord();
    const std::vector<uint8_t> written = test::serialized(record);
    EXPECT_EQ(toHex(written), toHex(fromHex(kEditorRecordBytes)));
    auto back = readStart(written);
    EXPECT_EQ(back->FormatVersion, 1400);
    EXPECT_EQ(back->AppVersion, brelo::String(U"1.0"));
    EXPECT_EQ(back->StartDeviceDirection, -1);
    EXPECT_EQ(back->FloodFillEdgeThresholdColor, 0.25f);
    EXPECT_EQ(back->SelectionRangeMode, 1);
    for (int16_t kind = 0; kind < 4; ++kind) {
        EXPECT_TRUE(back->getBrushParameterList(kind).empty());
    }
    EXPECT_EQ(toHex(test::serialized(*back)), toHex(written));
    EXPECT_TRUE(back->isModifyingArt());
    EXPECT_FALSE(back->isUndoable());
    EXPECT_TRUE(back->isCanvasSetupChunk());
    EXPECT_NE(back->toShortString().find(U" Start Edit chunk(0x01000200) FormatVersion:14.0.0 Direction:1/-1"),
              brelo::String::npos);
    const brelo::String dump = back->toString();
    for (const char32_t* line : {U"  AppVersion1.0\n", U"  FloodFillEdgeColor:Color\n",
                                 U"  FloodFillReferenceLayerType:Canvas\n", U"  SelectionRangeMode:Add\n",
                                 U"  FloodFillEdgeThresholdAlpha:0.5\n"}) {
        EXPECT_NE(dump.find(line), brelo::String::npos) << brelo::String(line).toUtf8();
    }
    StartEditChunk old;
    old.FormatVersion = 905;
    EXPECT_NE(old.toShortString().find(U"FormatVersion:9.0.5"), brelo::String::npos);
}

TEST(StartEditChunkTest, TolerantAndStrictReads) {
    // Extra bytes after the selection mode of a record without brush lists are passed over.
    std::vector<uint8_t> extra = fromHex(kEditorRecordBytes);
    extra[7] = 0x3a;
    extra.insert(extra.end() - 4, {1, 2, 3, 4});
    extra[extra.size() - 1] = 0xbe;
    EXPECT_EQ(readStart(extra)->SelectionRangeMode, 1);

    // A record that ends after the reference layer type reads with selection mode 0.
    std::vector<uint8_t> cut = fromHex(kEditorRecordBytes);
    cut.erase(cut.end() - 8, cut.end() - 4);
    cut[7] = 0x32;
    cut[cut.size() - 1] = 0xc6;
    auto back = readStart(cut);
    EXPECT_EQ(back->SelectionRangeMode, 0);
    EXPECT_EQ(back->FloodFillReferenceLayerType, 2);

    // Directions: 0xFF reads as -1; 300 is written as 0x2C.
    StartEditChunk turned = editorRecord();
    turned.StartArtDirection = 300;
    std::vector<uint8_t> bytes = test::serialized(turned);
    EXPECT_EQ(bytes[8 + 34], 0x2c);
    EXPECT_EQ(readStart(bytes)->StartArtDirection, 44);
    bytes[8 + 34] = 0xff;
    EXPECT_EQ(readStart(bytes)->StartArtDirection, -1);

    // Required fields: cutting the body inside them fails with the reader's code and text.
    const std::vector<uint8_t> body = test::serialized(editorRecord());
    const struct {
        size_t keep;
        const char32_t* message;
    } failures[] = {
        {1, U"Can't read data for 2byte at ChunkInputStream::readShort()"},
        {8, U"Can't read data for 8byte at ChunkInputStream::readTime()"},
        {13, U"Can't read data for 2byte at ChunkInputStream::readString()"},
        {35, U"Can't read data for 1byte at ChunkInputStream::readByte()"},
        {44, U"Can't read data for 4byte at ChunkInputStream::readFloat()"},
    };
    for (const auto& failure : failures) {
        std::vector<uint8_t> shortBody(body.begin() + 8, body.begin() + 8 + static_cast<std::ptrdiff_t>(failure.keep));
        ChunkOutputStream out;
        out.startChunk(StartEditChunk::kChunkId);
        out.write(shortBody.data(), 0, static_cast<int32_t>(shortBody.size()));
        out.endChunk();
        ChunkReader reader(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
        reader.in.startChunk();
        StartEditChunk record;
        try {
            record.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
            FAIL() << failure.keep;
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage(), brelo::String(failure.message)) << failure.keep;
        }
    }
}

TEST(StartEditChunkTest, ListsAreReadByTheirIdAndCopiedWhole) {
    StartEditChunk record = editorRecord();
    record.NoBrushParameters = 0;
    for (int i = 0; i < 3; ++i) {
        auto pattern = std::make_unique<BrushPatternSubChunk>();
        const uint8_t byte = static_cast<uint8_t>(i + 1);
        pattern->Image = Binary::copyOf(&byte, 1);
        record.BrushPatterns.push_back(std::move(pattern));
    }
    record.BrushPatterns[1]->setChunkId(BrushParameterSubChunk::kChunkId);
    for (int16_t kind = 0; kind < 4; ++kind) {
        for (int i = 0; i <= kind; ++i) {
            auto brush = std::make_unique<BrushParameterSubChunk>(1);
            brush->Thickness = static_cast<float>(10 * kind + i + 1);
            record.getBrushParameterList(kind).push_back(std::move(brush));
        }
    }
    const std::vector<uint8_t> written = test::serialized(record);
    auto back = readStart(written);
    ASSERT_EQ(back->BrushPatterns.size(), 2u);
    EXPECT_EQ(back->BrushPatterns[1]->Image.data[0], 3);
    for (int16_t kind = 0; kind < 4; ++kind) {
        const auto& list = back->getBrushParameterList(kind);
        ASSERT_EQ(list.size(), static_cast<size_t>(kind + 1));
        EXPECT_EQ(list.back()->Thickness, static_cast<float>(10 * kind + kind + 1));
        EXPECT_EQ(list.back()->ThicknessType, 1);
    }
    EXPECT_EQ(&back->getBrushParameterList(5), &back->BrushParameters);

    StartEditChunk copy(record);
    EXPECT_EQ(toHex(test::serialized(copy)), toHex(written));
    EXPECT_NE(copy.BlurParameters[3].get(), record.BlurParameters[3].get());
    auto cloned = record.clone();
    EXPECT_EQ(toHex(test::serialized(*cloned)), toHex(written));
}

class StartEditFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/startedit-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/drawing.bin";
    }
    void TearDown() override { brelo::FileUtil::removeItem(brelo::String::fromUtf8Text(folder)); }

    void writeFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> readFile() const {
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string folder;
    std::string path;
};

TEST_F(StartEditFileTest, RewriteChangesOnlyTheDeviceDirection) {
    const std::vector<uint8_t> canvas = test::serialized(AddCanvasChunk());
    StartEditChunk stored = editorRecord();
    stored.NoBrushParameters = 0;
    stored.EraserParameters.push_back(std::make_unique<BrushParameterSubChunk>(1));
    const std::vector<uint8_t> start = test::serialized(stored);
    std::vector<uint8_t> bytes = canvas;
    bytes.insert(bytes.end(), start.begin(), start.end());
    writeFile(bytes);

    StartEditChunk turned;
    turned.StartDeviceDirection = 3;
    {
        brelo::RandomAccessFileStream file(brelo::String::fromUtf8Text(path));
        file.seek(0);
        turned.rewriteStartDeviceDirection(file);
        EXPECT_EQ(file.getPosition(), 0);
        file.seek(static_cast<int64_t>(canvas.size()));
        turned.rewriteStartDeviceDirection(file);
        EXPECT_EQ(file.getPosition(), static_cast<int64_t>(canvas.size()));
    }
    const std::vector<uint8_t> after = readFile();
    ASSERT_EQ(after.size(), bytes.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (after[i] != bytes[i]) {
            changed.push_back(i);
        }
    }
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(after[changed[0]], 3);
    auto reread = readStart(std::vector<uint8_t>(after.begin() + static_cast<std::ptrdiff_t>(canvas.size()), after.end()));
    EXPECT_EQ(reread->StartDeviceDirection, 3);
    EXPECT_EQ(reread->StartArtDirection, 1);
}

}  // namespace
}  // namespace veskpaint

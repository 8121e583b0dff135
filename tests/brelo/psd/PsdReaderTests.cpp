#include <gtest/gtest.h>

#include "PsdTestSupport.h"

namespace brelo {
namespace {

using psdtest::Bytes;
using psdtest::ChannelSpec;
using psdtest::LayerSpec;
using psdtest::Parsed;

std::vector<uint8_t> rawMerged(const std::vector<std::vector<uint8_t>>& planes) {
    Bytes b;
    b.u16(0);
    for (const auto& plane : planes) {
        b.bytes(plane);
    }
    return b.data;
}

std::vector<uint32_t> mergedPixels(const Parsed& parsed, bool flip, int32_t* code) {
    *code = PsdCodec::decodeMergedImage(parsed.document, flip);
    const uint32_t* pixels = PsdCodec::getMergedPixels(parsed.document->imageData);
    if (*code != 0 || pixels == nullptr) {
        return {};
    }
    const size_t count =
        static_cast<size_t>(PsdCodec::getWidth(parsed.document)) * PsdCodec::getHeight(parsed.document);
    return std::vector<uint32_t>(pixels, pixels + count);
}

uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

TEST(PsdReaderHeader, ChecksEveryHeaderField) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t code;
    };
    auto withHeader = [](const Bytes& header) { return psdtest::document(header, {}, {0, 0}); };
    Bytes badSignature = psdtest::header(1, 3, 1, 1, 3);
    badSignature.data[0] = 'X';
    const std::vector<Case> cases = {
        {"valid", withHeader(psdtest::header(1, 3, 2, 2, 3)), 0},
        {"signature", withHeader(badSignature), 100},
        {"truncated signature", {'8', 'B'}, 100},
        {"version 3", withHeader(psdtest::header(3, 3, 1, 1, 3)), 101},
        {"no channels", withHeader(psdtest::header(1, 0, 1, 1, 3)), 102},
        {"57 channels", withHeader(psdtest::header(1, 57, 1, 1, 3)), 102},
        {"width 30001 in a document", withHeader(psdtest::header(1, 3, 1, 30001, 3)), 103},
        {"width 30001 in a large document", withHeader(psdtest::header(2, 3, 1, 30001, 3)), 0},
        {"height 300001 in a large document", withHeader(psdtest::header(2, 3, 300001, 1, 3)), 103},
        {"height 0", withHeader(psdtest::header(1, 3, 0, 1, 3)), 103},
        {"depth 24", withHeader(psdtest::header(1, 3, 1, 1, 3, 24)), 104},
        {"colour mode 16", withHeader(psdtest::header(1, 3, 1, 1, 16)), 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed parsed(c.bytes);
        EXPECT_EQ(parsed.code, c.code);
    }
    PsdReadBuffer* buffer = PsdCodec::newReadBuffer(nullptr, 0);
    EXPECT_EQ(PsdCodec::parseDocument(nullptr, buffer), 2);
    EXPECT_EQ(PsdCodec::parseDocument(nullptr, nullptr), 1);
    PsdCodec::freeReadBuffer(buffer);
}

TEST(PsdReaderMerged, ChannelCountsDecideTransparency) {
    const std::vector<uint8_t> r = {10, 11}, g = {20, 21}, b = {30, 31}, a = {40, 41}, e = {50, 51};
    struct Case {
        const char* name;
        uint32_t colorMode;
        std::vector<std::vector<uint8_t>> planes;
        std::vector<uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {"rgb", 3, {r, g, b}, {rgba(10, 20, 30, 255), rgba(11, 21, 31, 255)}},
        {"rgb with transparency", 3, {r, g, b, a}, {rgba(10, 20, 30, 40), rgba(11, 21, 31, 41)}},
        {"rgb with an extra channel", 3, {r, g, b, a, e}, {rgba(10, 20, 30, 255), rgba(11, 21, 31, 255)}},
        {"gray", 1, {r}, {rgba(10, 10, 10, 255), rgba(11, 11, 11, 255)}},
        {"gray with transparency", 1, {r, a}, {rgba(10, 10, 10, 40), rgba(11, 11, 11, 41)}},
        {"cmyk white and black",
         4,
         {{255, 255}, {255, 255}, {255, 255}, {255, 0}},
         {rgba(255, 255, 255, 255), rgba(0, 0, 0, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed parsed(psdtest::document(psdtest::header(1, static_cast<uint32_t>(c.planes.size()), 1, 2, c.colorMode),
                                        {}, rawMerged(c.planes)));
        ASSERT_EQ(parsed.code, 0);
        int32_t code = -1;
        EXPECT_EQ(mergedPixels(parsed, false, &code), c.expected);
        EXPECT_EQ(code, 0);
    }
}

TEST(PsdReaderMerged, WideSamplesContributeTheirHighByte) {
    // Gray at 16 bits: 0x1234 and 0xABCD.
    Parsed parsed(psdtest::document(psdtest::header(1, 1, 1, 2, 1, 16), {}, rawMerged({{0x12, 0x34, 0xAB, 0xCD}})));
    ASSERT_EQ(parsed.code, 0);
    int32_t code = -1;
    EXPECT_EQ(mergedPixels(parsed, false, &code),
              (std::vector<uint32_t>{rgba(0x12, 0x12, 0x12, 255), rgba(0xAB, 0xAB, 0xAB, 255)}));
}

// A plane of one-bit samples holds fewer bytes than the image has pixels; decoding it,
// flipped or not, wrote past a pixel buffer sized by the plane.
TEST(PsdReaderMerged, OneBitPlanesDecodeWithinTheImage) {
    for (const bool flip : {false, true}) {
        // Gray, 1 bit, 2 rows of 9 pixels: 2 bytes per row.
        Parsed parsed(
            psdtest::document(psdtest::header(1, 1, 2, 9, 1, 1), {}, rawMerged({{0x11, 0x22, 0x33, 0x44}})));
        ASSERT_EQ(parsed.code, 0);
        int32_t code = -1;
        const std::vector<uint32_t> pixels = mergedPixels(parsed, flip, &code);
        EXPECT_EQ(code, 0) << flip;
        EXPECT_EQ(pixels.size(), 18u) << flip;
    }
}

TEST(PsdReaderMerged, IndexedImagesMapThroughThePalette) {
    std::vector<uint8_t> palette(768);
    palette[7] = 70;
    palette[256 + 7] = 71;
    palette[512 + 7] = 72;
    Parsed parsed(psdtest::document(psdtest::header(1, 1, 1, 2, 2), {}, rawMerged({{7, 0}}), INT32_MIN, palette));
    ASSERT_EQ(parsed.code, 0);
    int32_t code = -1;
    EXPECT_EQ(mergedPixels(parsed, false, &code), (std::vector<uint32_t>{rgba(70, 71, 72, 255), rgba(0, 0, 0, 255)}));

    Parsed shortPalette(
        psdtest::document(psdtest::header(1, 1, 1, 2, 2), {}, rawMerged({{7, 0}}), INT32_MIN, std::vector<uint8_t>(9)));
    mergedPixels(shortPalette, false, &code);
    EXPECT_EQ(code, 201);
}

TEST(PsdReaderMerged, RunLengthPlanesFlipAndFailOnDamage) {
    // Two rows, one channel of gray: row 0 = 1 1 1, row 1 = 2 3 4.
    Bytes rle;
    rle.u16(1).u16(2).u16(4).u8(0xFE).u8(1).u8(0x02).u8(2).u8(3).u8(4);
    Parsed parsed(psdtest::document(psdtest::header(1, 1, 2, 3, 1), {}, rle.data));
    ASSERT_EQ(parsed.code, 0);
    int32_t code = -1;
    const std::vector<uint32_t> flipped = mergedPixels(parsed, true, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(flipped[0], rgba(2, 2, 2, 255));
    EXPECT_EQ(flipped[5], rgba(1, 1, 1, 255));

    struct Case {
        const char* name;
        std::vector<uint8_t> imageData;
        int32_t code;
    };
    Bytes negative;
    negative.u16(1).u16(0x8000).u16(2).u8(0xFE).u8(1);
    Bytes truncatedRow;
    truncatedRow.u16(1).u16(2).u16(4).u8(0xFE).u8(1).u8(0x02).u8(2);
    Bytes overflow;
    overflow.u16(1).u16(2).u16(2).u8(0x81).u8(1).u8(0xFE).u8(2);
    Bytes missingCounts;
    missingCounts.u16(1).u16(2);
    const std::vector<Case> cases = {
        {"zip compression", Bytes().u16(2).zeros(6).data, 200},
        {"row count of 32768", negative.data, 300},
        {"row cut off inside a literal", truncatedRow.data, 300},
        {"packet past the plane", overflow.data, 300},
        {"missing row counts", missingCounts.data, 300},
        {"raw data too short", Bytes().u16(0).zeros(5).data, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed damaged(psdtest::document(psdtest::header(1, 1, 2, 3, 1), {}, c.imageData));
        ASSERT_EQ(damaged.code, 0);
        mergedPixels(damaged, false, &code);
        EXPECT_EQ(code, c.code);
    }
}

std::vector<uint8_t> rawChannel(const std::vector<uint8_t>& plane) {
    Bytes b;
    b.u16(0).bytes(plane);
    return b.data;
}

TEST(PsdReaderLayers, LayerRecordsCarryTheirFieldsAndPixels) {
    LayerSpec bottom;
    bottom.top = 1;
    bottom.left = 2;
    bottom.bottom = 3;
    bottom.right = 3;
    bottom.channels = {
        {-1, rawChannel({200, 201})}, {0, rawChannel({1, 2})}, {1, rawChannel({3, 4})}, {2, rawChannel({5, 6})}};
    bottom.name = "Ink";
    bottom.blendKey = "mul ";
    bottom.opacity = 128;
    bottom.clipping = 1;
    bottom.flags = 8 | 2 | 1;
    LayerSpec group;
    group.name = "<Layer group>";
    Parsed parsed(psdtest::document(psdtest::header(1, 3, 4, 4, 3), {bottom, group}, rawMerged({{}, {}, {}}), -2));
    ASSERT_EQ(parsed.code, 0);
    EXPECT_TRUE(parsed.document->layerAndMask->mergedAlphaFlag);
    const std::vector<PsdLayerRecord*> layers = parsed.layers();
    ASSERT_EQ(layers.size(), 2u);
    PsdLayerRecord* ink = layers[0];
    const PsdBlendInfo* blend = PsdCodec::getBlendInfo(ink);
    EXPECT_EQ(PsdCodec::getBlendKey(blend), PsdCodec::key("mul "));
    EXPECT_EQ(PsdCodec::getOpacity(blend), 128);
    EXPECT_TRUE(PsdCodec::isClipped(blend));
    EXPECT_TRUE(PsdCodec::isTransparencyProtected(blend));
    EXPECT_FALSE(PsdCodec::isVisible(blend));
    bool unicode = true;
    EXPECT_STREQ(reinterpret_cast<const char*>(PsdCodec::getLayerName(ink, &unicode)), "Ink");
    EXPECT_FALSE(unicode);
    ASSERT_EQ(PsdCodec::decodeLayer(ink, true), 0);
    const uint32_t* pixels = PsdCodec::getLayerPixels(ink);
    EXPECT_EQ(pixels[0], rgba(2, 4, 6, 201));
    EXPECT_EQ(pixels[1], rgba(1, 3, 5, 200));
    ASSERT_EQ(PsdCodec::decodeLayer(ink, false), 0);
    EXPECT_EQ(PsdCodec::getLayerPixels(ink)[0], rgba(1, 3, 5, 200));

    bool open = false;
    EXPECT_TRUE(PsdCodec::isGroupStart(layers[1], &open));
    EXPECT_TRUE(open);
    EXPECT_EQ(PsdCodec::decodeLayer(layers[1], true), 14);

    int32_t count = 0;
    PsdLayerRecord** reversed = PsdCodec::getLayerRecords(parsed.document->layerAndMask, &count, false);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(reversed[0], layers[1]);
    PsdCodec::allocator.release(reversed);
}

TEST(PsdReaderLayers, FolderMarkersFollowTheirBlocks) {
    auto sectionBlock = [](const std::string& key, uint32_t type) {
        return psdtest::taggedBlock(key, Bytes().u32(type).data).data;
    };
    struct Case {
        const char* name;
        std::string layerName;
        std::vector<uint8_t> blocks;
        bool start, open, end;
    };
    std::vector<uint8_t> both = sectionBlock("lsdk", 1);
    const std::vector<uint8_t> divider = sectionBlock("lsct", 3);
    both.insert(both.end(), divider.begin(), divider.end());
    const std::vector<Case> cases = {
        {"group name", "<Layer group>", {}, true, true, false},
        {"group name with an ordinary section", "<Layer group>", sectionBlock("lsct", 0), false, true, false},
        {"end name", "</Layer group>", {}, false, true, true},
        {"closed folder", "x", sectionBlock("lsct", 2), true, false, false},
        {"lsdk decides over lsct", "x", both, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerSpec layer;
        layer.name = c.layerName;
        layer.blocks = c.blocks;
        Parsed parsed(psdtest::document(psdtest::header(1, 3, 1, 1, 3), {layer}, rawMerged({{0}, {0}, {0}})));
        ASSERT_EQ(parsed.code, 0);
        bool open = !c.open;
        EXPECT_EQ(PsdCodec::isGroupStart(parsed.layers()[0], &open), c.start);
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(PsdCodec::isGroupEnd(parsed.layers()[0]), c.end);
    }
}

TEST(PsdReaderLayers, OddLayerInfoLengthIsRoundedUp) {
    Bytes b = psdtest::header(1, 3, 1, 1, 3);
    // Layer info of length 7 stored as 7: count 0 and five bytes, then one more byte of padding.
    b.u32(0).u32(0).u32(4 + 8 + 4).u32(7).u16(0).zeros(5).u8(0).u32(0);
    b.bytes(rawMerged({{9}, {8}, {7}}));
    Parsed parsed(b.data);
    ASSERT_EQ(parsed.code, 0);
    EXPECT_EQ(parsed.document->layerAndMask->layerInfoLength, 8u);
    int32_t code = -1;
    EXPECT_EQ(mergedPixels(parsed, false, &code), (std::vector<uint32_t>{rgba(9, 8, 7, 255)}));
}

TEST(PsdReaderLayers, LargeDocumentsUseWideLengths) {
    LayerSpec layer;
    layer.bottom = 1;
    layer.right = 2;
    Bytes rle;
    rle.u16(1).u32(2).u8(0xFF).u8(77);
    layer.channels = {{0, rle.data}, {1, rle.data}, {2, rle.data}};
    Parsed parsed(psdtest::document(psdtest::header(2, 3, 1, 2, 3), {layer}, rawMerged({{0, 0}, {0, 0}, {0, 0}}),
                                    INT32_MIN, {}, true));
    ASSERT_EQ(parsed.code, 0);
    ASSERT_EQ(parsed.layers().size(), 1u);
    ASSERT_EQ(PsdCodec::decodeLayer(parsed.layers()[0], false), 0);
    EXPECT_EQ(PsdCodec::getLayerPixels(parsed.layers()[0])[1], rgba(77, 77, 77, 255));
}

// Files that lie about their sizes end in a result code, without reading past the input or
// allocating by the lie.
TEST(PsdReaderDamage, LyingLengthsEndInResultCodes) {
    LayerSpec layer;
    layer.bottom = 1;
    layer.right = 2;
    layer.channels = {{0, rawChannel({1, 2})}, {1, rawChannel({3, 4})}, {2, rawChannel({5, 6})}};
    const std::vector<uint8_t> good =
        psdtest::document(psdtest::header(1, 3, 1, 2, 3), {layer}, rawMerged({{0, 0}, {0, 0}, {0, 0}}));
    // Offsets inside the file: header 26, colour-mode length 4, resources length 4, section
    // length 4, layer info length 4, count 2; then the record.
    const size_t record = 26 + 4 + 4 + 4 + 4 + 2;
    const size_t firstChannelLength = record + 16 + 2 + 2;

    {
        SCOPED_TRACE("huge layer rectangle");
        std::vector<uint8_t> bytes = good;
        PsdCodec::putU32(bytes.data() + record + 8, 40000);
        Parsed parsed(bytes);
        ASSERT_EQ(parsed.code, 0);
        ASSERT_EQ(parsed.layers().size(), 1u);
        EXPECT_EQ(PsdCodec::decodeLayer(parsed.layers()[0], false), 103);
    }
    {
        SCOPED_TRACE("largest rectangle with two bytes of pixels");
        std::vector<uint8_t> bytes = good;
        PsdCodec::putU32(bytes.data() + record + 8, 30000);
        PsdCodec::putU32(bytes.data() + record + 12, 30000);
        Parsed parsed(bytes);
        ASSERT_EQ(parsed.layers().size(), 1u);
        EXPECT_EQ(PsdCodec::decodeLayer(parsed.layers()[0], false), 300);
        EXPECT_EQ(PsdCodec::getLayerPixels(parsed.layers()[0]), nullptr);
    }
    {
        SCOPED_TRACE("inverted layer rectangle");
        std::vector<uint8_t> bytes = good;
        PsdCodec::putU32(bytes.data() + record, 5);
        Parsed parsed(bytes);
        ASSERT_EQ(parsed.layers().size(), 1u);
        EXPECT_EQ(PsdCodec::decodeLayer(parsed.layers()[0], false), 14);
    }
    {
        SCOPED_TRACE("channel data running past the end of the file");
        std::vector<uint8_t> bytes = good;
        const size_t secondChannelLength = firstChannelLength + 6;
        PsdCodec::putU32(bytes.data() + secondChannelLength,
                         static_cast<uint32_t>(bytes.size() - secondChannelLength - 4));
        Parsed parsed(bytes);
        ASSERT_EQ(parsed.code, 0);
        ASSERT_EQ(parsed.layers().size(), 1u);
        EXPECT_EQ(PsdCodec::decodeLayer(parsed.layers()[0], false), 300);
    }
    {
        SCOPED_TRACE("channel longer than the channel data");
        std::vector<uint8_t> bytes = good;
        PsdCodec::putU32(bytes.data() + firstChannelLength, 3);
        Parsed parsed(bytes);
        ASSERT_EQ(parsed.code, 0);
        ASSERT_EQ(parsed.layers().size(), 1u);
        EXPECT_EQ(PsdCodec::decodeLayer(parsed.layers()[0], false), 300);
    }
    {
        SCOPED_TRACE("layer count beyond the records present");
        std::vector<uint8_t> bytes = good;
        PsdCodec::putU16(bytes.data() + record - 2, 0x7FFF);
        Parsed parsed(bytes);
        EXPECT_EQ(parsed.code, 300);
    }
    {
        SCOPED_TRACE("extra data past the end");
        std::vector<uint8_t> bytes = good;
        PsdCodec::putU32(bytes.data() + record + 16 + 2 + 3 * 6 + 12, 0x7FFFFFFF);
        Parsed parsed(bytes);
        EXPECT_EQ(parsed.code, 300);
    }
    {
        SCOPED_TRACE("blending ranges claiming four gigabytes");
        std::vector<uint8_t> bytes = good;
        PsdCodec::putU32(bytes.data() + record + 16 + 2 + 3 * 6 + 16 + 4, 0xFFFFFFF8);
        Parsed parsed(bytes);
        EXPECT_EQ(parsed.code, 0);
        ASSERT_FALSE(parsed.layers().empty());
        EXPECT_LE(static_cast<uint64_t>(parsed.layers()[0]->channelRangeCount) * 8, bytes.size());
    }
    {
        SCOPED_TRACE("resource running past the end");
        Bytes b = psdtest::header(1, 3, 1, 1, 3);
        b.u32(0).u32(12).text("8BIM").u16(1005).u16(0).u32(0x10000);
        Parsed parsed(b.data);
        EXPECT_EQ(parsed.code, 300);
    }
}

}  // namespace
}  // namespace brelo

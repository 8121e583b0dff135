#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <limits>

#include "PsdTestSupport.h"

// Deep samples, layers kept in global blocks, the merged image's transparency, placeholders,
// one-bit images and deflated layer channels.
namespace brelo {
namespace {

using psdtest::Bytes;
using psdtest::ChannelSpec;
using psdtest::LayerSpec;
using psdtest::Parsed;

uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

std::vector<uint8_t> rawMerged(const std::vector<std::vector<uint8_t>>& planes) {
    Bytes b;
    b.u16(0);
    for (const auto& plane : planes) {
        b.bytes(plane);
    }
    return b.data;
}

std::vector<uint32_t> merged(const Parsed& parsed, int32_t* code, bool straight = false) {
    *code = PsdCodec::decodeMergedImage(parsed.document, false, straight);
    const uint32_t* pixels = PsdCodec::getMergedPixels(parsed.document->imageData);
    if (*code != 0 || pixels == nullptr) {
        return {};
    }
    const size_t count =
        static_cast<size_t>(PsdCodec::getWidth(parsed.document)) * PsdCodec::getHeight(parsed.document);
    return std::vector<uint32_t>(pixels, pixels + count);
}

std::vector<uint32_t> layerPixels(PsdLayerRecord* layer, int32_t* code) {
    *code = PsdCodec::decodeLayer(layer, false);
    if (*code != 0) {
        return {};
    }
    const size_t count = static_cast<size_t>(layer->bottom - layer->top) * (layer->right - layer->left);
    return std::vector<uint32_t>(layer->pixels, layer->pixels + count);
}

std::vector<uint8_t> floats(const std::vector<float>& values) {
    Bytes b;
    for (float value : values) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        b.u32(bits);
    }
    return b.data;
}

std::vector<uint8_t> words(const std::vector<uint16_t>& values) {
    Bytes b;
    for (uint16_t value : values) {
        b.u16(value);
    }
    return b.data;
}

Bytes resource(int32_t id, const std::vector<uint8_t>& data) {
    Bytes b;
    b.text("8BIM").u16(static_cast<uint32_t>(id)).u16(0).u32(static_cast<uint32_t>(data.size())).bytes(data);
    if (data.size() % 2 != 0) {
        b.u8(0);
    }
    return b;
}

// A file made by psdtest::document (no colour-mode data) given image resources.
std::vector<uint8_t> withResources(std::vector<uint8_t> file, const Bytes& resources) {
    const size_t at = 26 + 4;
    Bytes length;
    length.u32(static_cast<uint32_t>(resources.size()));
    file.erase(file.begin() + at, file.begin() + at + 4);
    file.insert(file.begin() + at, resources.data.begin(), resources.data.end());
    file.insert(file.begin() + at, length.data.begin(), length.data.end());
    return file;
}

// A file whose layer info is empty and whose layers stand in the global block key.
std::vector<uint8_t> globalLayerDocument(const Bytes& header, const std::string& blockKey,
                                         const std::vector<LayerSpec>& layers, int32_t count,
                                         const std::vector<uint8_t>& imageData, const std::string& markerKey = "") {
    Bytes list;
    list.u16(static_cast<uint32_t>(count));
    for (const LayerSpec& layer : layers) {
        list.bytes(psdtest::layerRecord(layer).data);
    }
    for (const LayerSpec& layer : layers) {
        for (const ChannelSpec& channel : layer.channels) {
            list.bytes(channel.data);
        }
    }
    if (list.size() % 2 != 0) {
        list.u8(0);
    }
    Bytes section;
    section.u32(0).u32(0);
    if (!markerKey.empty()) {
        section.text("8BIM").text(markerKey).u32(0);
    }
    section.text("8BIM").text(blockKey).u32(static_cast<uint32_t>(list.size())).bytes(list.data);
    Bytes b = header;
    b.u32(0).u32(0).u32(static_cast<uint32_t>(section.size())).bytes(section.data).bytes(imageData);
    return b.data;
}

std::vector<uint8_t> withCompression(uint16_t compression, const std::vector<uint8_t>& data) {
    Bytes b;
    b.u16(compression).bytes(data);
    return b.data;
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
    out.resize(size);
    return out;
}

// Float samples were read from their first byte (0.5 came out as 63) with success.
TEST(PsdReaderDepth, FloatSamplesAreClampedAndTakeTheDisplayGamma) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Parsed parsed(psdtest::document(psdtest::header(1, 2, 1, 6, 1, 32), {},
                                    rawMerged({floats({0.0f, 0.5f, 1.0f, 2.0f, -1.0f, nan}),
                                               floats({1.0f, 0.5f, 1.0f, 7.0f, -3.0f, nan})})));
    ASSERT_EQ(parsed.code, 0);
    int32_t code = -1;
    const auto level = static_cast<uint8_t>(std::lround(std::pow(0.5, 1 / 2.2) * 255));
    EXPECT_EQ(merged(parsed, &code),
              (std::vector<uint32_t>{rgba(0, 0, 0, 255), rgba(level, level, level, 128), rgba(255, 255, 255, 255),
                                     rgba(255, 255, 255, 255), rgba(0, 0, 0, 0), rgba(0, 0, 0, 0)}));
    EXPECT_EQ(code, 0);
}

// Files of 16 and 32 bits keep their layers in a global "Lr16" or "Lr32" block and leave the
// layer info empty; every layer was lost.
TEST(PsdReaderDepth, LayersOfDeepFilesStandInGlobalBlocks) {
    struct Case {
        const char* key;
        uint32_t depth;
        std::vector<uint8_t> red, green, blue, alpha;
        std::vector<uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {"Lr16", 16, words({0x1234, 0xFFFF}), words({0, 0x8000}), words({0xABCD, 1}), words({0xFFFF, 0x4000}),
         {rgba(0x12, 0, 0xAB, 255), rgba(255, 0x80, 0, 0x40)}},
        {"Lr32", 32, floats({1, 0}), floats({0, 1}), floats({0, 0}), floats({1, 0.25f}),
         {rgba(255, 0, 0, 255), rgba(0, 255, 0, 64)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LayerSpec layer;
        layer.bottom = 1;
        layer.right = 2;
        layer.name = "Deep";
        layer.channels = {{-1, withCompression(0, c.alpha)},
                          {0, withCompression(0, c.red)},
                          {1, withCompression(0, c.green)},
                          {2, withCompression(0, c.blue)}};
        const std::vector<uint8_t> composite = rawMerged({c.red, c.green, c.blue, c.alpha});
        Parsed parsed(
            globalLayerDocument(psdtest::header(1, 4, 1, 2, 3, c.depth), c.key, {layer}, -1, composite));
        ASSERT_EQ(parsed.code, 0);
        ASSERT_EQ(parsed.layers().size(), 1u);
        EXPECT_TRUE(parsed.document->layerAndMask->mergedAlphaFlag);
        EXPECT_STREQ(reinterpret_cast<const char*>(parsed.layers()[0]->name), "Deep");
        int32_t code = -1;
        EXPECT_EQ(layerPixels(parsed.layers()[0], &code), c.expected);
        EXPECT_EQ(merged(parsed, &code), c.expected);
    }
}

// A single extra channel was taken as transparency by the channel count alone: a named saved
// selection made the picture transparent, and a transparency channel next to a selection was
// dropped. The layer count's sign decides, and an unnamed extra channel stays transparency.
TEST(PsdReaderDepth, LayerCountSignAndChannelNamesDecideTransparency) {
    const std::vector<uint8_t> r = {10}, g = {20}, b = {30}, first = {40}, second = {50};
    Bytes pascalNames;
    pascalNames.u8(3).text("Sel");
    Bytes unicodeNames;
    unicodeNames.u32(3).u16('S').u16('e').u16('l');
    LayerSpec layer;
    layer.bottom = 1;
    layer.right = 1;
    layer.channels = {{0, withCompression(0, {1})}};
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> planes;
        int32_t layerCount;  // 0: no layers
        Bytes resources;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"negative count", {r, g, b, first}, -1, {}, rgba(10, 20, 30, 40)},
        {"positive count, unnamed channel", {r, g, b, first}, 1, {}, rgba(10, 20, 30, 40)},
        {"no layers, unnamed channel", {r, g, b, first}, 0, {}, rgba(10, 20, 30, 40)},
        {"named selection", {r, g, b, first}, 0, resource(1006, pascalNames.data), rgba(10, 20, 30, 255)},
        {"selection named in Unicode", {r, g, b, first}, 1, resource(1045, unicodeNames.data), rgba(10, 20, 30, 255)},
        {"transparency and a selection", {r, g, b, first, second}, -1, resource(1006, pascalNames.data),
         rgba(10, 20, 30, 40)},
        {"two extra channels, positive count", {r, g, b, first, second}, 1, {}, rgba(10, 20, 30, 255)},
    };
    {
        // A deep file with a positive count marks its merged transparency with a block and names
        // the channel.
        Bytes transparencyName;
        transparencyName.u8(12).text("Transparency");
        Parsed parsed(withResources(globalLayerDocument(psdtest::header(1, 4, 1, 1, 3, 16), "Lr16", {layer}, 1,
                                                        rawMerged({{10, 0}, {20, 0}, {30, 0}, {40, 0}}), "Mt16"),
                                    resource(1006, transparencyName.data)));
        ASSERT_EQ(parsed.code, 0);
        int32_t code = -1;
        EXPECT_EQ(merged(parsed, &code), std::vector<uint32_t>{rgba(10, 20, 30, 40)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto channels = static_cast<uint32_t>(c.planes.size());
        std::vector<LayerSpec> layers;
        if (c.layerCount != 0) {
            layers.push_back(layer);
        }
        std::vector<uint8_t> file =
            psdtest::document(psdtest::header(1, channels, 1, 1, 3), layers, rawMerged(c.planes), c.layerCount);
        if (!c.resources.data.empty()) {
            file = withResources(file, c.resources);
        }
        Parsed parsed(file);
        ASSERT_EQ(parsed.code, 0);
        int32_t code = -1;
        EXPECT_EQ(merged(parsed, &code), std::vector<uint32_t>{c.expected});
        EXPECT_EQ(code, 0);
    }
}

// The version information's "has real merged data" flag of 0 means the stored merged image is
// a white placeholder: it is not handed out as the picture.
TEST(PsdReaderDepth, PlaceholderMergedImagesAreNotDecoded) {
    for (const uint8_t real : {0, 1}) {
        Bytes version;
        version.u32(1).u8(real).u32(0).u32(0).u32(1);
        Parsed parsed(withResources(
            psdtest::document(psdtest::header(1, 3, 1, 1, 3), {}, rawMerged({{255}, {255}, {255}})),
            resource(1057, version.data)));
        ASSERT_EQ(parsed.code, 0);
        int32_t code = -1;
        const std::vector<uint32_t> pixels = merged(parsed, &code);
        EXPECT_EQ(code, real != 0 ? 0 : PsdCodec::kErrorNothingToDecode) << int{real};
        EXPECT_EQ(pixels.empty(), real == 0);
    }
}

// Files with merged transparency store the merged colours over white; the straight colours come
// back when asked, and files without the sign keep what they store.
TEST(PsdReaderDepth, StraightAlphaTakesTheWhiteMatteOut) {
    LayerSpec layer;
    layer.bottom = 1;
    layer.right = 1;
    layer.channels = {{0, withCompression(0, {1})}};
    // 0, 100, 200 at alpha 51 over white: 204, 224, 244.
    const std::vector<std::vector<uint8_t>> planes = {{204, 10}, {224, 20}, {244, 30}, {51, 255}};
    for (const int32_t count : {-1, 1}) {
        Parsed parsed(psdtest::document(psdtest::header(1, 4, 1, 2, 3), {layer}, rawMerged(planes), count));
        ASSERT_EQ(parsed.code, 0);
        int32_t code = -1;
        EXPECT_EQ(merged(parsed, &code), (std::vector<uint32_t>{rgba(204, 224, 244, 51), rgba(10, 20, 30, 255)}));
        const std::vector<uint32_t> straight = merged(parsed, &code, true);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(straight, (std::vector<uint32_t>{count < 0 ? rgba(0, 100, 200, 51) : rgba(204, 224, 244, 51),
                                                   rgba(10, 20, 30, 255)}))
            << count;
    }
}

// Bitmap images (one bit a pixel, rows padded to bytes, a set bit black) were refused.
TEST(PsdReaderDepth, OneBitImagesDecodeBlackAndWhite) {
    for (const bool flip : {false, true}) {
        Parsed parsed(psdtest::document(psdtest::header(1, 1, 2, 10, 0, 1), {}, rawMerged({{0xA0, 0x40, 0xFF, 0xC0}})));
        ASSERT_EQ(parsed.code, 0);
        const int32_t code = PsdCodec::decodeMergedImage(parsed.document, flip);
        ASSERT_EQ(code, 0);
        const uint32_t* pixels = PsdCodec::getMergedPixels(parsed.document->imageData);
        const uint32_t black = rgba(0, 0, 0, 255);
        const uint32_t white = rgba(255, 255, 255, 255);
        const uint32_t* top = pixels + (flip ? 10 : 0);
        const uint32_t* bottom = pixels + (flip ? 0 : 10);
        EXPECT_EQ(std::vector<uint32_t>(top, top + 10),
                  (std::vector<uint32_t>{black, white, black, white, white, white, white, white, white, black}));
        EXPECT_EQ(std::vector<uint32_t>(bottom, bottom + 10), std::vector<uint32_t>(10, black)) << flip;
    }
    // Multichannel, duotone and Lab images stay refused as undecodable.
    for (const uint32_t mode : {7u, 8u, 9u}) {
        Parsed parsed(psdtest::document(psdtest::header(1, 3, 1, 1, mode), {}, rawMerged({{1}, {2}, {3}})));
        ASSERT_EQ(parsed.code, 0);
        EXPECT_EQ(PsdCodec::decodeMergedImage(parsed.document, false), PsdCodec::kErrorUndecodableColorMode) << mode;
    }
}

// Layer channels of deep files are deflated, with or without row differences.
TEST(PsdReaderDepth, DeflatedLayerChannelsDecodeOrFailOnDamage) {
    // Gray, 16 bits, 2 × 2: rows 0x0100 0x0300 and 0xFF00 0x0100.
    const std::vector<uint8_t> plane = words({0x0100, 0x0300, 0xFF00, 0x0100});
    const std::vector<uint8_t> predicted = words({0x0100, 0x0200, 0xFF00, 0x0200});
    const std::vector<uint32_t> expected = {rgba(1, 1, 1, 255), rgba(3, 3, 3, 255), rgba(255, 255, 255, 255),
                                            rgba(1, 1, 1, 255)};
    std::vector<uint8_t> cut = deflated(plane);
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> longer = plane;
    longer.push_back(9);
    struct Case {
        const char* name;
        std::vector<uint8_t> channel;
        int32_t code;
    };
    const std::vector<Case> cases = {
        {"deflated", withCompression(2, deflated(plane)), 0},
        {"deflated with row differences", withCompression(3, deflated(predicted)), 0},
        {"cut off", withCompression(2, cut), 300},
        {"more than the plane", withCompression(2, deflated(longer)), 300},
        {"not deflate data", withCompression(2, {1, 2, 3, 4, 5, 6}), 300},
        {"compression 4", withCompression(4, plane), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerSpec layer;
        layer.bottom = 2;
        layer.right = 2;
        layer.channels = {{0, c.channel}};
        Parsed parsed(psdtest::document(psdtest::header(1, 1, 2, 2, 1, 16), {layer}, rawMerged({plane})));
        ASSERT_EQ(parsed.code, 0);
        int32_t code = -1;
        const std::vector<uint32_t> pixels = layerPixels(parsed.layers()[0], &code);
        EXPECT_EQ(code, c.code);
        if (c.code == 0) {
            EXPECT_EQ(pixels, expected);
        }
    }
    // One-bit rows are an eighth of the width: their row differences stay inside the plane.
    {
        LayerSpec bits;
        bits.bottom = 2;
        bits.right = 20;
        bits.channels = {{0, withCompression(3, deflated(std::vector<uint8_t>(6, 1)))}};
        Parsed parsed(psdtest::document(psdtest::header(1, 1, 2, 20, 1, 1), {bits}, rawMerged({{0, 0, 0, 0, 0, 0}})));
        ASSERT_EQ(parsed.code, 0);
        EXPECT_EQ(PsdCodec::decodeLayer(parsed.layers()[0], false), 0);
    }
    // A rectangle far larger than the deflated bytes could fill is refused before anything is
    // sized by it.
    LayerSpec huge;
    huge.bottom = 30000;
    huge.right = 30000;
    huge.channels = {{0, withCompression(2, deflated(plane))}};
    Parsed parsed(psdtest::document(psdtest::header(1, 1, 2, 2, 1, 16), {huge}, rawMerged({plane})));
    ASSERT_EQ(parsed.code, 0);
    EXPECT_EQ(PsdCodec::decodeLayer(parsed.layers()[0], false), 300);
}

}  // namespace
}  // namespace brelo

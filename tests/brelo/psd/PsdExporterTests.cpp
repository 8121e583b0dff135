#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "PsdExportSupport.h"
#include "brelo/engine/Exception.h"

namespace brelo {
namespace {

using psdtest::drawImage;
using psdtest::TemporaryFolder;

constexpr int32_t kWidth = 6;
constexpr int32_t kHeight = 5;

std::vector<uint8_t> checker(int32_t x, int32_t y) {
    return {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50), static_cast<uint8_t>((x + y) % 2 * 255), 255};
}

PsdExporter::ImageSource canvasSource() {
    return [] { return drawImage(kWidth, kHeight, checker); };
}

PsdExportLayer imageLayer(const std::string& name, std::function<std::vector<uint8_t>(int32_t, int32_t)> pixel) {
    PsdExportLayer layer;
    layer.name = String::fromUtf8Text(name);
    layer.image = [pixel] { return drawImage(kWidth, kHeight, pixel); };
    return layer;
}

PsdExportLayer sectionLayer(const std::string& name, int32_t type) {
    PsdExportLayer layer;
    layer.name = String::fromUtf8Text(name);
    layer.sectionType = type;
    return layer;
}

TEST(PsdExporter, CanvasWithoutLayersHasTheSmallestLayout) {
    TemporaryFolder folder;
    const std::string path = folder.file("flat.psd");
    String message;
    ASSERT_TRUE(PsdExporter::writePsdFile(String::fromUtf8Text(path), kWidth, kHeight, 350, -1,
                                          PixelDataFormat::RGBA8bit, {}, canvasSource(), {}, &message));
    const std::vector<uint8_t> bytes = psdtest::fileBytes(path);
    ASSERT_GT(bytes.size(), 26u + 4 + 4 + 28 + 12);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{'8', 'B', 'P', 'S'}));
    EXPECT_EQ(bytes[13], 4);  // channels
    EXPECT_EQ(bytes[25], 3);  // RGB
    const size_t resources = 26 + 4;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + resources, bytes.begin() + resources + 4),
              (std::vector<uint8_t>{0, 0, 0, 28}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + resources + 16, bytes.begin() + resources + 20),
              (std::vector<uint8_t>{0x01, 0x5E, 0x00, 0x00}));
    const size_t section = resources + 4 + 28;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + section, bytes.begin() + section + 12),
              (std::vector<uint8_t>{0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytes[section + 12], 0);
    EXPECT_EQ(bytes[section + 13], 1);  // run-length merged image

    const psdtest::ReadBack read = psdtest::readBack(bytes);
    ASSERT_EQ(read.code, 0);
    EXPECT_EQ(read.dpi, 350u);
    EXPECT_EQ(read.targetLayer, -1);
    EXPECT_TRUE(read.layers.empty());
    EXPECT_EQ(read.merged, psdtest::topDown(*drawImage(kWidth, kHeight, checker)));
}

TEST(PsdExporter, LayerStackComesBackWithItsTreeAndPixels) {
    auto spot = [](int32_t x, int32_t y) -> std::vector<uint8_t> {
        if (x >= 1 && x <= 3 && y >= 2 && y <= 3) {
            return {static_cast<uint8_t>(10 + x), static_cast<uint8_t>(20 + y), 30, static_cast<uint8_t>(100 + x * y)};
        }
        return {0, 0, 0, 0};
    };
    std::vector<PsdExportLayer> layers;
    layers.push_back(sectionLayer("Folder", 2));
    PsdExportLayer clipped = imageLayer("Clipped \xC3\xA9\xF0\x9F\x98\x80", spot);
    clipped.clipping = 1;
    clipped.blendKey = PsdCodec::key("mul ");
    clipped.opacity = 0.5f;
    layers.push_back(std::move(clipped));
    PsdExportLayer hidden = imageLayer("Hidden", checker);
    hidden.visible = 0;
    hidden.transparencyProtected = 1;
    hidden.blendKey = PsdCodec::key("scrn");
    layers.push_back(std::move(hidden));
    layers.push_back(sectionLayer("", 3));
    PsdExportLayer fill;
    fill.name = U"Fill";
    fill.fillColor = std::make_unique<uint32_t>();
    const uint8_t fillBytes[4] = {1, 2, 3, 200};
    std::memcpy(fill.fillColor.get(), fillBytes, 4);
    layers.push_back(std::move(fill));
    PsdExportLayer invert = imageLayer("Invert", spot);
    invert.invert = true;
    layers.push_back(std::move(invert));
    PsdExportLayer empty = imageLayer("Empty", [](int32_t, int32_t) { return std::vector<uint8_t>{5, 5, 5, 0}; });
    layers.push_back(std::move(empty));

    const std::vector<uint8_t> profile = {1, 2, 3, 4, 5};
    TemporaryFolder folder;
    const std::string path = folder.file("layers.psd");
    String message;
    ASSERT_TRUE(PsdExporter::writePsdFile(String::fromUtf8Text(path), kWidth, kHeight, 72, 2, PixelDataFormat::RGBA8bit,
                                          profile, canvasSource(), std::move(layers), &message));
    const std::vector<uint8_t> bytes = psdtest::fileBytes(path);
    const psdtest::ReadBack read = psdtest::readBack(bytes);
    ASSERT_EQ(read.code, 0);
    EXPECT_EQ(read.iccProfile, profile);
    EXPECT_EQ(read.targetLayer, 2);
    ASSERT_EQ(read.layers.size(), 7u);

    const psdtest::ReadLayer& folderLayer = read.layers[0];
    EXPECT_EQ(folderLayer.name, u"Folder");
    EXPECT_TRUE(folderLayer.groupStart);
    EXPECT_FALSE(folderLayer.groupOpen);
    EXPECT_EQ(folderLayer.channelLengths, (std::vector<uint64_t>{2, 2, 2, 2}));
    EXPECT_EQ(folderLayer.rect.bottom, 0);

    const psdtest::ReadLayer& clippedLayer = read.layers[1];
    EXPECT_EQ(clippedLayer.name, u"Clipped \u00E9\U0001F600");
    EXPECT_EQ(clippedLayer.plainName, "Clipped ??");
    EXPECT_EQ(clippedLayer.blendKey, PsdCodec::key("mul "));
    EXPECT_EQ(clippedLayer.opacity, 128);
    EXPECT_TRUE(clippedLayer.clipped);
    EXPECT_TRUE(clippedLayer.visible);
    EXPECT_EQ(clippedLayer.rect.top, 2);
    EXPECT_EQ(clippedLayer.rect.left, 1);
    EXPECT_EQ(clippedLayer.rect.bottom, 4);
    EXPECT_EQ(clippedLayer.rect.right, 4);
    EXPECT_EQ(clippedLayer.canvas, psdtest::topDown(*drawImage(kWidth, kHeight, spot)));

    const psdtest::ReadLayer& hiddenLayer = read.layers[2];
    EXPECT_FALSE(hiddenLayer.visible);
    EXPECT_TRUE(hiddenLayer.protectedAlpha);
    EXPECT_EQ(hiddenLayer.blendKey, PsdCodec::key("scrn"));
    EXPECT_EQ(hiddenLayer.canvas, psdtest::topDown(*drawImage(kWidth, kHeight, checker)));

    EXPECT_TRUE(read.layers[3].groupEnd);
    EXPECT_TRUE(read.layers[3].name.empty());
    EXPECT_EQ(read.layers[3].plainName, "");

    const psdtest::ReadLayer& fillLayer = read.layers[4];
    EXPECT_EQ(fillLayer.rect.bottom, kHeight);
    EXPECT_EQ(fillLayer.rect.right, kWidth);
    EXPECT_EQ(fillLayer.channelLengths[0], 2u + 2 * kHeight + kHeight * 2);
    for (size_t i = 0; i < fillLayer.canvas.size(); i += 4) {
        ASSERT_EQ(std::memcmp(fillLayer.canvas.data() + i, fillBytes, 4), 0);
    }

    const psdtest::ReadLayer& invertLayer = read.layers[5];
    EXPECT_TRUE(invertLayer.invert);
    EXPECT_EQ(invertLayer.channelIds, (std::vector<int32_t>{-1, 0, 1, 2, -2}));
    EXPECT_EQ(invertLayer.rect.bottom, 0);

    const psdtest::ReadLayer& emptyLayer = read.layers[6];
    EXPECT_EQ(emptyLayer.channelLengths, (std::vector<uint64_t>{2, 2, 2, 2}));
    EXPECT_EQ(emptyLayer.rect.top, 0);
    EXPECT_EQ(emptyLayer.rect.right, 0);

    EXPECT_EQ(read.merged, psdtest::topDown(*drawImage(kWidth, kHeight, checker)));
}

TEST(PsdExporter, EveryBlendKeyAndOpacityComesBack) {
    static constexpr const char* kKeys[] = {"norm", "diss", "dark", "mul ", "idiv", "lbrn", "dkCl", "lite", "scrn",
                                            "div ", "lddg", "lgCl", "over", "sLit", "hLit", "vLit", "lLit", "pLit",
                                            "hMix", "diff", "smud", "fsub", "fdiv", "hue ", "sat ", "colr", "lum "};
    std::vector<PsdExportLayer> layers;
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        PsdExportLayer layer = imageLayer("L" + std::to_string(i), checker);
        layer.blendKey = PsdCodec::key(reinterpret_cast<const char(&)[5]>(*kKeys[i]));
        layer.opacity = static_cast<float>(i) / 26.0f;
        layers.push_back(std::move(layer));
    }
    TemporaryFolder folder;
    const std::string path = folder.file("blend.psd");
    ASSERT_TRUE(PsdExporter::writePsdFile(String::fromUtf8Text(path), kWidth, kHeight, 72, -1,
                                          PixelDataFormat::RGBA8bit, {}, canvasSource(), std::move(layers), nullptr));
    const psdtest::ReadBack read = psdtest::readBack(psdtest::fileBytes(path));
    ASSERT_EQ(read.layers.size(), std::size(kKeys));
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        SCOPED_TRACE(kKeys[i]);
        EXPECT_EQ(read.layers[i].blendKey, PsdCodec::key(reinterpret_cast<const char(&)[5]>(*kKeys[i])));
        EXPECT_EQ(read.layers[i].opacity, static_cast<uint8_t>(std::lround(i * 255.0 / 26.0)));
        EXPECT_EQ(read.layers[i].name, u"L" + String(std::to_string(i).c_str()).toUtf16());
    }
}

TEST(PsdExporter, OddChannelDataIsPaddedAndCounted) {
    // One row of four pixels: the opaque alpha packs into 2 bytes, each distinct colour row into
    // 5, so the channels take 6 + 3 × 9 bytes, an odd total.
    std::vector<PsdExportLayer> layers;
    layers.push_back(imageLayer("dot", [](int32_t x, int32_t y) {
        return y == 0 && x < 4
                   ? std::vector<uint8_t>{static_cast<uint8_t>(x * 10 + 1), static_cast<uint8_t>(x * 20 + 2),
                                          static_cast<uint8_t>(x * 30 + 3), 255}
                   : std::vector<uint8_t>{0, 0, 0, 0};
    }));
    TemporaryFolder folder;
    const std::string path = folder.file("odd.psd");
    ASSERT_TRUE(PsdExporter::writePsdFile(String::fromUtf8Text(path), kWidth, kHeight, 72, -1,
                                          PixelDataFormat::RGBA8bit, {}, canvasSource(), std::move(layers), nullptr));
    const std::vector<uint8_t> bytes = psdtest::fileBytes(path);
    psdtest::Parsed parsed(bytes);
    ASSERT_EQ(parsed.code, 0);
    const PsdLayerAndMaskInfo* info = parsed.document->layerAndMask;
    ASSERT_EQ(parsed.layers().size(), 1u);
    const uint64_t records = 2 + 34 + 6 * 4 + parsed.layers()[0]->extraDataLength;
    EXPECT_EQ(info->layerInfoLength, records + 33 + 1);
    EXPECT_EQ(info->sectionLength, info->layerInfoLength + 8);
    // The padding byte sits right before the global layer mask length.
    const size_t layerInfoStart = 26 + 4 + 4 + 28 + 4 + 4;
    EXPECT_EQ(bytes[layerInfoStart + records + 33], 0);
    const psdtest::ReadBack read = psdtest::readBack(bytes);
    ASSERT_EQ(read.layers.size(), 1u);
    EXPECT_EQ(read.layers[0].channelLengths, (std::vector<uint64_t>{6, 9, 9, 9}));
    EXPECT_EQ(read.layers[0].plainName, "dot");
    EXPECT_EQ(read.merged, psdtest::topDown(*drawImage(kWidth, kHeight, checker)));
}

TEST(PsdExporter, MissingImagesFailWithTheirMessages) {
    TemporaryFolder folder;
    String message;
    std::vector<PsdExportLayer> layers;
    PsdExportLayer broken;
    broken.name = U"Sketch";
    broken.image = [] { return std::unique_ptr<PlainImageInner<1>>(); };
    layers.push_back(std::move(broken));
    EXPECT_FALSE(PsdExporter::writePsdFile(String::fromUtf8Text(folder.file("a.psd")), kWidth, kHeight, 72, -1,
                                           PixelDataFormat::RGBA8bit, {}, canvasSource(), std::move(layers), &message));
    EXPECT_EQ(message, String(U"No layer image chunk. layerName:Sketch"));

    EXPECT_FALSE(PsdExporter::writePsdFile(String::fromUtf8Text(folder.file("b.psd")), kWidth, kHeight, 72, -1,
                                           PixelDataFormat::RGBA8bit, {}, {}, {}, &message));
    EXPECT_EQ(message, String(U"No Canvas image."));

    std::vector<PsdExportLayer> wrongFormat;
    PsdExportLayer gray = imageLayer("Gray", checker);
    gray.image = [] {
        auto image = drawImage(kWidth, kHeight, checker);
        image->format = PixelDataFormat::Gray8bit;
        return image;
    };
    wrongFormat.push_back(std::move(gray));
    try {
        PsdExporter::writePsdFile(String::fromUtf8Text(folder.file("d.psd")), kWidth, kHeight, 72, -1,
                                  PixelDataFormat::RGBA8bit, {}, canvasSource(), std::move(wrongFormat), &message);
        ADD_FAILURE() << "a layer that is not RGBA8bit was written";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
    }

    EXPECT_THROW(PsdExporter::writePsdFile(String::fromUtf8Text(folder.file("missing/c.psd")), kWidth, kHeight, 72, -1,
                                           PixelDataFormat::RGBA8bit, {}, canvasSource(), {}, &message),
                 Exception);
}

TEST(PsdExporter, CmykCanvasesStoreInvertedInk) {
    TemporaryFolder folder;
    const std::string path = folder.file("cmyk.psd");
    ASSERT_TRUE(PsdExporter::writePsdFile(
        String::fromUtf8Text(path), 2, 1, 72, -1, PixelDataFormat::CMYK8bit, {},
        [] {
            auto image = drawImage(2, 1, [](int32_t x, int32_t) {
                return x == 0 ? std::vector<uint8_t>{0, 0, 0, 0} : std::vector<uint8_t>{0, 0, 0, 255};
            });
            image->format = PixelDataFormat::CMYK8bit;
            return image;
        },
        {}, nullptr));
    const psdtest::ReadBack read = psdtest::readBack(psdtest::fileBytes(path));
    ASSERT_EQ(read.code, 0);
    EXPECT_EQ(read.colorMode, 4);
    // No ink is white; full black ink is black.
    EXPECT_EQ(read.merged, (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
}

// With layers, a negative layer count marks the merged image's fourth channel as transparency,
// and the merged colours are stored over white as such files have them; a CMYK merged image has
// no transparency and keeps a positive count.
TEST(PsdExporter, MergedTransparencyIsMarkedAndStoredOverWhite) {
    TemporaryFolder folder;
    const auto translucent = [](int32_t x, int32_t) {
        return x == 0 ? std::vector<uint8_t>{0, 100, 200, 51} : std::vector<uint8_t>{10, 20, 30, 255};
    };
    std::vector<PsdExportLayer> layers;
    layers.push_back(imageLayer("Layer", translucent));
    const std::string path = folder.file("rgb.psd");
    ASSERT_TRUE(PsdExporter::writePsdFile(String::fromUtf8Text(path), 2, 1, 72, 0, PixelDataFormat::RGBA8bit, {},
                                          [&] { return drawImage(2, 1, translucent); }, std::move(layers), nullptr));
    const std::vector<uint8_t> bytes = psdtest::fileBytes(path);
    const psdtest::ReadBack read = psdtest::readBack(bytes);
    ASSERT_EQ(read.code, 0);
    EXPECT_TRUE(read.mergedAlphaFlag);
    // 0, 100 and 200 at alpha 51 over white: 204, 224, 244.
    EXPECT_EQ(read.merged, (std::vector<uint8_t>{204, 224, 244, 51, 10, 20, 30, 255}));
    EXPECT_EQ(read.straightMerged, (std::vector<uint8_t>{0, 100, 200, 51, 10, 20, 30, 255}));
    ASSERT_EQ(read.layers.size(), 1u);
    ASSERT_EQ(read.layers[0].canvas.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(read.layers[0].canvas.begin(), read.layers[0].canvas.begin() + 4),
              (std::vector<uint8_t>{0, 100, 200, 51}));

    const auto cmykImage = [] {
        auto image = drawImage(2, 1, [](int32_t, int32_t) { return std::vector<uint8_t>{0, 0, 0, 128}; });
        image->format = PixelDataFormat::CMYK8bit;
        return image;
    };
    std::vector<PsdExportLayer> cmykLayers;
    cmykLayers.push_back(imageLayer("Layer", translucent));
    const std::string cmykPath = folder.file("cmyk.psd");
    ASSERT_TRUE(PsdExporter::writePsdFile(String::fromUtf8Text(cmykPath), 2, 1, 72, 0, PixelDataFormat::CMYK8bit, {},
                                          cmykImage, std::move(cmykLayers), nullptr));
    const psdtest::ReadBack cmyk = psdtest::readBack(psdtest::fileBytes(cmykPath));
    ASSERT_EQ(cmyk.code, 0);
    EXPECT_FALSE(cmyk.mergedAlphaFlag);
    EXPECT_EQ(cmyk.merged[3], 255);
}

// A disk that fills up: the process may write only a few bytes more.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

TEST(PsdExporter, AFullDiskIsAFailureAndLeavesNoFile) {
    TemporaryFolder folder;
    for (rlim_t limit : {rlim_t{10}, rlim_t{300}, rlim_t{700}}) {
        SCOPED_TRACE(limit);
        const std::string path = folder.file("full.psd");
        std::vector<PsdExportLayer> layers;
        layers.push_back(imageLayer("a", checker));
        layers.push_back(imageLayer("b", checker));
        String message;
        bool written;
        {
            FileSizeLimit full(limit);
            written =
                PsdExporter::writePsdFile(String::fromUtf8Text(path), kWidth, kHeight, 72, -1,
                                          PixelDataFormat::RGBA8bit, {}, canvasSource(), std::move(layers), &message);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(message, String(U"Failed to write the file. path:") + String::fromUtf8Text(path));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

}  // namespace
}  // namespace brelo

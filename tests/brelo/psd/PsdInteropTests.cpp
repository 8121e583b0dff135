#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "PsdExportSupport.h"

// Independent readers and writers agree with ours: ImageMagick (a Debian package every machine
// of the project has) and the npm library that the set-up installs outside the repository.
namespace brelo {
namespace {

using psdtest::drawImage;
using psdtest::TemporaryFolder;

constexpr const char* kConvert = "/usr/bin/convert";
constexpr const char* kIdentify = "/usr/bin/identify";

struct CommandResult {
    int32_t status = -1;
    std::string output;
};

CommandResult run(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char chunk[65536];
    size_t read;
    while ((read = fread(chunk, 1, sizeof(chunk), pipe)) > 0) {
        result.output.append(chunk, read);
    }
    result.status = pclose(pipe);
    return result;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::vector<uint8_t> asBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string toHex(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text.empty() ? "-" : text;
}

std::vector<uint8_t> fromHex(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<std::vector<std::string>> splitLines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        std::string field;
        while (fields >> field) {
            row.push_back(field);
        }
        lines.push_back(row);
    }
    return lines;
}

// The npm library and its runner, or an empty command when this machine has no node or the
// set-up could not install the library.
std::string agPsdCommand() {
    const char* home = std::getenv("HOME");
    const char* source = std::getenv("BRELO_SOURCE_DIR");
    if (home == nullptr || source == nullptr || run("command -v node").status != 0) {
        return {};
    }
    const std::string modules = std::string(home) + "/.cache/veskpaint-npm/node_modules";
    if (!std::filesystem::exists(modules + "/ag-psd/package.json")) {
        return {};
    }
    return "NODE_PATH=" + quoted(modules) + " node " + quoted(std::string(source) + "/tests/brelo/psd/agpsd.js");
}

#define REQUIRE_AG_PSD(command)                                                                        \
    const std::string command = agPsdCommand();                                                        \
    if (command.empty()) {                                                                             \
        GTEST_SKIP() << "node or the npm package ag-psd is missing (scripts/setup installs them into " \
                        "$HOME/.cache/veskpaint-npm)";                                                 \
    }

constexpr int32_t kInteropWidth = 7;
constexpr int32_t kInteropHeight = 5;

std::vector<uint8_t> gradient(int32_t x, int32_t y) {
    return {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 60), static_cast<uint8_t>(200 - x * 20), 255};
}

std::vector<uint8_t> spot(int32_t x, int32_t y) {
    if (x >= 2 && x <= 5 && y >= 1 && y <= 3) {
        return {static_cast<uint8_t>(40 * x), 99, static_cast<uint8_t>(30 * y), static_cast<uint8_t>(60 + 40 * y)};
    }
    return {0, 0, 0, 0};
}

std::vector<uint8_t> stripes(int32_t x, int32_t) {
    return {static_cast<uint8_t>(x % 2 * 255), 128, 7, 255};
}

PsdExportLayer layerOf(const std::string& name, std::vector<uint8_t> (*pixel)(int32_t, int32_t)) {
    PsdExportLayer layer;
    layer.name = String::fromUtf8Text(name);
    layer.image = [pixel] { return drawImage(kInteropWidth, kInteropHeight, pixel); };
    return layer;
}

// The layer's pixels cropped to a rectangle of the canvas, top-down.
std::vector<uint8_t> crop(std::vector<uint8_t> (*pixel)(int32_t, int32_t), int32_t left, int32_t top, int32_t width,
                          int32_t height) {
    std::vector<uint8_t> bytes;
    for (int32_t y = top; y < top + height; ++y) {
        for (int32_t x = left; x < left + width; ++x) {
            const std::vector<uint8_t> p = pixel(x, y);
            bytes.insert(bytes.end(), p.begin(), p.end());
        }
    }
    return bytes;
}

std::vector<uint8_t> canvasBytes(std::vector<uint8_t> (*pixel)(int32_t, int32_t)) {
    return crop(pixel, 0, 0, kInteropWidth, kInteropHeight);
}

void expectWithin(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int32_t tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_LE(std::abs(actual[i] - expected[i]), tolerance) << "byte " << i;
    }
}

// Colours only count where a pixel is not fully transparent.
void expectSamePixels(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); i += 4) {
        ASSERT_EQ(actual[i + 3], expected[i + 3]) << "pixel " << i / 4;
        if (expected[i + 3] != 0) {
            ASSERT_EQ(std::vector<uint8_t>(actual.begin() + i, actual.begin() + i + 3),
                      std::vector<uint8_t>(expected.begin() + i, expected.begin() + i + 3))
                << "pixel " << i / 4;
        }
    }
}

std::string exportStack(const TemporaryFolder& folder, std::vector<PsdExportLayer> layers) {
    const std::string path = folder.file("ours.psd");
    String message;
    EXPECT_TRUE(PsdExporter::writePsdFile(
        String::fromUtf8Text(path), kInteropWidth, kInteropHeight, 72, 0, PixelDataFormat::RGBA8bit, {},
        [] { return drawImage(kInteropWidth, kInteropHeight, gradient); }, std::move(layers), &message));
    return path;
}

TEST(PsdInteropImageMagick, ReadsOurLayersAndMergedImage) {
    TemporaryFolder folder;
    std::vector<PsdExportLayer> layers;
    layers.push_back(layerOf("Spot", spot));
    PsdExportLayer hidden = layerOf("Stripes", stripes);
    hidden.visible = 0;
    layers.push_back(std::move(hidden));
    layers.push_back(layerOf("Base", gradient));
    const std::string path = exportStack(folder, std::move(layers));

    const CommandResult frames = run(std::string(kIdentify) + " -format '%l|%X|%Y|%w|%h\\n' " + quoted(path));
    ASSERT_EQ(frames.status, 0);
    const std::vector<std::string> expected = {"|+0|+0|7|5", "Base|+0|+0|7|5", "Stripes|+0|+0|7|5", "Spot|+2|+1|4|3"};
    std::vector<std::string> lines;
    std::istringstream in(frames.output);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, expected);

    auto framePixels = [&](int32_t frame) {
        const CommandResult pixels =
            run(std::string(kConvert) + " " + quoted(path + "[" + std::to_string(frame) + "]") + " -depth 8 rgba:-");
        EXPECT_EQ(pixels.status, 0);
        return asBytes(pixels.output);
    };
    expectWithin(framePixels(0), canvasBytes(gradient), 1);
    expectSamePixels(framePixels(1), canvasBytes(gradient));
    expectSamePixels(framePixels(2), canvasBytes(stripes));
    expectSamePixels(framePixels(3), crop(spot, 2, 1, 4, 3));
}

// ImageMagick follows the layer count's sign and takes the white out of the merged image: our
// translucent merged image comes back as drawn.
TEST(PsdInteropImageMagick, ReadsOurTranslucentMergedImage) {
    TemporaryFolder folder;
    const std::string path = folder.file("translucent.psd");
    std::vector<PsdExportLayer> layers;
    layers.push_back(layerOf("Spot", spot));
    String message;
    ASSERT_TRUE(PsdExporter::writePsdFile(
        String::fromUtf8Text(path), kInteropWidth, kInteropHeight, 72, 0, PixelDataFormat::RGBA8bit, {},
        [] { return drawImage(kInteropWidth, kInteropHeight, spot); }, std::move(layers), &message));
    const CommandResult pixels = run(std::string(kConvert) + " " + quoted(path + "[0]") + " -depth 8 rgba:-");
    ASSERT_EQ(pixels.status, 0);
    const std::vector<uint8_t> canvas = asBytes(pixels.output);
    const std::vector<uint8_t> expected = canvasBytes(spot);
    ASSERT_EQ(canvas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i += 4) {
        EXPECT_EQ(canvas[i + 3], expected[i + 3]) << i / 4;
        if (expected[i + 3] != 0) {
            expectWithin(std::vector<uint8_t>(canvas.begin() + i, canvas.begin() + i + 3),
                         std::vector<uint8_t>(expected.begin() + i, expected.begin() + i + 3), 2);
        }
    }
}

// ImageMagick writes the first image as the merged one and the others as layers.
TEST(PsdInteropImageMagick, ItsFilesDecodeToThePixelsItWrote) {
    TemporaryFolder folder;
    const std::string base = folder.file("base.rgba");
    const std::string dot = folder.file("spot.rgba");
    {
        const std::vector<uint8_t> a = canvasBytes(gradient);
        const std::vector<uint8_t> b = canvasBytes(spot);
        std::ofstream(base, std::ios::binary).write(reinterpret_cast<const char*>(a.data()), a.size());
        std::ofstream(dot, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    }
    const std::string size = " -size " + std::to_string(kInteropWidth) + "x" + std::to_string(kInteropHeight) + " -depth 8 ";
    const std::string merged = size + "rgba:" + quoted(base);
    const std::string layered = merged + merged + size + "rgba:" + quoted(dot) + " -set label 'L%p' ";
    struct Case {
        const char* name;
        std::string arguments;
        std::string output;
        bool psb;
        bool layers;
    };
    const std::vector<Case> cases = {
        {"single image, raw", merged + " -compress none", "flat.psd", false, false},
        {"single image, run-length", merged + " -compress rle", "flat-rle.psd", false, false},
        {"layers, run-length", layered + " -compress rle", "layers.psd", false, true},
        {"layers, raw", layered + " -compress none", "layers-raw.psd", false, true},
        {"large document with layers", layered + " -compress rle", "PSB:" + folder.file("layers.psb"), true, true},
        {"layers, 16 bits", layered + " -depth 16 -compress rle", "layers-16.psd", false, true},
        {"single image, 16 bits", merged + " -depth 16 -compress none", "flat-16.psd", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = c.psb ? c.output : folder.file(c.output);
        ASSERT_EQ(run(std::string(kConvert) + c.arguments + " " + quoted(output)).status, 0);
        const std::string file = c.psb ? folder.file("layers.psb") : output;
        const psdtest::ReadBack read = psdtest::readBack(psdtest::fileBytes(file));
        ASSERT_EQ(read.code, 0);
        EXPECT_EQ(read.merged, canvasBytes(gradient));
        if (!c.layers) {
            continue;
        }
        ASSERT_EQ(read.layers.size(), 2u);
        EXPECT_EQ(read.layers[1].plainName, "L1");
        EXPECT_EQ(read.layers[0].plainName, "L2");
        expectSamePixels(read.layers[1].canvas, canvasBytes(gradient));
        expectSamePixels(read.layers[0].canvas, canvasBytes(spot));
    }
}

std::string blendText(uint32_t key) {
    std::string text;
    for (int32_t shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>(key >> shift);
        text.push_back(c == ' ' ? '_' : c);
    }
    return text;
}

constexpr const char* kBlendKeys[] = {"norm", "diss", "dark", "mul ", "idiv", "lbrn", "dkCl", "lite", "scrn",
                                      "div ", "lddg", "lgCl", "over", "sLit", "hLit", "vLit", "lLit", "pLit",
                                      "hMix", "diff", "smud", "fsub", "fdiv", "hue ", "sat ", "colr", "lum "};

TEST(PsdInteropAgPsd, ReadsOurTreeBlendKeysAndPixels) {
    REQUIRE_AG_PSD(agPsd);
    TemporaryFolder folder;
    std::vector<PsdExportLayer> layers;
    PsdExportLayer group;
    group.name = U"Folder";
    group.sectionType = 2;
    layers.push_back(std::move(group));
    PsdExportLayer clipped = layerOf("Clipped", spot);
    clipped.clipping = 1;
    layers.push_back(std::move(clipped));
    layers.push_back(layerOf("Inside", stripes));
    PsdExportLayer end;
    end.sectionType = 3;
    layers.push_back(std::move(end));
    for (size_t i = 0; i < std::size(kBlendKeys); ++i) {
        PsdExportLayer layer = layerOf("Blend " + std::to_string(i), i % 2 == 0 ? gradient : spot);
        layer.blendKey = PsdCodec::key(reinterpret_cast<const char(&)[5]>(*kBlendKeys[i]));
        layer.opacity = static_cast<float>(i) / 26.0f;
        layer.visible = i % 3 == 0 ? 0 : 1;
        layers.push_back(std::move(layer));
    }
    const std::string path = exportStack(folder, std::move(layers));

    const CommandResult read = run(agPsd + " read " + quoted(path));
    ASSERT_EQ(read.status, 0);
    const std::vector<std::vector<std::string>> lines = splitLines(read.output);
    ASSERT_EQ(lines.size(), 1u + std::size(kBlendKeys) + 4);
    EXPECT_EQ(lines[0][1], std::to_string(kInteropWidth));
    expectWithin(fromHex(lines[0][3]), canvasBytes(gradient), 0);

    // Bottom first: the blend layers in reverse, then the folder with its contents.
    for (size_t i = 0; i < std::size(kBlendKeys); ++i) {
        const size_t index = std::size(kBlendKeys) - 1 - i;
        const std::vector<std::string>& line = lines[1 + i];
        SCOPED_TRACE(kBlendKeys[index]);
        ASSERT_EQ(line.size(), 11u);
        EXPECT_EQ(line[0], "layer");
        EXPECT_EQ(line[1], toHex(asBytes("Blend " + std::to_string(index))));
        EXPECT_EQ(line[2], blendText(PsdCodec::key(reinterpret_cast<const char(&)[5]>(*kBlendKeys[index]))));
        EXPECT_EQ(line[3], std::to_string(static_cast<int32_t>(std::lround(index / 26.0 * 255))));
        EXPECT_EQ(line[4], index % 3 == 0 ? "1" : "0");
        const bool isSpot = index % 2 != 0;
        const std::vector<uint8_t> pixels = fromHex(line[10]);
        if (isSpot) {
            EXPECT_EQ(line[6] + "," + line[7] + "," + line[8] + "," + line[9], "2,1,4,3");
            expectSamePixels(pixels, crop(spot, 2, 1, 4, 3));
        } else {
            expectSamePixels(pixels, canvasBytes(gradient));
        }
    }
    const size_t groupLine = 1 + std::size(kBlendKeys);
    EXPECT_EQ(lines[groupLine][0], "group");
    EXPECT_EQ(lines[groupLine][1], toHex(asBytes("Folder")));
    EXPECT_EQ(lines[groupLine][2], "closed");
    EXPECT_EQ(lines[groupLine + 1][1], toHex(asBytes("Inside")));
    EXPECT_EQ(lines[groupLine + 1][5], "0");
    expectSamePixels(fromHex(lines[groupLine + 1][10]), canvasBytes(stripes));
    EXPECT_EQ(lines[groupLine + 2][1], toHex(asBytes("Clipped")));
    EXPECT_EQ(lines[groupLine + 2][5], "1");
    EXPECT_EQ(lines[groupLine + 3][0], "end");
}

TEST(PsdInteropAgPsd, ItsFilesDecodeToThePixelsItWrote) {
    REQUIRE_AG_PSD(agPsd);
    TemporaryFolder folder;
    std::ostringstream spec;
    spec << "canvas " << kInteropWidth << " " << kInteropHeight << " " << toHex(canvasBytes(gradient)) << "\n";
    spec << "layer " << toHex(asBytes("Bottom")) << " mul_ 255 0 0 0 0 " << kInteropWidth << " " << kInteropHeight << " "
         << toHex(canvasBytes(stripes)) << "\n";
    spec << "group " << toHex(asBytes("Set")) << " open\n";
    spec << "layer " << toHex(asBytes("Top")) << " scrn 128 1 0 2 1 4 3 " << toHex(crop(spot, 2, 1, 4, 3)) << "\n";
    spec << "end\n";
    const std::string specPath = folder.file("spec.txt");
    std::ofstream(specPath) << spec.str();

    for (const char* command : {"write", "write-psb"}) {
        SCOPED_TRACE(command);
        const std::string path = folder.file(std::string(command) + ".psd");
        ASSERT_EQ(run(agPsd + " " + command + " " + quoted(specPath) + " " + quoted(path)).status, 0);
        const psdtest::ReadBack read = psdtest::readBack(psdtest::fileBytes(path));
        ASSERT_EQ(read.code, 0);
        EXPECT_EQ(read.merged, canvasBytes(gradient));
        // Top first: the folder, its layer, the folder's end, the bottom layer.
        ASSERT_EQ(read.layers.size(), 4u);
        EXPECT_TRUE(read.layers[0].groupStart);
        EXPECT_EQ(read.layers[0].name, u"Set");
        EXPECT_EQ(read.layers[1].name, u"Top");
        EXPECT_EQ(read.layers[1].blendKey, PsdCodec::key("scrn"));
        EXPECT_EQ(read.layers[1].opacity, 128);
        EXPECT_FALSE(read.layers[1].visible);
        expectSamePixels(read.layers[1].canvas, canvasBytes(spot));
        EXPECT_TRUE(read.layers[2].groupEnd);
        EXPECT_EQ(read.layers[3].blendKey, PsdCodec::key("mul "));
        expectSamePixels(read.layers[3].canvas, canvasBytes(stripes));
    }
}

// Files of 16 and 32 bits keep their layers in a global block, and their merged image with
// transparency is stored over white; a placeholder merged image is not the picture.
TEST(PsdInteropAgPsd, DeepTranslucentAndPlaceholderFiles) {
    REQUIRE_AG_PSD(agPsd);
    TemporaryFolder folder;
    const auto write = [&](const std::string& name, const std::string& options,
                           std::vector<uint8_t> (*canvas)(int32_t, int32_t)) {
        std::ostringstream spec;
        spec << options;
        spec << "canvas " << kInteropWidth << " " << kInteropHeight << " " << toHex(canvasBytes(canvas)) << "\n";
        spec << "layer " << toHex(asBytes("Bottom")) << " norm 255 0 0 0 0 " << kInteropWidth << " " << kInteropHeight
             << " " << toHex(canvasBytes(stripes)) << "\n";
        spec << "layer " << toHex(asBytes("Top")) << " norm 255 0 0 2 1 4 3 " << toHex(crop(spot, 2, 1, 4, 3)) << "\n";
        const std::string specPath = folder.file(name + ".txt");
        std::ofstream(specPath) << spec.str();
        const std::string path = folder.file(name + ".psd");
        EXPECT_EQ(run(agPsd + " write " + quoted(specPath) + " " + quoted(path)).status, 0);
        return psdtest::readBack(psdtest::fileBytes(path));
    };
    for (const char* bits : {"16", "32"}) {
        SCOPED_TRACE(bits);
        const psdtest::ReadBack read = write(std::string("deep") + bits, std::string("bits ") + bits + "\n", gradient);
        ASSERT_EQ(read.code, 0);
        EXPECT_EQ(read.merged, canvasBytes(gradient));
        ASSERT_EQ(read.layers.size(), 2u);
        EXPECT_EQ(read.layers[0].name, u"Top");
        EXPECT_EQ(read.layers[1].name, u"Bottom");
        EXPECT_EQ(read.layers[0].rect.left, 2);
        EXPECT_EQ(read.layers[0].rect.bottom, 4);
        for (const psdtest::ReadLayer& layer : read.layers) {
            EXPECT_EQ(layer.decodeCode, 0);
        }
        if (read.layers[0].decodeCode == 0 && read.layers[1].decodeCode == 0) {
            expectSamePixels(read.layers[0].canvas, canvasBytes(spot));
            expectSamePixels(read.layers[1].canvas, canvasBytes(stripes));
        }
    }
    {
        // Floats are stored over white in linear light; the white comes out before the gamma.
        const psdtest::ReadBack read = write("translucent32", "bits 32\n", spot);
        ASSERT_EQ(read.code, 0);
        const std::vector<uint8_t> expected = canvasBytes(spot);
        ASSERT_EQ(read.straightMerged.size(), expected.size());
        for (size_t i = 0; i < expected.size(); i += 4) {
            if (expected[i + 3] != 0) {
                expectWithin(std::vector<uint8_t>(read.straightMerged.begin() + i, read.straightMerged.begin() + i + 4),
                             std::vector<uint8_t>(expected.begin() + i, expected.begin() + i + 4), 1);
            }
        }
    }
    {
        // The spot is translucent: stored over white, given back as drawn when asked.
        const psdtest::ReadBack read = write("translucent", "", spot);
        ASSERT_EQ(read.code, 0);
        EXPECT_TRUE(read.mergedAlphaFlag);
        const std::vector<uint8_t> expected = canvasBytes(spot);
        ASSERT_EQ(read.merged.size(), expected.size());
        EXPECT_NEAR(read.merged[(1 * kInteropWidth + 2) * 4 + 1], (99 * 100 + 255 * 155) / 255.0, 1.0);
        ASSERT_EQ(read.straightMerged.size(), expected.size());
        for (size_t i = 0; i < expected.size(); i += 4) {
            if (expected[i + 3] != 0) {
                expectWithin(std::vector<uint8_t>(read.straightMerged.begin() + i, read.straightMerged.begin() + i + 4),
                             std::vector<uint8_t>(expected.begin() + i, expected.begin() + i + 4), 2);
            }
        }
    }
    {
        const psdtest::ReadBack read = write("placeholder", "placeholder\n", [](int32_t, int32_t) {
            return std::vector<uint8_t>{255, 255, 255, 255};
        });
        ASSERT_EQ(read.code, 0);
        EXPECT_EQ(read.mergedCode, PsdCodec::kErrorNothingToDecode);
        EXPECT_TRUE(read.merged.empty());
        ASSERT_EQ(read.layers.size(), 2u);
        EXPECT_EQ(read.layers[0].decodeCode, 0);
    }
}

// With layers, our merged image's transparency is marked by the layer count's sign and stored
// over white as the format has it: a reader that follows the format gets the canvas back.
TEST(PsdInteropAgPsd, ReadsOurTranslucentMergedImage) {
    REQUIRE_AG_PSD(agPsd);
    TemporaryFolder folder;
    const std::string path = folder.file("ours.psd");
    String message;
    std::vector<PsdExportLayer> layers;
    layers.push_back(layerOf("Spot", spot));
    ASSERT_TRUE(PsdExporter::writePsdFile(
        String::fromUtf8Text(path), kInteropWidth, kInteropHeight, 72, 0, PixelDataFormat::RGBA8bit, {},
        [] { return drawImage(kInteropWidth, kInteropHeight, spot); }, std::move(layers), &message));
    const psdtest::ReadBack ours = psdtest::readBack(psdtest::fileBytes(path));
    EXPECT_TRUE(ours.mergedAlphaFlag);
    const std::vector<uint8_t> expected = canvasBytes(spot);
    ASSERT_EQ(ours.straightMerged.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i += 4) {
        if (expected[i + 3] != 0) {
            expectWithin(std::vector<uint8_t>(ours.straightMerged.begin() + i, ours.straightMerged.begin() + i + 4),
                         std::vector<uint8_t>(expected.begin() + i, expected.begin() + i + 4), 2);
        }
    }
    const CommandResult read = run(agPsd + " read " + quoted(path));
    ASSERT_EQ(read.status, 0);
    const auto lines = splitLines(read.output);
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines[0].size(), 4u);
    const std::vector<uint8_t> canvas = fromHex(lines[0][3]);
    ASSERT_EQ(canvas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i += 4) {
        EXPECT_EQ(canvas[i + 3], expected[i + 3]) << i / 4;
        if (expected[i + 3] != 0) {
            expectWithin(std::vector<uint8_t>(canvas.begin() + i, canvas.begin() + i + 3),
                         std::vector<uint8_t>(expected.begin() + i, expected.begin() + i + 3), 2);
        }
    }
}

}  // namespace
}  // namespace brelo

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/ImageDecoder.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/Buffer.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/XorOutputStream.h"
#include "tests/brelo/gl/GlTestFixture.h"

namespace brelo::test {
namespace {

constexpr int32_t kDecoderWidth = 3;
constexpr int32_t kDecoderHeight = 2;

// Rows top first: red, green, blue / white, black, half-transparent grey.
std::vector<uint8_t> decoderPictureTopFirst() {
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 128};
}

std::vector<uint8_t> decoderBottomFirst(const std::vector<uint8_t>& topFirst, int32_t width, int32_t height) {
    std::vector<uint8_t> out(topFirst.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int32_t y = 0; y < height; ++y) {
        std::copy_n(topFirst.begin() + static_cast<ptrdiff_t>(y * row), row,
                    out.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row));
    }
    return out;
}

std::vector<uint8_t> decoderEncode(ImageFormat format, const std::vector<uint8_t>& topFirst, int32_t width,
                                   int32_t height) {
    const std::vector<uint8_t> bottomFirst = decoderBottomFirst(topFirst, width, height);
    ByteArrayOutputStream out;
    ImageIO::saveImage(out, format, width, height, bottomFirst.data(), 0, 1.0f);
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

std::vector<uint8_t> decoderPixels(const PlainImageInner<true>& image) {
    return std::vector<uint8_t>(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height * 4);
}

// A PNG that is only a signature and a header claiming the given size.
std::vector<uint8_t> decoderPngHeaderClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    bytes.resize(80, 0);
    return bytes;
}

std::string decoderExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

// A resource file in the data folder beside the test program, removed at the end.
class DecoderResourceFile {
public:
    DecoderResourceFile(const std::string& name, const std::vector<uint8_t>& bytes)
        : path(decoderExecutableFolder() + "data/" + name) {
        std::string folder = decoderExecutableFolder() + "data";
        mkdir(folder.c_str(), 0755);
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~DecoderResourceFile() { std::remove(path.c_str()); }

private:
    std::string path;
};

TEST(ImageDecoderTest, PngAndBmpOfOnePictureDecodeToTheSamePixelsInEitherRowOrder) {
    const std::vector<uint8_t> picture = decoderPictureTopFirst();
    for (ImageFormat format : {ImageFormat::Png, ImageFormat::Bitmap}) {
        SCOPED_TRACE(static_cast<int>(format));
        std::vector<uint8_t> bytes = decoderEncode(format, picture, kDecoderWidth, kDecoderHeight);
        for (bool keepBottomUp : {false, true}) {
            PlainImageInner<true> image;
            ImageDecoder::decodeImage(bytes.data(), static_cast<int32_t>(bytes.size()), &image, keepBottomUp, 0);
            EXPECT_EQ(image.width, kDecoderWidth);
            EXPECT_EQ(image.height, kDecoderHeight);
            const std::vector<uint8_t> expected =
                keepBottomUp ? decoderBottomFirst(picture, kDecoderWidth, kDecoderHeight) : picture;
            EXPECT_EQ(decoderPixels(image), expected) << "keepBottomUp " << keepBottomUp;
        }
    }
}

TEST(ImageDecoderTest, JpegComesOutTopRowFirst) {
    // Top half white, bottom half black: survives the lossy coding.
    const int32_t size = 16;
    std::vector<uint8_t> picture(static_cast<size_t>(size) * size * 4, 255);
    for (size_t i = picture.size() / 2; i < picture.size(); i += 4) {
        picture[i] = picture[i + 1] = picture[i + 2] = 0;
    }
    std::vector<uint8_t> bytes = decoderEncode(ImageFormat::Jpeg, picture, size, size);
    PlainImageInner<true> image;
    ImageDecoder::decodeImage(bytes.data(), static_cast<int32_t>(bytes.size()), &image, false, 0);
    ASSERT_EQ(image.width, size);
    EXPECT_GT(image.pixels[0], 200);
    EXPECT_LT(image.pixels[(size * size - 1) * 4], 50);
}

TEST(ImageDecoderTest, UnreadableAndTruncatedHeadersAreDecodeFailures) {
    const std::vector<uint8_t> png = decoderEncode(ImageFormat::Png, decoderPictureTopFirst(), 3, 2);
    // 66 bytes with the PNG signature are too short for a PNG and reach the general path.
    std::vector<uint8_t> shortPng(png.begin(), png.begin() + 66);
    PlainImageInner<true> image;
    EXPECT_FALSE(ImageDecoder::decodePngImage(shortPng.data(), 66, &image, false));
    std::vector<uint8_t> garbage(100, 0x5A);
    for (const std::vector<uint8_t>* bytes : {&shortPng, &garbage}) {
        try {
            ImageDecoder::decodeImage(bytes->data(), static_cast<int32_t>(bytes->size()), &image, false, 0);
            FAIL() << "decoded";
        } catch (const Exception& error) {
            EXPECT_EQ(error.getCode(), ImageDecoder::kDecodeErrorCode);
            EXPECT_EQ(error.getMessage().find(U"Failed to decode an image: "), 0u);
        }
    }
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(ImageDecoderTest, ClaimedSizesBeyondTheLimitOrTheMemoryAreRefusedBeforeDecoding) {
    struct Case {
        uint32_t width;
        uint32_t height;
        int32_t limit;
        uint64_t code;
    };
    const Case cases[] = {
        {65, 1, 64, ImageDecoder::kDecodeErrorCode},
        {1, 65, 64, ImageDecoder::kDecodeErrorCode},
        {1000000, 1000000, 0, Exception::kOutOfMemory},
        {0x7FFFFFFF, 0x7FFFFFFF, 0, Exception::kOutOfMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<uint8_t> bytes = decoderPngHeaderClaiming(c.width, c.height);
        PlainImageInner<true> image;
        try {
            ImageDecoder::decodeImage(bytes.data(), static_cast<int32_t>(bytes.size()), &image, false, c.limit);
            FAIL() << "decoded";
        } catch (const Exception& error) {
            EXPECT_EQ(error.getCode(), c.code);
        }
        EXPECT_EQ(image.pixels, nullptr);
    }
    // At the limit the size passes and the damaged rest is the PNG reader's failure.
    std::vector<uint8_t> bytes = decoderPngHeaderClaiming(64, 64);
    PlainImageInner<true> image;
    EXPECT_THROW(ImageDecoder::decodeImage(bytes.data(), static_cast<int32_t>(bytes.size()), &image, false, 64),
                 Exception);
}

class ImageDecoderTextureTest : public GlTest {};

TEST_F(ImageDecoderTextureTest, BinaryTextureDecodesAppliesItsTreatmentAndReportsEveryFailure) {
    TextureManager* manager = state->getTextureManager();
    // Black opaque and white opaque pixels, then the inverted-red treatment.
    const std::vector<uint8_t> picture = {0, 0, 0, 255, 255, 255, 255, 255};
    std::vector<uint8_t> png = decoderEncode(ImageFormat::Png, picture, 2, 1);
    auto copy = std::make_unique<uint8_t[]>(png.size());
    std::copy(png.begin(), png.end(), copy.get());
    std::unique_ptr<Texture> texture = manager->createTextureFromBinary(
        Buffer(std::move(copy), png.size()), false, Texture::WhiteWithInvertedRedAlpha, false, -1.0f, false);
    auto image = texture->getImage();
    ASSERT_EQ(image->width, 2);
    EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + 8),
              (std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 255, 0}));
    EXPECT_EQ(texture->getSize().x, 2.0f);

    auto garbage = std::make_unique<uint8_t[]>(40);
    std::fill_n(garbage.get(), 40, 0x11);
    std::unique_ptr<Texture> broken =
        manager->createTextureFromBinary(Buffer(std::move(garbage), 40), false, Texture::None, false, -1.0f, false);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THROW(broken->getImage(), Exception);
    }
}

TEST_F(ImageDecoderTextureTest, ResourcesArePremultipliedOnlyUnderDataNamesAndScrambledOnesUnscramble) {
    const std::vector<uint8_t> picture = {200, 100, 50, 128, 10, 20, 30, 255};
    const std::vector<uint8_t> png = decoderEncode(ImageFormat::Png, picture, 2, 1);
    const uint64_t seed = 0x1234567890ABCDEFULL;
    ByteArrayOutputStream scrambledOut;
    {
        XorOutputStream xorOut(&scrambledOut, seed, false);
        xorOut.write(png.data(), 0, static_cast<int32_t>(png.size()));
    }
    const std::vector<uint8_t> scrambled(scrambledOut.getBuffer(), scrambledOut.getBuffer() + scrambledOut.getLength());
    // The data folder beside the program is shared by copies of it running at the same time:
    // each names its files after its process, so that one never removes another's.
    const std::string process = std::to_string(getpid());
    const std::string plainName = "decoder-test-plain-" + process + ".png";
    const std::string dataName = "decoder-test-" + process + ".dat";
    const std::string secretName = "decoder-test-secret-" + process + ".png";
    DecoderResourceFile plain(plainName, png);
    DecoderResourceFile data(dataName, png);
    DecoderResourceFile secret(secretName, scrambled);
    const std::vector<uint8_t> premultiplied = {100, 50, 25, 128, 10, 20, 30, 255};

    struct Case {
        String name;
        int32_t kind;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {String::fromUtf8Text(plainName), Texture::Resource, picture},
        {String::fromUtf8Text(dataName), Texture::Resource, premultiplied},
        {String::fromUtf8Text(secretName), Texture::ScrambledResource, picture},
    };
    TextureManager* manager = state->getTextureManager();
    int32_t id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toUtf8());
        manager->createTextureFromResource(id, c.name, false, Texture::Premultiply, false, c.kind, seed);
        auto image = manager->getTexture(id)->getImage();
        ASSERT_EQ(image->width, 2);
        EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + 8), c.expected);
        manager->removeResourceTexture(id);
        ++id;
    }
    manager->createTextureFromResource(id, U"decoder-test-missing.png", false, Texture::None, false,
                                       Texture::Resource, 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(manager->getTexture(id)->getImage(), Exception);
    }
    manager->removeResourceTexture(id);
}

}  // namespace
}  // namespace brelo::test

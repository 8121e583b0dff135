#include "brelo/qrcode/QrCodeUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#define ZX_USE_UTF8
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <qrcodegen.hpp>

#include <random>

#include "brelo/engine/Exception.h"

using brelo::PixelDataFormat;
using brelo::PlainImageInner;
using brelo::QrCodeDecodeResultType;
using brelo::QrCodeUtil;

namespace {

using Bytes = std::vector<uint8_t>;
using Payloads = std::vector<Bytes>;

const uint8_t kWhite[4] = {255, 255, 255, 255};

// A white top-down RGBA picture that codes are pasted into.
struct Picture {
    Picture(int pictureWidth, int pictureHeight)
        : width(pictureWidth),
          height(pictureHeight),
          pixels(static_cast<size_t>(pictureWidth) * pictureHeight * 4, 255) {}

    uint8_t* at(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }

    // Pastes an image of the framework (bottom row first) upright, or in the order its rows
    // are stored, each pixel as a scale × scale square, with its top-left corner at (left, top).
    void paste(const PlainImageInner<1>& image, int left, int top, int scale, bool mirrored = false,
               bool storedOrder = false) {
        for (int y = 0; y < image.height * scale; ++y) {
            for (int x = 0; x < image.width * scale; ++x) {
                const int column = mirrored ? image.width - 1 - x / scale : x / scale;
                const int blockRow = storedOrder ? y / scale : image.height - 1 - y / scale;
                std::memcpy(at(left + x, top + y), image.pixels + (blockRow * image.width + column) * 4, 4);
            }
        }
    }

    QrCodeDecodeResultType decode(Payloads* out) const {
        return QrCodeUtil::decodeQrCode(pixels.data(), width, height, out);
    }

    int width;
    int height;
    Bytes pixels;
};

std::unique_ptr<PlainImageInner<1>> encode(const Bytes& data, int margin = 4) {
    return QrCodeUtil::createQrCodeImage(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()),
                                         margin);
}

Bytes allByteValues() {
    Bytes bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<uint8_t>(255 - i));
    }
    return bytes;
}

TEST(QrCodeUtilTest, CreatedImageLayout) {
    const Bytes data = {'h', 'e', 'l', 'l', 'o'};
    auto image = encode(data, 4);
    ASSERT_NE(image, nullptr);
    // Five bytes fit version 1: 21 modules and the margin on both sides.
    ASSERT_EQ(image->width, 29);
    ASSERT_EQ(image->height, 29);
    EXPECT_EQ(image->format, PixelDataFormat::RGBA8bit);
    auto pixel = [&](int x, int topDownY) {
        const uint8_t* p = image->pixels + ((image->height - 1 - topDownY) * image->width + x) * 4;
        return Bytes(p, p + 4);
    };
    const Bytes white(kWhite, kWhite + 4);
    const Bytes black = {0, 0, 0, 255};
    for (int i = 0; i < 29; ++i) {
        for (int frame = 0; frame < 4; ++frame) {
            EXPECT_EQ(pixel(i, frame), white);
            EXPECT_EQ(pixel(i, 28 - frame), white);
            EXPECT_EQ(pixel(frame, i), white);
            EXPECT_EQ(pixel(28 - frame, i), white);
        }
    }
    // Finder patterns sit at the top corners and the bottom-left corner of the upright
    // code; the first row stored is the bottom one.
    EXPECT_EQ(pixel(4, 4), black);
    EXPECT_EQ(pixel(24, 4), black);
    EXPECT_EQ(pixel(4, 24), black);
    EXPECT_EQ(pixel(24, 24), white);
    EXPECT_EQ(pixel(5, 5), white);
    EXPECT_EQ(pixel(6, 6), black);

    EXPECT_EQ(QrCodeUtil::createQrCodeImage(nullptr, 5, 4), nullptr);
    auto empty = QrCodeUtil::createQrCodeImage("", 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 21);

    // 2331 bytes is what the largest code holds at level medium.
    const Bytes largest(2331, 'x');
    auto full = encode(largest, 0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->width, 177);
    EXPECT_EQ(encode(Bytes(2332, 'x')), nullptr);
}

TEST(QrCodeUtilTest, RefusedArguments) {
    Payloads out = {{1, 2, 3}};
    const Bytes pixels(16, 255);
    EXPECT_EQ(QrCodeUtil::decodeQrCode(nullptr, 2, 2, &out), QrCodeDecodeResultType::Failed);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(QrCodeUtil::decodeQrCode(pixels.data(), 2, 2, nullptr), QrCodeDecodeResultType::Failed);
    EXPECT_EQ(QrCodeUtil::decodeQrCode(pixels.data(), -2, 2, &out), QrCodeDecodeResultType::Failed);
    EXPECT_TRUE(out.empty());
}

TEST(QrCodeUtilTest, CreatedCodeDecodesAtEverySearchDepth) {
    const Bytes data = allByteValues();
    auto image = encode(data);
    ASSERT_NE(image, nullptr);
    const int side = image->width;

    struct Case {
        int pictureSide;  // the search tries 2×, then halves while both sides stay above 250
        int scale;
        bool storedOrder;  // the rows as the image holds them: a mirror of the code
    };
    const Case cases[] = {
        {side, 1, true},      // small: twice its size only
        {300, 4, false},      // 600, 300
        {700, 7, true},       // 1400, 700, 350
        {1200, 12, false},    // 2400, 1200, 600, 300
        {1200, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureSide << (c.storedOrder ? " stored order" : " upright"));
        Picture picture(c.pictureSide, c.pictureSide);
        const int offset = (c.pictureSide - side * c.scale) / 2;
        picture.paste(*image, offset, offset, c.scale, false, c.storedOrder);
        Payloads out = {{9}};
        EXPECT_EQ(picture.decode(&out), QrCodeDecodeResultType::Success);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], data);
    }
}

TEST(QrCodeUtilTest, NoisyCodeDecodesOnlyOnceReduced) {
    const Bytes data(40, 'q');
    auto image = encode(data);
    ASSERT_NE(image, nullptr);
    const int scale = 32;
    Picture picture(image->width * scale, image->height * scale);
    picture.paste(*image, 0, 0, scale);
    // Every fifth pixel flipped: the noise breaks the finder patterns at full size and
    // averages away at half size.
    std::mt19937 random(1);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (random() % 5 == 0) {
                std::memset(picture.at(x, y), picture.at(x, y)[0] == 0 ? 255 : 0, 3);
            }
        }
    }
    Bytes grey;
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        grey.push_back(static_cast<uint8_t>((19436 * picture.pixels[i] + 38144 * picture.pixels[i + 1] +
                                             7443 * picture.pixels[i + 2]) / 65025));
    }
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    ASSERT_TRUE(ZXing::ReadBarcodes(ZXing::ImageView(grey.data(), picture.width, picture.height,
                                                     ZXing::ImageFormat::Lum), hints).empty())
        << "the picture must not be readable at its own size";

    Payloads out;
    EXPECT_EQ(picture.decode(&out), QrCodeDecodeResultType::Success);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], data);
}

TEST(QrCodeUtilTest, MirroredCodesDecode) {
    // The image's own rows, bottom row first, are an upside-down mirror of the code: the
    // path of every code the framework draws and reads back. Payloads of several versions
    // (1, 2 and from 7 up, where version blocks appear) and masks.
    const char text[] = "brush palette \0\xff payload";
    const Bytes payloads[] = {
        {'m', 'i', 'r', 'r', 'o', 'r', 0x00, 0xFF},
        Bytes(text, text + sizeof text - 1),
        Bytes(120, 'a'),
        allByteValues(),
    };
    for (const Bytes& data : payloads) {
        SCOPED_TRACE(data.size());
        auto image = encode(data);
        ASSERT_NE(image, nullptr);
        Payloads out;
        EXPECT_EQ(QrCodeUtil::decodeQrCode(image->pixels, image->width, image->height, &out),
                  QrCodeDecodeResultType::Success);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], data);

        // Mirrored left to right, upright.
        Picture picture(image->width * 6 + 40, image->width * 6 + 40);
        picture.paste(*image, 20, 20, 6, true);
        out.clear();
        EXPECT_EQ(picture.decode(&out), QrCodeDecodeResultType::Success);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], data);
    }
}

TEST(QrCodeUtilTest, TwoCodesGiveTwoPayloads) {
    const Bytes first = {'f', 'i', 'r', 's', 't'};
    const Bytes second = {'s', 'e', 'c', 'o', 'n', 'd'};
    Picture picture(400, 300);
    picture.paste(*encode(first), 10, 60, 6);
    picture.paste(*encode(second), 210, 60, 6);
    Payloads out;
    ASSERT_EQ(picture.decode(&out), QrCodeDecodeResultType::Success);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE((out[0] == first && out[1] == second) || (out[0] == second && out[1] == first));
}

TEST(QrCodeUtilTest, PicturesWithoutReadableCodes) {
    Picture blank(300, 300);
    Payloads out = {{1}};
    EXPECT_EQ(blank.decode(&out), QrCodeDecodeResultType::NoQrCode);
    EXPECT_TRUE(out.empty());

    Picture shapes(320, 260);
    for (int y = 40; y < 120; ++y) {
        for (int x = 30; x < 200; ++x) {
            std::memset(shapes.at(x, y), (x / 10 + y / 10) % 2 == 0 ? 0 : 200, 3);
        }
    }
    EXPECT_EQ(shapes.decode(&out), QrCodeDecodeResultType::NoQrCode);
}

// The picture of a code made from raw segments, one module as scale × scale pixels.
Picture pictureOfSegment(const qrcodegen::QrSegment& segment, int scale) {
    const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments({segment}, qrcodegen::QrCode::Ecc::MEDIUM);
    const int side = (code.getSize() + 8) * scale;
    Picture picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (code.getModule(x / scale - 4, y / scale - 4)) {
                std::memset(picture.at(x, y), 0, 3);
            }
        }
    }
    return picture;
}

TEST(QrCodeUtilTest, FoundCodesThatCannotBeRead) {
    // Error correction succeeds but the data does not parse: a numeric group above 999, and
    // a byte count far beyond the bits the code holds.
    const qrcodegen::QrSegment badNumber(qrcodegen::QrSegment::Mode::NUMERIC, 3, std::vector<bool>(10, true));
    const qrcodegen::QrSegment overlongBytes(qrcodegen::QrSegment::Mode::BYTE, 100,
                                             std::vector<bool>{0, 1, 0, 0, 0, 0, 0, 1});
    for (const qrcodegen::QrSegment* segment : {&badNumber, &overlongBytes}) {
        const Picture picture = pictureOfSegment(*segment, 8);
        Payloads out = {{1}};
        EXPECT_EQ(picture.decode(&out), QrCodeDecodeResultType::InvalidQrCode);
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace

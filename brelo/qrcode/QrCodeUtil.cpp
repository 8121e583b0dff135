#include "brelo/qrcode/QrCodeUtil.h"

#define ZX_USE_UTF8
#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>
#include <qrcodegen.hpp>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>
#include <new>

namespace brelo {

namespace {

// The search stops before a size whose either side is at most this.
constexpr int kSmallestSearchSide = 250;
// Grey levels weighted for the eye, scaled so that white gives 254.
constexpr uint32_t kRedWeight = 19436;
constexpr uint32_t kGreenWeight = 38144;
constexpr uint32_t kBlueWeight = 7443;
constexpr uint32_t kGreyDivisor = 65025;
constexpr int kBytesPerPixel = PlainImageInnerBase::kBytesPerPixel;
constexpr int kMinimumVersion = 1;
constexpr int kMaximumVersion = 40;
constexpr int kAutomaticMask = -1;
constexpr uint8_t kDarkModule[kBytesPerPixel] = {0, 0, 0, 255};
constexpr uint8_t kLightModule[kBytesPerPixel] = {255, 255, 255, 255};

// Whether a working image of this size can be held; sizing the decoder fails for the others.
bool canHoldImage(int64_t width, int64_t height) {
    return width >= 0 && height >= 0 &&
           width * height * kBytesPerPixel <= std::numeric_limits<int32_t>::max();
}

void convertToGrey(const PlainImageInnerBase& image, uint8_t* grey) {
    const auto rowLength = static_cast<size_t>(image.width);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* pixel =
            image.getPixelsWithFormat(PixelDataFormat::RGBA8bit) + static_cast<size_t>(y) * rowLength * kBytesPerPixel;
        uint8_t* target = grey + static_cast<size_t>(y) * rowLength;
        for (size_t x = 0; x < rowLength; ++x, pixel += kBytesPerPixel) {
            const uint32_t weighted = kRedWeight * pixel[0] + kGreenWeight * pixel[1] + kBlueWeight * pixel[2];
            target[x] = static_cast<uint8_t>(weighted / kGreyDivisor);
        }
    }
}

// Appends the payload of every code read; returns the number of codes found, read or not.
size_t readCodes(const uint8_t* grey, int32_t width, int32_t height, const ZXing::DecodeHints& hints,
                 std::vector<std::vector<uint8_t>>* out) {
    size_t located = 0;
    ZXing::Results results;
    try {
        results = ZXing::ReadBarcodes(ZXing::ImageView(grey, width, height, ZXing::ImageFormat::Lum), hints);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The library gives up with an exception on a found code whose corrected data
        // claims more than it holds: a code that cannot be read.
        located = 1;
    }
    located = std::max(located, results.size());
    for (const ZXing::Result& result : results) {
        if (result.isValid()) {
            const auto& bytes = result.bytes();
            out->emplace_back(bytes.begin(), bytes.end());
        }
    }
    return located;
}

void reverseGreyRows(uint8_t* grey, int32_t width, int32_t height) {
    const auto rowLength = static_cast<size_t>(width);
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(grey + static_cast<size_t>(top) * rowLength, grey + static_cast<size_t>(top + 1) * rowLength,
                         grey + static_cast<size_t>(bottom) * rowLength);
    }
}

}  // namespace

QrCodeDecodeResultType QrCodeUtil::decodeQrCode(const uint8_t* pixels, int width, int height,
                                                std::vector<std::vector<uint8_t>>* out) {
    if (pixels == nullptr || out == nullptr) {
        return QrCodeDecodeResultType::Failed;
    }
    out->clear();
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // Codes that are found but cannot be read come back as invalid results.
    hints.setReturnErrors(true);

    PlainImageInner<0> original;
    original.width = width;
    original.height = height;
    original.pixels = const_cast<uint8_t*>(pixels);
    original.format = PixelDataFormat::RGBA8bit;

    int64_t targetWidth = static_cast<int64_t>(width) * 2;
    int64_t targetHeight = static_cast<int64_t>(height) * 2;
    size_t maxFound = 0;
    while (true) {
        if (!canHoldImage(targetWidth, targetHeight)) {
            return QrCodeDecodeResultType::Failed;
        }
        const auto scaledWidth = static_cast<int32_t>(targetWidth);
        const auto scaledHeight = static_cast<int32_t>(targetHeight);
        PlainImageInner<1> scaled;
        const PlainImageInnerBase* working = &original;
        if (scaledWidth < width || scaledHeight < height) {
            scaled.shrinkFrom(original, scaledWidth, scaledHeight);
            working = &scaled;
        } else if (scaledWidth > width || scaledHeight > height) {
            scaled.enlargeNearestFrom(original, scaledWidth, scaledHeight);
            working = &scaled;
        }

        if (working->pixels != nullptr && scaledWidth > 0 && scaledHeight > 0) {
            std::vector<uint8_t> grey;
            try {
                grey.resize(static_cast<size_t>(scaledWidth) * static_cast<size_t>(scaledHeight));
            } catch (const std::bad_alloc&) {
                return QrCodeDecodeResultType::Failed;
            }
            convertToGrey(*working, grey.data());
            maxFound = std::max(maxFound, readCodes(grey.data(), scaledWidth, scaledHeight, hints, out));
            if (out->empty()) {
                // The library reads many mirrored codes itself, but not all (none from version 7
                // up): the mirror image is read once more, as the framework's own images keep
                // their rows bottom-up.
                reverseGreyRows(grey.data(), scaledWidth, scaledHeight);
                maxFound = std::max(maxFound, readCodes(grey.data(), scaledWidth, scaledHeight, hints, out));
            }
            if (!out->empty()) {
                return QrCodeDecodeResultType::Success;
            }
        }

        targetWidth /= 2;
        targetHeight /= 2;
        if (targetWidth <= kSmallestSearchSide || targetHeight <= kSmallestSearchSide) {
            return maxFound == 0 ? QrCodeDecodeResultType::NoQrCode : QrCodeDecodeResultType::InvalidQrCode;
        }
    }
}

std::unique_ptr<PlainImageInner<1>> QrCodeUtil::createQrCodeImage(const char* data, int length, int margin) {
    if (data == nullptr || length < 0 || margin < 0) {
        return nullptr;
    }
    const std::vector<uint8_t> bytes(data, data + length);
    std::vector<qrcodegen::QrSegment> segments;
    segments.push_back(qrcodegen::QrSegment::makeBytes(bytes));
    std::unique_ptr<qrcodegen::QrCode> code;
    try {
        code = std::make_unique<qrcodegen::QrCode>(qrcodegen::QrCode::encodeSegments(
            segments, qrcodegen::QrCode::Ecc::MEDIUM, kMinimumVersion, kMaximumVersion, kAutomaticMask, true));
    } catch (const qrcodegen::data_too_long&) {
        return nullptr;
    }
    const int64_t wideSide = code->getSize() + 2 * static_cast<int64_t>(margin);
    if (wideSide > std::numeric_limits<int32_t>::max()) {
        throw std::bad_alloc();
    }
    const auto side = static_cast<int32_t>(wideSide);
    auto image = std::make_unique<PlainImageInner<1>>(side, side, PixelDataFormat::RGBA8bit);
    uint8_t* pixel = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x, pixel += kBytesPerPixel) {
            const bool inCode = x >= margin && x < side - margin && y >= margin && y < side - margin;
            const bool dark = inCode && code->getModule(x - margin, y - margin);
            std::copy(dark ? kDarkModule : kLightModule, (dark ? kDarkModule : kLightModule) + kBytesPerPixel, pixel);
        }
    }
    // The framework's images keep their bottom row first.
    image->reverseRows();
    return image;
}

}  // namespace brelo

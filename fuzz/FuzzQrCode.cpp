// Pictures the user picks go through the QR decoder: any pixels must end in a result, and
// every code the framework draws must read back as the bytes it was drawn from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "brelo/qrcode/QrCodeUtil.h"

namespace {

constexpr size_t kMaxRoundTripBytes = 300;
constexpr int kMaxPictureSide = 120;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    std::vector<std::vector<uint8_t>> payloads;
    if ((data[0] & 1) == 0) {
        const size_t length = std::min(size - 1, kMaxRoundTripBytes);
        auto image = brelo::QrCodeUtil::createQrCodeImage(reinterpret_cast<const char*>(data + 1),
                                                          static_cast<int>(length), data[0] % 8);
        if (image == nullptr ||
            brelo::QrCodeUtil::decodeQrCode(image->pixels, image->width, image->height, &payloads) !=
                brelo::QrCodeDecodeResultType::Success ||
            payloads.size() != 1 || payloads[0] != std::vector<uint8_t>(data + 1, data + 1 + length)) {
            std::abort();
        }
        return 0;
    }
    // Raw pixels: a width from the second byte, as many whole rows as the rest holds.
    const int width = 1 + data[1] % kMaxPictureSide;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const int height = static_cast<int>(std::min<size_t>((size - 2) / rowBytes, kMaxPictureSide));
    if (height == 0) {
        return 0;
    }
    const auto result = brelo::QrCodeUtil::decodeQrCode(data + 2, width, height, &payloads);
    if (result == brelo::QrCodeDecodeResultType::Failed ||
        (result == brelo::QrCodeDecodeResultType::Success) == payloads.empty()) {
        std::abort();
    }
    return 0;
}

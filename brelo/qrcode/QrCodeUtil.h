#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/image/PlainImageInner.h"

namespace brelo {

enum class QrCodeDecodeResultType : int {
    Success = 0,
    NoQrCode = 1,
    InvalidQrCode = 2,
    Failed = 3,
};

// QR codes in pictures and pictures of QR codes.
class QrCodeUtil {
public:
    // pixels: width × height RGBA8bit pixels, rows as the caller's image holds them. The
    // output is emptied first; each decoded code adds its payload, in the decoder's order.
    // The picture is tried at twice its size, then at its own size and at halves of it,
    // while both sides of the next size stay above 250 pixels; the first size that yields
    // a payload ends the search.
    static QrCodeDecodeResultType decodeQrCode(const uint8_t* pixels, int width, int height,
                                               std::vector<std::vector<uint8_t>>* out);
    // One pixel per module with margin white pixels on every side, stored bottom-up;
    // null for null data and for data longer than the largest code holds.
    static std::unique_ptr<PlainImageInner<1>> createQrCodeImage(const char* data, int length, int margin);
};

}  // namespace brelo

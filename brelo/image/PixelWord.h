#pragma once

#include <cstdint>
#include <cstring>

#include "brelo/image/ImageFormat.h"

namespace brelo {

class InputStream;

// A pixel's 4 bytes R, G, B, A read as a little-endian word 0xAABBGGRR: the form in which
// the run-length files and the image differences test and store pixels.
constexpr uint32_t kAlphaUnit = 0x01000000;
constexpr uint32_t kAlphaMask = 0xFF000000;
constexpr uint32_t kTransparentWhiteWord = 0x00FFFFFF;

inline uint32_t loadPixelWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline void storePixelWord(uint8_t* bytes, uint32_t word) {
    bytes[0] = static_cast<uint8_t>(word);
    bytes[1] = static_cast<uint8_t>(word >> 8);
    bytes[2] = static_cast<uint8_t>(word >> 16);
    bytes[3] = static_cast<uint8_t>(word >> 24);
}

// A fully transparent pixel counts as transparent white or black by the mode; other modes
// and other pixels count as themselves.
inline uint32_t normalizeTransparent(uint32_t word, TransparentColorType mode) {
    if (word >= kAlphaUnit) {
        return word;
    }
    switch (mode) {
        case TransparentColorType::TransparentWhite:
            return kTransparentWhiteWord;
        case TransparentColorType::TransparentBlack:
            return 0;
        default:
            return word;
    }
}

// Reads exactly length bytes of pixel words: false when the data ends, or stops giving
// bytes, before that.
bool readPixelBytes(InputStream& in, uint8_t* bytes, int32_t length);

}  // namespace brelo

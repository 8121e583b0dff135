#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace brelo::test {

// A PNG file made with libpng from rows exactly as they are stored (packed samples, 16-bit
// samples big-endian), with the chunks that readers must treat with care: a palette that may be
// shorter than the indexes the rows use, and a significant-bits chunk.
struct PngFixture {
    int32_t width = 1;
    int32_t height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    std::vector<std::vector<uint8_t>> rows;  // top row first
    std::vector<png_color> palette;
    bool hasSignificantBits = false;
    png_color_8 significantBits{};
    bool interlaced = false;

    std::vector<uint8_t> encode() const {
        std::vector<uint8_t> bytes;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            return {};
        }
        png_set_write_fn(
            png, &bytes,
            [](png_structp p, png_bytep data, size_t length) {
                auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
                out->insert(out->end(), data, data + length);
            },
            nullptr);
        // Damaged files are the point of some fixtures.
        png_set_check_for_invalid_index(png, 0);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colorType,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (!palette.empty()) {
            png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        }
        if (hasSignificantBits) {
            png_color_8 bits = significantBits;
            png_set_sBIT(png, info, &bits);
        }
        std::vector<png_bytep> pointers;
        std::vector<std::vector<uint8_t>> copies = rows;
        for (auto& row : copies) {
            pointers.push_back(row.data());
        }
        png_set_rows(png, info, pointers.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        return bytes;
    }
};

// A 4-bit palette file whose significant-bits chunk says 4 bits: readers that shift by it
// turn its red 255 into 15.
inline PngFixture fourBitPaletteWithSignificantBits() {
    PngFixture file;
    file.width = 2;
    file.colorType = PNG_COLOR_TYPE_PALETTE;
    file.bitDepth = 4;
    file.palette = {{255, 0, 0}, {16, 128, 240}};
    file.rows = {{0x01}};
    file.hasSignificantBits = true;
    file.significantBits = {4, 4, 4, 0, 0};
    return file;
}

}  // namespace brelo::test

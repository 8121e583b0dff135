#include "brelo/image/ImageIO.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

// clang-format off: jpeglib.h needs stdio's FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/io/RleInputStream.h"
#include "brelo/io/RleOutputStream.h"
#include "brelo/image/PixelWord.h"

namespace brelo {

namespace {

constexpr int32_t kMaxRequest = 2147483647;
constexpr int32_t kMaxBlockBytes = std::numeric_limits<int32_t>::max();
constexpr double kMetersPerInch = 0.0254;
constexpr int32_t kJpegBufferSize = 4096;
constexpr int32_t kRlePieceBytes = 512;

constexpr uint8_t kRlePngTag[4] = {'R', 'P', 'N', 'G'};
constexpr int32_t kRlePngHeaderLength = 45;
// The header fields up to the padding count: a file without the colour field has 41.
constexpr int32_t kRlePngHeaderWithoutColor = 41;
constexpr int32_t kRlePngVersion = 0;
constexpr int32_t kRleHeaderLength = 17;
constexpr int32_t kRleVersion = 0;
constexpr int32_t kRunLimit = 65535;

constexpr uint8_t kRawTag[4] = {'R', 'G', 'B', 'A'};

constexpr int32_t kBmpHeaderBytes = 122;
constexpr int32_t kBmpInfoHeaderBytes = 108;
constexpr int32_t kBmpPixelsPerMeter = 3780;
constexpr int32_t kBmpBitFields = 3;

const char32_t* const kPngPointerError = U"outWidth or outHeight is nullptr at ImageIO::loadPng()";
const char32_t* const kPngPixelsSet = U"outPixels must set nullptr at ImageIO::loadPng";
const char32_t* const kJpegPointerError =
    U"outWidth or outHeight or outPixels or outColorSpace is nullptr at ImageIO::loadJpeg()";
const char32_t* const kJpegPixelsSet = U"outPixels must set nullptr at ImageIO::loadJpeg";
const char32_t* const kJpegParameters = U"Parameter(s) is/are invalid at ImageIO::saveAsJpeg";
const char32_t* const kBmpPointerError = U"outWidth or outHeight or outPixels is nullptr at ImageIO::loadBmp()";
const char32_t* const kBmpPixelsSet = U"outPixels must set nullptr at ImageIO::loadBmp()";
const char32_t* const kRlePngPointerError = U"outWidth or outHeight is nullptr at ImageIO::loadRlePng()";

[[noreturn]] void throwEndOfData() {
    throw Exception(ImageIO::kErrorEndOfFile, U"Detect EOF");
}

// Reads until length bytes arrived or the data ended; the count read.
int32_t readUpTo(InputStream& in, uint8_t* buffer, int32_t length) {
    int32_t done = 0;
    while (done < length) {
        const int32_t n = in.read(buffer, done, length - done);
        if (n <= 0) {
            break;
        }
        done += n;
    }
    return done;
}

void readExactly(InputStream& in, uint8_t* buffer, int32_t length) {
    if (readUpTo(in, buffer, length) != length) {
        throwEndOfData();
    }
}

int32_t readBigEndianInt(InputStream& in) {
    uint8_t b[4];
    readExactly(in, b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                                static_cast<uint32_t>(b[2]) << 8 | b[3]);
}

uint8_t readByte(InputStream& in) {
    uint8_t b = 0;
    readExactly(in, &b, 1);
    return b;
}

// Skips count bytes; false when the data ended first.
bool skipBytes(InputStream& in, int64_t count) {
    while (count > 0) {
        const int64_t n = in.skip(count);
        if (n <= 0) {
            uint8_t b = 0;
            if (in.read(&b, 0, 1) != 1) {
                return false;
            }
            count -= 1;
            continue;
        }
        count -= n;
    }
    return true;
}

void writeBigEndianInt(OutputStream& out, int32_t value) {
    DataOutputStream::writeInt(value, out);
}

void writeLittleEndian(OutputStream& out, uint32_t value, int32_t bytes) {
    uint8_t b[4];
    for (int32_t i = 0; i < bytes; ++i) {
        b[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    out.write(b, 0, bytes);
}

uint32_t littleEndianAt(const uint8_t* bytes, int32_t count) {
    uint32_t value = 0;
    for (int32_t i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Whether a block of width × height pixels of 4 bytes fits the largest block an image may have.
bool isLegalImageSize(int64_t width, int64_t height) {
    constexpr int64_t kMaxPixels = kMaxBlockBytes / PlainImageInnerBase::kBytesPerPixel;
    return width >= 0 && height >= 0 && width <= kMaxPixels && height <= kMaxPixels &&
           (width == 0 || height <= kMaxPixels / width);
}

uint8_t* newBlock(int64_t width, int64_t height) {
    return new uint8_t[static_cast<size_t>(width * height * PlainImageInnerBase::kBytesPerPixel)]();
}

// A block every byte of which the caller writes before anyone reads it.
uint8_t* newBlockForOverwrite(int64_t width, int64_t height) {
    return new uint8_t[static_cast<size_t>(width * height * PlainImageInnerBase::kBytesPerPixel)];
}

void fillWords(uint8_t* block, size_t count, uint32_t word) {
    uint8_t bytes[4];
    storePixelWord(bytes, word);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(block + i * 4, bytes, 4);
    }
}

// ---- libpng glue ----

[[noreturn]] void pngError(png_structp, png_const_charp message) {
    String text(U"libpng error: ");
    text.append(message);
    throw Exception(ImageIO::kErrorFileFormat, text);
}

void pngWarning(png_structp, png_const_charp) {}

// Chunks read whole into memory that no reader here looks at.
constexpr png_byte kUnreadPngChunks[] = {'t', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0',
                                         'i', 'C', 'C', 'P', '\0', 's', 'P', 'L', 'T', '\0', 'e', 'X', 'I', 'f', '\0'};
constexpr int kUnreadPngChunkCount = 6;

void pngRead(png_structp png, png_bytep data, size_t length) {
    if (length >= static_cast<size_t>(kMaxRequest)) {
        String text(U"length is over 32bit range:");
        text.appendUInt64(length);
        throw Exception(ImageIO::kErrorRead, text);
    }
    auto* in = static_cast<InputStream*>(png_get_io_ptr(png));
    if (readUpTo(*in, data, static_cast<int32_t>(length)) != static_cast<int32_t>(length)) {
        png_error(png, "Read Error");
    }
}

void pngWrite(png_structp png, png_bytep data, size_t length) {
    if (length >= static_cast<size_t>(kMaxRequest)) {
        String text(U"length is over 32bit range:");
        text.appendUInt64(length);
        throw Exception(ImageIO::kErrorWrite, text);
    }
    static_cast<OutputStream*>(png_get_io_ptr(png))->write(data, 0, static_cast<int32_t>(length));
}

void pngFlush(png_structp png) {
    static_cast<OutputStream*>(png_get_io_ptr(png))->flush();
}

// One PNG read: the structures live as long as the reader.
class PngReader {
public:
    explicit PngReader(InputStream& in) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (png != nullptr) {
            info = png_create_info_struct(png);
        }
        if (info != nullptr) {
            png_set_read_fn(png, &in, pngRead);
            ImageIO::restrictPngChunks(png);
        }
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() {
        if (png != nullptr) {
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        }
    }

    bool isReady() const { return png != nullptr && info != nullptr; }

    // Reads the header and sets the transformations to 8-bit RGBA.
    void readHeader(PngFileInfo* metaInfo) {
        png_read_info(png, info);
        png_uint_32 pngWidth = 0;
        png_uint_32 pngHeight = 0;
        int bitDepth = 0;
        int colorType = 0;
        int interlaceType = 0;
        png_get_IHDR(png, info, &pngWidth, &pngHeight, &bitDepth, &colorType, &interlaceType, nullptr, nullptr);
        if (!isLegalImageSize(pngWidth, pngHeight)) {
            png_error(png, "Image size exceeds the largest image");
        }
        width = static_cast<int32_t>(pngWidth);
        height = static_cast<int32_t>(pngHeight);
        interlaced = interlaceType != PNG_INTERLACE_NONE;
        if (metaInfo != nullptr) {
            if (png_get_valid(png, info, PNG_INFO_pHYs) != 0) {
                png_uint_32 x = 0;
                png_uint_32 y = 0;
                int unit = 0;
                png_get_pHYs(png, info, &x, &y, &unit);
                const int64_t dpi = x == 0 ? 0 : std::clamp<int64_t>(std::llround(x * kMetersPerInch), 1, 65535);
                metaInfo->dpi = static_cast<int16_t>(dpi);
            }
            metaInfo->colorType = colorType;
            if (bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16) {
                metaInfo->bitDepth = bitDepth;
            }
        }
        switch (colorType) {
            case PNG_COLOR_TYPE_PALETTE:
                // Indexes come out one byte each and are looked up here (expandPaletteRow), so
                // that an index beyond the palette is noticed.
                break;
            case PNG_COLOR_TYPE_GRAY:
                if (bitDepth < 8) {
                    png_set_expand_gray_1_2_4_to_8(png);
                }
                png_set_gray_to_rgb(png);
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                if (bitDepth < 8) {
                    png_set_expand_gray_1_2_4_to_8(png);
                }
                png_set_gray_to_rgb(png);
                break;
            case PNG_COLOR_TYPE_RGB:
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
                break;
            default:
                break;
        }
        if (png_get_valid(png, info, PNG_INFO_tRNS) != 0 && colorType != PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS_to_alpha(png);
        }
        // Rounded, not cut: 0x01FF is nearer 8-bit 2 than its high byte 1.
        if (bitDepth == 16) {
            png_set_scale_16(png);
        }
        if (bitDepth < 8) {
            png_set_packing(png);
        }
        // The significant-bits chunk is left alone: libpng's shift reverses the writer's scaling up,
        // so on reading it would take full-range samples down to the significant bits (255 to 15).
        palette = colorType == PNG_COLOR_TYPE_PALETTE;
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * (palette ? 1 : 4)) {
            png_error(png, "Unexpected row length after the transformations");
        }
    }

    // Reads every row into a block whose rows are stride bytes apart; PNG row i goes to
    // block row height − 1 − i when bottomUp.
    void readImage(uint8_t* block, bool bottomUp) {
        std::vector<png_bytep> rows(static_cast<size_t>(height));
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        for (int32_t i = 0; i < height; ++i) {
            const int32_t blockRow = bottomUp ? height - 1 - i : i;
            rows[static_cast<size_t>(i)] = block + static_cast<size_t>(blockRow) * rowBytes;
        }
        png_read_image(png, rows.data());
        for (png_bytep row : rows) {
            expandRow(row);
        }
        readEnd();
    }

    void readRow(uint8_t* row) {
        png_read_row(png, row, nullptr);
        expandRow(row);
    }

    void readEnd() {
        if (indexBeyondPalette) {
            png_error(png, "Read palette index exceeding num_palette");
        }
        png_read_end(png, nullptr);
    }

    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;

private:
    // An index beyond the palette takes opaque black and makes the file damaged: the caller
    // learns it from the usual format error once the rows are read, with the decoded block still
    // handed over. (libpng would paint the same black and only warn.)
    void expandRow(uint8_t* row) {
        if (palette && !ImageIO::expandPngPaletteRow(png, info, row, width)) {
            indexBeyondPalette = true;
        }
    }

    png_structp png = nullptr;
    png_infop info = nullptr;
    bool palette = false;
    bool indexBeyondPalette = false;
};

// A pixel data CRC error is a failed load; only the end marker's own CRC is forgiven.
bool isToleratedPngError(const Exception& e) {
    return e.getMessage() == String(U"libpng error: IEND: CRC error");
}

// ---- libjpeg glue ----

[[noreturn]] void jpegErrorExit(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, message);
    throw Exception(ImageIO::kErrorFileFormat, String(message));
}

void jpegOutputMessage(j_common_ptr) {}

struct JpegSource {
    jpeg_source_mgr manager{};
    InputStream* in = nullptr;
    uint8_t buffer[kJpegBufferSize] = {};
};

void jpegInitSource(j_decompress_ptr) {}

boolean jpegFillInputBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    const int32_t n = source->in->read(source->buffer, 0, kJpegBufferSize);
    if (n <= 0) {
        // A JPEG that ends early is a failed load.
        ERREXIT(info, JERR_INPUT_EOF);
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = static_cast<size_t>(n);
    return TRUE;
}

void jpegSkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) {
        return;
    }
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    const auto skip = static_cast<size_t>(count);
    if (skip <= source->manager.bytes_in_buffer) {
        source->manager.next_input_byte += skip;
        source->manager.bytes_in_buffer -= skip;
        return;
    }
    const int64_t rest = static_cast<int64_t>(skip - source->manager.bytes_in_buffer);
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = source->buffer;
    if (!skipBytes(*source->in, rest)) {
        ERREXIT(info, JERR_INPUT_EOF);
    }
}

void jpegTermSource(j_decompress_ptr) {}

struct JpegDestination {
    jpeg_destination_mgr manager{};
    OutputStream* out = nullptr;
    uint8_t buffer[kJpegBufferSize] = {};
};

void jpegInitDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<JpegDestination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kJpegBufferSize;
}

boolean jpegEmptyOutputBuffer(j_compress_ptr info) {
    auto* destination = reinterpret_cast<JpegDestination*>(info->dest);
    destination->out->write(destination->buffer, 0, kJpegBufferSize);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kJpegBufferSize;
    return TRUE;
}

void jpegTermDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<JpegDestination*>(info->dest);
    const auto used = static_cast<int32_t>(kJpegBufferSize - destination->manager.free_in_buffer);
    if (used > 0) {
        destination->out->write(destination->buffer, 0, used);
    }
    destination->out->flush();
}

// ---- Run-length helpers ----

const uint8_t* rleTag(TransparentColorType type) {
    static constexpr uint8_t kTags[3][4] = {{'T', 'R', 'L', 'E'}, {'B', 'R', 'L', 'E'}, {'Z', 'R', 'L', 'E'}};
    const auto index = static_cast<int32_t>(type);
    return kTags[index >= 0 && index < 3 ? index : 2];
}

uint32_t rleFillColor(TransparentColorType type) {
    return type == TransparentColorType::TransparentWhite ? kTransparentWhiteWord : 0;
}

uint32_t rleMask(TransparentColorType type) {
    return type == TransparentColorType::Zero ? 0xFFFFFFFFU : kAlphaMask;
}

String versionText(const char32_t* format, int32_t version, int32_t supported) {
    String text(format);
    const String first = String::fromInt(version);
    const String second = String::fromInt(supported);
    const std::u32string firstToken = U"%1$d";
    const std::u32string secondToken = U"%2$d";
    text.replace(text.find(firstToken), firstToken.size(), first);
    text.replace(text.find(secondToken), secondToken.size(), second);
    return text;
}

// The start shared by the run-length headers: the tag, the header length and the version.
// False for another tag; a version other than the supported one throws versionMessage.
bool readRunLengthStart(InputStream& in, const uint8_t* expectedTag, int32_t supportedVersion,
                        const char32_t* versionMessage, int32_t* headerLength) {
    uint8_t tag[4];
    if (readUpTo(in, tag, 4) != 4 || std::memcmp(tag, expectedTag, 4) != 0) {
        return false;
    }
    *headerLength = readBigEndianInt(in);
    const int32_t version = readByte(in);
    if (version != supportedVersion) {
        throw Exception(ImageIO::kErrorFileFormat, versionText(versionMessage, version, supportedVersion));
    }
    return true;
}

// The RPNG transparent test of the writer.
class RlePngTransparency {
public:
    explicit RlePngTransparency(const RlePngOption* option) {
        if (option != nullptr && (option->flags & RlePngOption::kFlagColorGiven) != 0) {
            colorGiven = true;
            wholeWord = (option->flags & RlePngOption::kFlagWholeWord) != 0;
            color = option->transparentColor;
        }
    }

    bool operator()(uint32_t word) const {
        if (!colorGiven) {
            return word <= kTransparentWhiteWord;
        }
        if (wholeWord) {
            return word == color;
        }
        return (word & kAlphaMask) == (color & kAlphaMask);
    }

private:
    bool colorGiven = false;
    bool wholeWord = false;
    uint32_t color = 0;
};

// The PNG part's width for a number of data pixels: the square root rounded up to whole pixels
// and then to a multiple of 8.
int64_t rlePngWidthFor(int64_t used) {
    auto width = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(used))));
    return (width + 7) / 8 * 8;
}

struct RlePngHeader {
    uint32_t flags = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    int32_t areaX = 0;
    int32_t areaY = 0;
    int32_t pngWidth = 0;
    int32_t pngHeight = 0;
    int32_t padding = 0;
    uint32_t transparentColor = kTransparentWhiteWord;
};

// Every field is checked against the image it describes before anything is allocated, so
// that a damaged or hostile file cannot make the reader over-read or allocate beyond the
// largest image.
bool isConsistent(const RlePngHeader& h) {
    if (!isLegalImageSize(h.width, h.height) || h.areaWidth < 0 || h.areaHeight < 0 || h.areaX < 0 || h.areaY < 0 ||
        static_cast<int64_t>(h.areaX) + h.areaWidth > h.width ||
        static_cast<int64_t>(h.areaY) + h.areaHeight > h.height) {
        return false;
    }
    if (h.pngWidth == 0) {
        return true;
    }
    if (h.pngWidth < 0 || h.pngHeight <= 0 || !isLegalImageSize(h.pngWidth, h.pngHeight) || h.padding < 0 ||
        h.padding >= h.pngWidth) {
        return false;
    }
    // The PNG part is the near-square picture the writer makes for its data pixels, never
    // wider, so that its size stays bound to the area's.
    const int64_t used = static_cast<int64_t>(h.pngWidth) * h.pngHeight - h.padding;
    return used <= static_cast<int64_t>(h.areaWidth) * h.areaHeight && h.pngWidth <= rlePngWidthFor(used);
}

// Receives the produced rectangle's size, then its rows top row first.
struct RlePngRows {
    std::function<void(int32_t width, int32_t height)> begin;
    std::function<void(const uint8_t* row)> row;
};

// Walks the area's pixels backwards, last in walking order first: which are data pixels and
// which data pixel of the PNG part each one is. Runs reaching past the area or past the PNG
// part's pixels are cut off there; area pixels no run covers are transparent.
class RlePngRunWalker {
public:
    RlePngRunWalker(const std::vector<uint8_t>& runBytes, int64_t areaPixels, int64_t dataPixels) {
        int64_t position = 0;
        for (size_t k = 0; k + 3 < runBytes.size() && position < areaPixels; k += 4) {
            const int64_t skip = std::min<int64_t>(runBytes[k] << 8 | runBytes[k + 1], areaPixels - position);
            position += skip;
            const int64_t literal = runBytes[k + 2] << 8 | runBytes[k + 3];
            const int64_t count = std::min({literal, areaPixels - position, dataPixels - usedData});
            position += count;
            usedData += count;
            runs.push_back({skip, count});
        }
        tail = areaPixels - position;
        nextData = usedData;
        pair = static_cast<int64_t>(runs.size());
    }

    // The data pixel index of the next pixel backwards, or −1 for a transparent one.
    int64_t previous() {
        if (tail > 0) {
            --tail;
            return -1;
        }
        while (dataLeft == 0 && skipLeft == 0 && pair > 0) {
            --pair;
            dataLeft = runs[static_cast<size_t>(pair)].second;
            skipLeft = runs[static_cast<size_t>(pair)].first;
        }
        if (dataLeft > 0) {
            --dataLeft;
            return --nextData;
        }
        if (skipLeft > 0) {
            --skipLeft;
        }
        return -1;
    }

    int64_t getUsedData() const { return usedData; }

private:
    std::vector<std::pair<int64_t, int64_t>> runs;
    int64_t usedData = 0;
    int64_t nextData = 0;
    int64_t tail = 0;
    int64_t pair = 0;
    int64_t dataLeft = 0;
    int64_t skipLeft = 0;
};

// Hands out the PNG part's pixels by data index, in falling order, reading the PNG one row at a
// time from the top: data pixel k lies in block row k / width, and block rows run bottom-up.
class RlePngDataRows {
public:
    RlePngDataRows(PngReader& reader, int32_t width, int32_t height)
        : reader(reader), width(width), loadedRow(height), row(static_cast<size_t>(width) * 4) {
        if (reader.interlaced) {
            // Interlaced passes revisit every row: the part is decoded whole (it is bound to the area's size).
            whole.reset(newBlock(width, height));
            readTolerantly([&] { reader.readImage(whole.get(), true); });
        }
    }

    const uint8_t* pixel(int64_t k) {
        if (whole) {
            return whole.get() + k * 4;
        }
        const int64_t target = k / width;
        while (loadedRow > target) {
            readTolerantly([&] { reader.readRow(row.data()); });
            --loadedRow;
        }
        return row.data() + (k % width) * 4;
    }

    // Reads the rows no data pixel needed and the end of the PNG part.
    void finish() {
        if (whole) {
            return;
        }
        while (loadedRow > 0) {
            readTolerantly([&] { reader.readRow(row.data()); });
            --loadedRow;
        }
        readTolerantly([&] { reader.readEnd(); });
    }

private:
    template <typename Read>
    static void readTolerantly(Read read) {
        try {
            read();
        } catch (const Exception& e) {
            if (!isToleratedPngError(e)) {
                throw;
            }
        }
    }

    PngReader& reader;
    int32_t width = 0;
    int64_t loadedRow = 0;
    std::vector<uint8_t> row;
    std::unique_ptr<uint8_t[]> whole;
};

// Reads an RPNG file and hands the produced rectangle to rows, top row first.
bool readRlePng(InputStream& in, int32_t* outWidth, int32_t* outHeight, Rectangle* outArea,
                const ImageIO::RectangleChooser* chooser, const RlePngRows& rows) {
    if (outWidth == nullptr || outHeight == nullptr) {
        throw Exception(ImageIO::kErrorInvalidParameter, kRlePngPointerError);
    }
    *outWidth = 0;
    *outHeight = 0;
    int32_t headerLength = 0;
    if (!readRunLengthStart(in, kRlePngTag, kRlePngVersion,
                            U"Unknown version %1$d of RLEPNG. Supported versions are at most %2$d.", &headerLength)) {
        return false;
    }
    if (headerLength < kRlePngHeaderWithoutColor) {
        return false;
    }
    RlePngHeader h;
    h.flags = static_cast<uint32_t>(readBigEndianInt(in));
    h.width = readBigEndianInt(in);
    h.height = readBigEndianInt(in);
    *outWidth = h.width;
    *outHeight = h.height;
    h.areaWidth = readBigEndianInt(in);
    h.areaHeight = readBigEndianInt(in);
    h.areaX = readBigEndianInt(in);
    h.areaY = readBigEndianInt(in);
    h.pngWidth = readBigEndianInt(in);
    h.pngHeight = readBigEndianInt(in);
    h.padding = readBigEndianInt(in);
    int32_t headerRead = kRlePngHeaderWithoutColor;
    if (headerLength - kRlePngHeaderWithoutColor >= 4) {
        uint8_t color[4];
        readExactly(in, color, 4);
        if ((h.flags & RlePngOption::kFlagColorGiven) != 0) {
            h.transparentColor = loadPixelWord(color);
        }
        headerRead = kRlePngHeaderLength;
    }
    if (!isConsistent(h) || !skipBytes(in, headerLength - headerRead)) {
        return false;
    }

    const Rectangle stored(static_cast<float>(h.areaX), static_cast<float>(h.areaY), static_cast<float>(h.areaWidth),
                           static_cast<float>(h.areaHeight));
    int64_t produceX = 0;
    int64_t produceY = 0;
    int64_t produceWidth = h.width;
    int64_t produceHeight = h.height;
    if (outArea != nullptr) {
        *outArea = stored;
        Rectangle chosen = stored;
        if (chooser != nullptr && *chooser) {
            chosen = (*chooser)(Rectangle(0.0f, 0.0f, static_cast<float>(h.width), static_cast<float>(h.height)),
                                stored);
        }
        produceX = static_cast<int64_t>(std::floor(chosen.x));
        produceY = static_cast<int64_t>(std::floor(chosen.y));
        produceWidth = static_cast<int64_t>(chosen.width);
        produceHeight = static_cast<int64_t>(chosen.height);
        // A rectangle that does not contain the stored area cannot be produced.
        if (produceX > h.areaX || produceY > h.areaY || produceX + produceWidth < h.areaX + int64_t{h.areaWidth} ||
            produceY + produceHeight < h.areaY + int64_t{h.areaHeight} ||
            !isLegalImageSize(produceWidth, produceHeight)) {
            return false;
        }
    }

    std::vector<uint8_t> runBytes;
    std::unique_ptr<PngReader> reader;
    const int64_t areaPixels = static_cast<int64_t>(h.areaWidth) * h.areaHeight;
    if (h.pngWidth != 0) {
        const int32_t runLength = readBigEndianInt(in);
        if (runLength < 0 || runLength % 4 != 0 || runLength > 4 * (areaPixels + 1)) {
            return false;
        }
        runBytes.resize(static_cast<size_t>(runLength));
        readExactly(in, runBytes.data(), runLength);
        readBigEndianInt(in);
        reader = std::make_unique<PngReader>(in);
        if (!reader->isReady()) {
            return false;
        }
        reader->readHeader(nullptr);
        if (reader->width != h.pngWidth || reader->height != h.pngHeight) {
            return false;
        }
    }
    const int64_t dataPixels = static_cast<int64_t>(h.pngWidth) * h.pngHeight - h.padding;
    RlePngRunWalker walker(runBytes, h.pngWidth != 0 ? areaPixels : 0, dataPixels);
    std::unique_ptr<RlePngDataRows> data;
    if (reader) {
        data = std::make_unique<RlePngDataRows>(*reader, h.pngWidth, h.pngHeight);
    }

    rows.begin(static_cast<int32_t>(produceWidth), static_cast<int32_t>(produceHeight));
    // An empty rectangle has no rows to make, however long its one side is.
    std::vector<uint8_t> row(produceWidth > 0 && produceHeight > 0 ? static_cast<size_t>(produceWidth) * 4 : 0);
    for (int64_t y = produceY + produceHeight - 1; !row.empty() && y >= produceY; --y) {
        fillWords(row.data(), static_cast<size_t>(produceWidth), h.transparentColor);
        if (reader && y >= h.areaY && y < h.areaY + int64_t{h.areaHeight}) {
            for (int64_t x = h.areaX + int64_t{h.areaWidth} - 1; x >= h.areaX; --x) {
                const int64_t index = walker.previous();
                if (index >= 0) {
                    std::memcpy(row.data() + (x - produceX) * 4, data->pixel(index), 4);
                }
            }
        }
        rows.row(row.data());
    }
    if (data) {
        data->finish();
    }
    return true;
}

struct RleHeader {
    int32_t width = 0;
    int32_t height = 0;
    int32_t dataLength = 0;
};

// Reads the TRLE/BRLE/ZRLE header; false for another tag or sizes no image can have.
bool readRleHeader(InputStream& in, TransparentColorType type, RleHeader* header) {
    int32_t headerLength = 0;
    if (!readRunLengthStart(in, rleTag(type), kRleVersion,
                            U"Unknown version %1$d of RLE. Supported versions are at most %2$d.", &headerLength)) {
        return false;
    }
    readBigEndianInt(in);
    header->width = readBigEndianInt(in);
    header->height = readBigEndianInt(in);
    header->dataLength = readBigEndianInt(in);
    return headerLength >= kRleHeaderLength && isLegalImageSize(header->width, header->height) &&
           header->dataLength >= 0 && skipBytes(in, headerLength - kRleHeaderLength);
}

// A borrowed stream for the run-length decoder, which would otherwise delete it.
std::unique_ptr<RleInputStream> borrowedRleInput(InputStream& in, uint32_t fill) {
    const auto fillPixel = static_cast<int32_t>(fill);
    auto stream = std::make_unique<RleInputStream>(&in, fillPixel, false);
    stream->setDeleteInputStream(false);
    return stream;
}

// As readRlePng; a file that is not read leaves no size behind, though its header gave one.
bool readRlePngOrNoSize(InputStream& in, int32_t* outWidth, int32_t* outHeight, Rectangle* outArea,
                        const ImageIO::RectangleChooser* chooser, const RlePngRows& rows) {
    if (readRlePng(in, outWidth, outHeight, outArea, chooser, rows)) {
        return true;
    }
    if (outWidth != nullptr && outHeight != nullptr) {
        *outWidth = 0;
        *outHeight = 0;
    }
    return false;
}

// The size of a raw image: false for another file or a size no image can have.
bool readRawSize(InputStream& in, int32_t* width, int32_t* height) {
    if (!ImageIO::isRawImage(in)) {
        return false;
    }
    ImageIO::readRawImageSize(in, width, height);
    return isLegalImageSize(*width, *height);
}

}  // namespace

// ---- PNG ----

bool ImageIO::loadPng(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** outPixels,
                      PngFileInfo* metaInfo) {
    if (outWidth == nullptr || outHeight == nullptr) {
        throw Exception(kErrorInvalidParameter, kPngPointerError);
    }
    if (outPixels != nullptr && *outPixels != nullptr) {
        throw Exception(kErrorInvalidParameter, kPngPixelsSet);
    }
    PngReader reader(in);
    if (!reader.isReady()) {
        return false;
    }
    try {
        reader.readHeader(metaInfo);
        *outWidth = reader.width;
        *outHeight = reader.height;
        if (outPixels == nullptr) {
            return true;
        }
        *outPixels = newBlock(reader.width, reader.height);
        reader.readImage(*outPixels, true);
    } catch (const Exception& e) {
        if (!isToleratedPngError(e)) {
            throw;
        }
    }
    return true;
}

bool ImageIO::loadPng(InputStream& in, int32_t* outWidth, int32_t* outHeight, OutputStream& out,
                      PngFileInfo* metaInfo, const CancelCheck* cancel) {
    if (outWidth == nullptr || outHeight == nullptr) {
        throw Exception(kErrorInvalidParameter, kPngPointerError);
    }
    PngReader reader(in);
    if (!reader.isReady()) {
        return false;
    }
    constexpr int32_t kCancelInterval = 64;
    try {
        reader.readHeader(metaInfo);
        *outWidth = reader.width;
        *outHeight = reader.height;
        const size_t rowBytes = static_cast<size_t>(reader.width) * 4;
        if (reader.interlaced) {
            // Interlaced passes revisit every row: the image is assembled whole first.
            std::unique_ptr<uint8_t[]> block(newBlock(reader.width, reader.height));
            if (cancel != nullptr && *cancel && (*cancel)()) {
                return false;
            }
            reader.readImage(block.get(), false);
            for (int32_t y = 0; y < reader.height; ++y) {
                out.write(block.get() + y * rowBytes, 0, static_cast<int32_t>(rowBytes));
            }
            return true;
        }
        std::vector<uint8_t> row(rowBytes);
        for (int32_t y = 0; y < reader.height; ++y) {
            if (y % kCancelInterval == 0 && cancel != nullptr && *cancel && (*cancel)()) {
                return false;
            }
            reader.readRow(row.data());
            out.write(row.data(), 0, static_cast<int32_t>(rowBytes));
        }
        reader.readEnd();
    } catch (const Exception& e) {
        if (!isToleratedPngError(e)) {
            throw;
        }
    }
    return true;
}

bool ImageIO::saveAsPng(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels,
                        const PngMetaInfo* metaInfo, bool bottomUp) {
    const int32_t colorType = metaInfo != nullptr ? metaInfo->colorType : PNG_COLOR_TYPE_RGB_ALPHA;
    const int32_t bitDepth = metaInfo != nullptr ? metaInfo->bitDepth : 8;
    const auto dpi = static_cast<uint16_t>(metaInfo != nullptr ? metaInfo->dpi : 0);
    int32_t samples = 0;
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
            samples = 1;
            break;
        case PNG_COLOR_TYPE_RGB:
            samples = 3;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            samples = 2;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            samples = 4;
            break;
        default:
            return false;
    }
    if (pixels == nullptr || width <= 0 || height <= 0 || !isLegalImageSize(width, height)) {
        return false;
    }
    const int64_t bitsPerPixel = static_cast<int64_t>(bitDepth) * samples;
    const int64_t bytesPerRow = bitsPerPixel < 8 ? (width * bitsPerPixel + 7) / 8 : width * (bitsPerPixel / 8);
    // The rows are read from a block of width × height × 4 bytes and must stay inside it.
    if (bytesPerRow * height > static_cast<int64_t>(width) * height * 4) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    struct WriteGuard {
        png_structp* png;
        png_infop* info;
        ~WriteGuard() { png_destroy_write_struct(png, info); }
    } guard{&png, &info};
    png_set_compression_level(png, 1);
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dpi != 0) {
        const auto pixelsPerMeter = static_cast<png_uint_32>(std::lround(dpi / kMetersPerInch));
        png_set_pHYs(png, info, pixelsPerMeter, pixelsPerMeter, PNG_RESOLUTION_METER);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int32_t i = 0; i < height; ++i) {
        const int32_t blockRow = bottomUp ? height - 1 - i : i;
        rows[static_cast<size_t>(i)] = const_cast<png_bytep>(pixels) + static_cast<size_t>(blockRow) * bytesPerRow;
    }
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

int32_t ImageIO::getPngPixelsPerMeter(const uint8_t* data, int32_t length) {
    constexpr int32_t kSignatureLength = 8;
    constexpr int32_t kPhysLength = 9;
    if (data == nullptr) {
        return 0;
    }
    int64_t position = kSignatureLength;
    while (position + 8 <= length) {
        const uint8_t* header = data + position;
        const uint32_t chunkLength = static_cast<uint32_t>(header[0]) << 24 | static_cast<uint32_t>(header[1]) << 16 |
                                     static_cast<uint32_t>(header[2]) << 8 | header[3];
        position += 8;
        if (std::memcmp(header + 4, "IDAT", 4) == 0) {
            return 0;
        }
        if (std::memcmp(header + 4, "pHYs", 4) == 0 && chunkLength == kPhysLength) {
            if (position + kPhysLength > length) {
                return 0;
            }
            const uint8_t* body = data + position;
            if (body[8] != 1) {
                return 0;
            }
            return static_cast<int32_t>(static_cast<uint32_t>(body[0]) << 24 | static_cast<uint32_t>(body[1]) << 16 |
                                        static_cast<uint32_t>(body[2]) << 8 | body[3]);
        }
        position += static_cast<int64_t>(chunkLength) + 4;
    }
    return 0;
}

// ---- JPEG ----

bool ImageIO::loadJpeg(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** outPixels) {
    if (outWidth == nullptr || outHeight == nullptr || outPixels == nullptr) {
        throw Exception(kErrorInvalidParameter, kJpegPointerError);
    }
    if (*outPixels != nullptr) {
        throw Exception(kErrorInvalidParameter, kJpegPixelsSet);
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = jpegErrorExit;
    errors.output_message = jpegOutputMessage;
    JpegSource source;
    source.in = &in;
    source.manager.init_source = jpegInitSource;
    source.manager.fill_input_buffer = jpegFillInputBuffer;
    source.manager.skip_input_data = jpegSkipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = jpegTermSource;
    try {
        jpeg_create_decompress(&info);
    } catch (const Exception&) {
        return false;
    }
    info.src = &source.manager;
    try {
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_RGBX;
        if (!isLegalImageSize(info.image_width, info.image_height)) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        jpeg_start_decompress(&info);
        const auto width = static_cast<int32_t>(info.output_width);
        const auto height = static_cast<int32_t>(info.output_height);
        *outWidth = width;
        *outHeight = height;
        *outPixels = newBlock(width, height);
        while (info.output_scanline < info.output_height) {
            const auto k = static_cast<int32_t>(info.output_scanline);
            JSAMPROW row = *outPixels + static_cast<size_t>(height - 1 - k) * width * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    } catch (const Exception&) {
        jpeg_destroy_decompress(&info);
        return false;
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    jpeg_destroy_decompress(&info);
    return true;
}

bool ImageIO::saveAsJpeg(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels, int16_t density,
                         float quality, PixelDataFormat format, std::vector<uint8_t> iccProfile) {
    const bool cmyk = format == PixelDataFormat::CMYK8bit;
    const bool knownFormat = format == PixelDataFormat::RGBA8bit || format == PixelDataFormat::RGB8bit || cmyk ||
                             format == PixelDataFormat::Gray8bit;
    if (width <= 0 || height <= 0 || std::isnan(quality) || quality < 0.0f || pixels == nullptr || !knownFormat ||
        iccProfile.empty() == cmyk) {
        throw Exception(kErrorInvalidParameter, kJpegParameters);
    }
    int components = 4;
    J_COLOR_SPACE colorSpace = JCS_EXT_RGBX;
    switch (format) {
        case PixelDataFormat::RGB8bit:
            components = 3;
            colorSpace = JCS_EXT_RGB;
            break;
        case PixelDataFormat::CMYK8bit:
            colorSpace = JCS_CMYK;
            break;
        case PixelDataFormat::Gray8bit:
            components = 1;
            colorSpace = JCS_GRAYSCALE;
            break;
        default:
            break;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = jpegErrorExit;
    errors.output_message = jpegOutputMessage;
    JpegDestination destination;
    destination.out = &out;
    destination.manager.init_destination = jpegInitDestination;
    destination.manager.empty_output_buffer = jpegEmptyOutputBuffer;
    destination.manager.term_destination = jpegTermDestination;
    jpeg_create_compress(&info);
    try {
        info.dest = &destination.manager;
        info.image_width = static_cast<JDIMENSION>(width);
        info.image_height = static_cast<JDIMENSION>(height);
        info.input_components = components;
        info.in_color_space = colorSpace;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, static_cast<int>(quality * 100.0f), TRUE);
        if (density != 0) {
            info.density_unit = 1;
            info.X_density = static_cast<UINT16>(density);
            info.Y_density = static_cast<UINT16>(density);
        }
        jpeg_start_compress(&info, TRUE);
        if (!iccProfile.empty()) {
            jpeg_write_icc_profile(&info, iccProfile.data(), static_cast<unsigned int>(iccProfile.size()));
        }
        const size_t stride = static_cast<size_t>(width) * components;
        while (info.next_scanline < info.image_height) {
            const auto k = static_cast<int32_t>(info.next_scanline);
            JSAMPROW row = const_cast<uint8_t*>(pixels) + static_cast<size_t>(height - 1 - k) * stride;
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    } catch (...) {
        jpeg_destroy_compress(&info);
        throw;
    }
    jpeg_destroy_compress(&info);
    return true;
}

bool ImageIO::saveAsCmykJpeg(OutputStream& out, std::unique_ptr<PlainImageInner<true>> image, int16_t density,
                             float quality, std::vector<uint8_t> iccProfile) {
    if (!image) {
        return false;
    }
    // CMYK JPEGs are stored inverted.
    image->invertBytes();
    const uint8_t* pixels = image->getPixelsWithFormat(PixelDataFormat::CMYK8bit);
    return saveAsJpeg(out, image->width, image->height, pixels, density, quality, PixelDataFormat::CMYK8bit,
                      std::move(iccProfile));
}

// ---- BMP and raw ----

bool ImageIO::loadBmp(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** outPixels) {
    if (outWidth == nullptr || outHeight == nullptr || outPixels == nullptr) {
        throw Exception(kErrorInvalidParameter, kBmpPointerError);
    }
    if (*outPixels != nullptr) {
        throw Exception(kErrorInvalidParameter, kBmpPixelsSet);
    }
    uint8_t header[kBmpHeaderBytes];
    if (readUpTo(in, header, kBmpHeaderBytes) != kBmpHeaderBytes) {
        return false;
    }
    const auto field = [&](int32_t offset, int32_t size) { return littleEndianAt(header + offset, size); };
    const auto width = static_cast<int32_t>(field(18, 4));
    const auto height = static_cast<int32_t>(field(22, 4));
    if (header[0] != 'B' || header[1] != 'M' || field(10, 4) != kBmpHeaderBytes ||
        field(14, 4) != kBmpInfoHeaderBytes || width <= 0 || height <= 0 || !isLegalImageSize(width, height)) {
        return false;
    }
    const int64_t dataBytes = static_cast<int64_t>(width) * height * 4;
    if (field(2, 4) != dataBytes + kBmpHeaderBytes || field(26, 2) != 1 || field(28, 2) != 32 ||
        field(30, 4) != kBmpBitFields || field(34, 4) != dataBytes || field(46, 4) != 0 ||
        field(54, 4) != 0x000000FFU || field(58, 4) != 0x0000FF00U || field(62, 4) != 0x00FF0000U ||
        field(66, 4) != 0xFF000000U) {
        return false;
    }
    *outWidth = width;
    *outHeight = height;
    *outPixels = newBlock(width, height);
    return readUpTo(in, *outPixels, static_cast<int32_t>(dataBytes)) == dataBytes;
}

bool ImageIO::saveAsBmp(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels) {
    const uint32_t dataBytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    out.write('B');
    out.write('M');
    writeLittleEndian(out, dataBytes + kBmpHeaderBytes, 4);
    writeLittleEndian(out, 0, 2);
    writeLittleEndian(out, 0, 2);
    writeLittleEndian(out, kBmpHeaderBytes, 4);
    writeLittleEndian(out, kBmpInfoHeaderBytes, 4);
    writeLittleEndian(out, static_cast<uint32_t>(width), 4);
    writeLittleEndian(out, static_cast<uint32_t>(height), 4);
    writeLittleEndian(out, 1, 2);
    writeLittleEndian(out, 32, 2);
    writeLittleEndian(out, kBmpBitFields, 4);
    writeLittleEndian(out, dataBytes, 4);
    writeLittleEndian(out, kBmpPixelsPerMeter, 4);
    writeLittleEndian(out, kBmpPixelsPerMeter, 4);
    writeLittleEndian(out, 0, 4);
    writeLittleEndian(out, 0, 4);
    writeLittleEndian(out, 0x000000FFU, 4);
    writeLittleEndian(out, 0x0000FF00U, 4);
    writeLittleEndian(out, 0x00FF0000U, 4);
    writeLittleEndian(out, 0xFF000000U, 4);
    const uint8_t zeros[52] = {};
    out.write(zeros, 0, 52);
    if (dataBytes > 0) {
        out.write(pixels, 0, static_cast<int32_t>(dataBytes));
    }
    return true;
}

bool ImageIO::isRawImage(InputStream& in) {
    uint8_t tag[4];
    return readUpTo(in, tag, 4) == 4 && std::memcmp(tag, kRawTag, 4) == 0;
}

void ImageIO::readRawImageSize(InputStream& in, int32_t* outWidth, int32_t* outHeight) {
    *outWidth = readBigEndianInt(in);
    *outHeight = readBigEndianInt(in);
}

// ---- Run-length files ----

bool ImageIO::saveAsRlePng(OutputStream& out, int32_t width, int32_t height, const Rectangle& area,
                           const uint8_t* pixels, const RlePngOption* option) {
    const uint32_t flags = option != nullptr ? option->flags : 0;
    const uint32_t colorField = option != nullptr ? option->transparentColor : 0;
    out.write(kRlePngTag, 0, 4);
    writeBigEndianInt(out, kRlePngHeaderLength);
    out.write(kRlePngVersion);
    writeBigEndianInt(out, static_cast<int32_t>(flags));
    writeBigEndianInt(out, width);
    writeBigEndianInt(out, height);

    const bool areaPixelsOnly = (flags & RlePngOption::kFlagAreaPixelsOnly) != 0;
    int32_t areaX = static_cast<int32_t>(area.x);
    int32_t areaY = static_cast<int32_t>(area.y);
    int32_t areaWidth = static_cast<int32_t>(area.width);
    int32_t areaHeight = static_cast<int32_t>(area.height);
    // The area is kept inside the pixels given, so a careless area cannot read past them.
    const int32_t sourceWidth = areaPixelsOnly ? areaWidth : width;
    const int32_t sourceHeight = areaPixelsOnly ? areaHeight : height;
    const int32_t originX = areaPixelsOnly ? 0 : areaX;
    const int32_t originY = areaPixelsOnly ? 0 : areaY;
    const bool usable = area.state == Rectangle::kStateNormal && pixels != nullptr && areaWidth > 0 &&
                        areaHeight > 0 && originX >= 0 && originY >= 0 &&
                        static_cast<int64_t>(originX) + areaWidth <= sourceWidth &&
                        static_cast<int64_t>(originY) + areaHeight <= sourceHeight;
    const RlePngTransparency isTransparent(option);

    std::vector<uint16_t> runs;
    std::vector<uint8_t> data;
    if (usable) {
        bool inSkip = true;
        int32_t count = 0;
        for (int32_t y = 0; y < areaHeight; ++y) {
            const uint8_t* row = pixels + (static_cast<size_t>(originY + y) * sourceWidth + originX) * 4;
            for (int32_t x = 0; x < areaWidth; ++x) {
                const bool transparent = isTransparent(loadPixelWord(row + x * 4));
                while (transparent != inSkip || count == kRunLimit) {
                    runs.push_back(static_cast<uint16_t>(count));
                    inSkip = !inSkip;
                    count = 0;
                }
                ++count;
                if (!transparent) {
                    data.insert(data.end(), row + x * 4, row + x * 4 + 4);
                }
            }
        }
        runs.push_back(static_cast<uint16_t>(count));
        if (inSkip) {
            runs.push_back(0);
        }
    }
    uint8_t colorBytes[4];
    storePixelWord(colorBytes, colorField);
    if (data.empty()) {
        for (int i = 0; i < 7; ++i) {
            writeBigEndianInt(out, 0);
        }
        out.write(colorBytes, 0, 4);
        return true;
    }
    const auto used = static_cast<int64_t>(data.size() / 4);
    const auto pngWidth = static_cast<int32_t>(rlePngWidthFor(used));
    const auto pngHeight = static_cast<int32_t>((used + pngWidth - 1) / pngWidth);
    const auto padding = static_cast<int32_t>(static_cast<int64_t>(pngWidth) * pngHeight - used);
    writeBigEndianInt(out, areaWidth);
    writeBigEndianInt(out, areaHeight);
    writeBigEndianInt(out, areaX);
    writeBigEndianInt(out, areaY);
    writeBigEndianInt(out, pngWidth);
    writeBigEndianInt(out, pngHeight);
    writeBigEndianInt(out, padding);
    out.write(colorBytes, 0, 4);
    writeBigEndianInt(out, static_cast<int32_t>(runs.size() * 2));
    std::vector<uint8_t> runBytes(runs.size() * 2);
    for (size_t i = 0; i < runs.size(); ++i) {
        runBytes[i * 2] = static_cast<uint8_t>(runs[i] >> 8);
        runBytes[i * 2 + 1] = static_cast<uint8_t>(runs[i]);
    }
    out.write(runBytes.data(), 0, static_cast<int32_t>(runBytes.size()));

    data.resize(static_cast<size_t>(pngWidth) * pngHeight * 4, 0);
    ByteArrayOutputStream png;
    if (!saveAsPng(png, pngWidth, pngHeight, data.data(), nullptr, true)) {
        return false;
    }
    writeBigEndianInt(out, png.getLength());
    if (png.getLength() > 0) {
        out.write(png.getBuffer(), 0, png.getLength());
    }
    return true;
}

bool ImageIO::saveAsRlePng(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels,
                           const RlePngOption* option) {
    return saveAsRlePng(out, width, height,
                        Rectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), pixels, option);
}

bool ImageIO::loadRlePng(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** outPixels,
                         Rectangle* outArea, const RectangleChooser* chooser) {
    std::unique_ptr<uint8_t[]> block;
    int32_t blockHeight = 0;
    size_t rowBytes = 0;
    int32_t rowsDone = 0;
    // Rows arrive top row first and are stored bottom-up.
    const RlePngRows rows{[&](int32_t width, int32_t height) {
                              block.reset(newBlockForOverwrite(width, height));
                              blockHeight = height;
                              rowBytes = static_cast<size_t>(width) * 4;
                          },
                          [&](const uint8_t* row) {
                              std::memcpy(block.get() + static_cast<size_t>(blockHeight - 1 - rowsDone) * rowBytes,
                                          row, rowBytes);
                              ++rowsDone;
                          }};
    if (!readRlePngOrNoSize(in, outWidth, outHeight, outArea, chooser, rows)) {
        return false;
    }
    if (outPixels != nullptr) {
        *outPixels = block.release();
    }
    return true;
}

bool ImageIO::loadRlePng(InputStream& in, int32_t* outWidth, int32_t* outHeight, OutputStream& out,
                         Rectangle* outArea, const RectangleChooser* chooser) {
    int32_t rowBytes = 0;
    const RlePngRows rows{[&](int32_t width, int32_t) { rowBytes = width * 4; },
                          [&](const uint8_t* row) {
                              if (rowBytes > 0) {
                                  out.write(row, 0, rowBytes);
                              }
                          }};
    return readRlePngOrNoSize(in, outWidth, outHeight, outArea, chooser, rows);
}

bool ImageIO::saveAsRle(OutputStream& out, int32_t width, int32_t height, InputStream& pixelSource,
                        bool writeInAnyCase, TransparentColorType type, bool* outAllTransparent) {
    out.write(rleTag(type), 0, 4);
    writeBigEndianInt(out, kRleHeaderLength);
    out.write(kRleVersion);
    writeBigEndianInt(out, 0);
    writeBigEndianInt(out, width);
    writeBigEndianInt(out, height);
    ByteArrayOutputStream runs;
    {
        RleOutputStream encoder(&runs, writeInAnyCase, 0, static_cast<int32_t>(rleMask(type)), false);
        const int64_t total = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0) * 4;
        uint8_t piece[kRlePieceBytes];
        int64_t done = 0;
        while (done < total) {
            const auto length = static_cast<int32_t>(std::min<int64_t>(kRlePieceBytes, total - done));
            readExactly(pixelSource, piece, length);
            encoder.write(piece, 0, length);
            done += length;
        }
        encoder.close();
    }
    writeBigEndianInt(out, runs.getLength());
    if (runs.getLength() > 0) {
        out.write(runs.getBuffer(), 0, runs.getLength());
    } else if (outAllTransparent != nullptr) {
        *outAllTransparent = true;
    }
    return true;
}

bool ImageIO::saveAsRle(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels,
                        bool writeInAnyCase, TransparentColorType type, bool* outAllTransparent) {
    const int64_t bytes = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0) * 4;
    ByteArrayInputStream source(pixels, static_cast<int32_t>(std::min<int64_t>(bytes, kMaxBlockBytes)));
    return saveAsRle(out, width, height, source, writeInAnyCase, type, outAllTransparent);
}

bool ImageIO::loadRle(InputStream& in, TransparentColorType type, int32_t* outWidth, int32_t* outHeight,
                      uint8_t** outPixels) {
    RleHeader header;
    if (!readRleHeader(in, type, &header)) {
        return false;
    }
    *outWidth = header.width;
    *outHeight = header.height;
    const uint32_t fill = rleFillColor(type);
    std::unique_ptr<uint8_t[]> block(newBlockForOverwrite(header.width, header.height));
    const auto count = static_cast<int32_t>(static_cast<int64_t>(header.width) * header.height);
    if (header.dataLength == 0) {
        fillWords(block.get(), static_cast<size_t>(count), fill);
    } else {
        borrowedRleInput(in, fill)->readPixels(block.get(), count);
    }
    *outPixels = block.release();
    return true;
}

bool ImageIO::loadRle(InputStream& in, TransparentColorType type, int32_t* outWidth, int32_t* outHeight,
                      OutputStream& out) {
    RleHeader header;
    if (!readRleHeader(in, type, &header)) {
        return false;
    }
    *outWidth = header.width;
    *outHeight = header.height;
    const uint32_t fill = rleFillColor(type);
    const auto rowBytes = static_cast<int32_t>(header.width * 4);
    if (rowBytes == 0 || header.height == 0) {
        // An image without pixels has no rows to write, however long its one side is.
        return true;
    }
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    if (header.dataLength == 0) {
        fillWords(row.data(), static_cast<size_t>(header.width), fill);
        for (int32_t y = 0; y < header.height; ++y) {
            out.write(row.data(), 0, rowBytes);
        }
        return true;
    }
    auto decoder = borrowedRleInput(in, fill);
    for (int32_t y = 0; y < header.height; ++y) {
        if (readUpTo(*decoder, row.data(), rowBytes) != rowBytes) {
            throwEndOfData();
        }
        out.write(row.data(), 0, rowBytes);
    }
    return true;
}

void ImageIO::saveAsRleStream(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels,
                              bool writeInAnyCase, TransparentColorType type, uint32_t transparentValue,
                              bool* outAllTransparent, int32_t leadingSkipped) {
    writeBigEndianInt(out, width);
    writeBigEndianInt(out, height);
    const bool zero = type == TransparentColorType::Zero;
    const uint32_t value = zero ? transparentValue : 0;
    const uint32_t mask = zero ? 0xFFFFFFFFU : kAlphaMask;
    ByteArrayOutputStream runs;
    {
        RleOutputStream encoder(&runs, writeInAnyCase, static_cast<int32_t>(value), static_cast<int32_t>(mask), false);
        const auto count = static_cast<int32_t>(static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0));
        if (pixels != nullptr && count > 0) {
            std::vector<int32_t> words(static_cast<size_t>(count));
            std::memcpy(words.data(), pixels, static_cast<size_t>(count) * 4);
            encoder.encodePixels(words.data(), count, std::clamp(leadingSkipped, 0, count));
        }
        encoder.close();
    }
    if (runs.getLength() > 0) {
        out.write(runs.getBuffer(), 0, runs.getLength());
    } else if (outAllTransparent != nullptr) {
        *outAllTransparent = true;
    }
}

bool ImageIO::loadRleStream(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** inOutPixels,
                            uint32_t fillColor) {
    try {
        const int32_t width = readBigEndianInt(in);
        const int32_t height = readBigEndianInt(in);
        if (!isLegalImageSize(width, height)) {
            return false;
        }
        std::unique_ptr<uint8_t[]> block(newBlock(width, height));
        const auto count = static_cast<int32_t>(static_cast<int64_t>(width) * height);
        if (in.available() <= 0) {
            fillWords(block.get(), static_cast<size_t>(count), fillColor);
        } else {
            borrowedRleInput(in, fillColor)->readPixels(block.get(), count);
        }
        *outWidth = width;
        *outHeight = height;
        delete[] *inOutPixels;
        *inOutPixels = block.release();
        return true;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---- Dispatch ----

bool ImageIO::loadImage(InputStream& in, ImageFormat format, int32_t* outWidth, int32_t* outHeight,
                        uint8_t** outPixels, int16_t* outDpi) {
    switch (format) {
        case ImageFormat::Png: {
            PngFileInfo meta;
            const bool loaded = loadPng(in, outWidth, outHeight, outPixels, &meta);
            if (outDpi != nullptr) {
                *outDpi = meta.dpi;
            }
            return loaded;
        }
        case ImageFormat::Jpeg:
            return loadJpeg(in, outWidth, outHeight, outPixels);
        case ImageFormat::Bitmap:
            return loadBmp(in, outWidth, outHeight, outPixels);
        case ImageFormat::Raw: {
            *outWidth = 0;
            *outHeight = 0;
            int32_t width = 0;
            int32_t height = 0;
            if (!readRawSize(in, &width, &height)) {
                return false;
            }
            *outWidth = width;
            *outHeight = height;
            *outPixels = newBlock(width, height);
            const auto bytes = static_cast<int32_t>(static_cast<int64_t>(width) * height * 4);
            if (bytes > 0) {
                in.read(*outPixels, 0, bytes);
            }
            return true;
        }
        case ImageFormat::RlePng:
            return loadRlePng(in, outWidth, outHeight, outPixels, nullptr, nullptr);
        case ImageFormat::RleTransparent:
            return loadRle(in, TransparentColorType::TransparentWhite, outWidth, outHeight, outPixels);
        case ImageFormat::RleZero:
            return loadRle(in, TransparentColorType::Zero, outWidth, outHeight, outPixels);
        case ImageFormat::RleBlack:
            return loadRle(in, TransparentColorType::TransparentBlack, outWidth, outHeight, outPixels);
        default:
            return false;
    }
}

bool ImageIO::loadImageToStream(InputStream& in, ImageFormat format, int32_t* outWidth, int32_t* outHeight,
                                OutputStream& out, bool* outTopRowFirst, int16_t* outDpi, const CancelCheck* cancel) {
    const auto setOrder = [&](bool topRowFirst) {
        if (outTopRowFirst != nullptr) {
            *outTopRowFirst = topRowFirst;
        }
    };
    switch (format) {
        case ImageFormat::Png: {
            setOrder(true);
            PngFileInfo meta;
            const bool loaded = loadPng(in, outWidth, outHeight, out, &meta, cancel);
            if (outDpi != nullptr) {
                *outDpi = meta.dpi;
            }
            return loaded;
        }
        case ImageFormat::RlePng:
            setOrder(true);
            return loadRlePng(in, outWidth, outHeight, out, nullptr, nullptr);
        case ImageFormat::Raw: {
            setOrder(false);
            int32_t width = 0;
            int32_t height = 0;
            if (!readRawSize(in, &width, &height)) {
                return false;
            }
            *outWidth = width;
            *outHeight = height;
            const int32_t rowBytes = height > 0 ? width * 4 : 0;
            std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
            for (int32_t y = 0; rowBytes > 0 && y < height; ++y) {
                readExactly(in, row.data(), rowBytes);
                out.write(row.data(), 0, rowBytes);
            }
            return true;
        }
        case ImageFormat::RleTransparent:
            setOrder(false);
            return loadRle(in, TransparentColorType::TransparentWhite, outWidth, outHeight, out);
        case ImageFormat::RleZero:
            setOrder(false);
            return loadRle(in, TransparentColorType::Zero, outWidth, outHeight, out);
        case ImageFormat::RleBlack:
            setOrder(false);
            return loadRle(in, TransparentColorType::TransparentBlack, outWidth, outHeight, out);
        default:
            return false;
    }
}

bool ImageIO::saveImage(OutputStream& out, ImageFormat format, int32_t width, int32_t height, const uint8_t* pixels,
                        int16_t value, float quality) {
    switch (format) {
        case ImageFormat::Png: {
            PngMetaInfo meta;
            meta.dpi = value;
            return saveAsPng(out, width, height, pixels, &meta, true);
        }
        case ImageFormat::Jpeg:
            return saveAsJpeg(out, width, height, pixels, value, quality, PixelDataFormat::RGBA8bit, {});
        case ImageFormat::Bitmap:
            return saveAsBmp(out, width, height, pixels);
        case ImageFormat::Raw: {
            out.write(kRawTag, 0, 4);
            writeBigEndianInt(out, width);
            writeBigEndianInt(out, height);
            const int64_t bytes = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0) * 4;
            if (bytes > 0 && pixels != nullptr) {
                out.write(pixels, 0, static_cast<int32_t>(bytes));
            }
            return true;
        }
        case ImageFormat::RlePng: {
            PlainImageInner<false> view;
            view.width = width;
            view.height = height;
            view.pixels = const_cast<uint8_t*>(pixels);
            Rectangle bounds;
            view.getBoundingRectangle(kAlphaMask, &bounds);
            return saveAsRlePng(out, width, height, bounds, pixels, nullptr);
        }
        case ImageFormat::RleTransparent:
            return saveAsRle(out, width, height, pixels, false, TransparentColorType::TransparentWhite, nullptr);
        case ImageFormat::RleZero:
            return saveAsRle(out, width, height, pixels, false, TransparentColorType::Zero, nullptr);
        case ImageFormat::RleBlack:
            return saveAsRle(out, width, height, pixels, false, TransparentColorType::TransparentBlack, nullptr);
        default:
            return false;
    }
}

String ImageIO::getImageFormatName(int32_t format, bool withTypeName) {
    static constexpr const char32_t* kNames[] = {U"Png",    U"Jpeg",           U"Bitmap", U"Raw",
                                                 U"RlePng", U"RleTransparent", U"RleZero", U"RleBlack"};
    String name = format >= 0 && format < 8 ? String(kNames[format]) : String(U"Unknown");
    if (!withTypeName) {
        return name;
    }
    String text(U"ImageFormat");
    text += name;
    return text;
}

bool ImageIO::expandPngPaletteRow(void* pngReadStruct, void* pngInfoStruct, uint8_t* row, int32_t width) {
    auto* png = static_cast<png_structp>(pngReadStruct);
    auto* info = static_cast<png_infop>(pngInfoStruct);
    png_colorp entries = nullptr;
    int entryCount = 0;
    if (png_get_PLTE(png, info, &entries, &entryCount) == 0) {
        entryCount = 0;
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) == 0 || alphas == nullptr) {
        alphaCount = 0;
    }
    std::array<uint32_t, 256> table;
    for (size_t i = 0; i < table.size(); ++i) {
        const auto index = static_cast<int>(i);
        const png_color colour = index < entryCount ? entries[i] : png_color{0, 0, 0};
        const uint8_t pixel[4] = {colour.red, colour.green, colour.blue,
                                  index < entryCount && index < alphaCount ? alphas[i] : uint8_t{255}};
        std::memcpy(&table[i], pixel, 4);
    }
    bool inside = true;
    // From the right: the RGBA pixels take four times the bytes of the indexes they replace.
    for (int32_t x = width - 1; x >= 0; --x) {
        const uint8_t index = row[x];
        inside = inside && index < entryCount;
        std::memcpy(row + static_cast<size_t>(x) * 4, &table[index], 4);
    }
    return inside;
}

void ImageIO::restrictPngChunks(void* pngReadStruct) {
    auto* png = static_cast<png_structp>(pngReadStruct);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnreadPngChunks, kUnreadPngChunkCount);
}

}  // namespace brelo

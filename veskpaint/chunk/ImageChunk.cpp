#include "veskpaint/chunk/ImageChunk.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageIO.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/OutputStream.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

ImageChunk::ImageChunk() : Chunk(kChunkId) {}

ImageChunk::ImageChunk(const ImageChunk& other)
    : Chunk(other),
      LayerID(other.LayerID),
      Version(other.Version),
      OpeningRotation(other.OpeningRotation),
      DeviceDirection(other.DeviceDirection),
      Type(other.Type),
      Format(other.Format),
      Direction(other.Direction),
      Image(other.Image.clone()),
      imageWidth(other.imageWidth),
      imageHeight(other.imageHeight) {}

ImageChunk& ImageChunk::operator=(const ImageChunk& other) {
    if (this != &other) {
        ImageChunk copy(other);
        Chunk::operator=(other);
        LayerID = copy.LayerID;
        Version = copy.Version;
        OpeningRotation = copy.OpeningRotation;
        DeviceDirection = copy.DeviceDirection;
        Type = copy.Type;
        Format = copy.Format;
        Direction = copy.Direction;
        Image = std::move(copy.Image);
        imageWidth = copy.imageWidth;
        imageHeight = copy.imageHeight;
    }
    return *this;
}

std::unique_ptr<Chunk> ImageChunk::clone() const {
    return std::make_unique<ImageChunk>(*this);
}

void ImageChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    const int64_t imageBytes = Image.hasData() && Image.length > 0 ? Image.length : 0;
    out.ensureCapacity(static_cast<int32_t>(out.getLength() + getChunkSize(imageBytes)));
    out.writeDouble(OperationTime);
    out.writeInt(LayerID);
    out.writeByte(Version);
    out.writeByte(OpeningRotation);
    out.writeByte(DeviceDirection);
    out.writeByte(Type);
    out.writeByte(Format);
    out.writeByte(Direction);
    out.writeBinary(Image);
}

void ImageChunk::readHead(ChunkInputStream& in) {
    OperationTime = in.readDouble();
    LayerID = in.readInt();
    Version = in.readByte();
    OpeningRotation = in.readByte();
    DeviceDirection = static_cast<int8_t>(in.readByte());
    Type = in.readByte();
}

void ImageChunk::deserializeClassSpecifics(ChunkInputStream& in, ChunkReadStopPositionType stopPosition) {
    if (stopPosition == ChunkReadStopPositionType::StopAtStart) {
        return;
    }
    readHead(in);
    if (stopPosition == ChunkReadStopPositionType::StopBeforeData) {
        return;
    }
    Format = in.readByte();
    Direction = in.readByte();
    Image = in.readBinary();
}

void ImageChunk::readClassSpecifics(ChunkInputStream& in) {
    deserializeClassSpecifics(in, ChunkReadStopPositionType::StopAtEnd);
}

namespace {

// A raw dump claims its size in a header and the loader allocates for it before reading the
// pixels: a claim beyond the stored bytes is refused before anything is allocated.
bool rawImageFitsStoredBytes(const Binary& image) {
    brelo::ByteArrayInputStream header(image.data.get(), image.length);
    if (!brelo::ImageIO::isRawImage(header)) {
        return true;  // the loader refuses it by itself
    }
    int32_t width = 0;
    int32_t height = 0;
    try {
        brelo::ImageIO::readRawImageSize(header, &width, &height);
    } catch (const brelo::Exception&) {
        return false;
    }
    const int64_t pixelBytes = static_cast<int64_t>(width) * height * brelo::PlainImageInnerBase::kBytesPerPixel;
    return width >= 0 && height >= 0 && pixelBytes <= header.available();
}

constexpr int32_t kRawHeaderBytes = 12;
constexpr int32_t kRawCopyStep = 64 * 1024;

}  // namespace

bool ImageChunk::copyRawImage(ChunkInputStream& in, int32_t storedBytes, brelo::OutputStream& out) {
    if (storedBytes < kRawHeaderBytes) {
        return false;
    }
    uint8_t header[kRawHeaderBytes];
    in.read(header, 0, kRawHeaderBytes);
    brelo::ByteArrayInputStream headerStream(header, kRawHeaderBytes);
    if (!brelo::ImageIO::isRawImage(headerStream)) {
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    brelo::ImageIO::readRawImageSize(headerStream, &width, &height);
    const int64_t pixelBytes = static_cast<int64_t>(width) * height * brelo::PlainImageInnerBase::kBytesPerPixel;
    if (width < 0 || height < 0 || pixelBytes > storedBytes - kRawHeaderBytes) {
        return false;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(pixelBytes, kRawCopyStep)));
    for (int64_t left = pixelBytes; left > 0;) {
        const auto step = static_cast<int32_t>(std::min<int64_t>(left, kRawCopyStep));
        in.read(buffer.data(), 0, step);
        out.write(buffer.data(), 0, step);
        left -= step;
    }
    return true;
}

bool ImageChunk::deserializeImageDirect(ChunkInputStream& in, brelo::OutputStream* out, bool* rowsFlipped,
                                        bool* isEmpty, const std::function<bool()>* cancel) {
    deserializeClassSpecifics(in, ChunkReadStopPositionType::StopBeforeData);
    Format = in.readByte();
    Direction = in.readByte();
    const int32_t length = in.readBinaryLength();
    if (length < 1) {
        *rowsFlipped = false;
        *isEmpty = true;
        return true;
    }
    if (!in.canRead(length)) {
        brelo::String message = U"Can't read data for ";
        message += brelo::String::fromInt(length);
        message += U"byte at ImageChunk::deserializeImageDirect()";
        throw brelo::Exception(ChunkInputStream::kNotEnoughData, message);
    }
    *isEmpty = false;
    if (out == nullptr) {
        return false;
    }
    if (static_cast<brelo::ImageFormat>(Format) == brelo::ImageFormat::Raw) {
        *rowsFlipped = false;
        return copyRawImage(in, length, *out);
    }
    int32_t width = 0;
    int32_t height = 0;
    return brelo::ImageIO::loadImageToStream(in, static_cast<brelo::ImageFormat>(Format), &width, &height, *out,
                                             rowsFlipped, nullptr, cancel);
}

bool ImageChunk::decodeImage(int32_t width, int32_t height, brelo::PlainImageInner<true>* image) const {
    if (!Image.hasData() || Image.length == 0) {
        brelo::PlainImageInner<true> blank(width, height, brelo::PixelDataFormat::RGBA8bit);
        blank.fillRgba(255, 255, 255, 0);
        std::swap(image->pixels, blank.pixels);
        image->width = width;
        image->height = height;
        image->format = brelo::PixelDataFormat::RGBA8bit;
        return true;
    }
    const auto format = static_cast<brelo::ImageFormat>(Format);
    if (format == brelo::ImageFormat::Raw && !rawImageFitsStoredBytes(Image)) {
        return false;
    }
    if (!decodeStoredImage(Image, Format, image)) {
        return false;
    }
    image->format = brelo::PixelDataFormat::RGBA8bit;
    return true;
}

bool decodeStoredImage(const Binary& bytes, int32_t format, brelo::PlainImageInner<true>* image) {
    brelo::ByteArrayInputStream in(bytes.data.get(), bytes.length);
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* decoded = nullptr;
    bool loaded = false;
    try {
        loaded = brelo::ImageIO::loadImage(in, static_cast<brelo::ImageFormat>(format), &width, &height, &decoded,
                                           nullptr);
    } catch (const brelo::Exception&) {
        loaded = false;
    }
    if (!loaded) {
        delete[] decoded;
        return false;
    }
    delete[] image->pixels;
    image->pixels = decoded;
    image->width = width;
    image->height = height;
    return true;
}

brelo::String ImageChunk::getTypeString(int32_t type) {
    switch (type) {
        case 0: return U"Last complete";
        case 1: return U"Layer";
        case 2: return U"Undo cache";
        case 3: return U"Undo cache can undo";
        default: return U"";
    }
}

brelo::String ImageChunk::getDirectionString(int32_t direction) {
    switch (direction) {
        case 0: return U"0";
        case 1: return U"Right 90";
        case 2: return U"Right 180";
        case 3: return U"Right 270";
        default: return U"";
    }
}

brelo::String ImageChunk::getDeviceDirectionString(int32_t deviceDirection) {
    switch (deviceDirection) {
        case -1: return U"Unknown";
        case 0: return U"Vertical";
        case 1: return U"LeftHorizontal";
        case 2: return U"VertialInvert";
        case 3: return U"RightHorizontal";
        default: return U"";
    }
}

brelo::String ImageChunk::getFormatString(int32_t format) {
    return brelo::ImageIO::getImageFormatName(format, false);
}

brelo::String ImageChunk::toString() const {
    brelo::String text = brelo::String(U"Image chunk(") + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  Type:" + getTypeString(Type) + U"\n";
    text += U"  LayerID:" + brelo::String::fromInt(LayerID) + U"\n";
    text += U"  Version:" + brelo::String::fromUInt(Version) + U"\n";
    text += U"  Format:" + getFormatString(Format) + U"\n";
    text += U"  Direction:" + getDirectionString(Direction) + U"\n";
    text += U"  DeviceDirection:" + getDeviceDirectionString(DeviceDirection) + U"\n";
    text += U"  OpeningRotation:" + brelo::String::fromInt(OpeningRotation) + U"\n";
    text += U"  Image:Binary:" + brelo::String::fromInt(Image.length) + U"byte\n";
    return text;
}

brelo::String ImageChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Image chunk(" + getChunkIdString() + U") Type:" +
           getTypeString(Type);
}

}  // namespace veskpaint

#include "veskpaint/chunk/ImageChunk.h"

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
    // The names of the image formats without their prefix, as the image codecs name them.
    switch (format) {
        case 0: return U"Png";
        case 1: return U"Jpeg";
        case 2: return U"Bitmap";
        case 3: return U"Raw";
        case 4: return U"RlePng";
        case 5: return U"RleTransparent";
        case 6: return U"RleZero";
        case 7: return U"RleBlack";
        default: return U"Unknown";
    }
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

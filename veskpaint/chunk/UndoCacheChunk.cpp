#include "veskpaint/chunk/UndoCacheChunk.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/ImageIO.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/io/BufferedOutputStream.h"
#include "brelo/io/DeflaterOutputStream.h"
#include "brelo/io/InflaterInputStream.h"
#include "brelo/io/RandomAccessFileStream.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/RulerFactoryRegistry.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/UndoShapeSubChunk.h"
#include "veskpaint/chunk/VectorInfoChunk.h"

namespace veskpaint {

namespace {

constexpr int32_t kUndoCacheDirectBufferSize = 1024;

// The image field of the direct read: the decoder sees exactly the field's bytes, so that it
// can neither read into the fields after it nor leave part of the image to be read as them.
class UndoImageFieldStream : public brelo::InputStream {
public:
    UndoImageFieldStream(ChunkInputStream& source, int32_t length) : source(source), left(length) {}

    int32_t available() override { return left; }
    using brelo::InputStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override {
        if (left <= 0 || length <= 0) {
            return left <= 0 ? -1 : 0;
        }
        const int32_t count = std::min(length, left);
        source.read(buffer, offset, count);
        left -= count;
        return count;
    }
    int64_t skip(int64_t n) override {
        const auto count = static_cast<int32_t>(std::clamp<int64_t>(n, 0, left));
        const int64_t skipped = source.skip(count);
        left -= static_cast<int32_t>(skipped);
        return skipped;
    }
    int32_t position() override { return -1; }
    int32_t getLeft() const { return left; }

private:
    ChunkInputStream& source;
    int32_t left;
};

void writeUndoIntToFile(brelo::RandomAccessFileStream& file, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                              static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    file.write(bytes, 0, 4);
}

void patchUndoIntInFile(brelo::RandomAccessFileStream& file, int64_t at, int32_t value) {
    const int64_t end = file.getPosition();
    file.seek(at);
    file.overwriteMode = true;
    writeUndoIntToFile(file, value);
    file.flush();
    file.overwriteMode = false;
    file.seek(end);
}

[[noreturn]] void throwPixelFormatMismatch() {
    throw brelo::Exception(brelo::PlainImageInnerBase::kErrorInvalidParameter,
                           brelo::PlainImageInnerBase::kFormatMismatch);
}

void appendUndoClones(const UndoCacheChunk::ChunkList& source, UndoCacheChunk::ChunkList& target) {
    target.reserve(target.size() + source.size());
    for (const auto& element : source) {
        target.push_back(element->clone());
    }
}

template <typename T>
std::unique_ptr<T> cloneUndoPart(const std::unique_ptr<T>& source) {
    if (!source) {
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(source->clone().release()));
}

// The shape record is kept compressed: a vector layer's shapes repeat much of their text.
void compressUndoShape(const UndoShapeSubChunk& undoShape, brelo::ByteArrayOutputStream& compressed) {
    ChunkOutputStream plain;
    undoShape.serialize(plain);
    brelo::DeflaterOutputStream deflater(&compressed, false);
    deflater.write(plain.getBuffer(), 0, plain.getLength());
    deflater.close();
}

// A single optional record: the first stored one, read when make gives a record for its id.
template <typename Make>
std::unique_ptr<Chunk> readOptionalRecord(ChunkInputStream& in, Make make) {
    const int32_t count = in.readIntWithDefault(0);
    if (count <= 0) {
        return nullptr;
    }
    const int32_t id = in.startChunk();
    std::unique_ptr<Chunk> record = make(id);
    if (record && record->getChunkId() == id) {
        record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
    } else {
        record.reset();
    }
    in.endChunk();
    return record;
}

// Ruler records belong to the edit-operation records above this library: the installed ruler
// factory makes them, and only for the ids a field accepts.
std::unique_ptr<Chunk> makeRulerRecord(int32_t id, std::initializer_list<int32_t> accepted) {
    if (std::find(accepted.begin(), accepted.end(), id) == accepted.end()) {
        return nullptr;
    }
    const std::shared_ptr<const ChunkFactory> factory = RulerFactoryRegistry::getRulerSubChunkFactory();
    return factory ? factory->createChunk(id) : nullptr;
}

void serializeUndoList(const UndoCacheChunk::ChunkList& list, ChunkOutputStream& out) {
    for (const auto& element : list) {
        element->serialize(out);
    }
}

void writeUndoBytes(const brelo::ByteArrayOutputStream& bytes, brelo::DataOutputStream& out) {
    if (bytes.getLength() > 0) {
        out.write(bytes.getBuffer(), 0, bytes.getLength());
    }
}

// The fields before the image, alike in the record's stream form and when written straight
// into a file.
template <typename Out>
void writeUndoCacheLead(Out& out, double operationTime, const UndoCacheChunk& record) {
    out.writeDouble(operationTime);
    out.writeInt(record.LayerID);
    out.writeByte(record.OpeningRotation);
    out.writeByte(record.DeviceDirection);
    out.writeByte(record.Type);
    out.writeByte(record.Format);
    out.writeByte(record.Direction);
    out.writeFloat(record.BoundingBoxX);
    out.writeFloat(record.BoundingBoxY);
}

}  // namespace

UndoCacheChunk::UndoCacheChunk() : Chunk(kChunkId) {}

UndoCacheChunk::UndoCacheChunk(const UndoCacheChunk& other)
    : Chunk(other),
      LayerID(other.LayerID),
      OpeningRotation(other.OpeningRotation),
      DeviceDirection(other.DeviceDirection),
      Type(other.Type),
      Format(other.Format),
      Direction(other.Direction),
      BoundingBoxX(other.BoundingBoxX),
      BoundingBoxY(other.BoundingBoxY),
      Image(other.Image.clone()),
      IsLayerAllClear(other.IsLayerAllClear),
      IsLayerAllClearAfter(other.IsLayerAllClearAfter),
      Flag(other.Flag),
      ImageWidth(other.ImageWidth),
      ImageHeight(other.ImageHeight),
      Parameters(other.Parameters),
      ShapeInfoType(other.ShapeInfoType),
      Layers(other.Layers ? std::make_unique<LayerSubChunk>(*other.Layers) : nullptr),
      RulerState(cloneUndoPart(other.RulerState)),
      CurrentRuler(cloneUndoPart(other.CurrentRuler)),
      CurrentSymmetryRuler(cloneUndoPart(other.CurrentSymmetryRuler)),
      UndoShape(cloneUndoPart(other.UndoShape)) {
    appendUndoClones(other.Shapes, Shapes);
    appendUndoClones(other.PreviousShapes, PreviousShapes);
    appendUndoClones(other.SymmetryRulerArray, SymmetryRulerArray);
}

UndoCacheChunk::~UndoCacheChunk() = default;

std::unique_ptr<Chunk> UndoCacheChunk::clone() const {
    return std::make_unique<UndoCacheChunk>(*this);
}

void UndoCacheChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    writeUndoCacheLead(out, OperationTime, *this);
    out.writeBinary(Image);
    out.writeBoolean(IsLayerAllClear);
    out.writeBoolean(IsLayerAllClearAfter);
    out.writeSubChunks(Shapes);
    out.writeSubChunkOne(Layers.get());
    out.writeSubChunkOne(RulerState.get());
    out.writeSubChunkOne(CurrentRuler.get());
    out.writeSubChunks(SymmetryRulerArray);
    out.writeSubChunkOne(CurrentSymmetryRuler.get());
    out.writeInt(Flag);
    out.writeInt(ImageWidth);
    out.writeInt(ImageHeight);
    out.writeFloatArray(Parameters);
    out.writeSubChunks(PreviousShapes);
    out.writeInt(ShapeInfoType);
    if (UndoShape) {
        brelo::ByteArrayOutputStream compressed;
        compressUndoShape(*UndoShape, compressed);
        out.writeInt(compressed.getLength());
        out.write(compressed.getBuffer(), 0, compressed.getLength());
    } else {
        out.writeInt(0);
    }
}

void UndoCacheChunk::readBody(ChunkInputStream& in, ChunkReadStopPositionType stopPosition,
                              const ImageFieldReader& readImage) {
    if (stopPosition == ChunkReadStopPositionType::StopAtStart) {
        return;
    }
    OperationTime = in.readDouble();
    LayerID = in.readInt();
    OpeningRotation = in.readByte();
    DeviceDirection = static_cast<int8_t>(in.readByte());
    Type = in.readByte();
    Format = in.readByte();
    Direction = in.readByte();
    BoundingBoxX = in.readFloat();
    BoundingBoxY = in.readFloat();
    readImage(in, stopPosition);
    IsLayerAllClear = in.canRead(1) && in.readByte() == 1;
    IsLayerAllClearAfter = in.canRead(1) && in.readByte() == 1;
    VectorInfoChunk::readShapeRecords(in, in.readIntWithDefault(0), Shapes);
    std::vector<std::unique_ptr<LayerSubChunk>> layers = in.readSubChunks<LayerSubChunk>({kLayerFolderChunkId});
    if (!layers.empty()) {
        Layers = std::move(layers.back());
    }
    if (std::unique_ptr<Chunk> state = readOptionalRecord(in, [](int32_t id) -> std::unique_ptr<Chunk> {
            return id == RulerStateSubChunk::kChunkId ? std::make_unique<RulerStateSubChunk>() : nullptr;
        })) {
        RulerState.reset(static_cast<RulerStateSubChunk*>(state.release()));
    }
    if (std::unique_ptr<Chunk> ruler = readOptionalRecord(in, [](int32_t id) {
            return makeRulerRecord(id, {RulerStateSubChunk::kStraightRulerChunkId,
                                        RulerStateSubChunk::kCircularRulerChunkId,
                                        RulerStateSubChunk::kEllipseRulerChunkId,
                                        RulerStateSubChunk::kRadialRulerChunkId});
        })) {
        CurrentRuler = std::move(ruler);
    }
    const int32_t symmetryCount = in.readIntWithDefault(0);
    for (int32_t i = 0; i < symmetryCount; ++i) {
        const int32_t id = in.startChunk();
        std::unique_ptr<Chunk> ruler = makeRulerRecord(id, {kSymmetryRulerChunkId});
        if (ruler && ruler->getChunkId() == id) {
            ruler->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            SymmetryRulerArray.push_back(std::move(ruler));
        }
        in.endChunk();
    }
    if (std::unique_ptr<Chunk> ruler =
            readOptionalRecord(in, [](int32_t id) { return makeRulerRecord(id, {kSymmetryRulerChunkId}); })) {
        CurrentSymmetryRuler = std::move(ruler);
    }
    Flag = in.readIntWithDefault(0);
    ImageWidth = in.readIntWithDefault(0);
    ImageHeight = in.readIntWithDefault(0);
    in.readFloatArray(Parameters);
    VectorInfoChunk::readShapeRecords(in, in.readIntWithDefault(0), PreviousShapes);
    const bool shapeType = Type >= static_cast<int32_t>(UndoImageType::NormalShape) &&
                           Type <= static_cast<int32_t>(UndoImageType::CanUndoShapeDifference);
    const UndoShapeType defaultShapeType = shapeType ? UndoShapeType::FullOld : UndoShapeType::None;
    ShapeInfoType = in.readIntWithDefault(static_cast<int32_t>(defaultShapeType));
    if (!in.canRead(4)) {
        return;
    }
    const Binary compressed = in.readBinary();
    if (compressed.length <= 0 || !compressed.hasData()) {
        return;
    }
    UndoShape = std::make_unique<UndoShapeSubChunk>();
    brelo::ByteArrayInputStream compressedIn(compressed.data.get(), compressed.length);
    brelo::InflaterInputStream inflater(&compressedIn, false);
    ChunkInputStream shapeIn(&inflater, ChunkInputStream::kUnlimited, false);
    if (shapeIn.startChunk() == UndoShapeSubChunk::kChunkId) {
        UndoShape->deserialize(shapeIn, ChunkReadStopPositionType::StopAtEnd);
    }
    shapeIn.endChunk();
}

void UndoCacheChunk::deserializeClassSpecifics(ChunkInputStream& in, ChunkReadStopPositionType stopPosition) {
    readBody(in, stopPosition, [this](ChunkInputStream& source, ChunkReadStopPositionType stop) {
        if (stop == ChunkReadStopPositionType::StopBeforeData) {
            source.skipBinary();
            Image.reset();
        } else {
            Image = source.readBinary();
        }
    });
}

void UndoCacheChunk::readClassSpecifics(ChunkInputStream& in) {
    deserializeClassSpecifics(in, ChunkReadStopPositionType::StopAtEnd);
}

bool UndoCacheChunk::deserializeImageDirect(ChunkInputStream& in, brelo::OutputStream* out, bool* rowsFlipped,
                                            bool* isEmpty, const CancelCheck* cancel) {
    bool result = false;
    readBody(in, ChunkReadStopPositionType::StopAtEnd, [&](ChunkInputStream& source, ChunkReadStopPositionType) {
        const int32_t length = source.readBinaryLength();
        if (length < 1) {
            result = true;
            *rowsFlipped = false;
            *isEmpty = true;
            return;
        }
        if (!source.canRead(length)) {
            brelo::String message = U"Can't read data for ";
            message += brelo::String::fromInt(length);
            message += U"byte at UndoCacheChunk::deserializeImageDirect()";
            throw brelo::Exception(ChunkInputStream::kNotEnoughData, message);
        }
        *isEmpty = false;
        const auto format = static_cast<brelo::ImageFormat>(Format);
        *rowsFlipped = format == brelo::ImageFormat::Png || format == brelo::ImageFormat::RlePng;
        const int64_t start = source.getConsumedTotal();
        if (out != nullptr && format == brelo::ImageFormat::Raw) {
            result = ImageChunk::copyRawImage(source, length, *out);
        } else if (out != nullptr) {
            UndoImageFieldStream field(source, length);
            int32_t width = 0;
            int32_t height = 0;
            bool topRowFirst = false;
            try {
                result = brelo::ImageIO::loadImageToStream(field, format, &width, &height, *out, &topRowFirst,
                                                           nullptr, cancel);
            } catch (const brelo::Exception&) {
                // An image the decoder cannot read gives false; the fields after it are still read.
                result = false;
            }
        }
        const int64_t unread = length - (source.getConsumedTotal() - start);
        if (unread > 0) {
            source.skip(unread);
        }
    });
    return result;
}

void UndoCacheChunk::writeDirect(brelo::RandomAccessFileStream& file, const ImageFieldWriter& writeImage) const {
    ChunkOutputStream shapes;
    serializeUndoList(Shapes, shapes);
    ChunkOutputStream layers;
    if (Layers) {
        Layers->serialize(layers);
    }
    ChunkOutputStream rulerState;
    if (RulerState) {
        RulerState->serialize(rulerState);
    }
    ChunkOutputStream currentRuler;
    if (CurrentRuler) {
        CurrentRuler->serialize(currentRuler);
    }
    ChunkOutputStream symmetryRulers;
    serializeUndoList(SymmetryRulerArray, symmetryRulers);
    ChunkOutputStream currentSymmetryRuler;
    if (CurrentSymmetryRuler) {
        CurrentSymmetryRuler->serialize(currentSymmetryRuler);
    }
    ChunkOutputStream previousShapes;
    serializeUndoList(PreviousShapes, previousShapes);
    brelo::ByteArrayOutputStream parameters;
    ChunkOutputStream::writeFloatArray(Parameters, parameters);
    brelo::ByteArrayOutputStream compressedShape;
    if (UndoShape) {
        compressUndoShape(*UndoShape, compressedShape);
    }

    brelo::BufferedOutputStream buffered(&file, kUndoCacheDirectBufferSize, false);
    brelo::DataOutputStream out(&buffered, false);
    out.writeInt(kChunkId);
    out.flush();
    const int64_t lengthAt = file.getPosition();
    out.writeInt(0);
    out.flush();
    const int64_t bodyAt = file.getPosition();
    writeUndoCacheLead(out, OperationTime, *this);
    out.flush();
    writeImage(file);
    out.writeBoolean(IsLayerAllClear);
    out.writeBoolean(IsLayerAllClearAfter);
    const auto writeList = [&out](size_t count, const brelo::ByteArrayOutputStream& bytes) {
        out.writeInt(static_cast<int32_t>(count));
        writeUndoBytes(bytes, out);
    };
    writeList(Shapes.size(), shapes);
    writeList(Layers ? 1 : 0, layers);
    writeList(RulerState ? 1 : 0, rulerState);
    writeList(CurrentRuler ? 1 : 0, currentRuler);
    writeList(SymmetryRulerArray.size(), symmetryRulers);
    writeList(CurrentSymmetryRuler ? 1 : 0, currentSymmetryRuler);
    out.writeInt(Flag);
    out.writeInt(ImageWidth);
    out.writeInt(ImageHeight);
    writeUndoBytes(parameters, out);
    writeList(PreviousShapes.size(), previousShapes);
    out.writeInt(ShapeInfoType);
    out.writeInt(compressedShape.getLength());
    writeUndoBytes(compressedShape, out);
    out.flush();
    const int64_t bodyLength = file.getPosition() - bodyAt;
    patchUndoIntInFile(file, lengthAt, static_cast<int32_t>(bodyLength));
    writeUndoIntToFile(file, static_cast<int32_t>(-(bodyLength + 8)));
    file.flush();
}

void UndoCacheChunk::serializeDirect(brelo::RandomAccessFileStream& file) const {
    writeDirect(file, [this](brelo::RandomAccessFileStream& target) {
        const int32_t length = Image.hasData() && Image.length > 0 ? Image.length : 0;
        writeUndoIntToFile(target, length);
        if (length > 0) {
            target.write(Image.data.get(), 0, length);
        }
    });
}

void UndoCacheChunk::serializeDirect(brelo::RandomAccessFileStream& file, brelo::InputStream& pixels) const {
    writeDirect(file, [this, &pixels](brelo::RandomAccessFileStream& target) { encodeImageDirect(pixels, target); });
}

void UndoCacheChunk::serializeDirect(brelo::RandomAccessFileStream& file,
                                     const brelo::PlainImageInner<true>& image) const {
    // The format is checked before the record's first byte, so a refused image leaves the file as it was.
    if (image.format != brelo::PixelDataFormat::RGBA8bit) {
        throwPixelFormatMismatch();
    }
    writeDirect(file, [this, &image](brelo::RandomAccessFileStream& target) { encodeImageDirect(image, target); });
}

bool UndoCacheChunk::encodeImageField(brelo::RandomAccessFileStream& file,
                                      const std::function<bool(brelo::OutputStream&)>& encode) const {
    const int64_t lengthAt = file.getPosition();
    writeUndoIntToFile(file, 0);
    const int64_t imageAt = file.getPosition();
    bool encoded = false;
    try {
        encoded = encode(file);
    } catch (const brelo::Exception&) {
        encoded = false;
    }
    if (!encoded) {
        file.setLength(imageAt);
        file.seek(imageAt);
        return false;
    }
    file.flush();
    patchUndoIntInFile(file, lengthAt, static_cast<int32_t>(file.getPosition() - imageAt));
    return true;
}

bool UndoCacheChunk::encodeImageDirect(brelo::InputStream& pixels, brelo::RandomAccessFileStream& file) const {
    return encodeImageField(file, [this, &pixels](brelo::OutputStream& target) {
        brelo::TransparentColorType transparent;
        switch (static_cast<brelo::ImageFormat>(Format)) {
            case brelo::ImageFormat::RleTransparent: transparent = brelo::TransparentColorType::TransparentWhite; break;
            case brelo::ImageFormat::RleZero: transparent = brelo::TransparentColorType::Zero; break;
            case brelo::ImageFormat::RleBlack: transparent = brelo::TransparentColorType::TransparentBlack; break;
            default: return false;
        }
        return brelo::ImageIO::saveAsRle(target, ImageWidth, ImageHeight, pixels, false, transparent, nullptr);
    });
}

bool UndoCacheChunk::encodeImageDirect(const brelo::PlainImageInner<true>& image,
                                       brelo::RandomAccessFileStream& file) const {
    if (image.format != brelo::PixelDataFormat::RGBA8bit) {
        throwPixelFormatMismatch();
    }
    return encodeImageField(file, [this, &image](brelo::OutputStream& target) {
        return brelo::ImageIO::saveImage(target, static_cast<brelo::ImageFormat>(Format), image.width, image.height,
                                         image.pixels, 0, 0.0f);
    });
}

void UndoCacheChunk::blankFill(brelo::PlainImageInner<true>& image) const {
    if (static_cast<brelo::ImageFormat>(Format) == brelo::ImageFormat::RleZero) {
        image.fillRgba(0, 0, 0, 0);
    } else {
        image.fillRgba(255, 255, 255, 0);
    }
}

bool UndoCacheChunk::decodeImage(brelo::PlainImageInner<true>* image) const {
    if (!hasImage(static_cast<UndoImageType>(Type))) {
        return false;
    }
    if (Image.hasData() && Image.length != 0) {
        return decodeStoredImage(Image, Format, image);
    }
    if (ImageWidth <= 0 || ImageHeight <= 0) {
        return true;
    }
    if (image->format != brelo::PixelDataFormat::RGBA8bit) {
        throwPixelFormatMismatch();
    }
    delete[] image->pixels;
    image->pixels = nullptr;
    image->allocatePixels(ImageWidth, ImageHeight);
    blankFill(*image);
    return true;
}

bool UndoCacheChunk::fillBlankImage(brelo::PlainImageInner<true>* image) const {
    if (Image.length > 0 || Image.hasData()) {
        return false;
    }
    if (ImageWidth < 1 || ImageHeight < 1) {
        return true;
    }
    if (image == nullptr) {
        return false;
    }
    if (image->format != brelo::PixelDataFormat::RGBA8bit) {
        throwPixelFormatMismatch();
    }
    if (image->pixels == nullptr || image->width != ImageWidth || image->height != ImageHeight) {
        return false;
    }
    blankFill(*image);
    return true;
}

void UndoCacheChunk::takeImageFrom(ImageChunk* source) {
    Format = source->Format;
    Image = std::move(source->Image);
    source->Image.reset();
}

void UndoCacheChunk::setFormatForType(UndoImageType type, int32_t transparentKind) {
    if (!isWholeImageType(type)) {
        Format = static_cast<int32_t>(brelo::ImageFormat::RleZero);
        return;
    }
    switch (transparentKind) {
        case 0: Format = static_cast<int32_t>(brelo::ImageFormat::RleTransparent); break;
        case 1: Format = static_cast<int32_t>(brelo::ImageFormat::RleBlack); break;
        default: Format = static_cast<int32_t>(brelo::ImageFormat::RleZero); break;
    }
}

void UndoCacheChunk::setLayers(std::unique_ptr<LayerSubChunk> layer) {
    if (layer.get() == Layers.get()) {
        (void)layer.release();
        return;
    }
    Layers = std::move(layer);
}

RulerStateSubChunk* UndoCacheChunk::setRulerState(const RulerStateSubChunk& state) {
    RulerState = std::make_unique<RulerStateSubChunk>(state);
    return RulerState.get();
}

void UndoCacheChunk::setCurrentRuler(const Chunk* ruler) {
    CurrentRuler = ruler != nullptr ? ruler->clone() : nullptr;
}

void UndoCacheChunk::setSymmetryRulerArray(const ChunkList& rulers) {
    ChunkList copies;
    appendUndoClones(rulers, copies);
    SymmetryRulerArray = std::move(copies);
}

Chunk* UndoCacheChunk::setCurrentSymmetryRuler(const Chunk& ruler) {
    CurrentSymmetryRuler = ruler.clone();
    return CurrentSymmetryRuler.get();
}

void UndoCacheChunk::setUndoShape(std::unique_ptr<UndoShapeSubChunk> undoShape) {
    UndoShape = std::move(undoShape);
}

void UndoCacheChunk::copyShapesTo(ChunkList* target) const {
    if (target != nullptr) {
        appendUndoClones(Shapes, *target);
    }
}

namespace {

// The columns of the type table: canUndo, hasImage, difference, whole image, full, reversible,
// canvas-wide.
struct UndoImageTypeTraits {
    const char32_t* name;
    bool canUndo;
    bool hasImage;
    bool difference;
    bool wholeImage;
    bool full;
    bool reversible;
    bool canvasWide;
};

constexpr UndoImageTypeTraits kUndoImageTypeTraits[] = {
    {U"Normal", false, true, false, true, false, false, false},
    {U"CanUndo", true, true, false, true, false, false, false},
    {U"Difference", false, true, true, false, false, false, false},
    {U"CanUndoDifference", true, true, true, false, false, true, false},
    {U"InvertHorizontal", true, false, false, false, false, true, false},
    {U"InvertVertical", true, false, false, false, false, true, false},
    {U"InvertColor", true, false, false, false, false, true, false},
    {U"NormalFull", false, true, false, true, true, false, false},
    {U"CanUndoFull", true, true, false, true, true, false, true},
    {U"InvertHorizontalAll", true, false, false, false, false, true, true},
    {U"InvertVerticalAll", true, false, false, false, false, true, true},
    {U"NormalShape", false, true, false, true, true, false, false},
    {U"CanUndoShape", true, true, false, true, true, false, false},
    {U"Rasterize", true, true, false, true, true, false, true},
    {U"NormalShapeDifference", false, true, true, false, false, false, false},
    {U"CanUndoShapeDifference", true, true, true, false, false, true, false},
};

const UndoImageTypeTraits* undoImageTypeTraits(int32_t type) {
    if (type < 0 || type >= static_cast<int32_t>(std::size(kUndoImageTypeTraits))) {
        return nullptr;
    }
    return &kUndoImageTypeTraits[type];
}

template <bool UndoImageTypeTraits::*Column>
bool undoImageTypeHas(UndoImageType type) {
    const UndoImageTypeTraits* traits = undoImageTypeTraits(static_cast<int32_t>(type));
    return traits != nullptr && traits->*Column;
}

}  // namespace

bool UndoCacheChunk::canUndo(UndoImageType type) { return undoImageTypeHas<&UndoImageTypeTraits::canUndo>(type); }
bool UndoCacheChunk::hasImage(UndoImageType type) { return undoImageTypeHas<&UndoImageTypeTraits::hasImage>(type); }
bool UndoCacheChunk::isDifferenceType(UndoImageType type) {
    return undoImageTypeHas<&UndoImageTypeTraits::difference>(type);
}
bool UndoCacheChunk::isWholeImageType(UndoImageType type) {
    return undoImageTypeHas<&UndoImageTypeTraits::wholeImage>(type);
}
bool UndoCacheChunk::isFullType(UndoImageType type) { return undoImageTypeHas<&UndoImageTypeTraits::full>(type); }
bool UndoCacheChunk::isReversibleType(UndoImageType type) {
    return undoImageTypeHas<&UndoImageTypeTraits::reversible>(type);
}
bool UndoCacheChunk::isCanvasWideType(UndoImageType type) {
    return undoImageTypeHas<&UndoImageTypeTraits::canvasWide>(type);
}

bool UndoCacheChunk::isFullShapeType(UndoShapeType type) {
    return type == UndoShapeType::FullOld || type == UndoShapeType::FullCanUndo || type == UndoShapeType::Full;
}

bool UndoCacheChunk::hasFormerShapes(UndoShapeType type) {
    return type == UndoShapeType::FullCanUndo || type == UndoShapeType::Difference;
}

brelo::String UndoCacheChunk::getTypeString(int32_t type) {
    const UndoImageTypeTraits* traits = undoImageTypeTraits(type);
    return traits != nullptr ? brelo::String(traits->name) : brelo::String(U"");
}

brelo::String UndoCacheChunk::getShapeInfoTypeString(int32_t type) {
    switch (type) {
        case 0: return U"None";
        case 1: return U"FullOld";
        case 2: return U"FullCanUndo";
        case 3: return U"Full";
        case 4: return U"Difference";
        default: return U"";
    }
}

brelo::String UndoCacheChunk::toString() const {
    const auto flag = [](bool value) { return brelo::String(value ? U"true" : U"false"); };
    const auto listLines = [](const ChunkList& list) {
        brelo::String lines;
        for (size_t i = 0; i < list.size(); ++i) {
            lines += ChunkDump::listItem(static_cast<int32_t>(i), list[i]->toShortString());
        }
        return lines;
    };
    brelo::String text = brelo::String(U"Undo Cache chunk(") + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  Type:" + getTypeString(Type) + U"\n";
    text += U"  LayerID:" + brelo::String::fromInt(LayerID) + U"\n";
    text += U"  Format:" + ImageChunk::getFormatString(Format) + U"\n";
    text += U"  Direction:" + ImageChunk::getDirectionString(Direction) + U"\n";
    text += U"  DeviceDirection:" + ImageChunk::getDeviceDirectionString(DeviceDirection) + U"\n";
    text += U"  OpeningRotation:" + ImageChunk::getDirectionString(OpeningRotation) + U"\n";
    text += U"  BoundingBoxX:" + brelo::String::fromFloat(BoundingBoxX) + U"\n";
    text += U"  BoundingBoxY:" + brelo::String::fromFloat(BoundingBoxY) + U"\n";
    text += U"  Image:Binary:" + brelo::String::fromInt(Image.length) + U"byte\n";
    text += U"  IsLayerAllClear:" + flag(IsLayerAllClear) + U"\n";
    text += U"  IsLayerAllClearAfter:" + flag(IsLayerAllClearAfter) + U"\n";
    text += U"  Shapes:\n" + listLines(Shapes);
    text += U" Layers:" + (Layers ? Layers->toShortString() : brelo::String(U"null")) + U"\n";
    text += U" RulerState:" + (RulerState ? RulerState->toShortString() : brelo::String(U"null")) + U"\n";
    text += U"  SymmetryRulerArray:\n" + listLines(SymmetryRulerArray);
    text += U"  Flag:" + brelo::String::formatInt(Flag, "%08x") + U"\n";
    text += U"  ImageWidth:" + brelo::String::fromInt(ImageWidth) + U"\n";
    text += U"  ImageHeight:" + brelo::String::fromInt(ImageHeight) + U"\n";
    text += U"  Parameters:\n";
    for (size_t i = 0; i < Parameters.size(); ++i) {
        text += U"    [" + brelo::String::fromUInt64(i) + U"]:" + brelo::String::fromFloat(Parameters[i]) + U"\n";
    }
    text += listLines(PreviousShapes);
    text += U"  ShapeInfoType:" + getShapeInfoTypeString(ShapeInfoType) + U"\n";
    if (UndoShape) {
        text += UndoShape->toString();
    }
    return text;
}

brelo::String UndoCacheChunk::toShortString() const {
    const auto flag = [](bool value) { return brelo::String(value ? U"true" : U"false"); };
    brelo::String text = ChunkDump::formatDateTime(OperationTime) + U" Undo Cache chunk(" + getChunkIdString() +
                         U") Type:" + getTypeString(Type) + U" Format:" + ImageChunk::getFormatString(Format) +
                         U" IsLayerAllClear:" + flag(IsLayerAllClear) + U" IsLayerAllClearAfter:" +
                         flag(IsLayerAllClearAfter) + U" Shapes.size:" + brelo::String::fromUInt64(Shapes.size()) +
                         U" PreviousShapes.size:" + brelo::String::fromUInt64(PreviousShapes.size());
    if (UndoShape) {
        text += UndoShape->toShortString();
    }
    return text;
}

}  // namespace veskpaint

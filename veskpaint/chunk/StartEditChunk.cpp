#include "veskpaint/chunk/StartEditChunk.h"

#include <type_traits>

#include "brelo/io/RandomAccessFileStream.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

template <typename T>
std::vector<std::unique_ptr<T>> copyElements(const std::vector<std::unique_ptr<T>>& source) {
    std::vector<std::unique_ptr<T>> copies;
    copies.reserve(source.size());
    for (const auto& element : source) {
        copies.push_back(std::make_unique<T>(*element));
    }
    return copies;
}

// Appends the stored elements of T's id; entries of another id are passed over.
template <typename T>
void readStartEditList(ChunkInputStream& in, std::vector<std::unique_ptr<T>>& list) {
    const int32_t count = in.readIntWithDefault();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = in.startChunk();
        if (id == T::kChunkId) {
            auto element = std::make_unique<T>();
            if constexpr (std::is_same_v<T, BrushParameterSubChunk>) {
                element->setThicknessType(static_cast<int32_t>(BrushThicknessType::Pixel));
            }
            element->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            list.push_back(std::move(element));
        }
        in.endChunk();
    }
}

void skipStartEditList(ChunkInputStream& in) {
    const int32_t count = in.readIntWithDefault();
    for (int32_t i = 0; i < count; ++i) {
        in.startChunk();
        in.endChunk();
    }
}

template <typename T>
brelo::String listItems(const std::vector<std::unique_ptr<T>>& list) {
    brelo::String text;
    for (size_t i = 0; i < list.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), list[i]->toShortString());
    }
    return text;
}

}  // namespace

StartEditChunk::StartEditChunk() : Chunk(kChunkId) {}

StartEditChunk::StartEditChunk(const StartEditChunk& other)
    : Chunk(other),
      NoBrushParameters(other.NoBrushParameters),
      FormatVersion(other.FormatVersion),
      AppName(other.AppName),
      AppVersion(other.AppVersion),
      DeviceName(other.DeviceName),
      BrushPatternSize(other.BrushPatternSize),
      BrushPatterns(copyElements(other.BrushPatterns)),
      BrushPaletteColumnCount(other.BrushPaletteColumnCount),
      BrushParameters(copyElements(other.BrushParameters)),
      EraserParameters(copyElements(other.EraserParameters)),
      StartArtDirection(other.StartArtDirection),
      StartDeviceDirection(other.StartDeviceDirection),
      FloodFillEdgeColor(other.FloodFillEdgeColor),
      FloodFillEdgeThresholdAlpha(other.FloodFillEdgeThresholdAlpha),
      FloodFillEdgeThresholdColor(other.FloodFillEdgeThresholdColor),
      FloodFillReferenceLayerType(other.FloodFillReferenceLayerType),
      SelectionRangeMode(other.SelectionRangeMode),
      SmudgeParameters(copyElements(other.SmudgeParameters)),
      BlurParameters(copyElements(other.BlurParameters)) {}

StartEditChunk& StartEditChunk::operator=(const StartEditChunk& other) {
    if (this != &other) {
        StartEditChunk copy(other);
        Chunk::operator=(other);
        NoBrushParameters = copy.NoBrushParameters;
        FormatVersion = copy.FormatVersion;
        AppName = std::move(copy.AppName);
        AppVersion = std::move(copy.AppVersion);
        DeviceName = std::move(copy.DeviceName);
        BrushPatternSize = copy.BrushPatternSize;
        BrushPatterns = std::move(copy.BrushPatterns);
        BrushPaletteColumnCount = copy.BrushPaletteColumnCount;
        BrushParameters = std::move(copy.BrushParameters);
        EraserParameters = std::move(copy.EraserParameters);
        StartArtDirection = copy.StartArtDirection;
        StartDeviceDirection = copy.StartDeviceDirection;
        FloodFillEdgeColor = copy.FloodFillEdgeColor;
        FloodFillEdgeThresholdAlpha = copy.FloodFillEdgeThresholdAlpha;
        FloodFillEdgeThresholdColor = copy.FloodFillEdgeThresholdColor;
        FloodFillReferenceLayerType = copy.FloodFillReferenceLayerType;
        SelectionRangeMode = copy.SelectionRangeMode;
        SmudgeParameters = std::move(copy.SmudgeParameters);
        BlurParameters = std::move(copy.BlurParameters);
    }
    return *this;
}

std::unique_ptr<Chunk> StartEditChunk::clone() const {
    return std::make_unique<StartEditChunk>(*this);
}

void StartEditChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(NoBrushParameters);
    out.writeShort(FormatVersion);
    out.writeTime(OperationTime);
    out.writeString(AppName);
    out.writeString(AppVersion);
    out.writeString(DeviceName);
    out.writeInt(BrushPatternSize);
    out.writeSubChunks(BrushPatterns);
    out.writeInt(BrushPaletteColumnCount);
    if (NoBrushParameters == 0) {
        out.writeSubChunks(BrushParameters);
        out.writeSubChunks(EraserParameters);
    }
    out.writeByte(StartArtDirection);
    out.writeByte(StartDeviceDirection);
    out.writeShort(FloodFillEdgeColor);
    out.writeFloat(FloodFillEdgeThresholdAlpha);
    out.writeFloat(FloodFillEdgeThresholdColor);
    out.writeInt(FloodFillReferenceLayerType);
    out.writeInt(SelectionRangeMode);
    if (NoBrushParameters == 0) {
        out.writeSubChunks(SmudgeParameters);
        out.writeSubChunks(BlurParameters);
    }
}

void StartEditChunk::readClassSpecifics(ChunkInputStream& in) {
    NoBrushParameters = in.readShort();
    FormatVersion = in.readShort();
    OperationTime = in.readTime();
    AppName = in.readString();
    AppVersion = in.readString();
    DeviceName = in.readString();
    BrushPatternSize = in.readInt();
    readStartEditList(in, BrushPatterns);
    BrushPaletteColumnCount = in.readInt();
    if (NoBrushParameters == 0) {
        readStartEditList(in, BrushParameters);
        readStartEditList(in, EraserParameters);
    }
    StartArtDirection = static_cast<int8_t>(in.readByte());
    StartDeviceDirection = static_cast<int8_t>(in.readByte());
    FloodFillEdgeColor = in.readShort();
    FloodFillEdgeThresholdAlpha = in.readFloat();
    FloodFillEdgeThresholdColor = in.readFloat();
    FloodFillReferenceLayerType = in.readInt();
    SelectionRangeMode = in.readIntWithDefault(0);
    if (NoBrushParameters != 0) {
        return;
    }
    if (in.canRead(4)) {
        readStartEditList(in, SmudgeParameters);
    }
    if (in.canRead(4)) {
        readStartEditList(in, BlurParameters);
    }
}

StartEditChunk::BrushParameterList& StartEditChunk::getBrushParameterList(int16_t brushKind) {
    switch (brushKind) {
        case kBrushKindEraser: return EraserParameters;
        case kBrushKindSmudge: return SmudgeParameters;
        case kBrushKindBlur: return BlurParameters;
        default: return BrushParameters;
    }
}

void StartEditChunk::rewriteStartDeviceDirection(brelo::RandomAccessFileStream& file) const {
    const int64_t start = file.getPosition();
    ChunkInputStream in(&file, ChunkInputStream::kUnlimited, false);
    in.setDeleteInputStream(false);
    if (in.readInt() != kChunkId) {
        file.seek(start);
        return;
    }
    const int32_t length = in.readInt();
    ChunkInputStream body(&file, length, false);
    body.setDeleteInputStream(false);
    const int16_t noBrushParameters = body.readShort();
    body.readShort();
    body.readTime();
    body.readString();
    body.readString();
    body.readString();
    body.readInt();
    skipStartEditList(body);
    body.readInt();
    if (noBrushParameters == 0) {
        skipStartEditList(body);
        skipStartEditList(body);
    }
    body.readByte();
    file.flush();
    const auto direction = static_cast<uint8_t>(StartDeviceDirection);
    file.write(&direction, 0, 1, true);
    file.flush();
    file.seek(start);
}

brelo::String StartEditChunk::getFloodFillEdgeColorName(int32_t value) {
    switch (value) {
        case 0: return U"Transparency";
        case 1: return U"Color";
        default: return U"Unknown";
    }
}

brelo::String StartEditChunk::getFloodFillReferenceLayerTypeName(int32_t value) {
    switch (value) {
        case 0: return U"Current layer";
        case 1: return U"Designated layer";
        case 2: return U"Canvas";
        default: return U"Unknown";
    }
}

brelo::String StartEditChunk::getSelectionRangeModeName(int32_t value) {
    switch (value) {
        case 0: return U"Set";
        case 1: return U"Add";
        case 2: return U"Delete";
        default: return U"Unknown";
    }
}

brelo::String StartEditChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Start Edit chunk(" + getChunkIdString() +
           U") FormatVersion:" + ChunkDump::formatVersion(FormatVersion) + U" Direction:" +
           brelo::String::fromInt(StartArtDirection) + U"/" + brelo::String::fromInt(StartDeviceDirection);
}

brelo::String StartEditChunk::toString() const {
    brelo::String text = brelo::String(U"Start Edit chunk(") + getChunkIdString() + U")\n";
    text += U"  FormatVersion:" + ChunkDump::formatVersion(FormatVersion) + U"\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  AppName:" + AppName + U"\n";
    text += U"  AppVersion" + AppVersion + U"\n";
    text += U"  DeviceName:" + DeviceName + U"\n";
    text += U"  BrushPatternSize:" + brelo::String::fromInt(BrushPatternSize) + U"\n";
    text += U"  BrushPatterns:\n" + listItems(BrushPatterns);
    text += U"  BrushPaletteColumnCount:" + brelo::String::fromInt(BrushPaletteColumnCount) + U"\n";
    text += U"  BrushParameters:\n" + listItems(BrushParameters) + listItems(EraserParameters);
    text += U"  StartArtDirection:" + brelo::String::fromInt(StartArtDirection) + U"\n";
    text += U"  StartDeviceDirection:" + brelo::String::fromInt(StartDeviceDirection) + U"\n";
    text += U"  FloodFillEdgeColor:" + getFloodFillEdgeColorName(FloodFillEdgeColor) + U"\n";
    text += U"  FloodFillEdgeThresholdAlpha:" + brelo::String::fromFloat(FloodFillEdgeThresholdAlpha) + U"\n";
    text += U"  FloodFillEdgeThresholdColor:" + brelo::String::fromFloat(FloodFillEdgeThresholdColor) + U"\n";
    text += U"  FloodFillReferenceLayerType:" + getFloodFillReferenceLayerTypeName(FloodFillReferenceLayerType) + U"\n";
    text += U"  SelectionRangeMode:" + getSelectionRangeModeName(SelectionRangeMode) + U"\n";
    text += U"  SmudgeParameters:\n" + listItems(SmudgeParameters);
    text += U"  BlurParameters:\n" + listItems(BlurParameters);
    return text;
}

}  // namespace veskpaint

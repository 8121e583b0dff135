#include "veskpaint/chunk/ShowColorChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

namespace {

brelo::String phaseName(int32_t phase, const char32_t* first, const char32_t* second) {
    return phase == 0 ? brelo::String(first) : phase == 1 ? brelo::String(second) : brelo::String(U"Unknown");
}

}  // namespace

ShowColorChunk::ShowColorChunk(const ShowColorChunk& other)
    : Chunk(other),
      Openable(other),
      CurrentColor(other.CurrentColor),
      BackColor(other.BackColor),
      CurrentHSB(other.CurrentHSB),
      MainPhase(other.MainPhase),
      SubPhase(other.SubPhase),
      DisableTemporarySpuit(other.DisableTemporarySpuit),
      CurrentColorAlpha(other.CurrentColorAlpha),
      Version(other.Version) {
    for (const auto& color : other.Colors) {
        Colors.push_back(std::make_unique<ColorSubChunk>(*color));
    }
}

ShowColorChunk::~ShowColorChunk() = default;

void ShowColorChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeBoolean(getIsOpen());
    out.writeColor(CurrentColor);
    out.writeColor(BackColor);
    out.writeInt(CurrentHSB);
    out.writeSubChunks(Colors);
    out.writeInt(MainPhase);
    out.writeInt(SubPhase);
    out.writeBoolean(DisableTemporarySpuit);
    out.writeFloat(CurrentColorAlpha);
    out.writeInt(Version);
}

void ShowColorChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    setIsOpen(in.readBoolean());
    CurrentColor = in.readColor();
    BackColor = in.readColor();
    CurrentHSB = in.readInt();
    Colors.clear();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == ColorSubChunk::kChunkId) {
            auto color = std::make_unique<ColorSubChunk>();
            color->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            Colors.push_back(std::move(color));
        }
    });
    MainPhase = in.readInt();
    SubPhase = in.readInt();
    DisableTemporarySpuit = in.readBooleanWithDefault(false);
    CurrentColorAlpha = in.readFloatWithDefault(static_cast<float>(CurrentColor.a) / 255.0f);
    Version = in.readIntWithDefault(1);
}

brelo::String ShowColorChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Show Color chunk(" + getChunkIdString() + U") " +
           (getIsOpen() ? U"Open" : U"Close");
}

brelo::String ShowColorChunk::toString() const {
    const auto hsb = static_cast<uint32_t>(CurrentHSB);
    const brelo::Color hsbBytes(static_cast<uint8_t>(hsb >> 24), static_cast<uint8_t>(hsb >> 16),
                                static_cast<uint8_t>(hsb >> 8), static_cast<uint8_t>(hsb));
    brelo::String text = U"Show Color chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  IsOpen:" + brelo::String::fromBool(getIsOpen()) + U"\n";
    text += U"  CurrentColor:" + ChunkDump::formatColor(CurrentColor) + U"\n";
    text += U"  BackColor:" + ChunkDump::formatColor(BackColor) + U"\n";
    text += U"  CurrentHSB:" + ChunkDump::formatColor(hsbBytes) + U"\n";
    text += U"  Colors:\n";
    for (size_t i = 0; i < Colors.size(); ++i) {
        text += U"[" + brelo::String::fromInt(static_cast<int32_t>(i)) + U"]:" + Colors[i]->toShortString() + U"\n";
    }
    text += U"  MainPhase:" + phaseName(MainPhase, U"HueCircle", U"ColorPalette") + U"\n";
    text += U"  SubPhase:" + phaseName(SubPhase, U"RGBSlider", U"HSBSlider") + U"\n";
    text += U"  DisableTemporarySpuit:" + brelo::String::fromBool(DisableTemporarySpuit) + U"\n";
    text += U"  CurrentColorAlpha:" + brelo::String::fromFloat(CurrentColorAlpha) + U"\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    return text;
}

}  // namespace veskpaint

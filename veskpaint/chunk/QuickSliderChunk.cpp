#include "veskpaint/chunk/QuickSliderChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

void QuickSliderChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeShort(ChunkVersion);
    out.writeShort(SliderType);
    out.writeFloat(BackValue);
    out.writeFloat(NowValue);
}

void QuickSliderChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    ChunkVersion = in.readShort();
    SliderType = in.readShort();
    BackValue = in.readFloat();
    NowValue = in.readFloat();
}

brelo::String QuickSliderChunk::getSliderTypeName(int32_t type) {
    switch (type) {
        case kSliderThickness: return U"Thickness";
        case kSliderAlpha: return U"Current color alpha";
        default: return brelo::String();
    }
}

brelo::String QuickSliderChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Quick Slider chunk(" + getChunkIdString() + U") SliderType:" +
           getSliderTypeName(SliderType);
}

brelo::String QuickSliderChunk::toString() const {
    return U"Quick Slider chunk(" + getChunkIdString() + U")\n  OperationTime:" +
           ChunkDump::formatDateTime(OperationTime) + U"\n  ChunkVersion:" +
           brelo::String::fromUInt16(static_cast<uint16_t>(ChunkVersion)) + U"\n  SliderType:" +
           getSliderTypeName(SliderType) + U"\n  BackValue:" + brelo::String::fromFloat(BackValue) +
           U"\n  NowValue:" + brelo::String::fromFloat(NowValue) + U"\n";
}

}  // namespace veskpaint

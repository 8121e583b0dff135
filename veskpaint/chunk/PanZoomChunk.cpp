#include "veskpaint/chunk/PanZoomChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

void PanZoomChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeFloat(StartOriginX);
    out.writeFloat(StartOriginY);
    out.writeFloat(StartZoom);
    out.writeTime(EndTime);
    out.writeFloat(EndOriginX);
    out.writeFloat(EndOriginY);
    out.writeFloat(EndZoom);
    out.writeByte(StartDirection);
    out.writeByte(EndDirection);
    out.writeShort(ViewMode);
    out.writeFloat(StartAngle);
    out.writeFloat(EndAngle);
}

void PanZoomChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    StartOriginX = in.readFloat();
    StartOriginY = in.readFloat();
    StartZoom = in.readFloat();
    EndTime = in.readTime();
    EndOriginX = in.readFloat();
    EndOriginY = in.readFloat();
    EndZoom = in.readFloat();
    StartDirection = static_cast<int8_t>(in.readByte());
    EndDirection = static_cast<int8_t>(in.readByte());
    ViewMode = in.readShort();
    StartAngle = in.readFloatWithDefault(0.0f);
    EndAngle = in.readFloatWithDefault(0.0f);
}

brelo::String PanZoomChunk::getViewModeName(int32_t mode) {
    switch (mode) {
        case kViewModeToolbar: return U"Toolbar";
        case kViewModeFullScreen: return U"Full screen";
        case kViewModeToFullScreen: return U"Toolbar -> Full screen";
        case kViewModeToToolbar: return U"Fulls Screen -> Toolbar";
        default: return brelo::String();
    }
}

brelo::String PanZoomChunk::toShortString() const {
    return ChunkDump::formatDateTime(getOperationTime()) + U" Pan Zoom chunk(" + getChunkIdString() + U") ViewMode:" +
           getViewModeName(ViewMode) + U" Direction:" + brelo::String::fromInt(StartDirection) + U"/" +
           brelo::String::fromInt(EndDirection);
}

brelo::String PanZoomChunk::toString() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    auto real = [](float value) { return brelo::String::fromFloat(value); };
    brelo::String text = U"Pan Zoom chunk(" + getChunkIdString() + U")\n";
    text += line(U"  OperationTime:", ChunkDump::formatDateTime(OperationTime));
    text += line(U"  StartOriginX:", real(StartOriginX));
    text += line(U"  StartOriginY:", real(StartOriginY));
    text += line(U"  StartZoom:", real(StartZoom));
    text += line(U"  EndTime:", ChunkDump::formatDateTime(EndTime));
    text += line(U"  EndOriginX:", real(EndOriginX));
    text += line(U"  EndOriginY:", real(EndOriginY));
    text += line(U"  EndZoom:", real(EndZoom));
    text += line(U"  StartDirection:", brelo::String::fromInt(StartDirection));
    text += line(U"  EndDirection:", brelo::String::fromInt(EndDirection));
    text += line(U"  ViewMode:", getViewModeName(ViewMode));
    text += line(U"  StartAngle:", real(StartAngle));
    text += line(U"  EndAngle:", real(EndAngle));
    return text;
}

}  // namespace veskpaint

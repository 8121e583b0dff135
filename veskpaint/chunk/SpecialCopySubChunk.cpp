#include "veskpaint/chunk/SpecialCopySubChunk.h"

#include <algorithm>
#include <cstring>

#include "veskpaint/chunk/BrushCatalog.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/SpecialParameterSubChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"

namespace veskpaint {

SpecialCopySubChunk::SpecialCopySubChunk()
    : Chunk(kChunkId), Thickness(BrushCatalog::toThicknessUnit(kDefaultThicknessPixels)) {
    if (const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled()) {
        BrushParameterSubChunk::setMd5(catalog->getBuiltInBrushPatternMd5(kDefaultPatternIndex).data(), BrushPatternMd5);
    }
    Spacing = getDefaultSpacing(BrushPatternMd5.hasData() ? BrushPatternMd5.data.get() : nullptr);
}

SpecialCopySubChunk::SpecialCopySubChunk(const SpecialCopySubChunk& other)
    : Chunk(other),
      Version(other.Version),
      ReferencePosition(other.ReferencePosition),
      Thickness(other.Thickness),
      Opacity(other.Opacity),
      Spacing(other.Spacing),
      PatternAngle(other.PatternAngle),
      SpecialType(other.SpecialType),
      CopyZoom(other.CopyZoom),
      CopyAngle(other.CopyAngle),
      JitterCopyAngle(other.JitterCopyAngle),
      ReferenceLayerType(other.ReferenceLayerType),
      LayerId(other.LayerId),
      LayerNo(other.LayerNo),
      CanvasBackgroundColor(other.CanvasBackgroundColor),
      ZoomCenter(other.ZoomCenter),
      CanvasPaperType(other.CanvasPaperType) {
    BrushParameterSubChunk::copyMd5(other.BrushPatternMd5, BrushPatternMd5);
}

SpecialCopySubChunk& SpecialCopySubChunk::operator=(const SpecialCopySubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        Version = other.Version;
        BrushParameterSubChunk::copyMd5(other.BrushPatternMd5, BrushPatternMd5);
        ReferencePosition = other.ReferencePosition;
        Thickness = other.Thickness;
        Opacity = other.Opacity;
        Spacing = other.Spacing;
        PatternAngle = other.PatternAngle;
        SpecialType = other.SpecialType;
        CopyZoom = other.CopyZoom;
        CopyAngle = other.CopyAngle;
        JitterCopyAngle = other.JitterCopyAngle;
        ReferenceLayerType = other.ReferenceLayerType;
        LayerId = other.LayerId;
        LayerNo = other.LayerNo;
        CanvasBackgroundColor = other.CanvasBackgroundColor;
        ZoomCenter = other.ZoomCenter;
        CanvasPaperType = other.CanvasPaperType;
    }
    return *this;
}

std::unique_ptr<Chunk> SpecialCopySubChunk::clone() const {
    return std::make_unique<SpecialCopySubChunk>(*this);
}

void SpecialCopySubChunk::setBrushPatternMd5(const uint8_t* md5) {
    BrushParameterSubChunk::setMd5(md5, BrushPatternMd5);
}

float SpecialCopySubChunk::getDefaultSpacing(const uint8_t* md5) {
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    if (md5 == nullptr || !catalog) {
        return kUnknownPatternSpacing;
    }
    const int32_t count = catalog->getBuiltInBrushCount();
    for (int32_t i = 0; i < count; ++i) {
        const BuiltInBrush entry = catalog->getBuiltInBrush(i);
        if (std::memcmp(entry.patternMd5.data(), md5, entry.patternMd5.size()) == 0) {
            return std::max(std::min(entry.spacing, kMaxSpacing), kMinSpacing);
        }
    }
    return kUnknownPatternSpacing;
}

void SpecialCopySubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeBinary(BrushPatternMd5);
    out.writeVector(ReferencePosition);
    out.writeFloat(Thickness);
    out.writeFloat(Opacity);
    out.writeFloat(Spacing);
    out.writeFloat(PatternAngle);
    out.writeInt(SpecialType);
    out.writeFloat(CopyZoom);
    out.writeFloat(CopyAngle);
    out.writeFloat(JitterCopyAngle);
    out.writeInt(ReferenceLayerType);
    out.writeInt(LayerId);
    out.writeInt(LayerNo);
    out.writeColor(CanvasBackgroundColor);
    out.writeVector(ZoomCenter);
    out.writeInt(CanvasPaperType);
}

void SpecialCopySubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    BrushPatternMd5 = in.readBinary();
    ReferencePosition = in.readVectorWithDefault(brelo::Vector(0.0f, 0.0f));
    Thickness = in.readFloat();
    Opacity = in.readFloat();
    Spacing = in.readFloat();
    PatternAngle = in.readFloat();
    SpecialType = in.readInt();
    CopyZoom = in.readFloat();
    CopyAngle = in.readFloat();
    JitterCopyAngle = in.readFloat();
    ReferenceLayerType = in.readInt();
    LayerId = in.readInt();
    LayerNo = in.readInt();
    CanvasBackgroundColor = in.readColor();
    ZoomCenter = in.readVector();
    CanvasPaperType = in.readIntWithDefault(0);
}

brelo::String SpecialCopySubChunk::toString() const {
    const auto line = [](const char32_t* label, const brelo::String& value) {
        return brelo::String(U"  ") + label + U":" + value + U"\n";
    };
    brelo::String md5 = U"nullptr";
    if (BrushPatternMd5.hasData() && BrushPatternMd5.length > 0) {
        static constexpr char32_t kDigits[] = U"0123456789abcdef";
        md5 = U"0x";
        for (int32_t i = 0; i < BrushPatternMd5.length; ++i) {
            md5 += kDigits[BrushPatternMd5.data[i] >> 4];
            md5 += kDigits[BrushPatternMd5.data[i] & 15];
        }
    }
    brelo::String text = brelo::String(U"SpecialCopy sub chunk(") + getChunkIdString() + U")\n";
    text += line(U"Version", brelo::String::fromInt(Version));
    text += line(U"BrushPatternMd5", md5);
    text += line(U"ReferencePosition", ReferencePosition.toString());
    text += line(U"Thickness", brelo::String::fromFloat(Thickness));
    text += line(U"Opacity", brelo::String::fromFloat(Opacity));
    text += line(U"Spacing", brelo::String::fromFloat(Spacing));
    text += line(U"PatternAngle", brelo::String::fromFloat(PatternAngle));
    text += line(U"SpecialType", SpecialParameterSubChunk::getSpecialTypeName(SpecialType));
    text += line(U"CopyZoom", brelo::String::fromFloat(CopyZoom));
    text += line(U"CopyAngle", brelo::String::fromFloat(CopyAngle));
    text += line(U"JitterCopyAngle", brelo::String::fromFloat(JitterCopyAngle));
    text += line(U"ReferenceLayerType", StartEditChunk::getFloodFillReferenceLayerTypeName(ReferenceLayerType));
    text += line(U"LayerId", brelo::String::fromInt(LayerId));
    text += line(U"LayerNo", brelo::String::fromInt(LayerNo));
    text += line(U"CanvasBackgroundColor", ChunkDump::formatColor(CanvasBackgroundColor));
    text += line(U"ZoomCenter", ZoomCenter.toString());
    text += line(U"CanvasPaperType", brelo::String::fromInt(CanvasPaperType));
    return text;
}

brelo::String SpecialCopySubChunk::toShortString() const {
    return brelo::String(U"SpecialCopy sub chunk(") + getChunkIdString() + U") Thickness:" +
           brelo::String::fromFloat(Thickness);
}

}  // namespace veskpaint

#include "veskpaint/chunk/TextShapeSubChunk.h"

#include "brelo/engine/SystemClock.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/RecordCopy.h"

namespace veskpaint {

namespace {

constexpr int16_t kDoubleBrushAlgorithm = 2;
constexpr uint32_t kFineThicknessFlag = 0x1;
constexpr float kFineMinimumThickness = 0.3f;
constexpr float kMinimumThickness = 1.0f;

std::unique_ptr<BrushParameterSubChunk> copyBrush(const BrushParameterSubChunk* source) {
    if (source == nullptr) {
        return nullptr;
    }
    auto copy = std::make_unique<BrushParameterSubChunk>();
    copy->copyParameters(*source, false, false);
    return copy;
}

}  // namespace

TextShapeSubChunk::TextShapeSubChunk() : ShapeSubChunk(kChunkId, kCurrentSpecificVersion) {}

TextShapeSubChunk::TextShapeSubChunk(const TextShapeSubChunk& other)
    : ShapeSubChunk(other),
      Color(other.Color),
      Text(other.Text),
      FontName(other.FontName),
      FontHeight(other.FontHeight),
      TextStyle(other.TextStyle),
      OutlineColor(other.OutlineColor),
      OutlineWidth(other.OutlineWidth),
      HorizontalPadding(other.HorizontalPadding),
      VerticalPadding(other.VerticalPadding),
      CharacterSpacing(other.CharacterSpacing),
      LineSpacing(other.LineSpacing),
      brushParameter(copyBrush(other.brushParameter.get())),
      StartLength(other.StartLength),
      EndLength(other.EndLength),
      isStabilizationLinear(other.isStabilizationLinear),
      drawStartTime(other.drawStartTime) {}

TextShapeSubChunk::~TextShapeSubChunk() = default;

std::unique_ptr<Chunk> TextShapeSubChunk::clone() const {
    return std::make_unique<TextShapeSubChunk>(*this);
}

void TextShapeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    ShapeSubChunk::serializeClassSpecifics(out);
    out.writeColor(Color);
    out.writeString(Text);
    out.writeString(FontName);
    out.writeFloat(FontHeight);
    out.writeInt(TextStyle);
    out.writeColor(OutlineColor);
    for (float value : {OutlineWidth, HorizontalPadding, VerticalPadding, CharacterSpacing, LineSpacing}) {
        out.writeFloat(value);
    }
    out.writeSubChunkOne(brushParameter.get());
    out.writeFloat(StartLength);
    out.writeFloat(EndLength);
    out.writeBoolean(isStabilizationLinear);
    out.writeDouble(drawStartTime);
}

void TextShapeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    constexpr int64_t kChunkHeaderBytes = 8;
    ShapeSubChunk::readClassSpecifics(in);
    Color = in.readColor();
    Text = in.readString();
    FontName = in.readString();
    FontHeight = in.readFloat();
    TextStyle = in.readInt();
    OutlineColor = in.readColor();
    for (float* value : {&OutlineWidth, &HorizontalPadding, &VerticalPadding, &CharacterSpacing, &LineSpacing}) {
        *value = in.readFloat();
    }
    brushParameter.reset();
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count && in.canRead(kChunkHeaderBytes); ++i) {
        const int32_t id = in.startChunk();
        if (i == 0 && id == BrushParameterSubChunk::kChunkId) {
            brushParameter = std::make_unique<BrushParameterSubChunk>();
            brushParameter->setThicknessType(static_cast<int32_t>(BrushThicknessType::Pixel));
            brushParameter->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
        in.endChunk();
    }
    StartLength = in.readFloatWithDefault(kDefaultStabilizationLength);
    EndLength = in.readFloatWithDefault(kDefaultStabilizationLength);
    isStabilizationLinear = in.readBooleanWithDefault(false);
    drawStartTime = in.readDoubleWithDefault(0.0);
}

bool TextShapeSubChunk::upgradeSpecificVersion() {
    if (SpecificVersion > 2) {
        return false;
    }
    SpecificVersion = kCurrentSpecificVersion;
    return true;
}

bool TextShapeSubChunk::isOnlyTextModeDifferent(const TextShapeSubChunk& other) const {
    return (TextStyle ^ other.TextStyle) == kModeBit;
}

bool TextShapeSubChunk::hasSameStyle(const ShapeSubChunk& other) const {
    const auto* text = dynamic_cast<const TextShapeSubChunk*>(&other);
    if (text == nullptr || !ShapeSubChunk::hasSameStyle(other) || other.getShapeType() != kShapeTypeText) {
        return false;
    }
    if (static_cast<bool>(brushParameter) != static_cast<bool>(text->brushParameter) ||
        (brushParameter && !(*brushParameter == *text->brushParameter))) {
        return false;
    }
    return StartLength == text->StartLength && EndLength == text->EndLength &&
           isStabilizationLinear == text->isStabilizationLinear && drawStartTime == text->drawStartTime &&
           Color == text->Color && Text == text->Text && FontName == text->FontName && FontHeight == text->FontHeight &&
           TextStyle == text->TextStyle && OutlineColor == text->OutlineColor && OutlineWidth == text->OutlineWidth &&
           HorizontalPadding == text->HorizontalPadding && VerticalPadding == text->VerticalPadding &&
           CharacterSpacing == text->CharacterSpacing && LineSpacing == text->LineSpacing;
}

bool TextShapeSubChunk::equals(const ShapeSubChunk& other) const {
    return ShapeSubChunk::equals(other) && other.getShapeType() == kShapeTypeText && hasSameStyle(other);
}

void TextShapeSubChunk::invertColors() {
    ShapeSubChunk::invertColors();
    Color = invertedColor(Color);
    OutlineColor = invertedColor(OutlineColor);
}

void TextShapeSubChunk::copyFrom(const TextShapeSubChunk& other, bool includeBase) {
    if (includeBase) {
        copyShapeFrom(other);
    }
    Color = other.Color;
    Text = other.Text;
    FontName = other.FontName;
    FontHeight = other.FontHeight;
    TextStyle = other.TextStyle;
    OutlineColor = other.OutlineColor;
    OutlineWidth = other.OutlineWidth;
    HorizontalPadding = other.HorizontalPadding;
    VerticalPadding = other.VerticalPadding;
    CharacterSpacing = other.CharacterSpacing;
    LineSpacing = other.LineSpacing;
    brushParameter = copyBrush(other.brushParameter.get());
    StartLength = other.StartLength;
    EndLength = other.EndLength;
    isStabilizationLinear = other.isStabilizationLinear;
    drawStartTime = other.drawStartTime;
}

bool TextShapeSubChunk::isBorderDrawnWithBrush() const {
    if (!brushParameter) {
        return false;
    }
    const bool doubleInnerVisible =
        brushParameter->BrushAlgorithm == kDoubleBrushAlgorithm && brushParameter->InnerColor.a != 0;
    if (BorderColor.a == 0 && !doubleInnerVisible) {
        return false;
    }
    const float minimum = (brushParameter->Flag & kFineThicknessFlag) != 0 ? kFineMinimumThickness : kMinimumThickness;
    return BorderWidth * ThicknessScale >= minimum || brushParameter->Thickness * ThicknessScale >= minimum;
}

void TextShapeSubChunk::setBorderBrushParameter(std::unique_ptr<BrushParameterSubChunk> parameter) {
    if (!brushParameter) {
        drawStartTime = brelo::SystemClock::getCurrentTime();
    }
    brushParameter = std::move(parameter);
}

brelo::Rectangle TextShapeSubChunk::calculateBoundingBox() const {
    if (isBorderDrawnWithBrush()) {
        return brelo::Rectangle();
    }
    brelo::Rectangle box = ShapeSubChunk::calculateBoundingBox();
    box.roundOut();
    if (box.state == brelo::Rectangle::kStateNormal) {
        if (box.width < 0.0f) {
            box.x += box.width;
            box.width = -box.width;
        }
        if (box.height < 0.0f) {
            box.y += box.height;
            box.height = -box.height;
        }
    }
    return box;
}

int32_t TextShapeSubChunk::getTextAlignment() const {
    const int32_t bits = TextStyle & kAlignmentMask;
    return bits == 1 || bits == 2 ? bits : 0;
}

int32_t TextShapeSubChunk::getLogicalFamily() const {
    const int32_t bits = (TextStyle & kFamilyMask) >> 4;
    return bits >= 1 && bits <= 3 ? bits : 0;
}

int32_t TextShapeSubChunk::getLogicalStyle() const {
    const int32_t bits = (TextStyle & kStyleMask) >> 8;
    return bits >= 1 && bits <= 3 ? bits : 0;
}

void TextShapeSubChunk::setTextAlignment(int32_t alignment) {
    TextStyle &= ~kAlignmentMask;
    if (alignment == 1 || alignment == 2) {
        TextStyle |= alignment;
    }
}

void TextShapeSubChunk::setTextDirection(int32_t direction) {
    TextStyle = direction == 1 ? (TextStyle | kDirectionBit) : (TextStyle & ~kDirectionBit);
}

void TextShapeSubChunk::setTextMode(int32_t mode) {
    TextStyle = mode == 1 ? (TextStyle | kModeBit) : (TextStyle & ~kModeBit);
}

void TextShapeSubChunk::setLogicalFamily(int32_t family) {
    TextStyle &= ~kFamilyMask;
    if (family >= 1 && family <= 3) {
        TextStyle |= family << 4;
    }
}

void TextShapeSubChunk::setLogicalStyle(int32_t style) {
    TextStyle &= ~kStyleMask;
    if (style >= 1 && style <= 3) {
        TextStyle |= style << 8;
    }
}

brelo::String TextShapeSubChunk::getTextAlignmentString(int32_t alignment) {
    switch (alignment) {
        case 0: return U"Left or Top";
        case 1: return U"Center";
        case 2: return U"Right or Bottom";
        default: return brelo::String();
    }
}

brelo::String TextShapeSubChunk::getTextDirectionString(int32_t direction) {
    return direction == 0 ? brelo::String(U"Horizontal") : direction == 1 ? brelo::String(U"Vertical") : brelo::String();
}

brelo::String TextShapeSubChunk::getTextModeString(int32_t mode) {
    return mode == 0   ? brelo::String(U"Auto Sizing Mode")
           : mode == 1 ? brelo::String(U"Line Length Mode")
                       : brelo::String();
}

brelo::String TextShapeSubChunk::getLogicalFamilyString(int32_t family) {
    switch (family) {
        case 0: return U"DEFAULT";
        case 1: return U"MONOSPACE";
        case 2: return U"SANS-SERIF";
        case 3: return U"SERIF";
        default: return brelo::String();
    }
}

brelo::String TextShapeSubChunk::toString() const {
    return ShapeSubChunk::toString() + U" Text:" + Text + U" Color:" + ChunkDump::formatColor(Color);
}

brelo::String TextShapeSubChunk::dumpDetail() const {
    static const char32_t* const styles[] = {U"Normal", U"Bold", U"Italic", U"BoldItalic"};
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    auto real = [](float value) { return brelo::String::fromFloat(value); };
    brelo::String text = ShapeSubChunk::dumpDetail();
    text += line(U"  Color:", ChunkDump::formatColor(Color));
    text += line(U"  Text:", Text);
    text += line(U"  FontName:", FontName);
    text += line(U"  FontHeight:", real(FontHeight));
    text += line(U"  TextStyle:0x", brelo::String::formatInt(TextStyle, "%08x"));
    text += line(U"   TextAlignment:", getTextAlignmentString(getTextAlignment()));
    text += line(U"   TextDirection:", getTextDirectionString(getTextDirection()));
    text += line(U"   TextMode:", getTextModeString(getTextMode()));
    text += line(U"   LogicalFamily:", getLogicalFamilyString(getLogicalFamily()));
    text += line(U"   LogicalStyle:", styles[getLogicalStyle()]);
    text += line(U"  OutlineColor:", ChunkDump::formatColor(OutlineColor));
    text += line(U"  OutlineWidth:", real(OutlineWidth));
    text += line(U"  HorizontalPadding:", real(HorizontalPadding));
    text += line(U"  VerticalPadding:", real(VerticalPadding));
    text += line(U"  CharacterSpacing:", real(CharacterSpacing));
    text += line(U"  LineSpacing:", real(LineSpacing));
    if (brushParameter) {
        text += line(U"  BrushParameterSubChunk:", brushParameter->toString());
    }
    text += line(U"  StartLength:", real(StartLength));
    text += line(U"  EndLength:", real(EndLength));
    text += line(U"  isStabilizationLinear:", brelo::String::fromBool(isStabilizationLinear));
    text += line(U"  drawStartTime:", brelo::String::fromDouble(drawStartTime));
    return text;
}

}  // namespace veskpaint

#include "veskpaint/chunk/AiExampleSettingsSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {
const char32_t* const kAiExampleStyleNameKeys[] = {
    U"AI_Example_Style_None",           U"AI_Example_Style_Anime",         U"AI_Example_Style_Water_Color",
    U"AI_Example_Style_Pencil_Sketch",  U"AI_Example_Style_3D_Anime",      U"AI_Example_Style_3D_Realistic",
    U"AI_Example_Style_Real_Photo",     U"AI_Example_Style_Pixel_Art",     U"AI_Example_Style_Ukiyuo_E",
    U"AI_Example_Style_Comic",          U"AI_Example_Style_Japanese_Manga", U"AI_Example_Style_Cyber_Punk",
    U"AI_Example_Style_Rococo",
};
static_assert(sizeof kAiExampleStyleNameKeys / sizeof kAiExampleStyleNameKeys[0] ==
              AiExampleSettingsSubChunk::kStyleRococo + 1);
}  // namespace

AiExampleSettingsSubChunk::AiExampleSettingsSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> AiExampleSettingsSubChunk::clone() const {
    return std::make_unique<AiExampleSettingsSubChunk>(*this);
}

brelo::String AiExampleSettingsSubChunk::getStyleNameKey(int32_t style) {
    if (style < kStyleNone || style > kStyleRococo) {
        return brelo::String();
    }
    return kAiExampleStyleNameKeys[style];
}

void AiExampleSettingsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeVector(WindowPosition);
    out.writeVector(WindowSize);
    out.writeInt(Style);
    out.writeFloat(Strength);
    out.writeFloat(GuidanceScale);
    out.writeString(Prompt);
    out.writeString(NegativePrompt);
    out.writeInt(Seed);
    out.writeInt(Flag);
}

void AiExampleSettingsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readIntWithDefault(kDefaultVersion);
    WindowPosition = in.readVectorWithDefault(brelo::Vector(0.0f, 0.0f));
    WindowSize = in.readVectorWithDefault(brelo::Vector(kDefaultWindowWidth, kDefaultWindowHeight));
    Style = in.readIntWithDefault(kDefaultStyle);
    Strength = in.readFloatWithDefault(kDefaultStrength);
    GuidanceScale = in.readFloatWithDefault(kDefaultGuidanceScale);
    Prompt = in.readStringWithDefault(brelo::String());
    NegativePrompt = in.readStringWithDefault(brelo::String());
    Seed = in.readIntWithDefault(kDefaultSeed);
    Flag = in.readIntWithDefault(kDefaultFlag);
}

brelo::String AiExampleSettingsSubChunk::toShortString() const {
    return brelo::String(U"AI Example Settings sub chunk(") + getChunkIdString() + U")";
}

brelo::String AiExampleSettingsSubChunk::toString() const {
    using brelo::String;
    String text = toShortString() + U"\n";
    text += U"  Version:" + String::fromInt(Version) + U"\n";
    text += U"  WindowPosition:" + WindowPosition.toString() + U"\n";
    text += U"  WindowSize:" + WindowSize.toString() + U"\n";
    text += U"  Style:" + String::fromInt(Style) + U"\n";
    text += U"  Strength:" + String::formatFloat(Strength, "%g") + U"\n";
    text += U"  GuidanceScale:" + String::formatFloat(GuidanceScale, "%g") + U"\n";
    text += U"  Prompt:" + Prompt + U"\n";
    text += U"  NegativePrompt:" + NegativePrompt + U"\n";
    text += U"  Seed:" + String::fromInt(Seed) + U"\n";
    text += U"  Flag:" + String::fromInt(Flag) + U"\n";
    return text;
}

}  // namespace veskpaint

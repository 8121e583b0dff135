#include "veskpaint/chunk/ImageExportSettingsSubChunk.h"

#include <vector>

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ColorProfileCatalog.h"

namespace veskpaint {

namespace {

bool isExportSlot(int32_t index) {
    return index >= 0 && index < ImageExportSettingsSubChunk::kSlotCount;
}

}  // namespace

ImageExportSettingsSubChunk::ImageExportSettingsSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> ImageExportSettingsSubChunk::clone() const {
    return std::make_unique<ImageExportSettingsSubChunk>(*this);
}

int32_t ImageExportSettingsSubChunk::getColorSpace(int32_t fileFormat) const {
    return isExportSlot(fileFormat) ? colorSpaces[static_cast<size_t>(fileFormat)] : 0;
}

void ImageExportSettingsSubChunk::setColorSpace(int32_t colorSpace, int32_t fileFormat) {
    if (isExportSlot(fileFormat)) {
        colorSpaces[static_cast<size_t>(fileFormat)] = colorSpace;
    }
}

brelo::String ImageExportSettingsSubChunk::getColorProfile(int32_t colorSpace) const {
    return isExportSlot(colorSpace) ? colorProfiles[static_cast<size_t>(colorSpace)] : brelo::String();
}

void ImageExportSettingsSubChunk::setColorProfile(const brelo::String& name, int32_t colorSpace) {
    if (!isExportSlot(colorSpace)) {
        return;
    }
    if (!name.empty()) {
        // A name the manager does not know is refused like a profile of another colour
        // space, rather than failing the export window's store.
        const std::shared_ptr<const ColorProfileCatalog> catalog = ColorProfileCatalog::getInstalled();
        if (!catalog || catalog->getProfileColorSpace(name) != colorSpace) {
            return;
        }
    }
    colorProfiles[static_cast<size_t>(colorSpace)] = name;
}

void ImageExportSettingsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(version);
    out.writeInt(fileFormat);
    out.writeBoolean(transparent);
    out.writeBoolean(superResolution);
    out.writeBoolean(aiDisturbance);
    out.writeInt(aiDisturbanceStrength);
    out.writeBoolean(preserveLayers);
    out.writeIntArray(std::vector<int32_t>(colorSpaces.begin(), colorSpaces.end()));
    out.writeStringArray(std::vector<brelo::String>(colorProfiles.begin(), colorProfiles.end()));
    out.writeInt(renderingIntent);
    out.writeBoolean(blackPointCompensation);
}

void ImageExportSettingsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    version = in.readIntWithDefault(0);
    fileFormat = in.readIntWithDefault(0);
    transparent = in.readBooleanWithDefault(false);
    superResolution = in.readBooleanWithDefault(false);
    aiDisturbance = in.readBooleanWithDefault(false);
    aiDisturbanceStrength = in.readIntWithDefault(kDefaultAiDisturbanceStrength);
    preserveLayers = in.readBooleanWithDefault(false);
    colorSpaces.fill(0);
    colorProfiles.fill(brelo::String());
    // Entries past the table, written by another version, are read and dropped one by one,
    // so a forged count never makes the record hold more than the table.
    if (in.canRead(4)) {
        const int32_t count = in.readInt();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t value = in.readInt();
            if (i < kSlotCount) {
                colorSpaces[static_cast<size_t>(i)] = value;
            }
        }
    }
    if (in.canRead(4)) {
        const int32_t count = in.readInt();
        for (int32_t i = 0; i < count; ++i) {
            brelo::String name = in.readString();
            if (i < kSlotCount) {
                colorProfiles[static_cast<size_t>(i)] = std::move(name);
            }
        }
    }
    renderingIntent = in.readIntWithDefault(kRenderingIntentRelativeColorimetric);
    blackPointCompensation = in.readBooleanWithDefault(true);
}

brelo::String ImageExportSettingsSubChunk::toString() const {
    using brelo::String;
    String text = String(U"Image Export Settings sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + String::fromInt(version) + U"\n";
    text += U"  File Format:" + String::fromInt(fileFormat) + U"\n";
    text += U"  Transparent:" + String::fromBool(transparent) + U"\n";
    text += U"  Super Resolution:" + String::fromBool(superResolution) + U"\n";
    text += U"  AI Disturbance:" + String::fromBool(aiDisturbance) + U"\n";
    text += U"  AI Disturbance Strength:" + String::fromInt(aiDisturbanceStrength) + U"\n";
    text += U"  Preserve Layers:" + String::fromBool(preserveLayers) + U"\n";
    text += U"  Color Spaces:\n";
    for (int32_t i = 0; i < kSlotCount; ++i) {
        text += U"    " + String::fromInt(i) + U":" + String::fromInt(colorSpaces[static_cast<size_t>(i)]) + U"\n";
    }
    text += U"  Color Profiles:\n";
    for (int32_t i = 0; i < kSlotCount; ++i) {
        text += U"    " + String::fromInt(i) + U":" + colorProfiles[static_cast<size_t>(i)] + U"\n";
    }
    text += U"  Rendering Intents:" + String::fromInt(renderingIntent) + U"\n";
    text += U"  Black Point Compensation:" + String::fromBool(blackPointCompensation) + U"\n";
    return text;
}

brelo::String ImageExportSettingsSubChunk::toShortString() const {
    return brelo::String(U"Image Export Settings sub chunk(") + getChunkIdString() + U")";
}

}  // namespace veskpaint

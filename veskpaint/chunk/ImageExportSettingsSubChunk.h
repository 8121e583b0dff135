#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The image export window's last choices: file format, switches, the colour space last used
// with each file format and the colour profile last used with each colour space. Codes are
// stored as the window gives them; both tables always hold kSlotCount entries.
class ImageExportSettingsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e16;
    static constexpr int32_t kSlotCount = 4;
    static constexpr int32_t kDefaultAiDisturbanceStrength = 50;
    static constexpr int32_t kRenderingIntentRelativeColorimetric = 1;
    // Colour-space codes: values of the colour-space table, indexes of the profile table.
    static constexpr int32_t kColorSpaceRgb = 0;
    static constexpr int32_t kColorSpaceCmyk = 1;
    static constexpr int32_t kColorSpaceGrayscale = 2;
    static constexpr int32_t kColorSpaceBlackWhite = 3;

    ImageExportSettingsSubChunk();
    ImageExportSettingsSubChunk(const ImageExportSettingsSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // 0 for a file format outside the table.
    int32_t getColorSpace(int32_t fileFormat) const;
    // Ignored for a file format outside the table.
    void setColorSpace(int32_t colorSpace, int32_t fileFormat);
    // Empty for a colour space outside the table.
    brelo::String getColorProfile(int32_t colorSpace) const;
    // An empty name clears the entry; any other name is stored only when the installed
    // colour-profile catalog knows it as a profile of that colour space.
    void setColorProfile(const brelo::String& name, int32_t colorSpace);

    int32_t getVersion() const { return version; }
    void setVersion(int32_t value) { version = value; }
    int32_t getFileFormat() const { return fileFormat; }
    void setFileFormat(int32_t value) { fileFormat = value; }
    bool isTransparent() const { return transparent; }
    void setTransparent(bool value) { transparent = value; }
    bool isSuperResolution() const { return superResolution; }
    void setSuperResolution(bool value) { superResolution = value; }
    bool isAiDisturbance() const { return aiDisturbance; }
    void setAiDisturbance(bool value) { aiDisturbance = value; }
    int32_t getAiDisturbanceStrength() const { return aiDisturbanceStrength; }
    void setAiDisturbanceStrength(int32_t value) { aiDisturbanceStrength = value; }
    bool isPreserveLayers() const { return preserveLayers; }
    void setPreserveLayers(bool value) { preserveLayers = value; }
    int32_t getRenderingIntent() const { return renderingIntent; }
    void setRenderingIntent(int32_t value) { renderingIntent = value; }
    bool isBlackPointCompensation() const { return blackPointCompensation; }
    void setBlackPointCompensation(bool value) { blackPointCompensation = value; }

private:
    int32_t version = 0;
    int32_t fileFormat = 0;
    bool transparent = false;
    bool superResolution = false;
    bool aiDisturbance = false;
    int32_t aiDisturbanceStrength = kDefaultAiDisturbanceStrength;
    bool preserveLayers = false;
    std::array<int32_t, kSlotCount> colorSpaces{};
    std::array<brelo::String, kSlotCount> colorProfiles;
    int32_t renderingIntent = kRenderingIntentRelativeColorimetric;
    bool blackPointCompensation = true;
};

}  // namespace veskpaint

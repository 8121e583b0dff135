#include "veskpaint/chunk/SpecialSettingsSubChunk.h"

#include <algorithm>

#include "veskpaint/chunk/BrushCatalog.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/SpecialCopySubChunk.h"
#include "veskpaint/chunk/SpecialLiquifySubChunk.h"
#include "veskpaint/chunk/SpecialMosaicSubChunk.h"

namespace veskpaint {

namespace {

// The brush model's current unit; pixels without a brush model, as the mode records'
// defaults assume.
bool isCurrentThicknessUnitPixel() {
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    return !catalog || catalog->isPixelThicknessUnit();
}

float convertSpecialThickness(float value, bool toPixels) {
    return toPixels ? value * BrushCatalog::kThicknessScale : value / BrushCatalog::kThicknessScale;
}

}  // namespace

SpecialSettingsSubChunk::SpecialSettingsSubChunk()
    : Chunk(kChunkId), flags(isCurrentThicknessUnitPixel() ? kFlagThicknessUnitPixel : 0) {
    ParameterArray.reserve(kSpecialTypes.size());
    for (int32_t type : kSpecialTypes) {
        ParameterArray.push_back(std::make_unique<SpecialParameterSubChunk>(type));
    }
}

SpecialSettingsSubChunk::SpecialSettingsSubChunk(const SpecialSettingsSubChunk& other)
    : Chunk(other), Version(other.Version), selectedSpecialType(other.selectedSpecialType), flags(other.flags) {
    ParameterArray.reserve(other.ParameterArray.size());
    for (const auto& record : other.ParameterArray) {
        ParameterArray.push_back(record ? std::make_unique<SpecialParameterSubChunk>(*record) : nullptr);
    }
}

SpecialSettingsSubChunk& SpecialSettingsSubChunk::operator=(const SpecialSettingsSubChunk& other) {
    if (this != &other) {
        SpecialSettingsSubChunk copy(other);
        Chunk::operator=(other);
        Version = copy.Version;
        selectedSpecialType = copy.selectedSpecialType;
        ParameterArray = std::move(copy.ParameterArray);
        flags = copy.flags;
    }
    return *this;
}

std::unique_ptr<Chunk> SpecialSettingsSubChunk::clone() const {
    return std::make_unique<SpecialSettingsSubChunk>(*this);
}

int32_t SpecialSettingsSubChunk::getSpecialType(int32_t position) {
    return position >= 0 && position < kSpecialTypeCount ? kSpecialTypes[static_cast<size_t>(position)]
                                                          : SpecialParameterSubChunk::kNoSpecialType;
}

int32_t SpecialSettingsSubChunk::getSpecialTypeIndex(int32_t type) {
    const auto found = std::find(kSpecialTypes.begin(), kSpecialTypes.end(), type);
    return found == kSpecialTypes.end() ? -1 : static_cast<int32_t>(found - kSpecialTypes.begin());
}

SpecialParameterSubChunk* SpecialSettingsSubChunk::getSpecialParameter(int32_t type) const {
    const int32_t position = getSpecialTypeIndex(type);
    if (position < 0 || static_cast<size_t>(position) >= ParameterArray.size()) {
        return nullptr;
    }
    return ParameterArray[static_cast<size_t>(position)].get();
}

void SpecialSettingsSubChunk::convertThicknessUnit(SpecialParameterSubChunk& record, bool toPixels) {
    Chunk* mode = record.SpecialParameter.get();
    if (auto* liquify = dynamic_cast<SpecialLiquifySubChunk*>(mode)) {
        liquify->Thickness = convertSpecialThickness(liquify->Thickness, toPixels);
    } else if (auto* copy = dynamic_cast<SpecialCopySubChunk*>(mode)) {
        copy->Thickness = convertSpecialThickness(copy->Thickness, toPixels);
    } else if (auto* mosaic = dynamic_cast<SpecialMosaicSubChunk*>(mode)) {
        mosaic->Thickness = convertSpecialThickness(mosaic->Thickness, toPixels);
    }
}

void SpecialSettingsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeInt(selectedSpecialType);
    out.writeSubChunks(ParameterArray);
    out.writeInt(flags);
}

void SpecialSettingsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readIntWithDefault(0);
    if (in.canRead(4)) {
        selectedSpecialType = in.readInt();
        if (static_cast<uint32_t>(selectedSpecialType) > SpecialParameterSubChunk::kGradationConcentric ||
            getSpecialTypeIndex(selectedSpecialType) < 0) {
            selectedSpecialType = kSpecialTypes[0];
        }
    } else {
        selectedSpecialType = 0;
    }
    // Each stored record takes the position of the type it names as soon as it is read;
    // records of unlisted types are dropped and positions without a stored record keep what
    // they hold.
    if (in.canRead(4)) {
        const int32_t count = in.readInt();
        for (int32_t i = 0; i < count; ++i) {
            if (in.startChunk() == SpecialParameterSubChunk::kChunkId) {
                auto record = std::make_unique<SpecialParameterSubChunk>(kSpecialTypes[0]);
                record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
                const int32_t position = getSpecialTypeIndex(record->SpecialType);
                if (position >= 0 && static_cast<size_t>(position) < ParameterArray.size()) {
                    ParameterArray[static_cast<size_t>(position)] = std::move(record);
                }
            }
            in.endChunk();
        }
    }
    flags = in.readIntWithDefault(0);

    const bool currentPixel = isCurrentThicknessUnitPixel();
    const bool storedPixel = (flags & kFlagThicknessUnitPixel) != 0;
    if (currentPixel != storedPixel) {
        for (const auto& record : ParameterArray) {
            if (record) {
                convertThicknessUnit(*record, currentPixel);
            }
        }
        flags = currentPixel ? flags | kFlagThicknessUnitPixel : flags & ~kFlagThicknessUnitPixel;
    }
}

brelo::String SpecialSettingsSubChunk::toString() const {
    using brelo::String;
    String text = String(U"SpecialSettings sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + String::fromInt(Version) + U"\n";
    text += U"  ParameterArray: [\n";
    for (size_t i = 0; i < ParameterArray.size(); ++i) {
        text += U"    [" + String::fromUInt64(i) + U"]: " +
                (ParameterArray[i] ? ParameterArray[i]->toString() : String(U"nullptr\n"));
    }
    return text;
}

brelo::String SpecialSettingsSubChunk::toShortString() const {
    return brelo::String(U"SpecialSettings sub chunk(") + getChunkIdString() + U")" + U" ParameterArray size=" +
           brelo::String::fromUInt64(ParameterArray.size());
}

}  // namespace veskpaint

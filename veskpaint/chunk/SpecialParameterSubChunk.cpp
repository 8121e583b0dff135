#include "veskpaint/chunk/SpecialParameterSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/SpecialCopySubChunk.h"
#include "veskpaint/chunk/SpecialGradationSubChunk.h"
#include "veskpaint/chunk/SpecialLassoSubChunk.h"
#include "veskpaint/chunk/SpecialLiquifySubChunk.h"
#include "veskpaint/chunk/SpecialMosaicSubChunk.h"

namespace veskpaint {

SpecialParameterSubChunk::SpecialParameterSubChunk() : Chunk(kChunkId) {}

SpecialParameterSubChunk::SpecialParameterSubChunk(int32_t specialType) : Chunk(kChunkId) {
    initialize(specialType);
}

SpecialParameterSubChunk::SpecialParameterSubChunk(const SpecialParameterSubChunk& other)
    : Chunk(other),
      Version(other.Version),
      SpecialType(other.SpecialType),
      SpecialParameter(other.SpecialParameter ? other.SpecialParameter->clone() : nullptr) {}

SpecialParameterSubChunk& SpecialParameterSubChunk::operator=(const SpecialParameterSubChunk& other) {
    if (this != &other) {
        SpecialParameterSubChunk copy(other);
        Chunk::operator=(other);
        Version = copy.Version;
        SpecialType = copy.SpecialType;
        SpecialParameter = std::move(copy.SpecialParameter);
        isDeserialized = false;
    }
    return *this;
}

std::unique_ptr<Chunk> SpecialParameterSubChunk::clone() const {
    return std::make_unique<SpecialParameterSubChunk>(*this);
}

void SpecialParameterSubChunk::initialize(int32_t specialType) {
    Version = 0;
    isDeserialized = false;
    SpecialParameter.reset();
    switch (specialType) {
        case kLassoFill:
        case kLassoEraser: SpecialParameter = std::make_unique<SpecialLassoSubChunk>(); break;
        case kMosaic: SpecialParameter = std::make_unique<SpecialMosaicSubChunk>(); break;
        case kLiquify: SpecialParameter = std::make_unique<SpecialLiquifySubChunk>(); break;
        case kCopyRelative:
        case kCopyFixed:
        case kCopyMove: {
            auto copy = std::make_unique<SpecialCopySubChunk>();
            copy->SpecialType = specialType;
            SpecialParameter = std::move(copy);
            break;
        }
        case kGradationParallel:
        case kGradationConcentric: {
            auto gradation = std::make_unique<SpecialGradationSubChunk>();
            gradation->SpecialType = specialType;
            SpecialParameter = std::move(gradation);
            break;
        }
        default: break;
    }
    SpecialType = specialType;
}

void SpecialParameterSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeInt(SpecialType);
    out.writeSubChunkOne(SpecialParameter.get());
}

void SpecialParameterSubChunk::readClassSpecifics(ChunkInputStream& in) {
    const int32_t version = in.readIntWithDefault(0);
    if (in.canRead(4)) {
        initialize(in.readInt());
        Version = version;
    }
    if (in.canRead(4)) {
        const int32_t count = in.readInt();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = in.startChunk();
            if (i == 0 && SpecialParameter && id == SpecialParameter->getChunkId()) {
                SpecialParameter->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            }
            in.endChunk();
        }
    }
    isDeserialized = true;
}

brelo::String SpecialParameterSubChunk::getSpecialTypeName(int32_t type) {
    static constexpr const char32_t* kNames[] = {
        U"LassoFill", U"LassoEraser", U"SurroundingFill", U"SurroundingEraser", U"Mosaic", U"Liquify",
        U"CopyRelative", U"CopyFixed", U"CopyMove", U"GradationParallel", U"GradationConcentric"};
    return type >= 0 && type <= kGradationConcentric ? brelo::String(kNames[type]) : brelo::String(U"Unknown");
}

brelo::String SpecialParameterSubChunk::toString() const {
    brelo::String text = brelo::String(U"Special Parameter chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  SpecialType:" + getSpecialTypeName(SpecialType) + U"\n";
    text += U"  SpecialParameter:" + (SpecialParameter ? SpecialParameter->toString() : brelo::String(U"nullptr\n"));
    return text;
}

brelo::String SpecialParameterSubChunk::toShortString() const {
    return brelo::String(U"Special Parameter chunk(") + getChunkIdString() + U")  SpecialType:" +
           getSpecialTypeName(SpecialType);
}

}  // namespace veskpaint

#include "veskpaint/chunk/FrameShapeSubChunk.h"

#include <algorithm>

#include "brelo/geometry/Matrix.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

FrameShapeSubChunk::FrameShapeSubChunk() : ShapeSubChunk(kChunkId, kCurrentSpecificVersion) {
    BackgroundColor = brelo::Color(255, 255, 255, 0);
}

FrameShapeSubChunk::FrameShapeSubChunk(const FrameShapeSubChunk& other) : ShapeSubChunk(other) {
    for (const auto& point : other.points) {
        points.push_back(std::make_unique<PointSubChunk>(*point));
    }
}

FrameShapeSubChunk::~FrameShapeSubChunk() = default;

std::unique_ptr<Chunk> FrameShapeSubChunk::clone() const {
    return std::make_unique<FrameShapeSubChunk>(*this);
}

void FrameShapeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    ShapeSubChunk::serializeClassSpecifics(out);
    out.writeSubChunks(points);
}

void FrameShapeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    constexpr int64_t kChunkHeaderBytes = 8;
    ShapeSubChunk::readClassSpecifics(in);
    points.clear();
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count && in.canRead(kChunkHeaderBytes); ++i) {
        const int32_t id = in.startChunk();
        if (id == PointSubChunk::kChunkId || id == PointSubChunk::kLegacyChunkId) {
            auto point = std::make_unique<PointSubChunk>();
            point->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            points.push_back(std::move(point));
        }
        in.endChunk();
    }
}

bool FrameShapeSubChunk::equals(const ShapeSubChunk& other) const {
    return ShapeSubChunk::equals(other) && other.getShapeType() == kShapeTypeFrame && equalsSpecifics(other);
}

bool FrameShapeSubChunk::equalsSpecifics(const ShapeSubChunk& other) const {
    const auto* frame = dynamic_cast<const FrameShapeSubChunk*>(&other);
    if (frame == nullptr || frame->points.size() != points.size()) {
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i]->equals(*frame->points[i])) {
            return false;
        }
    }
    return true;
}

brelo::Rectangle FrameShapeSubChunk::calculateBoundingBox() const {
    brelo::Rectangle box;
    if (points.empty()) {
        return box;
    }
    const brelo::Matrix m = getMatrix();
    for (const auto& point : points) {
        box.unionWithPoint(m.transformPoint(brelo::Vector(point->X, point->Y)));
    }
    box.roundOut();
    if (box.width < 0.0f) {
        box.x += box.width;
        box.width = -box.width;
    }
    if (box.height < 0.0f) {
        box.y += box.height;
        box.height = -box.height;
    }
    return box;
}

void FrameShapeSubChunk::copyFrom(const ShapeSubChunk& other, bool includeBase) {
    if (includeBase) {
        copyShapeFrom(other);
    }
    const auto& frame = static_cast<const FrameShapeSubChunk&>(other);
    points.clear();
    for (const auto& point : frame.points) {
        points.push_back(std::make_unique<PointSubChunk>(*point));
    }
}

void FrameShapeSubChunk::appendPointsTo(std::vector<PointSubChunk*>* out) const {
    if (out == nullptr) {
        return;
    }
    for (const auto& point : points) {
        out->push_back(point.get());
    }
}

void FrameShapeSubChunk::reversePoints() {
    std::reverse(points.begin(), points.end());
}

void FrameShapeSubChunk::removePoint(size_t index) {
    if (index < points.size()) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

brelo::String FrameShapeSubChunk::toString() const {
    return ShapeSubChunk::toString() + U" Points:" + brelo::String::fromUInt64(points.size());
}

brelo::String FrameShapeSubChunk::dumpDetail() const {
    brelo::String text = ShapeSubChunk::dumpDetail() + U"  Points:\n";
    for (size_t i = 0; i < points.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), points[i]->toShortString());
    }
    return text;
}

}  // namespace veskpaint

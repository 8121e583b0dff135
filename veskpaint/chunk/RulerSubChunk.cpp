#include "veskpaint/chunk/RulerSubChunk.h"

#include <array>
#include <cmath>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/PointSet.h"
#include "brelo/geometry/Rectangle.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/CircularRulerSubChunk.h"
#include "veskpaint/chunk/EllipseRulerSubChunk.h"
#include "veskpaint/chunk/RadialRulerSubChunk.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/StraightRulerSubChunk.h"

namespace veskpaint {

namespace {

// A nested entry needs its id and length; fewer bytes left cannot start one.
constexpr int64_t kRulerListHeaderBytes = 8;

}  // namespace

brelo::String RulerSubChunk::getRulerTypeName(int32_t rulerType) {
    switch (rulerType) {
        case kRulerTypeStraight: return U"Straight";
        case kRulerTypeCircular: return U"Circular";
        case kRulerTypeEllipse: return U"Ellipse";
        case kRulerTypeRadial: return U"Radial";
        case kRulerTypeOff: return U"Off";
        default: return U"Unknown";
    }
}

brelo::String RulerSubChunk::getRulerOperationTypeName(int32_t operation) {
    switch (operation) {
        case 0: return U"Select";
        case 1: return U"Add";
        case 2: return U"Delete";
        case 3: return U"Move";
        default: return U"Unknown";
    }
}

brelo::String RulerSubChunk::getRulerOperationText(int32_t rulerType, int32_t operation) {
    static const std::array<const char32_t*, 12> keys = {
        U"Canvas_Ruler_Straight_Select", U"Canvas_Ruler_Circular_Select", U"Canvas_Ruler_Ellipse_Select",
        U"Canvas_Ruler_Radial_Select",   U"Canvas_Ruler_Straight_Add",    U"Canvas_Ruler_Circular_Add",
        U"Canvas_Ruler_Ellipse_Add",     U"Canvas_Ruler_Radial_Add",      U"Canvas_Ruler_Straight_Delete",
        U"Canvas_Ruler_Circular_Delete", U"Canvas_Ruler_Ellipse_Delete",  U"Canvas_Ruler_Radial_Delete",
    };
    return brelo::StringUtil::localize(keys.at(static_cast<size_t>(rulerType + 4 * operation)));
}

brelo::String RulerSubChunk::getSubChunkListString(const std::vector<std::unique_ptr<RulerSubChunk>>& list,
                                                   bool oneLine) {
    brelo::String text;
    for (size_t i = 0; i < list.size(); ++i) {
        text += (oneLine && i > 0) ? U"," : U"    ";
        text += U"[" + brelo::String::fromInt(static_cast<int32_t>(i)) + U"]:";
        text += list[i] ? list[i]->toString() : brelo::String(U"nullptr");
        if (!oneLine) {
            text += U"\n";
        }
    }
    return text;
}

std::unique_ptr<RulerSubChunk> RulerSubChunk::createRuler(int32_t chunkId) {
    switch (chunkId) {
        case kStraightChunkId: return std::make_unique<StraightRulerSubChunk>();
        case kCircularChunkId: return std::make_unique<CircularRulerSubChunk>();
        case kEllipseChunkId: return std::make_unique<EllipseRulerSubChunk>();
        case kRadialChunkId: return std::make_unique<RadialRulerSubChunk>();
        default: return nullptr;
    }
}

std::unique_ptr<RulerSubChunk> RulerSubChunk::cloneRuler(const RulerSubChunk& ruler) {
    std::unique_ptr<Chunk> copy = ruler.clone();
    return std::unique_ptr<RulerSubChunk>(static_cast<RulerSubChunk*>(copy.release()));
}

std::unique_ptr<Chunk> RulerSubChunk::readRulerSubChunk(ChunkInputStream& in) {
    const int32_t id = in.startChunk();
    std::unique_ptr<Chunk> record;
    if (id == RulerStateSubChunk::kChunkId) {
        record = std::make_unique<RulerStateSubChunk>();
    } else {
        record = createRuler(id);
    }
    if (record) {
        record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
    }
    in.endChunk();
    return record;
}

void RulerSubChunk::readRulerSubChunkList(ChunkInputStream& in, std::vector<std::unique_ptr<RulerSubChunk>>& list) {
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count && in.canRead(kRulerListHeaderBytes); ++i) {
        std::unique_ptr<Chunk> record = readRulerSubChunk(in);
        if (record && record->getChunkId() != RulerStateSubChunk::kChunkId) {
            list.push_back(std::unique_ptr<RulerSubChunk>(static_cast<RulerSubChunk*>(record.release())));
        }
    }
}

std::unique_ptr<RulerSubChunk> RulerSubChunk::readRulerSubChunkOne(ChunkInputStream& in) {
    std::unique_ptr<RulerSubChunk> first;
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count && in.canRead(kRulerListHeaderBytes); ++i) {
        std::unique_ptr<Chunk> record = readRulerSubChunk(in);
        if (i == 0 && record && record->getChunkId() != RulerStateSubChunk::kChunkId) {
            first.reset(static_cast<RulerSubChunk*>(record.release()));
        }
    }
    return first;
}

void RulerSubChunk::recenter(const brelo::Rectangle& keepArea, const brelo::Rectangle& canvasRect) {
    brelo::PointSet<brelo::Vector> point(&center, 1);
    point.fitInto(keepArea, canvasRect);
}

void RulerSubChunk::transformEnd(const brelo::Matrix& matrix, brelo::Vector& center, brelo::Vector& end) {
    const brelo::Vector tip = matrix.transformPoint(center + end);
    center = matrix.transformPoint(center);
    end = tip - center;
}

void RulerSubChunk::limitLength(brelo::Vector& end, float limit) {
    const float length = end.getLength();
    if (limit < length) {
        const brelo::Vector unit = length == 0.0f ? brelo::Vector(1.0f, 0.0f) : end * (1.0f / length);
        end = unit * limit;
    }
}

brelo::String RulerSubChunk::centerText() const {
    return U"  Center:(" + brelo::String::fromFloat(center.x) + U"," + brelo::String::fromFloat(center.y) + U")";
}

}  // namespace veskpaint

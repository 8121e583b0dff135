#include "veskpaint/chunk/ManageRulerChunk.h"

#include <cmath>

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/CircularRulerSubChunk.h"
#include "veskpaint/chunk/CurrentToolType.h"
#include "veskpaint/chunk/EllipseRulerSubChunk.h"
#include "veskpaint/chunk/RadialRulerSubChunk.h"
#include "veskpaint/chunk/StraightRulerSubChunk.h"

namespace veskpaint {

namespace {

constexpr float kRulerPi = 3.1415927f;
constexpr int64_t kRulerEntryHeaderBytes = 8;

ManageRulerChunk::RulerList cloneRulerList(const ManageRulerChunk::RulerList& list) {
    ManageRulerChunk::RulerList copy;
    for (const auto& ruler : list) {
        copy.push_back(ruler ? ruler->clone() : nullptr);
    }
    return copy;
}

void readRulerList(ChunkInputStream& in, ManageRulerChunk::RulerList& list) {
    list.clear();
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count && in.canRead(kRulerEntryHeaderBytes); ++i) {
        if (std::unique_ptr<Chunk> ruler = RulerSubChunk::readRulerSubChunk(in)) {
            list.push_back(std::move(ruler));
        }
    }
}

void writeRulerList(ChunkOutputStream& out, const ManageRulerChunk::RulerList& list) {
    std::vector<const Chunk*> elements;
    for (const auto& ruler : list) {
        elements.push_back(ruler.get());
    }
    out.writeSubChunks(elements.data(), static_cast<int32_t>(elements.size()));
}

brelo::String rulerListText(const ManageRulerChunk::RulerList& list, bool oneLine) {
    brelo::String text;
    for (size_t i = 0; i < list.size(); ++i) {
        text += (oneLine && i > 0) ? U"," : U"    ";
        text += U"[" + brelo::String::fromInt(static_cast<int32_t>(i)) + U"]:" +
                (list[i] ? list[i]->toShortString() : brelo::String(U"nullptr"));
        if (!oneLine) {
            text += U"\n";
        }
    }
    return text;
}

bool sameRulerCenter(const RulerSubChunk& a, const RulerSubChunk& b) {
    return a.getCenter().x == b.getCenter().x && a.getCenter().y == b.getCenter().y;
}

}  // namespace

ManageRulerChunk::ManageRulerChunk(double operationTime) : Chunk(kChunkId) {
    OperationTime = operationTime;
}

ManageRulerChunk::ManageRulerChunk(const ManageRulerChunk& other)
    : Chunk(other),
      Version(other.Version),
      CurrentRulerMode(other.CurrentRulerMode),
      PreviousRulerMode(other.PreviousRulerMode),
      CurrentTool(other.CurrentTool),
      ChangeType(other.ChangeType),
      RulerIndex(other.RulerIndex),
      CurrentRulerState(cloneRulerList(other.CurrentRulerState)),
      PreviousRulerState(cloneRulerList(other.PreviousRulerState)) {}

ManageRulerChunk::~ManageRulerChunk() = default;

void ManageRulerChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(Version);
    out.writeByte(CurrentRulerMode & 0xFF);
    out.writeByte(PreviousRulerMode & 0xFF);
    out.writeByte(CurrentTool);
    out.writeByte(ChangeType & 0xFF);
    out.writeByte(RulerIndex);
    writeRulerList(out, CurrentRulerState);
    writeRulerList(out, PreviousRulerState);
}

void ManageRulerChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    Version = in.readInt();
    CurrentRulerMode = in.readByte();
    PreviousRulerMode = in.readByte();
    CurrentTool = in.readByte();
    ChangeType = in.readByte();
    RulerIndex = in.readByte();
    readRulerList(in, CurrentRulerState);
    readRulerList(in, PreviousRulerState);
}

float ManageRulerChunk::getRoundedAngle(float degrees) {
    const float v = degrees + 0.5f;
    if (v == 0.0f) {
        return 0.0f;
    }
    float r = std::fmod(v, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r == 360.0f ? 0.0f : std::floor(r);
}

brelo::String ManageRulerChunk::getMoveKey() const {
    if (CurrentRulerState.empty() || CurrentRulerState.size() != PreviousRulerState.size()) {
        return U"Unknown";
    }
    for (size_t i = 0; i < CurrentRulerState.size(); ++i) {
        const Chunk* now = CurrentRulerState[i].get();
        const Chunk* back = PreviousRulerState[i].get();
        if (now == nullptr || back == nullptr) {
            continue;
        }
        switch (CurrentRulerMode) {
            case RulerSubChunk::kRulerTypeStraight: {
                const auto* a = dynamic_cast<const StraightRulerSubChunk*>(now);
                const auto* b = dynamic_cast<const StraightRulerSubChunk*>(back);
                if (a == nullptr || b == nullptr) {
                    continue;
                }
                const float angleA = getRoundedAngle(std::atan2(a->end.y, a->end.x) * 180.0f / kRulerPi);
                const float angleB = getRoundedAngle(std::atan2(b->end.y, b->end.x) * 180.0f / kRulerPi);
                if (!(angleA == angleB)) {
                    return U"Chunk_ManageRuler_RotationStraight";
                }
                if (!(a->end.getLength() == b->end.getLength())) {
                    return U"Chunk_ManageRuler_ChangeStraightLength";
                }
                if (!sameRulerCenter(*a, *b)) {
                    return U"Chunk_ManageRuler_TranslateStraight";
                }
                break;
            }
            case RulerSubChunk::kRulerTypeCircular: {
                const auto* a = dynamic_cast<const CircularRulerSubChunk*>(now);
                const auto* b = dynamic_cast<const CircularRulerSubChunk*>(back);
                if (a == nullptr || b == nullptr) {
                    continue;
                }
                if (!(a->end.getLength() == b->end.getLength())) {
                    return U"Chunk_ManageRuler_ChangeCircularRadius";
                }
                if (!sameRulerCenter(*a, *b)) {
                    return U"Chunk_ManageRuler_TranslateCircular";
                }
                break;
            }
            case RulerSubChunk::kRulerTypeEllipse: {
                const auto* a = dynamic_cast<const EllipseRulerSubChunk*>(now);
                const auto* b = dynamic_cast<const EllipseRulerSubChunk*>(back);
                if (a == nullptr || b == nullptr) {
                    continue;
                }
                if (!(getRoundedAngle(a->angle) == getRoundedAngle(b->angle))) {
                    return U"Chunk_ManageRuler_RotationEllipse";
                }
                if (!(a->radius.x == b->radius.x)) {
                    return U"Chunk_ManageRuler_ChangeEllipseHorizontalRadius";
                }
                if (!(a->radius.y == b->radius.y)) {
                    return U"Chunk_ManageRuler_ChangeEllipseVerticalRadius";
                }
                if (!sameRulerCenter(*a, *b)) {
                    return U"Chunk_ManageRuler_TranslateEllipse";
                }
                break;
            }
            case RulerSubChunk::kRulerTypeRadial: {
                const auto* a = dynamic_cast<const RadialRulerSubChunk*>(now);
                const auto* b = dynamic_cast<const RadialRulerSubChunk*>(back);
                if (a == nullptr || b == nullptr) {
                    continue;
                }
                if (!sameRulerCenter(*a, *b)) {
                    return U"Chunk_ManageRuler_TranslateRadial";
                }
                break;
            }
            default: return U"Unknown";
        }
    }
    return U"Unknown";
}

brelo::String ManageRulerChunk::getOperationName() const {
    if (CurrentRulerMode == RulerSubChunk::kRulerTypeOff) {
        return brelo::StringUtil::localize(U"Chunk_ManageRuler_Off");
    }
    if (CurrentRulerMode < 0 || CurrentRulerMode > RulerSubChunk::kRulerTypeRadial) {
        return brelo::StringUtil::localize(U"Unknown");
    }
    if (ChangeType >= kChangeSelect && ChangeType <= kChangeDelete) {
        return RulerSubChunk::getRulerOperationText(CurrentRulerMode, ChangeType);
    }
    if (ChangeType == kChangeMove) {
        return brelo::StringUtil::localize(getMoveKey());
    }
    return brelo::StringUtil::localize(U"Unknown");
}

brelo::String ManageRulerChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Manage Ruler chunk(" + getChunkIdString() + U") Version:" +
           brelo::String::fromInt(Version) + U", Current Ruler Mode:" + RulerSubChunk::getRulerTypeName(CurrentRulerMode) +
           U", Previous Ruler Mode:" + RulerSubChunk::getRulerTypeName(PreviousRulerMode) + U",  Current Tool: " +
           CurrentToolType::getName(CurrentTool) + U",  Change Type:" + RulerSubChunk::getRulerOperationTypeName(ChangeType) +
           U",  Ruler Index:" + brelo::String::fromInt(RulerIndex) + U",  Current Ruler State:" +
           rulerListText(CurrentRulerState, true) + U",  Previous Ruler State:" + rulerListText(PreviousRulerState, true);
}

brelo::String ManageRulerChunk::toString() const {
    return U"Manage Ruler chunk(" + getChunkIdString() + U")\n  OperationTime:" +
           ChunkDump::formatDateTime(OperationTime) + U"\n  Version:" + brelo::String::fromInt(Version) +
           U"\n  Current Ruler Mode:" + RulerSubChunk::getRulerTypeName(CurrentRulerMode) +
           U"\n  Previous Ruler Mode:" + RulerSubChunk::getRulerTypeName(PreviousRulerMode) + U"\n  Current Tool: " +
           CurrentToolType::getName(CurrentTool) + U"\n  Change Type:" +
           RulerSubChunk::getRulerOperationTypeName(ChangeType) + U"\n  Ruler Index:" +
           brelo::String::fromInt(RulerIndex) + U"\n  Current Ruler State:\n" + rulerListText(CurrentRulerState, false) +
           U"  Previous Ruler State:\n" + rulerListText(PreviousRulerState, false);
}

}  // namespace veskpaint

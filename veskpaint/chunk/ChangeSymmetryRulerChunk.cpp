#include "veskpaint/chunk/ChangeSymmetryRulerChunk.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/CurrentToolType.h"
#include "veskpaint/chunk/RecordCopy.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

namespace {

void readSymmetryList(ChunkInputStream& in, ChangeSymmetryRulerChunk::RulerList& list) {
    list.clear();
    readSubChunkEntries(in, [&](int32_t id, int32_t) {
        if (id == SymmetryRulerSubChunk::kChunkId) {
            auto ruler = std::make_unique<SymmetryRulerSubChunk>();
            ruler->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            list.push_back(std::move(ruler));
        }
    });
}

void putFirst(ChangeSymmetryRulerChunk::RulerList& list, const SymmetryRulerSubChunk& ruler) {
    auto copy = std::make_unique<SymmetryRulerSubChunk>(ruler);
    if (list.empty()) {
        list.push_back(std::move(copy));
    } else {
        list[0] = std::move(copy);
    }
}

// Which parameters of [from, to) differ (a NaN always differs).
int32_t countDifferent(const SymmetryRulerSubChunk& a, const SymmetryRulerSubChunk& b, int32_t from, int32_t to) {
    int32_t count = 0;
    for (int32_t i = from; i < to; ++i) {
        if (!(a.getParameter(i) == b.getParameter(i))) {
            ++count;
        }
    }
    return count;
}

bool differs(const SymmetryRulerSubChunk& a, const SymmetryRulerSubChunk& b, int32_t from, int32_t to) {
    return countDifferent(a, b, from, to) > 0;
}

const char32_t* sectorKey(const SymmetryRulerSubChunk& c, const SymmetryRulerSubChunk& p, bool kaleidoscope) {
    const bool division = differs(c, p, 2, 3);
    const bool phase = differs(c, p, 3, 4);
    if (division && phase) {
        return kaleidoscope ? U"Chunk_ChangeSymmetryRuler_ChangeKaleidoscopeAttribute"
                            : U"Chunk_ChangeSymmetryRuler_ChangeRotationAttribute";
    }
    if (division) {
        return kaleidoscope ? U"Chunk_ChangeSymmetryRuler_ChangeKaleidoscopeDivision"
                            : U"Chunk_ChangeSymmetryRuler_ChangeRotationDivision";
    }
    if (phase) {
        return kaleidoscope ? U"Chunk_ChangeSymmetryRuler_ChangeKaleidoscopePhase"
                            : U"Chunk_ChangeSymmetryRuler_ChangeRotationPhase";
    }
    if (differs(c, p, 0, 2)) {
        return kaleidoscope ? U"Chunk_ChangeSymmetryRuler_TranslateKaleidoscope"
                            : U"Chunk_ChangeSymmetryRuler_TranslateRotation";
    }
    return U"Unknown";
}

const char32_t* arrayKey(const SymmetryRulerSubChunk& c, const SymmetryRulerSubChunk& p) {
    const bool division = differs(c, p, 8, 10);
    const bool cell = differs(c, p, 11, 13);
    const int32_t corners = countDifferent(c, p, 0, 8);
    if (division && cell) {
        return U"Chunk_ChangeSymmetryRuler_ChangeArrayAttribute";
    }
    if (differs(c, p, 10, 11)) {
        return U"Chunk_ChangeSymmetryRuler_LockArray";
    }
    if (division) {
        return U"Chunk_ChangeSymmetryRuler_ChangeArrayDivision";
    }
    if (corners >= 1 && corners <= 7) {
        return U"Chunk_ChangeSymmetryRuler_ArrayTransform";
    }
    if (corners == 8) {
        return U"Chunk_ChangeSymmetryRuler_TranslateArray";
    }
    if (cell) {
        return U"Chunk_ChangeSymmetryRuler_TranslateArrayCurrentCell";
    }
    return U"Chunk_ChangeSymmetryRuler_ChangeArrayAttribute";
}

const char32_t* perspectiveKey(const SymmetryRulerSubChunk& c, const SymmetryRulerSubChunk& p) {
    const bool plane = differs(c, p, 12, 13);
    const bool grid = differs(c, p, 13, 14);
    const bool division = differs(c, p, 14, 17);
    const bool phase = differs(c, p, 17, 23);
    const bool cell = differs(c, p, 23, 29);
    const int32_t points = countDifferent(c, p, 0, 12);
    if (int(plane) + int(grid) + int(division) + int(phase) + int(cell) >= 2) {
        return U"Chunk_ChangeSymmetryRuler_ChangePerspectiveArrayAttribute";
    }
    if (differs(c, p, 29, 30)) {
        return U"Chunk_ChangeSymmetryRuler_LockPerspectiveArray";
    }
    if (plane) {
        return U"Chunk_ChangeSymmetryRuler_ChangePerspectiveArrayPlane";
    }
    if (division) {
        return U"Chunk_ChangeSymmetryRuler_ChangePerspectiveArrayDivision";
    }
    if (grid) {
        return U"Chunk_ChangeSymmetryRuler_ChangePerspectiveArrayGrid";
    }
    if (points >= 1 && points <= 11) {
        return U"Chunk_ChangeSymmetryRuler_PerspectiveArrayTransform";
    }
    if (phase) {
        return U"Chunk_ChangeSymmetryRuler_ChangePerspectiveArrayPhase";
    }
    if (points == 12) {
        return U"Chunk_ChangeSymmetryRuler_TranslatePerspectiveArray";
    }
    if (cell) {
        return U"Chunk_ChangeSymmetryRuler_TranslatePerspectiveArrayCurrentCell";
    }
    return U"Chunk_ChangeSymmetryRuler_ChangePerspectiveArrayAttribute";
}

}  // namespace

ChangeSymmetryRulerChunk::ChangeSymmetryRulerChunk(const ChangeSymmetryRulerChunk& other)
    : Chunk(other),
      Version(other.Version),
      CurrentTool(other.CurrentTool),
      CurrentRuler(copyRecordList(other.CurrentRuler)),
      PreviousRuler(copyRecordList(other.PreviousRuler)) {}

ChangeSymmetryRulerChunk::~ChangeSymmetryRulerChunk() = default;

void ChangeSymmetryRulerChunk::setCurrentRuler(const SymmetryRulerSubChunk& ruler) {
    putFirst(CurrentRuler, ruler);
}

void ChangeSymmetryRulerChunk::setPreviousRuler(const SymmetryRulerSubChunk& ruler) {
    putFirst(PreviousRuler, ruler);
}

void ChangeSymmetryRulerChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeShort(Version);
    out.writeByte(CurrentTool);
    out.writeSubChunks(CurrentRuler);
    out.writeSubChunks(PreviousRuler);
}

void ChangeSymmetryRulerChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    Version = in.readShort();
    CurrentTool = in.readByte();
    readSymmetryList(in, CurrentRuler);
    readSymmetryList(in, PreviousRuler);
}

brelo::String ChangeSymmetryRulerChunk::getOperationName() const {
    const SymmetryRulerSubChunk* c = getCurrentRuler();
    const SymmetryRulerSubChunk* p = getPreviousRuler();
    // Records from the tool always hold both rulers; without them there is no change to name.
    if (c == nullptr || p == nullptr) {
        return brelo::StringUtil::localize(U"Unknown");
    }
    const uint8_t type = c->getRulerType();
    const char32_t* key = U"Unknown";
    if (type != p->getRulerType()) {
        switch (type) {
            case SymmetryRulerSubChunk::kTypeOff: key = U"Chunk_ManageRuler_Off"; break;
            case SymmetryRulerSubChunk::kTypeMirror: key = U"Chunk_ChangeSymmetryRuler_MirrorAdd"; break;
            case SymmetryRulerSubChunk::kTypeKaleidoscope: key = U"Chunk_ChangeSymmetryRuler_KaleidoscopeAdd"; break;
            case SymmetryRulerSubChunk::kTypeRotation: key = U"Chunk_ChangeSymmetryRuler_RotationAdd"; break;
            case SymmetryRulerSubChunk::kTypeArray: key = U"Chunk_ChangeSymmetryRuler_ArrayAdd"; break;
            case SymmetryRulerSubChunk::kTypePerspectiveArray:
                key = U"Chunk_ChangeSymmetryRuler_PerspectiveArrayAdd";
                break;
            default: break;
        }
        return brelo::StringUtil::localize(key);
    }
    switch (type) {
        case SymmetryRulerSubChunk::kTypeOff: key = U"Chunk_ManageRuler_Off"; break;
        case SymmetryRulerSubChunk::kTypeMirror:
            key = differs(*c, *p, 2, 3)   ? U"Chunk_ChangeSymmetryRuler_ChangeMirrorPhase"
                  : differs(*c, *p, 0, 2) ? U"Chunk_ChangeSymmetryRuler_TranslateMirror"
                                          : U"Unknown";
            break;
        case SymmetryRulerSubChunk::kTypeKaleidoscope: key = sectorKey(*c, *p, true); break;
        case SymmetryRulerSubChunk::kTypeRotation: key = sectorKey(*c, *p, false); break;
        case SymmetryRulerSubChunk::kTypeArray: key = arrayKey(*c, *p); break;
        case SymmetryRulerSubChunk::kTypePerspectiveArray: key = perspectiveKey(*c, *p); break;
        default: break;
    }
    return brelo::StringUtil::localize(key);
}

brelo::String ChangeSymmetryRulerChunk::toShortString() const {
    return U"ChangeSymmetryRulerChunk(" + getChunkIdString() + U")   CurrentTool:" + CurrentToolType::getName(CurrentTool);
}

brelo::String ChangeSymmetryRulerChunk::toString() const {
    const SymmetryRulerSubChunk* c = getCurrentRuler();
    const SymmetryRulerSubChunk* p = getPreviousRuler();
    return U"ChangeSymmetryRulerChunk(" + getChunkIdString() + U")\n  OperationTime:" +
           ChunkDump::formatDateTime(OperationTime) + U"\n  Version:" + brelo::String::fromInt(Version) +
           U"\n  CurrentTool:" + CurrentToolType::getName(CurrentTool) + U"\n  CurrentRuler:" +
           (c != nullptr ? c->toString() : brelo::String(U"nullptr\n")) + U"  PreviousRuler:" +
           (p != nullptr ? p->toString() : brelo::String(U"nullptr\n"));
}

}  // namespace veskpaint

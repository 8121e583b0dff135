#include "veskpaint/chunk/ArtInfoSubChunk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/chunk/ArtInfoSaveListener.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/MetaInfoChunk.h"

namespace veskpaint {

namespace {

constexpr double kArtInfoMillisecondsPerSecond = 1000.0;

// Truncated toward zero; times of a damaged record that no int64 holds saturate instead of
// overflowing, and NaN counts as 0.
int64_t artInfoSecondsToMilliseconds(double seconds) {
    const double milliseconds = std::trunc(seconds * kArtInfoMillisecondsPerSecond);
    if (std::isnan(milliseconds)) {
        return 0;
    }
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (milliseconds >= kLimit) {
        return std::numeric_limits<int64_t>::max();
    }
    if (milliseconds < -kLimit) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(milliseconds);
}

double artInfoMillisecondsToSeconds(int64_t milliseconds) {
    return static_cast<double>(milliseconds) / kArtInfoMillisecondsPerSecond;
}

brelo::String artInfoLine(const char32_t* label, const brelo::String& value) {
    return brelo::String(U"  ") + label + value + U"\n";
}

brelo::String artInfoHashText(const Binary& hash) {
    static const char32_t kDigits[] = U"0123456789ABCDEF";
    brelo::String text;
    if (!hash.hasData()) {
        return text;
    }
    for (int32_t i = 0; i < hash.length; ++i) {
        text += kDigits[hash.data[i] >> 4];
        text += kDigits[hash.data[i] & 15];
    }
    return text;
}

}  // namespace

ArtInfoSubChunk::ArtInfoSubChunk() : Chunk(kChunkId) {}

ArtInfoSubChunk::ArtInfoSubChunk(const ArtInfoSubChunk& other) : Chunk(other), ArtInfoLink(other) {
    copyStoredFields(other);
    saveListener = other.saveListener;
}

ArtInfoSubChunk::~ArtInfoSubChunk() {
    if (linkedMetaInfo != nullptr && linkedMetaInfo->getArtInfoSubChunk() == this) {
        linkedMetaInfo->setArtInfoSubChunk(nullptr, false);
    }
}

std::unique_ptr<Chunk> ArtInfoSubChunk::clone() const {
    return std::make_unique<ArtInfoSubChunk>(*this);
}

void ArtInfoSubChunk::copyStoredFields(const ArtInfoSubChunk& other) {
    Version = other.Version;
    ArtName = other.ArtName;
    ArtDirection = other.ArtDirection;
    StartDate = other.StartDate;
    LastEditDate = other.LastEditDate;
    Width = other.Width;
    Height = other.Height;
    ArtistName = other.ArtistName;
    ThumbnailWidth = other.ThumbnailWidth;
    ThumbnailHeight = other.ThumbnailHeight;
    CanvasBackgroundType = other.CanvasBackgroundType;
    DownloadTime = other.DownloadTime;
    RestoreFlag = other.RestoreFlag;
    FileId = other.FileId;
    setHash(other.hash.data.get(), other.hash.length);
    syncEditedTime = other.syncEditedTime;
    CanvasPaperType = other.CanvasPaperType;
    ArtFlag = other.ArtFlag;
    artType = other.artType;
}

void ArtInfoSubChunk::copyFrom(const ArtInfoSubChunk* other) {
    if (other == nullptr || other == this) {
        return;
    }
    OperationTime = other->OperationTime;
    needsUndoCache = other->needsUndoCache;
    copyStoredFields(*other);
    saveListener = other->saveListener;
}

void ArtInfoSubChunk::setHash(const uint8_t* bytes, int32_t length) {
    hash = bytes != nullptr && length > 0 ? Binary::copyOf(bytes, length) : Binary();
}

bool ArtInfoSubChunk::isSameArtName(const ArtInfoSubChunk* a, const ArtInfoSubChunk* b) {
    return a != nullptr && b != nullptr && a->ArtName == b->ArtName;
}

void ArtInfoSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeString(ArtName);
    out.writeInt(ArtDirection);
    out.writeTime(StartDate);
    out.writeTime(LastEditDate);
    out.writeInt(Width);
    out.writeInt(Height);
    out.writeString(ArtistName);
    out.writeInt(ThumbnailWidth);
    out.writeInt(ThumbnailHeight);
    out.writeInt(CanvasBackgroundType);
    out.writeDouble(DownloadTime);
    out.writeInt(static_cast<int32_t>(RestoreFlag));
    out.writeLong(FileId);
    out.writeBinary(hash);
    out.writeLong(syncEditedTime);
    out.writeInt(CanvasPaperType);
    out.writeInt(static_cast<int32_t>(ArtFlag));
    out.writeByte(static_cast<uint8_t>(artType));
}

void ArtInfoSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readIntWithDefault(kDefaultVersion);
    ArtName = in.readStringWithDefault(brelo::String());
    ArtDirection = in.readIntWithDefault(0);
    StartDate = in.readDoubleWithDefault(0.0);
    LastEditDate = in.readDoubleWithDefault(0.0);
    Width = in.readIntWithDefault(0);
    Height = in.readIntWithDefault(0);
    ArtistName = in.readStringWithDefault(brelo::String());
    ThumbnailWidth = in.readIntWithDefault(0);
    ThumbnailHeight = in.readIntWithDefault(0);
    CanvasBackgroundType = MetaInfoChunk::normalizeCanvasBackgroundType(in.readIntWithDefault(kBackgroundTypeNotSet));
    DownloadTime = in.readDoubleWithDefault(0.0);
    RestoreFlag = static_cast<uint32_t>(in.readIntWithDefault(0));
    FileId = in.readLongWithDefault(0);
    hash = Binary();
    if (in.canRead(4)) {
        Binary stored = in.readBinary();
        // A length of 0 or below holds no hash.
        if (stored.hasData() && stored.length > 0) {
            hash = std::move(stored);
        }
    }
    syncEditedTime = in.readLongWithDefault(0);
    CanvasPaperType = in.readIntWithDefault(0);
    ArtFlag = static_cast<uint32_t>(in.readIntWithDefault(0));
    artType = static_cast<ArtType>(in.canRead(1) ? in.readByte() : 0);
}

void ArtInfoSubChunk::writeToDataStream(brelo::DataOutputStream& out) const {
    out.writeUTF(ArtName);
    out.writeInt(ArtDirection);
    out.writeLong(artInfoSecondsToMilliseconds(StartDate));
    out.writeLong(artInfoSecondsToMilliseconds(LastEditDate));
    out.writeInt(Width);
    out.writeInt(Height);
    out.writeUTF(ArtistName);
    out.writeInt(ThumbnailWidth);
    out.writeInt(ThumbnailHeight);
    out.writeLong(artInfoSecondsToMilliseconds(DownloadTime));
    out.writeInt(CanvasBackgroundType);
    out.writeInt(static_cast<int32_t>(RestoreFlag));
    out.writeInt(CanvasPaperType);
    out.writeInt(static_cast<int32_t>(ArtFlag));
    out.writeByte(static_cast<uint8_t>(artType));
}

void ArtInfoSubChunk::readFromDataStream(brelo::DataInputStream& in) {
    ArtName = in.readUTF();
    ArtDirection = in.readInt();
    StartDate = artInfoMillisecondsToSeconds(in.readLong());
    LastEditDate = artInfoMillisecondsToSeconds(in.readLong());
    Width = in.readInt();
    Height = in.readInt();
    ArtistName = in.readUTF();
    ThumbnailWidth = in.readInt();
    ThumbnailHeight = in.readInt();
    DownloadTime = artInfoMillisecondsToSeconds(in.readLong());
    CanvasBackgroundType = MetaInfoChunk::normalizeCanvasBackgroundType(in.readInt());
    RestoreFlag = static_cast<uint32_t>(in.readInt());
    CanvasPaperType = in.readInt();
    ArtFlag = static_cast<uint32_t>(in.readInt());
    artType = static_cast<ArtType>(static_cast<uint8_t>(in.readByte()));
}

void ArtInfoSubChunk::setMetaInfoChunk(MetaInfoChunk* metaInfo, bool link) {
    if (metaInfo == linkedMetaInfo) {
        return;
    }
    MetaInfoChunk* previous = linkedMetaInfo;
    linkedMetaInfo = metaInfo;
    // Whatever link says, a meta information left behind must not keep pointing here: it
    // would reach this record after its end, or this one would reach it after its end.
    if (previous != nullptr && previous->getArtInfoSubChunk() == this) {
        previous->setArtInfoSubChunk(nullptr, false);
    }
    if (!link || metaInfo == nullptr) {
        return;
    }
    ArtInfoLink* other = metaInfo->getArtInfoSubChunk();
    if (other == this) {
        return;
    }
    // The record that metaInfo leaves is told, for the same reason.
    if (other != nullptr && other->getMetaInfoChunk() == metaInfo) {
        other->setMetaInfoChunk(nullptr, false);
    }
    metaInfo->setArtInfoSubChunk(this, false);
}

void ArtInfoSubChunk::updateFromMetaInfoChunk() {
    if (linkedMetaInfo == nullptr) {
        return;
    }
    const MetaInfoChunk& source = *linkedMetaInfo;
    ArtName = source.ArtName;
    ArtDirection = source.ArtDirection;
    StartDate = source.StartDate;
    LastEditDate = source.LastEditDate;
    Width = source.Width;
    Height = source.Height;
    ArtistName = source.ArtistName;
    CanvasBackgroundType = MetaInfoChunk::normalizeCanvasBackgroundType(source.getCanvasBackground().type);
    CanvasPaperType = source.CanvasPaperType;
    ArtFlag = source.Flag;
    artType = source.artType;
}

void ArtInfoSubChunk::setArtName(const brelo::String& name, bool syncMetaInfo) {
    ArtName = name;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setArtName(name, false);
    }
}

void ArtInfoSubChunk::setArtistName(const brelo::String& name, bool syncMetaInfo) {
    ArtistName = name;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setArtistName(name, false);
    }
}

void ArtInfoSubChunk::setArtDirection(int32_t direction, bool syncMetaInfo) {
    ArtDirection = direction;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setArtDirection(direction, false);
    }
}

void ArtInfoSubChunk::setWidth(int32_t width, bool syncMetaInfo) {
    Width = width;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setWidth(width, false);
    }
}

void ArtInfoSubChunk::setHeight(int32_t height, bool syncMetaInfo) {
    Height = height;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setHeight(height, false);
    }
}

void ArtInfoSubChunk::setStartDate(double date, bool syncMetaInfo) {
    StartDate = date;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setStartDate(date, false);
    }
}

void ArtInfoSubChunk::setLastEditDate(double date, bool syncMetaInfo) {
    LastEditDate = date;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setLastEditDate(date, false);
    }
}

void ArtInfoSubChunk::setArtType(ArtType type, bool syncMetaInfo) {
    artType = type;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setArtType(type, false);
    }
}

void ArtInfoSubChunk::setCanvasPaperType(int32_t paperType, bool syncMetaInfo) {
    CanvasPaperType = paperType;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setCanvasPaperType(paperType, false);
    }
}

void ArtInfoSubChunk::setCanvasBackgroundType(int32_t backgroundType, bool syncMetaInfo) {
    CanvasBackgroundType = MetaInfoChunk::normalizeCanvasBackgroundType(backgroundType);
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setCanvasBackgroundType(CanvasBackgroundType, false);
    }
}

void ArtInfoSubChunk::setZoomingMode(int32_t mode, bool syncMetaInfo) {
    const uint32_t stored = std::min(static_cast<uint32_t>(mode), kLargestZoomingMode);
    ArtFlag = (ArtFlag & ~kArtFlagZoomingModeMask) | (stored << kArtFlagZoomingModeShift);
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->setZoomingMode(mode, false);
    }
}

void ArtInfoSubChunk::setArtFlag(uint32_t flag, bool syncMetaInfo) {
    ArtFlag = flag;
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        linkedMetaInfo->Flag = flag;
    }
}

void ArtInfoSubChunk::setIsLeadToRestoration(bool on, bool syncMetaInfo) {
    MetaInfoChunk::setFlagBits(static_cast<int32_t>(kArtFlagLeadToRestoration), on, ArtFlag);
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        MetaInfoChunk::setFlagBits(static_cast<int32_t>(kArtFlagLeadToRestoration), on, linkedMetaInfo->Flag);
    }
}

void ArtInfoSubChunk::setIsUploadFinished(bool on, bool syncMetaInfo) {
    MetaInfoChunk::setFlagBits(static_cast<int32_t>(kArtFlagUploadFinished), on, ArtFlag);
    if (syncMetaInfo && linkedMetaInfo != nullptr) {
        MetaInfoChunk::setFlagBits(static_cast<int32_t>(kArtFlagUploadFinished), on, linkedMetaInfo->Flag);
    }
}

int32_t ArtInfoSubChunk::getZoomingMode() const {
    const uint32_t mode = (ArtFlag & kArtFlagZoomingModeMask) >> kArtFlagZoomingModeShift;
    return static_cast<int32_t>(std::min(mode, kLargestZoomingMode));
}

void ArtInfoSubChunk::save(const brelo::File& folder) {
    if (saveListener != nullptr) {
        saveListener->onArtInfoSaveRequested(folder, *this);
    }
}

brelo::String ArtInfoSubChunk::toShortString() const {
    brelo::String text = brelo::String(U"Art Info Sub chunk(") + getChunkIdString() + U")\n";
    text += artInfoLine(U"Version:", brelo::String::fromInt(Version));
    text += artInfoLine(U"ArtName:", ArtName);
    return text;
}

brelo::String ArtInfoSubChunk::toString() const {
    using brelo::String;
    String text = toShortString();
    text += artInfoLine(U"ArtDirection:", String::fromInt(ArtDirection));
    text += artInfoLine(U"StartDate:", ChunkDump::formatDateTime(StartDate));
    text += artInfoLine(U"LastEditDate:", ChunkDump::formatDateTime(LastEditDate));
    text += artInfoLine(U"Width:", String::fromInt(Width));
    text += artInfoLine(U"Height:", String::fromInt(Height));
    text += artInfoLine(U"ArtistName:", ArtistName);
    text += artInfoLine(U"ThumbnailWidth:", String::fromInt(ThumbnailWidth));
    text += artInfoLine(U"ThumbnailHeight:", String::fromInt(ThumbnailHeight));
    text += artInfoLine(U"CanvasBackgroundType:", String::fromUInt(static_cast<uint32_t>(CanvasBackgroundType)));
    String restore = String::formatInt(static_cast<int32_t>(RestoreFlag), "%x");
    if (RestoreFlag != 0) {
        String names;
        if ((RestoreFlag & kRestoreFlagRestoringAutomatic) != 0) {
            names += U"RestoringAutomatic";
        }
        if ((RestoreFlag & kRestoreFlagRestoredMetaInfo) != 0) {
            if (!names.empty()) {
                names += U" ";
            }
            names += U"RestoredMetaInfo";
        }
        restore += U" (" + names + U")";
    }
    text += artInfoLine(U"Flag: 0x", restore);
    text += artInfoLine(U"CanvasPaperType:", String::fromInt(CanvasPaperType));
    text += artInfoLine(U"FileId:", String::fromInt64(FileId));
    text += artInfoLine(U"hash:", artInfoHashText(hash));
    text += artInfoLine(U"syncEditedTime:", String::fromInt64(syncEditedTime));
    text += U"  Flag:\n";
    text += U"    LastImageIncorrect:" + String::fromBool(getIsLastImageIncorrect()) + U"\n";
    text += U"    LeadToRestoration:" + String::fromBool(getIsLeadToRestoration()) + U"\n";
    text += U"    ZoomingMode:" + MetaInfoChunk::getZoomingModeString(getZoomingMode()) + U"\n";
    text += U"    UploadFinished:" + String::fromBool(getIsUploadFinished()) + U"\n";
    text += artInfoLine(U"ArtType:", getArtTypeString(artType));
    return text;
}

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/chunk/ArtInfoLink.h"
#include "veskpaint/chunk/ArtType.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"

namespace brelo {
class DataInputStream;
class DataOutputStream;
class File;
}  // namespace brelo

namespace veskpaint {

class ArtInfoSaveListener;
class FileInfoSubChunk;

// The gallery's summary of one artwork, known without opening its drawing file: name,
// direction, dates, sizes, background and paper, restoration and upload flags, kind, and
// what cloud synchronisation identifies it by. While the drawing is open it is linked both
// ways with the drawing's meta information, and the synchronised setters change both.
class ArtInfoSubChunk : public Chunk, public ArtInfoLink {
public:
    static constexpr int32_t kChunkId = 0x30000e04;
    static constexpr int32_t kDefaultVersion = 1;
    static constexpr int32_t kBackgroundTypeNotSet = -1;

    // Bits of RestoreFlag.
    static constexpr uint32_t kRestoreFlagRestoringAutomatic = 0x01;
    static constexpr uint32_t kRestoreFlagRestoredMetaInfo = 0x02;
    // The art file store drops an entry with this bit and no file id when it stores a
    // folder's list.
    static constexpr uint32_t kRestoreFlagDroppedWithoutFileId = 0x04;

    // Bits of ArtFlag, the same bits as the meta information's flag field.
    static constexpr uint32_t kArtFlagLastImageIncorrect = 0x01;
    static constexpr uint32_t kArtFlagLeadToRestoration = 0x02;
    static constexpr uint32_t kArtFlagZoomingModeMask = 0x0C;
    static constexpr int32_t kArtFlagZoomingModeShift = 2;
    static constexpr uint32_t kArtFlagUploadFinished = 0x40;
    static constexpr uint32_t kLargestZoomingMode = 2;

    ArtInfoSubChunk();
    // Copies every stored field, the hash bytes and the save listener; the copy is not
    // linked to any meta information.
    ArtInfoSubChunk(const ArtInfoSubChunk& other);
    ArtInfoSubChunk& operator=(const ArtInfoSubChunk& other) = delete;
    // Clears the back link of a meta information that still points here.
    ~ArtInfoSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Every field is optional: a body that ends early leaves the rest at their defaults.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    virtual int64_t getFileId() const { return FileId; }
    virtual void setFileId(int64_t fileId) { FileId = fileId; }
    // The bytes stay owned by the record; no data when there is no hash.
    virtual const Binary& getHash() const { return hash; }
    virtual int64_t getSyncEditedTime() const { return syncEditedTime; }
    virtual void setSyncEditedTime(int64_t time) { syncEditedTime = time; }
    // The unframed form: no version, file id, hash or sync time, times in whole
    // milliseconds; a short stream fails as the data stream fails.
    virtual void writeToDataStream(brelo::DataOutputStream& out) const;
    virtual void readFromDataStream(brelo::DataInputStream& in);

    // Every stored field, the base time and flag and the save listener; the meta
    // information link stays. Nothing happens for null.
    void copyFrom(const ArtInfoSubChunk* other);
    // False when either is null; otherwise whether both names are the same text.
    static bool isSameArtName(const ArtInfoSubChunk* a, const ArtInfoSubChunk* b);

    // Linking with the meta information of the same artwork.
    MetaInfoChunk* getMetaInfoChunk() const override { return linkedMetaInfo; }
    void setMetaInfoChunk(MetaInfoChunk* metaInfo, bool link) override;
    // Copies the mirrored values back from the linked meta information.
    void updateFromMetaInfoChunk();

    // Setters that also change the linked meta information when syncMetaInfo is true.
    void setArtName(const brelo::String& name, bool syncMetaInfo) override;
    void setArtistName(const brelo::String& name, bool syncMetaInfo) override;
    void setArtDirection(int32_t direction, bool syncMetaInfo) override;
    void setWidth(int32_t width, bool syncMetaInfo) override;
    void setHeight(int32_t height, bool syncMetaInfo) override;
    void setStartDate(double date, bool syncMetaInfo) override;
    void setLastEditDate(double date, bool syncMetaInfo) override;
    void setArtType(ArtType type, bool syncMetaInfo) override;
    void setCanvasPaperType(int32_t paperType, bool syncMetaInfo) override;
    // Stores 0, -256 or -1; any other type becomes -1.
    void setCanvasBackgroundType(int32_t backgroundType, bool syncMetaInfo) override;
    // Stores at most 2; the meta information gets the mode as given and clamps it itself.
    void setZoomingMode(int32_t mode, bool syncMetaInfo) override;
    void setArtFlag(uint32_t flag, bool syncMetaInfo) override;
    void setIsLeadToRestoration(bool on, bool syncMetaInfo);
    void setIsUploadFinished(bool on, bool syncMetaInfo);

    // Values the art file store sets when it registers an artwork.
    void setThumbnailWidth(int32_t width) { ThumbnailWidth = width; }
    void setThumbnailHeight(int32_t height) { ThumbnailHeight = height; }
    void setDownloadTime(double time) { DownloadTime = time; }
    void setRestoreFlag(uint32_t flag) { RestoreFlag = flag; }
    // Keeps a copy of the bytes.
    void setHash(const uint8_t* bytes, int32_t length);

    int32_t getVersion() const { return Version; }
    brelo::String getArtName() const override { return ArtName; }
    int32_t getArtDirection() const override { return ArtDirection; }
    double getStartDate() const override { return StartDate; }
    double getLastEditDate() const override { return LastEditDate; }
    int32_t getWidth() const override { return Width; }
    int32_t getHeight() const override { return Height; }
    brelo::String getArtistName() const override { return ArtistName; }
    int32_t getThumbnailWidth() const { return ThumbnailWidth; }
    int32_t getThumbnailHeight() const { return ThumbnailHeight; }
    int32_t getCanvasBackgroundType() const override { return CanvasBackgroundType; }
    bool getIsCanvasBackgroundTypeSet() const { return CanvasBackgroundType != kBackgroundTypeNotSet; }
    double getDownloadTime() const { return DownloadTime; }
    uint32_t getRestoreFlag() const { return RestoreFlag; }
    int32_t getCanvasPaperType() const override { return CanvasPaperType; }
    uint32_t getArtFlag() const override { return ArtFlag; }
    // 0 to 2; both zooming bits set read as 2.
    int32_t getZoomingMode() const;
    bool getIsLastImageIncorrect() const { return (ArtFlag & kArtFlagLastImageIncorrect) != 0; }
    bool getIsLeadToRestoration() const { return (ArtFlag & kArtFlagLeadToRestoration) != 0; }
    bool getIsUploadFinished() const { return (ArtFlag & kArtFlagUploadFinished) != 0; }
    ArtType getArtType() const override { return artType; }
    bool getIsBrushPatternArt() const { return isBrushPatternArtType(artType); }

    void setArtInfoSaveListener(ArtInfoSaveListener* listener) { saveListener = listener; }
    ArtInfoSaveListener* getArtInfoSaveListener() const { return saveListener; }
    // Asks the save listener to store this record in the file list of folder; nothing
    // without a listener.
    void save(const brelo::File& folder);

    // The gallery's in-memory state of the entry: its position in the folder's list (-1: not
    // numbered), its selection, and the list entry that holds it. Copies start without them.
    int32_t getListIndex() const { return listIndex; }
    void setListIndex(int32_t index) { listIndex = index; }
    bool getIsSelected() const { return isSelected; }
    void setIsSelected(bool selected) { isSelected = selected; }
    std::weak_ptr<FileInfoSubChunk> getParentFileInfo() const { return parentFileInfo; }
    void setParentFileInfo(std::weak_ptr<FileInfoSubChunk> parent) { parentFileInfo = std::move(parent); }

private:
    void copyStoredFields(const ArtInfoSubChunk& other);

    int32_t Version = kDefaultVersion;
    brelo::String ArtName;
    int32_t ArtDirection = 0;
    double StartDate = 0.0;
    double LastEditDate = 0.0;
    int32_t Width = 0;
    int32_t Height = 0;
    brelo::String ArtistName;
    int32_t ThumbnailWidth = 0;
    int32_t ThumbnailHeight = 0;
    int32_t CanvasBackgroundType = kBackgroundTypeNotSet;
    double DownloadTime = 0.0;
    uint32_t RestoreFlag = 0;
    int64_t FileId = 0;
    // SHA-256 of the drawing file.
    Binary hash;
    int64_t syncEditedTime = 0;
    int32_t CanvasPaperType = 0;
    uint32_t ArtFlag = 0;
    ArtType artType = ArtType::Illustration;

    MetaInfoChunk* linkedMetaInfo = nullptr;
    ArtInfoSaveListener* saveListener = nullptr;
    int32_t listIndex = -1;
    bool isSelected = false;
    std::weak_ptr<FileInfoSubChunk> parentFileInfo;
};

}  // namespace veskpaint

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/ArtType.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/ChunkReadStopPositionType.h"
#include "veskpaint/vectorfile/PaintVectorFileFixType.h"
#include "veskpaint/vectorfile/VectorFile.h"

namespace brelo {
class File;
class Lock;
}  // namespace brelo

namespace veskpaint {

class ArtInfoSubChunk;
class ArtFileLocator;
class ImageChunk;
class MetaInfoChunk;
class PaintVectorFileEndEditHandler;
class PaintVectorFileEventListener;
class StartEditChunk;
class VectorInfoChunk;

// The drawing file of an artwork: a chunk file in a fixed order. First the canvas
// creation, then each edit session (start, the edit records, end), then the trailing
// chunks that describe the state after the last session: vector information and final
// image of each layer, the composed canvas image and last the meta information. While an
// edit session is open the trailing chunks are cut off and the meta information lives in
// a side file of the editing directory, so a crash never leaves stale trailing chunks.
class PaintVectorFile : public VectorFile {
public:
    // State codes of open.
    static constexpr int32_t kStateOk = 0;
    static constexpr int32_t kStateLastChunkDamaged = 11;
    static constexpr int32_t kStateLastChunkNotMetaInfo = 12;

    static constexpr uint64_t kInvalidTrailingChunk = 0x2001001200000000ULL;

    // Ids of the edit records whose stay at the end of a file depends on their content.
    static constexpr int32_t kDrawChunkId = 0x02000300;
    static constexpr int32_t kQuickSliderChunkId = 0x02000600;
    static constexpr int32_t kDrawSpecialChunkId = 0x02000c00;
    static constexpr int32_t kChangeLayerChunkId = 0x03000500;
    static constexpr int32_t kManageShapeChunkId = 0x04000f00;
    static constexpr int32_t kShowBrushChunkId = 0x03000100;
    static constexpr int32_t kShowFloodFillChunkId = 0x03000200;
    static constexpr int32_t kShowColorChunkId = 0x03000300;
    static constexpr int32_t kShowLayerChunkId = 0x03000400;

    static constexpr int32_t kImageTypeLastComplete = 0;
    static constexpr int32_t kImageTypeLayer = 1;

    PaintVectorFile(ArtFileLocator* artTool, const brelo::File& artListDirectory, const brelo::String& path,
                    std::shared_ptr<ArtInfoSubChunk> artInfo, PaintVectorFileFixType fixType,
                    PaintVectorFileEventListener* eventListener);
    PaintVectorFile(ArtFileLocator* artTool, const brelo::String& path, PaintVectorFileEventListener* eventListener);
    ~PaintVectorFile() override;

    // The rules of the damage cut (see PaintVectorFileTail.cpp).
    bool canKeepFormerChunks(bool simpleCheck, int32_t chunkId, int32_t trackedChunkId, int64_t chunkEnd) override;
    bool isLatterChunksNeedTruncated(bool simpleCheck, int32_t chunkId, int64_t chunkEnd, int32_t* trackedChunkId) override;
    void close() override;
    void addChunk(Chunk* chunk, bool writeNow) override;
    using VectorFile::open;
    // Opens and checks the file; a damaged file is cut, reported or repaired by fixType.
    void open(const brelo::String& path, PaintVectorFileFixType fixType);

    void createCanvas(double time, int32_t formatVersion, int32_t width, int32_t height, const brelo::String& artId,
                      const brelo::String& artName, const brelo::String& artistName, int32_t needVersionForEdit,
                      int32_t needVersionForPlay, ArtType artType, std::unique_ptr<AnimationSettingsSubChunk> animationSettings,
                      std::unique_ptr<BrushParameterSubChunk> brushParameters);

    // Edit sessions.
    void startEdit(StartEditChunk* chunk, bool keepTrailingChunks, bool setStartTime);
    // Appends the end of the session and returns its length in seconds; 0 outside one.
    double endEdit(double time);
    void finishEdit(double time);
    void finishEditWithHandler(PaintVectorFileEndEditHandler* handler, double time);
    void replaceTrailingChunksWithHandler(PaintVectorFileEndEditHandler* handler, double time);
    void addTrailingChunks(double time);
    void addTrailingChunksFromHandler(PaintVectorFileEndEditHandler* handler, double time);
    void clearTrailingChunks();
    bool getIsEditing() const { return editing.load(); }
    // Drops the edit session without writing anything.
    void clearEditingFlag() { editing.store(false); }

    // Meta information.
    void saveMetaInfo(MetaInfoChunk* chunk);
    void truncateNowPositionAndSaveMetaInfo();
    void addMetaInfo();
    void addOrUpdateMetaInfo();
    void setMetaInfoChunk(std::unique_ptr<MetaInfoChunk> metaInfo);
    void setArtInformation(std::shared_ptr<ArtInfoSubChunk> artInfo);
    void linkArtInformation();
    void raiseFormatVersions();
    // Names the meta information after this file and gives it an art id when it has none
    // (the canvas creation's, else a new one); true when either changed.
    bool fixArtNameAndArtIdInMetaInfo(MetaInfoChunk& meta);
    MetaInfoChunk* getMetaInfoChunk() const { return metaInfo.get(); }
    std::shared_ptr<ArtInfoSubChunk> getArtInformation() const { return artInformation; }
    void setMetaSideFileDisabled(bool disabled) { metaSideFileDisabled = disabled; }

    brelo::String getArtId() const;
    brelo::String getArtName() const;
    int32_t getFormatVersion() const;
    int32_t getWidth() const;
    int32_t getHeight() const;
    int32_t getArtDirection() const;
    double getLastEditDate() const;
    brelo::String getFileBaseName() const;
    void setArtName(const brelo::String& name);
    void setLastEditDate(double date);
    void setMovieType(int32_t type);
    void setColorModeType(int32_t type);

    // Tail rules and scans (see PaintVectorFileTail.cpp); each leaves the position where it
    // found it unless said otherwise.
    bool isPrefixZef();
    bool isNeedComposingImplicitly(int32_t chunkId, int64_t position);
    // Leaves the position at the end of the file.
    bool seekTrailingChunks();
    bool isTrailingChunksComplete();
    ImageChunk* getCompleteImageChunk();
    void clearCompleteImage();
    bool readCompleteImageChunk(brelo::OutputStream* imageOut);
    std::unique_ptr<Chunk> findChunkFromTop(int32_t chunkId, ChunkReadStopPositionType stopType);

    brelo::LockScope lockFile();
    static bool isSmoothZoomingByDefault(int32_t width, int32_t height);
    // The meta information's total time: whole seconds in 32 bits. A damaged session end
    // can hold any double, which must not reach the conversion unchecked.
    static int64_t toWholeSeconds(double seconds);
    brelo::String getEditingDirectoryPath() const;
    brelo::String getImportUndoTemporaryFilePath() const;
    // The meta information kept beside the drawing during an edit session.
    brelo::String getMetaInfoSideFilePath() const;
    void removeEditingDirectory();
    void notifyProgress(float ratio, bool animated);
    void notifyFixDamageState(bool fixing);
    ArtFileLocator* getArtTool() const { return artTool; }
    int32_t getStateCode() const { return stateCode; }
    void setStateCode(int32_t code) { stateCode = code; }
    void setReopenAfterRepair(bool value) { reopenAfterRepair = value; }
    bool getReopenAfterRepair() const { return reopenAfterRepair; }
    // One of the display record ids, made before the next append; 0 for none.
    void setPendingDisplayChunkType(int32_t type) { pendingDisplayChunkType = type; }
    double getTotalEditTime() const { return totalEditTime; }
    // The repair's side of the file: its log lines, its outcome flags and the art list folder.
    void logRepair(const char* operation, const brelo::String& text) { logAs(operation, text); }
    void appendRepairLogLine(const brelo::String& line) { appendHistoryLog(line); }
    const brelo::File* getArtListDirectory() const { return artListDirectory.get(); }
    bool getIsFixed() const { return isFixed; }
    // A repair rebuilt the file: it is no longer damaged.
    void markFixed() {
        isFixed = true;
        lastChunkDamaged = false;
    }
    const brelo::String& getDeviceName() const { return deviceName; }

private:
    void initializeFields(ArtFileLocator* tool, const brelo::File* directory, std::shared_ptr<ArtInfoSubChunk> artInfo,
                          PaintVectorFileEventListener* listener);
    void openChecked(const brelo::String& path, PaintVectorFileFixType fixType);
    void logOpen(const brelo::String& text);
    void logAs(const char* operation, const brelo::String& text);
    void addPendingDisplayChunk(Chunk* adding, bool writeNow);
    void requireEditingServices(const char32_t* artToolMessage) const;
    void writeMetaInfoSideFile(MetaInfoChunk* chunk);
    // The total of the last session end, read from the end of the file.
    void readTotalEditTime();
    // Keeps a chunk of the tail that startEdit cuts; false for the chunk that ends the tail.
    bool takeTrailingChunk(std::unique_ptr<Chunk>& last, bool keep);
    void appendMetaInfoWithTotal(double time);

    ArtFileLocator* artTool = nullptr;
    std::unique_ptr<brelo::File> artListDirectory;
    std::vector<std::unique_ptr<VectorInfoChunk>> trailingVectorInfo;
    std::vector<std::unique_ptr<ImageChunk>> trailingLayerImages;
    std::unique_ptr<ImageChunk> completeImage;
    std::unique_ptr<MetaInfoChunk> metaInfo;
    std::shared_ptr<ArtInfoSubChunk> artInformation;
    std::atomic<bool> editing{false};
    brelo::String deviceName;
    double editStartTime = 0.0;
    double totalEditTime = 0.0;
    int32_t pendingDisplayChunkType = 0;
    bool completeImageTaken = false;
    bool trailingLayerImagesTaken = false;
    bool trailingVectorInfoTaken = false;
    bool totalEditTimeKnown = false;
    bool deviceNameTaken = false;
    bool reopenAfterRepair = false;
    bool isFixed = false;
    int32_t stateCode = kStateOk;
    std::unique_ptr<brelo::Lock> fileLock;
    std::unique_ptr<PaintVectorFileEventListener> eventListener;
    bool metaSideFileDisabled = false;
};

}  // namespace veskpaint

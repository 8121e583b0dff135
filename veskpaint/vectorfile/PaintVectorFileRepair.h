#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/vectorfile/PaintVectorFileRepairer.h"

namespace veskpaint {

class Chunk;
class PaintVectorFile;
class PaintVectorFileFixer;
class UndoCacheFile;
class StartEditChunk;

// What the edit history of a damaged file says about its last session, read before the
// undo caches are tried and handed to them.
struct PaintVectorFileHistory {
    std::unique_ptr<StartEditChunk> firstStartEditChunk;
    std::unique_ptr<StartEditChunk> lastStartEditChunk;
    bool isEdited = false;
    double startTime = 0.0;
    double endTime = 0.0;
    double lastTotalTimeTemp = 0.0;
    bool endTimeFromEndEdit = false;
    bool playAllUndoCache = false;

    int8_t firstDeviceDirection = -1;
    int8_t storedFirstDeviceDirection = -1;
    int8_t autoAddLayerDeviceDirection = -1;
    // The direction the last resort draws its image in, before the single-session rule
    // forgets it.
    int8_t lastResortDeviceDirection = -1;
    int32_t firstStartArtDirection = 0;
    int32_t openingRotation = 0;
    bool hasOpeningRotation = false;
    int32_t lastEditAppVersionType = 0;
    double lastChunkOperationTime = 0.0;
    double lastEditDate = 0.0;
    bool foundChunkAtLastEditDate = false;

    PaintVectorFileHistory();
    ~PaintVectorFileHistory();
};

// The automatic repair of a damaged drawing file: it makes sure a meta information exists,
// refuses what this build cannot edit, reads the edit history, tries the undo caches left
// beside the file and, when none helps, cuts the file back to its last edit and gives it
// a white last image. Every step writes a line to the file's repair log and sets its
// result code before it starts, so a failure leaves the code of the step that failed.
class PaintVectorFileRepair : public PaintVectorFileRepairer {
public:
    // Result codes of the repair.
    static constexpr int32_t kCodeEmpty = 0;
    static constexpr int32_t kCodeHistoryException = 10;
    static constexpr int32_t kCodeFixedWithoutUndoCache = 59;
    static constexpr int32_t kCodeNoMetaInfo = 101;
    static constexpr int32_t kCodeOverSize = 102;
    static constexpr int32_t kCodeNeedsNewerVersion = 103;
    static constexpr int32_t kCodeUndoCacheStage = 104;
    static constexpr int32_t kCodeUndoCacheVersion1 = 105;
    static constexpr int32_t kCodeUndoCacheVersion1Failed = 106;
    static constexpr int32_t kCodeUndoCacheVersion2 = 107;
    static constexpr int32_t kCodeUndoCacheVersion3 = 109;
    static constexpr int32_t kCodeLastImage = 112;
    static constexpr int32_t kCodeUndoCacheVersion4 = 113;
    static constexpr int32_t kCodeNoChunkAtLastEditDate = 115;
    static constexpr int32_t kCodeUndoCacheVersion5 = 116;
    static constexpr int32_t kCodeFixerFailed = 117;
    static constexpr int32_t kCodeCrashedBefore = 118;

    static constexpr int32_t kFixTypeMetaInfoOnly = 4;

    void startFixDamage(PaintVectorFile& file, PaintVectorFileFixType fixType) override;
    void fixDamage(PaintVectorFile& file, int32_t fixType);

    // Whether the art store sends the log of this outcome to the service.
    static bool isReportedResultCode(int32_t code);
    // Brings the meta information's total time in line with the history and appends the
    // end of the interrupted session where one is missing.
    static void fixTotalTime(PaintVectorFile& file, PaintVectorFileHistory& history, double lastTotalTime);
    // Appends the composed canvas image as the file's last complete image.
    static void fixLastCompleteImageChunk(PaintVectorFile& file, const PaintVectorFileHistory& history, int32_t width,
                                          int32_t height, const uint8_t* pixels);

    // Reads the edit history of the file into history and cuts the trailing state chunks;
    // false when it ended the repair itself. Needs the file's meta information.
    bool analyseHistory(PaintVectorFile& file, PaintVectorFileHistory& history);

protected:
    // One undo cache of the given version (5 to 1); true when it repaired the file. Versions
    // 5 and 4 open and mend the cache here and hand the file to their worker; the older
    // caches are rebuilt by the older repairs, which override this.
    virtual bool fixDamageWithUndoCache(PaintVectorFile& file, int32_t fixType, int32_t version, const brelo::String& artName,
                                        PaintVectorFileHistory& history);
    // The worker of version 5.
    virtual std::unique_ptr<PaintVectorFileFixer> createFixer(PaintVectorFile& file, UndoCacheFile& undoCache, int32_t fixType,
                                                              const PaintVectorFileHistory& history);
    // The worker of version 4; it sets the result code and the file's flags itself. Not part
    // of this build: no version-4 cache repairs a file.
    virtual bool fixDamageWithUndoCacheVersion4(PaintVectorFile& file, UndoCacheFile& undoCache, const brelo::String& artName,
                                                PaintVectorFileHistory& history);

private:
    void fixWithoutUndoCache(PaintVectorFile& file, PaintVectorFileHistory& history);
    void restoreMetaInfo(PaintVectorFile& file, PaintVectorFileHistory& history);
};

}  // namespace veskpaint

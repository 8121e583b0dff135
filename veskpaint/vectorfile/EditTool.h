#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/thread/ThreadObject.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/vectorfile/AddChunkListener.h"
#include "veskpaint/vectorfile/EndEditMark.h"
#include "veskpaint/vectorfile/IOThreadData.h"
#include "veskpaint/vectorfile/IOThreadTaskEventListener.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace brelo {
class DataInputStream;
class DataOutputStream;
class Exception;
}  // namespace brelo

namespace veskpaint {

class ArtInfoSubChunk;
class ChangeLayerChunk;
class EditToolCanvas;
class EditToolListener;
class IOThread;
class Layer;
class LayerManager;
class LayerUndoBackupSource;
class ManageLayerChunk;
class MetaInfoChunk;
class PaintVectorFile;
class PaintVectorFileEndEditHandler;
class StartEditChunk;
class VectorFile;

// The recorder of an open artwork's history, one per editing screen. Each finished operation
// arrives as a record: the layers it changes go to the undo cache first, then a copy of the
// record goes to the IO thread, which appends it to the drawing file in the background. Undo
// and redo run on the main thread from the values the records carry and the undo cache's
// images; nothing is replayed.
class EditTool : public AddChunkListener,
                 public IOThreadTaskEventListener,
                 public UndoLimitListener,
                 public brelo::ThreadObject,
                 public brelo::TaskObject {
public:
    static constexpr int kJobStartEdit = 1536;
    static constexpr int kJobEndEdit = 1537;
    static constexpr int kJobMemoryWarning = 1538;
    static constexpr int kJobUndoWait = 1540;
    static constexpr int kJobRedoWait = 1541;

    static constexpr int kTaskLowStorage = 100;
    static constexpr int kTaskIOError = 120;
    static constexpr int kTaskUpdateUndoButton = 122;
    static constexpr int kTaskUpdateRedoButton = 123;

    // undoRedoState
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateCancellingTemporary = 1;
    static constexpr int32_t kStateUndoingTemporaryForRedo = 2;
    static constexpr int32_t kStateSavingTemporary = 3;
    static constexpr int32_t kStateTemporaryPending = 4;

    // More queued IO tasks than this after a layer edit make the user wait for the disk.
    static constexpr int64_t kMemoryWaitTaskCount = 40;
    static constexpr int64_t kStorageReserve = 104857600;
    static constexpr int64_t kStartUndoCacheSizeLimit = 1073741824;
    static constexpr uint64_t kStateCode = 0x0001000200000000ULL;
    static constexpr uint64_t kBadDataCode = 0x0001000100000000ULL;
    static constexpr uint64_t kChunkReadError = 0xce00000100000000ULL;
    static constexpr double kNoTime = std::numeric_limits<double>::lowest();

    explicit EditTool(EditToolCanvas* canvas);
    EditTool(const EditTool&) = delete;
    EditTool& operator=(const EditTool&) = delete;
    ~EditTool() override;

    // Session files: the drawing file (not owned), the undo cache, the redo file and the staged
    // undo file of a temporary edit (owned). Call before the session starts.
    void attachEditFiles(PaintVectorFile* drawing, std::unique_ptr<UndoCacheFile> undoCache, std::unique_ptr<VectorFile> redo,
                         std::unique_ptr<VectorFile> impUndo);
    // The start of the edit session (the start job's body, on the calling thread): checks the
    // drawing file's tail, opens its edit session, records the start (a boundary no undo
    // passes) and starts the IO thread. With resume, a session secured earlier goes on: no new
    // start is recorded and the redo file is kept.
    void startEditSession(double time, bool resume);
    // The meta information side file, the undo cache and the redo file are all on disk.
    bool getIsEditingStateSaved() const;
    // Writes the session's end into the drawing file. keepSessionOpen (the process goes to the
    // background): only the end record; the edit files stay for a resume. Otherwise the
    // trailing images from the handler follow (none without one) and the edit files go.
    void closeEditSession(bool keepSessionOpen, PaintVectorFileEndEditHandler* handler, double time);
    // The end of editing on the calling thread, after a failure or when the screen goes: the
    // IO thread stops, the session's files are kept, and with closeFiles the editing
    // directory goes once the drawing file holds its trailing chunks.
    void endEditing(bool closeFiles);
    void closeEditFiles();
    void stopIOThread();
    bool getIsEditSessionEnded() const { return editSessionEnded; }
    bool isDrawingOpen() const { return paintVectorFile != nullptr; }
    PaintVectorFile* getPaintVectorFile() const { return paintVectorFile; }
    IOThread* getIOThread() const { return ioThread.get(); }
    UndoCacheFile* getUndoCacheFile() const { return undoCacheFile.get(); }
    VectorFile* getRedoFile() const { return redoFile.get(); }
    VectorFile* getImpUndoFile() const { return impUndoFile.get(); }
    StartEditChunk* getStartEditChunk() const { return startEditChunk.get(); }
    MetaInfoChunk* getMetaInfoChunk() const;
    void setBackupSource(LayerUndoBackupSource* source) { backupSource = source; }

    void addEditToolListener(brelo::Weak<EditToolListener> listener);
    void removeEditToolListener(const brelo::Weak<EditToolListener>& listener);

    // Recording (main thread). The caller keeps the chunk.
    void addChunkToPaintVectorFile(Chunk* chunk);
    void addIOThreadTask(IOThreadData&& task);
    void onChunkAdding(Chunk*, bool) override {}
    void onChunkAdded(Chunk* chunk, bool writeNow) override;
    void onIOThreadTaskEnd(int tag) override;
    void onIOThreadTaskError(IOThreadData* task, brelo::Exception* error) override;
    void setRecordingSuspended(bool value) { recordingSuspended = value; }
    bool getIsRecordingSuspended() const { return recordingSuspended; }

    // Temporary edits: the commit of the drawing layer stays undoable as one step of its own
    // until the next undoable edit confirms it.
    void beginTemporaryEdit(bool keepInUndoCache);
    void setTemporaryEditId(int32_t id) { temporaryEditId = id; }
    int32_t getTemporaryEditId() const { return temporaryEditId; }
    int32_t confirmTemporaryEdit();
    void cancelTemporaryEdit(int32_t id);
    int32_t getUndoRedoState() const { return undoRedoState.load(); }

    // The drawing layer's commit into the current layer. With finishing and record, inside an
    // edit session, the commit becomes the temporary edit editId (committed: kept in the undo
    // cache at once); without them it is only composed.
    void commitDrawingLayer(const brelo::Rectangle* area, bool composeFlag, bool resetAfter, bool finishing, bool record,
                            bool committed, int32_t editId);
    void finishDrawingLayer(bool committed, int32_t editId);
    // The end of a stroke: composed, not recorded here (the brush tool records its own).
    void composeStroke(const brelo::Rectangle* area, bool composeFlag, bool resetAfter);
    void endDrawingWithoutRecord(bool composeFlag);
    // Settles a drawing in progress before an operation that needs the canvas as it stands;
    // the word's high bits say how (see the finishing bits below). Answers non-zero when the
    // history is closed, so that callers know nothing was settled.
    uint32_t finishCurrentDrawing(uint32_t word);
    uint32_t getFinishingFlags() const { return finishingFlags; }
    static constexpr uint32_t kFinishDecideFromDrawingLayer = 0x00800000u;
    static constexpr uint32_t kFinishCommitted = 0x01000000u;
    static constexpr uint32_t kFinishTemporary = 0x02000000u;
    static constexpr uint32_t kFinishFigureFirst = 0x04000000u;
    bool getIsDirtyRectangleEmpty() const { return dirtyRectangle.state == brelo::Rectangle::kStateEmpty; }

    // Undo and redo.
    bool canUndo() const;
    bool canRedo() const;
    void requestUndo(bool showMessage, bool force);
    void requestRedo(bool showMessage);
    void undo(bool showMessage);
    void redo(bool showMessage);
    void clearRedoFile(bool afterNewEdit);
    void setUndoLimitTime(double time) override;
    bool isUndoRedoIdle() const override;
    double getUndoTime() const { return undoTime; }
    double getUndoLimitTime() const { return undoLimitTime; }
    const std::vector<EndEditMark>& getEndEditMarks() const { return endEditMarks; }
    bool getIsDrawingLayerStale() const { return !recordingSuspended && drawingLayerStale; }
    void cancelUndoRedoJobs();
    void waitForIOThread();
    void waitForIOThreadMemory();
    void truncateUndoCacheFrom(double time);
    static void writeEndEditMark(const EndEditMark& mark, VectorFile* file, bool writeNow);

    // Saving layers for undo (main thread).
    void saveLayerToUndoCache(Chunk* chunk);
    void saveLayerToUndoCache(Chunk* chunk, bool saveCompactionBases, const brelo::Rectangle& area);
    void checkChangedLayers(Chunk* chunk, std::vector<int32_t>* appearing, std::vector<int32_t>* changed,
                            std::vector<int32_t>* disappearing, bool swapSides);
    void saveLayerToUndoCacheBoundingBoxParameter(Layer* layer, const brelo::Rectangle& area, UndoImageType imageType,
                                                  UndoShapeType shapeType, double time, int32_t flags,
                                                  const std::vector<float>& parameters);
    void saveWholeLayerToUndoCache(Layer* layer, UndoImageType imageType, UndoShapeType shapeType, double time, int32_t flags);
    void saveTransparentLayerCompactionBase(Layer* layer, double time);
    static int32_t getUndoImageTypeForLayer(int32_t imageType, const Layer* layer);
    static int32_t getUndoShapeTypeForLayer(int32_t shapeType, const Layer* layer, bool noShape, bool force);
    static int32_t getUndoImageTypeGroup(int32_t imageType);
    static bool isImageTypeUsedByUndo(int32_t imageType);
    // The space an edit session keeps free: at least 100 MiB, else a tenth of the canvas for
    // each layer and two more, plus 100 MiB.
    static int64_t getNeededStorageBytes(int32_t width, int32_t height, int32_t layerCount);
    // The undo cache may use what the storage has free beyond the session's need and a reserve,
    // at most the requested bytes; half of it triggers compaction. A negative result keeps the
    // limit as it was.
    void setUndoCacheSizeLimit(int64_t requested);
    int64_t getUndoCacheSizeLimit() const { return undoCacheSizeLimit; }
    // Pixel reads that went to the GPU for undo records; all-clear layers cost none.
    int64_t getPixelReadCount() const { return pixelReadCount; }

    // Interface-state records and other services between edits.
    void recordToolChange(int32_t oldTool, int32_t newTool, int32_t value);
    // Queues a rewrite of the meta information; false outside an edit session.
    bool saveMetaInfo();
    void uniteDirtyRectangle(const brelo::Rectangle& area);
    const brelo::Rectangle& getDirtyRectangle() const { return dirtyRectangle; }
    // The editing state that a restart reads back: the art directory and the art information.
    static void saveEditState(brelo::DataOutputStream* out, const brelo::String& artDirectory, const ArtInfoSubChunk* artInfo);
    static void readEditingState(brelo::DataInputStream* in, brelo::String* artDirectory,
                                 std::shared_ptr<ArtInfoSubChunk>* artInformation);

    // The work of each record kind in a step.
    void undoChunk(Chunk* chunk);
    void redoChunk(Chunk* chunk);
    void undoRedoChangeLayer(const ChangeLayerChunk* chunk, bool isUndo);
    void undoRedoManageLayer(const ManageLayerChunk* chunk, bool isUndo);

    void* onThread(int threadId, void* parameter) override;
    void onThreadFinished(int threadId, void* result) override;
    void runTask(int what, void* parameter) override;

private:
    struct TaskParameter;
    LayerManager* getLayerManager() const;
    int32_t getViewType() const;
    void notifyListeners(const std::function<void(EditToolListener*)>& call);
    void flushEndEditMarks(Chunk* chunk);
    void updateUndoButton();
    void updateRedoButton();
    void updateUndoRedoButtons();
    bool isRedoFileEmpty() const;
    void postTask(int what, std::unique_ptr<TaskParameter> parameter);
    void checkStorage();
    void showStepMessage(const char32_t* key, Chunk* chunk);
    static bool isTemporaryKindChange(const Chunk* chunk);
    static bool isLinkedChange(const Chunk* chunk);

    // The pre-edit pixels of the area from the layer's own backup; null without one.
    static std::unique_ptr<brelo::PlainImageInner<true>> takeLayerBackupArea(Layer* layer, const brelo::Rectangle& area,
                                                                             bool* wasAllClear);
    void restoreLayersForUndo(Chunk* undone);
    void restoreLayersForRedo(Chunk* redone);
    void restoreFromRecord(Layer* layer, const UndoCacheChunk& record, const brelo::PlainImageInner<true>* image, bool isUndo);
    Layer* layerForRecord(const UndoCacheChunk& record);

    double findLastUndoableTime();
    void loadMetaInfoSideFile();
    void rebuildLayerOrder(const std::vector<int32_t>& order);
    void selectCurrentLayerByNumber(int32_t number);

    EditToolCanvas* canvas = nullptr;
    LayerUndoBackupSource* backupSource = nullptr;
    PaintVectorFile* paintVectorFile = nullptr;
    std::unique_ptr<IOThread> ioThread;
    std::atomic<bool> waitingForIOMemory{false};
    std::vector<brelo::Weak<EditToolListener>> listeners;
    std::unique_ptr<StartEditChunk> startEditChunk;
    std::unique_ptr<VectorFile> redoFile;
    std::unique_ptr<UndoCacheFile> undoCacheFile;
    std::unique_ptr<VectorFile> impUndoFile;
    std::vector<EndEditMark> endEditMarks;
    double undoTime = kNoTime;
    double undoLimitTime = kNoTime;
    bool editSessionEnded = false;
    std::atomic<bool> lowStorageWarned{false};
    std::atomic<int32_t> undoRedoState{kStateIdle};
    brelo::Rectangle dirtyRectangle;
    bool drawingLayerStale = false;
    bool undoButtonsWereDisabled = false;
    bool undoButtonsEnabled = false;
    bool keepTemporaryInUndoCache = false;
    int32_t temporaryEditId = 0;
    uint32_t finishingFlags = 0;
    std::atomic<int32_t> layerCount{-1};
    std::atomic<int32_t> canvasWidth{0};
    std::atomic<int32_t> canvasHeight{0};
    std::atomic<int32_t> memoryWaitProgress{0};
    bool recordingSuspended = false;
    int64_t pixelReadCount = 0;
    int64_t undoCacheSizeLimit = 0;
    // Parameters of posted main-thread tasks not yet run: freed with the tool when their
    // tasks are withdrawn.
    std::mutex pendingParametersMutex;
    std::vector<TaskParameter*> pendingParameters;
};

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "brelo/geometry/Rectangle.h"
#include "brelo/image/PlainImageInner.h"
#include "veskpaint/brush/StrokeRecordListener.h"
#include "veskpaint/canvas/CanvasEditRecorder.h"
#include "veskpaint/vectorfile/EditToolCanvas.h"
#include "veskpaint/vectorfile/LayerUndoBackupSource.h"

namespace brelo {
class Framebuffer;
}  // namespace brelo

namespace veskpaint {

class CanvasView;
class Chunk;
class EditTool;
class Layer;

// The editing screen's side of the edit history: it hands the screen's records and the brush
// tools' finished strokes to the edit tool, answers what the edit tool asks of the screen and
// keeps the pixels a layer had before a stroke, so that undo can put them back. Main thread.
class CanvasEditHistory : public CanvasEditRecorder,
                          public EditToolCanvas,
                          public StrokeRecordListener,
                          public LayerUndoBackupSource {
public:
    explicit CanvasEditHistory(CanvasView* view);
    ~CanvasEditHistory() override;
    CanvasEditHistory(const CanvasEditHistory&) = delete;
    CanvasEditHistory& operator=(const CanvasEditHistory&) = delete;

    // The edit tool the records go to (not owned); it takes this object as its backup source.
    void setEditTool(EditTool* tool);
    EditTool* getEditTool() const { return editTool; }

    // A stroke is about to change the layer: its pixels as they are now are kept, on the GPU,
    // until the stroke's record takes the part the stroke changed or a cancel puts them back.
    // Needs the GL context current.
    void beginLayerStroke(Layer* layer);
    // The stroke changed this area of its layer (canvas pixels); areas unite until the record.
    void addStrokeArea(const brelo::Rectangle& area);
    // A stroke that ends without a record (cancelled, or drawn while nothing records).
    void dropLayerStroke();
    // A cancelled stroke: its layer gets back the pixels it had before the stroke, which
    // nothing else would take away again.
    void restoreLayerStroke();

    // CanvasEditRecorder
    bool isDrawingFileOpen() const override;
    void addChunkToPaintVectorFile(std::unique_ptr<Chunk> chunk) override;
    void finishCurrentDrawing(int32_t editCode) override;
    void saveMetaInfo() override;
    IOThread* getIOThread() override;

    // EditToolCanvas
    LayerManager* getLayerManager() override;
    int32_t getOpeningRotation() const override;
    void onIOThreadError(int32_t taskType, const brelo::String& errorText) override;
    void cancelCanvasTouch() override;
    // Layers changed under the screen (an undo or redo): the shown canvas is composed again.
    void requestRender() override;

    // StrokeRecordListener
    void addStrokeRecord(const DrawChunk& record) override;

    // LayerUndoBackupSource
    std::unique_ptr<brelo::PlainImageInner<true>> takePreEditArea(Layer* layer, const brelo::Rectangle& area,
                                                                  bool* wasAllClear) override;

private:
    struct Backup {
        // Null when the layer was all clear.
        std::unique_ptr<brelo::Framebuffer> pixels;
        bool allClear = false;
    };

    CanvasView* view;
    EditTool* editTool = nullptr;
    std::map<int32_t, Backup> backups;
    int32_t strokeLayerId = -1;
    brelo::Rectangle strokeArea;
    bool hasStrokeArea = false;
};

}  // namespace veskpaint

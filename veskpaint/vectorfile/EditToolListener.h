#pragma once

namespace veskpaint {

class Chunk;
class EditTool;

// Told by the edit tool after each undo or redo step and each recorded layer edit. The chunk
// passed belongs to the step and is gone after the call.
class EditToolListener {
public:
    virtual ~EditToolListener() = default;
    virtual void onUndo(EditTool*, Chunk*, bool showMessage) {}
    virtual void onRedo(EditTool*, Chunk*, bool showMessage) {}
    virtual void onSelectionLayerRestored(EditTool*) {}
    virtual void onEditRecorded(EditTool*, Chunk*) {}
};

}  // namespace veskpaint

#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

class LayerManager;

// What the edit tool needs of the editing screen that owns it. The screen lives above this
// library; it implements this and hands itself to the edit tool.
class EditToolCanvas {
public:
    virtual ~EditToolCanvas() = default;
    virtual LayerManager* getLayerManager() = 0;
    // 0: an artwork edited with its drawing file and undo files.
    virtual int32_t getViewType() const { return 0; }
    // The opening rotation stored with each undo record: 0, or 3 for a canvas opened turned.
    virtual int32_t getOpeningRotation() const { return 0; }
    virtual void setUndoButtonsEnabled(bool) {}
    virtual void setRedoButtonsEnabled(bool) {}
    // Undo and redo messages ("Canvas_EditTool_Undo" with the operation's name).
    virtual void showMessageTip(const brelo::String&) {}
    // A failed write of the history: the screen shows "Canvas_IOThread_Error".
    virtual void onIOThreadError(int32_t /*taskType*/, const brelo::String& /*errorText*/) {}
    // Free storage fell below what the session needs.
    virtual void onLowStorage(int64_t /*neededBytes*/) {}
    // Bytes free on the drive of the user's data; negative when unknown (no check).
    virtual int64_t getFreeStorageBytes() { return -1; }
    // Ends the touch handling in progress before an undo or redo.
    virtual void cancelCanvasTouch() {}
    virtual void requestRender() {}
    // The drawing state of the layer manager: a drawing uses the drawing layer (in use), and
    // the drawing layer holds content that is not yet part of the current layer (has content).
    virtual bool getIsDrawingInUse() const { return false; }
    virtual bool getDrawingHasContent() const { return false; }
    // A finishing commit ends the drawing: the content flag goes, the drawing int becomes -1.
    virtual void onDrawingFinished() {}
};

}  // namespace veskpaint

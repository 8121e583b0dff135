#pragma once

#include <memory>
#include <vector>

#include "brelo/engine/ExecutionStateType.h"
#include "brelo/engine/String.h"
#include "brelo/platform/win32/FrameWaitScope.h"
#include "brelo/util/KeyUtil.h"
#include "compat/win32/Types.h"

namespace brelo {

class DataInputStream;
class File;
class FrameView;
class PointerInformation;
class Vector;

// What the frame window and its GL view ask of the engine they drive: its start with no
// saved state and its end, the view it draws into, its execution state, its frames, and
// the pointer and key input the view has translated. The engine implements it. The input
// entries catch the engine's own exceptions; the view relies on no result.
class FrameEngine {
public:
    virtual ~FrameEngine() = default;

    virtual void initialize(DataInputStream* savedState) = 0;
    virtual bool isInitialized() const = 0;
    // Nothing when not initialized.
    virtual void terminate() = 0;
    // Null detaches the view; nothing when unchanged.
    virtual void setView(FrameView* view) = 0;
    // Files dropped on the frame window, already filtered by the application.
    virtual void onDropFiles(const std::vector<File>& files) = 0;

    virtual ExecutionStateType getExecutionState() = 0;
    // Stopped to Running; nothing when already executing.
    virtual void startExecution() = 0;
    // To Active.
    virtual void resumeExecution() = 0;
    // Active to Running; nothing below Active.
    virtual void pauseExecution() = 0;
    // To Stopped; nothing when not executing.
    virtual void stopExecution() = 0;
    virtual bool isDrawStarted() = 0;
    virtual void startDraw() = 0;
    // Nothing when not started.
    virtual void stopDraw() = 0;

    // Around every frame, whether or not it drew.
    virtual void onBeforeDraw() = 0;
    // Draws one frame into the current GL context; false (nothing drawn) until ready.
    virtual bool draw() = 0;
    virtual void onAfterDraw() = 0;
    // The view rectangle in logical units; each does nothing when unchanged.
    virtual void setViewPosition(const Vector& position) = 0;
    virtual void setViewSize(const Vector& size) = 0;

    // Pointer times are the framework clock's current time.
    virtual void beginPointers(const PointerInformation& pointers, double time) = 0;
    virtual void movePointers(const PointerInformation& pointers, double time) = 0;
    // Pressure, buttons or other state changed without a move.
    virtual void updatePointers(const PointerInformation& pointers, double time) = 0;
    virtual void scrollPointers(const PointerInformation& pointers, const Vector& scroll, double time) = 0;
    virtual void endPointers(const PointerInformation& pointers, double time) = 0;
    virtual void cancelPointers(const PointerInformation& pointers, double time) = 0;
    // Key times are the message time. repeatCount is 0 for the first press.
    virtual void notifyKeyDown(KeyCodeType key, double time) = 0;
    virtual void notifyKeyPress(KeyCodeType key, int repeatCount, double time) = 0;
    virtual void notifyKeyUp(KeyCodeType key, int repeatCount, double time) = 0;
    // A held key given up (focus loss and similar).
    virtual void notifyKeyCancel(KeyCodeType key, int repeatCount, double time) = 0;
    // False makes the view's hit test answer "nowhere", so input passes it by.
    virtual bool isPointerInputAccepted(HWND window, WPARAM wParam, LPARAM lParam) = 0;

    // The share the frame window runs for the engine. The wait scope keeps the engine's wait
    // indicator up while the share is prepared; null when the engine shows none.
    virtual std::unique_ptr<FrameWaitScope> createWaitScope() { return nullptr; }
    // Until this holds, the frame keeps a finished share's outcome and asks again later.
    virtual bool canReceiveShareResult() { return false; }
    virtual void onFileShareDialogCancelled(int requestId, const String& filePath) {}
    // result is what the frame window's share-result hook made; it stays the frame's.
    virtual void onFileShareDialogCompleted(int requestId, const String& filePath, const String& targetName,
                                            void* result) {}
    virtual void onFileShareDialogFailed(int requestId, const String& filePath, const String& message) {}

    // Until this holds, the frame keeps a closed screen window's result and asks again later.
    virtual bool canReceiveScreenResult() const { return false; }
    // result is what the frame window's screen-result hook made; it stays the frame's.
    virtual void onScreenWindowClosed(int type, int requestCode, void* result) {}
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/engine/ThemeView.h"

namespace brelo {

class BreloEngine;
class Component;
class DataInputStream;
class DataOutputStream;
class Exception;
class PointerInformation;
class Rectangle;
struct Color;
class Vector;
enum KeyCodeType : int;

// A screen as the engine stacks, draws and feeds it. The screen view of the user-interface
// layer implements it; the engine reaches the drawn component tree through getComponent.
class EngineView : public ThemeView {
public:
    // Foreground states.
    static constexpr int kBackground = 0;
    static constexpr int kEnteringForeground = 1;
    static constexpr int kForeground = 2;

    virtual ~EngineView() = default;

    // The view as a component: position, size, alpha, drawing and layout.
    virtual Component* getComponent() = 0;
    virtual void getBackgroundColor(Color* out) const = 0;

    // Settings the engine hands every view it prepares.
    virtual void setEngine(BreloEngine* engine) = 0;
    virtual void setSafeAreaInsets(float left, float top, float right, float bottom) = 0;
    virtual void setRightToLeft(bool rightToLeft) = 0;
    virtual void setViewFlag(bool on) = 0;
    virtual void getContentInsets(Rectangle* out) = 0;
    // After a size change: the view's children are laid out, then the view refreshes its layout.
    virtual void layoutSubComponents() = 0;
    virtual void refreshLayout() = 0;

    virtual int getForegroundState() const = 0;
    virtual void onEnteringForeground() = 0;
    virtual void onEnteredForeground() = 0;
    virtual void onEnteringBackground() = 0;
    virtual void onEnteredBackground() = 0;

    virtual bool isDrawStarted() const = 0;
    virtual void onDrawStart() = 0;
    virtual void onDrawEnd() = 0;
    virtual bool beginDraw() = 0;
    virtual void endDraw() = 0;
    virtual void onPreDraw() {}
    virtual void onPostDraw() {}
    virtual void onBroadcast() {}

    virtual bool isShown() const = 0;
    virtual void onAppear() = 0;
    virtual void onDisappear() = 0;

    virtual void beginPointers(const PointerInformation& pointers, double time) = 0;
    virtual void movePointers(const PointerInformation& pointers, double time) = 0;
    virtual void updatePointers(const PointerInformation& pointers, double time) = 0;
    virtual void scrollPointers(const PointerInformation& pointers, const Vector& amount, double time) = 0;
    virtual void endPointers(const PointerInformation& pointers, double time) = 0;
    virtual void cancelPointers(const PointerInformation& pointers, double time) = 0;
    virtual void cancelCurrentPointers() = 0;

    virtual void onKeyDown(KeyCodeType key, double time) = 0;
    // True when the view consumed the key.
    virtual bool onKeyPress(KeyCodeType key, int value, double time) = 0;
    virtual bool onKeyUp(KeyCodeType key, int value, double time) = 0;
    virtual void onKeyCancel(KeyCodeType key, int value, double time) = 0;
    virtual void onInputEnabled() {}
    virtual void onInputDisabled() {}

    // state is null for a new view; restoring is set when state holds saved bytes.
    virtual void initializeState(DataInputStream* state, bool restoring) = 0;
    virtual void saveState(DataOutputStream* out) = 0;
    virtual void restoreState(DataInputStream* in) = 0;
    virtual void prepareStateSave() {}
    virtual void closeWindows() = 0;

    virtual bool canStartBackSwipe(const Vector& location) = 0;
    virtual bool handlesBackSwipe() { return false; }
    virtual void onBackSwipeBegin(const Vector& location) {}
    virtual void onBackSwipeProgress(float progress) {}
    virtual void onBackSwipeEnd(float progress, bool cancel) {}

    virtual void onPoppedAbove(EngineView* popped, int argument, int secondArgument) {}
    virtual void onRemovedBefore(EngineView* old) {}
    virtual void onScreenResult(int kind, int result, int64_t value) {}

    virtual void onException(const Exception& exception) = 0;
    virtual bool canClose() { return true; }
    virtual void requestClose(int result) = 0;
    virtual bool isReadyForShareResult() const = 0;
};

}  // namespace brelo

#pragma once

#include "brelo/geometry/Vector.h"
#include "compat/win32/Types.h"

namespace brelo {

class TouchKeyboardDetector;

// What the alert dialogs need of the view that owns them; the GL view implements it.
class AlertBoxAdapterView {
public:
    virtual ~AlertBoxAdapterView() = default;
    virtual HWND getViewWindow() const = 0;
    virtual void* getViewModule() const = 0;
    // In pixels.
    virtual Vector getViewWindowSize() const = 0;
    virtual Vector getViewClientSize() const = 0;
    virtual float getViewScaleFactor() = 0;
    // Releases every key the view holds, telling the engine.
    virtual void cancelAllKeys() = 0;
    // Null when the view has none.
    virtual TouchKeyboardDetector* getTouchKeyboardDetector() const = 0;
    // The window that holds the view and takes the keys for it; null when there is none.
    virtual HWND getHolderWindow() const = 0;
};

}  // namespace brelo

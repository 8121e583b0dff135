#pragma once

#include <memory>

#include "brelo/engine/Weak.h"
#include "brelo/ui/view/View.h"

namespace brelo {
class File;
class String;
}  // namespace brelo

namespace veskpaint {

class KeyboardShortcutManager;
class VeskPaintEngine;

// The base of the application's screens: what every screen shares on top of the
// framework's view (the connection to the keyboard shortcut manager and the application
// engine). Each screen says how it opens an artwork.
class BaseView : public brelo::View {
public:
    BaseView();
    ~BaseView() override;

    // Opens the artwork from this screen.
    virtual void openArt(const brelo::File& folder, const brelo::String& artName) = 0;
    // No window that counts for the view's window test is open.
    virtual bool isWindowStackEmpty();
    // Empty when the view's engine is not the application's.
    virtual brelo::Weak<VeskPaintEngine> getEngineWeak();
    virtual brelo::Weak<KeyboardShortcutManager> getKeyboardShortcutManagerWeak();
    // The engine's tap logger hears of the change after the framework's own handling.
    void onEnteredForeground() override;
    void onEnteredBackground() override;

protected:
    KeyboardShortcutManager* keyboardShortcutManager = nullptr;
};

}  // namespace veskpaint

#include "veskpaint/shell/BaseView.h"

#include "brelo/engine/String.h"
#include "brelo/io/File.h"
#include "veskpaint/shell/TapLogger.h"
#include "veskpaint/shell/VeskPaintEngine.h"
#include "veskpaint/shortcut/KeyboardShortcutManager.h"

namespace veskpaint {

BaseView::BaseView() : keyboardShortcutManager(KeyboardShortcutManager::getInstance()) {}

BaseView::~BaseView() = default;

bool BaseView::isWindowStackEmpty() {
    return !hasOpenWindow(nullptr);
}

brelo::Weak<VeskPaintEngine> BaseView::getEngineWeak() {
    auto* engine = dynamic_cast<VeskPaintEngine*>(getEngine());
    return engine != nullptr ? engine->getWeak<VeskPaintEngine>() : brelo::Weak<VeskPaintEngine>();
}

brelo::Weak<KeyboardShortcutManager> BaseView::getKeyboardShortcutManagerWeak() {
    return keyboardShortcutManager != nullptr ? keyboardShortcutManager->getWeak<KeyboardShortcutManager>()
                                              : brelo::Weak<KeyboardShortcutManager>();
}

// The framework leaves the input-ready flag to the screens: without it no key command and no
// command a control runs (a window's OK, Escape, Enter) is ever allowed. A screen takes input
// while it is in the foreground.
void BaseView::onEnteredForeground() {
    View::onEnteredForeground();
    setInputReady(true);
    if (auto* engine = dynamic_cast<VeskPaintEngine*>(getEngine()); engine != nullptr && engine->getTapLogger()) {
        engine->getTapLogger()->setForegroundView(this);
    }
}

void BaseView::onEnteredBackground() {
    setInputReady(false);
    View::onEnteredBackground();
    if (auto* engine = dynamic_cast<VeskPaintEngine*>(getEngine()); engine != nullptr && engine->getTapLogger()) {
        engine->getTapLogger()->clearForegroundView(this);
    }
}

}  // namespace veskpaint

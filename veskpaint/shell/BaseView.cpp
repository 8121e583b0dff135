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

void BaseView::onEnteredForeground() {
    View::onEnteredForeground();
    if (auto* engine = dynamic_cast<VeskPaintEngine*>(getEngine()); engine != nullptr && engine->getTapLogger()) {
        engine->getTapLogger()->setForegroundView(this);
    }
}

void BaseView::onEnteredBackground() {
    View::onEnteredBackground();
    if (auto* engine = dynamic_cast<VeskPaintEngine*>(getEngine()); engine != nullptr && engine->getTapLogger()) {
        engine->getTapLogger()->clearForegroundView(this);
    }
}

}  // namespace veskpaint

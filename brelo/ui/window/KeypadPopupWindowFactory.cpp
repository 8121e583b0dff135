#include "brelo/ui/window/KeypadPopupWindowFactory.h"

#include <memory>

#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/KeypadPopupWindow.h"

namespace brelo {

namespace {

KeypadPopupWindowFactory& keypadFactory() {
    static KeypadPopupWindowFactory factory;
    return factory;
}

}  // namespace

Weak<NumericFieldKeypad> KeypadPopupWindowFactory::openKeypad(ComponentView* view, const Weak<NumericField>& field,
                                                              int animationType) {
    auto* screen = dynamic_cast<View*>(view);
    if (screen == nullptr || field.get() == nullptr) {
        return {};
    }
    auto keypad = std::make_unique<KeypadPopupWindow>(screen, field);
    keypad->updateLayout();
    ViewWindow* opened = screen->openWindow(std::move(keypad), animationType);
    auto* window = opened != nullptr ? dynamic_cast<KeypadPopupWindow*>(opened->getControl()) : nullptr;
    return window != nullptr ? window->getWeak<NumericFieldKeypad>() : Weak<NumericFieldKeypad>();
}

void KeypadPopupWindowFactory::install() { NumericField::setKeypadFactory(&keypadFactory()); }

void KeypadPopupWindowFactory::uninstall() {
    if (NumericField::getKeypadFactory() == &keypadFactory()) {
        NumericField::setKeypadFactory(nullptr);
    }
}

}  // namespace brelo

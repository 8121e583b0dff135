#include "brelo/ui/control/AlertBoxEditField.h"

#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/AlertBoxEditFieldEventListener.h"
#include "brelo/runtime/AlertBoxEditFieldFactory.h"
#include "brelo/runtime/EditInputValidator.h"
#include "brelo/ui/control/EditableTextPlatform.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {

// Gives every shown alert box fields that work on its native text boxes.
class ControlAlertBoxEditFieldFactory : public AlertBoxEditFieldFactory {
public:
    std::unique_ptr<AlertBoxEditFieldControl> createEditField(std::shared_ptr<AlertBoxTextBox> textBox) override {
        return std::make_unique<AlertBoxEditField>(textBox);
    }
};

ControlAlertBoxEditFieldFactory alertFieldFactory;

}  // namespace

AlertBoxEditField::AlertBoxEditField(const std::shared_ptr<AlertBoxTextBox>& textBox) : alertTextBox(textBox) {
    winrt::Windows::UI::Xaml::Controls::TextBox box(nullptr);
    if (alertTextBox && alertTextBox->getPlatformTextBox(&box)) {
        platform->textBox = box;
    }
    alertBox = nullptr;
    TextControlBase::setVerticalAlignment(kVerticalAlignmentMiddle);
    if (platform->textBox) {
        registerEventHandlers();
    }
    applyTextBoxProperties();
}

AlertBoxEditField::~AlertBoxEditField() {
    if (isEditing()) {
        requestEndEditing();
    }
    destroyTextBox();
}

void AlertBoxEditField::installFactory() {
    AlertBox::setEditFieldFactory(&alertFieldFactory);
}

void AlertBoxEditField::uninstallFactory() {
    AlertBox::setEditFieldFactory(nullptr);
}

void AlertBoxEditField::focusTextBox() {
    if (!platform->textBox) {
        return;
    }
    try {
        platform->textBox.Focus(winrt::Windows::UI::Xaml::FocusState::Programmatic);
    } catch (const winrt::hresult_error&) {
        // The alert's window keeps the focus where it is.
    }
}

void AlertBoxEditField::setInputValidator(std::unique_ptr<EditInputValidator> validator) {
    EditableText::setInputValidator(std::move(validator));
}

bool AlertBoxEditField::requestFocus() {
    if (!platform->textBox) {
        return false;
    }
    beginEditing();
    return true;
}

void AlertBoxEditField::notifyStartEditing() {
    if (alertBox != nullptr) {
        alertBox->onAlertBoxEditFieldStartEditing(this);
    }
}

void AlertBoxEditField::notifyEndEditing() {
    if (alertBox != nullptr) {
        alertBox->onAlertBoxEditFieldEndEditing(this);
    }
}

bool AlertBoxEditField::notifyChanging(int start, int length, const String& inserted) {
    return alertBox == nullptr || alertBox->onAlertBoxEditFieldChanging(this, start, length, inserted);
}

void AlertBoxEditField::notifyTextChanged(const String& value) {
    if (alertBox != nullptr) {
        alertBox->onAlertBoxEditFieldChanged(this, value);
    }
}

void AlertBoxEditField::notifyTouchKeyboardShow() {
    if (alertBox != nullptr) {
        alertBox->onAlertBoxEditFieldTouchKeyboardShow(this);
    }
}

void AlertBoxEditField::notifyTouchKeyboardHide() {
    if (alertBox != nullptr) {
        alertBox->onAlertBoxEditFieldTouchKeyboardHide(this);
    }
}

void AlertBoxEditField::notifyTouchKeyboardFrameChanging(const Rectangle& beginFrame, const Rectangle& endFrame,
                                                         double duration) {
    if (alertBox != nullptr) {
        alertBox->onAlertBoxEditFieldTouchKeyboardFrameChanging(this, beginFrame, endFrame, duration);
    }
}

void AlertBoxEditField::notifyTouchKeyboardFrameChanged(const Rectangle& endFrame) {
    if (alertBox != nullptr) {
        alertBox->onAlertBoxEditFieldTouchKeyboardFrameChanged(this, endFrame);
    }
}

void AlertBoxEditField::handleTextBoxKeyDown(EditableTextKeyEvent& event) {
    // The alert's own window moves between its fields with Tab.
    if (event.virtualKey == kVirtualKeyTab) {
        return;
    }
    EditableText::handleTextBoxKeyDown(event);
}

bool AlertBoxEditField::sendEnterKey() {
    EditableText::sendEnterKey();
    return alertBox != nullptr && alertBox->onAlertBoxEditFieldReturn(this);
}

}  // namespace brelo

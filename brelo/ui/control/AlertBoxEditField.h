#pragma once

#include <memory>

#include "brelo/runtime/AlertBoxEditFieldControl.h"
#include "brelo/ui/control/EditableText.h"

namespace brelo {

class AlertBoxEditFieldEventListener;
class AlertBoxTextBox;

// The single-line input of an alert box. It works on the text box that the alert's platform
// window owns, has no host window of its own, and tells the alert box instead of a listener.
class AlertBoxEditField : public EditableText, public AlertBoxEditFieldControl {
public:
    // The virtual key the alert's own window keeps for moving between its fields.
    static constexpr int kVirtualKeyTab = 9;

    explicit AlertBoxEditField(const std::shared_ptr<AlertBoxTextBox>& textBox);
    ~AlertBoxEditField() override;

    // The factory that gives every shown alert box fields of this kind.
    static void installFactory();
    static void uninstallFactory();

    virtual AlertBoxEditFieldEventListener* getAlertBox() const { return alertBox; }
    void setAlertBox(AlertBoxEditFieldEventListener* listener) override { alertBox = listener; }

    void clearEventListeners() override { alertBox = nullptr; }
    void createTextBox() override {}
    void focusTextBox() override;
    void releaseTextBoxFocus() override {}
    void detachTextBoxHost() override {}
    void attachTextBoxHost() override {}
    void ensureTextBoxHost() override {}
    void notifyStartEditing() override;
    void notifyEndEditing() override;
    bool notifyChanging(int start, int length, const String& inserted) override;
    void notifyTextChanged(const String& value) override;
    void notifyTouchKeyboardShow() override;
    void notifyTouchKeyboardHide() override;
    void notifyTouchKeyboardFrameChanging(const Rectangle& beginFrame, const Rectangle& endFrame,
                                          double duration) override;
    void notifyTouchKeyboardFrameChanged(const Rectangle& endFrame) override;
    void handleTextBoxKeyDown(EditableTextKeyEvent& event) override;
    bool sendEnterKey() override;
    bool isMultiline() const override { return false; }

    // The alert box's view of the field.
    void setText(const String& value) override { EditableText::setText(value); }
    void setReturnKeyType(int type) override { EditableText::setReturnKeyType(type); }
    void setInputValidator(std::unique_ptr<EditInputValidator> validator) override;
    void setSelection(int start, int end) override { EditableText::setSelection(start, end); }
    bool requestFocus() override;

private:
    std::shared_ptr<AlertBoxTextBox> alertTextBox;
    AlertBoxEditFieldEventListener* alertBox = nullptr;
};

}  // namespace brelo

#pragma once

#include <memory>
#include <vector>

#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/runtime/AlertBoxEditFieldEventListener.h"

namespace brelo {

class AlertBoxEditFieldControl;
class AlertBoxEditFieldFactory;
class AlertBoxEventListener;
class AlertBoxService;
class EditInputValidator;

// A modal alert: title, message, buttons and optional edit fields, drawn by the platform's
// alert dialogs. Shown at most once while open, answered at most once, and the listener
// hears only of a button chosen in the dialog. Main thread only.
class AlertBox : public AlertBoxContent, public AlertBoxEditFieldEventListener {
public:
    // The return-key kind of an alert's edit fields.
    static constexpr int kEditFieldReturnKeyType = 1;

    AlertBox();
    AlertBox(int tag, bool autoDelete);
    AlertBox(const String& title, const String& message, bool autoDelete);
    AlertBox(int tag, String title, String message, bool autoDelete);
    AlertBox(const AlertBox&) = delete;
    AlertBox& operator=(const AlertBox&) = delete;
    // Closes the dialog with the cancel button index, telling nobody.
    ~AlertBox() override;

    static void setAlertBoxAdapter(AlertBoxService* adapter);
    static AlertBoxService* getAlertBoxAdapter();
    // Without a factory the dialog's text boxes get their texts but no edit-field controls.
    static void setEditFieldFactory(AlertBoxEditFieldFactory* factory);

    // A message with one button (the localised "OK" for an empty title) that deletes
    // itself once answered.
    static void showMessage(const String& message, const String& title, const String& buttonTitle);

    void addButton(const String& title);
    void addEditField(const String& text);
    void addEditField(String text, std::unique_ptr<EditInputValidator> validator);
    void setEventListener(Weak<AlertBoxEventListener> listener);
    void setUserObjects(std::vector<std::shared_ptr<void>> objects);
    // Empty for an index out of range.
    std::shared_ptr<void> getUserObject(int index) const;

    // Nothing while the dialog is open or without a platform adapter. Throws the platform's
    // error when a text box refuses its text; the alert then stays shown.
    void show();
    // With the cancel button index; nothing once closed or answered.
    void close();
    void close(int buttonIndex);
    // From the platform dialog: a button ended it (texts: the edit fields' contents).
    void handleButtonTapped(int buttonIndex, const std::vector<String>& texts) override;
    // Return in an edit field: the next field takes the focus, the last presses the
    // preferred button.
    bool onAlertBoxEditFieldReturn(AlertBoxEditFieldControl* field) override;

    int getTag() const { return tag; }
    const String& getTitle() const override { return title; }
    const String& getMessage() const override { return message; }
    int getButtonCount() const override { return static_cast<int>(buttonTitles.size()); }
    // The index must be a valid button index.
    const String& getButtonTitle(int index) const override;
    const std::vector<String>& getEditFieldTexts() const override { return editFieldTexts; }
    int getCancelButtonIndex() const override { return cancelButtonIndex; }
    int getPreferredButtonIndex() const override { return preferredButtonIndex; }
    int getDestructiveButtonIndex() const override { return destructiveButtonIndex; }
    bool getIsVerticalButtons() const override { return verticalButtons; }
    int getEditFieldCount() const { return static_cast<int>(editFields.size()); }
    AlertBoxEditFieldControl* getEditField(int index) const;
    bool getIsAutoDelete() const { return autoDelete; }
    bool getIsClosed() const { return closed; }
    // 0 before show and after a close from code; the dialog's id while shown or answered.
    int getAdapterId() const { return adapterId; }

    // Owner's settings, assigned before show. The cancel index is what close() reports and
    // the dialog places last (-1: none); the preferred one gets the accent style and the
    // return key (-1: the dialog chooses); the destructive one is shown in red (-1: none).
    int cancelButtonIndex = 0;
    int preferredButtonIndex = -1;
    int destructiveButtonIndex = -1;
    bool verticalButtons = false;
    int userData = 0;

private:
    bool autoDelete = false;
    int tag = 0;
    String title;
    String message;
    std::vector<String> buttonTitles;
    Weak<AlertBoxEventListener> listener;
    bool closed = false;
    std::vector<String> editFieldTexts;
    std::vector<std::unique_ptr<AlertBoxEditFieldControl>> editFields;
    std::vector<std::unique_ptr<EditInputValidator>> inputValidators;
    std::vector<std::shared_ptr<void>> userObjects;
    int adapterId = 0;
};

}  // namespace brelo

#pragma once

#include <vector>

#include "brelo/engine/String.h"

namespace brelo {

// An alert as the platform's dialog reads and answers it: the framework's alert box
// implements it, the platform's alert dialogs (AlertBoxService) take it.
class AlertBoxContent {
public:
    virtual ~AlertBoxContent() = default;
    virtual const String& getTitle() const = 0;
    virtual const String& getMessage() const = 0;
    virtual int getButtonCount() const = 0;
    // The index must be a valid button index.
    virtual const String& getButtonTitle(int index) const = 0;
    // -1: none.
    virtual int getCancelButtonIndex() const = 0;
    // -1: the dialog chooses.
    virtual int getPreferredButtonIndex() const = 0;
    // -1: none.
    virtual int getDestructiveButtonIndex() const = 0;
    virtual bool getIsVerticalButtons() const = 0;
    virtual const std::vector<String>& getEditFieldTexts() const = 0;
    // The dialog's answer, once: the button that ended it and the texts of its fields.
    virtual void handleButtonTapped(int buttonIndex, const std::vector<String>& texts) = 0;
};

}  // namespace brelo

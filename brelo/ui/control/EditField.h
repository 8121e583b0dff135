#pragma once

#include <cstdint>

#include "brelo/ui/control/EditableText.h"

namespace brelo {

// A single-line field; its text box stands one line of its font high, centred.
class EditField : public EditableText {
public:
    static constexpr float kHorizontalPadding = 4.0f;

    EditField();
    explicit EditField(int32_t id);
    ~EditField() override;

    void clearEventListeners() override { setEventListener(nullptr); }
    void createTextBox() override;
    void applyFont() override;
    void applyFontSize() override;
    bool isMultiline() const override { return false; }

    virtual void fitTextBoxHeight();

private:
    void initializeEditField();
};

}  // namespace brelo

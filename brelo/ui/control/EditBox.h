#pragma once

#include <cstdint>

#include "brelo/ui/control/EditableText.h"

namespace brelo {

// A multi-line text area: its text wraps, and the text box's scroll position is kept
// between editing periods.
class EditBox : public EditableText {
public:
    static constexpr float kPadding = 4.0f;

    explicit EditBox(int32_t id);
    ~EditBox() override;

    void clearEventListeners() override { setEventListener(nullptr); }
    bool isScrollable() const override { return true; }
    void createTextBox() override;
    bool isMultiline() const override { return true; }
};

}  // namespace brelo

#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class EditableText;
class Rectangle;

// Told of every step of an editable text's editing. The control holds a plain pointer: a
// listener that dies first clears itself with setEventListener(nullptr).
class EditableTextEventListener {
public:
    virtual ~EditableTextEventListener() = default;
    virtual void onEditableTextStartEditing(EditableText* text) {}
    // Replace length code points at start by inserted; false refuses the change.
    virtual bool onEditableTextChanging(EditableText* text, int start, int length, const String& inserted) {
        return true;
    }
    virtual void onEditableTextChanged(EditableText* text, const String& value) {}
    virtual void onEditableTextEndEditing(EditableText* text) {}
    virtual void onEditableTextTouchKeyboardShow(EditableText* text) {}
    virtual void onEditableTextTouchKeyboardHide(EditableText* text) {}
    // duration is always 0: the platform moves the keyboard without telling how long it takes.
    virtual void onEditableTextTouchKeyboardFrameChanging(EditableText* text, const Rectangle& beginFrame,
                                                          const Rectangle& endFrame, double duration) {}
    virtual void onEditableTextTouchKeyboardFrameChanged(EditableText* text, const Rectangle& endFrame) {}
};

}  // namespace brelo

#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/ui/table/TextEntryTableItem.h"

namespace brelo {

class EditBox;
class EditableTextEventListener;

// The text-entry row over an edit box.
class EditBoxTableItem : public TextEntryTableItem {
public:
    EditBoxTableItem(int32_t id, const String& label, float fontSize, float controlWidth, float controlHeight,
                    float itemWidth, float itemHeight, EditableTextEventListener* listener);

    EditBox* getEditBox() const;
    String& getText() override;
};

}  // namespace brelo

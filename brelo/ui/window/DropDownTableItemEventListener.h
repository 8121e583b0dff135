#pragma once

namespace brelo {

// Hears about a drop-down row's list. dropDownId is the id the row was made with.
class DropDownTableItemEventListener {
public:
    virtual ~DropDownTableItemEventListener() = default;
    // An entry was tapped; the row still shows its old choice.
    virtual void onDropDownTableItemBeforeSelect(int dropDownId, int itemId) {}
    // The tapped entry is now the row's choice.
    virtual void onDropDownTableItemSelect(int dropDownId, int itemId) {}
    virtual void onDropDownTableItemOpen(int dropDownId) {}
    virtual void onDropDownTableItemClose(int dropDownId) {}
};

}  // namespace brelo

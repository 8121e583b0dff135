#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/ui/control/ScrollableControl.h"

namespace brelo {

class Button;
class CategoryBarListener;

// One button of a category bar.
struct CategoryBarButtonInfo {
    virtual ~CategoryBarButtonInfo() = default;
    Button* button = nullptr;
    int32_t categoryId = 0;
    bool isSelected = false;
};

// A horizontally scrolling strip of category buttons of which exactly one is shown as
// selected. A tap selects a button, scrolls it into view with its neighbours and tells the
// listener. Main thread only.
class CategoryBar : public ScrollableControl {
public:
    static constexpr int32_t kThemeBackground = 200023;
    static constexpr int32_t kThemeSelected = 200010;
    static constexpr int32_t kThemeNormal = 200001;
    static constexpr float kFontSize = 16.0f;
    static constexpr float kTextRoom = 32.0f;

    CategoryBar();
    ~CategoryBar() override;

    // The first category added is selected.
    void addCategory(const String& title, int32_t categoryId, int32_t spriteId);
    void selectButton(Button* button);
    // The first button of that category; an id no button has changes nothing.
    void selectCategory(int32_t categoryId);
    void scrollToSelected(bool animated);
    // Scrolls the button and its neighbours into view; an index out of range is ignored.
    void scrollToButton(int index, bool animated);
    virtual void setCategoryBarListener(CategoryBarListener* value) { listener = value; }

    const std::vector<CategoryBarButtonInfo>& getButtons() const { return buttons; }

    void layoutSubComponents() override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;

private:
    std::vector<CategoryBarButtonInfo> buttons;
    CategoryBarListener* listener = nullptr;
};

}  // namespace brelo

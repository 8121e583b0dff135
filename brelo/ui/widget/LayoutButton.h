#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "brelo/engine/String.h"
#include "brelo/ui/control/Button.h"

namespace brelo {

class Component;
class HorizontalLayout;
class HorizontalLayoutInfo;
class Label;
class Layout;
class LayoutInfo;
class Sprite;

// A button whose content is a row of labels and sprites laid out by a horizontal layout,
// each item with an optional second version shown while a finger is on the button. Main
// thread only.
class LayoutButton : public Button {
public:
    static constexpr Color kDisabledSpriteColor = Color(128, 128, 128, 255);

    LayoutButton();
    explicit LayoutButton(int32_t id);
    ~LayoutButton() override;

    // Either version may be missing; an item without a pressed version vanishes while pressed.
    void addItem(std::unique_ptr<Component> normal, std::unique_ptr<Component> pressed,
                 std::unique_ptr<HorizontalLayoutInfo> info);
    // The pressed version is a copy of the label.
    void addLabelItem(std::unique_ptr<Label> label, std::unique_ptr<HorizontalLayoutInfo> info);
    void addSpriteItem(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> pressed,
                       std::unique_ptr<HorizontalLayoutInfo> info);
    // The pressed version is a sprite of the same id.
    void addSpriteItem(std::unique_ptr<Sprite> sprite, std::unique_ptr<HorizontalLayoutInfo> info);
    // By tag: normal labels first, then pressed ones, normal sprites, pressed sprites.
    Component* findComponent(int32_t id) const;
    // wholeItem: every label of the item takes the text, its pressed copy included.
    void setLabelText(int32_t id, const String& text, bool wholeItem);
    void setIsSpriteItemsVisible(bool value);
    bool isSpriteItemsVisible() const { return spriteItemsVisible; }
    // A horizontal layout becomes the row; any other layout is dropped.
    void setLayout(std::unique_ptr<Layout> layout);
    HorizontalLayout* getLayout() const { return layout; }
    virtual LayoutInfo* getLayoutInfo(Component* item) const;
    bool isShowingPressed() const { return showingPressed; }

    void setView(ComponentView* view) override;
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void setIsEnabled(bool value) override;
    void layoutSubComponents() override;

private:
    void addVersions(std::unique_ptr<Component> normal, std::unique_ptr<Component> pressed,
                     std::unique_ptr<HorizontalLayoutInfo> info, bool sprites);
    void showPressed(bool pressed);
    void applySpriteColor(Sprite& sprite);
    // The items' colours as the button's state and colours ask.
    void applyColors();

    HorizontalLayout* layout = nullptr;
    std::set<Component*> normalComponents;
    std::set<Component*> pressedComponents;
    std::set<Sprite*> normalSprites;
    std::set<Sprite*> pressedSprites;
    bool labelItemsVisible = true;
    bool spriteItemsVisible = true;
    bool showingPressed = false;
};

}  // namespace brelo

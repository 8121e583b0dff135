#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/table/DisplaySelectedIconTableItem.h"

namespace brelo {

class Button;
class ButtonBaseEventListener;
class GradationDrawer;
class Label;
class Sprite;
struct GradationNode;

// The row of menus and lists: a text, optionally a leading icon, a right-hand detail text,
// an accessory button at the right edge and the check mark of its base. It can also become
// a gradation preview: the whole row shows a colour gradation with the name in a small
// label in the lower left corner.
class MenuTableItem : public DisplaySelectedIconTableItem {
public:
    static constexpr int kThemeTextColor = 200005;
    static constexpr int kThemeDisabledTextColor = 200006;
    static constexpr int kThemeBorderColor = 200012;
    static constexpr int32_t kAccessoryPressedOverlaySprite = 13;
    static constexpr float kGradationLabelFontSize = 13.0f;
    static constexpr Color kGradationLabelBackground{255, 255, 255, 80};

    MenuTableItem(int32_t id, const String& text, float fontSize, const Vector& labelPosition, const Vector& labelSize,
                  float width, float height, int32_t iconSpriteId, bool isTintIcon, bool isDisplaySelectedIcon);
    ~MenuTableItem() override;

    virtual Label* getLabel() const { return label; }

    void setLabelText(const String& text);
    void addDetailLabel(const String& text, float fontSize);
    void setDetailText(const String& text);
    Weak<Component> setIcon(std::unique_ptr<Component> value);
    Weak<Sprite> setIconSpriteId(int32_t spriteId);
    // Empty when the row already has one.
    Weak<Button> addAccessoryButton(int32_t id, int32_t imageSpriteId, const Color& imageColor,
                                    ButtonBaseEventListener* listener);
    void removeAccessoryButton();
    void createGradationDrawer();
    // -1 on a row that is no gradation preview.
    int addGradationNode(const GradationNode& node);
    // Nothing on a row that is no gradation preview.
    void setGradationType(int16_t type);

    Label* getDetailLabel() const { return detailLabel; }
    Button* getAccessoryButton() const { return accessoryButton; }
    Component* getIcon() const { return icon; }
    GradationDrawer* getGradationDrawer() const { return gradationDrawer.get(); }

    void setIsEnabled(bool value) override;
    void drawOverBackground() override;
    void layoutSubComponents() override;

protected:
    Vector labelPosition;
    Vector labelSize;
    Label* label = nullptr;
    Label* detailLabel = nullptr;
    Button* accessoryButton = nullptr;
    Component* icon = nullptr;
    std::unique_ptr<GradationDrawer> gradationDrawer;
    bool isTintIcon = false;

private:
    std::unique_ptr<Sprite> makeSpriteIcon(int32_t spriteId) const;
};

}  // namespace brelo

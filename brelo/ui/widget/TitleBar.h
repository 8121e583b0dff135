#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/EditableTextEventListener.h"
#include "brelo/ui/view/ViewTitleBar.h"

namespace brelo {

class BarItem;
class Button;
class ComponentView;
class EditField;
class EditInputValidator;
class TitleBarEventListener;
class Toolbar;

// The bar at the top of a screen: a side button on each end and the title between them,
// centred where the room allows. The title can be renamed in place, and one side button can
// be the one the screen's back command presses.
class TitleBar : public Control,
                 public ButtonBaseEventListener,
                 public EditableTextEventListener,
                 public ViewTitleBar {
public:
    static constexpr int kKindNone = 0;
    static constexpr int kKindBack = 1;
    static constexpr int kKindDone = 2;
    static constexpr int kKindSelect = 3;
    static constexpr int kKindSelectAll = 4;
    static constexpr int kKindDeselectAll = 5;

    static constexpr int32_t kLeftButtonTag = 4609;
    static constexpr int32_t kRightButtonTag = 4610;
    static constexpr int kThemeBackground = 200021;
    static constexpr int kThemeBottomBorder = 200012;
    static constexpr int kThemeTitleText = 200001;
    static constexpr int kThemeButtonColor = 200010;
    static constexpr int32_t kBackImageSprite = 2;
    static constexpr int32_t kButtonBackgroundSprite = 13;
    static constexpr float kMinimumButtonWidth = 44.0f;
    static constexpr float kTitleMargin = 44.0f;
    static constexpr float kMinimumEditingTitleWidth = 210.0f;
    static constexpr double kTitleLongPressDelay = 0.5;

    TitleBar(float x, float y, float width, float height);
    ~TitleBar() override;

    virtual void setUp();
    virtual float getToolbarWidth() const;
    virtual float getToolbarHeight() const;
    virtual void createEditField();
    virtual void removeEditField();
    virtual void applyTitleValidator();
    virtual void layoutItems();
    virtual void configureButton(Button* button, int kind);
    virtual void sizeButton(Button* button);
    virtual TitleBarEventListener* getListener() const { return listener; }
    virtual void setListener(TitleBarEventListener* value) { listener = value; }
    void setTitleBarEventListener(TitleBarEventListener* value) override { setListener(value); }
    virtual BarItem* getLeftItem() const;
    virtual BarItem* getTitleItem() const;
    virtual BarItem* getRightItem() const;
    virtual Button* getLeftButton() const;
    virtual Button* getRightButton() const;
    virtual String getTitle() const;
    virtual void setTitle(String title);
    virtual int getLeftButtonKind() const { return leftKind; }
    virtual void setLeftButtonKind(int kind, bool makeDefault);
    virtual int getRightButtonKind() const { return rightKind; }
    virtual void setRightButtonKind(int kind, bool makeDefault);
    virtual void setRightControl(std::unique_ptr<Control> control);
    virtual bool hasDefaultButton() const { return defaultButton != nullptr; }
    virtual void clearDefaultButton() { defaultButton = nullptr; }
    virtual void pressDefaultButton();
    virtual void setTitleValidator(std::unique_ptr<EditInputValidator> validator);
    virtual void beginTitleEditing(String text);
    virtual void endTitleEditing();

    void setEditFieldColor(const Color& color);
    Color getEditFieldColor() const { return editFieldColor; }
    EditField* getEditField() const { return editField; }
    Button* getTitleButton() const { return titleButton; }
    Toolbar* getToolbar() const { return toolbar; }
    bool isEditing() const { return editing; }

    void setView(ComponentView* view) override;
    void setBackgroundColor(const Color& color) override;
    void layoutSubComponents() override;
    void clearEventListeners() override { listener = nullptr; }

    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onButtonLongPress(ButtonBase* button, const PointerPosition& position) override;
    void onEditableTextEndEditing(EditableText* text) override;

    bool canGoBack() const override { return hasDefaultButton(); }
    void goBack() override { pressDefaultButton(); }

private:
    void updateEditFieldColor();
    float measureTitleWidth() const;

    TitleBarEventListener* listener = nullptr;
    int leftKind = kKindNone;
    int rightKind = kKindNone;
    Toolbar* toolbar = nullptr;
    BarItem* leftItem = nullptr;
    BarItem* titleItem = nullptr;
    BarItem* rightItem = nullptr;
    Button* leftButton = nullptr;
    Button* titleButton = nullptr;
    EditField* editField = nullptr;
    std::unique_ptr<EditInputValidator> titleValidator;
    Color editFieldColor{0, 0, 0, 255};
    bool customEditFieldColor = false;
    bool editing = false;
    Button* rightButton = nullptr;
    Button* defaultButton = nullptr;
};

}  // namespace brelo

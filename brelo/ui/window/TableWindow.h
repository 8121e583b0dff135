#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/window/Window.h"

namespace brelo {

class Button;
class DataInputStream;
class DataOutputStream;
class LabelTableItem;
class MenuTableItem;
class SliderListener;
class SliderTableItem;
class String;
class TableControl;
class TableItem;

// A framed window whose content is one table below an optional title bar: a title, a close
// button at the right and a back button at the left. Each concrete window says where it
// goes. Main thread only.
class TableWindow : public Window, public ButtonBaseEventListener {
public:
    // Title bar types: none, a title, a title and a close button, and a back button too.
    static constexpr int kTitleBarNone = 0;
    static constexpr int kTitleBarTitle = 1;
    static constexpr int kTitleBarClose = 2;
    static constexpr int kTitleBarCloseAndBack = 3;
    static constexpr int32_t kIdCloseButton = 16;
    static constexpr int32_t kIdBackButton = 17;
    static constexpr int32_t kIdTable = 18;
    static constexpr int32_t kSpriteClose = 951;
    static constexpr int32_t kSpriteBack = 945;
    static constexpr int32_t kSpritePressedOverlay = 13;
    static constexpr int kThemeMargin = 100009;
    static constexpr int kThemeIconColor = 200001;
    static constexpr float kTitleBarHeight = 30.0f;
    static constexpr float kButtonSize = 36.0f;
    // Buttons stand 3 points outside the content and take 33 of the title's width.
    static constexpr float kButtonOutset = 3.0f;
    static constexpr float kButtonTitleShare = 33.0f;
    static constexpr uint64_t kErrorDamagedState = AbsWindow::kErrorDamagedState;

    explicit TableWindow(View* view);
    TableWindow(View* view, int32_t id);
    ~TableWindow() override;

    void setTitleBarType(int type);
    int getTitleBarType() const { return titleBarType; }
    Button* getCloseButton() const { return closeButton; }
    Button* getBackButton() const { return backButton; }
    bool getIsClosingByButton() const { return isClosingByButton; }

    virtual void applyTitleBarType(int type);
    // Where the window goes, in screen coordinates.
    virtual Rectangle calculateFrame() = 0;
    // Height kept free below the table.
    virtual float getBottomHeight() { return 0.0f; }
    virtual void layoutTitleBar();
    virtual void layoutTable();
    virtual bool getCanClose() { return true; }
    virtual void onBackButton() {}
    virtual Weak<TableItem> addItem(std::unique_ptr<TableItem> item);
    // The standard rows with exactly these arguments; the menu row has no icon and no
    // selected icon.
    Weak<LabelTableItem> addLabelItem(const String& text, float fontSize, const Vector& labelPosition,
                                      const Vector& labelSize, float width, float height);
    Weak<MenuTableItem> addMenuItem(int32_t id, const String& text, float fontSize, const Vector& labelPosition,
                                    const Vector& labelSize, float width, float height);
    Weak<SliderTableItem> addSliderItem(int32_t id, const String& label, float fontSize, float labelWidth,
                                        const String& unitText, float width, float height,
                                        Weak<SliderListener> listener, bool isEditableValue);
    virtual TableItem* getItem(int index);
    virtual void removeItemAt(int index);
    virtual bool removeItem(TableItem* item);
    virtual int getItemCount();
    virtual TableControl* getTableControl() { return table; }
    virtual Vector getTableContentOffset();
    virtual void setTableContentOffset(const Vector& offset);
    virtual Vector getTableContentSize();
    virtual void setTableContentSize(const Vector& size);
    virtual void closeByCloseButton(bool animated);
    virtual void closeByBackButton(bool animated);

    // Window, control and listener operations.
    void layoutSubComponents() override;
    void updateLayout() override;
    void showWindow(int type) override;
    using Window::restoreState;
    // Throws the framework's Exception for a state cut short or not made of sizes; the
    // table is then left as it was.
    void restoreState(DataInputStream* in) override;
    void saveState(DataOutputStream* out) override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;

private:
    void initializeTableWindow();
    // A title-bar button, or null when it would be removed.
    std::unique_ptr<Button> makeButton(int32_t id, int32_t sprite);
    void removeButton(Button*& button);

    int titleBarType = kTitleBarNone;
    Button* closeButton = nullptr;
    Button* backButton = nullptr;
    TableControl* table = nullptr;
    bool isClosingByButton = false;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/Object.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/platform/win32/TouchKeyboardListener.h"
#include "compat/win32/Types.h"
#include "compat/winrt/xaml/DesktopWindowXamlSource.h"
#include "compat/winrt/xaml/Grid.h"
#include "compat/winrt/xaml/TextBox.h"

namespace brelo {

class AlertBoxAdapterView;
class AlertBoxContent;
class Lock;
class String;
class Vector;

// The platform's modal alert dialogs: each shown alert is an island over the view's window
// above a half-dark layer that takes the pointer. Its edit fields are XAML text boxes in
// the alert's XAML source, whose window is the island. Alerts stack (the newest on top, the
// others dimmed and disabled), keys go to the top alert while any is open, the top alert
// moves out of the touch keyboard's way, and the answer (button index and edit-field
// texts) goes back to the alert with no lock held. Main thread only.
class AlertBoxAdapter : public Object, public TouchKeyboardListener, public AlertBoxService {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;
    static constexpr uint32_t kBackgroundAlpha = 127;
    static constexpr float kMinimumWidth = 320.0f;
    static constexpr float kMaximumWidth = 548.0f;
    static constexpr float kMaximumHeight = 756.0f;
    // Kept free around the alert inside the view.
    static constexpr float kViewMargin = 16.0f;
    // What the alert needs besides its edit fields: chrome, title, message and buttons.
    static constexpr float kMinimumHeightBesideFields = 184.0f;
    // The message's room inside the alert's width.
    static constexpr float kMessageInset = 50.0f;
    static constexpr float kDisabledOpacity = 0.5f;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kRed = 0xFFFF0000u;

    // Height and margins of the edit fields.
    static constexpr double kEditFieldHeight = 32.0;
    static constexpr double kFirstEditFieldMargin = 12.0;
    static constexpr double kEditFieldMargin = 4.0;

    // One open alert. Destroying it releases its XAML objects.
    struct AlertBoxEntry {
        AlertBoxContent* box = nullptr;
        winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource xamlSource{nullptr};
        HWND islandWindow = nullptr;
        // The XAML content: the rows of edit fields.
        winrt::Windows::UI::Xaml::Controls::Grid rootGrid{nullptr};
        std::vector<winrt::Windows::UI::Xaml::Controls::TextBox> editFields;
        // Three per edit field: Loaded, GotFocus, LostFocus.
        std::vector<winrt::event_token> editFieldTokens;
        // -1: no edit field has the focus.
        int focusedEditField = -1;
        float editFieldsHeight = 0.0f;
        // Tags of the buttons in layout order (alert id high, button index low).
        std::vector<uint64_t> buttonTags;
    };

    // view is borrowed and outlives the adapter. Throws Exception when the background layer
    // or the system colours cannot be made.
    explicit AlertBoxAdapter(AlertBoxAdapterView* view);
    AlertBoxAdapter(const AlertBoxAdapter&) = delete;
    AlertBoxAdapter& operator=(const AlertBoxAdapter&) = delete;
    // Every open alert answers with its cancel button index.
    ~AlertBoxAdapter() override;

    int showAlertBox(AlertBoxContent* box) override;
    std::vector<std::shared_ptr<AlertBoxTextBox>> getEditFields(int id) override;
    void closeAlertBox(int id, int buttonIndex) override;
    bool pressDefaultButton(int id) override;

    void onViewSizeChanged(const Vector& newSize, const Vector& oldSize);
    // True when the key is taken and the view must not process it.
    bool handleKeyDown(uint64_t virtualKey, uint64_t lParam);
    bool handleKeyUp(uint64_t virtualKey, uint64_t lParam);
    virtual void clearKeyState();
    // After every dispatched message: removes the islands of alerts closed meanwhile.
    void destroyClosedAlertWindows();
    void closeAllAlertBoxes();
    bool isAlertBoxShown();
    bool cancelTopAlertBox();
    void relayoutTopAlertBox();

    void onTouchKeyboardShow(const Rectangle& from, const Rectangle& to) override;
    void onTouchKeyboardHide(const Rectangle& from, const Rectangle& to) override;
    void onTouchKeyboardChange(const Rectangle& from, const Rectangle& to) override;

    // Sizes and places the alert's island over a view of viewSize pixels.
    void layoutAlertBox(AlertBoxEntry& entry, const Vector& viewSize, bool isTop);
    // Where the alert r (view units) goes so that the focused edit field stays above the
    // touch keyboard.
    Rectangle avoidTouchKeyboard(AlertBoxEntry& entry, const Rectangle& r);

    HWND getBackgroundWindow() const { return backgroundWindow; }
    // The top alert's id, 0 when none is open.
    int getTopAlertId();
    bool getIsTouchKeyboardVisible() const { return touchKeyboardVisible; }
    const Rectangle& getTouchKeyboardRect() const { return touchKeyboardRect; }

private:
    class IslandHandler;
    class EditFieldBox;

    void loadSystemColors();
    // An island window closed with its alert, removed from the message loop later.
    struct ClosedIsland {
        HWND window = nullptr;
        winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource xamlSource{nullptr};
    };

    // Fills the entry's island from the alert; throws when the island cannot be made.
    void createLayout(AlertBoxContent* box, int id, AlertBoxEntry& entry);
    void createEditFields(AlertBoxContent* box, int id, AlertBoxEntry& entry);
    // Undoes what createLayout made of an entry that is not shown.
    static void releaseLayout(AlertBoxEntry& entry);
    static void revokeEditFieldHandlers(AlertBoxEntry& entry);
    void onEditFieldLoaded(const winrt::Windows::UI::Xaml::Controls::TextBox& field);
    void onEditFieldFocusChanged(const winrt::Windows::Foundation::IInspectable& sender, bool focused);
    void moveFocusIntoAlertBox(const AlertBoxEntry& entry, bool last);
    void registerTouchKeyboard();
    // The entry of the top alert, null when none; under the lock.
    AlertBoxEntry* findTopEntry(int* id);
    void setFocusedEditField(uint64_t tag, bool focused);
    void onButtonClick(uint64_t tag);
    void onIslandKeyDown(HWND island, uint32_t virtualKey);

    AlertBoxAdapterView* view;
    std::unordered_map<int32_t, AlertBoxEntry> alerts;
    std::list<ClosedIsland> windowsToDestroy;
    std::unique_ptr<Lock> lock;
    std::unordered_set<int32_t> heldKeys;
    int32_t unmappedKeyCount = 0;
    int32_t lastAlertId = 0;
    HWND backgroundWindow = nullptr;
    uint32_t foregroundColor = 0;
    uint32_t backgroundColor = 0;
    uint32_t accentColor = 0;
    bool touchKeyboardRegistered = false;
    bool touchKeyboardVisible = false;
    Rectangle touchKeyboardRect;
    std::unique_ptr<IslandHandler> islandHandler;
};

}  // namespace brelo

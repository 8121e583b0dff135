#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/win32/Types.h"
#include "compat/win32/Window.h"

// The island that hosts one alert box's content over a window: title, scrolling message,
// the rows of edit fields and the buttons. The island's window is the caller's (the XAML
// source whose text boxes are the edit fields, so they stay the XAML layer's business and
// this module only leaves room for them); showing, placing and enabling it go through the
// window manager as for any window, and through the presenter of the desktop (GTK's
// widgets in a dialog above the frame window) where there is one. Without one the content
// lives only in a record that tests read and answer. Main thread only.

namespace compat::win32 {

enum class AlertIslandButtonStyle { Default, Accent, Destructive };

struct AlertIslandButton {
    std::u16string title;
    // Carried back by the click: the alert's id in the high 32 bits, the button index low.
    uint64_t tag = 0;
    AlertIslandButtonStyle style = AlertIslandButtonStyle::Default;
};

// What the island shows, the buttons in layout order.
struct AlertIslandContent {
    std::u16string title;
    std::u16string message;
    // The rows of the window's own edit fields between the message and the buttons, their
    // margins included; the desktop's presenter measures the fields it shows instead.
    float editFieldsHeight = 0.0f;
    std::vector<AlertIslandButton> buttons;
    bool verticalButtons = false;
    // A, R, G, B from the high byte down.
    uint32_t foregroundColor = 0xFF000000u;
    uint32_t backgroundColor = 0xFFFFFFFFu;
    uint32_t accentColor = 0xFF0078D7u;
};

// Desired sizes of the content in device-independent units, laid out at a given width.
struct AlertIslandMeasure {
    float width = 0.0f;
    float height = 0.0f;
    float titleHeight = 0.0f;
    float messageHeight = 0.0f;
    float buttonsHeight = 0.0f;
    // The edit-field rows, margins included.
    float editFieldsHeight = 0.0f;
};

// Receives what the user does inside an island, on the main thread, with no lock of the
// island module held.
class AlertIslandListener {
public:
    virtual ~AlertIslandListener() = default;
    virtual void onAlertIslandButtonClick(uint64_t tag) = 0;
    // Keys the island's own controls leave: Return and Escape.
    virtual void onAlertIslandKeyDown(HWND island, UINT virtualKey) = 0;
};

// The desktop's side of the islands. Every call names an island the module created.
class AlertIslandPresenter {
public:
    virtual ~AlertIslandPresenter() = default;
    virtual void create(HWND island, HWND holder, const AlertIslandContent& content, AlertIslandListener* listener) = 0;
    virtual void destroy(HWND island) = 0;
    virtual void setVisible(HWND island, bool visible) = 0;
    // In the holder's client pixels.
    virtual void place(HWND island, const RECT& bounds) = 0;
    virtual void raise(HWND island) = 0;
    virtual void setEnabled(HWND island, bool enabled) = 0;
    virtual void setOpacity(HWND island, double opacity) = 0;
    // maxWidth <= 0: unbounded.
    virtual AlertIslandMeasure measure(HWND island, float maxWidth) = 0;
    virtual bool hasFocus(HWND island) = 0;
    virtual bool moveFocus(HWND island, bool last) = 0;
    // Test entry points: the user's actions through the toolkit.
    virtual void clickButton(HWND island, size_t position) = 0;
    virtual void pressKey(HWND island, UINT virtualKey) = 0;
};

// Null returns to the records. The presenter is borrowed.
void setAlertIslandPresenter(AlertIslandPresenter* presenter);
AlertIslandPresenter* getAlertIslandPresenter();

// A hidden child window of holder hosting the content; null (with the last error) when the
// window cannot be made.
HWND createAlertIsland(HWND holder, const AlertIslandContent& content, AlertIslandListener* listener);
// The caller's child window (of the window that holds it) becomes an island showing the
// content; the window stays the caller's. False (with the last error) for no window or one
// that is an island already.
BOOL attachAlertIsland(HWND window, const AlertIslandContent& content, AlertIslandListener* listener);
// Removes the island, and its window when createAlertIsland made it; false for a handle that
// is no island.
BOOL destroyAlertIsland(HWND island);
BOOL showAlertIsland(HWND island, bool visible);
// Position and size in the holder's client pixels.
BOOL placeAlertIsland(HWND island, int x, int y, int width, int height);
// To the top of its siblings.
BOOL raiseAlertIsland(HWND island);
BOOL enableAlertIsland(HWND island, bool enabled);
// The root's opacity; hit-testing off keeps clicks from its controls.
BOOL setAlertIslandOpacity(HWND island, double opacity, bool hitTestVisible);
// The content measured at maxWidth (<= 0: unbounded); false for an unknown island.
bool measureAlertIsland(HWND island, float maxWidth, AlertIslandMeasure* measure);
bool alertIslandHasFocus(HWND island);
// The focus to the first control, or the last; true when it moved.
bool moveFocusIntoAlertIsland(HWND island, bool last);

// What a test reads of an island.
struct AlertIslandRecord {
    HWND island = nullptr;
    HWND holder = nullptr;
    AlertIslandContent content;
    bool visible = false;
    bool enabled = true;
    double opacity = 1.0;
    bool hitTestVisible = true;
    RECT bounds{};
    bool focused = false;
};
// Every island alive, oldest first.
std::vector<AlertIslandRecord> getAlertIslands();
// The user clicks the button at a layout position / presses a key in the island; false for
// an unknown island, a position out of range, or a disabled island.
bool clickAlertIslandButton(HWND island, size_t position);
bool pressAlertIslandKey(HWND island, UINT virtualKey);

}  // namespace compat::win32

#include "compat/gtk/GtkWindowHost.h"

#include <gdk/gdkkeysyms.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "compat/gtk/GtkAlertIslandPresenter.h"
#include "compat/gtk/GtkClipboardBridge.h"
#include "compat/gtk/GtkFileDialogPresenter.h"
#include "compat/gtk/GtkMessageBoxPresenter.h"
#include "compat/gtk/GtkSharePresenter.h"
#include "compat/gtk/GtkXamlIslandPresenter.h"
#include "compat/text/FontListing.h"
#include "compat/gtk/WebKitBrowserEngine.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Mouse.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/PointerDevice.h"
#include "compat/win32/Shell.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"

namespace compat::gtk {

namespace {

constexpr WPARAM kMkLButton = 0x0001;
constexpr WPARAM kMkRButton = 0x0002;
constexpr WPARAM kMkShift = 0x0004;
constexpr WPARAM kMkControl = 0x0008;
constexpr WPARAM kMkMButton = 0x0010;
constexpr int kWheelDelta = 120;
constexpr UINT kMousePointerId = 1;
constexpr int kEvdevOffset = 8;
constexpr uint32_t kFirstPenPointerId = 2;
constexpr double kTiltDegrees = 90.0;

LPARAM packPoint(int x, int y) {
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

WPARAM mouseKeys(guint state) {
    WPARAM keys = 0;
    keys |= (state & GDK_BUTTON1_MASK) != 0 ? kMkLButton : 0;
    keys |= (state & GDK_BUTTON3_MASK) != 0 ? kMkRButton : 0;
    keys |= (state & GDK_BUTTON2_MASK) != 0 ? kMkMButton : 0;
    keys |= (state & GDK_SHIFT_MASK) != 0 ? kMkShift : 0;
    keys |= (state & GDK_CONTROL_MASK) != 0 ? kMkControl : 0;
    return keys;
}

struct KeyMapping {
    guint keyval;
    UINT virtualKey;
    bool extended;
};

constexpr KeyMapping kKeys[] = {
    {GDK_KEY_Return, VK_RETURN, false},     {GDK_KEY_KP_Enter, VK_RETURN, true},
    {GDK_KEY_Escape, VK_ESCAPE, false},     {GDK_KEY_BackSpace, VK_BACK, false},
    {GDK_KEY_Tab, VK_TAB, false},           {GDK_KEY_space, VK_SPACE, false},
    {GDK_KEY_Left, VK_LEFT, true},          {GDK_KEY_Right, VK_RIGHT, true},
    {GDK_KEY_Up, VK_UP, true},              {GDK_KEY_Down, VK_DOWN, true},
    {GDK_KEY_Home, VK_HOME, true},          {GDK_KEY_End, VK_END, true},
    {GDK_KEY_Page_Up, VK_PRIOR, true},      {GDK_KEY_Page_Down, VK_NEXT, true},
    {GDK_KEY_Insert, VK_INSERT, true},      {GDK_KEY_Delete, VK_DELETE, true},
    {GDK_KEY_Shift_L, VK_SHIFT, false},     {GDK_KEY_Shift_R, VK_SHIFT, false},
    {GDK_KEY_Control_L, VK_CONTROL, false}, {GDK_KEY_Control_R, VK_CONTROL, true},
    {GDK_KEY_Alt_L, VK_MENU, false},        {GDK_KEY_Alt_R, VK_MENU, true},
    {GDK_KEY_Super_L, VK_LWIN, true},       {GDK_KEY_Super_R, VK_RWIN, true},
    {GDK_KEY_Menu, VK_APPS, true},          {GDK_KEY_Caps_Lock, VK_CAPITAL, false},
    {GDK_KEY_Num_Lock, VK_NUMLOCK, true},   {GDK_KEY_Scroll_Lock, VK_SCROLL, false},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY, false}, {GDK_KEY_KP_Add, VK_ADD, false},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT, false}, {GDK_KEY_KP_Decimal, VK_DECIMAL, false},
    {GDK_KEY_KP_Divide, VK_DIVIDE, true},   {GDK_KEY_semicolon, VK_OEM_1, false},
    {GDK_KEY_equal, VK_OEM_PLUS, false},    {GDK_KEY_comma, VK_OEM_COMMA, false},
    {GDK_KEY_minus, VK_OEM_MINUS, false},   {GDK_KEY_period, VK_OEM_PERIOD, false},
    {GDK_KEY_slash, VK_OEM_2, false},       {GDK_KEY_grave, VK_OEM_3, false},
    {GDK_KEY_bracketleft, VK_OEM_4, false}, {GDK_KEY_backslash, VK_OEM_5, false},
    {GDK_KEY_bracketright, VK_OEM_6, false}, {GDK_KEY_apostrophe, VK_OEM_7, false},
};

bool virtualKeyOf(guint keyval, UINT* virtualKey, bool* extended) {
    guint lower = gdk_keyval_to_lower(keyval);
    *extended = false;
    if (lower >= GDK_KEY_a && lower <= GDK_KEY_z) {
        *virtualKey = 'A' + (lower - GDK_KEY_a);
        return true;
    }
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
        *virtualKey = '0' + (keyval - GDK_KEY_0);
        return true;
    }
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
        *virtualKey = VK_NUMPAD0 + (keyval - GDK_KEY_KP_0);
        return true;
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
        *virtualKey = VK_F1 + (keyval - GDK_KEY_F1);
        return true;
    }
    for (const KeyMapping& mapping : kKeys) {
        if (mapping.keyval == keyval) {
            *virtualKey = mapping.virtualKey;
            *extended = mapping.extended;
            return true;
        }
    }
    return false;
}

class Host final : public win32::NativeWindowHost {
public:
    void createNativeWindow(HWND hwnd, HWND parent, const RECT& clientRect, const std::u16string& title) override {
        GdkWindowAttr attributes{};
        attributes.window_type = parent != nullptr ? GDK_WINDOW_CHILD : GDK_WINDOW_TOPLEVEL;
        attributes.wclass = GDK_INPUT_OUTPUT;
        attributes.x = clientRect.left;
        attributes.y = clientRect.top;
        attributes.width = std::max<int>(1, clientRect.right - clientRect.left);
        attributes.height = std::max<int>(1, clientRect.bottom - clientRect.top);
        attributes.event_mask = GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                GDK_BUTTON_RELEASE_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                GDK_SCROLL_MASK | GDK_STRUCTURE_MASK | GDK_FOCUS_CHANGE_MASK |
                                GDK_LEAVE_NOTIFY_MASK;
        std::string titleText = win32::toUtf8(title);
        attributes.title = titleText.data();
        GdkWindow* parentWindow = nullptr;
        if (parent != nullptr) {
            auto found = windows.find(parent);
            parentWindow = found != windows.end() ? found->second : nullptr;
        }
        gint mask = GDK_WA_X | GDK_WA_Y | GDK_WA_TITLE;
        // The process's user model identifier groups its top-level windows: their X class.
        std::string windowClass = win32::toUtf8(win32::getAppUserModelId());
        if (parent == nullptr && !windowClass.empty()) {
            attributes.wmclass_name = windowClass.data();
            attributes.wmclass_class = windowClass.data();
            mask |= GDK_WA_WMCLASS;
        }
        GdkWindow* window = gdk_window_new(parentWindow, &attributes, mask);
        if (parent != nullptr) {
            gdk_window_ensure_native(window);
        }
        windows[hwnd] = window;
        handles[window] = hwnd;
    }

    void destroyNativeWindow(HWND hwnd) override {
        auto found = windows.find(hwnd);
        if (found == windows.end()) {
            return;
        }
        handles.erase(found->second);
        viewable.erase(hwnd);
        // An island going with its host window takes its popup along.
        islands.islandClosed(hwnd);
        gdk_window_destroy(found->second);
        windows.erase(found);
    }

    void showNativeWindow(HWND hwnd, bool visible) override {
        auto found = windows.find(hwnd);
        if (found == windows.end()) {
            return;
        }
        if (visible) {
            gdk_window_show(found->second);
        } else {
            gdk_window_hide(found->second);
            viewable.erase(hwnd);
        }
        islands.followWindow(hwnd, found->second, visible);
    }

    void moveNativeWindow(HWND hwnd, const RECT& clientRect) override {
        auto found = windows.find(hwnd);
        if (found == windows.end()) {
            return;
        }
        gdk_window_move_resize(found->second, clientRect.left, clientRect.top,
                               std::max<int>(1, clientRect.right - clientRect.left),
                               std::max<int>(1, clientRect.bottom - clientRect.top));
        islands.followWindow(hwnd, found->second, IsWindowVisible(hwnd) != FALSE);
    }

    void setNativeWindowTitle(HWND hwnd, const std::u16string& title) override {
        auto found = windows.find(hwnd);
        if (found != windows.end()) {
            gdk_window_set_title(found->second, win32::toUtf8(title).c_str());
        }
    }

    // The icon in the sizes that desktops show (task bar, switcher, title), largest first;
    // it ends up in the window's _NET_WM_ICON.
    void setNativeWindowIcon(HWND hwnd, HICON icon) override {
        auto found = windows.find(hwnd);
        const std::string path = win32::getIconImagePath(icon);
        if (found == windows.end() || path.empty()) {
            return;
        }
        GdkPixbuf* image = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
        if (image == nullptr) {
            return;
        }
        GList* sizes = g_list_append(nullptr, image);
        const int largest = std::max(gdk_pixbuf_get_width(image), gdk_pixbuf_get_height(image));
        for (int size : {128, 64, 48, 32, 16}) {
            GdkPixbuf* scaled = size < largest ? gdk_pixbuf_scale_simple(image, size, size, GDK_INTERP_HYPER) : nullptr;
            if (scaled != nullptr) {
                sizes = g_list_append(sizes, scaled);
            }
        }
        gdk_window_set_icon_list(found->second, sizes);
        g_list_free_full(sizes, g_object_unref);
    }

    // The window's painted backing store replaces what the X window shows.
    void presentNativeWindow(HWND hwnd, const uint32_t* argb, int width, int height, int stride) override {
        auto found = windows.find(hwnd);
        if (found == windows.end() || !gdk_window_is_viewable(found->second)) {
            return;
        }
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(argb)), CAIRO_FORMAT_ARGB32, width, height, stride);
        // Straight onto the X window: GDK's own painting is for widgets and frame clocks.
        GdkWindow* window = found->second;
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
        Visual* visual = GDK_VISUAL_XVISUAL(gdk_window_get_visual(window));
        cairo_surface_t* target = cairo_xlib_surface_create(display, GDK_WINDOW_XID(window), visual,
                                                            gdk_window_get_width(window), gdk_window_get_height(window));
        cairo_t* cairo = cairo_create(target);
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cairo, surface, 0, 0);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        cairo_surface_flush(target);
        cairo_surface_destroy(target);
        gdk_display_flush(gdk_window_get_display(window));
        cairo_surface_destroy(surface);
    }

    void waitForWork(int wakeFd, int timeoutMilliseconds) override {
        if (watchedFds.insert(wakeFd).second) {
            // Level-triggered: it stays ready until the queue reads the wake-up itself.
            g_unix_fd_add(wakeFd, G_IO_IN, [](gint, GIOCondition, gpointer) { return gboolean(G_SOURCE_CONTINUE); },
                          nullptr);
        }
        if (timeoutMilliseconds == 0) {
            g_main_context_iteration(nullptr, FALSE);
            return;
        }
        guint timeout = 0;
        if (timeoutMilliseconds > 0) {
            timeout = g_timeout_add(static_cast<guint>(timeoutMilliseconds), [](gpointer data) {
                *static_cast<guint*>(data) = 0;
                return gboolean(G_SOURCE_REMOVE);
            }, &timeout);
        }
        g_main_context_iteration(nullptr, TRUE);
        if (timeout != 0) {
            g_source_remove(timeout);
        }
    }

    DWORD getHostThreadId() override { return threadId; }

    HWND handleOf(GdkWindow* window) const {
        auto found = handles.find(window);
        return found != handles.end() ? found->second : nullptr;
    }

    DWORD threadId = 0;
    GtkXamlIslandPresenter islands;
    std::map<HWND, GdkWindow*> windows;
    std::map<GdkWindow*, HWND> handles;
    std::set<HWND> viewable;
    std::set<int> watchedFds;
};

Host* host = nullptr;

HWND topLevelOf(HWND hwnd) {
    HWND parent;
    while ((parent = GetParent(hwnd)) != nullptr) {
        hwnd = parent;
    }
    return hwnd;
}

constexpr double kHimetricPerPixel = 2540.0 / 96.0;
constexpr uint16_t kDigitizerPage = 0x0D;
constexpr uint32_t kTipPressureKey = 0xD0030;

bool isPenSource(GdkDevice* device) {
    const GdkInputSource source = gdk_device_get_source(device);
    return source == GDK_SOURCE_PEN || source == GDK_SOURCE_ERASER;
}

bool hasAxis(GdkDevice* device, GdkAxisUse use) {
    const int count = gdk_device_get_n_axes(device);
    for (int i = 0; i < count; ++i) {
        if (gdk_device_get_axis_use(device, static_cast<guint>(i)) == use) {
            return true;
        }
    }
    return false;
}

POINTER_DEVICE_PROPERTY digitizerUsage(uint16_t usage, int32_t minimum, int32_t maximum) {
    POINTER_DEVICE_PROPERTY property{};
    property.usagePageId = kDigitizerPage;
    property.usageId = usage;
    property.logicalMin = minimum;
    property.logicalMax = maximum;
    return property;
}

// The X server's pens and erasers as the system's pointer devices, one per GDK device.
std::map<GdkDevice*, HANDLE>& penDevices() {
    static std::map<GdkDevice*, HANDLE> devices;
    return devices;
}

// The pointer device of a pen or eraser, declared on first sight: the HID usages the
// server's axes stand for (tip pressure on the frames' 0..1024 scale, tilt), and the
// barrel switch of a pen. Positions map one to one onto the screen.
HANDLE penDeviceOf(GdkDevice* device) {
    auto found = penDevices().find(device);
    if (found != penDevices().end()) {
        return found->second;
    }
    win32::PointerDeviceDescription description;
    description.type = POINTER_DEVICE_TYPE_EXTERNAL_PEN;
    const char* name = gdk_device_get_name(device);
    description.name = win32::fromUtf8(name != nullptr ? name : "");
    GdkWindow* root = gdk_get_default_root_window();
    const int width = root != nullptr ? gdk_window_get_width(root) : 0;
    const int height = root != nullptr ? gdk_window_get_height(root) : 0;
    description.displayRect = RECT{0, 0, width, height};
    description.pointerDeviceRect = RECT{0, 0, static_cast<LONG>(std::lround(width * kHimetricPerPixel)),
                                         static_cast<LONG>(std::lround(height * kHimetricPerPixel))};
    if (hasAxis(device, GDK_AXIS_PRESSURE)) {
        description.properties.push_back(digitizerUsage(0x30, 0, static_cast<int32_t>(kPenPressureMaximum)));
    }
    if (hasAxis(device, GDK_AXIS_XTILT)) {
        description.properties.push_back(digitizerUsage(0x3D, -90, 90));
    }
    if (hasAxis(device, GDK_AXIS_YTILT)) {
        description.properties.push_back(digitizerUsage(0x3E, -90, 90));
    }
    if (gdk_device_get_source(device) == GDK_SOURCE_PEN) {
        description.properties.push_back(digitizerUsage(0x44, 0, 1));
    }
    HANDLE handle = win32::addPointerDevice(description);
    penDevices()[device] = handle;
    return handle;
}

void onSeatDeviceAdded(GdkSeat*, GdkDevice* device, gpointer) {
    if (device != nullptr && isPenSource(device)) {
        penDeviceOf(device);
    }
}

void onSeatDeviceRemoved(GdkSeat*, GdkDevice* device, gpointer) {
    auto found = penDevices().find(device);
    if (found != penDevices().end()) {
        win32::removePointerDevice(found->second);
        penDevices().erase(found);
    }
}

void publishPenDevices(GdkDisplay* display) {
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    if (seat == nullptr) {
        return;
    }
    GList* devices = gdk_seat_get_slaves(seat, GDK_SEAT_CAPABILITY_ALL);
    for (GList* entry = devices; entry != nullptr; entry = entry->next) {
        auto* device = static_cast<GdkDevice*>(entry->data);
        if (isPenSource(device)) {
            penDeviceOf(device);
        }
    }
    g_list_free(devices);
    g_signal_connect(seat, "device-added", G_CALLBACK(onSeatDeviceAdded), nullptr);
    g_signal_connect(seat, "device-removed", G_CALLBACK(onSeatDeviceRemoved), nullptr);
}

// Pens and erasers arrive as pointer frames whatever the mouse mode, with pressure and
// tilt from the device's axes.
bool postPenFrame(HWND hwnd, GdkEvent* event, UINT message) {
    GdkDevice* device = gdk_event_get_source_device(event);
    if (device == nullptr) {
        return false;
    }
    GdkInputSource source = gdk_device_get_source(device);
    if (source != GDK_SOURCE_PEN && source != GDK_SOURCE_ERASER) {
        return false;
    }
    static std::map<GdkDevice*, uint32_t> penIds;
    auto found = penIds.find(device);
    if (found == penIds.end()) {
        found = penIds.emplace(device, kFirstPenPointerId + static_cast<uint32_t>(penIds.size())).first;
    }
    win32::PointerFrame frame;
    frame.pointerId = found->second;
    frame.type = PT_PEN;
    double x = 0;
    double y = 0;
    gdk_event_get_root_coords(event, &x, &y);
    frame.x = static_cast<int>(x);
    frame.y = static_cast<int>(y);
    GdkModifierType state = static_cast<GdkModifierType>(0);
    gdk_event_get_state(event, &state);
    bool contact = message == WM_POINTERDOWN || (message == WM_POINTERUPDATE && (state & GDK_BUTTON1_MASK) != 0);
    frame.flags = POINTER_FLAG_INRANGE | POINTER_FLAG_PRIMARY |
                  (contact ? POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON : 0);
    frame.penFlags = source == GDK_SOURCE_ERASER ? PEN_FLAG_ERASER : 0;
    // The pen's first side button is the X server's second button: the barrel switch.
    if (source == GDK_SOURCE_PEN && (state & GDK_BUTTON2_MASK) != 0) {
        frame.penFlags |= PEN_FLAG_BARREL;
    }
    frame.device = penDeviceOf(device);
    double value = 0;
    if (gdk_event_get_axis(event, GDK_AXIS_PRESSURE, &value)) {
        frame.penMask |= PEN_MASK_PRESSURE;
        frame.pressure = static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * kPenPressureMaximum));
        frame.rawValues[kTipPressureKey] = static_cast<LONG>(frame.pressure);
    }
    if (gdk_event_get_axis(event, GDK_AXIS_XTILT, &value)) {
        frame.penMask |= PEN_MASK_TILT_X;
        frame.tiltX = static_cast<int32_t>(std::lround(std::clamp(value, -1.0, 1.0) * kTiltDegrees));
    }
    if (gdk_event_get_axis(event, GDK_AXIS_YTILT, &value)) {
        frame.penMask |= PEN_MASK_TILT_Y;
        frame.tiltY = static_cast<int32_t>(std::lround(std::clamp(value, -1.0, 1.0) * kTiltDegrees));
    }
    win32::injectPointerFrame(hwnd, message, frame);
    return true;
}

void postButton(HWND hwnd, const GdkEventButton& event, bool down) {
    if (IsMouseInPointerEnabled()) {
        POINTER_FLAGS flags = POINTER_FLAG_INRANGE | (down ? POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON : 0);
        win32::PointerFrame frame;
        frame.pointerId = kMousePointerId;
        frame.type = PT_MOUSE;
        frame.flags = flags | POINTER_FLAG_PRIMARY;
        frame.x = static_cast<int>(event.x_root);
        frame.y = static_cast<int>(event.y_root);
        win32::injectPointerFrame(hwnd, down ? WM_POINTERDOWN : WM_POINTERUP, frame);
        return;
    }
    UINT message;
    switch (event.button) {
        case 1: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case 2: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        case 3: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        default: return;
    }
    guint buttonMask = event.button == 1 ? GDK_BUTTON1_MASK : event.button == 2 ? GDK_BUTTON2_MASK : GDK_BUTTON3_MASK;
    // The event's state is from before the change; the message carries the state after it.
    guint state = down ? (event.state | buttonMask) : (event.state & ~buttonMask);
    win32::injectMouse(hwnd, message, static_cast<int>(event.x), static_cast<int>(event.y), mouseKeys(state));
}

void postKey(HWND hwnd, const GdkEventKey& event, bool down) {
    UINT virtualKey = 0;
    bool extended = false;
    if (!virtualKeyOf(event.keyval, &virtualKey, &extended)) {
        return;
    }
    HWND focus = GetFocus();
    HWND target = focus != nullptr ? focus : hwnd;
    char16_t character = 0;
    if (down && (event.state & GDK_CONTROL_MASK) == 0) {
        gunichar code = gdk_keyval_to_unicode(event.keyval);
        if (code > 0 && code < 0xD800) {
            character = static_cast<char16_t>(code);
        }
    }
    bool repeat = down && GetKeyState(static_cast<int>(virtualKey)) < 0;
    auto scanCode = static_cast<UINT>(event.hardware_keycode >= kEvdevOffset ? event.hardware_keycode - kEvdevOffset : 0);
    win32::injectKey(target, virtualKey, scanCode, extended, down, repeat, character);
}

void handleEvent(GdkEvent* event, gpointer) {
    HWND hwnd = host != nullptr ? host->handleOf(event->any.window) : nullptr;
    if (hwnd == nullptr) {
        gtk_main_do_event(event);
        return;
    }
    switch (event->type) {
        case GDK_BUTTON_PRESS:
            if (!postPenFrame(hwnd, event, WM_POINTERDOWN)) {
                postButton(hwnd, event->button, true);
            }
            break;
        case GDK_BUTTON_RELEASE:
            if (!postPenFrame(hwnd, event, WM_POINTERUP)) {
                postButton(hwnd, event->button, false);
            }
            break;
        case GDK_MOTION_NOTIFY:
            win32::notifyCursorMoved(static_cast<int>(event->motion.x_root), static_cast<int>(event->motion.y_root));
            if (postPenFrame(hwnd, event, WM_POINTERUPDATE)) {
                break;
            }
            if (IsMouseInPointerEnabled()) {
                win32::PointerFrame frame;
                frame.pointerId = kMousePointerId;
                frame.type = PT_MOUSE;
                frame.flags = POINTER_FLAG_INRANGE | POINTER_FLAG_PRIMARY |
                              ((event->motion.state & GDK_BUTTON1_MASK) != 0
                                   ? POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON
                                   : 0);
                frame.x = static_cast<int>(event->motion.x_root);
                frame.y = static_cast<int>(event->motion.y_root);
                win32::injectPointerFrame(hwnd, WM_POINTERUPDATE, frame);
            } else {
                win32::injectMouse(hwnd, WM_MOUSEMOVE, static_cast<int>(event->motion.x),
                                   static_cast<int>(event->motion.y), mouseKeys(event->motion.state));
            }
            break;
        case GDK_SCROLL: {
            int delta = 0;
            bool horizontal = false;
            switch (event->scroll.direction) {
                case GDK_SCROLL_UP: delta = kWheelDelta; break;
                case GDK_SCROLL_DOWN: delta = -kWheelDelta; break;
                case GDK_SCROLL_LEFT: delta = -kWheelDelta; horizontal = true; break;
                case GDK_SCROLL_RIGHT: delta = kWheelDelta; horizontal = true; break;
                case GDK_SCROLL_SMOOTH:
                    delta = static_cast<int>(std::lround(-event->scroll.delta_y * kWheelDelta));
                    break;
            }
            int x = static_cast<int>(event->scroll.x_root);
            int y = static_cast<int>(event->scroll.y_root);
            if (IsMouseInPointerEnabled() && delta != 0) {
                win32::PointerFrame frame;
                frame.pointerId = kMousePointerId;
                frame.type = PT_MOUSE;
                frame.flags = POINTER_FLAG_INRANGE | POINTER_FLAG_PRIMARY |
                              ((event->scroll.state & GDK_BUTTON1_MASK) != 0
                                   ? POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON
                                   : 0);
                frame.x = x;
                frame.y = y;
                frame.wheelDelta = delta;
                win32::injectPointerFrame(hwnd, horizontal ? WM_POINTERHWHEEL : WM_POINTERWHEEL, frame);
            } else if (horizontal) {
                WPARAM wParam = (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16) |
                                mouseKeys(event->scroll.state);
                win32::injectInputMessage(hwnd, WM_MOUSEHWHEEL, wParam, packPoint(x, y));
            } else if (delta != 0) {
                win32::injectWheel(hwnd, delta, x, y, mouseKeys(event->scroll.state));
            }
            break;
        }
        case GDK_LEAVE_NOTIFY:
            // Crossings into a child window are no leave of the window's area.
            if (event->crossing.detail != GDK_NOTIFY_INFERIOR) {
                win32::notifyMouseLeft(hwnd);
            }
            break;
        case GDK_KEY_PRESS:
            postKey(hwnd, event->key, true);
            break;
        case GDK_KEY_RELEASE:
            postKey(hwnd, event->key, false);
            break;
        case GDK_CONFIGURE: {
            RECT current{};
            RECT window{};
            GetClientRect(hwnd, &current);
            GetWindowRect(hwnd, &window);
            const GdkEventConfigure& configure = event->configure;
            if (GetParent(hwnd) == nullptr &&
                (configure.width != current.right || configure.height != current.bottom)) {
                int x = 0;
                int y = 0;
                gdk_window_get_origin(event->any.window, &x, &y);
                win32::notifyClientAreaChanged(hwnd, RECT{x, y, x + configure.width, y + configure.height});
            }
            if (GetParent(hwnd) == nullptr) {
                // The islands' popups lie on the screen: a moved frame takes them along.
                host->islands.followAll();
            }
            break;
        }
        case GDK_MAP:
            host->viewable.insert(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case GDK_UNMAP:
            host->viewable.erase(hwnd);
            break;
        case GDK_EXPOSE:
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case GDK_DELETE:
            win32::notifyCloseRequested(hwnd);
            break;
        case GDK_FOCUS_CHANGE:
            // The keyboard focus going to a text box laid over the window stays in it.
            if (event->focus_change.in == FALSE &&
                host->islands.holdsFocusFor(gdk_window_get_toplevel(event->any.window))) {
                break;
            }
            win32::notifyActivated(topLevelOf(hwnd), event->focus_change.in != FALSE);
            break;
        default:
            break;
    }
}

// The display's monitors in device pixels, as Windows reports them to a DPI-aware process.
void publishMonitors(GdkDisplay* display) {
    std::vector<win32::VirtualMonitor> monitors;
    const int count = gdk_display_get_n_monitors(display);
    bool anyPrimary = false;
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor == nullptr) {
            continue;
        }
        const int scale = gdk_monitor_get_scale_factor(monitor);
        GdkRectangle area;
        GdkRectangle work;
        gdk_monitor_get_geometry(monitor, &area);
        gdk_monitor_get_workarea(monitor, &work);
        auto toRect = [scale](const GdkRectangle& r) {
            return RECT{r.x * scale, r.y * scale, (r.x + r.width) * scale, (r.y + r.height) * scale};
        };
        const bool primary = gdk_monitor_is_primary(monitor);
        anyPrimary = anyPrimary || primary;
        monitors.push_back(win32::VirtualMonitor{toRect(area), toRect(work), scale * 100, primary, 0});
    }
    if (monitors.empty()) {
        return;
    }
    // Windows always has a primary monitor; an X server without one set shows on the first.
    if (!anyPrimary) {
        monitors.front().primary = true;
    }
    win32::setMonitors(std::move(monitors));
}

void onMonitorsChanged(GdkDisplay* display, GdkMonitor*, gpointer) {
    publishMonitors(display);
}

}  // namespace

bool initialize() {
    if (host != nullptr) {
        return true;
    }
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        return false;
    }
    // GTK's text rendering still holds fontconfig's caches when the process ends.
    text::keepFontconfigAtExit();
    host = new Host();
    host->threadId = GetCurrentThreadId();
    gdk_event_handler_set(handleEvent, nullptr, nullptr);
    win32::setNativeWindowHost(host);
    // Lives as long as the process, as the host does: the clipboard may be used to the end.
    win32::setClipboardBackend(new GtkClipboardBridge(host->threadId));
    win32::setFileDialogPresenter(new GtkFileDialogPresenter());
    win32::setAlertIslandPresenter(new GtkAlertIslandPresenter(&host->islands));
    win32::setMessageBoxPresenter(new GtkMessageBoxPresenter(host->threadId));
    webview2::setBrowserEngine(new WebKitBrowserEngine());
    winrt::setSharePresenter(new GtkSharePresenter());
    winrt::setXamlIslandPresenter(&host->islands);
    GdkDisplay* display = gdk_display_get_default();
    publishMonitors(display);
    g_signal_connect(display, "monitor-added", G_CALLBACK(onMonitorsChanged), nullptr);
    g_signal_connect(display, "monitor-removed", G_CALLBACK(onMonitorsChanged), nullptr);
    publishPenDevices(display);
    return true;
}

bool isInitialized() {
    return host != nullptr;
}

void* getNativeDisplay() {
    if (host == nullptr) {
        return nullptr;
    }
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

unsigned long getNativeWindowId(HWND hwnd) {
    if (host == nullptr) {
        return 0;
    }
    auto found = host->windows.find(hwnd);
    return found != host->windows.end() ? gdk_x11_window_get_xid(found->second) : 0;
}

unsigned long getNativeVisualId(HWND hwnd) {
    if (host == nullptr) {
        return 0;
    }
    auto found = host->windows.find(hwnd);
    if (found == host->windows.end()) {
        return 0;
    }
    Visual* visual = gdk_x11_visual_get_xvisual(gdk_window_get_visual(found->second));
    return visual != nullptr ? visual->visualid : 0;
}

bool isNativeWindowViewable(HWND hwnd) {
    return host != nullptr && host->viewable.count(hwnd) != 0;
}

}  // namespace compat::gtk

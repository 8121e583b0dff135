#include "compat/egl/AngleDisplay.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "compat/gtk/GtkWindowHost.h"

namespace compat::egl {

namespace {

// What each display was made for: the window whose visual its configurations must match
// (null for a headless display).
struct DisplayRecord {
    HWND window = nullptr;
    bool headless = true;
};

std::mutex displayMutex;
std::map<EGLDisplay, DisplayRecord> displays;

bool findRecord(EGLDisplay display, DisplayRecord* record) {
    std::lock_guard<std::mutex> guard(displayMutex);
    auto found = displays.find(display);
    if (found == displays.end()) {
        return false;
    }
    *record = found->second;
    return true;
}

// The attribute list with the window bit of EGL_SURFACE_TYPE replaced by the pbuffer bit.
std::vector<EGLint> pbufferAttributes(const EGLint* attributes) {
    std::vector<EGLint> result;
    for (const EGLint* entry = attributes; entry != nullptr && entry[0] != EGL_NONE; entry += 2) {
        EGLint value = entry[1];
        if (entry[0] == EGL_SURFACE_TYPE && (value & EGL_WINDOW_BIT) != 0) {
            value = (value & ~EGL_WINDOW_BIT) | EGL_PBUFFER_BIT;
        }
        result.push_back(entry[0]);
        result.push_back(value);
    }
    result.push_back(EGL_NONE);
    return result;
}

}  // namespace

EGLDisplay getPlatformDisplay(EGLenum platform, void* nativeDisplay, const EGLint* attributes) {
    if (platform != EGL_PLATFORM_ANGLE_ANGLE) {
        std::vector<EGLAttrib> converted;
        for (const EGLint* entry = attributes; entry != nullptr && entry[0] != EGL_NONE; entry += 2) {
            converted.push_back(entry[0]);
            converted.push_back(entry[1]);
        }
        converted.push_back(EGL_NONE);
        return eglGetPlatformDisplay(platform, nativeDisplay, converted.data());
    }
    HWND window = WindowFromDC(static_cast<HDC>(nativeDisplay));
    if (window == nullptr) {
        return EGL_NO_DISPLAY;
    }
    // ANGLE's back-end type and maximum version have no Mesa counterpart: Mesa serves
    // every ES version on either platform.
    DisplayRecord record;
    record.window = window;
    EGLDisplay display = EGL_NO_DISPLAY;
    void* xDisplay = compat::gtk::getNativeDisplay();
    if (xDisplay != nullptr && compat::gtk::getNativeWindowId(window) != 0) {
        display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, xDisplay, nullptr);
        record.headless = false;
    } else {
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display != EGL_NO_DISPLAY) {
        std::lock_guard<std::mutex> guard(displayMutex);
        displays[display] = record;
    }
    return display;
}

EGLBoolean chooseConfig(EGLDisplay display, const EGLint* attributes, EGLConfig* configs, EGLint size,
                        EGLint* count) {
    DisplayRecord record;
    if (!findRecord(display, &record)) {
        return eglChooseConfig(display, attributes, configs, size, count);
    }
    if (record.headless) {
        std::vector<EGLint> changed = pbufferAttributes(attributes);
        return eglChooseConfig(display, changed.data(), configs, size, count);
    }
    EGLint available = 0;
    if (eglChooseConfig(display, attributes, nullptr, 0, &available) == EGL_FALSE) {
        return EGL_FALSE;
    }
    std::vector<EGLConfig> all(static_cast<size_t>(std::max<EGLint>(available, 1)));
    if (eglChooseConfig(display, attributes, all.data(), available, &available) == EGL_FALSE) {
        return EGL_FALSE;
    }
    all.resize(static_cast<size_t>(available));
    // A configuration of another depth or visual than the window's cannot draw into it.
    auto visualId = static_cast<EGLint>(compat::gtk::getNativeVisualId(record.window));
    std::stable_partition(all.begin(), all.end(), [display, visualId](EGLConfig config) {
        EGLint id = 0;
        return eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &id) == EGL_TRUE && id == visualId;
    });
    EGLint written = std::min<EGLint>(size, static_cast<EGLint>(all.size()));
    if (configs != nullptr) {
        std::copy(all.begin(), all.begin() + written, configs);
    }
    *count = configs != nullptr ? written : static_cast<EGLint>(all.size());
    return EGL_TRUE;
}

EGLSurface createWindowSurface(EGLDisplay display, EGLConfig config, HWND window, const EGLint* attributes) {
    DisplayRecord record;
    bool known = findRecord(display, &record);
    unsigned long xWindow = compat::gtk::getNativeWindowId(window);
    if (known && !record.headless && xWindow != 0) {
        std::vector<EGLAttrib> converted;
        for (const EGLint* entry = attributes; entry != nullptr && entry[0] != EGL_NONE; entry += 2) {
            converted.push_back(entry[0]);
            converted.push_back(entry[1]);
        }
        converted.push_back(EGL_NONE);
        return eglCreatePlatformWindowSurface(display, config, &xWindow, converted.data());
    }
    RECT client{};
    if (IsWindow(window) == FALSE || GetClientRect(window, &client) == FALSE) {
        // Not a window: fail through EGL itself, so that the caller reads an EGL error as it
        // would after a failed eglCreateWindowSurface.
        return eglCreatePbufferSurface(EGL_NO_DISPLAY, config, nullptr);
    }
    std::vector<EGLint> pbuffer;
    for (const EGLint* entry = attributes; entry != nullptr && entry[0] != EGL_NONE; entry += 2) {
        pbuffer.push_back(entry[0]);
        pbuffer.push_back(entry[1]);
    }
    pbuffer.insert(pbuffer.end(), {EGL_WIDTH, std::max<EGLint>(1, client.right - client.left), EGL_HEIGHT,
                                   std::max<EGLint>(1, client.bottom - client.top), EGL_NONE});
    return eglCreatePbufferSurface(display, config, pbuffer.data());
}

bool isHeadless(EGLDisplay display) {
    DisplayRecord record;
    return !findRecord(display, &record) || record.headless;
}

}  // namespace compat::egl

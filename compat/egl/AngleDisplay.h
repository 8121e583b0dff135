#pragma once

#include <EGL/egl.h>

#include "compat/win32/Window.h"

// The GL view asks for ANGLE's platform display on its window's device context. Mesa has
// no ANGLE platform, so these three calls stand between the view and Mesa: with a display
// (compat/gtk initialized and the window native) the request becomes Mesa's X11 platform
// on GDK's X display and a window surface on the window's X window, in a configuration
// whose visual is the window's; headless it becomes the surfaceless platform, with a
// pbuffer of the window's client size standing in for the window surface. Every other
// EGL call of the view is Mesa's own. Requests for other platforms pass through.

constexpr EGLenum EGL_PLATFORM_ANGLE_ANGLE = 0x3202;
constexpr EGLint EGL_PLATFORM_ANGLE_TYPE_ANGLE = 0x3203;
constexpr EGLint EGL_PLATFORM_ANGLE_MAX_VERSION_MAJOR_ANGLE = 0x3204;
constexpr EGLint EGL_PLATFORM_ANGLE_MAX_VERSION_MINOR_ANGLE = 0x3205;
constexpr EGLint EGL_PLATFORM_ANGLE_TYPE_DEFAULT_ANGLE = 0x3206;

namespace compat::egl {

// nativeDisplay is the window's HDC for the ANGLE platform. EGL_NO_DISPLAY when it
// names no window.
EGLDisplay getPlatformDisplay(EGLenum platform, void* nativeDisplay, const EGLint* attributes);
// eglChooseConfig for a display of getPlatformDisplay: headless, window surfaces are
// asked of pbuffer configurations.
EGLBoolean chooseConfig(EGLDisplay display, const EGLint* attributes, EGLConfig* configs, EGLint size,
                        EGLint* count);
// eglCreateWindowSurface on a window of this process.
EGLSurface createWindowSurface(EGLDisplay display, EGLConfig config, HWND window, const EGLint* attributes);
// Whether surfaces of this display are headless pbuffers.
bool isHeadless(EGLDisplay display);

}  // namespace compat::egl

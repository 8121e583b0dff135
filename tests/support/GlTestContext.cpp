#include "tests/support/GlTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define BRELO_TEST_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRELO_TEST_LEAK_CHECKED 1
#endif


namespace brelo::test {

namespace {

struct ContextState {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

ContextState state;
std::once_flag created;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "GL test context: %s failed (EGL error 0x%x)\n", what, eglGetError());
    std::abort();
}

void destroyContext() {
    eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (state.surface != EGL_NO_SURFACE) {
        eglDestroySurface(state.display, state.surface);
    }
    eglDestroyContext(state.display, state.context);
#ifndef BRELO_TEST_LEAK_CHECKED
    // Under the leak checker Mesa's driver would be unloaded here and report what it
    // never frees; the process ends right after anyway.
    eglTerminate(state.display);
#endif
}

void createContext() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        fail("eglGetPlatformDisplayEXT lookup");
    }
    state.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (state.display == EGL_NO_DISPLAY || !eglInitialize(state.display, nullptr, nullptr)) {
        fail("eglInitialize");
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                       EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(state.display, configAttributes, &state.config, 1, &count) || count < 1) {
        fail("eglChooseConfig");
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        fail("eglBindAPI");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    state.context = eglCreateContext(state.display, state.config, EGL_NO_CONTEXT, contextAttributes);
    if (state.context == EGL_NO_CONTEXT) {
        fail("eglCreateContext");
    }
    const EGLint pbufferAttributes[] = {EGL_WIDTH, GlTestContext::kPbufferSize, EGL_HEIGHT,
                                        GlTestContext::kPbufferSize, EGL_NONE};
    state.surface = eglCreatePbufferSurface(state.display, state.config, pbufferAttributes);
    if (state.surface == EGL_NO_SURFACE) {
        fail("eglCreatePbufferSurface");
    }
    std::atexit(destroyContext);
}

}  // namespace

void GlTestContext::makeCurrent() {
    std::call_once(created, createContext);
    if (!eglMakeCurrent(state.display, state.surface, state.surface, state.context)) {
        fail("eglMakeCurrent");
    }
}

void GlTestContext::releaseCurrent() {
    eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void* GlTestContext::getDisplay() { return state.display; }

void* GlTestContext::getConfig() { return state.config; }

void* GlTestContext::getContext() { return state.context; }

}  // namespace brelo::test

#include "brelo/gl/GlContext.h"

#include <EGL/egl.h>

#include <atomic>
#include <cstdio>

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"

namespace brelo {

namespace {

std::atomic<int32_t> contextCount{0};

void ignoreDebugMessage(unsigned, unsigned, unsigned, unsigned, int, const char*, const void*) {}

String eglErrorText(const char* prefix) {
    char text[64];
    std::snprintf(text, sizeof(text), "%s%X", prefix, static_cast<unsigned>(eglGetError()));
    return String(text);
}

}  // namespace

GlContext::GlContext() {
    if (contextCount.fetch_add(1) + 1 > 1) {
        contextCount.fetch_sub(1);
        throw Exception(kStateErrorCode, U"Only one background context can be created.");
    }
}

void GlContext::create(bool shareWithMainContext) {
    if (context != nullptr) {
        return;
    }
    GlState* main = GlState::getMainInstance();
    if (main == nullptr || main->getEglDisplay() == nullptr) {
        throw Exception(kInitializeErrorCode, U"Failed to get the native display.");
    }
    display = main->getEglDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        throw Exception(kInitializeErrorCode, eglErrorText("Failed to eglInitialize() code=0x"));
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,        8,                  EGL_GREEN_SIZE,   8,
                                       EGL_BLUE_SIZE,       8,                  EGL_ALPHA_SIZE,   8,
                                       EGL_NONE};
    EGLConfig chosen = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &chosen, 1, &count) && eglGetError() != EGL_SUCCESS) {
        throw Exception(kInitializeErrorCode, U"eglChooseConfig() failed.");
    }
    if (count == 0) {
        throw Exception(kInitializeErrorCode, U"No matching egl configuration.");
    }
    config = chosen;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext share = shareWithMainContext ? static_cast<EGLContext>(main->getEglContext()) : EGL_NO_CONTEXT;
    context = eglCreateContext(display, config, share, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        context = nullptr;
        throw Exception(kInitializeErrorCode, U"eglCreateContext() failed.");
    }
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (surface == EGL_NO_SURFACE) {
        surface = nullptr;
        throw Exception(kInitializeErrorCode, U"createPBufferSurface() failed.");
    }
}

GlState* GlContext::setCurrent() {
    if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE) {
        throw Exception(kStateErrorCode, U"GlContext::setCurrent() failed.");
    }
    GlState* state = GlState::getInstance();
    state->setDebugMessageCallback(&ignoreDebugMessage, nullptr);
    return state;
}

void* GlContext::getProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

GlContext::~GlContext() {
    if (GlState::hasInstance()) {
        GlState::getInstance()->getTextureManager()->deleteFramebufferObjects();
        if (context != nullptr && eglGetCurrentContext() == context) {
            GlState::destroyInstance();
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
    }
    if (surface != nullptr) {
        eglDestroySurface(display, surface);
        surface = nullptr;
    }
    if (context != nullptr) {
        eglDestroyContext(display, context);
        context = nullptr;
    }
    display = nullptr;
    GlState::destroyInstance();
    contextCount.fetch_sub(1);
}

}  // namespace brelo

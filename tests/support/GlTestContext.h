#pragma once

namespace brelo::test {

// One headless EGL context (Mesa's surfaceless platform, OpenGL ES 2) per test program,
// made current on the calling thread by every call. The default framebuffer is a small
// pbuffer so that drawing without a bound framebuffer has somewhere to go.
class GlTestContext {
public:
    static constexpr int kPbufferSize = 64;

    // Creates the context on first use; fails the program when EGL cannot provide it.
    static void makeCurrent();
    static void releaseCurrent();
    // EGL handles as the system keeps them (EGLDisplay, EGLConfig, EGLContext).
    static void* getDisplay();
    static void* getConfig();
    static void* getContext();
};

}  // namespace brelo::test

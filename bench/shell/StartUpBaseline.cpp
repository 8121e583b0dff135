// The least a program can do to show a GL frame under GTK: open a top-level window,
// clear its EGL surface once when it is first exposed, and wait for the close request.
// The start-up benchmark compares the program's start against it.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>

namespace {

struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    bool drawn = false;
};

bool createSurface(GdkWindow* window, Surface* out) {
    Display* xDisplay = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
    out->display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, xDisplay, nullptr);
    if (out->display == EGL_NO_DISPLAY || eglInitialize(out->display, nullptr, nullptr) == EGL_FALSE) {
        return false;
    }
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (eglChooseConfig(out->display, attributes, configs, 64, &count) == EGL_FALSE || count == 0) {
        return false;
    }
    // The configuration must match the window's visual to draw into it.
    const auto visual = static_cast<EGLint>(gdk_x11_visual_get_xvisual(gdk_window_get_visual(window))->visualid);
    EGLConfig config = configs[0];
    for (EGLint i = 0; i < count; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(out->display, configs[i], EGL_NATIVE_VISUAL_ID, &id) == EGL_TRUE && id == visual) {
            config = configs[i];
            break;
        }
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    out->context = eglCreateContext(out->display, config, EGL_NO_CONTEXT, contextAttributes);
    unsigned long xWindow = gdk_x11_window_get_xid(window);
    out->surface = eglCreatePlatformWindowSurface(out->display, config, &xWindow, nullptr);
    return out->context != EGL_NO_CONTEXT && out->surface != EGL_NO_SURFACE &&
           eglMakeCurrent(out->display, out->surface, out->surface, out->context) == EGL_TRUE;
}

void handleEvent(GdkEvent* event, gpointer data) {
    auto* surface = static_cast<Surface*>(data);
    if (event->type == GDK_EXPOSE && !surface->drawn) {
        surface->drawn = true;
        glClearColor(0.75f, 0.75f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        eglSwapBuffers(surface->display, surface->surface);
    } else if (event->type == GDK_DELETE) {
        gtk_main_quit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    GdkWindowAttr attributes{};
    attributes.window_type = GDK_WINDOW_TOPLEVEL;
    attributes.wclass = GDK_INPUT_OUTPUT;
    attributes.width = 1008;
    attributes.height = 729;
    attributes.event_mask = GDK_EXPOSURE_MASK | GDK_STRUCTURE_MASK;
    attributes.title = const_cast<char*>("baseline");
    attributes.wmclass_name = const_cast<char*>("StartUpBaseline");
    attributes.wmclass_class = const_cast<char*>("StartUpBaseline");
    GdkWindow* window = gdk_window_new(nullptr, &attributes, GDK_WA_TITLE | GDK_WA_WMCLASS);
    Surface surface;
    if (!createSurface(window, &surface)) {
        std::fprintf(stderr, "no EGL surface\n");
        return 1;
    }
    gdk_event_handler_set(handleEvent, &surface, nullptr);
    gdk_window_show(window);
    gtk_main();
    eglMakeCurrent(surface.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(surface.display, surface.surface);
    eglDestroyContext(surface.display, surface.context);
    eglTerminate(surface.display);
    gdk_window_destroy(window);
    return 0;
}

#include "brelo/platform/win32/BreloView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <numbers>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Renderer.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/FrameEngine.h"
#include "brelo/platform/win32/TimerAdapter.h"
#include "brelo/platform/win32/TouchKeyboardDetector.h"
#include "brelo/platform/win32/Win32PointerDevice.h"
#include "brelo/platform/win32/Win32PointerDeviceListener.h"
#include "brelo/platform/win32/Win32Util.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/engine/Timer.h"
#include "compat/egl/AngleDisplay.h"
#include "compat/win32/Error.h"
#include "compat/win32/Gesture.h"
#include "compat/win32/Mouse.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/PointerDevice.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Time.h"
#include "compat/win32/Timer.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {

constexpr double kViewMillisecondsPerSecond = 1000.0;
// The wait indicator's panel, in XAML units.
constexpr double kWaitIndicatorSpacing = 10.0;
constexpr double kWaitIndicatorInnerTop = 8.0;
constexpr double kWaitIndicatorRingSize = 48.0;
constexpr double kWaitIndicatorMessageMaxWidth = 270.0;
constexpr double kWaitIndicatorMessageMaxHeight = 20.0;
constexpr double kWaitIndicatorFontSize = 14.0;
constexpr double kWaitIndicatorBarHeight = 4.0;
constexpr float kWaitIndicatorMinimumSize = 88.0f;
constexpr float kWaitIndicatorCornerRadius = 10.0f;
constexpr uint32_t kWaitIndicatorAlpha = 204;
constexpr float kViewRightAngle = 90.0f;
constexpr float kViewHalfTurn = 180.0f;
constexpr float kViewFullTurn = 360.0f;
constexpr int32_t kViewButtonBits[] = {1, 2, 4, 8, 16};
constexpr int32_t kViewAllButtonBits = 1 | 2 | 4 | 8 | 16;
constexpr int kViewStateForeground = 2;
constexpr int kViewStateBackground = 1;
// The system's "no handle" value.
void* const kViewInvalidHandle = reinterpret_cast<void*>(static_cast<intptr_t>(-1));
// The digitizer's tip pressure: a device that reports it draws like a pen.
constexpr uint16_t kViewDigitizerPage = 0x0D;
constexpr uint16_t kViewTipPressureUsage = 0x30;

Exception viewWin32Failure(uint64_t code, const char32_t* text) {
    const DWORD error = GetLastError();
    return Exception::fromWin32Error(error, code, String(text) + ErrorUtil::getStringFromWin32Error(error));
}

uint32_t viewPointerIdOf(WPARAM wParam) { return static_cast<uint32_t>(wParam & 0xFFFF); }

uint32_t viewPointerFlagsOf(WPARAM wParam) { return static_cast<uint32_t>((wParam >> 16) & 0xFFFF); }

// lParam holds a screen point as two signed 16-bit values.
Vector viewPointOf(LPARAM lParam) {
    auto x = static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
    auto y = static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
    return Vector(static_cast<float>(x), static_cast<float>(y));
}

float viewWheelDeltaOf(WPARAM wParam) {
    return static_cast<float>(static_cast<int16_t>((wParam >> 16) & 0xFFFF));
}

bool viewIsTranslatedType(int32_t type) {
    return type == static_cast<int32_t>(PT_TOUCH) || type == static_cast<int32_t>(PT_PEN) ||
           type == static_cast<int32_t>(PT_MOUSE);
}

bool viewIsActive(const ActivePointer& pointer) {
    return viewIsTranslatedType(pointer.pointerType) && pointer.entered && pointer.begun && !pointer.state.canceled;
}

bool viewSameState(const ActivePointer& a, const ActivePointer& b) {
    const PointerState& s = a.state;
    const PointerState& t = b.state;
    return a.pointerType == b.pointerType && a.device == b.device && a.entered == b.entered &&
           a.begun == b.begun && a.releaseFirstButton == b.releaseFirstButton && s.canceled == t.canceled &&
           s.hasPressure == t.hasPressure && s.pressure == t.pressure && s.hasOrientation == t.hasOrientation &&
           s.orientation == t.orientation && s.hasTiltX == t.hasTiltX && s.hasTiltY == t.hasTiltY &&
           s.tiltX == t.tiltX && s.tiltY == t.tiltY && s.eraser == t.eraser && s.button1 == t.button1 &&
           s.button2 == t.button2 && s.button3 == t.button3 && s.button4 == t.button4 && s.button5 == t.button5;
}

String viewEglErrorText(EGLint error, uint64_t* code) {
    struct Entry {
        EGLint error;
        const char32_t* text;
        uint64_t code;
    };
    static constexpr Entry kEntries[] = {
        {EGL_SUCCESS, U"Unknown error", BreloView::kErrorInvalidState},
        {EGL_NOT_INITIALIZED, U"Cannot be initialized or has not been initialized.", BreloView::kErrorInvalidState},
        {EGL_BAD_ACCESS, U"Cannot use the context.", BreloView::kErrorInvalidState},
        {EGL_BAD_ALLOC, U"Not enough resources", BreloView::kErrorOutOfResources},
        {EGL_BAD_ATTRIBUTE, U"Invalid attribute", BreloView::kErrorInvalidParameter},
        {EGL_BAD_CONFIG, U"Invalid configuration", BreloView::kErrorInvalidParameter},
        {EGL_BAD_CONTEXT, U"Invalid context", BreloView::kErrorInvalidParameter},
        {EGL_BAD_CURRENT_SURFACE, U"The current surface is invalid.", BreloView::kErrorInvalidState},
        {EGL_BAD_DISPLAY, U"Invalid display connection", BreloView::kErrorInvalidParameter},
        {EGL_BAD_MATCH, U"Mismatch configuration", BreloView::kErrorInvalidParameter},
        {EGL_BAD_NATIVE_PIXMAP, U"Invalid pixmap", BreloView::kErrorInvalidState},
        {EGL_BAD_NATIVE_WINDOW, U"Invalid native window", BreloView::kErrorInvalidState},
        {EGL_BAD_PARAMETER, U"Invalid parameter", BreloView::kErrorInvalidParameter},
        {EGL_BAD_SURFACE, U"Invalid surface", BreloView::kErrorInvalidParameter},
        {EGL_CONTEXT_LOST, U"The context is unavailable.", BreloView::kErrorInvalidState},
    };
    for (const Entry& entry : kEntries) {
        if (entry.error == error) {
            *code = entry.code;
            return String(entry.text);
        }
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<uint32_t>(error));
    *code = BreloView::kErrorInvalidState;
    // The misspelling is the text callers and logs have always seen.
    return String(U"Unknwon error: 0x") + String(digits);
}

BreloView::Event viewPointerRecord(BreloView::Event::Type type, const PointerInformation& pointers, double time) {
    BreloView::Event event(type);
    event.pointers = std::make_unique<PointerInformation>(pointers);
    event.time = time;
    return event;
}

BreloView::Event viewKeyRecord(BreloView::Event::Type type, KeyCodeType key, int count, double time) {
    BreloView::Event event(type);
    event.code = static_cast<uint64_t>(key);
    event.number = count;
    event.time = time;
    return event;
}

void viewIgnoreGlMessage(unsigned, unsigned, unsigned, unsigned, int, const char*, const void*) {}

}  // namespace

String BreloView::windowClassName;

// ---- Event ----

BreloView::Event::Event() = default;

BreloView::Event::Event(Type type) : type(type) {}

BreloView::Event::Event(const Event& other) { *this = other; }

BreloView::Event& BreloView::Event::operator=(const Event& other) {
    if (this == &other) {
        return *this;
    }
    type = other.type;
    number = other.number;
    time = other.time;
    flag = other.flag;
    pointers = other.pointers ? std::make_unique<PointerInformation>(*other.pointers) : nullptr;
    scroll = other.scroll;
    rectangle = other.rectangle;
    device = other.device;
    code = other.code;
    pointerState = other.pointerState ? std::make_unique<PointerState>(*other.pointerState) : nullptr;
    return *this;
}

BreloView::Event::~Event() = default;

String BreloView::Event::getTypeName() const {
    switch (type) {
        case None: return String(U"None");
        case Paint: return String(U"Paint");
        case Timer: return String(U"Timer");
        case PointerBegin: return String(U"PointerBegin");
        case PointerMove: return String(U"PointerMove");
        case PointerUpdate: return String(U"PointerUpdate");
        case PointerEnd: return String(U"PointerEnd");
        case PointerCancel: return String(U"PointerCancel");
        case ShowWindow: return String(U"ShowWindow");
        case UpdateExecutionState: return String(U"UpdateExecutionState");
        case UpdateViewRectangle: return String(U"UpdateViewRectangle");
        case PointerDeviceAdd: return String(U"PointerDeviceAdd");
        case PointerDeviceChange: return String(U"PointerDeviceChange");
        case PointerDeviceRemove: return String(U"PointerDeviceRemove");
        case PointerDeviceEnterPointer: return String(U"PointerDeviceEnterPointer");
        case PointerDeviceUpdatePointer: return String(U"PointerDeviceUpdatePointer");
        case PointerDeviceLeavePointer: return String(U"PointerDeviceLeavePointer");
        case KeyDown: return String(U"KeyDown");
        case KeyPress: return String(U"KeyPress");
        case KeyUp: return String(U"KeyUp");
        case KeyCancel: return String(U"KeyCancel");
        default: break;
    }
    // The scroll kind has never had a text of its own.
    return String(U"Unknown(") + String::fromInt(static_cast<int32_t>(type)) + String(U")");
}

String BreloView::Event::toString() const { return String(U"Event(Type=") + getTypeName() + String(U")"); }

// ---- Construction and window ----

BreloView::BreloView(HINSTANCE module, BreloWindow* frameWindow)
    : Win32Window(module, windowClassName),
      frameWindow(frameWindow),
      renderingCountLock(std::make_unique<Lock>(U"RenderingCountLock")),
      waitIndicatorTaskQueueLock(std::make_unique<Lock>(U"WaitIndicatorTaskQueueLock")) {}

BreloView::~BreloView() {
    auto display = static_cast<EGLDisplay>(eglDisplay);
    if (display != EGL_NO_DISPLAY) {
        if (eglSurface != nullptr) {
            destroySurface();
        }
        if (eglContext != nullptr) {
            eglDestroyContext(display, static_cast<EGLContext>(eglContext));
            eglContext = nullptr;
        }
        eglTerminate(display);
        eglDisplay = nullptr;
    }
    if (getWindow() != nullptr && deviceContext != nullptr) {
        ReleaseDC(getWindow(), deviceContext);
        deviceContext = nullptr;
    }
    if (Timer::getTimerAdapter() == timerAdapter.get() && timerAdapter) {
        Timer::setTimerAdapter(nullptr);
    }
}

void BreloView::setWindowClassName(String name) { windowClassName = std::move(name); }

const String& BreloView::getWindowClassName() { return windowClassName; }

void BreloView::setGlVersion(int32_t major, int32_t minor) {
    glVersionMajor = major;
    glVersionMinor = minor;
}

void BreloView::setUpWindowClass(WNDCLASSEXW& windowClass) {
    Win32Window::setUpWindowClass(windowClass);
    windowClass.style |= CS_OWNDC;
}

void BreloView::create() {
    EnableMouseInPointer(TRUE);
    registerWindowClass();
    HWND parent = frameWindow != nullptr ? frameWindow->getWindow() : nullptr;
    RECT client{};
    if (!GetClientRect(parent, &client)) {
        throw viewWin32Failure(kErrorFailedInitialize, U"Failed to get the client rectangle of the parent window: ");
    }
    createWindow(String(), WS_CHILD, 0, parent, 0, 0, client.right - client.left, client.bottom - client.top);
    // All touch input comes as pointer messages, never as gestures.
    GESTURECONFIG configs[] = {{GID_ZOOM, 0, GC_ALLGESTURES},
                               {GID_ROTATE, 0, GC_ALLGESTURES},
                               {GID_PAN, 0, GC_ALLGESTURES},
                               {GID_TWOFINGERTAP, 0, GC_ALLGESTURES},
                               {GID_PRESSANDTAP, 0, GC_ALLGESTURES}};
    SetGestureConfig(getWindow(), 0, static_cast<UINT>(std::size(configs)), configs, sizeof(GESTURECONFIG));
    createWaitIndicator();
    if (transparentWindow == nullptr) {
        HWND shield = CreateWindowExW(WS_EX_LAYERED, u"Static", nullptr, WS_CHILD | SS_NOTIFY | SS_BLACKRECT, 0, 0, 0,
                                      0, getWindow(), nullptr, getModule(), nullptr);
        if (shield == nullptr) {
            throw viewWin32Failure(kErrorFailedInitialize, U"Failed to create the transparent window: ");
        }
        Win32Window::setWindowAlpha(shield, 0);
        transparentWindow = shield;
    }
    createAdapters();
    registerPointerDevices();
    acquireDeviceContext();
    initializeEgl();
    updateScaleFactor();
    // Pointer positions are relative to the view's screen origin, which is known from the
    // start, not only after the frame window first moves.
    RECT bounds{};
    if (GetWindowRect(getWindow(), &bounds)) {
        windowPosition = Vector(static_cast<float>(bounds.left), static_cast<float>(bounds.top));
    }
    ShowWindow(getWindow(), SW_SHOW);
}

void BreloView::destroy() {
    terminateEgl();
    releaseDeviceContext();
    deleteAdapters();
    releaseResources();
    if (transparentWindow != nullptr && IsWindow(transparentWindow)) {
        DestroyWindow(transparentWindow);
    }
    transparentWindow = nullptr;
    destroyWindow();
    unregisterWindowClass();
}

void BreloView::createAdapters() {
    auto timers = std::make_unique<TimerAdapter>();
    Timer::setTimerAdapter(timers.get());
    timerAdapter = std::move(timers);
    touchKeyboardDetector = std::make_unique<TouchKeyboardDetector>(this);
}

void BreloView::deleteAdapters() {
    std::unique_ptr<TouchKeyboardDetector> detector = std::move(touchKeyboardDetector);
    detector.reset();
    if (Timer::getTimerAdapter() == timerAdapter.get()) {
        Timer::setTimerAdapter(nullptr);
    }
    std::unique_ptr<TimerAdapter> timers = std::move(timerAdapter);
    timers.reset();
}

void BreloView::acquireDeviceContext() {
    if (deviceContext != nullptr) {
        return;
    }
    deviceContext = GetDC(getWindow());
    if (deviceContext == nullptr) {
        throw viewWin32Failure(kErrorFailedInitialize, U"Failed to get the device context: ");
    }
}

void BreloView::releaseDeviceContext() {
    if (deviceContext != nullptr) {
        ReleaseDC(getWindow(), deviceContext);
        deviceContext = nullptr;
    }
}

void BreloView::releaseResources() {
    if (waitIndicatorWindow != nullptr) {
        removeXamlElement(waitIndicatorWindow);
        waitIndicatorWindow = nullptr;
        waitIndicatorProgressBar = winrt::Windows::UI::Xaml::Controls::ProgressBar(nullptr);
        waitIndicatorText = winrt::Windows::UI::Xaml::Controls::TextBlock(nullptr);
        waitIndicatorRing = winrt::Windows::UI::Xaml::Controls::ProgressRing(nullptr);
        waitIndicatorPanel = winrt::Windows::UI::Xaml::Controls::StackPanel(nullptr);
    }
    cancelWaitIndicatorDelayTimer();
    Win32Window::releaseResources();
}

// ---- EGL ----

void BreloView::initializeEgl() {
    if (eglDisplay != nullptr && eglConfig != nullptr && eglContext != nullptr && eglSurface != nullptr) {
        return;
    }
    try {
        if (eglDisplay == nullptr) {
            createDisplay();
        }
        if (eglConfig == nullptr) {
            chooseConfig();
        }
        if (eglContext == nullptr) {
            createContext();
        }
        if (eglSurface == nullptr) {
            createSurface();
        }
        GlState* state = GlState::getInstance();
        state->setEglDisplay(eglDisplay);
        state->setEglContext(eglContext);
        state->setBaseViewport(0.0f, 0.0f, getClientSize().x, getClientSize().y);
    } catch (const Exception&) {
        terminateEgl();
        throw;
    } catch (const std::bad_alloc&) {
        terminateEgl();
        throw;
    }
}

void BreloView::createDisplay() {
    if (eglDisplay != nullptr) {
        return;
    }
    const EGLint attributes[] = {EGL_PLATFORM_ANGLE_TYPE_ANGLE,
                                 EGL_PLATFORM_ANGLE_TYPE_DEFAULT_ANGLE,
                                 EGL_PLATFORM_ANGLE_MAX_VERSION_MAJOR_ANGLE,
                                 glVersionMajor,
                                 EGL_PLATFORM_ANGLE_MAX_VERSION_MINOR_ANGLE,
                                 glVersionMinor,
                                 EGL_NONE};
    EGLDisplay display = compat::egl::getPlatformDisplay(EGL_PLATFORM_ANGLE_ANGLE, deviceContext, attributes);
    if (display == EGL_NO_DISPLAY) {
        throw Exception(kErrorFailedInitialize, String(U"Couldn't get the display connection."));
    }
    eglDisplay = display;
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        checkEglError(String(U"Couldn't initialize the display connection."));
    }
}

void BreloView::chooseConfig() {
    if (eglConfig != nullptr) {
        return;
    }
    auto display = static_cast<EGLDisplay>(eglDisplay);
    EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                           glVersionMajor == 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT,
                           EGL_SURFACE_TYPE,
                           EGL_WINDOW_BIT | EGL_SWAP_BEHAVIOR_PRESERVED_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_ALPHA_SIZE,
                           8,
                           EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    EGLBoolean chosen = compat::egl::chooseConfig(display, attributes, &config, 1, &count);
    EGLint error = eglGetError();
    if (chosen == EGL_FALSE && error != EGL_SUCCESS) {
        throwEglError(error, String(U"Failed to select the configuration."));
    }
    if (count >= 1) {
        eglConfig = config;
        EGLint surfaceType = 0;
        eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaceType);
        checkEglError(String(U"Failed to get the surface type."));
    } else {
        // No configuration can keep the back buffer: take a plain window one.
        attributes[3] = EGL_WINDOW_BIT;
        if (compat::egl::chooseConfig(display, attributes, &config, 1, &count) == EGL_FALSE || count == 0) {
            throwEglError(eglGetError(), String(U"Can't select the configuration."));
        }
        eglConfig = config;
    }
    inspectConfig(eglConfig);
}

void BreloView::inspectConfig(void* config) {
    // Read for diagnostics in a debugger; nothing is changed or shown.
    static constexpr EGLint kInspected[] = {EGL_BUFFER_SIZE, EGL_RED_SIZE,     EGL_GREEN_SIZE, EGL_BLUE_SIZE,
                                            EGL_ALPHA_SIZE,  EGL_DEPTH_SIZE,   EGL_STENCIL_SIZE,
                                            EGL_SAMPLES,     EGL_SURFACE_TYPE, EGL_RENDERABLE_TYPE};
    EGLint value = 0;
    for (EGLint attribute : kInspected) {
        eglGetConfigAttrib(static_cast<EGLDisplay>(eglDisplay), static_cast<EGLConfig>(config), attribute, &value);
    }
    eglGetError();
}

void BreloView::createContext() {
    if (eglContext != nullptr) {
        return;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, glVersionMajor, EGL_NONE};
    EGLContext context = eglCreateContext(static_cast<EGLDisplay>(eglDisplay), static_cast<EGLConfig>(eglConfig),
                                          EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        throwEglError(eglGetError(), String(U"Couldn't create the context."));
    }
    eglContext = context;
}

void BreloView::createSurface() {
    if (eglDisplay == nullptr || eglConfig == nullptr || eglContext == nullptr || eglSurface != nullptr) {
        return;
    }
    auto display = static_cast<EGLDisplay>(eglDisplay);
    EGLSurface surface =
        compat::egl::createWindowSurface(display, static_cast<EGLConfig>(eglConfig), getWindow(), nullptr);
    if (surface == EGL_NO_SURFACE) {
        checkEglError(String(U"Can't create the surface."));
        return;
    }
    eglSurface = surface;
    if (preserveSwapBuffer &&
        eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_FALSE) {
        checkEglError(String(U"Couldn't change the surface attribute."));
    }
    makeCurrent();
    querySurfaceSize(&surfaceSize);
}

void BreloView::makeCurrent() {
    if (eglDisplay == nullptr || eglSurface == nullptr || eglContext == nullptr) {
        return;
    }
    auto surface = static_cast<EGLSurface>(eglSurface);
    if (eglMakeCurrent(static_cast<EGLDisplay>(eglDisplay), surface, surface, static_cast<EGLContext>(eglContext)) ==
        EGL_FALSE) {
        checkEglError(String(U"Can't attach the context to the surface."));
    }
    // Driver messages would only flood the log; drawing errors are checked where they matter.
    if (eglGetCurrentContext() == static_cast<EGLContext>(eglContext)) {
        GlState::getInstance()->setDebugMessageCallback(viewIgnoreGlMessage, nullptr);
    }
}

void BreloView::querySurfaceSize(Vector* size) {
    if (size == nullptr || eglDisplay == nullptr || eglSurface == nullptr) {
        return;
    }
    EGLint width = 0;
    EGLint height = 0;
    auto display = static_cast<EGLDisplay>(eglDisplay);
    auto surface = static_cast<EGLSurface>(eglSurface);
    if (eglQuerySurface(display, surface, EGL_WIDTH, &width) == EGL_FALSE) {
        width = 0;
    }
    if (eglQuerySurface(display, surface, EGL_HEIGHT, &height) == EGL_FALSE) {
        height = 0;
    }
    *size = Vector(static_cast<float>(width), static_cast<float>(height));
}

void BreloView::destroySurface() {
    if (eglDisplay == nullptr || eglSurface == nullptr) {
        return;
    }
    auto display = static_cast<EGLDisplay>(eglDisplay);
    if (eglContext != nullptr && eglGetCurrentContext() == static_cast<EGLContext>(eglContext)) {
        if (GlState::hasInstance()) {
            GlState::getInstance()->setDebugMessageCallback(nullptr, nullptr);
        }
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroySurface(display, static_cast<EGLSurface>(eglSurface));
    eglSurface = nullptr;
}

void BreloView::terminateEgl() {
    if (eglSurface != nullptr) {
        destroySurface();
    }
    auto display = static_cast<EGLDisplay>(eglDisplay);
    if (eglContext != nullptr) {
        eglDestroyContext(display, static_cast<EGLContext>(eglContext));
        eglContext = nullptr;
    }
    if (eglDisplay != nullptr) {
        eglTerminate(display);
        eglDisplay = nullptr;
    }
}

void BreloView::swapBuffers() {
    if (eglDisplay == nullptr || eglSurface == nullptr) {
        return;
    }
    if (eglSwapBuffers(static_cast<EGLDisplay>(eglDisplay), static_cast<EGLSurface>(eglSurface)) != EGL_FALSE) {
        return;
    }
    EGLint error = eglGetError();
    if (error == EGL_CONTEXT_LOST) {
        terminateEgl();
        initializeEgl();
    } else if (error == EGL_BAD_SURFACE) {
        // The system has already let the old surface go.
        eglSurface = nullptr;
        createSurface();
    } else {
        throwEglError(error, String(U"Couldn't swap the buffer."));
    }
}

void BreloView::checkEglError(const String& message) {
    EGLint error = eglGetError();
    if (error != EGL_SUCCESS) {
        throwEglError(error, message);
    }
}

void BreloView::throwEglError(int32_t error, const String& message) {
    uint64_t code = kErrorInvalidState;
    String text = message;
    if (!text.empty()) {
        text += String(U"\n");
    }
    text += String(U"EGL Error: ");
    text += viewEglErrorText(error, &code);
    throw Exception(code, text);
}

// ---- Frames and execution state ----

int32_t BreloView::getRenderingCount() {
    LockScope scope(renderingCountLock.get());
    return renderingCount;
}

void BreloView::requestRendering(int count) {
    {
        LockScope scope(renderingCountLock.get());
        raiseRenderingCount(count, false);
    }
    if (HWND hwnd = getWindow()) {
        PostMessageW(hwnd, kMessageRenderingRequest, 0, 0);
    }
}

void BreloView::raiseRenderingCount(int count) { raiseRenderingCount(count, true); }

void BreloView::raiseRenderingCount(int count, bool lock) {
    LockScope scope(renderingCountLock.get(), lock);
    renderingCount = std::max(renderingCount, static_cast<int32_t>(count));
}

void BreloView::wakeUp() {
    if (HWND hwnd = getWindow()) {
        PostMessageW(hwnd, kMessageWakeUp, 0, 0);
    }
}

double BreloView::drawFrame() {
    double start = SystemClock::getCurrentTime();
    bool drew = true;
    if (engine != nullptr) {
        engine->onBeforeDraw();
        drew = engine->draw();
    }
    if (engine == nullptr || drew) {
        swapBuffers();
    }
    if (engine != nullptr) {
        engine->onAfterDraw();
    }
    double duration = SystemClock::getCurrentTime() - start;
    if (GlState::hasInstance()) {
        GlState::getInstance()->getRenderer()->setFrameTime(duration);
    }
    return duration;
}

void BreloView::setRenderingInterval(double seconds) {
    if (seconds == renderingInterval) {
        return;
    }
    renderingInterval = seconds;
    if (seconds != 0.0) {
        startRenderingTimer();
    } else {
        stopRenderingTimer();
    }
}

void BreloView::startRenderingTimer() {
    if (renderingInterval == 0.0) {
        return;
    }
    stopRenderingTimer();
    int id = newTimerId();
    if (getWindow() != nullptr) {
        auto milliseconds = static_cast<UINT>(renderingInterval * kViewMillisecondsPerSecond);
        if (SetTimer(getWindow(), static_cast<UINT_PTR>(id), milliseconds, nullptr) == 0) {
            throw viewWin32Failure(kErrorInvalidState, U"Failed to start the timer: ");
        }
        renderingTimerId = id;
    }
}

void BreloView::stopRenderingTimer() {
    if (renderingTimerId == 0) {
        return;
    }
    if (getWindow() != nullptr) {
        KillTimer(getWindow(), static_cast<UINT_PTR>(renderingTimerId));
    }
    renderingTimerId = 0;
}

void BreloView::lowerNestingDepth() { eventNestingDepth = std::max(eventNestingDepth - 1, 0); }

void BreloView::reportException(const Exception& exception) {
    if (frameWindow != nullptr) {
        frameWindow->handleException(exception);
    }
}

void BreloView::reportBadAlloc(const std::bad_alloc& error) {
    if (frameWindow != nullptr) {
        frameWindow->handleBadAlloc(error);
    }
}

void BreloView::updateEngineExecutionState(ExecutionStateType state, bool queueWhenNested) {
    if (queueWhenNested && eventNestingDepth > 1) {
        Event event(Event::UpdateExecutionState);
        event.number = state;
        queueEvent(std::move(event));
        return;
    }
    if (queueWhenNested) {
        ++eventNestingDepth;
    }
    auto scope = makeFinallyScope([this, queueWhenNested] {
        if (queueWhenNested) {
            lowerNestingDepth();
        }
    });
    if (engine == nullptr) {
        return;
    }
    try {
        ExecutionStateType current = engine->getExecutionState();
        if (current == Stopped && state >= Running) {
            engine->startExecution();
            if (!engine->isDrawStarted()) {
                engine->startDraw();
                startRenderingTimer();
            }
            if (eventNestingDepth <= 1) {
                runMainThreadTasks();
            }
            requestRendering(1);
            mouseInPointerMode = IsMouseInPointerEnabled() != FALSE;
            if (touchKeyboardDetector) {
                touchKeyboardDetector->startDetection();
            }
        }
        if (current <= Running && state == Active) {
            engine->resumeExecution();
            if (eventNestingDepth <= 1) {
                runMainThreadTasks();
            }
            requestRendering(1);
        }
        if (current == Active && state < Active) {
            engine->pauseExecution();
        }
        if (current > Stopped && state == Stopped) {
            if (touchKeyboardDetector) {
                touchKeyboardDetector->stopDetection();
            }
            if (engine->isDrawStarted()) {
                stopRenderingTimer();
                engine->stopDraw();
            }
            engine->stopExecution();
        }
    } catch (const Exception& exception) {
        reportException(exception);
    } catch (const std::bad_alloc& error) {
        reportBadAlloc(error);
    }
}

ExecutionStateType BreloView::getRequestedState() const {
    return shown && !coveredByScreenWindow ? static_cast<ExecutionStateType>(activityState) : Stopped;
}

void BreloView::requestActivityState() { updateEngineExecutionState(getRequestedState(), true); }

void BreloView::onWindowShown() {
    HWND frame = frameWindow != nullptr ? frameWindow->getWindow() : nullptr;
    activityState = frame != nullptr && GetForegroundWindow() == frame ? kViewStateForeground : kViewStateBackground;
    requestActivityState();
}

void BreloView::onWindowHidden() {
    activityState = 0;
    requestActivityState();
}

void BreloView::onWindowClosing() {
    activityState = 0;
    requestActivityState();
}

void BreloView::onWindowActivated() {
    activityState = kViewStateForeground;
    requestActivityState();
}

void BreloView::onWindowDeactivated() {
    if (activityState > kViewStateBackground) {
        activityState = kViewStateBackground;
        requestActivityState();
    }
}

void BreloView::onWindowMaximized() {
    if (maximized) {
        return;
    }
    if (minimized) {
        onWindowRestored();
    }
    maximized = true;
}

void BreloView::onWindowMinimized() {
    if (!minimized) {
        minimized = true;
        activityState = 0;
        requestActivityState();
    }
}

void BreloView::onWindowRestored() {
    maximized = false;
    if (minimized) {
        activityState = kViewStateForeground;
        minimized = false;
        requestActivityState();
    }
}

void BreloView::onCoveredByScreenWindow() {
    coveredByScreenWindow = true;
    requestActivityState();
}

void BreloView::onUncoveredByScreenWindow() {
    coveredByScreenWindow = false;
    requestActivityState();
}

void BreloView::setEngine(FrameEngine* newEngine) {
    if (newEngine == engine) {
        return;
    }
    if (engine != nullptr) {
        engine->setView(nullptr);
    }
    engine = newEngine;
    if (engine != nullptr) {
        engine->setView(this);
        updateViewRectangle(Rectangle(0.0f, 0.0f, getClientSize().x, getClientSize().y));
    }
}

void BreloView::updateViewRectangle(const Rectangle& rectangle) {
    if (eventNestingDepth >= 2) {
        Event event(Event::UpdateViewRectangle);
        event.rectangle = rectangle;
        queueEvent(std::move(event));
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    if (engine == nullptr || frameWindow == nullptr || frameWindow->isErrorShown()) {
        return;
    }
    float scale = getScaleFactor();
    Rectangle logical(Vector(rectangle.x / scale, rectangle.y / scale),
                      Vector(rectangle.width / scale, rectangle.height / scale));
    logical.roundOut();
    engine->setViewPosition(Vector(logical.x, logical.y));
    engine->setViewSize(Vector(logical.width, logical.height));
    requestRendering(2);
}

void BreloView::onClientSizeChanged(const Vector& newSize, const Vector& oldSize) {
    if (!GlState::hasInstance() || minimized) {
        return;
    }
    try {
        GlState::getInstance()->setBaseViewport(0.0f, 0.0f, newSize.x, newSize.y);
        updateViewRectangle(Rectangle(0.0f, 0.0f, newSize.x, newSize.y));
    } catch (const Exception& exception) {
        reportException(exception);
    } catch (const std::bad_alloc& error) {
        reportBadAlloc(error);
    }
    if (touchKeyboardDetector) {
        touchKeyboardDetector->refreshLocation();
    }
    if (transparentWindow != nullptr) {
        SetWindowPos(transparentWindow, nullptr, 0, 0, static_cast<int>(getWindowSize().x),
                     static_cast<int>(getWindowSize().y), SWP_NOMOVE | SWP_NOZORDER);
    }
    layoutWaitIndicatorWindow(false);
}

void BreloView::onScaleFactorChanged(float newScale, float oldScale) {
    try {
        if (GlState::hasInstance()) {
            GlState::getInstance()->setScreenScale(newScale);
        }
        updateViewRectangle(Rectangle(0.0f, 0.0f, getClientSize().x, getClientSize().y));
    } catch (const Exception& exception) {
        reportException(exception);
    } catch (const std::bad_alloc& error) {
        reportBadAlloc(error);
    }
    if (touchKeyboardDetector) {
        touchKeyboardDetector->refreshLocation();
    }
}

void BreloView::updateScaleFactor() {
    float scale = frameWindow != nullptr ? frameWindow->getScaleFactor() : 1.0f;
    float old = getScaleFactor();
    if (scale != old) {
        setScaleFactor(scale);
        onScaleFactorChanged(scale, old);
    }
}

void BreloView::onWindowMoved() {
    RECT bounds{};
    if (!GetWindowRect(getWindow(), &bounds)) {
        throw viewWin32Failure(kErrorInvalidState, U"Failed to get the rectangle of the view window: ");
    }
    Vector old = windowPosition;
    windowPosition = Vector(static_cast<float>(bounds.left), static_cast<float>(bounds.top));
    if (old == windowPosition) {
        if (touchKeyboardDetector) {
            touchKeyboardDetector->refreshLocation();
        }
        return;
    }
    if (!activePointers.empty() && engine != nullptr) {
        float scale = getScaleFactor();
        PointerInformation information;
        for (const auto& [pointerId, pointer] : activePointers) {
            if (!viewIsActive(pointer)) {
                continue;
            }
            PointerPosition position;
            makePointerPosition(pointerId, pointer, pointer, position);
            position.previousPosition = Vector((pointer.state.x - old.x) / scale, (pointer.state.y - old.y) / scale);
            position.time = SystemClock::getEventTime();
            information.add(position);
        }
        if (information.getCount() > 0) {
            handlePointerMoveEvent(information, SystemClock::getCurrentTime());
        }
    }
    if (touchKeyboardDetector) {
        touchKeyboardDetector->refreshLocation();
    }
}

void BreloView::runMainThreadTasks() {
    if (!isRunning() || !ThreadManager::isInitialized() || frameWindow == nullptr || frameWindow->isErrorShown()) {
        return;
    }
    try {
        ThreadManager::getInstance()->executeMainThreadWork();
    } catch (const Exception& exception) {
        reportException(exception);
    } catch (const std::bad_alloc& error) {
        reportBadAlloc(error);
    }
}

// ---- Pending events ----

void BreloView::queueEvent(Event event) { pendingEvents.push_back(std::move(event)); }

void BreloView::processPendingEvents() {
    PointerInformation none;
    for (auto it = pendingEvents.begin(); it != pendingEvents.end();) {
        const Event& event = *it;
        const PointerInformation& pointers = event.pointers ? *event.pointers : none;
        PointerState noState;
        const PointerState& state = event.pointerState ? *event.pointerState : noState;
        auto key = static_cast<KeyCodeType>(event.code);
        bool remove = true;
        try {
            switch (event.type) {
                case Event::Paint: remove = handlePaintEvent(); break;
                case Event::Timer: remove = handleTimerEvent(event.number); break;
                case Event::PointerBegin: handlePointerBeginEvent(pointers, event.time); break;
                case Event::PointerMove: handlePointerMoveEvent(pointers, event.time); break;
                case Event::PointerUpdate: handlePointerUpdateEvent(pointers, event.time); break;
                case Event::PointerScroll: handlePointerScrollEvent(pointers, event.scroll, event.time); break;
                case Event::PointerEnd: handlePointerEndEvent(pointers, event.time); break;
                case Event::PointerCancel: handlePointerCancelEvent(pointers, event.time); break;
                case Event::ShowWindow: handleShowWindowEvent(event.flag); break;
                case Event::UpdateExecutionState:
                    updateEngineExecutionState(static_cast<ExecutionStateType>(event.number), true);
                    break;
                case Event::UpdateViewRectangle: updateViewRectangle(event.rectangle); break;
                case Event::PointerDeviceAdd: handlePointerDeviceAddEvent(event.device); break;
                case Event::PointerDeviceChange: handlePointerDeviceChangeEvent(event.device, event.code); break;
                case Event::PointerDeviceRemove: handlePointerDeviceRemoveEvent(event.device); break;
                case Event::PointerDeviceEnterPointer:
                    handlePointerDeviceEnterPointerEvent(event.device, static_cast<unsigned>(event.number), state);
                    break;
                case Event::PointerDeviceUpdatePointer:
                    handlePointerDeviceUpdatePointerEvent(event.device, static_cast<unsigned>(event.number), state);
                    break;
                case Event::PointerDeviceLeavePointer:
                    handlePointerDeviceLeavePointerEvent(event.device, static_cast<unsigned>(event.number), state);
                    break;
                case Event::KeyDown: handleKeyDownEvent(key, event.time); break;
                case Event::KeyPress: handleKeyPressEvent(key, event.number, event.time); break;
                case Event::KeyUp: handleKeyUpEvent(key, event.number, event.time); break;
                case Event::KeyCancel: handleKeyCancelEvent(key, event.number, event.time); break;
                default: break;
            }
        } catch (const Exception& exception) {
            reportException(exception);
            return;
        } catch (const std::bad_alloc& error) {
            reportBadAlloc(error);
            return;
        }
        if (remove) {
            it = pendingEvents.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Message map ----

double BreloView::getMessageTime() {
    SetLastError(ERROR_SUCCESS);
    LONG time = GetMessageTime();
    if (GetLastError() != ERROR_SUCCESS) {
        return SystemClock::getEventTime();
    }
    return static_cast<double>(static_cast<uint32_t>(time)) / kViewMillisecondsPerSecond;
}

LRESULT BreloView::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] {
        lowerNestingDepth();
        checkSurfaceSize();
    });
    try {
        if (eventNestingDepth <= 1) {
            processPendingEvents();
            runMainThreadTasks();
        }
        if (message == kMessageWakeUp) {
            return 0;
        }
        using Handler = bool (BreloView::*)(HWND, WPARAM, LPARAM, LRESULT*);
        Handler handler = nullptr;
        switch (message) {
            case WM_PAINT: handler = &BreloView::handleMessagePaint; break;
            case WM_NCHITTEST: handler = &BreloView::handleMessageNcHitTest; break;
            case WM_MOUSEMOVE:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_XBUTTONDOWN: handler = &BreloView::handleMessageMouseMove; break;
            case WM_RBUTTONUP:
            case WM_MBUTTONUP:
            case WM_XBUTTONUP: handler = &BreloView::handleMessageButtonUp; break;
            case WM_LBUTTONDOWN: handler = &BreloView::handleMessageLButtonDown; break;
            case WM_LBUTTONUP: handler = &BreloView::handleMessageLButtonUp; break;
            case WM_MOUSELEAVE: handler = &BreloView::handleMessageMouseLeave; break;
            case WM_MOUSEWHEEL: handler = &BreloView::handleMessageMouseWheel; break;
            case WM_MOUSEHWHEEL: handler = &BreloView::handleMessageMouseHWheel; break;
            case WM_CAPTURECHANGED: handler = &BreloView::handleMessageCaptureChanged; break;
            case WM_POINTERENTER: handler = &BreloView::handleMessagePointerEnter; break;
            case WM_POINTERLEAVE: handler = &BreloView::handleMessagePointerLeave; break;
            case WM_POINTERDOWN: handler = &BreloView::handleMessagePointerDown; break;
            case WM_POINTERUPDATE: handler = &BreloView::handleMessagePointerUpdate; break;
            case WM_POINTERUP: handler = &BreloView::handleMessagePointerUp; break;
            case WM_POINTERWHEEL: handler = &BreloView::handleMessagePointerWheel; break;
            case WM_POINTERHWHEEL: handler = &BreloView::handleMessagePointerHWheel; break;
            case WM_POINTERCAPTURECHANGED: handler = &BreloView::handleMessagePointerCaptureChanged; break;
            case WM_POINTERDEVICECHANGE: handler = &BreloView::handleMessagePointerDeviceChange; break;
            case WM_POINTERDEVICEOUTOFRANGE: handler = &BreloView::handleMessagePointerDeviceOutOfRange; break;
            case kMessageRenderingRequest: handler = &BreloView::handleMessageRenderingRequest; break;
            case kMessageWaitIndicatorTasks: handler = &BreloView::handleMessageWaitIndicatorTasks; break;
            default: break;
        }
        if (handler != nullptr) {
            LRESULT result = message == WM_XBUTTONDOWN || message == WM_XBUTTONUP ? 1 : 0;
            if ((this->*handler)(hwnd, wParam, lParam, &result)) {
                return result;
            }
        }
        LRESULT result = Win32Window::handleMessage(hwnd, message, wParam, lParam);
        if (eventNestingDepth <= 1) {
            processPendingEvents();
            runMainThreadTasks();
        }
        return result;
    } catch (const Exception& exception) {
        reportException(exception);
    } catch (const std::bad_alloc& error) {
        reportBadAlloc(error);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void BreloView::checkSurfaceSize() {
    const Vector& client = getClientSize();
    if (client == surfaceSize || (client.x == 0.0f && client.y == 0.0f)) {
        return;
    }
    if (eglDisplay != nullptr && eglSurface != nullptr) {
        Vector size;
        querySurfaceSize(&size);
        if (size == client) {
            surfaceSize = size;
            PostMessageW(getWindow(), kMessageRenderingRequest, 0, 0);
        }
    } else {
        surfaceSize = client;
    }
}

bool BreloView::handleMessagePaint(HWND, WPARAM, LPARAM, LRESULT*) {
    handlePaintEvent();
    return true;
}

bool BreloView::handleMessageNcHitTest(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (engine == nullptr) {
        return false;
    }
    try {
        if (!engine->isPointerInputAccepted(hwnd, wParam, lParam)) {
            *result = HTNOWHERE;
            return true;
        }
    } catch (const Exception& exception) {
        reportException(exception);
    } catch (const std::bad_alloc& error) {
        reportBadAlloc(error);
    }
    return false;
}

bool BreloView::handleMessageMouseMove(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && !mouseInPointerMode) {
        processMouseMessage(wParam, lParam, getMessageTime(), false);
    }
    return false;
}

bool BreloView::handleMessageButtonUp(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && !mouseInPointerMode) {
        processMouseMessage(wParam, lParam, getMessageTime(), true);
    }
    return false;
}

bool BreloView::handleMessageLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    leftButtonSuppressed = false;
    return handleMessageMouseMove(hwnd, wParam, lParam, result);
}

bool BreloView::handleMessageLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    leftButtonSuppressed = false;
    return handleMessageButtonUp(hwnd, wParam, lParam, result);
}

bool BreloView::handleMessageMouseLeave(HWND, WPARAM, LPARAM, LRESULT*) {
    leftButtonSuppressed = false;
    if (!isEnabled() || !inputEnabled || mouseInPointerMode || !cursorTracking) {
        return false;
    }
    // A button held over the foreground window keeps the pointer: the capture brings its moves.
    if (isRunning() && activityState == kViewStateForeground &&
        (static_cast<WPARAM>(mouseKeyState) & kHeldMouseButtons) != 0) {
        cursorInside = false;
    } else {
        stopCursorPositionTracking(getMessageTime(), false);
    }
    return false;
}

bool BreloView::handleMessageMouseWheel(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && !mouseInPointerMode) {
        processMouseWheelPosition(wParam, lParam, getMessageTime());
        sendMouseWheel(wParam, Vector(0.0f, viewWheelDeltaOf(wParam) / kWheelDelta));
    }
    return false;
}

bool BreloView::handleMessageMouseHWheel(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && !mouseInPointerMode) {
        processMouseWheelPosition(wParam, lParam, getMessageTime());
        sendMouseWheel(wParam, Vector(viewWheelDeltaOf(wParam) / kWheelDelta, 0.0f));
    }
    return false;
}

void BreloView::sendMouseWheel(WPARAM wParam, const Vector& scroll) {
    double t = getMessageTime();
    if (cursorTracking && cursorInside) {
        PointerPosition position = makeMousePosition(cursorPosition, wParam, t);
        PointerInformation information;
        information.add(position);
        handlePointerScrollEvent(information, scroll, SystemClock::getCurrentTime());
    }
    mouseKeyState = static_cast<int32_t>(wParam & 0xFFFF);
    requestRendering(1);
}

bool BreloView::handleMessageCaptureChanged(HWND, WPARAM, LPARAM, LRESULT*) {
    mouseCaptured = false;
    return false;
}

bool BreloView::handleMessagePointerEnter(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && mouseInPointerMode) {
        processPointerEnter(wParam, lParam, Vector(), getMessageTime());
    }
    return false;
}

bool BreloView::handleMessagePointerLeave(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && mouseInPointerMode) {
        processPointerLeave(wParam, lParam, getMessageTime());
    }
    return false;
}

bool BreloView::handleMessagePointerDown(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && mouseInPointerMode) {
        processPointerUpdate(wParam, lParam, Vector(), false, getMessageTime());
    }
    return false;
}

bool BreloView::handleMessagePointerUpdate(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return handleMessagePointerDown(hwnd, wParam, lParam, result);
}

bool BreloView::handleMessagePointerUp(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && mouseInPointerMode) {
        processPointerUpdate(wParam, lParam, Vector(), true, getMessageTime());
    }
    return false;
}

bool BreloView::handleMessagePointerWheel(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && mouseInPointerMode) {
        processPointerUpdate(wParam, lParam, Vector(0.0f, viewWheelDeltaOf(wParam) / kWheelDelta), false,
                             getMessageTime());
    }
    return false;
}

bool BreloView::handleMessagePointerHWheel(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && mouseInPointerMode) {
        processPointerUpdate(wParam, lParam, Vector(viewWheelDeltaOf(wParam) / kWheelDelta, 0.0f), false,
                             getMessageTime());
    }
    return false;
}

bool BreloView::handleMessagePointerCaptureChanged(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (isEnabled() && inputEnabled && mouseInPointerMode) {
        processPointerCaptureChanged(wParam, lParam, getMessageTime());
    }
    return false;
}

bool BreloView::handleMessagePointerDeviceOutOfRange(HWND, WPARAM, LPARAM lParam, LRESULT*) {
    auto* device = reinterpret_cast<void*>(lParam);
    if (device == nullptr) {
        return false;
    }
    double t = getMessageTime();
    std::vector<uint32_t> ids;
    for (const auto& [pointerId, pointer] : activePointers) {
        if (pointer.device == device && pointer.pointerType != static_cast<int32_t>(PT_MOUSE)) {
            ids.push_back(pointerId);
        }
    }
    for (uint32_t pointerId : ids) {
        auto found = activePointers.find(pointerId);
        if (found == activePointers.end()) {
            continue;
        }
        if (!found->second.entered || !found->second.begun) {
            activePointers.erase(found);
            continue;
        }
        ActivePointer previous = found->second;
        ActivePointer current = previous;
        POINTER_INFO info{};
        SetLastError(ERROR_SUCCESS);
        if (GetPointerInfo(pointerId, &info)) {
            if ((info.pointerFlags & POINTER_FLAG_INRANGE) != 0 && info.hwndTarget == getWindow()) {
                continue;
            }
            if (!readPointerState(pointerId, current.pointerType, false, current)) {
                current.state.canceled = true;
                current.begun = false;
            }
        } else if (GetLastError() != ERROR_INVALID_PARAMETER) {
            current.state.canceled = true;
            current.begun = false;
        }
        activePointers.erase(pointerId);
        if (engine == nullptr) {
            continue;
        }
        PointerPosition position;
        makePointerPosition(pointerId, current, previous, position);
        position.time = t;
        PointerInformation information;
        information.add(position);
        double now = SystemClock::getCurrentTime();
        if (!previous.state.canceled) {
            if (current.state.canceled) {
                handlePointerCancelEvent(information, now);
            } else {
                handlePointerEndEvent(information, now);
            }
        } else if (!current.state.canceled) {
            handlePointerEndEvent(information, now);
        }
    }
    return false;
}

bool BreloView::handleMessageRenderingRequest(HWND hwnd, WPARAM, LPARAM, LRESULT*) {
    LockScope scope(renderingCountLock.get());
    if (renderingCount <= 0) {
        return false;
    }
    scope.unlock();
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

bool BreloView::handleMessageWaitIndicatorTasks(HWND, WPARAM, LPARAM, LRESULT*) {
    LockScope scope(waitIndicatorTaskQueueLock.get());
    while (!waitIndicatorTasks.empty()) {
        WaitIndicatorTask task = waitIndicatorTasks.front();
        waitIndicatorTasks.erase(waitIndicatorTasks.begin());
        runWaitIndicatorTask(task);
    }
    return true;
}

bool BreloView::handleMessageDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    terminateEgl();
    releaseDeviceContext();
    return Win32Window::handleMessageDestroy(hwnd, wParam, lParam, result);
}

bool BreloView::handleMessageShowWindow(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    handleShowWindowEvent(wParam == 1);
    return Win32Window::handleMessageShowWindow(hwnd, wParam, lParam, result);
}

bool BreloView::handleMessageTimer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleTimerEvent(static_cast<int>(wParam))) {
        *result = 0;
    }
    return Win32Window::handleMessageTimer(hwnd, wParam, lParam, result);
}

bool BreloView::handleMessageSetFocus(HWND, WPARAM, LPARAM, LRESULT* result) {
    if (frameWindow == nullptr || frameWindow->getWindow() == nullptr) {
        return false;
    }
    SetFocus(frameWindow->getWindow());
    *result = 0;
    return true;
}

// ---- Event handlers ----

bool BreloView::handlePaintEvent() {
    if (eventNestingDepth >= 2) {
        ValidateRect(getWindow(), nullptr);
        queueEvent(Event(Event::Paint));
        return true;
    }
    LockScope lock(renderingCountLock.get());
    bool validate = true;
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this, &validate] {
        lowerNestingDepth();
        if (validate) {
            ValidateRect(getWindow(), nullptr);
        }
    });
    if (isRunning()) {
        renderingCount = std::max(renderingCount - 1, 0);
        validate = renderingCount == 0;
        lock.unlock();
        drawFrame();
    }
    return true;
}

bool BreloView::handleTimerEvent(int timerId) {
    bool ours = timerId != 0 && (timerId == renderingTimerId || timerId == waitIndicatorDelayTimerId);
    if (eventNestingDepth >= 2) {
        if (!ours) {
            return false;
        }
        Event event(Event::Timer);
        event.number = timerId;
        queueEvent(std::move(event));
        return true;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    if (!isRunning() || !ours) {
        return false;
    }
    if (timerId == renderingTimerId) {
        requestRendering(1);
    } else {
        showWaitIndicator();
    }
    return true;
}

template <typename MakeRecord, typename Deliver>
void BreloView::deliverEvent(const MakeRecord& makeRecord, const Deliver& deliver) {
    if (eventNestingDepth >= 2) {
        queueEvent(makeRecord());
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    if (engine != nullptr) {
        deliver(*engine);
    }
}

void BreloView::handlePointerBeginEvent(const PointerInformation& pointers, double time) {
    deliverEvent([&] { return viewPointerRecord(Event::PointerBegin, pointers, time); },
                 [&](FrameEngine& target) { target.beginPointers(pointers, time); });
}

void BreloView::handlePointerMoveEvent(const PointerInformation& pointers, double time) {
    deliverEvent([&] { return viewPointerRecord(Event::PointerMove, pointers, time); },
                 [&](FrameEngine& target) { target.movePointers(pointers, time); });
}

void BreloView::handlePointerUpdateEvent(const PointerInformation& pointers, double time) {
    deliverEvent([&] { return viewPointerRecord(Event::PointerUpdate, pointers, time); },
                 [&](FrameEngine& target) { target.updatePointers(pointers, time); });
}

void BreloView::handlePointerEndEvent(const PointerInformation& pointers, double time) {
    deliverEvent([&] { return viewPointerRecord(Event::PointerEnd, pointers, time); },
                 [&](FrameEngine& target) { target.endPointers(pointers, time); });
}

void BreloView::handlePointerCancelEvent(const PointerInformation& pointers, double time) {
    deliverEvent([&] { return viewPointerRecord(Event::PointerCancel, pointers, time); },
                 [&](FrameEngine& target) { target.cancelPointers(pointers, time); });
}

void BreloView::handlePointerScrollEvent(const PointerInformation& pointers, const Vector& scroll, double time) {
    deliverEvent(
        [&] {
            Event event = viewPointerRecord(Event::PointerScroll, pointers, time);
            event.scroll = scroll;
            return event;
        },
        [&](FrameEngine& target) { target.scrollPointers(pointers, scroll, time); });
}

void BreloView::handleShowWindowEvent(bool show) {
    if (eventNestingDepth >= 2) {
        Event event(Event::ShowWindow);
        event.flag = show;
        queueEvent(std::move(event));
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    if (show) {
        if (shown) {
            return;
        }
        shown = true;
        updateEngineExecutionState(coveredByScreenWindow ? Stopped : static_cast<ExecutionStateType>(activityState),
                                   false);
    } else {
        if (!shown) {
            return;
        }
        shown = false;
        updateEngineExecutionState(Stopped, false);
    }
}

void BreloView::handleKeyDownEvent(KeyCodeType key, double time) {
    deliverEvent([&] { return viewKeyRecord(Event::KeyDown, key, 0, time); },
                 [&](FrameEngine& target) { target.notifyKeyDown(key, time); });
}

void BreloView::handleKeyPressEvent(KeyCodeType key, int count, double time) {
    deliverEvent([&] { return viewKeyRecord(Event::KeyPress, key, count, time); },
                 [&](FrameEngine& target) { target.notifyKeyPress(key, count, time); });
}

void BreloView::handleKeyUpEvent(KeyCodeType key, int count, double time) {
    deliverEvent([&] { return viewKeyRecord(Event::KeyUp, key, count, time); },
                 [&](FrameEngine& target) { target.notifyKeyUp(key, count, time); });
}

void BreloView::handleKeyCancelEvent(KeyCodeType key, int count, double time) {
    deliverEvent([&] { return viewKeyRecord(Event::KeyCancel, key, count, time); },
                 [&](FrameEngine& target) { target.notifyKeyCancel(key, count, time); });
}

// ---- Pointer translation ----

bool BreloView::readPointerState(uint32_t pointerId, int pointerType, bool refreshDevice, ActivePointer& pointer) {
    if (!viewIsTranslatedType(pointerType)) {
        return false;
    }
    PointerState& state = pointer.state;
    state.usageValues.clear();
    POINTER_INFO info{};
    POINTER_TOUCH_INFO touch{};
    POINTER_PEN_INFO pen{};
    bool isTouch = pointerType == static_cast<int>(PT_TOUCH);
    bool isPen = pointerType == static_cast<int>(PT_PEN);
    if (isTouch) {
        if (!GetPointerTouchInfo(pointerId, &touch)) {
            return false;
        }
        state.hasPressure = (touch.touchMask & TOUCH_MASK_PRESSURE) != 0;
        state.pressure = state.hasPressure ? static_cast<float>(touch.pressure) : 0.0f;
        state.hasOrientation = (touch.touchMask & TOUCH_MASK_ORIENTATION) != 0;
        state.orientation = state.hasOrientation ? static_cast<float>(touch.orientation) : 0.0f;
        info = touch.pointerInfo;
        // A pen digitizer that reports its contacts as touch is read as the pen it is.
        auto found = pointerDevices.find(info.sourceDevice);
        if (found != pointerDevices.end()) {
            Win32PointerDevice::Type kind = found->second->getType();
            if (kind == Win32PointerDevice::IntegratedPen || kind == Win32PointerDevice::ExternalPen ||
                found->second->findUsage(kViewDigitizerPage, kViewTipPressureUsage) != nullptr) {
                ActivePointer afterTouch = pointer;
                if (readPointerState(pointerId, static_cast<int>(PT_PEN), refreshDevice, pointer)) {
                    return true;
                }
                pointer = afterTouch;
            }
        }
    } else if (isPen) {
        if (!GetPointerPenInfo(pointerId, &pen)) {
            return false;
        }
        state.eraser = (pen.penFlags & PEN_FLAG_ERASER) != 0;
        state.hasPressure = (pen.penMask & PEN_MASK_PRESSURE) != 0;
        state.pressure = state.hasPressure ? static_cast<float>(pen.pressure) : 0.0f;
        state.hasOrientation = (pen.penMask & PEN_MASK_ROTATION) != 0;
        state.orientation = state.hasOrientation ? static_cast<float>(pen.rotation) : 0.0f;
        state.hasTiltX = (pen.penMask & PEN_MASK_TILT_X) != 0;
        state.tiltX = state.hasTiltX ? static_cast<float>(pen.tiltX) : 0.0f;
        state.hasTiltY = (pen.penMask & PEN_MASK_TILT_Y) != 0;
        state.tiltY = state.hasTiltY ? static_cast<float>(pen.tiltY) : 0.0f;
        info = pen.pointerInfo;
    } else if (!GetPointerInfo(pointerId, &info)) {
        return false;
    }
    if (isTouch || isPen) {
        if (pointer.device == nullptr) {
            pointer.device = info.sourceDevice;
        }
        auto found = pointerDevices.find(pointer.device);
        if (found == pointerDevices.end()) {
            std::unique_ptr<Win32PointerDevice> created =
                pointer.device != nullptr ? Win32PointerDevice::createFromHandle(pointer.device) : nullptr;
            if (created) {
                insertPointerDevice(std::move(created));
                handlePointerDeviceAddEvent(pointer.device);
                found = pointerDevices.find(pointer.device);
            }
        } else if (refreshDevice) {
            found->second->updateRectangles();
        }
        if (found != pointerDevices.end()) {
            const Rectangle& physical = found->second->getPhysicalRectangle();
            const Rectangle& display = found->second->getDisplayRectangle();
            if (physical.width != 0.0f && physical.height != 0.0f) {
                auto himetricX = static_cast<float>(info.ptHimetricLocation.x);
                auto himetricY = static_cast<float>(info.ptHimetricLocation.y);
                state.x = (himetricX - physical.x) * display.width / physical.width + display.x;
                state.y = (himetricY - physical.y) * display.height / physical.height + display.y;
            }
        }
    }
    state.canceled = (info.pointerFlags & POINTER_FLAG_CANCELED) != 0;
    state.button1 = (info.pointerFlags & POINTER_FLAG_FIRSTBUTTON) != 0;
    state.button2 = (info.pointerFlags & POINTER_FLAG_SECONDBUTTON) != 0;
    state.button3 = (info.pointerFlags & POINTER_FLAG_THIRDBUTTON) != 0;
    state.button4 = (info.pointerFlags & POINTER_FLAG_FOURTHBUTTON) != 0;
    state.button5 = (info.pointerFlags & POINTER_FLAG_FIFTHBUTTON) != 0;
    if (isTouch) {
        onTouchPointerRead(pointerId, touch, pointer);
    } else if (isPen) {
        onPenPointerRead(pointerId, pen, pointer);
        // A pen never reports its second button.
        state.button2 = false;
    } else {
        onMousePointerRead(pointerId, info, pointer);
    }
    return true;
}

void BreloView::makePointerPosition(uint32_t pointerId, const ActivePointer& current, const ActivePointer& previous,
                                    PointerPosition& position) {
    const PointerState& state = current.state;
    float scale = getScaleFactor();
    position.pointerId = static_cast<int32_t>(pointerId);
    position.position = Vector((state.x - windowPosition.x) / scale, (state.y - windowPosition.y) / scale);
    position.secondPosition = position.position;
    position.previousPosition =
        Vector((previous.state.x - windowPosition.x) / scale, (previous.state.y - windowPosition.y) / scale);
    if (state.hasPressure) {
        position.pressure = state.pressure / kPressureMaximum;
    }
    if (state.hasOrientation) {
        float angle = state.orientation;
        if (angle < 0.0f || angle > kViewHalfTurn) {
            angle -= kViewFullTurn;
        }
        position.orientation = angle;
    }
    if (state.hasTiltX && state.hasTiltY) {
        float r = std::sqrt(state.tiltX * state.tiltX + state.tiltY * state.tiltY);
        position.altitude = kViewRightAngle - std::min(kViewRightAngle, r);
        if (r != 0.0f && position.orientation == 0.0f) {
            position.orientation = static_cast<float>(std::atan2(state.tiltY, state.tiltX) * kViewHalfTurn /
                                                      std::numbers::pi_v<float>);
        }
    } else {
        bool hasTilt = state.hasTiltX || state.hasTiltY;
        float tilt = state.hasTiltX ? state.tiltX : state.tiltY;
        if (hasTilt && tilt > 0.0f) {
            position.altitude = kViewRightAngle - tilt;
        } else if (hasTilt && tilt < 0.0f) {
            position.altitude = kViewRightAngle + tilt;
        }
    }
    if (current.pointerType == static_cast<int32_t>(PT_TOUCH)) {
        position.device = PointerPosition::kDeviceTouch;
        position.penEnd = PointerPosition::kPenEndNone;
    } else if (current.pointerType == static_cast<int32_t>(PT_PEN)) {
        position.device = PointerPosition::kDevicePen;
        position.penEnd = state.eraser ? PointerPosition::kPenEndEraser : PointerPosition::kPenEndTip;
    } else if (current.pointerType == static_cast<int32_t>(PT_MOUSE)) {
        position.device = PointerPosition::kDeviceMouse;
        position.penEnd = PointerPosition::kPenEndNone;
    }
    const bool buttons[] = {state.button1, state.button2, state.button3, state.button4, state.button5};
    int32_t flags = position.flags & ~kViewAllButtonBits;
    for (size_t index = 0; index < std::size(buttons); ++index) {
        if (buttons[index]) {
            flags |= kViewButtonBits[index];
        }
    }
    position.flags = flags;
}

bool BreloView::hasContactWithFirstButton() const {
    return std::any_of(activePointers.begin(), activePointers.end(), [](const auto& entry) {
        const ActivePointer& pointer = entry.second;
        return (pointer.pointerType == static_cast<int32_t>(PT_TOUCH) ||
                pointer.pointerType == static_cast<int32_t>(PT_PEN)) &&
               pointer.state.button1;
    });
}

void BreloView::markMouseFirstButtonReleased() {
    for (auto& [pointerId, pointer] : activePointers) {
        if (pointer.pointerType == static_cast<int32_t>(PT_MOUSE) && pointer.state.button1) {
            pointer.releaseFirstButton = true;
        }
    }
}

bool BreloView::processPointerEnter(WPARAM wParam, LPARAM lParam, const Vector& scroll, double time) {
    uint32_t pointerId = viewPointerIdOf(wParam);
    if (activePointers.count(pointerId) != 0) {
        if ((viewPointerFlagsOf(wParam) & POINTER_FLAG_NEW) != 0) {
            return true;
        }
        return processPointerUpdate(wParam, lParam, Vector(), false, time);
    }
    prepareInput();
    ActivePointer record;
    Vector at = viewPointOf(lParam);
    record.state.x = at.x;
    record.state.y = at.y;
    record.pointerType = static_cast<int32_t>(PT_POINTER);
    POINTER_INPUT_TYPE type = 0;
    bool typed = GetPointerType(pointerId, &type) != FALSE;
    if (typed) {
        record.pointerType = static_cast<int32_t>(type);
    }
    if (typed && viewIsTranslatedType(record.pointerType) &&
        readPointerState(pointerId, record.pointerType, true, record)) {
        record.entered = true;
        record.begun = true;
        activePointers[pointerId] = record;
        ActivePointer sent = record;
        if (record.pointerType == static_cast<int32_t>(PT_MOUSE) && hasContactWithFirstButton()) {
            sent.state.button1 = false;
        }
        if (record.pointerType != static_cast<int32_t>(PT_TOUCH)) {
            showCursor();
        }
        if (record.pointerType != static_cast<int32_t>(PT_MOUSE)) {
            handlePointerDeviceEnterPointerEvent(record.device, pointerId, record.state);
        }
        if (engine != nullptr) {
            PointerPosition position;
            makePointerPosition(pointerId, sent, sent, position);
            position.time = time;
            PointerInformation information;
            information.add(position);
            double now = SystemClock::getCurrentTime();
            handlePointerBeginEvent(information, now);
            if (!(scroll == Vector())) {
                handlePointerScrollEvent(information, scroll, now);
            }
        }
        requestRendering(1);
        return true;
    }
    record.entered = typed && viewIsTranslatedType(record.pointerType);
    record.begun = false;
    activePointers[pointerId] = record;
    return true;
}

bool BreloView::processPointerUpdate(WPARAM wParam, LPARAM lParam, const Vector& scroll, bool pointerUp,
                                     double time) {
    uint32_t pointerId = viewPointerIdOf(wParam);
    if (activePointers.count(pointerId) == 0) {
        // The enter has delivered the begin and any scroll: going on would scroll twice.
        return processPointerEnter(wParam, lParam, scroll, time);
    }
    prepareInput();
    ActivePointer previous = activePointers[pointerId];
    Vector at = viewPointOf(lParam);
    if (!previous.entered) {
        return true;
    }
    if (!previous.begun) {
        activePointers[pointerId].state.x = at.x;
        activePointers[pointerId].state.y = at.y;
        return true;
    }
    ActivePointer current = previous;
    current.state.x = at.x;
    current.state.y = at.y;
    if (!readPointerState(pointerId, current.pointerType, false, current)) {
        current.state.canceled = true;
        current.begun = false;
    } else if (current.state.canceled) {
        current.begun = false;
    }
    bool isMouse = current.pointerType == static_cast<int32_t>(PT_MOUSE);
    bool isPen = current.pointerType == static_cast<int32_t>(PT_PEN);
    if (isMouse) {
        if (current.releaseFirstButton) {
            current.state.button1 = false;
            current.releaseFirstButton = false;
        }
        if (hasContactWithFirstButton()) {
            current.state.button1 = false;
        }
    }
    activePointers[pointerId] = current;
    if (!isMouse) {
        if (!previous.state.canceled && current.state.canceled) {
            handlePointerDeviceLeavePointerEvent(current.device, pointerId, current.state);
        } else if (!current.state.canceled) {
            handlePointerDeviceUpdatePointerEvent(current.device, pointerId, current.state);
        }
    }
    if (isPen && previous.state.button1 && !current.state.button1) {
        markMouseFirstButtonReleased();
    }
    if (engine != nullptr) {
        PointerPosition position;
        makePointerPosition(pointerId, current, previous, position);
        position.time = time;
        PointerInformation information;
        information.add(position);
        double now = SystemClock::getCurrentTime();
        bool anyButton = (viewPointerFlagsOf(wParam) & (POINTER_FLAG_FIRSTBUTTON | POINTER_FLAG_SECONDBUTTON |
                                                         POINTER_FLAG_THIRDBUTTON | POINTER_FLAG_FOURTHBUTTON |
                                                         POINTER_FLAG_FIFTHBUTTON)) != 0;
        Vector size = getWindowSize();
        bool outside = current.state.x < windowPosition.x || current.state.y < windowPosition.y ||
                       current.state.x >= windowPosition.x + size.x || current.state.y >= windowPosition.y + size.y;
        if (!previous.state.canceled && current.state.canceled) {
            handlePointerCancelEvent(information, now);
        } else if (previous.state.canceled && current.state.canceled) {
            // Nothing left to tell.
        } else if (pointerUp && !anyButton && outside) {
            handlePointerEndEvent(information, now);
            activePointers[pointerId].begun = false;
        } else if (current.state.eraser == previous.state.eraser) {
            if (current.state.x != previous.state.x || current.state.y != previous.state.y) {
                handlePointerMoveEvent(information, now);
            } else if (!viewSameState(current, previous)) {
                handlePointerUpdateEvent(information, now);
            }
            if (!(scroll == Vector())) {
                handlePointerScrollEvent(information, scroll, now);
            }
        } else {
            // The pen turned between tip and eraser: the old end lifts, the new one touches.
            PointerInformation ending;
            PointerPosition ended = position;
            ended.penEnd = previous.state.eraser ? PointerPosition::kPenEndEraser : PointerPosition::kPenEndTip;
            ending.add(ended);
            handlePointerEndEvent(ending, now);
            PointerInformation beginning;
            PointerPosition begun = position;
            begun.previousPosition = begun.position;
            beginning.add(begun);
            handlePointerBeginEvent(beginning, now);
            if (!(scroll == Vector())) {
                handlePointerScrollEvent(information, scroll, now);
            }
        }
    }
    requestRendering(1);
    return true;
}

bool BreloView::processPointerLeave(WPARAM wParam, LPARAM lParam, double time) {
    uint32_t pointerId = viewPointerIdOf(wParam);
    auto found = activePointers.find(pointerId);
    if (found == activePointers.end()) {
        return false;
    }
    prepareInput();
    ActivePointer previous = found->second;
    activePointers.erase(found);
    if (!previous.entered || !previous.begun) {
        return true;
    }
    ActivePointer current = previous;
    Vector at = viewPointOf(lParam);
    current.state.x = at.x;
    current.state.y = at.y;
    if (!readPointerState(pointerId, current.pointerType, false, current)) {
        current.state.canceled = true;
        current.begun = false;
    }
    if (current.pointerType != static_cast<int32_t>(PT_MOUSE)) {
        handlePointerDeviceLeavePointerEvent(current.device, pointerId, current.state);
        markMouseFirstButtonReleased();
    }
    if (engine != nullptr) {
        PointerPosition position;
        makePointerPosition(pointerId, current, previous, position);
        position.time = time;
        PointerInformation information;
        information.add(position);
        double now = SystemClock::getCurrentTime();
        if (!previous.state.canceled && current.state.canceled) {
            handlePointerCancelEvent(information, now);
        } else if (!(previous.state.canceled && current.state.canceled)) {
            handlePointerEndEvent(information, now);
        }
    }
    requestRendering(1);
    return true;
}

bool BreloView::processPointerCaptureChanged(WPARAM wParam, LPARAM, double time) {
    uint32_t pointerId = viewPointerIdOf(wParam);
    auto found = activePointers.find(pointerId);
    if (found == activePointers.end()) {
        return false;
    }
    ActivePointer record = found->second;
    activePointers.erase(found);
    if (!record.entered || !record.begun) {
        return true;
    }
    if (record.pointerType != static_cast<int32_t>(PT_MOUSE)) {
        handlePointerDeviceLeavePointerEvent(record.device, pointerId, record.state);
        markMouseFirstButtonReleased();
    }
    if (engine != nullptr) {
        PointerPosition position;
        makePointerPosition(pointerId, record, record, position);
        position.time = time;
        PointerInformation information;
        information.add(position);
        handlePointerCancelEvent(information, SystemClock::getCurrentTime());
    }
    requestRendering(1);
    return true;
}

void BreloView::resendActivePointers(double time) {
    PointerInformation information;
    for (const auto& [pointerId, pointer] : activePointers) {
        if (!viewIsActive(pointer)) {
            continue;
        }
        PointerPosition position;
        makePointerPosition(pointerId, pointer, pointer, position);
        position.time = time;
        information.add(position);
    }
    if (information.getCount() > 0) {
        handlePointerUpdateEvent(information, SystemClock::getCurrentTime());
    }
}

void BreloView::onEnableChanged(bool enabled) {
    if (enabled) {
        enableInput();
    } else {
        disableInput();
    }
}

void BreloView::disableInput() {
    if (!inputEnabled) {
        return;
    }
    inputEnabled = false;
    double t = SystemClock::getEventTime();
    if (cursorTracking) {
        stopCursorPositionTracking(t, true);
    }
    if (engine != nullptr) {
        for (const auto& [pointerId, pointer] : activePointers) {
            if (!viewIsActive(pointer)) {
                continue;
            }
            ActivePointer copy = pointer;
            readPointerState(pointerId, copy.pointerType, false, copy);
            copy.state.canceled = true;
            PointerPosition position;
            makePointerPosition(pointerId, copy, pointer, position);
            position.time = t;
            PointerInformation information;
            information.add(position);
            handlePointerCancelEvent(information, SystemClock::getCurrentTime());
        }
    }
    activePointers.clear();
    if (transparentWindow != nullptr) {
        SetWindowPos(transparentWindow, nullptr, 0, 0, static_cast<int>(getWindowSize().x),
                     static_cast<int>(getWindowSize().y), SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(transparentWindow, SW_SHOW);
        SetWindowPos(transparentWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    cancelAllKeys();
}

void BreloView::enableInput() {
    if (inputEnabled) {
        return;
    }
    inputEnabled = true;
    if (transparentWindow != nullptr) {
        ShowWindow(transparentWindow, SW_HIDE);
    }
    // Setting the cursor where it is makes the system send a fresh move to the window under it.
    POINT cursor{};
    if (GetCursorPos(&cursor)) {
        SetCursorPos(cursor.x, cursor.y);
    }
}

void BreloView::showCursor() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    if (!GetCursorInfo(&info) || (info.flags & CURSOR_SHOWING) != 0) {
        return;
    }
    // The display count may have been lowered several times.
    for (int count = ShowCursor(TRUE); count < 0; count = ShowCursor(TRUE)) {
    }
}

// ---- Mouse ----

PointerPosition BreloView::makeMousePosition(const Vector& position, WPARAM keyState, double time) {
    float scale = getScaleFactor();
    PointerPosition record;
    record.pointerId = kMousePointerId;
    record.device = PointerPosition::kDeviceMouse;
    record.penEnd = PointerPosition::kPenEndNone;
    record.position = Vector(position.x / scale, position.y / scale);
    record.secondPosition = record.position;
    record.previousPosition = record.position;
    record.time = time;
    int32_t buttons = 0;
    buttons |= (keyState & MK_LBUTTON) != 0 && !leftButtonSuppressed ? kViewButtonBits[0] : 0;
    buttons |= (keyState & MK_RBUTTON) != 0 ? kViewButtonBits[1] : 0;
    buttons |= (keyState & MK_MBUTTON) != 0 ? kViewButtonBits[2] : 0;
    buttons |= (keyState & MK_XBUTTON1) != 0 ? kViewButtonBits[3] : 0;
    buttons |= (keyState & MK_XBUTTON2) != 0 ? kViewButtonBits[4] : 0;
    record.flags = buttons;
    return record;
}

void BreloView::startCursorTracking() {
    if (cursorTracking) {
        return;
    }
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, getWindow(), 0};
    if (!TrackMouseEvent(&track)) {
        throw viewWin32Failure(kErrorInvalidState, U"Failed to track the mouse event: ");
    }
    cursorTracking = true;
}

void BreloView::captureMouse() {
    if (mouseCaptured) {
        return;
    }
    SetLastError(ERROR_SUCCESS);
    SetCapture(getWindow());
    if (GetLastError() != ERROR_SUCCESS) {
        throw viewWin32Failure(kErrorInvalidState, U"Failed to capture the mouse: ");
    }
    mouseCaptured = true;
}

void BreloView::releaseMouse() {
    if (mouseCaptured) {
        mouseCaptured = false;
        ReleaseCapture();
    }
}

void BreloView::processMouseMessage(WPARAM keyState, LPARAM position, double time, bool buttonUp) {
    prepareInput();
    Vector at = viewPointOf(position);
    float scale = getScaleFactor();
    PointerPosition record = makeMousePosition(at, keyState, time);
    PointerInformation information;
    double now = SystemClock::getCurrentTime();
    bool held = (keyState & kHeldMouseButtons) != 0;
    if (!cursorTracking) {
        information.add(record);
        handlePointerBeginEvent(information, now);
        startCursorTracking();
        cursorInside = true;
        cursorPosition = at;
    } else if (!cursorInside && buttonUp && !held) {
        record.previousPosition = Vector(cursorPosition.x / scale, cursorPosition.y / scale);
        information.add(record);
        handlePointerEndEvent(information, now);
        cursorTracking = false;
        cursorPosition = Vector();
        keyState = 0;
    } else {
        record.previousPosition = Vector(cursorPosition.x / scale, cursorPosition.y / scale);
        information.add(record);
        if (!(at == cursorPosition)) {
            handlePointerMoveEvent(information, now);
        } else if (static_cast<int32_t>(keyState) != mouseKeyState) {
            handlePointerUpdateEvent(information, now);
        }
        const Vector& client = getClientSize();
        cursorInside = at.x >= 0.0f && at.y >= 0.0f && at.x <= client.x && at.y <= client.y;
        cursorPosition = at;
    }
    mouseKeyState = static_cast<int32_t>(keyState);
    if (mouseCaptured) {
        if ((keyState & kHeldMouseButtons) == 0) {
            releaseMouse();
        }
    } else if ((keyState & kHeldMouseButtons) != 0 && isRunning() && activityState == kViewStateForeground) {
        captureMouse();
    }
    requestRendering(1);
}

void BreloView::processMouseWheelPosition(WPARAM keyState, LPARAM screenPosition, double time) {
    Vector screen = viewPointOf(screenPosition);
    POINT point{static_cast<LONG>(screen.x), static_cast<LONG>(screen.y)};
    if (!ScreenToClient(getWindow(), &point)) {
        return;
    }
    Vector at(static_cast<float>(point.x), static_cast<float>(point.y));
    float scale = getScaleFactor();
    WPARAM keys = keyState & 0xFFFF;
    PointerPosition record = makeMousePosition(at, keys, time);
    record.previousPosition = Vector(cursorPosition.x / scale, cursorPosition.y / scale);
    PointerInformation information;
    information.add(record);
    double now = SystemClock::getCurrentTime();
    if (cursorTracking) {
        if (!(at == cursorPosition)) {
            handlePointerMoveEvent(information, now);
        } else if (static_cast<int32_t>(keys) != mouseKeyState) {
            handlePointerUpdateEvent(information, now);
        }
    } else {
        handlePointerBeginEvent(information, now);
        startCursorTracking();
    }
    const Vector& client = getClientSize();
    cursorInside = at.x >= 0.0f && at.y >= 0.0f && at.x <= client.x && at.y <= client.y;
    cursorPosition = at;
    mouseKeyState = static_cast<int32_t>(keys);
}

void BreloView::stopCursorPositionTracking(double time, bool cancelTracking) {
    if (!cursorTracking) {
        return;
    }
    prepareInput();
    PointerPosition record = makeMousePosition(cursorPosition, static_cast<WPARAM>(mouseKeyState), time);
    auto scope = makeFinallyScope([this, cancelTracking] {
        cursorTracking = false;
        cursorInside = false;
        cursorPosition = Vector();
        mouseKeyState = 0;
        if (mouseCaptured) {
            releaseMouse();
        }
        if (cancelTracking) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, getWindow(), 0};
            TrackMouseEvent(&track);
        }
    });
    PointerInformation information;
    information.add(record);
    if ((record.flags & kViewAllButtonBits) == 0) {
        handlePointerEndEvent(information, SystemClock::getCurrentTime());
    } else {
        handlePointerCancelEvent(information, SystemClock::getCurrentTime());
    }
    requestRendering(1);
}

void BreloView::resendMousePointer(double time) {
    if (!cursorTracking) {
        return;
    }
    PointerInformation information;
    information.add(makeMousePosition(cursorPosition, static_cast<WPARAM>(mouseKeyState), time));
    handlePointerUpdateEvent(information, SystemClock::getCurrentTime());
}

// ---- Pointer devices ----

void BreloView::insertPointerDevice(std::unique_ptr<Win32PointerDevice> device) {
    void* handle = device->getDevice();
    pointerDevices.try_emplace(handle, std::move(device));
}

void BreloView::registerPointerDevices() {
    if (!RegisterPointerDeviceNotifications(getWindow(), TRUE)) {
        throw viewWin32Failure(kErrorFailedInitialize, U"Failed to set the notification for the pointer device: ");
    }
    uint32_t count = 0;
    if (!GetPointerDevices(&count, nullptr)) {
        throw viewWin32Failure(kErrorFailedInitialize, U"Failed to get the count of pointer devices: ");
    }
    if (count == 0) {
        return;
    }
    std::vector<POINTER_DEVICE_INFO> records(count, POINTER_DEVICE_INFO{});
    if (!GetPointerDevices(&count, records.data())) {
        throw viewWin32Failure(kErrorFailedInitialize, U"Failed to get the information of pointer devices: ");
    }
    records.resize(std::min<size_t>(records.size(), count));
    for (const POINTER_DEVICE_INFO& record : records) {
        insertPointerDevice(std::make_unique<Win32PointerDevice>(record));
    }
}

bool BreloView::handleMessagePointerDeviceChange(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    auto* handle = reinterpret_cast<void*>(lParam);
    auto found = pointerDevices.find(handle);
    if ((wParam & PDC_REMOVAL) == 0) {
        if (found == pointerDevices.end()) {
            std::unique_ptr<Win32PointerDevice> created = Win32PointerDevice::createFromHandle(handle);
            if (created) {
                insertPointerDevice(std::move(created));
                handlePointerDeviceAddEvent(handle);
            }
        } else if (found->second->updateForDeviceChange(wParam)) {
            handlePointerDeviceChangeEvent(handle, wParam);
        }
    } else if (found != pointerDevices.end()) {
        handlePointerDeviceRemoveEvent(handle);
    }
    return false;
}

bool BreloView::queuePointerDeviceEvent(Event::Type type, void* device, unsigned pointerId, const PointerState* state,
                                        uint64_t flags) {
    if (eventNestingDepth < 2) {
        return false;
    }
    Event event(type);
    event.device = device;
    event.number = static_cast<int32_t>(pointerId);
    event.code = flags;
    if (state != nullptr) {
        event.pointerState = std::make_unique<PointerState>(*state);
    }
    queueEvent(std::move(event));
    return true;
}

template <typename Notify>
void BreloView::notifyPointerDeviceListeners(const Notify& notify) {
    // Listeners may come and go while they are told.
    std::vector<Win32PointerDeviceListener*> listeners = pointerDeviceListeners;
    for (Win32PointerDeviceListener* listener : listeners) {
        notify(listener);
    }
}

void BreloView::handlePointerDeviceAddEvent(void* device) {
    if (queuePointerDeviceEvent(Event::PointerDeviceAdd, device, 0, nullptr, 0)) {
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    Win32PointerDevice* found = findPointerDevice(device);
    if (found != nullptr) {
        notifyPointerDeviceListeners([found](Win32PointerDeviceListener* l) { l->onPointerDeviceAdded(found); });
    }
}

void BreloView::handlePointerDeviceChangeEvent(void* device, uint64_t flags) {
    if (queuePointerDeviceEvent(Event::PointerDeviceChange, device, 0, nullptr, flags)) {
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    Win32PointerDevice* found = findPointerDevice(device);
    if (found != nullptr) {
        notifyPointerDeviceListeners([found](Win32PointerDeviceListener* l) { l->onPointerDeviceChanged(found); });
    }
}

void BreloView::handlePointerDeviceRemoveEvent(void* device) {
    if (queuePointerDeviceEvent(Event::PointerDeviceRemove, device, 0, nullptr, 0)) {
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    Win32PointerDevice* found = findPointerDevice(device);
    if (found != nullptr) {
        notifyPointerDeviceListeners([found](Win32PointerDeviceListener* l) { l->onPointerDeviceRemoved(found); });
        pointerDevices.erase(device);
    }
}

void BreloView::handlePointerDeviceEnterPointerEvent(void* device, unsigned pointerId, const PointerState& state) {
    if (queuePointerDeviceEvent(Event::PointerDeviceEnterPointer, device, pointerId, &state, 0)) {
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    Win32PointerDevice* found = findPointerDevice(device);
    if (found == nullptr) {
        POINTER_DEVICE_INFO info{};
        if (device == nullptr || !GetPointerDevice(device, &info)) {
            return;
        }
        insertPointerDevice(std::make_unique<Win32PointerDevice>(info));
        handlePointerDeviceAddEvent(device);
        found = findPointerDevice(device);
        if (found == nullptr) {
            return;
        }
    }
    notifyPointerDeviceListeners([found, pointerId, &state](Win32PointerDeviceListener* l) {
        l->onPointerDeviceEnterPointer(found, pointerId, state);
    });
}

void BreloView::handlePointerDeviceUpdatePointerEvent(void* device, unsigned pointerId, const PointerState& state) {
    if (queuePointerDeviceEvent(Event::PointerDeviceUpdatePointer, device, pointerId, &state, 0)) {
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    Win32PointerDevice* found = findPointerDevice(device);
    if (found != nullptr) {
        notifyPointerDeviceListeners([found, pointerId, &state](Win32PointerDeviceListener* l) {
            l->onPointerDeviceUpdatePointer(found, pointerId, state);
        });
    }
}

void BreloView::handlePointerDeviceLeavePointerEvent(void* device, unsigned pointerId, const PointerState& state) {
    if (queuePointerDeviceEvent(Event::PointerDeviceLeavePointer, device, pointerId, &state, 0)) {
        return;
    }
    ++eventNestingDepth;
    auto scope = makeFinallyScope([this] { lowerNestingDepth(); });
    Win32PointerDevice* found = findPointerDevice(device);
    if (found != nullptr) {
        notifyPointerDeviceListeners([found, pointerId, &state](Win32PointerDeviceListener* l) {
            l->onPointerDeviceLeavePointer(found, pointerId, state);
        });
    }
}

void BreloView::addPointerDeviceListener(Win32PointerDeviceListener* listener) {
    if (listener != nullptr &&
        std::find(pointerDeviceListeners.begin(), pointerDeviceListeners.end(), listener) ==
            pointerDeviceListeners.end()) {
        pointerDeviceListeners.push_back(listener);
    }
}

void BreloView::removePointerDeviceListener(Win32PointerDeviceListener* listener) {
    auto found = std::find(pointerDeviceListeners.begin(), pointerDeviceListeners.end(), listener);
    if (listener != nullptr && found != pointerDeviceListeners.end()) {
        pointerDeviceListeners.erase(found);
    }
}

int BreloView::getPointerDeviceCount() { return static_cast<int>(pointerDevices.size()); }

void BreloView::getPointerDevices(std::vector<Win32PointerDevice*>* out) {
    if (out == nullptr) {
        return;
    }
    out->reserve(out->size() + pointerDevices.size());
    for (const auto& [handle, device] : pointerDevices) {
        out->push_back(device.get());
    }
}

void BreloView::getPointerDeviceHandles(std::vector<void*>* out) {
    if (out == nullptr) {
        return;
    }
    out->reserve(out->size() + pointerDevices.size());
    for (const auto& [handle, device] : pointerDevices) {
        out->push_back(handle);
    }
}

Win32PointerDevice* BreloView::findPointerDevice(void* handle) {
    if (handle == nullptr || handle == kViewInvalidHandle) {
        return nullptr;
    }
    auto found = pointerDevices.find(handle);
    return found != pointerDevices.end() ? found->second.get() : nullptr;
}

bool BreloView::hasContactOfDevice(const Win32PointerDevice* device) {
    return device != nullptr && hasContactOfDeviceHandle(device->getDevice());
}

bool BreloView::hasContactOfDeviceHandle(void* handle) {
    if (handle == nullptr || handle == kViewInvalidHandle) {
        return false;
    }
    return std::any_of(activePointers.begin(), activePointers.end(), [handle](const auto& entry) {
        return entry.second.device == handle && viewIsActive(entry.second);
    });
}

void BreloView::getContactIdsOfDevice(const Win32PointerDevice* device, std::vector<uint32_t>* out) {
    if (device != nullptr) {
        getContactIdsOfDeviceHandle(device->getDevice(), out);
    }
}

void BreloView::getContactIdsOfDeviceHandle(void* handle, std::vector<uint32_t>* out) {
    if (out == nullptr || handle == nullptr || handle == kViewInvalidHandle) {
        return;
    }
    for (const auto& [pointerId, pointer] : activePointers) {
        if (pointer.device == handle && viewIsActive(pointer)) {
            out->push_back(pointerId);
        }
    }
}

// ---- Keys ----

bool BreloView::processKeyDown(WPARAM virtualKey, LPARAM keyData) {
    KeyCodeType code = Win32Util::getKeyCode(virtualKey, keyData);
    double t = getMessageTime();
    if (Win32Util::isImeToggleKey(virtualKey)) {
        auto found = heldKeys.find(code);
        if (found != heldKeys.end()) {
            heldKeys.erase(found);
            handleKeyUpEvent(code, 0, t);
        }
    } else if (Win32Util::isImeModeKey(virtualKey)) {
        handleKeyDownEvent(code, t);
        handleKeyPressEvent(code, 0, t);
        handleKeyUpEvent(code, 0, t);
    } else if (static_cast<int>(code) != 0) {
        auto found = heldKeys.find(code);
        if (found != heldKeys.end()) {
            int32_t count = ++found->second;
            handleKeyPressEvent(code, count, t);
        } else {
            heldKeys[code] = 0;
            handleKeyDownEvent(code, t);
            handleKeyPressEvent(code, 0, t);
        }
    } else if ((static_cast<uint32_t>(keyData) & (1U << 30)) == 0) {
        if (unmappedKeyCount++ == 0) {
            heldKeys[code] = 0;
            handleKeyDownEvent(code, t);
            handleKeyPressEvent(code, 0, t);
        }
    }
    requestRendering(1);
    return static_cast<int>(code) != 0;
}

bool BreloView::processKeyUp(WPARAM virtualKey, LPARAM keyData) {
    KeyCodeType code = Win32Util::getKeyCode(virtualKey, keyData);
    double t = getMessageTime();
    if (Win32Util::isImeToggleKey(virtualKey)) {
        if (heldKeys.count(code) == 0) {
            heldKeys[code] = 0;
            handleKeyDownEvent(code, t);
            handleKeyPressEvent(code, 0, t);
        }
    } else if (Win32Util::isImeModeKey(virtualKey)) {
        // Mode keys went down and up in one go when pressed.
    } else if (static_cast<int>(code) == 0) {
        if (--unmappedKeyCount < 1) {
            unmappedKeyCount = 0;
            if (heldKeys.erase(code) != 0) {
                handleKeyUpEvent(code, 0, t);
            }
        }
    } else {
        auto found = heldKeys.find(code);
        if (found != heldKeys.end()) {
            int32_t count = found->second;
            heldKeys.erase(found);
            handleKeyUpEvent(code, count, t);
        }
    }
    requestRendering(1);
    return static_cast<int>(code) != 0;
}

void BreloView::cancelAllKeys() {
    double t = getMessageTime();
    std::unordered_map<KeyCodeType, int32_t> held = std::move(heldKeys);
    heldKeys.clear();
    unmappedKeyCount = 0;
    for (const auto& [code, count] : held) {
        handleKeyCancelEvent(code, count, t);
    }
}

void BreloView::onFrameFocusLost() { cancelAllKeys(); }

bool BreloView::onFrameKeyDown(WPARAM wParam, LPARAM lParam) {
    if (isEnabled() && inputEnabled) {
        processKeyDown(wParam, lParam);
    }
    return false;
}

bool BreloView::onFrameSysKeyDown(WPARAM wParam, LPARAM lParam) { return onFrameKeyDown(wParam, lParam); }

bool BreloView::onFrameKeyUp(WPARAM wParam, LPARAM lParam) {
    if (isEnabled() && inputEnabled) {
        processKeyUp(wParam, lParam);
    }
    return false;
}

bool BreloView::onFrameSysKeyUp(WPARAM wParam, LPARAM lParam) { return onFrameKeyUp(wParam, lParam); }

void BreloView::onFrameNonClientDoubleClick(LRESULT hitTest) {
    if (hitTest == HTCAPTION || hitTest == HTTOP || hitTest == HTBOTTOM) {
        leftButtonSuppressed = true;
    }
}

// ---- Wait indicator ----

void BreloView::queueWaitIndicatorTask(WaitIndicatorTask task) {
    bool onMainThread = frameWindow != nullptr && GetCurrentThreadId() == frameWindow->getMainThreadId();
    if (onMainThread || getWindow() == nullptr) {
        runWaitIndicatorTask(task);
        return;
    }
    {
        LockScope scope(waitIndicatorTaskQueueLock.get());
        waitIndicatorTasks.push_back(std::move(task));
    }
    PostMessageW(getWindow(), kMessageWaitIndicatorTasks, 0, 0);
}

void BreloView::setWaitIndicatorVisible(bool visible, double delaySeconds) {
    WaitIndicatorTask task;
    task.kind = 0;
    task.flag = visible;
    task.delay = delaySeconds;
    queueWaitIndicatorTask(std::move(task));
}

void BreloView::setWaitIndicatorMessageVisible(bool visible) {
    WaitIndicatorTask task;
    task.kind = 1;
    task.flag = visible;
    queueWaitIndicatorTask(std::move(task));
}

void BreloView::setWaitIndicatorMessage(const String& text) {
    WaitIndicatorTask task;
    task.kind = 2;
    task.text = text;
    queueWaitIndicatorTask(std::move(task));
}

void BreloView::setWaitIndicatorProgressBarVisible(bool visible) {
    WaitIndicatorTask task;
    task.kind = 3;
    task.flag = visible;
    queueWaitIndicatorTask(std::move(task));
}

void BreloView::setWaitIndicatorProgressValue(float value) {
    WaitIndicatorTask task;
    task.kind = 4;
    task.value = value;
    queueWaitIndicatorTask(std::move(task));
}

void BreloView::runWaitIndicatorTask(const WaitIndicatorTask& task) {
    switch (task.kind) {
        case 0:
            if (!task.flag) {
                cancelWaitIndicatorDelayTimer();
                hideWaitIndicator();
                waitIndicatorRequested = false;
                break;
            }
            if (waitIndicatorRequested) {
                break;
            }
            if (task.delay == 0.0) {
                showWaitIndicator();
            } else if (task.delay > 0.0 && std::isfinite(task.delay)) {
                cancelWaitIndicatorDelayTimer();
                int id = newTimerId();
                if (getWindow() != nullptr) {
                    auto milliseconds = static_cast<UINT>(task.delay * kViewMillisecondsPerSecond);
                    if (SetTimer(getWindow(), static_cast<UINT_PTR>(id), milliseconds, nullptr) == 0) {
                        throw viewWin32Failure(kErrorInvalidState, U"Failed to start the wait indicator delay timer: ");
                    }
                    waitIndicatorDelayTimerId = id;
                }
            }
            waitIndicatorRequested = true;
            break;
        case 1: setWaitIndicatorElementVisible(waitIndicatorText, task.flag); break;
        case 2: {
            if (!waitIndicatorText) {
                break;
            }
            try {
                std::u16string text = task.text.toWString();
                if (waitIndicatorText.Text() != text) {
                    waitIndicatorText.Text(text);
                    layoutWaitIndicatorWindow(true);
                }
            } catch (const winrt::hresult_error&) {
                // The message is cosmetic: a failed update leaves the old one.
            }
            break;
        }
        case 3: setWaitIndicatorElementVisible(waitIndicatorProgressBar, task.flag); break;
        case 4:
            if (!waitIndicatorProgressBar) {
                break;
            }
            try {
                waitIndicatorProgressBar.Value(task.value);
            } catch (const winrt::hresult_error&) {
                // As for the message: the bar keeps its old value.
            }
            break;
        default: break;
    }
}

void BreloView::setWaitIndicatorElementVisible(const winrt::Windows::UI::Xaml::UIElement& element, bool visible) {
    using winrt::Windows::UI::Xaml::Visibility;
    if (!element) {
        return;
    }
    Visibility wanted = visible ? Visibility::Visible : Visibility::Collapsed;
    try {
        if (element.Visibility() == wanted) {
            return;
        }
        element.Visibility(wanted);
    } catch (const winrt::hresult_error&) {
        // The layouts follow even so, as after a change.
    }
    layoutWaitIndicatorContent();
    layoutWaitIndicatorWindow(true);
}

void BreloView::createWaitIndicator() {
    using namespace winrt::Windows::UI::Xaml;
    if (waitIndicatorWindow != nullptr) {
        return;
    }
    try {
        Controls::StackPanel panel;
        panel.Orientation(Controls::Orientation::Vertical);
        panel.Padding(Thickness{kWaitIndicatorSpacing, kWaitIndicatorSpacing, kWaitIndicatorSpacing,
                                kWaitIndicatorSpacing});
        panel.Background(Media::SolidColorBrush(winrt::Windows::UI::Colors::Black()));
        Controls::ProgressRing ring;
        ring.Width(kWaitIndicatorRingSize);
        ring.Height(kWaitIndicatorRingSize);
        ring.Margin(Thickness{kWaitIndicatorSpacing, kWaitIndicatorSpacing, kWaitIndicatorSpacing,
                              kWaitIndicatorSpacing});
        Controls::TextBlock text;
        text.Foreground(Media::SolidColorBrush(winrt::Windows::UI::Colors::White()));
        text.MaxLines(1);
        text.TextTrimming(TextTrimming::CharacterEllipsis);
        text.Visibility(Visibility::Collapsed);
        text.MaxWidth(kWaitIndicatorMessageMaxWidth);
        text.MaxHeight(kWaitIndicatorMessageMaxHeight);
        text.FontSize(kWaitIndicatorFontSize);
        text.Margin(Thickness{kWaitIndicatorSpacing, kWaitIndicatorInnerTop, kWaitIndicatorSpacing, 0.0});
        Controls::ProgressBar bar;
        bar.Visibility(Visibility::Collapsed);
        bar.Height(kWaitIndicatorBarHeight);
        bar.Margin(Thickness{kWaitIndicatorSpacing, kWaitIndicatorInnerTop, kWaitIndicatorSpacing, 0.0});
        bar.Minimum(0.0);
        bar.Maximum(1.0);
        panel.Children().Append(ring);
        panel.Children().Append(text);
        panel.Children().Append(bar);
        waitIndicatorPanel = panel;
        waitIndicatorRing = ring;
        waitIndicatorText = text;
        waitIndicatorProgressBar = bar;
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorFailedInitialize,
                                          String(U"Failed to create the wait indicator: ") +
                                              ErrorUtil::getStringFromHresultError(error));
    }
    waitIndicatorWindow = addXamlElement(waitIndicatorPanel, nullptr);
    ShowWindow(waitIndicatorWindow, SW_HIDE);
    EnableWindow(waitIndicatorWindow, FALSE);
    Win32Window::setWindowAlpha(waitIndicatorWindow, kWaitIndicatorAlpha);
}

void BreloView::showWaitIndicator() {
    if (waitIndicatorWindow == nullptr) {
        return;
    }
    try {
        waitIndicatorRing.IsActive(true);
        waitIndicatorPanel.UpdateLayout();
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorInvalidState,
                                          String(U"Failed to show the wait indicator: ") +
                                              ErrorUtil::getStringFromHresultError(error));
    }
    layoutWaitIndicatorWindow(true);
    SetWindowPos(waitIndicatorWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(waitIndicatorWindow, SW_SHOW);
    EnableWindow(waitIndicatorWindow, TRUE);
}

void BreloView::hideWaitIndicator() {
    if (waitIndicatorWindow == nullptr) {
        return;
    }
    ShowWindow(waitIndicatorWindow, SW_HIDE);
    EnableWindow(waitIndicatorWindow, FALSE);
    try {
        waitIndicatorRing.IsActive(false);
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorInvalidState,
                                          String(U"Failed to hide the wait indicator: ") +
                                              ErrorUtil::getStringFromHresultError(error));
    }
}

void BreloView::layoutWaitIndicatorContent() {
    using namespace winrt::Windows::UI::Xaml;
    if (waitIndicatorWindow == nullptr) {
        return;
    }
    try {
        bool bare = waitIndicatorText.Visibility() == Visibility::Collapsed &&
                    waitIndicatorProgressBar.Visibility() == Visibility::Collapsed;
        Thickness padding = waitIndicatorPanel.Padding();
        Thickness margin = waitIndicatorRing.Margin();
        padding.Bottom = bare ? kWaitIndicatorSpacing : kWaitIndicatorInnerTop;
        margin.Bottom = bare ? kWaitIndicatorSpacing : 0.0;
        waitIndicatorPanel.Padding(padding);
        waitIndicatorRing.Margin(margin);
        waitIndicatorPanel.UpdateLayout();
    } catch (const winrt::hresult_error&) {
        // The panel keeps its last layout.
    }
}

void BreloView::layoutWaitIndicatorWindow(bool measure) {
    RECT bounds{};
    if (waitIndicatorWindow == nullptr || !GetWindowRect(waitIndicatorWindow, &bounds)) {
        return;
    }
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    int currentWidth = width;
    int currentHeight = height;
    if (measure || (width == 0 && height == 0)) {
        winrt::Windows::Foundation::Size desired;
        try {
            constexpr float kUnlimited = std::numeric_limits<float>::max();
            waitIndicatorPanel.Measure(winrt::Windows::Foundation::Size{kUnlimited, kUnlimited});
            desired = waitIndicatorPanel.DesiredSize();
        } catch (const winrt::hresult_error&) {
            return;
        }
        float scale = getScaleFactor();
        float minimum = kWaitIndicatorMinimumSize * scale;
        height = static_cast<int>(std::round(std::max(desired.Height * scale, minimum)));
        width = static_cast<int>(std::round(std::max(desired.Width * scale, minimum)));
    }
    int x = static_cast<int>(std::round((getClientSize().x - static_cast<float>(width)) * 0.5f));
    int y = static_cast<int>(std::round((getClientSize().y - static_cast<float>(height)) * 0.5f));
    if (width == currentWidth && height == currentHeight) {
        SetWindowPos(waitIndicatorWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    SetWindowPos(waitIndicatorWindow, nullptr, x, y, width, height, SWP_NOZORDER);
    Win32Window::setRoundedRegion(waitIndicatorWindow,
                                  Vector(static_cast<float>(width), static_cast<float>(height)),
                                  static_cast<int>(std::round(getScaleFactor() * kWaitIndicatorCornerRadius)));
}

BreloView::WaitIndicatorContent BreloView::getWaitIndicatorContent() const {
    using winrt::Windows::UI::Xaml::Visibility;
    WaitIndicatorContent content;
    if (waitIndicatorWindow == nullptr) {
        return content;
    }
    content.visible = IsWindowVisible(waitIndicatorWindow) != FALSE;
    content.messageVisible = waitIndicatorText.Visibility() == Visibility::Visible;
    content.message = String(waitIndicatorText.Text());
    content.progressBarVisible = waitIndicatorProgressBar.Visibility() == Visibility::Visible;
    content.progressValue = static_cast<float>(waitIndicatorProgressBar.Value());
    return content;
}

void BreloView::cancelWaitIndicatorDelayTimer() {
    if (waitIndicatorDelayTimerId == 0) {
        return;
    }
    if (getWindow() != nullptr) {
        KillTimer(getWindow(), static_cast<UINT_PTR>(waitIndicatorDelayTimerId));
    }
    waitIndicatorDelayTimerId = 0;
}

void BreloView::showShareDialog(int requestId, const String& filePath, const String& auxiliaryText,
                                std::shared_ptr<void> data) {
    if (frameWindow != nullptr) {
        frameWindow->showShareDialog(requestId, filePath, auxiliaryText, std::move(data));
    }
}

void BreloView::closeShareDialog() {
    if (frameWindow != nullptr) {
        frameWindow->closeShareDialog();
    }
}

}  // namespace brelo

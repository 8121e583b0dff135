#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/platform/win32/AlertBoxAdapterView.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/TouchKeyboardDetector.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/ui/control/EditableText.h"
#include "brelo/ui/control/EditableTextEventListener.h"
#include "brelo/ui/control/EditableTextPlatform.h"
#include "compat/win32/InputPane.h"
#include "compat/win32/Window.h"
#include "compat/winrt/xaml/DesktopWindowXamlSource.h"
#include "compat/winrt/xaml/InputPane.h"
#include "compat/winrt/xaml/TextBox.h"
#include "compat/winrt/xaml/TextBoxInput.h"
#include "tests/brelo/runtime/EngineTestSupport.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {

// The GL view window as the text box bridge finds it through the engine: a real window of
// the stand-in's window manager that hosts the text boxes' islands.
class EditHostWindow : public Win32Window, public FrameView, public AlertBoxAdapterView {
public:
    EditHostWindow() : Win32Window(nullptr, String(U"EditHostWindow")) {
        registerWindowClass();
        createWindow(String(U"edit"), WS_OVERLAPPEDWINDOW, 0, nullptr, 0, 0, 640, 480);
        touchKeyboard = std::make_unique<TouchKeyboardDetector>(this);
        touchKeyboard->startDetection();
    }
    ~EditHostWindow() override {
        touchKeyboard.reset();
        destroyWindow();
        unregisterWindowClass();
    }

    HWND getWindow() const override { return Win32Window::getWindow(); }
    void create() override {}
    void destroy() override {}
    void setEngine(FrameEngine* engine) override {}
    void updateScaleFactor() override {}
    void requestRendering(int count) override {}
    void raiseRenderingCount(int count) override {}
    void setRenderingInterval(double seconds) override {}
    double getRenderingInterval() override { return 0.0; }
    void wakeUp() override {}
    void clearActivePointers() override {}
    void setWaitIndicatorVisible(bool visible, double delaySeconds) override {}
    void setWaitIndicatorMessageVisible(bool visible) override {}
    void setWaitIndicatorMessage(const String& text) override {}
    void setWaitIndicatorProgressBarVisible(bool visible) override {}
    void setWaitIndicatorProgressValue(float value) override {}

    HWND getViewWindow() const override { return Win32Window::getWindow(); }
    void* getViewModule() const override { return nullptr; }
    Vector getViewWindowSize() const override { return Vector(640.0f, 480.0f); }
    Vector getViewClientSize() const override { return Vector(640.0f, 480.0f); }
    float getViewScaleFactor() override { return 1.0f; }
    void cancelAllKeys() override {}
    TouchKeyboardDetector* getTouchKeyboardDetector() const override { return touchKeyboard.get(); }
    HWND getHolderWindow() const override { return Win32Window::getWindow(); }

    std::unique_ptr<TouchKeyboardDetector> touchKeyboard;
};

// Writes every notification of an editable text into a log.
class EditLog : public EditableTextEventListener {
public:
    void onEditableTextStartEditing(EditableText* text) override { entries.push_back("start"); }
    bool onEditableTextChanging(EditableText* text, int start, int length, const String& inserted) override {
        entries.push_back("changing " + std::to_string(start) + "," + std::to_string(length) + "," +
                          inserted.toUtf8());
        return refuse.empty() || inserted.toUtf8().find(refuse) == std::string::npos;
    }
    void onEditableTextChanged(EditableText* text, const String& value) override {
        entries.push_back("changed " + value.toUtf8());
    }
    void onEditableTextEndEditing(EditableText* text) override { entries.push_back("end"); }
    void onEditableTextTouchKeyboardShow(EditableText* text) override { entries.push_back("keyboard show"); }
    void onEditableTextTouchKeyboardHide(EditableText* text) override { entries.push_back("keyboard hide"); }

    std::vector<std::string> entries;
    // A change whose inserted text contains this is refused.
    std::string refuse;
};

// A screen with an engine whose platform view hosts the text boxes' islands.
class EditScene {
public:
    void open() {
        host = std::make_unique<EditHostWindow>();
        engine = std::make_unique<TestEngine>();
        engine->setPlatformView(host.get());
        screen = std::make_unique<TestScreen>();
        screen->setEngine(engine.get());
        screen->makeInteractive();
    }

    void close() {
        screen.reset();
        if (engine) {
            engine->setPlatformView(nullptr);
        }
        engine.reset();
        host.reset();
        compat::winrt::dispatchXamlEvents();
    }

    template <typename T>
    T* addField(float x, float y, float w, float h) {
        auto made = std::make_unique<T>(1);
        T* field = made.get();
        field->setPosition(x, y, false);
        field->setSize(w, h, false);
        screen->addChild(std::move(made));
        return field;
    }

    std::unique_ptr<EditHostWindow> host;
    std::unique_ptr<TestEngine> engine;
    std::unique_ptr<TestScreen> screen;
};

// Editable texts on a screen over the real text services.
class EditTest : public TextServicesTest {
protected:
    void SetUp() override {
        TextServicesTest::SetUp();
        DrawingShaderRegistration::registerShaderClasses();
        scene.open();
    }

    void TearDown() override {
        scene.close();
        TextServicesTest::TearDown();
    }

    template <typename T>
    T* addField(float x, float y, float w, float h) {
        return scene.addField<T>(x, y, w, h);
    }

    static const winrt::Windows::UI::Xaml::Controls::TextBox& boxOf(EditableText* text) {
        return text->getPlatform()->textBox;
    }

    // Begins editing and lets the platform load and focus the text box.
    static void edit(EditableText* text) {
        text->beginEditing();
        compat::winrt::dispatchXamlEvents();
        compat::winrt::dispatchXamlEvents();
    }

    static std::string boxText(EditableText* text) { return String(boxOf(text).Text()).toUtf8(); }

    EditScene scene;
    std::unique_ptr<TestScreen>& screen = scene.screen;
};

}  // namespace brelo::test

#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/platform/win32/AlertBoxAdapterView.h"
#include "brelo/platform/win32/TouchKeyboardDetector.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/AlertBoxEventListener.h"
#include "compat/win32/Window.h"
#include "compat/winrt/xaml/TextBox.h"
#include "compat/winrt/xaml/TextBoxInput.h"

namespace brelo::testing {

class AlertTestWindow : public Win32Window {
public:
    explicit AlertTestWindow(const char32_t* name) : Win32Window(nullptr, String(std::u32string(name))) {}
    ~AlertTestWindow() override { destroyWindow(); }
};

// A view window inside a frame window, as the adapter sees the GL view.
class AlertTestView : public AlertBoxAdapterView {
public:
    AlertTestView(int width, int height, int x = 0, int y = 0) {
        frame.registerWindowClass();
        frame.createWindow(String(U"frame"), static_cast<DWORD>(WS_POPUP), 0, nullptr, x, y, width, height);
        view.registerWindowClass();
        view.createWindow(String(U"view"), static_cast<DWORD>(WS_CHILD | WS_VISIBLE), 0, frame.getWindow(), 0, 0, width,
                          height);
        ShowWindow(frame.getWindow(), SW_SHOW);
        detector = std::make_unique<TouchKeyboardDetector>(&view);
    }

    HWND getViewWindow() const override {
        return viewWindowOverride != nullptr ? viewWindowOverride : view.getWindow();
    }
    void* getViewModule() const override { return view.getModule(); }
    Vector getViewWindowSize() const override { return view.getWindowSize(); }
    Vector getViewClientSize() const override { return view.getClientSize(); }
    float getViewScaleFactor() override { return scale; }
    void cancelAllKeys() override { ++keyCancels; }
    TouchKeyboardDetector* getTouchKeyboardDetector() const override { return detector.get(); }
    HWND getHolderWindow() const override { return holderOverride != nullptr ? holderOverride : frame.getWindow(); }

    AlertTestWindow frame{U"AlertTestFrame"};
    AlertTestWindow view{U"AlertTestView"};
    std::unique_ptr<TouchKeyboardDetector> detector;
    float scale = 1.0f;
    int keyCancels = 0;
    // Set to stand for windows that are gone.
    HWND viewWindowOverride = nullptr;
    HWND holderOverride = nullptr;
};

struct AlertAnswer {
    int buttonIndex = -1;
    std::vector<std::string> texts;
    bool withTexts = false;
};

// Every answer an alert's listener hears, in order.
class AlertAnswerLog : public WeakProvider, public AlertBoxEventListener {
public:
    void onAlertBoxButtonTappedWithTexts(AlertBox*, int buttonIndex, const std::vector<String>& texts) override {
        AlertAnswer answer{buttonIndex, {}, true};
        for (const String& text : texts) {
            answer.texts.push_back(text.toUtf8());
        }
        answers.push_back(std::move(answer));
    }
    void onAlertBoxButtonTapped(AlertBox*, int buttonIndex) override { answers.push_back({buttonIndex, {}, false}); }
    Weak<AlertBoxEventListener> weak() { return getWeak<AlertBoxEventListener>(); }

    std::vector<AlertAnswer> answers;
};

// An alert listened to by log, with the given button titles.
inline std::unique_ptr<AlertBox> makeAlert(AlertAnswerLog& log, const char32_t* title, const char32_t* message,
                                           std::vector<std::u32string> buttons) {
    auto alert = std::make_unique<AlertBox>(0, String(std::u32string(title)), String(std::u32string(message)), false);
    for (std::u32string& button : buttons) {
        alert->addButton(String(std::move(button)));
    }
    alert->setEventListener(log.weak());
    return alert;
}

// The XAML text box of an open alert's edit field; empty when there is none.
inline winrt::Windows::UI::Xaml::Controls::TextBox alertTextBox(AlertBoxService& dialogs, int id, size_t index) {
    winrt::Windows::UI::Xaml::Controls::TextBox box{nullptr};
    const std::vector<std::shared_ptr<AlertBoxTextBox>> fields = dialogs.getEditFields(id);
    if (index < fields.size()) {
        fields[index]->getPlatformTextBox(&box);
    }
    return box;
}

}  // namespace brelo::testing

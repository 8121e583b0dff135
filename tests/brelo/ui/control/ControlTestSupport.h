#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/component/Component.h"
#include "brelo/component/ComponentView.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/ControlFocusHost.h"

namespace brelo::test {

// A screen for controls without the screen view: it hands out its animation manager and
// keeps the focus bookkeeping the controls report.
class ControlTestHost : public ComponentView, public ControlFocusHost {
public:
    Component* getComponent() override { return nullptr; }
    void onComponentRemoved(Component* component) override { removed.push_back(component); }
    AnimationManager* getAnimationManager() const override { return nullptr; }
    int32_t getLayoutDirection() const override { return 0; }
    CacheSuppressor* getEngine() const override { return nullptr; }

    void addFocusCandidate(Control* control) override { candidates.push_back(control); }
    void removeFocusCandidate(Control* control) override {
        candidates.erase(std::remove(candidates.begin(), candidates.end(), control), candidates.end());
    }
    void setFocusedControl(Control* control) override { focused = control; }
    void clearFocusedControl(Control* control) override {
        if (focused == control) {
            focused = nullptr;
        }
    }
    Control* getFocusedControl() const override { return focused; }

    std::vector<Component*> removed;
    std::vector<Control*> candidates;
    Control* focused = nullptr;
};

// A control that records the hooks the base calls.
class RecordingControl : public Control {
public:
    using Control::Control;

    ~RecordingControl() override {
        if (destroyedLog != nullptr) {
            destroyedLog->push_back(name + (getView() == nullptr ? " without view" : " with view"));
        }
    }

    void onPressedChanged(bool pressed) override { log.push_back(pressed ? "pressed" : "released"); }
    void onFocusChanged(bool focused) override { log.push_back(focused ? "focused" : "unfocused"); }
    bool isFocusable() const override { return focusable; }
    void layoutSubComponents() override {
        ++layoutCount;
        Control::layoutSubComponents();
    }
    void onChangeScreenScale() override {
        ++scaleChangeCount;
        Control::onChangeScreenScale();
    }
    int32_t getPointerPriority() const override { return priority; }

    std::string name;
    std::vector<std::string> log;
    std::vector<std::string>* destroyedLog = nullptr;
    bool focusable = false;
    int layoutCount = 0;
    int scaleChangeCount = 0;
    int32_t priority = 0;
};

}  // namespace brelo::test

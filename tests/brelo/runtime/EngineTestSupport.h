#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/runtime/BreloWaitIndicator.h"
#include "brelo/runtime/Transition.h"
#include "brelo/runtime/EngineView.h"
#include "tests/brelo/runtime/TestView.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

namespace brelo::test {

// An application engine over test views: the views it can create again are named in
// knownViews; terminate is counted instead of ending the process.
class TestEngine : public BreloEngine {
public:
    void loadTexture() override {}
    void unloadTexture() override {}
    std::unique_ptr<EngineView> createFirstView() override {
        if (firstView.empty()) {
            return nullptr;
        }
        return std::make_unique<TestView>(firstView, journalStore);
    }
    String getViewIdentifier(EngineView* view) override {
        return String::fromUtf8Text(static_cast<TestView*>(view)->name);
    }
    std::unique_ptr<EngineView> createView(const String& identifier) override {
        const std::string name = identifier.toUtf8();
        if (knownViews.count(name) == 0) {
            return nullptr;
        }
        return std::make_unique<TestView>(name, journalStore);
    }
    bool openScreen(int kind, Object* parameter, bool hasView) override { return screenOpens; }
    String getExceptionMessage(const Exception& exception, String* title) override { return exception.getMessage(); }
    void terminate() override { ++terminations; }
    void log(const char* signature, const char32_t* text) override { logLines.push_back(String(std::u32string(text)).toUtf8()); }

    TestView* current() const { return static_cast<TestView*>(getCurrentView()); }
    std::unique_ptr<TestView> makeView(const std::string& name) {
        return std::make_unique<TestView>(name, journalStore);
    }

    std::string firstView = "first";
    std::set<std::string> knownViews{"first", "a", "b", "c", "alpha", "bravo"};
    bool screenOpens = true;
    int terminations = 0;
    std::shared_ptr<std::vector<std::string>> journalStore = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& journal = *journalStore;
    std::vector<std::string> logLines;
};

// The platform's dialogs as a record: every shown alert stays listed; tapping answers the
// open one as the dialog would.
class TestAlerts : public AlertBoxService {
public:
    int showAlertBox(AlertBoxContent* content) override {
        auto* alert = dynamic_cast<AlertBox*>(content);
        shown.push_back(alert);
        titles.push_back(alert->getTitle().toUtf8());
        messages.push_back(alert->getMessage().toUtf8());
        return static_cast<int>(shown.size());
    }
    std::vector<std::shared_ptr<AlertBoxTextBox>> getEditFields(int id) override { return {}; }
    void closeAlertBox(int id, int buttonIndex) override { ++closed; }
    bool pressDefaultButton(int id) override { return false; }

    void tapLast(int buttonIndex) { shown.back()->handleButtonTapped(buttonIndex, {}); }

    std::vector<AlertBox*> shown;
    std::vector<std::string> titles;
    std::vector<std::string> messages;
    int closed = 0;
};

// One pointer record for scripted input.
inline PointerPosition makePointer(int id, float x, float y, bool pressed = true) {
    PointerPosition pointer;
    pointer.position = Vector(x, y);
    pointer.secondPosition = pointer.position;
    pointer.previousPosition = pointer.position;
    pointer.pointerId = id;
    pointer.flags = pressed ? BreloEngine::kPointerPressed : 0;
    return pointer;
}

inline PointerInformation makePointers(std::initializer_list<PointerPosition> records) {
    PointerInformation list;
    for (const PointerPosition& record : records) {
        list.add(record);
    }
    return list;
}

}  // namespace brelo::test

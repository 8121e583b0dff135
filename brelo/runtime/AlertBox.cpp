#include "brelo/runtime/AlertBox.h"

#include <atomic>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/runtime/AlertBoxEditFieldControl.h"
#include "brelo/runtime/AlertBoxEditFieldFactory.h"
#include "brelo/runtime/AlertBoxEventListener.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/runtime/EditInputValidator.h"
#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

constexpr int kDelayedDeleteWhat = -1;
constexpr char32_t kDefaultButtonKey[] = U"OK";

std::atomic<AlertBoxService*> alertBoxAdapter{nullptr};
std::atomic<AlertBoxEditFieldFactory*> alertEditFieldFactory{nullptr};

}  // namespace

AlertBox::AlertBox() = default;

AlertBox::AlertBox(int tag, bool autoDelete) : autoDelete(autoDelete), tag(tag) {}

AlertBox::AlertBox(const String& title, const String& message, bool autoDelete)
    : autoDelete(autoDelete), title(title), message(message) {}

AlertBox::AlertBox(int tag, String title, String message, bool autoDelete)
    : autoDelete(autoDelete), tag(tag), title(std::move(title)), message(std::move(message)) {}

AlertBox::~AlertBox() {
    close();
}

void AlertBox::setAlertBoxAdapter(AlertBoxService* adapter) {
    alertBoxAdapter.store(adapter);
}

AlertBoxService* AlertBox::getAlertBoxAdapter() {
    return alertBoxAdapter.load();
}

void AlertBox::setEditFieldFactory(AlertBoxEditFieldFactory* factory) {
    alertEditFieldFactory.store(factory);
}

void AlertBox::showMessage(const String& message, const String& title, const String& buttonTitle) {
    auto alert = std::make_unique<AlertBox>(title, message, true);
    alert->addButton(buttonTitle.empty() ? StringUtil::localize(kDefaultButtonKey) : buttonTitle);
    alert->show();
    if (alert->getAdapterId() > 0) {
        // The open dialog owns it from here: its answer deletes it.
        alert.release();
    }
}

void AlertBox::addButton(const String& buttonTitle) {
    buttonTitles.push_back(buttonTitle);
}

void AlertBox::addEditField(const String& text) {
    editFieldTexts.push_back(text);
    inputValidators.emplace_back();
}

void AlertBox::addEditField(String text, std::unique_ptr<EditInputValidator> validator) {
    editFieldTexts.push_back(std::move(text));
    inputValidators.push_back(std::move(validator));
}

void AlertBox::setEventListener(Weak<AlertBoxEventListener> value) {
    listener = std::move(value);
}

void AlertBox::setUserObjects(std::vector<std::shared_ptr<void>> objects) {
    userObjects = std::move(objects);
}

std::shared_ptr<void> AlertBox::getUserObject(int index) const {
    if (index < 0 || index >= static_cast<int>(userObjects.size())) {
        return nullptr;
    }
    return userObjects[static_cast<size_t>(index)];
}

const String& AlertBox::getButtonTitle(int index) const {
    return buttonTitles.at(static_cast<size_t>(index));
}

AlertBoxEditFieldControl* AlertBox::getEditField(int index) const {
    if (index < 0 || index >= static_cast<int>(editFields.size())) {
        return nullptr;
    }
    return editFields[static_cast<size_t>(index)].get();
}

void AlertBox::show() {
    if (adapterId >= 1) {
        return;
    }
    AlertBoxService* adapter = alertBoxAdapter.load();
    if (adapter == nullptr) {
        return;
    }
    adapterId = adapter->showAlertBox(this);
    if (adapterId <= 0 || editFieldTexts.empty()) {
        return;
    }
    const std::vector<std::shared_ptr<AlertBoxTextBox>> boxes = adapter->getEditFields(adapterId);
    AlertBoxEditFieldFactory* factory = alertEditFieldFactory.load();
    for (size_t i = 0; i < boxes.size() && i < editFieldTexts.size(); ++i) {
        const String& text = editFieldTexts[i];
        boxes[i]->setText(text);
        if (factory == nullptr) {
            continue;
        }
        std::unique_ptr<AlertBoxEditFieldControl> field = factory->createEditField(boxes[i]);
        if (!field) {
            continue;
        }
        field->setText(text);
        field->setReturnKeyType(kEditFieldReturnKeyType);
        field->setAlertBox(this);
        field->setInputValidator(std::move(inputValidators[i]));
        const int end = static_cast<int>(text.size());
        field->setSelection(end, end);
        editFields.push_back(std::move(field));
    }
}

void AlertBox::close() {
    close(cancelButtonIndex);
}

void AlertBox::close(int buttonIndex) {
    if (closed) {
        return;
    }
    // Set first: the dialog's answer, called back from inside closeAlertBox, is then
    // ignored, so closing from code tells nobody and deletes nothing.
    closed = true;
    AlertBoxService* adapter = alertBoxAdapter.load();
    if (adapter == nullptr) {
        return;
    }
    if (adapterId > 0) {
        const int id = adapterId;
        adapterId = 0;
        adapter->closeAlertBox(id, buttonIndex);
    }
}

void AlertBox::handleButtonTapped(int buttonIndex, const std::vector<String>& texts) {
    if (closed) {
        return;
    }
    closed = true;
    // Taken now: once the deletion is queued, a nested message loop in the listener may
    // run it, and nothing of this object may be read after the listener call.
    WeakLock<AlertBoxEventListener> target = listener.lock();
    if (autoDelete) {
        autoDelete = false;
        if (ThreadManager::isInitialized()) {
            try {
                ThreadManager::getInstance()->dispatchMainThreadTaskAndDelete(
                    std::make_unique<DelayedDeleteTask<AlertBox>>(std::unique_ptr<AlertBox>(this)), kDelayedDeleteWhat,
                    false);
            } catch (const Exception&) {
                // Queued without a wake-up: it runs with the main thread's next tasks.
            }
        }
    }
    if (!target) {
        return;
    }
    if (!texts.empty()) {
        target->onAlertBoxButtonTappedWithTexts(this, buttonIndex, texts);
    } else {
        target->onAlertBoxButtonTapped(this, buttonIndex);
    }
}

bool AlertBox::onAlertBoxEditFieldReturn(AlertBoxEditFieldControl* field) {
    if (editFields.size() >= 2) {
        for (size_t i = 0; i < editFields.size(); ++i) {
            if (editFields[i].get() != field) {
                continue;
            }
            if (i + 1 < editFields.size()) {
                editFields[i + 1]->requestFocus();
                return true;
            }
            break;
        }
        if (editFields.back().get() != field) {
            return false;
        }
    }
    AlertBoxService* adapter = alertBoxAdapter.load();
    if (adapter == nullptr || adapterId <= 0) {
        return false;
    }
    // Cleared before the press: its answer may queue this alert's deletion, after which
    // nothing of it may be written.
    const int id = adapterId;
    adapterId = 0;
    if (!adapter->pressDefaultButton(id)) {
        adapterId = id;
        return false;
    }
    return true;
}

}  // namespace brelo

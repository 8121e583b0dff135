// The engine's pen duties: the stylus hub and the pen's way into the framework's pointer
// handling.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/runtime/EngineMessageTipControl.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/MessageTipBase.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/DigitalStylus.h"
#include "veskpaint/app/DigitalStylusControllerAdapter.h"
#include "veskpaint/app/StylusTool.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/shell/VeskPaintEngine.h"

namespace veskpaint {

using brelo::PointerInformation;
using brelo::PointerPosition;
using brelo::String;

namespace {

std::atomic<bool> reverseScroll{false};

constexpr int32_t kPlatformFlagBits = 0x1F;
constexpr int32_t kStylusTypeNeedingFreshPointers[] = {10, 12, 14};

bool isPenKind(int32_t kind) { return kind == PointerPosition::kPenEndTip || kind == PointerPosition::kPenEndEraser; }

int32_t countPens(const PointerInformation& pointers) {
    int32_t count = 0;
    for (const PointerPosition& pointer : pointers.getPositions()) {
        count += isPenKind(pointer.penEnd) ? 1 : 0;
    }
    return count;
}

bool positionMarkHidden() {
    const ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    return configuration != nullptr && configuration->getConfigurationFlag(VeskPaintEngine::kFlagStylusPositionMarkHidden);
}

}  // namespace

// ---- Relays ----

template <typename Call>
void VeskPaintEngine::relayStylus(Call call, bool guarded) {
    if (isErrorShown()) {
        return;
    }
    // A copy: a listener may unregister itself while it is told.
    const std::vector<DigitalStylusEventListener*> listeners = digitalStylusListeners;
    if (!guarded) {
        for (DigitalStylusEventListener* listener : listeners) {
            call(listener);
        }
        return;
    }
    try {
        for (DigitalStylusEventListener* listener : listeners) {
            call(listener);
        }
    } catch (const brelo::Exception& exception) {
        handleException(exception);
    } catch (const std::bad_alloc&) {
        handleException(brelo::Exception(kErrorOutOfMemory, String(U"Out of memory")));
    }
}

void VeskPaintEngine::addDigitalStylusEventListener(DigitalStylusEventListener* listener) {
    if (listener == nullptr ||
        std::find(digitalStylusListeners.begin(), digitalStylusListeners.end(), listener) !=
            digitalStylusListeners.end()) {
        return;
    }
    digitalStylusListeners.push_back(listener);
    listener->onDigitalStylusControllerChanged(digitalStylusController);
    if (activatedStylusType != 0) {
        listener->onDigitalStylusActivated(activatedStylusType, activatedStylusName);
    }
    if (currentDigitalStylus != nullptr) {
        listener->onDigitalStylusAttached(currentDigitalStylus);
    }
}

void VeskPaintEngine::removeDigitalStylusEventListener(DigitalStylusEventListener* listener) {
    if (listener == nullptr) {
        return;
    }
    auto found = std::find(digitalStylusListeners.begin(), digitalStylusListeners.end(), listener);
    if (found != digitalStylusListeners.end()) {
        digitalStylusListeners.erase(found);
    }
}

int32_t VeskPaintEngine::getCurrentDigitalStylusType() const {
    return currentDigitalStylus != nullptr ? currentDigitalStylus->getType() : 0;
}

void VeskPaintEngine::setSelectionDigitalStylusType(int32_t type) {
    if (type == selectionDigitalStylusType) {
        return;
    }
    selectionDigitalStylusType = type;
    applySelectionDigitalStylusType(type);
}

void VeskPaintEngine::applySelectionDigitalStylusType(int32_t type) {
    if (digitalStylusController == nullptr || digitalStylusController->getStylusType() == type) {
        return;
    }
    brelo::ThreadManager* threads = brelo::ThreadManager::getInstance();
    auto parameter = std::make_unique<int32_t>(type);
    if (threads != nullptr && threads->dispatchMainThreadTask(this, kTaskApplyStylusType, parameter.get(), false, false)) {
        parameter.release();
    }
}

void VeskPaintEngine::runTask(int what, void* parameter) {
    if (what != kTaskApplyStylusType) {
        BreloEngine::runTask(what, parameter);
        return;
    }
    std::unique_ptr<int32_t> type(static_cast<int32_t*>(parameter));
    if (digitalStylusController != nullptr && type) {
        digitalStylusController->setStylusType(*type);
    }
}

void VeskPaintEngine::applyConfigurationFlags(const ConfigurationChunk* configuration) {
    if (configuration != nullptr) {
        reverseScroll.store(configuration->getConfigurationFlag(kFlagReverseScroll));
    }
}

bool VeskPaintEngine::isReverseScrollEnabled() { return reverseScroll.load(); }

// ---- DigitalStylusEventListener ----

void VeskPaintEngine::onDigitalStylusControllerChanged(DigitalStylusControllerAdapter* adapter) {
    if (adapter == digitalStylusController) {
        return;
    }
    if (DigitalStylusControllerAdapter* old = digitalStylusController) {
        if (old->isStarted()) {
            old->stop();
        }
        if (old->getEventListener() == this) {
            old->setEventListener(nullptr);
        }
        if (old->getEngine() == this) {
            old->setEngine(nullptr);
        }
    }
    digitalStylusController = adapter;
    if (adapter != nullptr) {
        adapter->setEngine(this);
        adapter->setEventListener(this);
        if (!adapter->isStarted()) {
            adapter->start();
        }
        if (selectionDigitalStylusType != 0 &&
            !DigitalStylusControllerAdapter::isSupportedStylusType(selectionDigitalStylusType)) {
            selectionDigitalStylusType = 0;
        }
    }
    applySelectionDigitalStylusType(selectionDigitalStylusType);
    relayStylus([this](DigitalStylusEventListener* l) { l->onDigitalStylusControllerChanged(digitalStylusController); },
                false);
}

void VeskPaintEngine::onDigitalStylusTypeChanged(int32_t oldType, int32_t newType) {
    if (newType != selectionDigitalStylusType) {
        selectionDigitalStylusType = newType;
        applySelectionDigitalStylusType(newType);
    }
    relayStylus([&](DigitalStylusEventListener* l) { l->onDigitalStylusTypeChanged(oldType, newType); }, false);
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusConnected(int32_t type, const String& name) {
    if (type == 0) {
        return;
    }
    relayStylus([&](DigitalStylusEventListener* l) { l->onDigitalStylusConnected(type, name); }, false);
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusDisconnected(int32_t type, const String& name) {
    if (type == 0) {
        return;
    }
    relayStylus([&](DigitalStylusEventListener* l) { l->onDigitalStylusDisconnected(type, name); }, false);
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusActivated(int32_t type, const String& name) {
    if (type == 0) {
        return;
    }
    activatedStylusType = type;
    activatedStylusName = name;
    relayStylus([&](DigitalStylusEventListener* l) { l->onDigitalStylusActivated(type, name); }, true);
}

void VeskPaintEngine::onDigitalStylusDeactivated(int32_t type, const String& name) {
    if (type == 0 || type != activatedStylusType) {
        return;
    }
    activatedStylusType = 0;
    activatedStylusName = DigitalStylus::getStylusDisplayName(0);
    relayStylus([&](DigitalStylusEventListener* l) { l->onDigitalStylusDeactivated(type, name); }, false);
}

void VeskPaintEngine::showStylusMessage(const char32_t* key, const String& name) {
    lastStylusMessage = brelo::StringUtil::format(brelo::StringUtil::localize(String(key)), name.c_str());
    brelo::EngineMessageTipControl* tip = getMessageTip();
    auto* shown = tip != nullptr ? dynamic_cast<brelo::MessageTipBase*>(tip->getComponent()) : nullptr;
    if (shown != nullptr) {
        // Negative times keep the tip's own.
        shown->showMessage(lastStylusMessage, -1, -1, -1.0, 0);
    }
}

void VeskPaintEngine::onDigitalStylusAttached(DigitalStylus* stylus) {
    if (stylus == nullptr) {
        return;
    }
    activatedStylusType = 0;
    currentDigitalStylus = stylus;
    stylus->activate();
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    const int32_t selected = configuration->getSelectionPalmRejectionType();
    if (selected != 0) {
        const int32_t type = stylus->getType();
        int32_t remembered = configuration->getLastSelectionPalmRejectionType(type);
        if (remembered == 0 || !stylus->isSupportedPalmRejectionMode(remembered)) {
            remembered = selected;
            if (!stylus->isSupportedPalmRejectionMode(selected)) {
                remembered = stylus->getValidPalmRejectionMode(selected);
            }
            configuration->setLastSelectionPalmRejectionType(type, remembered);
        }
        if (remembered != selected) {
            configuration->setSelectionPalmRejectionType(remembered);
            configuration->saveWithoutThrowing(false);
        }
    }
    updatePalmRejection();
    const auto buttons = static_cast<size_t>(std::max(0, stylus->getButtonCount()));
    if (stylusButtonStates.size() < buttons) {
        stylusButtonStates.resize(buttons, false);
    }
    const bool hover = stylus->isHoverSupported();
    stylusPositionMark = std::make_unique<StylusPositionMark>();
    const float side = hover ? 1.0f : 4.0f;
    const brelo::Vector centre(getViewPosition().x + getViewSize().x / 2.0f,
                               getViewPosition().y + getViewSize().y / 2.0f);
    stylusPositionMark->frame = brelo::Rectangle(centre.x - side / 2.0f, centre.y - side / 2.0f, side, side);
    stylusPositionMark->borderWidth = hover ? 0 : 1;
    stylusPositionMark->visible = false;
    updateDigitalStylusPositionMark();
    relayStylus([stylus](DigitalStylusEventListener* l) { l->onDigitalStylusAttached(stylus); }, true);
    const int32_t type = stylus->getType();
    if (std::find(std::begin(kStylusTypeNeedingFreshPointers), std::end(kStylusTypeNeedingFreshPointers), type) !=
        std::end(kStylusTypeNeedingFreshPointers)) {
        cancelCurrentPointerEvents();
        resetPointerState();
    }
    showStylusMessage(stylus->isAvailable() ? U"Canvas_Configuration_Stylus_Available_Message"
                                            : U"Canvas_Configuration_Stylus_Connected_Message",
                      stylus->getName());
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusChanged(DigitalStylus* stylus) {
    if (stylus == nullptr) {
        return;
    }
    if (stylus != currentDigitalStylus) {
        currentDigitalStylus = stylus;
        stylus->activate();
    }
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    int32_t selected = configuration->getSelectionPalmRejectionType();
    if (selected != 0 && !stylus->isSupportedPalmRejectionMode(selected)) {
        selected = stylus->getValidPalmRejectionMode(selected);
    }
    configuration->setSelectionPalmRejectionType(selected);
    configuration->setLastSelectionPalmRejectionType(stylus->getType(), selected);
    configuration->saveWithoutThrowing(false);
    updatePalmRejection();
    stylusButtonStates.resize(static_cast<size_t>(std::max(0, stylus->getButtonCount())), false);
    updateDigitalStylusPositionMark();
    relayStylus([stylus](DigitalStylusEventListener* l) { l->onDigitalStylusChanged(stylus); }, true);
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusDetached(DigitalStylus* stylus) {
    if (stylus == nullptr || stylus != currentDigitalStylus) {
        return;
    }
    stylusButtonStates.clear();
    stylusPositionMark.reset();
    relayStylus([stylus](DigitalStylusEventListener* l) { l->onDigitalStylusDetached(stylus); }, true);
    const bool available = stylus->isAvailable();
    const String name = stylus->getName();
    stylus->deactivate();
    currentDigitalStylus = nullptr;
    showStylusMessage(available ? U"Canvas_Configuration_Stylus_Unavailable_Message"
                                : U"Canvas_Configuration_Stylus_Disconnected_Message",
                      name);
    requestRender(1);
}

bool VeskPaintEngine::acceptStylusInput() {
    if (currentDigitalStylus == nullptr ||
        (digitalStylusController != nullptr && digitalStylusController->hasStylusWindow())) {
        return false;
    }
    // The input flag follows the engine's answer; the framework tells the screens.
    updateInputState();
    return isInputEnabled();
}

void VeskPaintEngine::onDigitalStylusButtonDown(int32_t button) {
    if (!acceptStylusInput() || button < 0) {
        return;
    }
    if (static_cast<size_t>(button) >= stylusButtonStates.size()) {
        stylusButtonStates.resize(static_cast<size_t>(button) + 1, false);
    }
    stylusButtonStates[static_cast<size_t>(button)] = true;
    relayStylus([button](DigitalStylusEventListener* l) { l->onDigitalStylusButtonDown(button); }, false);
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusButtonUp(int32_t button) {
    if (!acceptStylusInput() || button < 0 || static_cast<size_t>(button) >= stylusButtonStates.size() ||
        !stylusButtonStates[static_cast<size_t>(button)]) {
        return;
    }
    stylusButtonStates[static_cast<size_t>(button)] = false;
    relayStylus([button](DigitalStylusEventListener* l) { l->onDigitalStylusButtonUp(button); }, false);
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusButtonCancel(int32_t button) {
    if (!acceptStylusInput() || button < 0 || static_cast<size_t>(button) >= stylusButtonStates.size() ||
        !stylusButtonStates[static_cast<size_t>(button)]) {
        return;
    }
    stylusButtonStates[static_cast<size_t>(button)] = false;
    relayStylus([button](DigitalStylusEventListener* l) { l->onDigitalStylusButtonCancel(button); }, true);
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusNotification(int32_t first, int32_t second) {
    if (!acceptStylusInput()) {
        return;
    }
    relayStylus([&](DigitalStylusEventListener* l) { l->onDigitalStylusNotification(first, second); }, false);
    requestRender(1);
}

void VeskPaintEngine::onDigitalStylusWaitBegin() {
    stylusWaitScope.reset();
    stylusWaitScope = std::make_unique<brelo::BreloWaitIndicatorScope>(this, false, 0.0);
}

void VeskPaintEngine::onDigitalStylusWaitEnd() { stylusWaitScope.reset(); }

void VeskPaintEngine::updatePalmRejection() {
    if (currentDigitalStylus == nullptr || currentDigitalStylus->getType() != selectionDigitalStylusType) {
        return;
    }
    const int32_t type = ConfigurationChunk::getConfigurationChunk()->getSelectionPalmRejectionType();
    if (currentDigitalStylus->isDriverPalmRejectionSupported()) {
        currentDigitalStylus->setDriverPalmRejectionEnabled(type == DigitalStylus::kPalmRejectionDriver);
    }
    hoverPalmRejectionActive = type == DigitalStylus::kPalmRejectionHover && currentDigitalStylus->isHoverSupported();
}

void VeskPaintEngine::updateDigitalStylusPositionMark() {
    if (!stylusPositionMark) {
        return;
    }
    const bool shown = currentDigitalStylus != nullptr && currentDigitalStylus->getType() == selectionDigitalStylusType &&
                       currentDigitalStylus->isHoverSupported() && !positionMarkHidden() && stylusPointerCount != 0;
    stylusPositionMark->visible = shown;
    stylusPositionMark->cross = shown;
}

void VeskPaintEngine::moveDigitalStylusPositionMark(const PointerInformation& pointers) {
    if (!stylusPositionMark) {
        return;
    }
    for (const PointerPosition& pointer : pointers.getPositions()) {
        if (isPenKind(pointer.penEnd)) {
            brelo::Rectangle& frame = stylusPositionMark->frame;
            frame.x = pointer.position.x - frame.width / 2.0f;
            frame.y = pointer.position.y - frame.height / 2.0f;
            return;
        }
    }
}

void VeskPaintEngine::setDigitalStylusPositionMarkColor(uint32_t color) {
    if (color == stylusPositionMarkColor) {
        return;
    }
    stylusPositionMarkColor = color;
    updateDigitalStylusPositionMark();
}

void VeskPaintEngine::drawComponents() {
    BreloEngine::drawComponents();
    // The mark's drawing belongs to the canvas overlays; its place and visibility are kept here.
}

// ---- Pointer input ----

void VeskPaintEngine::normalizeStylusPointers(const PointerInformation& in, PointerInformation* out) const {
    if (out == nullptr) {
        return;
    }
    for (const PointerPosition& pointer : in.getPositions()) {
        if (currentDigitalStylus == nullptr || !isPenKind(pointer.penEnd)) {
            out->add(pointer);
            continue;
        }
        PointerPosition rebuilt = pointer;
        if (currentDigitalStylus->isPressureSupported(pointer.penEnd)) {
            const float minimum = currentDigitalStylus->getMinimumPressure();
            const float maximum = currentDigitalStylus->getMaximumPressure();
            float pressure = std::clamp((pointer.pressure - minimum) / (maximum - minimum), 0.0f, 1.0f);
            // Equal ends of the range give 0, never NaN.
            if (std::isnan(pressure)) {
                pressure = 0.0f;
            }
            rebuilt.pressure = pressure;
        }
        out->add(rebuilt);
    }
}

namespace {

template <typename Entry>
void passOn(const VeskPaintEngine* engine, const StylusTool* tool, const PointerInformation& pointers, Entry entry) {
    PointerInformation normalized;
    engine->normalizeStylusPointers(pointers, &normalized);
    if (tool != nullptr) {
        std::vector<PointerPosition> positions = normalized.getPositions();
        tool->applyPositionOffset(positions);
        normalized.clear();
        for (const PointerPosition& position : positions) {
            normalized.add(position);
        }
    }
    entry(normalized);
}

}  // namespace

void VeskPaintEngine::beginPointers(const PointerInformation& pointers, double time) {
    passOn(this, stylusTool.get(), pointers, [&](const PointerInformation& list) { BreloEngine::beginPointers(list, time); });
}

void VeskPaintEngine::movePointers(const PointerInformation& pointers, double time) {
    passOn(this, stylusTool.get(), pointers, [&](const PointerInformation& list) { BreloEngine::movePointers(list, time); });
}

void VeskPaintEngine::updatePointers(const PointerInformation& pointers, double time) {
    passOn(this, stylusTool.get(), pointers,
           [&](const PointerInformation& list) { BreloEngine::updatePointers(list, time); });
}

void VeskPaintEngine::scrollPointers(const PointerInformation& pointers, const brelo::Vector& amount, double time) {
    passOn(this, stylusTool.get(), pointers,
           [&](const PointerInformation& list) { BreloEngine::scrollPointers(list, amount, time); });
}

void VeskPaintEngine::endPointers(const PointerInformation& pointers, double time) {
    passOn(this, stylusTool.get(), pointers, [&](const PointerInformation& list) { BreloEngine::endPointers(list, time); });
}

void VeskPaintEngine::cancelPointers(const PointerInformation& pointers, double time) {
    passOn(this, stylusTool.get(), pointers,
           [&](const PointerInformation& list) { BreloEngine::cancelPointers(list, time); });
}

void VeskPaintEngine::addHeldPointers(const PointerInformation& pointers) {
    BreloEngine::addHeldPointers(pointers);
    if (currentDigitalStylus == nullptr) {
        return;
    }
    const ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    const bool palmRejecting =
        configuration->getSelectionPalmRejectionType() == DigitalStylus::kPalmRejectionHover &&
        currentDigitalStylus->isSupportedPalmRejectionMode(DigitalStylus::kPalmRejectionHover) &&
        hoverPalmRejectionActive;
    const int32_t pens = countPens(pointers);
    if (pens > 0) {
        if (palmRejecting) {
            std::unordered_set<int> fingersOfThisList;
            for (const PointerPosition& pointer : pointers.getPositions()) {
                if (pointer.device == PointerPosition::kDeviceTouch) {
                    fingersOfThisList.insert(pointer.pointerId);
                }
            }
            const double penTime = pointers.getEarliestTimeOfDevice(PointerPosition::kDevicePen);
            PointerInformation cancelled;
            std::vector<int> fingers;
            double latest = 0.0;
            for (const auto& [id, record] : getHeldPointerRecords()) {
                if (ignoredPointerIds.count(id) != 0 || record.device != PointerPosition::kDeviceTouch) {
                    continue;
                }
                fingers.push_back(id);
                if (fingersOfThisList.count(id) == 0) {
                    PointerPosition entry = record;
                    entry.time = std::max(penTime, record.time);
                    entry.flags &= ~kPlatformFlagBits;
                    latest = std::max(latest, entry.time);
                    cancelled.add(entry);
                }
            }
            if (cancelled.getCount() > 0) {
                cancelPointersMain(cancelled, latest);
            }
            ignoredPointerIds.insert(fingers.begin(), fingers.end());
        }
        stylusPointerCount += pens;
    } else if (palmRejecting && stylusPointerCount > 0) {
        const auto& held = getHeldPointerRecords();
        for (const PointerPosition& pointer : pointers.getPositions()) {
            if (pointer.device == PointerPosition::kDeviceTouch && held.count(pointer.pointerId) != 0) {
                ignoredPointerIds.insert(pointer.pointerId);
            }
        }
    }
    moveDigitalStylusPositionMark(pointers);
    updateDigitalStylusPositionMark();
}

void VeskPaintEngine::updateHeldPointers(const PointerInformation& pointers) {
    BreloEngine::updateHeldPointers(pointers);
    if (currentDigitalStylus != nullptr) {
        moveDigitalStylusPositionMark(pointers);
        updateDigitalStylusPositionMark();
    }
}

void VeskPaintEngine::removeHeldPointers(const PointerInformation& pointers) {
    BreloEngine::removeHeldPointers(pointers);
    for (const PointerPosition& pointer : pointers.getPositions()) {
        ignoredPointerIds.erase(pointer.pointerId);
    }
    if (currentDigitalStylus == nullptr) {
        return;
    }
    const int32_t pens = countPens(pointers);
    if (pens > 0) {
        stylusPointerCount = std::max(0, stylusPointerCount - pens);
    }
    moveDigitalStylusPositionMark(pointers);
    updateDigitalStylusPositionMark();
}

void VeskPaintEngine::collectDeliverablePointers(const PointerInformation& pointers, PointerInformation* out) {
    if (ignoredPointerIds.empty()) {
        BreloEngine::collectDeliverablePointers(pointers, out);
        return;
    }
    PointerInformation kept;
    for (const PointerPosition& pointer : pointers.getPositions()) {
        if (ignoredPointerIds.count(pointer.pointerId) == 0) {
            kept.add(pointer);
        }
    }
    BreloEngine::collectDeliverablePointers(kept, out);
}

void VeskPaintEngine::cancelCurrentEvents() {
    BreloEngine::cancelCurrentEvents();
    if (currentDigitalStylus == nullptr) {
        return;
    }
    // The entries stay set: a resumption presses the same buttons again.
    for (size_t i = 0; i < stylusButtonStates.size(); ++i) {
        if (stylusButtonStates[i]) {
            const auto button = static_cast<int32_t>(i);
            relayStylus([button](DigitalStylusEventListener* l) { l->onDigitalStylusButtonCancel(button); }, true);
        }
    }
    requestRender(1);
}

void VeskPaintEngine::resumeCurrentEvents() {
    BreloEngine::resumeCurrentEvents();
    if (currentDigitalStylus == nullptr) {
        return;
    }
    for (size_t i = 0; i < stylusButtonStates.size(); ++i) {
        if (stylusButtonStates[i]) {
            const auto button = static_cast<int32_t>(i);
            relayStylus([button](DigitalStylusEventListener* l) { l->onDigitalStylusButtonDown(button); }, false);
        }
    }
    requestRender(1);
}

void VeskPaintEngine::resetInputState() {
    BreloEngine::resetInputState();
    std::fill(stylusButtonStates.begin(), stylusButtonStates.end(), false);
}

void VeskPaintEngine::resetPointerState() {
    BreloEngine::resetPointerState();
    ignoredPointerIds.clear();
    stylusPointerCount = 0;
}

bool VeskPaintEngine::isDigitalStylusPressureEnabled(bool isPenPointer) const {
    const ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    if (configuration == nullptr || !configuration->getEnablePressureSensitivity()) {
        return false;
    }
    if (!isPenPointer && DigitalStylus::isSystemStylusType(selectionDigitalStylusType)) {
        return false;
    }
    return currentDigitalStylus != nullptr && currentDigitalStylus->getType() != 0 &&
           currentDigitalStylus->getType() == selectionDigitalStylusType &&
           currentDigitalStylus->isPressureSupported(0);
}

// ---- StylusToolListener ----

StylusRulerQuery* VeskPaintEngine::getRulerTool(StylusTool*) { return currentViewIsCanvas ? canvasRuler : nullptr; }

StylusStabilizationQuery* VeskPaintEngine::getStabilizationTool(StylusTool*) {
    return currentViewIsCanvas ? canvasStabilization : nullptr;
}

void VeskPaintEngine::setStylusCanvasTools(StylusRulerQuery* ruler, StylusStabilizationQuery* stabilization) {
    canvasRuler = ruler;
    canvasStabilization = stabilization;
}

bool VeskPaintEngine::isStylusPressureEnabled(StylusTool*, bool isPenPointer) {
    return isDigitalStylusPressureEnabled(isPenPointer);
}

int32_t VeskPaintEngine::getPressureCurveKind(StylusTool*, bool isPenPointer, bool hasTouchPressure) {
    if (!isDigitalStylusPressureEnabled(isPenPointer)) {
        return 0;
    }
    if (selectionDigitalStylusType == 14) {
        return 9;
    }
    if (isPenPointer) {
        return currentDigitalStylus != nullptr && currentDigitalStylus->getType() == selectionDigitalStylusType
                   ? StylusTool::getPressureCurveKind(selectionDigitalStylusType)
                   : 0;
    }
    return hasTouchPressure ? 1 : 0;
}

}  // namespace veskpaint

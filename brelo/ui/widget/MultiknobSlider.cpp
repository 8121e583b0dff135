#include "brelo/ui/widget/MultiknobSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/ui/control/LayoutAlignment.h"
#include "brelo/ui/control/ToolTip.h"
#include "brelo/ui/widget/MultiknobSliderEventListener.h"

namespace brelo {

namespace {

constexpr float kFarAway = 3.4028235e38f;

float readValue(const MultiknobSlider::KnobData& knob) {
    return knob.integer ? std::round(knob.value) : knob.value;
}

}  // namespace

MultiknobSlider::MultiknobSlider(int32_t id, float x, float y, float width, float height)
    : Control(id, x, y, width, height) {
    setMinHeight(kKnobSize);
    for (const auto& [buttonId, imageId] :
         {std::pair{kIncrementButtonId, kIncrementImageSpriteId}, std::pair{kDecrementButtonId, kDecrementImageSpriteId}}) {
        auto button = std::make_unique<Button>(buttonId, 0.0f, 0.0f, kButtonSize, kButtonSize);
        button->setButtonType(Button::kTypeImage);
        button->setPressedBackgroundSpriteId(kButtonPressedSpriteId);
        button->setImageSpriteId(imageId);
        button->setBackgroundSpriteId(ThemeValueTable::getInstance()->getInt(kThemeButtonBackground));
        button->setVisible(false, true);
        button->setIsEnabled(false);
        button->setEventListener(this);
        (buttonId == kIncrementButtonId ? incrementButton : decrementButton) = addChild(std::move(button));
    }
    setValueSetter(nullptr);
    setLabelFormatter(nullptr);
    setColorStops({});
    setNeedsLayout(true);
}

MultiknobSlider::~MultiknobSlider() = default;

ButtonBase* MultiknobSlider::getIncrementButton() const {
    return dynamic_cast<ButtonBase*>(incrementButton.get());
}

ButtonBase* MultiknobSlider::getDecrementButton() const {
    return dynamic_cast<ButtonBase*>(decrementButton.get());
}

void MultiknobSlider::addKnob(int id) {
    // Replacing the knob drops its old sprite with it, so nothing of it is drawn again.
    KnobData& knob = knobs[id];
    knob = KnobData();
    knob.sprite = std::make_unique<Sprite>(kKnobSpriteId);
    knob.sprite->setView(getView());
    knob.sprite->setAlpha(getAlpha());
    applyTints();
    setNeedsLayout(true);
}

void MultiknobSlider::setButtonsShown(bool value) {
    if (value != buttonsOption) {
        buttonsOption = value;
        setNeedsLayout(true);
    }
}

void MultiknobSlider::setKnobInteger(int id, bool value) {
    if (auto it = knobs.find(id); it != knobs.end()) {
        it->second.integer = value;
        placeKnobs();
    }
}

void MultiknobSlider::setKnobStep(int id, float step) {
    if (auto it = knobs.find(id); it != knobs.end() && step > 0.0f) {
        it->second.step = step;
    }
}

void MultiknobSlider::setRange(int newMinimum, int newMaximum) {
    if (newMinimum != minimum) {
        minimum = newMinimum;
        for (auto& [id, knob] : knobs) {
            knob.value = std::max(knob.value, static_cast<float>(minimum));
        }
        setNeedsLayout(true);
    }
    if (newMaximum != maximum) {
        maximum = newMaximum;
        for (auto& [id, knob] : knobs) {
            knob.value = std::min(knob.value, static_cast<float>(maximum));
        }
        setNeedsLayout(true);
    }
}

float MultiknobSlider::readKnobValue(const KnobMap& map, int id) {
    const auto it = map.find(id);
    return it == map.end() ? 0.0f : readValue(it->second);
}

float MultiknobSlider::getKnobValue(int id) const {
    return readKnobValue(knobs, id);
}

float MultiknobSlider::getRawKnobValue(int id) const {
    const auto it = knobs.find(id);
    return it == knobs.end() ? 0.0f : it->second.value;
}

float MultiknobSlider::getKnobStartValue(int id) const {
    const auto it = knobs.find(id);
    if (it == knobs.end()) {
        return 0.0f;
    }
    return it->second.integer ? std::round(it->second.startValue) : it->second.startValue;
}

std::map<int, float> MultiknobSlider::getKnobValues() const {
    std::map<int, float> values;
    for (const auto& [id, knob] : knobs) {
        values[id] = readValue(knob);
    }
    return values;
}

void MultiknobSlider::setKnobValue(float value, int id, bool notify, bool useSetter) {
    setKnobValues({{id, value}}, notify, useSetter);
}

void MultiknobSlider::setKnobValues(const std::vector<std::pair<int, float>>& values, bool notify,
                                    bool useSetter) {
    const std::map<int, float> before = getKnobValues();
    for (const auto& [id, raw] : values) {
        auto it = knobs.find(id);
        if (it == knobs.end() || std::isnan(raw)) {
            continue;
        }
        const float value = std::clamp(raw, static_cast<float>(minimum), static_cast<float>(std::max(minimum, maximum)));
        if (useSetter) {
            valueSetter(knobs, id, value);
        } else {
            it->second.value = value;
        }
    }
    if (notify) {
        notifyValuesChanged(before, getKnobValues(), values.size() == 1, false);
    }
    placeKnobs();
}

void MultiknobSlider::selectKnob(int id) {
    if (id != -1 && knobs.count(id) == 0) {
        return;
    }
    selectedId = id;
    for (ButtonBase* button : {getIncrementButton(), getDecrementButton()}) {
        if (button != nullptr) {
            button->setIsEnabled(id != -1 && isEnabled());
        }
    }
    applyTints();
}

Sprite* MultiknobSlider::getKnobSprite(int id) const {
    const auto it = knobs.find(id);
    return it == knobs.end() ? nullptr : it->second.sprite.get();
}

void MultiknobSlider::setColorStops(std::vector<ColorStop> stops) {
    colorStops = std::move(stops);
    if (trackSprites.size() != colorStops.size() + 3) {
        trackSprites.clear();
        trackSprites.push_back(std::make_unique<Sprite>(kStartCapSpriteId));
        for (size_t i = 0; i <= colorStops.size(); ++i) {
            trackSprites.push_back(std::make_unique<Sprite>(kMiddleSpriteId));
        }
        trackSprites.push_back(std::make_unique<Sprite>(kEndCapSpriteId));
        for (auto& sprite : trackSprites) {
            sprite->setView(getView());
            sprite->setAlpha(getAlpha());
        }
        setNeedsLayout(true);
    }
    applyTints();
}

// The track's colours, the selection tint and the disabled grey, from the stored state, so
// that enabling again brings back what disabling covered.
void MultiknobSlider::applyTints() {
    if (!isEnabled()) {
        const Color grey[4] = {kDisabledTint, kDisabledTint, kDisabledTint, kDisabledTint};
        for (auto& sprite : trackSprites) {
            sprite->setVertexColors(grey);
        }
        for (auto& [id, knob] : knobs) {
            knob.sprite->setVertexColors(grey);
        }
        return;
    }
    const size_t n = colorStops.size();
    for (size_t i = 0; i < trackSprites.size(); ++i) {
        if (n == 0) {
            trackSprites[i]->setVertexColors(nullptr);
            continue;
        }
        Color left;
        Color right;
        if (i == 0) {
            left = right = colorStops.front().color;
        } else if (i == trackSprites.size() - 1) {
            left = right = colorStops.back().color;
        } else {
            const size_t middle = i - 1;
            left = colorStops[middle == 0 ? 0 : middle - 1].color;
            right = colorStops[std::min(n - 1, middle)].color;
        }
        // Sprite corners: top left, top right, bottom left, bottom right.
        const Color colors[4] = {left, right, left, right};
        trackSprites[i]->setVertexColors(colors);
    }
    for (auto& [id, knob] : knobs) {
        if (id == selectedId) {
            const Color tint[4] = {kSelectedTint, kSelectedTint, kSelectedTint, kSelectedTint};
            knob.sprite->setVertexColors(tint);
        } else {
            knob.sprite->setVertexColors(nullptr);
        }
    }
}

void MultiknobSlider::setValueSetter(ValueSetter value) {
    valueSetter = value ? std::move(value) : ValueSetter([](KnobMap& map, int id, float v) {
        if (auto it = map.find(id); it != map.end()) {
            it->second.value = v;
        }
    });
}

void MultiknobSlider::setLabelFormatter(LabelFormatter value) {
    labelFormatter = value ? std::move(value) : LabelFormatter([](const KnobMap& map, int id) {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(readKnobValue(map, id)));
        return String(text);
    });
}

String MultiknobSlider::formatKnobLabel(int id) const {
    return labelFormatter(knobs, id);
}

void MultiknobSlider::layoutSubComponents() {
    Control::layoutSubComponents();
    layoutTrack();
}

void MultiknobSlider::layoutTrack() {
    const float w = getContentWidth();
    const float h = getContentHeight();
    rowTop = std::trunc(std::max(0.0f, (h - kTipRoom - kKnobSize) / 2.0f)) + kTipRoom;
    const bool buttons = buttonsOption && w > 88.0f;
    ButtonBase* increment = getIncrementButton();
    ButtonBase* decrement = getDecrementButton();
    if (increment != nullptr && decrement != nullptr) {
        // Hidden buttons keep their place: the track's hit area ends at them either way.
        increment->setVisible(buttons, true);
        decrement->setVisible(buttons, true);
        increment->setPosition(w - kButtonSize, rowTop, true);
        decrement->setPosition(0.0f, rowTop, true);
    }
    trackLength = buttons ? w - 88.0f - 4.0f : w - 32.0f - 4.0f;
    trackOrigin = buttonsOption ? 38.0f : 10.0f;
    trackStartX = trackOrigin + 4.0f;
    float x = trackOrigin;
    trackSprites.front()->setPosition(x, rowTop, true);
    trackSprites.front()->setSize(8.0f, kKnobSize, true);
    x += 8.0f;
    float previous = 0.0f;
    for (size_t i = 0; i + 2 < trackSprites.size(); ++i) {
        const float stop = i < colorStops.size() ? colorStops[i].position : 1.0f;
        const float width = std::max(0.0f, (stop - previous) * trackLength);
        trackSprites[i + 1]->setPosition(x, rowTop, true);
        trackSprites[i + 1]->setSize(width, kKnobSize, true);
        x += width;
        previous = stop;
    }
    trackSprites.back()->setPosition(x, rowTop, true);
    trackSprites.back()->setSize(8.0f, kKnobSize, true);
    trackEndX = trackOrigin + trackLength + 12.0f;
    placeKnobs();
}

void MultiknobSlider::placeKnobs() {
    for (auto& [id, knob] : knobs) {
        const float f = maximum > minimum ? (readValue(knob) - static_cast<float>(minimum)) /
                                                static_cast<float>(maximum - minimum)
                                          : 0.0f;
        knob.sprite->setPosition(trackOrigin + 4.0f + std::max(0.0f, trackLength + 8.0f) * f - kKnobSize / 2.0f,
                                 rowTop, true);
        knob.sprite->setSize(kKnobSize, kKnobSize, true);
    }
}

float MultiknobSlider::knobCenterX(const KnobData& knob) const {
    return knob.sprite->getX() + knob.sprite->getWidth() / 2.0f;
}

void MultiknobSlider::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    Control::setView(view);
    for (auto& sprite : trackSprites) {
        sprite->setView(view);
    }
    for (auto& [id, knob] : knobs) {
        knob.sprite->setView(view);
    }
}

void MultiknobSlider::setAlpha(float value) {
    Control::setAlpha(value);
    for (auto& sprite : trackSprites) {
        sprite->setAlpha(getAlpha());
    }
    for (auto& [id, knob] : knobs) {
        knob.sprite->setAlpha(getAlpha());
    }
}

void MultiknobSlider::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    Control::setIsEnabled(value);
    applyTints();
    for (ButtonBase* button : {getIncrementButton(), getDecrementButton()}) {
        if (button != nullptr) {
            button->setIsEnabled(value && selectedId != -1);
        }
    }
}

bool MultiknobSlider::isOnKnob(const KnobData& knob, const Vector& point) const {
    const Sprite& sprite = *knob.sprite;
    const float w = sprite.getWidth();
    const float h = sprite.getHeight();
    const float x = point.x - sprite.getX();
    const float y = point.y - sprite.getY();
    return x >= -w / 4.0f && x <= w * 1.25f && y >= -h / 4.0f && y <= h * 1.25f;
}

bool MultiknobSlider::isOnTrack(const Vector& point) const {
    if (knobs.empty()) {
        return false;
    }
    const ButtonBase* increment = getIncrementButton();
    const ButtonBase* decrement = getDecrementButton();
    const float low = decrement != nullptr ? decrement->getX() + decrement->getWidth() : 0.0f;
    const float high = increment != nullptr ? increment->getX() : getWidth();
    return point.x > low && point.x < high && point.y >= rowTop && point.y <= rowTop + kKnobSize;
}

bool MultiknobSlider::containsPoint(const Vector& point) const {
    if (isOnTrack(point)) {
        return true;
    }
    return std::any_of(knobs.begin(), knobs.end(), [&](const auto& entry) { return isOnKnob(entry.second, point); });
}

void MultiknobSlider::notifyValuesChanged(const std::map<int, float>& oldValues,
                                          const std::map<int, float>& newValues, bool byUser, bool reverted) {
    if (oldValues == newValues) {
        return;
    }
    if (listener != nullptr) {
        listener->onMultiknobSliderValueChanged(this, oldValues, newValues, dragging, byUser, reverted);
    }
    if (!dragging && knobs.count(selectedId) != 0) {
        if (ToolTip* tip = getValueTip(); tip != nullptr && tipAnchor.get() != nullptr) {
            tip->hideToolTip(tipAnchor.get(), false, 0.0f);
        }
    }
    tooltipDirty = true;
}

void MultiknobSlider::endDrag(bool reverted) {
    if (listener != nullptr) {
        listener->onMultiknobSliderReleased(this);
        listener->onMultiknobSliderDragEnded(this, reverted);
    }
    dragging = false;
}

void MultiknobSlider::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchPressed(position, time, touchCount);
    if (pressCount > 0) {
        // A second finger ends the drag where it is.
        if (dragging) {
            endDrag(false);
        }
        ++pressCount;
        return;
    }
    const Vector point = position.position;
    bool onKnob = false;
    for (const auto& [id, knob] : knobs) {
        onKnob = onKnob || isOnKnob(knob, point);
    }
    const bool onTrack = isOnTrack(point);
    if (!onKnob && !onTrack) {
        ++pressCount;
        return;
    }
    dragging = true;
    for (auto& [id, knob] : knobs) {
        knob.startValue = knob.value;
    }
    float nearest = kFarAway;
    if (auto it = knobs.find(selectedId); it != knobs.end()) {
        const Vector center(knobCenterX(it->second), it->second.sprite->getY() + kKnobSize / 2.0f);
        nearest = (point - center).getLength();
        grabOffset = point - center;
    }
    // In id order, so that equal distances resolve the same way every time.
    for (const auto& [id, value] : getKnobValues()) {
        const KnobData& knob = knobs.at(id);
        const Vector center(knobCenterX(knob), knob.sprite->getY() + kKnobSize / 2.0f);
        const float distance = (point - center).getLength();
        if (distance < nearest) {
            nearest = distance;
            grabOffset = point - center;
            if (onKnob) {
                selectKnob(id);
            }
        }
    }
    if (listener != nullptr) {
        listener->onMultiknobSliderDragBegan(this);
        listener->onMultiknobSliderPressed(this);
    }
    showValueTip();
    if (onTrack && !onKnob) {
        grabOffset.x = 0.0f;
        handleTouchMoved(position, time);
    }
    ++pressCount;
}

void MultiknobSlider::handleTouchMoved(const PointerPosition& position, double time) {
    Control::handleTouchMoved(position, time);
    const auto it = knobs.find(selectedId);
    const float travel = trackLength + 8.0f;
    // A track with no travel has no place to map the pointer onto.
    if (!dragging || it == knobs.end() || !(travel > 0.0f)) {
        return;
    }
    const float x = std::clamp(position.position.x - grabOffset.x - trackStartX, 0.0f, travel);
    const float value = std::max(static_cast<float>(minimum),
                                 static_cast<float>(minimum) + x * static_cast<float>(maximum - minimum) / travel);
    const std::map<int, float> before = getKnobValues();
    setKnobValue(value, selectedId, false, true);
    notifyValuesChanged(before, getKnobValues(), true, false);
    placeKnobs();
}

void MultiknobSlider::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchReleased(position, time, touchCount);
    if (dragging) {
        endDrag(false);
    }
    pressCount = std::max(0, pressCount - 1);
}

void MultiknobSlider::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchCancelled(position, time, touchCount);
    const auto it = knobs.find(selectedId);
    const bool changed = it != knobs.end() && it->second.value != it->second.startValue;
    if (dragging) {
        endDrag(changed);
    }
    if (changed) {
        std::map<int, float> starts;
        for (const auto& [id, knob] : knobs) {
            starts[id] = knob.integer ? std::round(knob.startValue) : knob.startValue;
        }
        notifyValuesChanged(getKnobValues(), starts, true, true);
        for (auto& [id, knob] : knobs) {
            knob.value = knob.startValue;
        }
        placeKnobs();
    }
    pressCount = 0;
}

void MultiknobSlider::onButtonPress(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) {
    if (listener != nullptr) {
        if (auto it = knobs.find(selectedId); it != knobs.end()) {
            it->second.startValue = it->second.value;
        }
        listener->onMultiknobSliderPressed(this);
    }
    showValueTip();
}

void MultiknobSlider::onButtonRelease(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) {
    if (listener != nullptr) {
        listener->onMultiknobSliderReleased(this);
        dragging = false;
    }
}

void MultiknobSlider::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    const auto it = knobs.find(selectedId);
    if (it == knobs.end() || button == nullptr) {
        return;
    }
    const float current = readValue(it->second);
    const float step = it->second.step;
    const float m = std::round(current / step);
    float target = current;
    if (button == getIncrementButton()) {
        target = std::min(static_cast<float>(maximum), (m + 1.0f) * step);
    } else if (button == getDecrementButton()) {
        target = std::max(static_cast<float>(minimum), (m - 1.0f) * step);
    }
    dragging = false;
    if (target != current) {
        setKnobValue(target, selectedId, true, true);
    }
    pressCount = 0;
}

std::vector<const MultiknobSlider::KnobData*> MultiknobSlider::drawingOrder() const {
    std::vector<const KnobData*> order;
    for (const auto& [id, value] : getKnobValues()) {
        if (id != selectedId) {
            order.push_back(&knobs.at(id));
        }
    }
    // The selected knob lies over the others.
    if (auto it = knobs.find(selectedId); it != knobs.end()) {
        order.push_back(&it->second);
    }
    return order;
}

void MultiknobSlider::drawContent() {
    for (auto& sprite : trackSprites) {
        sprite->drawWithCache();
    }
    for (const KnobData* knob : drawingOrder()) {
        knob->sprite->drawWithCache();
    }
    ToolTip* tip = getValueTip();
    if (tip == nullptr || knobs.count(selectedId) == 0) {
        return;
    }
    if (tooltipDirty) {
        showValueTip();
    }
    // The value shows only while a knob is dragged or a step button held.
    const auto held = [](ButtonBase* button) { return button != nullptr && button->isPressed(); };
    if (!held(getIncrementButton()) && !held(getDecrementButton()) && !dragging && tipAnchor.get() != nullptr &&
        tip->findEntry(tipAnchor.get()) != nullptr) {
        tip->hideToolTip(tipAnchor.get(), true, 0.0f);
    }
}

void MultiknobSlider::createValueTip(Control* parent) {
    if (parent == nullptr || tooltip.get() != nullptr) {
        return;
    }
    tooltip = parent->addChild(std::make_unique<ToolTip>());
    // The balloon points at a hidden child laid over the selected knob: the knob sprites are
    // the slider's own, not components placed in the screen.
    auto anchor = std::make_unique<Control>();
    anchor->setVisible(false, true);
    tipAnchor = addChild(std::move(anchor));
}

ToolTip* MultiknobSlider::getValueTip() const { return dynamic_cast<ToolTip*>(tooltip.get()); }

void MultiknobSlider::showValueTip() {
    tooltipDirty = false;
    ToolTip* tip = getValueTip();
    Component* anchor = tipAnchor.get();
    const auto it = knobs.find(selectedId);
    if (tip == nullptr || anchor == nullptr || it == knobs.end()) {
        return;
    }
    const Sprite& sprite = *it->second.sprite;
    anchor->setPosition(sprite.getX(), sprite.getY(), true);
    anchor->setSize(sprite.getWidth(), sprite.getHeight(), true);
    tip->showToolTip(tipAnchor, formatKnobLabel(selectedId), static_cast<int>(LayoutAlignment::Top), false, false,
                     false, 0.0f);
}

}  // namespace brelo

#include "brelo/ui/control/SegmentControl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/ui/control/SegmentControlButton.h"
#include "brelo/ui/control/SegmentControlEventListener.h"
#include "brelo/ui/control/ToolTip.h"

namespace brelo {

namespace {

Color segmentThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

}  // namespace

SegmentControl::SegmentControl() { initializeSegmentControl(); }

SegmentControl::SegmentControl(int32_t id) : Control(id) { initializeSegmentControl(); }

SegmentControl::SegmentControl(int32_t id, float x, float y, float width, float height)
    : Control(id, x, y, width, height) {
    initializeSegmentControl();
}

SegmentControl::~SegmentControl() {
    // The tool tip usually outlives the segments; a balloon of a segment that is gone could
    // never be hidden again.
    if (ToolTip* tip = toolTip.get()) {
        for (SegmentControlButton* button : buttons) {
            tip->hideToolTip(button, false, 0.0f);
        }
    }
}

void SegmentControl::initializeSegmentControl() {
    selectedTextColor = segmentThemeColor(kThemeSelectedTextColor);
    normalTextColor = segmentThemeColor(kThemeSegmentColor);
    selectedBackgroundColor = segmentThemeColor(kThemeSegmentColor);
    normalBackgroundColor = segmentThemeColor(kThemeSegmentColor);
    Control::setHeight(kRowHeight, true);
}

// Segments.

Weak<SegmentControlButton> SegmentControl::addSegment(int id, const String& text, bool isEnabled) {
    SegmentInfo info;
    info.id = id;
    info.text = text;
    info.isEnabled = isEnabled;
    return appendSegment(info);
}

Weak<SegmentControlButton> SegmentControl::addSegmentWithIcon(int id, int32_t iconSpriteId,
                                                              const String& toolTipText, bool isEnabled) {
    SegmentInfo info;
    info.id = id;
    info.isEnabled = isEnabled;
    info.hasIcon = true;
    info.iconSpriteId = iconSpriteId;
    info.toolTipText = toolTipText;
    return appendSegment(info);
}

Weak<SegmentControlButton> SegmentControl::appendSegment(const SegmentInfo& info) {
    segments.push_back(info);
    auto button = std::make_unique<SegmentControlButton>(info.id);
    if (info.hasIcon) {
        button->setIcon(info.iconSpriteId);
    } else {
        button->setTextSize(textSize);
        button->setText(info.text);
    }
    button->setAlternativeAppearance(isAlternativeAppearance);
    button->setSelectedColors(selectedTextColor, selectedBackgroundColor);
    button->setNormalColors(normalTextColor, normalBackgroundColor);
    button->setIsEnabled(info.isEnabled);
    button->setEventListener(this);
    SegmentControlButton* raw = button.get();
    Weak<SegmentControlButton> weak = raw->getWeak<SegmentControlButton>();
    addChild(std::move(button));
    buttons.push_back(raw);
    if (selectedButton == nullptr) {
        selectedButton = raw;
        raw->setSelected(true);
    }
    updatePositionStyles();
    setNeedsLayout(true);
    return weak;
}

SegmentInfo SegmentControl::getSegmentInfo(int index) const {
    if (index < 0 || index >= getSegmentCount()) {
        return SegmentInfo();
    }
    return segments[static_cast<size_t>(index)];
}

int SegmentControl::indexOfId(int id) const {
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SegmentControl::getSelectedSegmentIndex() const {
    const auto found = std::find(buttons.begin(), buttons.end(), selectedButton);
    return selectedButton == nullptr || found == buttons.end() ? -1 : static_cast<int>(found - buttons.begin());
}

int SegmentControl::getSelectedSegmentId() const {
    const int index = getSelectedSegmentIndex();
    return index < 0 ? -1 : segments[static_cast<size_t>(index)].id;
}

bool SegmentControl::isSegmentEnabled(int id) const {
    const int index = indexOfId(id);
    return index >= 0 && segments[static_cast<size_t>(index)].isEnabled;
}

void SegmentControl::select(int index, bool notify, bool isUserAction) {
    SegmentControlButton* target = buttons[static_cast<size_t>(index)];
    if (target == selectedButton) {
        return;
    }
    const int previousId = getSelectedSegmentId();
    if (selectedButton != nullptr) {
        selectedButton->setSelected(false);
    }
    selectedButton = target;
    target->setSelected(true);
    if (notify && eventListener != nullptr) {
        eventListener->onSegmentControlSegmentChanged(this, previousId, segments[static_cast<size_t>(index)].id,
                                                      isUserAction);
    }
}

void SegmentControl::setSelectedSegmentId(int id, bool notify) {
    const int index = indexOfId(id);
    if (index >= 0) {
        select(index, notify, false);
    }
}

void SegmentControl::setSelectedSegmentIndex(int index, bool notify) {
    if (index >= 0 && index < getSegmentCount()) {
        select(index, notify, false);
    }
}

void SegmentControl::setSegmentEnabled(int id, bool isEnabled) {
    const int index = indexOfId(id);
    if (index < 0) {
        return;
    }
    segments[static_cast<size_t>(index)].isEnabled = isEnabled;
    SegmentControlButton* button = buttons[static_cast<size_t>(index)];
    button->setIsEnabled(isEnabled);
    if (!isEnabled && button == selectedButton) {
        select(0, true, false);
    }
}

void SegmentControl::prepareToolTip(Control* parent, int32_t toolTipId) {
    if (isToolTipPrepared || parent == nullptr) {
        return;
    }
    isToolTipPrepared = true;
    auto created = std::make_unique<ToolTip>(toolTipId);
    toolTip = created->getWeak<ToolTip>();
    parent->addChild(std::move(created));
}

ToolTip* SegmentControl::getToolTip() const { return toolTip.get(); }

void SegmentControl::setSegmentAcceptsTouchWhenDisabled(int id, bool value) {
    const int index = indexOfId(id);
    if (index >= 0) {
        buttons[static_cast<size_t>(index)]->setAcceptsEventsWhenDisabled(value);
    }
}

void SegmentControl::setSegmentText(int id, const String& text) {
    const int index = indexOfId(id);
    if (index < 0 || segments[static_cast<size_t>(index)].text == text) {
        return;
    }
    segments[static_cast<size_t>(index)].text = text;
    buttons[static_cast<size_t>(index)]->setText(text);
}

void SegmentControl::setSegmentFixedWidth(int id, bool hasFixedWidth, float width) {
    const int index = indexOfId(id);
    if (index >= 0) {
        segments[static_cast<size_t>(index)].hasFixedWidth = hasFixedWidth;
        segments[static_cast<size_t>(index)].fixedWidth = width;
    }
}

void SegmentControl::setTextSize(float size) {
    if (size == textSize) {
        return;
    }
    textSize = size;
    for (SegmentControlButton* button : buttons) {
        button->setTextSize(size);
    }
}

void SegmentControl::setSegmentsPerRow(int count) {
    if (count == segmentsPerRow) {
        return;
    }
    segmentsPerRow = count;
    updatePositionStyles();
    setNeedsLayout(true);
}

void SegmentControl::setButtonAppearance(bool alternative) {
    if (alternative == isAlternativeAppearance) {
        return;
    }
    isAlternativeAppearance = alternative;
    for (SegmentControlButton* button : buttons) {
        button->setAlternativeAppearance(alternative);
    }
    setNeedsLayout(true);
}

int SegmentControl::getRowCount() const {
    if (segmentsPerRow < 1) {
        return 1;
    }
    return (getSegmentCount() + segmentsPerRow - 1) / segmentsPerRow;
}

float SegmentControl::rowsHeight() const { return static_cast<float>(getRowCount()) * kRowHeight; }

void SegmentControl::fitHeight() { Control::setHeight(rowsHeight(), true); }

void SegmentControl::updatePositionStyles() {
    const int count = getSegmentCount();
    if (segmentsPerRow < 1) {
        for (int i = 0; i < count; ++i) {
            int style = SegmentControlButton::kStyleMiddle;
            if (count == 1) {
                style = SegmentControlButton::kStyleSingle;
            } else if (i == 0) {
                style = SegmentControlButton::kStyleFirst;
            } else if (i == count - 1) {
                style = SegmentControlButton::kStyleLast;
            }
            buttons[static_cast<size_t>(i)]->setPositionStyle(style);
        }
        return;
    }
    // Grid cells by row kind (first, middle, last) and column kind (first, middle, last).
    constexpr int kCells[3][3] = {{5, 0, 6}, {3, 4, 1}, {7, 2, 8}};
    const int rows = getRowCount();
    for (int i = 0; i < count; ++i) {
        const int row = i / segmentsPerRow;
        const int column = i % segmentsPerRow;
        const int rowKind = row == 0 ? 0 : (row == rows - 1 ? 2 : 1);
        const int columnKind = column == 0 ? 0 : (column == segmentsPerRow - 1 ? 2 : 1);
        SegmentControlButton* button = buttons[static_cast<size_t>(i)];
        button->setPositionStyle(SegmentControlButton::kStyleGridCell);
        button->setGridCell(kCells[rowKind][columnKind]);
    }
}

// Control operations.

void SegmentControl::setAlpha(float value) {
    if (value == getAlpha()) {
        return;
    }
    Control::setAlpha(value);
    for (SegmentControlButton* button : buttons) {
        button->setAlpha(getAlpha());
    }
}

void SegmentControl::setHeight(float, bool notify) { Control::setHeight(rowsHeight(), notify); }

void SegmentControl::setSize(const Vector& value, bool notify) {
    Control::setSize(Vector(value.x, rowsHeight()), notify);
}

void SegmentControl::setSize(float width, float, bool notify) { Control::setSize(width, rowsHeight(), notify); }

void SegmentControl::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    Control::setIsEnabled(value);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setIsEnabled(value && segments[i].isEnabled);
    }
}

void SegmentControl::layoutSubComponents() {
    Control::layoutSubComponents();
    const int count = getSegmentCount();
    const int perRow = segmentsPerRow < 1 ? std::max(count, 1) : segmentsPerRow;
    for (int first = 0, row = 0; first < count; first += perRow, ++row) {
        const int last = std::min(first + perRow, count);
        float remaining = getWidth();
        int flexible = 0;
        for (int i = first; i < last; ++i) {
            const SegmentInfo& info = segments[static_cast<size_t>(i)];
            if (info.hasFixedWidth) {
                remaining -= info.fixedWidth;
            } else {
                ++flexible;
            }
        }
        remaining = std::max(remaining, 0.0f);
        const int divisor = segmentsPerRow < 1 ? flexible : segmentsPerRow;
        const float share = divisor > 0 ? remaining / static_cast<float>(divisor) : 0.0f;
        float x = 0.0f;
        for (int i = first; i < last; ++i) {
            const SegmentInfo& info = segments[static_cast<size_t>(i)];
            float width = info.fixedWidth;
            if (!info.hasFixedWidth) {
                width = std::min(remaining, share);
                remaining -= width;
            }
            SegmentControlButton* button = buttons[static_cast<size_t>(i)];
            button->setPosition(x, static_cast<float>(row) * kRowHeight, true);
            button->setSize(width, kRowHeight, true);
            x += width;
        }
    }
    setNeedsLayout(false);
}

// Dividers.

std::vector<Vector> SegmentControl::collectDividerLines(const SegmentControlButton& button, int index) const {
    std::vector<Vector> lines;
    const float x = button.getX();
    const float y = button.getY();
    const float w = button.getWidth();
    const float right = std::floor(x + w);
    const float bottom = std::floor(y + button.getHeight());
    const int style = button.getPositionStyle();
    if (style == SegmentControlButton::kStyleMiddle || style == SegmentControlButton::kStyleLast) {
        lines.insert(lines.end(), {Vector(x, 1.0f), Vector(x, bottom)});
        return lines;
    }
    if (style != SegmentControlButton::kStyleGridCell || index == 0 || segmentsPerRow < 1) {
        return lines;
    }
    const int row = index / segmentsPerRow;
    const int column = index % segmentsPerRow;
    if (row == 0) {
        lines.insert(lines.end(), {Vector(x, y), Vector(x, bottom)});
    } else {
        lines.insert(lines.end(), {Vector(x, y), Vector(right, y)});
        if (column != 0) {
            lines.insert(lines.end(), {Vector(x, y), Vector(x, bottom)});
        }
    }
    if (index == getSegmentCount() - 1 && column != segmentsPerRow - 1) {
        lines.insert(lines.end(), {Vector(right, y), Vector(right, bottom)});
        lines.insert(lines.end(),
                     {Vector(right, y), Vector(right + static_cast<float>(segmentsPerRow - 1 - column) * w, y)});
    }
    return lines;
}

void SegmentControl::drawAfterChildren() {
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const SegmentControlButton& button = *buttons[i];
        const std::vector<Vector> lines = collectDividerLines(button, static_cast<int>(i));
        if (lines.empty()) {
            continue;
        }
        Color color = normalBackgroundColor;
        if (!button.isEnabled()) {
            color = getDisabledColors()[0];
        } else if (button.isSelected() && button.isPressed()) {
            color = selectedBackgroundColor;
        }
        color.a = static_cast<uint8_t>(static_cast<float>(color.a) * button.getAlpha());
        GlState::getInstance()->drawVerticesWithColor(GlState::kModeLines, lines.data(),
                                                      static_cast<int32_t>(lines.size()), color);
    }
}

// Buttons.

void SegmentControl::onButtonTap(ButtonBase* base, const PointerPosition& position) {
    const auto found = std::find(buttons.begin(), buttons.end(), base);
    if (found == buttons.end()) {
        return;
    }
    const auto index = static_cast<int>(found - buttons.begin());
    if (eventListener != nullptr) {
        eventListener->onSegmentControlSegmentTap(this, segments[static_cast<size_t>(index)].id, position);
    }
    if (!base->isEnabled() || *found == selectedButton) {
        return;
    }
    select(index, true, true);
}

void SegmentControl::onButtonTouchEnter(ButtonBase* base, const PointerPosition& position) {
    if (eventListener != nullptr) {
        eventListener->onSegmentControlSegmentTouchEnter(this, base->getTag(), position);
    }
    const auto found = std::find(buttons.begin(), buttons.end(), base);
    ToolTip* tip = toolTip.get();
    if (tip == nullptr || found == buttons.end()) {
        return;
    }
    const SegmentInfo& info = segments[static_cast<size_t>(found - buttons.begin())];
    if (!info.toolTipText.empty()) {
        tip->showToolTip(base->getWeak<Component>(), info.toolTipText, kToolTipPosition, true, false, false, 0.0f);
    }
}

void SegmentControl::onButtonTouchLeave(ButtonBase* base, const PointerPosition& position) {
    if (eventListener != nullptr) {
        eventListener->onSegmentControlSegmentTouchLeave(this, base->getTag(), position);
    }
    if (ToolTip* tip = toolTip.get()) {
        tip->hideToolTip(base, true, 0.0f);
    }
}

}  // namespace brelo

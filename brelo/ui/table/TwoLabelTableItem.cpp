#include "brelo/ui/table/TwoLabelTableItem.h"

#include <memory>

#include "brelo/ui/control/Label.h"

namespace brelo {

TwoLabelTableItem::TwoLabelTableItem(int32_t id, const String& text, float titleFontSize, float valueFontSize,
                                     float width, float height, int32_t layoutMode)
    : TableItem(id, 0.0f, 0.0f, width, height), valueFontSize(valueFontSize), layoutMode(layoutMode) {
    auto title = std::make_unique<Label>(text, titleFontSize);
    title->setHorizontalAlignment(0);
    title->setVerticalAlignment(1);
    titleLabel = title.get();
    addChild(std::move(title));
    auto value = makeValueLabel(text);
    valueLabel = value.get();
    addChild(std::move(value));
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
    setNeedsLayout(true);
}

std::unique_ptr<Label> TwoLabelTableItem::makeValueLabel(const String& text) const {
    auto label = std::make_unique<Label>(text, valueFontSize);
    label->setHorizontalAlignment(2);
    label->setVerticalAlignment(1);
    return label;
}

void TwoLabelTableItem::setTitleText(const String& text) { titleLabel->setText(text); }

void TwoLabelTableItem::removeValueLabels() {
    if (valueLabel != nullptr) {
        removeChild(valueLabel);
        valueLabel = nullptr;
    } else {
        for (Label* label : valueLabels) {
            removeChild(label);
        }
        valueLabels.clear();
    }
}

void TwoLabelTableItem::setValueText(const String& text) {
    if (valueLabel != nullptr) {
        valueLabel->setText(text);
        return;
    }
    removeValueLabels();
    auto label = makeValueLabel(text);
    label->setIsEnabled(isEnabled());
    valueLabel = label.get();
    addChild(std::move(label));
    setNeedsLayout(true);
}

void TwoLabelTableItem::setValueTexts(std::vector<ValueText> values) {
    removeValueLabels();
    for (const ValueText& value : values) {
        auto label = makeValueLabel(value.text);
        if (value.hasColor) {
            label->setTextColor(value.color);
        }
        label->setIsEnabled(isEnabled());
        valueLabels.push_back(label.get());
        addChild(std::move(label));
    }
    values.clear();
    setNeedsLayout(true);
}

void TwoLabelTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    titleLabel->setPosition(0.0f, 0.0f, true);
    if (layoutMode == kSideBySide) {
        titleLabel->setSize(width * 0.5f - 5.0f, height, true);
        if (valueLabel != nullptr) {
            valueLabel->setSize(width * 0.5f - 5.0f, height, true);
            valueLabel->setX(width - valueLabel->getWidth(), true);
        }
    } else if (layoutMode == kStacked) {
        titleLabel->setSize(width, height * 0.5f, true);
        if (valueLabel != nullptr) {
            valueLabel->setSize(width, height * 0.5f, true);
            valueLabel->setPosition(0.0f, titleLabel->getHeight(), true);
        } else {
            std::vector<float> widths;
            float sum = 0.0f;
            for (Label* label : valueLabels) {
                const float measured =
                    TextControlBase::getTextDrawingSize(label->getText(), TextControlBase::getDefaultFontName(),
                                                        label->getFontSize(), label->getLineSpacing())
                        .x;
                widths.push_back(measured);
                sum += measured;
            }
            // Values that measure nothing keep scale 1 (an empty row in a 0-wide item
            // would otherwise divide 0 by 0).
            const float scale = (width > sum || sum <= 0.0f) ? 1.0f : width / sum;
            float placed = 0.0f;
            for (size_t n = valueLabels.size(); n-- > 0;) {
                const float labelWidth = scale * widths[n];
                placed += labelWidth;
                valueLabels[n]->setSize(labelWidth, height * 0.5f, true);
                valueLabels[n]->setPosition(width - placed, titleLabel->getHeight(), true);
            }
        }
    }
}

void TwoLabelTableItem::setIsEnabled(bool value) {
    TableItem::setIsEnabled(value);
    titleLabel->setIsEnabled(value);
    if (valueLabel != nullptr) {
        valueLabel->setIsEnabled(value);
    } else {
        for (Label* label : valueLabels) {
            label->setIsEnabled(value);
        }
    }
}

}  // namespace brelo

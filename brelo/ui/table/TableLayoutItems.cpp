// The builder's add operations for the standard rows.
#include <cmath>
#include <memory>

#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/EditBox.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/ImageBox.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldListener.h"
#include "brelo/ui/control/SegmentControl.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/control/SliderListener.h"
#include "brelo/ui/control/SwitchControl.h"
#include "brelo/ui/table/AlphaColorSliderTableItem.h"
#include "brelo/ui/table/BezierGraphTableItem.h"
#include "brelo/ui/table/ButtonTableItem.h"
#include "brelo/ui/table/ColumnTableItem.h"
#include "brelo/ui/table/EditBoxTableItem.h"
#include "brelo/ui/table/EditFieldTableItem.h"
#include "brelo/ui/table/GroupTableItem.h"
#include "brelo/ui/table/HistogramGraphTableItem.h"
#include "brelo/ui/table/HsbSliderTableItem.h"
#include "brelo/ui/table/ImageBoxTableItem.h"
#include "brelo/ui/table/LabelTableItem.h"
#include "brelo/ui/table/LinkButtonTableItem.h"
#include "brelo/ui/table/MenuTableItem.h"
#include "brelo/ui/table/MultiknobSliderTableItem.h"
#include "brelo/ui/table/NumericFieldTableItem.h"
#include "brelo/ui/table/SectionTitleTableItem.h"
#include "brelo/ui/table/SegmentTableItem.h"
#include "brelo/ui/table/SliderTableItem.h"
#include "brelo/ui/table/SpriteTableItem.h"
#include "brelo/ui/table/SwitchTableItem.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItemControlFactory.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/table/TwoLabelTableItem.h"
#include "brelo/ui/widget/AlphaColorSlider.h"
#include "brelo/ui/widget/MultiknobSlider.h"

namespace brelo {

namespace {

constexpr float kFontSize = 16.0f;
constexpr float kSpacing = 12.0f;
constexpr float kSliderSpacing = 8.0f;
constexpr float kControlHeight = 30.0f;
constexpr float kGroupFontSize = 14.0f;
constexpr float kGroupHeight = 20.0f;
constexpr float kLabelHeight = 20.0f;
constexpr float kTwoLabelHeight = 20.0f;
constexpr float kSectionTitleHeight = 30.0f;
constexpr float kOpeningSectionTitleHeight = 16.0f;
constexpr float kLinkButtonHeight = 24.0f;
constexpr float kLinkItemHeight = 32.0f;
constexpr float kSegmentTitleAboveHeight = 58.0f;
constexpr float kContainerHeight = 6.0f;
constexpr float kImageMargin = 10.0f;
constexpr float kNestedCornerRadius = 4.0f;
constexpr int32_t kButtonPressedOverlaySprite = 25;
// The title line over a segment control: font size 16 × 1.2 + 2.
constexpr float kSegmentTitleLine = 21.2f;

template <typename T>
Weak<T> weakOf(T* object) {
    return object != nullptr ? object->template getWeak<T>() : Weak<T>();
}

// A text button in the theme's frame with the standard pressed overlay.
std::unique_ptr<Button> makeTextButton(int32_t id, const String& text, float width) {
    auto button = std::make_unique<Button>(id);
    button->setColorScheme(Button::kSchemeTheme);
    button->setButtonType(Button::kTypeText);
    button->setText(text);
    button->setPressedImageSpriteId(kButtonPressedOverlaySprite);
    button->setSize(width, kControlHeight, true);
    return button;
}

}  // namespace

Weak<ButtonTableItem> TableLayout::addButtonItem(int32_t id, const String& text, ButtonBaseEventListener* listener) {
    auto item = std::make_unique<ButtonTableItem>(id, width, kControlHeight);
    Button* button = item->addButton(makeTextButton(id, text, 1.0f), listener);
    button->setWidth(item->getAvailableButtonWidth(), true);
    return addItem(std::move(item), id, -1, kSpacing);
}

Weak<ButtonTableItem> TableLayout::addButtonItem(const String& title, std::unique_ptr<Button> button,
                                                 ButtonBaseEventListener* listener) {
    if (!button) {
        return {};
    }
    const int32_t id = button->getTag();
    auto item = std::make_unique<ButtonTableItem>(id, title, kFontSize, width, button->getHeight());
    item->addButton(std::move(button), listener);
    return addItem(std::move(item), id, -1, kSliderSpacing);
}

Weak<ButtonTableItem> TableLayout::addButtonContainerItem(int32_t id, const String& title) {
    auto item = title.empty() ? std::make_unique<ButtonTableItem>(id, width, kContainerHeight)
                              : std::make_unique<ButtonTableItem>(id, title, kFontSize, width, kContainerHeight);
    return addItem(std::move(item), id, -1, kSpacing);
}

Weak<Button> TableLayout::addTitledButtonItem(int32_t id, const String& title, const String& buttonText,
                                              float buttonWidth, ButtonBaseEventListener* listener) {
    auto item = std::make_unique<ButtonTableItem>(id, title, kFontSize, width, kControlHeight);
    Button* button = item->addButton(makeTextButton(id, buttonText, buttonWidth), listener);
    Weak<Button> result = weakOf(button);
    if (addItem(std::move(item), id, -1, kSpacing).get() == nullptr) {
        return {};
    }
    return result;
}

Weak<ColumnTableItem> TableLayout::addColumnItem(int32_t id, float height, float spacing) {
    return addItem(std::make_unique<ColumnTableItem>(id, width, height), id, -1, spacing);
}

Weak<EditBox> TableLayout::addEditBoxItem(int32_t id, const String& label, float boxWidth, float boxHeight,
                                          EditableTextEventListener* listener) {
    Weak<EditBoxTableItem> item = addItem(
        std::make_unique<EditBoxTableItem>(id, label, kFontSize, boxWidth, boxHeight, width, boxHeight, listener), id,
        -1, kSpacing);
    return weakOf(item.get() != nullptr ? item.get()->getEditBox() : nullptr);
}

Weak<EditField> TableLayout::addEditFieldItem(int32_t id, const String& label, float fieldWidth,
                                              EditableTextEventListener* listener) {
    Weak<EditFieldTableItem> item = addItem(std::make_unique<EditFieldTableItem>(id, label, kFontSize, fieldWidth,
                                                                                 kControlHeight, width, kControlHeight,
                                                                                 listener),
                                            id, -1, kSpacing);
    return weakOf(item.get() != nullptr ? item.get()->getEditField() : nullptr);
}

Weak<GroupTableItem> TableLayout::addGroupItem(const String& text) {
    return addItem(std::make_unique<GroupTableItem>(text, kGroupFontSize, Vector(10.0f, 0.0f),
                                                    Vector(width - 20.0f, kGroupHeight), width, kGroupHeight),
                   0, -1, 0.0f);
}

Weak<AlphaColorSlider> TableLayout::addAlphaColorSliderItem(int32_t id, const String& title, float titleWidth,
                                                            const String& unitText, Weak<SliderListener> listener,
                                                            bool isEditableValue) {
    Weak<AlphaColorSliderTableItem> item =
        addItem(std::make_unique<AlphaColorSliderTableItem>(id, title, kFontSize, titleWidth, unitText, width,
                                                            kSliderItemHeight, std::move(listener), isEditableValue),
                id, -1, kSliderSpacing);
    return weakOf(item.get() != nullptr ? item.get()->getSlider() : nullptr);
}

Weak<BezierGraphTableItem> TableLayout::addBezierGraphItem(int32_t id, int32_t graphId, const String& title,
                                                           const String& horizontalCaption,
                                                           const String& verticalCaption,
                                                           BezierGraphEventListener* listener) {
    if (TableItemControlFactory::get() == nullptr) {
        return {};
    }
    return addItem(std::make_unique<BezierGraphTableItem>(id, graphId, title, width, width, horizontalCaption,
                                                          verticalCaption, Vector(-1.0f, -1.0f), Vector(255.0f, -1.0f),
                                                          0.5f, 6.0f, table, listener),
                   0, -1, 0.0f);
}

Weak<Label> TableLayout::addTwoLabelItem(const String& title, const String& valueText, bool isStacked) {
    auto item = std::make_unique<TwoLabelTableItem>(
        0, title, kFontSize, kFontSize, width, isStacked ? 2.0f * kTwoLabelHeight : kTwoLabelHeight,
        isStacked ? TwoLabelTableItem::kStacked : TwoLabelTableItem::kSideBySide);
    item->setValueText(valueText);
    Weak<TwoLabelTableItem> added = addItem(std::move(item), 0, -1, kSpacing);
    return weakOf(added.get() != nullptr ? added.get()->getValueLabel() : nullptr);
}

Weak<MenuTableItem> TableLayout::addMenuItem(int32_t id, const String& text, float indent, int index,
                                             int32_t iconSpriteId, bool isTintIcon, bool isDisplaySelectedIcon) {
    return addMenuItem(id, kDefaultItemHeight, text, indent, index, iconSpriteId, isTintIcon, isDisplaySelectedIcon);
}

Weak<MenuTableItem> TableLayout::addMenuItem(int32_t id, float height, const String& text, float indent, int index,
                                             int32_t iconSpriteId, bool isTintIcon, bool isDisplaySelectedIcon) {
    auto item = std::make_unique<MenuTableItem>(id, text, kFontSize, Vector(indent + 10.0f, 0.0f),
                                                Vector(width - 20.0f - indent, height), width, height, iconSpriteId,
                                                isTintIcon, isDisplaySelectedIcon);
    item->setEventListener(listener);
    return addItem(std::move(item), id, index, 0.0f);
}

Weak<MenuTableItem> TableLayout::addMenuItemWithDetail(int32_t id, const String& text, const String& detailText,
                                                       float indent, int index, int32_t iconSpriteId) {
    auto item = std::make_unique<MenuTableItem>(id, text, kFontSize, Vector(indent + 10.0f, 0.0f),
                                                Vector((width - 20.0f - indent) * 0.5f, kDefaultItemHeight), width,
                                                kDefaultItemHeight, iconSpriteId, true, false);
    item->addDetailLabel(detailText, kFontSize);
    item->setEventListener(listener);
    return addItem(std::move(item), id, index, 0.0f);
}

Weak<LabelTableItem> TableLayout::addLabelItem(const String& text, float indent) {
    return addItem(std::make_unique<LabelTableItem>(text, kFontSize, Vector(indent, 0.0f),
                                                    Vector(width - indent, kLabelHeight), width, kLabelHeight),
                   0, -1, 0.0f);
}

Weak<SectionTitleTableItem> TableLayout::addSectionTitleItem(int32_t id, const String& title) {
    const bool opensTable = table == nullptr || table->hasOnlySpacerRows();
    auto item = std::make_unique<SectionTitleTableItem>(id, title, width,
                                                        opensTable ? kOpeningSectionTitleHeight : kSectionTitleHeight);
    if (opensTable) {
        item->setBorderWidth(0.0f);
    }
    return addItem(std::move(item), id, -1, kSpacing);
}

Weak<SpriteTableItem> TableLayout::addSpriteItem(int32_t id, int32_t spriteId) {
    return addItem(std::make_unique<SpriteTableItem>(id, spriteId, width), 0, -1, 0.0f);
}

Weak<Button> TableLayout::addLinkButtonItem(int32_t id, const String& text, ButtonBaseEventListener* listener) {
    if (TableItemControlFactory::get() == nullptr) {
        return {};
    }
    auto item = std::make_unique<LinkButtonTableItem>(id, text, width, kLinkButtonHeight, width, kLinkItemHeight,
                                                      listener);
    if (item->getButton() == nullptr) {
        return {};
    }
    Weak<LinkButtonTableItem> added = addItem(std::move(item), id, -1, kSpacing);
    return weakOf(added.get() != nullptr ? added.get()->getButton() : nullptr);
}

Weak<Slider> TableLayout::addSliderItem(int32_t id, const String& title, float labelWidth, const String& unitText,
                                        Weak<SliderListener> sliderListener, bool isEditableValue) {
    Weak<SliderTableItem> item =
        addItem(std::make_unique<SliderTableItem>(id, title, kFontSize, labelWidth, unitText, width, kSliderItemHeight,
                                                  std::move(sliderListener), isEditableValue),
                id, -1, kSliderSpacing);
    return weakOf(item.get() != nullptr ? item.get()->getSlider() : nullptr);
}

Weak<Slider> TableLayout::addSliderItem(int32_t id, int32_t iconSpriteId, float height,
                                        Weak<SliderListener> sliderListener, bool isEditableValue) {
    auto item = std::make_unique<SliderTableItem>(id, width, height, std::move(sliderListener), isEditableValue);
    item->getSlider()->setIconSpriteId(iconSpriteId);
    Weak<SliderTableItem> added = addItem(std::move(item), id, -1, kSliderSpacing);
    return weakOf(added.get() != nullptr ? added.get()->getSlider() : nullptr);
}

Weak<Slider> TableLayout::addHsbSliderItem(int32_t id, const String& title, float labelWidth, const String& unitText,
                                           Weak<SliderListener> sliderListener, int32_t kind, bool isEditableValue) {
    if (kind < 0 || kind > 3) {
        return {};
    }
    Weak<HsbSliderTableItem> item =
        addItem(std::make_unique<HsbSliderTableItem>(id, title, kFontSize, labelWidth, unitText, width,
                                                     kSliderItemHeight, std::move(sliderListener), kind,
                                                     isEditableValue),
                id, -1, kSliderSpacing);
    return weakOf(item.get() != nullptr ? item.get()->getSlider() : nullptr);
}

Weak<MultiknobSlider> TableLayout::addMultiknobSliderItem(int32_t id, const String& title, float labelWidth,
                                                          MultiknobSliderEventListener* knobListener) {
    Weak<MultiknobSliderTableItem> item = addItem(std::make_unique<MultiknobSliderTableItem>(
                                                      id, title, kFontSize, labelWidth, width, kSliderItemHeight,
                                                      knobListener),
                                                  id, -1, kSliderSpacing);
    return weakOf(item.get() != nullptr ? item.get()->getMultiknobSlider() : nullptr);
}

Weak<SegmentControl> TableLayout::addSegmentItem(int32_t id, const String& title, float segmentWidth,
                                                 bool isTitleOnTop, SegmentControlEventListener* segmentListener,
                                                 float height) {
    if (height < 0.0f) {
        height = isTitleOnTop ? kSegmentTitleAboveHeight : kControlHeight;
    }
    std::unique_ptr<SegmentTableItem> item;
    if (isTitleOnTop) {
        item = std::make_unique<SegmentTableItem>(id, title, kControlHeight, width, height, kFontSize, false,
                                                  segmentListener);
    } else {
        item = std::make_unique<SegmentTableItem>(id, true, title, segmentWidth, kControlHeight, width, height,
                                                  kFontSize, segmentListener);
    }
    Weak<SegmentTableItem> added = addItem(std::move(item), id, -1, kSpacing);
    return weakOf(added.get() != nullptr ? added.get()->getSegmentControl() : nullptr);
}

Weak<SegmentControl> TableLayout::addSegmentItem(int32_t id, bool isScrollable,
                                                 SegmentControlEventListener* segmentListener) {
    Weak<SegmentTableItem> added = addItem(std::make_unique<SegmentTableItem>(id, kControlHeight, width, kControlHeight,
                                                                              kFontSize, isScrollable, segmentListener),
                                           id, -1, kSpacing);
    return weakOf(added.get() != nullptr ? added.get()->getSegmentControl() : nullptr);
}

Weak<SwitchControl> TableLayout::addSwitchItem(int32_t id, const String& title,
                                               SwitchControlEventListener* switchListener) {
    Weak<SwitchTableItem> item = addSwitchItem(id, title, switchListener, -1);
    return weakOf(item.get() != nullptr ? item.get()->getSwitchControl() : nullptr);
}

Weak<SwitchTableItem> TableLayout::addSwitchItem(int32_t id, const String& title,
                                                 SwitchControlEventListener* switchListener, int32_t iconSpriteId) {
    auto item = std::make_unique<SwitchTableItem>(id, title, kFontSize, width, kControlHeight, switchListener);
    item->setIconSpriteId(iconSpriteId);
    return addItem(std::move(item), id, -1, kSpacing);
}

Weak<NumericField> TableLayout::addNumericFieldItem(int32_t id, const String& title, float fieldWidth,
                                                    Weak<NumericFieldListener> fieldListener) {
    auto item = std::make_unique<NumericFieldTableItem>(id, title, kFontSize, fieldWidth, kControlHeight, width,
                                                        kControlHeight, std::move(fieldListener));
    // The framed style.
    item->getField()->setIsPlain(false);
    Weak<NumericFieldTableItem> added = addItem(std::move(item), id, -1, kSpacing);
    return weakOf(added.get() != nullptr ? added.get()->getField() : nullptr);
}

Weak<ImageBoxTableItem> TableLayout::addImageBoxItem(int32_t id, const String& title,
                                                     TextureEventListener* imageListener, const Vector& imageSize,
                                                     int32_t textureValue) {
    auto item = std::make_unique<ImageBoxTableItem>(ImageBoxTableItem::kImageLeft, true, id, imageListener, nullptr,
                                                    imageSize, true, title, ImageBoxTableItem::kTextShrink, kFontSize,
                                                    width, kDefaultItemHeight, kImageMargin);
    item->setImageTextureValue(textureValue);
    item->setEventListener(listener);
    return addItem(std::move(item), id, -1, 0.0f);
}

Weak<ImageBoxTableItem> TableLayout::addImageBoxItem(int32_t id, const String& title, int32_t textMode,
                                                     Texture* texture, const Vector& imageSize, float height) {
    auto item = std::make_unique<ImageBoxTableItem>(ImageBoxTableItem::kImageLeft, true, id, nullptr, texture,
                                                    imageSize, true, title, textMode, kFontSize, width, height,
                                                    kImageMargin);
    item->setEventListener(listener);
    return addItem(std::move(item), id, -1, 0.0f);
}

Weak<ImageBoxTableItem> TableLayout::addNestedImageBoxItem(int32_t id, const String& title, Texture* texture,
                                                           const Vector& imageSize, float height,
                                                           const String& innerTitle, float innerWidth,
                                                           float innerHeight, TableItemEventListener* innerListener) {
    auto inner = std::make_unique<ImageBoxTableItem>(
        ImageBoxTableItem::kImageLeft, true, id, nullptr, texture, imageSize, true, innerTitle,
        ImageBoxTableItem::kTextOneOrTwoLines, kFontSize, innerWidth, innerHeight, kImageMargin);
    inner->setCornerRadius(kNestedCornerRadius);
    inner->setIsClippingRounded(true);
    inner->setBorderWidth(0.0f);
    inner->setEventListener(innerListener);
    ImageBox* box = inner->getImageBox();
    auto outer = std::make_unique<ImageBoxTableItem>(ImageBoxTableItem::kImageRight, false, id, std::move(inner),
                                                     false, title, ImageBoxTableItem::kTextShrink, kFontSize, width,
                                                     height);
    if (box != nullptr) {
        box->isTextureFlipped = false;
        box->ownsImage = false;
    }
    return addItem(std::move(outer), id, -1, kSpacing);
}

Weak<HistogramGraphTableItem> TableLayout::addHistogramGraphItem(int32_t id, const String& title,
                                                                 const String& bottomCaption,
                                                                 const String& sideCaption, float graphWidth,
                                                                 float graphHeight) {
    if (TableItemControlFactory::get() == nullptr) {
        return {};
    }
    return addItem(std::make_unique<HistogramGraphTableItem>(id, title, width, graphWidth, graphHeight, bottomCaption,
                                                             sideCaption),
                   0, -1, 0.0f);
}

void TableLayout::updateSegmentItemHeight(int32_t itemId) {
    if (table == nullptr) {
        return;
    }
    auto* item = dynamic_cast<SegmentTableItem*>(table->findItemById(itemId));
    if (item == nullptr || item->getSegmentControl() == nullptr) {
        return;
    }
    SegmentControl* segments = item->getSegmentControl();
    segments->fitHeight();
    const float line = item->getLabel() != nullptr ? kSegmentTitleLine : 0.0f;
    item->setHeight(std::ceil(segments->getHeight() + line), true);
    table->layoutSubComponents();
}

}  // namespace brelo

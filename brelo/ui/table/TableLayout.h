#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class AlphaColorSlider;
class BezierGraphEventListener;
class BezierGraphTableItem;
class Button;
class ButtonBaseEventListener;
class ButtonTableItem;
class ColumnTableItem;
class EditBox;
class EditField;
class EditableTextEventListener;
class GroupTableItem;
class HistogramGraphTableItem;
class ImageBoxTableItem;
class Label;
class LabelTableItem;
class MenuTableItem;
class MultiknobSlider;
class MultiknobSliderEventListener;
class NumericField;
class NumericFieldListener;
class SectionTitleTableItem;
class SegmentControl;
class SegmentControlEventListener;
class Slider;
class SliderListener;
class SpriteTableItem;
class SwitchControl;
class SwitchControlEventListener;
class SwitchTableItem;
class TableControl;
class TableItemEventListener;
class Texture;
class TextureEventListener;

// Fills a table with rows of standard items: each add operation wraps one item in a row of
// the item's size, sets the space below it and appends (or inserts) the row. It owns
// nothing; results are weak references that empty when their object goes.
class TableLayout {
public:
    static constexpr float kDefaultItemHeight = 35.0f;
    static constexpr float kSliderItemHeight = 51.0f;
    // Heights windows use in their own arithmetic: a table window's header block and the
    // bar of a settings sheet.
    static constexpr float kHeaderBlockHeight = 126.0f;
    static constexpr float kBarHeight = 49.0f;

    TableLayout(TableControl* table, float width, TableItemEventListener* listener);
    virtual ~TableLayout() = default;

    TableControl* getTable() const { return table; }
    TableItemEventListener* getListener() const { return listener; }
    float getWidth() const { return width; }
    // Affects only rows added later.
    void setWidth(float value) { width = value; }

    static float getDefaultItemHeight() { return kDefaultItemHeight; }
    static float getSliderItemHeight() { return kSliderItemHeight; }
    static float getHeaderBlockHeight() { return kHeaderBlockHeight; }
    static float getBarHeight() { return kBarHeight; }

    // A negative index appends; an index at or past the row count appends too.
    Weak<TableItem> addItemRow(std::unique_ptr<TableItem> item, int32_t rowId, int index, float spacing);
    // The row takes the item's id.
    Weak<TableItem> addItemRow(std::unique_ptr<TableItem> item, int index, float spacing);

    template <typename T>
    Weak<T> addItem(std::unique_ptr<T> item, int index, float spacing) {
        static_assert(std::is_base_of_v<TableItem, T>);
        return dynamicWeakCast<T>(addItemRow(std::unique_ptr<TableItem>(std::move(item)), index, spacing));
    }

    template <typename T>
    Weak<T> addItem(std::unique_ptr<T> item, int32_t rowId, int index, float spacing) {
        static_assert(std::is_base_of_v<TableItem, T>);
        return dynamicWeakCast<T>(addItemRow(std::unique_ptr<TableItem>(std::move(item)), rowId, index, spacing));
    }

    // An empty, unselectable, transparent row of the given height.
    Weak<TableItem> addSpace(float height);

    // The standard rows. Each answers the new item or the control inside it that the caller
    // configures next; only the menu and image rows receive the builder's listener. Rows
    // whose control comes from the installed control factory (link, curve graph,
    // histogram) answer empty and add nothing while no factory is installed.
    Weak<ButtonTableItem> addButtonItem(int32_t id, const String& text, ButtonBaseEventListener* listener);
    Weak<ButtonTableItem> addButtonItem(const String& title, std::unique_ptr<Button> button,
                                        ButtonBaseEventListener* listener);
    // Grows as the caller adds buttons.
    Weak<ButtonTableItem> addButtonContainerItem(int32_t id, const String& title);
    Weak<Button> addTitledButtonItem(int32_t id, const String& title, const String& buttonText, float buttonWidth,
                                     ButtonBaseEventListener* listener);
    Weak<ColumnTableItem> addColumnItem(int32_t id, float height, float spacing);
    Weak<EditBox> addEditBoxItem(int32_t id, const String& label, float boxWidth, float boxHeight,
                                 EditableTextEventListener* listener);
    Weak<EditField> addEditFieldItem(int32_t id, const String& label, float fieldWidth,
                                     EditableTextEventListener* listener);
    Weak<GroupTableItem> addGroupItem(const String& text);
    Weak<AlphaColorSlider> addAlphaColorSliderItem(int32_t id, const String& title, float titleWidth,
                                                   const String& unitText, Weak<SliderListener> listener,
                                                   bool isEditableValue);
    Weak<BezierGraphTableItem> addBezierGraphItem(int32_t id, int32_t graphId, const String& title,
                                                  const String& horizontalCaption, const String& verticalCaption,
                                                  BezierGraphEventListener* listener);
    Weak<Label> addTwoLabelItem(const String& title, const String& valueText, bool isStacked);
    // A negative index appends.
    Weak<MenuTableItem> addMenuItem(int32_t id, const String& text, float indent, int index, int32_t iconSpriteId,
                                    bool isTintIcon, bool isDisplaySelectedIcon);
    Weak<MenuTableItem> addMenuItem(int32_t id, float height, const String& text, float indent, int index,
                                    int32_t iconSpriteId, bool isTintIcon, bool isDisplaySelectedIcon);
    Weak<MenuTableItem> addMenuItemWithDetail(int32_t id, const String& text, const String& detailText, float indent,
                                              int index, int32_t iconSpriteId);
    Weak<LabelTableItem> addLabelItem(const String& text, float indent);
    // 16 high and without hairline when it opens the table, else 30.
    Weak<SectionTitleTableItem> addSectionTitleItem(int32_t id, const String& title);
    Weak<SpriteTableItem> addSpriteItem(int32_t id, int32_t spriteId);
    Weak<Button> addLinkButtonItem(int32_t id, const String& text, ButtonBaseEventListener* listener);
    Weak<Slider> addSliderItem(int32_t id, const String& title, float labelWidth, const String& unitText,
                               Weak<SliderListener> listener, bool isEditableValue);
    Weak<Slider> addSliderItem(int32_t id, int32_t iconSpriteId, float height, Weak<SliderListener> listener,
                               bool isEditableValue);
    // Kind 0 a hue slider, 1 to 3 an alpha-colour slider; any other kind adds nothing.
    Weak<Slider> addHsbSliderItem(int32_t id, const String& title, float labelWidth, const String& unitText,
                                  Weak<SliderListener> listener, int32_t kind, bool isEditableValue);
    Weak<MultiknobSlider> addMultiknobSliderItem(int32_t id, const String& title, float labelWidth,
                                                 MultiknobSliderEventListener* listener);
    // A negative height: 58 with the title on top, else 30.
    Weak<SegmentControl> addSegmentItem(int32_t id, const String& title, float segmentWidth, bool isTitleOnTop,
                                        SegmentControlEventListener* listener, float height);
    Weak<SegmentControl> addSegmentItem(int32_t id, bool isScrollable, SegmentControlEventListener* listener);
    Weak<SwitchControl> addSwitchItem(int32_t id, const String& title, SwitchControlEventListener* listener);
    Weak<SwitchTableItem> addSwitchItem(int32_t id, const String& title, SwitchControlEventListener* listener,
                                        int32_t iconSpriteId);
    Weak<NumericField> addNumericFieldItem(int32_t id, const String& title, float fieldWidth,
                                           Weak<NumericFieldListener> listener);
    Weak<ImageBoxTableItem> addImageBoxItem(int32_t id, const String& title, TextureEventListener* imageListener,
                                            const Vector& imageSize, int32_t textureValue);
    Weak<ImageBoxTableItem> addImageBoxItem(int32_t id, const String& title, int32_t textMode, Texture* texture,
                                            const Vector& imageSize, float height);
    Weak<ImageBoxTableItem> addNestedImageBoxItem(int32_t id, const String& title, Texture* texture,
                                                  const Vector& imageSize, float height, const String& innerTitle,
                                                  float innerWidth, float innerHeight,
                                                  TableItemEventListener* innerListener);
    Weak<HistogramGraphTableItem> addHistogramGraphItem(int32_t id, const String& title, const String& bottomCaption,
                                                        const String& sideCaption, float graphWidth,
                                                        float graphHeight);
    // Refits a segment row after its segments changed; nothing for other items.
    void updateSegmentItemHeight(int32_t itemId);

private:
    TableControl* table;
    float width;
    TableItemEventListener* listener;
};

}  // namespace brelo

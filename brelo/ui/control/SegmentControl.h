#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/LayoutAlignment.h"

namespace brelo {

class SegmentControlButton;
class SegmentControlEventListener;
class ToolTip;

// One segment's record.
struct SegmentInfo {
    int id = 0;
    String text;
    bool isEnabled = true;
    bool hasIcon = false;
    int32_t iconSpriteId = 0;
    bool hasFixedWidth = false;
    float fixedWidth = 1.0f;
    String toolTipText;
};

// A row, or grid, of mutually exclusive segments: exactly one is selected and the listener
// hears when the selection changes.
class SegmentControl : public Control, public ButtonBaseEventListener {
public:
    static constexpr float kRowHeight = 30.0f;
    static constexpr float kDefaultTextSize = 16.0f;
    static constexpr int kThemeSelectedTextColor = 200014;
    static constexpr int kThemeSegmentColor = 200020;
    // Where a segment's tool tip shows: above it, clear of the finger that holds it.
    static constexpr int kToolTipPosition = static_cast<int>(LayoutAlignment::Top);

    SegmentControl();
    explicit SegmentControl(int32_t id);
    SegmentControl(int32_t id, float x, float y, float width, float height);
    ~SegmentControl() override;

    Weak<SegmentControlButton> addSegment(int id, const String& text, bool isEnabled);
    Weak<SegmentControlButton> addSegmentWithIcon(int id, int32_t iconSpriteId, const String& toolTipText,
                                                  bool isEnabled);
    int getSegmentCount() const { return static_cast<int>(segments.size()); }
    SegmentInfo getSegmentInfo(int index) const;
    int getSelectedSegmentId() const;
    int getSelectedSegmentIndex() const;
    bool isSegmentEnabled(int id) const;
    void setSelectedSegmentId(int id, bool notify);
    void setSelectedSegmentIndex(int index, bool notify);
    void setSegmentEnabled(int id, bool isEnabled);
    // The first call makes the tool tip and adds it to parent, which owns it; later calls
    // do nothing.
    void prepareToolTip(Control* parent, int32_t toolTipId);
    ToolTip* getToolTip() const;
    void setSegmentAcceptsTouchWhenDisabled(int id, bool value);
    void setSegmentText(int id, const String& text);
    void setSegmentFixedWidth(int id, bool hasFixedWidth, float width);
    void setTextSize(float size);
    void setSegmentsPerRow(int count);
    // -1: one row.
    int getSegmentsPerRow() const { return segmentsPerRow; }
    void setButtonAppearance(bool alternative);
    int getRowCount() const;
    void fitHeight();
    SegmentControlButton* getButton(int index) const { return buttons[static_cast<size_t>(index)]; }
    // Segment dividers and grid lines in the control's coordinates, two points per line.
    std::vector<Vector> collectDividerLines(const SegmentControlButton& button, int index) const;

    void setAlpha(float value) override;
    void setHeight(float height, bool notify) override;
    void setSize(const Vector& value, bool notify) override;
    void setSize(float width, float height, bool notify) override;
    void setIsEnabled(bool value) override;
    void drawAfterChildren() override;
    void layoutSubComponents() override;
    void clearEventListeners() override { eventListener = nullptr; }

    void onButtonTouchEnter(ButtonBase* button, const PointerPosition& position) override;
    void onButtonTouchLeave(ButtonBase* button, const PointerPosition& position) override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;

    // Not owned; set directly by the owner.
    SegmentControlEventListener* eventListener = nullptr;

private:
    void initializeSegmentControl();
    Weak<SegmentControlButton> appendSegment(const SegmentInfo& info);
    int indexOfId(int id) const;
    void select(int index, bool notify, bool isUserAction);
    void updatePositionStyles();
    float rowsHeight() const;

    std::vector<SegmentInfo> segments;
    std::vector<SegmentControlButton*> buttons;
    SegmentControlButton* selectedButton = nullptr;
    float textSize = kDefaultTextSize;
    Color selectedTextColor;
    Color normalTextColor;
    Color selectedBackgroundColor;
    Color normalBackgroundColor;
    int segmentsPerRow = -1;
    bool isAlternativeAppearance = false;
    // Owned by the control it was added to, which may destroy it first.
    Weak<ToolTip> toolTip;
    bool isToolTipPrepared = false;
};

}  // namespace brelo

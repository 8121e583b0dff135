#pragma once

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class BezierGraphEventListener;
class Label;
class ScrollableControl;

// A square curve editor with a title line above it, a caption under it and a caption
// written upwards along its left edge. The graph comes from the installed control factory;
// without one the row keeps its captions and an empty graph area.
class BezierGraphTableItem : public TableItem {
public:
    static constexpr int32_t kGraphOptions = 0x8000;

    BezierGraphTableItem(int32_t id, int32_t graphId, const String& title, float width, float height,
                         const String& horizontalCaption, const String& verticalCaption, const Vector& firstPair,
                         const Vector& secondPair, float firstNumber, float secondNumber,
                         ScrollableControl* scrollLockTarget, BezierGraphEventListener* listener);

    Label* getTitleLabel() const { return titleLabel; }
    // Null without a control factory.
    Control* getGraph() const { return graph; }
    Label* getVerticalCaption() const { return verticalCaption; }
    Label* getHorizontalCaption() const { return horizontalCaption; }
    Control* getGraphFrame() const { return graphFrame; }

    void layoutSubComponents() override;

private:
    Label* titleLabel = nullptr;
    Control* graph = nullptr;
    Label* verticalCaption = nullptr;
    Label* horizontalCaption = nullptr;
    Control* graphFrame = nullptr;
};

}  // namespace brelo

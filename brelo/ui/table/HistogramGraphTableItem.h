#pragma once

#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;

// A histogram framed and labelled like a chart: a title line, the graph centred below it
// (never closer than 20 to the left edge), an axis caption under it and one written upwards
// along its left side. The graph comes from the installed control factory; without one
// the row keeps its captions and no graph.
class HistogramGraphTableItem : public TableItem {
public:
    HistogramGraphTableItem(int32_t id, const String& title, float width, float graphWidth, float graphHeight,
                            const String& bottomText, const String& sideText);

    Label* getTitleLabel() const { return titleLabel; }
    // Null without a control factory.
    Control* getGraph() const { return graph; }
    Label* getSideLabel() const { return sideLabel; }
    Label* getBottomLabel() const { return bottomLabel; }
    Control* getFrameControl() const { return frame; }

    void layoutSubComponents() override;

private:
    Label* titleLabel = nullptr;
    Control* graph = nullptr;
    Label* sideLabel = nullptr;
    Label* bottomLabel = nullptr;
    Control* frame = nullptr;
    float graphWidth = 0.0f;
    float graphHeight = 0.0f;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/ui/table/TableItem.h"

namespace brelo {

// Components side by side in columns of fixed widths or of weights that share what the
// fixed ones leave; never selected, no background of its own.
class ColumnTableItem : public TableItem {
public:
    static constexpr int32_t kFixedWidth = 0;
    static constexpr int32_t kWeightedWidth = 1;

    struct Column {
        int32_t widthType = kFixedWidth;
        float width = 1.0f;
        Component* control = nullptr;
        // 1 centres the control and keeps its height; any other value stretches it.
        int32_t verticalAlignment = 0;
    };

    explicit ColumnTableItem(int32_t id);
    ColumnTableItem(int32_t id, float width, float height);

    int addColumn(std::unique_ptr<Component> control);
    int addColumn(std::unique_ptr<Component> control, float width, int32_t widthType);
    // A column that already holds a control keeps it and the given one is deleted.
    void setColumnControl(int index, std::unique_ptr<Component> control);
    void setColumn(int index, std::unique_ptr<Component> control, float width, int32_t widthType);
    void setColumnWidth(int index, float width, int32_t widthType);
    void setColumnVerticalAlignment(int index, int32_t alignment);
    void setIsMirroredInRightToLeft(bool value);
    void setVerticalMargin(float value);

    const std::vector<Column>& getColumns() const { return columns; }
    float getVerticalMargin() const { return verticalMargin; }
    bool getIsMirroredInRightToLeft() const { return isMirroredInRightToLeft; }

    void layoutSubComponents() override;

private:
    std::vector<Column> columns;
    float verticalMargin = 0.0f;
    bool isMirroredInRightToLeft = true;
};

}  // namespace brelo

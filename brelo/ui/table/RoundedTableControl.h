#pragma once

#include <cstdint>

#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class TableControl;

// A table drawn with rounded corners: a control that clips its children to its bounds
// rounded by its corner radius, holding a table that always has its size and spreads the
// items of each row over its width. Main thread only.
class RoundedTableControl : public Control {
public:
    RoundedTableControl(int32_t id, int32_t tableId);
    ~RoundedTableControl() override;

    TableControl* getTable() const;
    // An optional control over the whole control, owned as a child; null removes it.
    void setOverlay(std::unique_ptr<Control> overlay);
    Control* getOverlay() const;

    void setWidth(float width, bool notify) override;
    void setHeight(float height, bool notify) override;
    void setSize(const Vector& value, bool notify) override;
    void setSize(float width, float height, bool notify) override;
    void layoutSubComponents() override;

private:
    Weak<Component> table;
    Weak<Component> overlay;
};

}  // namespace brelo

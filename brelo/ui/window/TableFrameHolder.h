#pragma once

#include <cstdint>

#include "brelo/engine/Weak.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class TableControl;

// The control a window's table lives in: it owns the table and passes every size change on
// to it. Its rounded clipping is the option windows switch with setTableFrameFlag.
class TableFrameHolder : public Control {
public:
    explicit TableFrameHolder(int32_t tableId);
    ~TableFrameHolder() override;

    TableControl* getTable() const;

    void setWidth(float width, bool notify) override;
    void setHeight(float height, bool notify) override;
    void setSize(const Vector& value, bool notify) override;
    void setSize(float width, float height, bool notify) override;

private:
    void passSizeOn();

    Weak<Component> table;
};

}  // namespace brelo

#pragma once

#include <memory>

namespace brelo {

class AlertBoxEditFieldControl;
class AlertBoxTextBox;

// Makes the edit-field control around a shown alert's native text box; installed by the
// text controls with AlertBox::setEditFieldFactory.
class AlertBoxEditFieldFactory {
public:
    virtual ~AlertBoxEditFieldFactory() = default;
    virtual std::unique_ptr<AlertBoxEditFieldControl> createEditField(std::shared_ptr<AlertBoxTextBox> textBox) = 0;
};

}  // namespace brelo

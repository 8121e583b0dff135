#pragma once

#include <memory>
#include <vector>

namespace brelo {

class AlertBoxContent;
class AlertBoxTextBox;

// The platform's alert dialogs, as the framework's alert box uses them; the platform view
// installs its implementation with AlertBox::setAlertBoxAdapter.
class AlertBoxService {
public:
    virtual ~AlertBoxService() = default;
    // Shows a modal dialog for the alert: its title, message, one text box per edit-field
    // text and one button per title, the cancel button last. The alert's id when it is
    // already shown, 0 for null, else a new id above every earlier one.
    virtual int showAlertBox(AlertBoxContent* alertBox) = 0;
    // The dialog's text boxes in edit-field order; empty for ids of 0 or less or not open.
    virtual std::vector<std::shared_ptr<AlertBoxTextBox>> getEditFields(int id) = 0;
    // Removes the dialog and then answers the alert (handleButtonTapped) with the
    // button index and the texts of its boxes. Nothing for ids not open.
    virtual void closeAlertBox(int id, int buttonIndex) = 0;
    // Closes the dialog with its preferred button (or the one the dialog designates); false
    // when the id is not open.
    virtual bool pressDefaultButton(int id) = 0;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/runtime/AlertBoxEventListener.h"

namespace brelo {
class AlertBox;
class DataInputStream;
class DataOutputStream;
}  // namespace brelo

namespace veskpaint {

class VeskPaintEngine;

// The notice the online service may put in front of the user when the start screen comes
// up: a JSON document of the initial configuration, bounded by the application's version,
// optionally only while online, with texts in the interface language and buttons that
// dismiss it, quit the application or open an address.
class LaunchNotificationAlertManager : public brelo::WeakProvider, public brelo::AlertBoxEventListener {
public:
    static constexpr char32_t kPropertyName[] = U"launch_notification_alert_box";
    enum LaunchNotificationAction : int32_t { Dismiss = 0, Quit = 1, OpenUrl = 2 };
    struct LaunchNotificationButton {
        int32_t action = Dismiss;
        brelo::String url;
    };

    // Reads the notice from the initial configuration when there is one.
    explicit LaunchNotificationAlertManager(VeskPaintEngine* engine);
    ~LaunchNotificationAlertManager() override;

    // Takes the document when it is valid for this version; otherwise changes nothing.
    bool parseNotification(const std::string& json);
    bool shouldShowAlert() const { return hasNotification && !isDismissed; }
    void showAlert();
    void onAlertBoxButtonTapped(brelo::AlertBox* alert, int buttonIndex) override;
    void restoreState(brelo::DataInputStream& in);
    void saveState(brelo::DataOutputStream& out);

    bool getHasNotification() const { return hasNotification; }
    void setHasNotification(bool value) { hasNotification = value; }
    bool getIsDismissed() const { return isDismissed; }
    bool getDisableInOffline() const { return disableInOffline; }
    const brelo::String& getTitle() const { return title; }
    const brelo::String& getDescription() const { return description; }
    const std::vector<brelo::String>& getLabels() const { return labels; }
    const std::vector<LaunchNotificationButton>& getButtons() const { return buttons; }
    brelo::AlertBox* getAlertBox() const { return alertBox.get(); }

private:
    VeskPaintEngine* engine;
    bool hasNotification = false;
    bool isDismissed = false;
    std::vector<LaunchNotificationButton> buttons;
    bool disableInOffline = false;
    brelo::String title;
    brelo::String description;
    std::vector<brelo::String> labels;
    std::unique_ptr<brelo::AlertBox> alertBox;
    // An answered alert waiting for deletion when no main-thread queue exists.
    std::unique_ptr<brelo::AlertBox> retiredAlert;
};

}  // namespace veskpaint

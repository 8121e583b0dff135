#include "veskpaint/shell/LaunchNotificationAlertManager.h"

#include <picojson.h>

#include <cmath>
#include <exception>

#include "brelo/net/NetworkManager.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/service/InitialConfiguration.h"
#include "veskpaint/shell/VeskPaintEngine.h"

namespace veskpaint {

using brelo::String;

namespace {

// A number truncated toward zero; false for anything that is not a finite number in range.
bool truncatedNumber(const picojson::value& value, int64_t* out) {
    if (!value.is<double>()) {
        return false;
    }
    const double number = std::trunc(value.get<double>());
    if (!std::isfinite(number) || number < -9.0e18 || number > 9.0e18) {
        return false;
    }
    *out = static_cast<int64_t>(number);
    return true;
}

const picojson::value& member(const picojson::value& object, const char* name) {
    static const picojson::value none;
    if (!object.is<picojson::object>()) {
        return none;
    }
    const picojson::object& members = object.get<picojson::object>();
    auto found = members.find(name);
    return found != members.end() ? found->second : none;
}

}  // namespace

LaunchNotificationAlertManager::LaunchNotificationAlertManager(VeskPaintEngine* engine) : engine(engine) {
    // Read once, from what the initial configuration holds now; a later fetch does not change it.
    InitialConfiguration* configuration = InitialConfiguration::getInstance();
    if (configuration == nullptr) {
        return;
    }
    int source = InitialConfiguration::kSourceNone;
    const brelo::String notice = configuration->getString(brelo::String(kPropertyName), &source);
    if (source == InitialConfiguration::kSourceStored) {
        try {
            hasNotification = parseNotification(notice.toStdString());
        } catch (const std::exception&) {
            // The reader throws for a number no double holds: such a notice is no notice.
            hasNotification = false;
        }
    }
}

LaunchNotificationAlertManager::~LaunchNotificationAlertManager() {
    setDestroyed<LaunchNotificationAlertManager>();
    if (alertBox) {
        alertBox->setEventListener(brelo::Weak<brelo::AlertBoxEventListener>());
        alertBox.reset();
    }
    retiredAlert.reset();
}

bool LaunchNotificationAlertManager::parseNotification(const std::string& json) {
    picojson::value root;
    const std::string error = picojson::parse(root, json);
    if (!error.empty() || !root.is<picojson::object>()) {
        return false;
    }
    const picojson::value& bound = member(root, "notificationVersion");
    if (bound.is<double>()) {
        int64_t version = 0;
        if (!truncatedNumber(bound, &version) || ApplicationUtil::getVersionNumber() >= version) {
            return false;
        }
    }
    const picojson::value& buttonList = member(root, "buttons");
    if (!buttonList.is<picojson::array>()) {
        return false;
    }
    std::vector<LaunchNotificationButton> parsedButtons;
    for (const picojson::value& element : buttonList.get<picojson::array>()) {
        int64_t action = 0;
        if (!element.is<picojson::object>() || !truncatedNumber(member(element, "action"), &action) || action < 0 ||
            action > OpenUrl) {
            return false;
        }
        LaunchNotificationButton button;
        button.action = static_cast<int32_t>(action);
        if (action == OpenUrl) {
            const picojson::value& url = member(element, "url");
            if (!url.is<std::string>()) {
                return false;
            }
            button.url = String::fromUtf8Text(url.get<std::string>());
        }
        parsedButtons.push_back(std::move(button));
    }
    const picojson::value& offline = member(root, "disableInOffline");
    if (!offline.is<bool>()) {
        return false;
    }
    const picojson::value& resources = member(root, "resources");
    if (!resources.is<picojson::object>()) {
        return false;
    }
    const picojson::value* entry = &member(resources, ApplicationUtil::getLanguage().toUtf8().c_str());
    if (!entry->is<picojson::object>()) {
        entry = &member(resources, "en");
    }
    if (!entry->is<picojson::object>()) {
        return false;
    }
    const picojson::value& titleValue = member(*entry, "title");
    const picojson::value& descriptionValue = member(*entry, "description");
    const picojson::value& labelList = member(*entry, "labels");
    if (!titleValue.is<std::string>() || !descriptionValue.is<std::string>() || !labelList.is<picojson::array>()) {
        return false;
    }
    std::vector<String> parsedLabels;
    for (const picojson::value& label : labelList.get<picojson::array>()) {
        if (!label.is<std::string>()) {
            return false;
        }
        parsedLabels.push_back(String::fromUtf8Text(label.get<std::string>()));
    }
    if (parsedLabels.empty() || parsedLabels.size() != parsedButtons.size()) {
        return false;
    }
    buttons = std::move(parsedButtons);
    disableInOffline = offline.get<bool>();
    title = String::fromUtf8Text(titleValue.get<std::string>());
    description = String::fromUtf8Text(descriptionValue.get<std::string>());
    labels = std::move(parsedLabels);
    return true;
}

void LaunchNotificationAlertManager::showAlert() {
    if (!hasNotification || alertBox || (disableInOffline && brelo::NetworkManager::getNetworkType() == 0)) {
        return;
    }
    auto alert = std::make_unique<brelo::AlertBox>(title, description, false);
    for (size_t i = 0; i < buttons.size() && i < labels.size(); ++i) {
        alert->addButton(labels[i]);
    }
    alertBox = std::move(alert);
    alertBox->setEventListener(getWeak<brelo::AlertBoxEventListener>());
    alertBox->show();
}

void LaunchNotificationAlertManager::onAlertBoxButtonTapped(brelo::AlertBox* alert, int buttonIndex) {
    if (alert == nullptr || alert != alertBox.get()) {
        return;
    }
    std::unique_ptr<brelo::AlertBox> answered = std::move(alertBox);
    if (brelo::ThreadManager::isInitialized()) {
        brelo::ThreadManager::getInstance()->dispatchMainThreadTaskAndDelete(
            std::make_unique<brelo::DelayedDeleteTask<brelo::AlertBox>>(std::move(answered)), -1, false);
    } else {
        // Kept until later: never deleted inside its own notification.
        retiredAlert = std::move(answered);
    }
    if (buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= buttons.size()) {
        return;
    }
    const LaunchNotificationButton& button = buttons[static_cast<size_t>(buttonIndex)];
    switch (button.action) {
        case Dismiss:
            isDismissed = true;
            break;
        case Quit:
            if (brelo::BreloApplication* application = brelo::BreloApplication::getInstance()) {
                application->closeAllWindows();
            }
            break;
        case OpenUrl:
            if (engine != nullptr) {
                engine->openExternal(button.url, String(), String());
            }
            break;
        default:
            break;
    }
}

void LaunchNotificationAlertManager::restoreState(brelo::DataInputStream& in) {
    hasNotification = in.readBoolean();
    isDismissed = in.readBoolean();
}

void LaunchNotificationAlertManager::saveState(brelo::DataOutputStream& out) {
    out.write(hasNotification ? 1 : 0);
    out.write(isDismissed ? 1 : 0);
}

}  // namespace veskpaint

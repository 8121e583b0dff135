// The start screen's start-up chain: launch notice, privacy prompts and the choice of the
// first screen.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/net/NetworkManager.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/ui/control/Button.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/io/FileSystem.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/service/InitialConfiguration.h"
#include "veskpaint/shell/LaunchNotificationAlertManager.h"
#include "veskpaint/shell/VeskPaintBreloApplication.h"
#include "veskpaint/shell/VeskPaintEngine.h"
#include "veskpaint/title/ArtRankingList.h"
#include "veskpaint/title/ArtRankingTool.h"
#include "veskpaint/title/MigrateToUserProfileTask.h"
#include "veskpaint/title/TitleTutorialTool.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {

using brelo::String;
using brelo::StringUtil;

namespace {

// True until the first choice of the first screen in this process.
std::atomic<bool> firstOpenFirstScreenCall{true};

constexpr char kOpenFirstScreen[] = "void veskpaint::TitleView::openFirstScreen()";
constexpr char kOnEnteredForeground[] = "void veskpaint::TitleView::onEnteredForeground()";

VeskPaintBreloApplication* application() {
    return brelo::BreloApplication::hasInstance()
               ? dynamic_cast<VeskPaintBreloApplication*>(brelo::BreloApplication::getInstance())
               : nullptr;
}

String localize(const char32_t* key) {
    return StringUtil::localize(String(key));
}

}  // namespace

bool TitleView::isLaunchCompleted() const {
    VeskPaintBreloApplication* app = application();
    return startupFinished || (app != nullptr && app->isLaunchCompleted());
}

void TitleView::onEnteredForeground() {
    brelo::BreloEngine* engine = getEngine();
    if (engine != nullptr) {
        engine->log(kOnEnteredForeground, U"called.");
    }
    BaseView::onEnteredForeground();
    if (engine != nullptr) {
        engine->log(kOnEnteredForeground, U"onEnteredForeground() ok.");
    }
    if (isFinishing()) {
        return;
    }
    if (rankingList != nullptr) {
        rankingList->resume();
    }
    if (MigrateToUserProfileTask::isMigrationFinished()) {
        // A move that failed in this process leaves the flag clear: its alert ends the run.
        if (!MigrateToUserProfileTask::hasMigrationFailed() ||
            ConfigurationChunk::getConfigurationChunk()->isMigrationFlagSet(
                MigrateToUserProfileTask::kMigrationDoneFlag)) {
            continueStartup();
        }
        return;
    }
    showMigrationConfirmAlert();
}

void TitleView::showMigrationConfirmAlert() {
    if (MigrateToUserProfileTask::isMigrationRunning() ||
        (currentAlert && currentAlert->getTag() == kMigrationConfirmAlert)) {
        return;
    }
    showAlert(kMigrationConfirmAlert, localize(U"Title_Migration"), localize(U"Title_Migration_Before_Message"),
              {String(U"OK"), String(U"Cancel")}, 1, 1, false);
}

void TitleView::startMigration() {
    if (getEngine() == nullptr) {
        return;
    }
    migrationTask.reset();
    migrationTask = std::make_unique<MigrateToUserProfileTask>(this);
    migrationTask->setListener(this);
    migrationTask->start();
}

void TitleView::showMigrationFinishedAlert() {
    const String oldFolder = brelo::FileSystem::getDocumentsDirectoryPath();
    const String newFolder = brelo::FileSystem::getUserDirectoryPath(0);
    const String message =
        StringUtil::format(localize(U"Title_Migration_After_Message"), oldFolder.c_str(), newFolder.c_str());
    showAlert(kMigrationFinishedAlert, localize(U"Title_Migration"), message, {String(U"OK")}, 0, 0, false);
}

void TitleView::onMigrateToUserProfileTaskFinished(MigrateToUserProfileTask* task) {
    if (task != nullptr && task == migrationTask.get()) {
        showMigrationFinishedAlert();
    }
}

void TitleView::onMigrateToUserProfileTaskFailed(MigrateToUserProfileTask* task, const String& message) {
    if (task == nullptr || task != migrationTask.get()) {
        return;
    }
    // The next start asks again.
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setMigrationFlag(MigrateToUserProfileTask::kMigrationDoneFlag, false);
    configuration->saveWithoutThrowing(false);
    showAlert(kMigrationFailedAlert, localize(U"Error"),
              StringUtil::format(localize(U"Title_Migration_Fail"), message.c_str()), {String(U"OK")}, 0, 0, false);
}

void TitleView::requestRanking() {
    if (rankingList != nullptr) {
        // The start-up ends with the screen in front: the band runs from here on.
        rankingList->resume();
        rankingList->requestRanking();
    }
}

void TitleView::onArtRankingListOpenUrl(ArtRankingList* list, String url) {
    // The address comes from the service: only web pages are handed to the system.
    const std::string text = url.toUtf8();
    auto startsWith = [&text](const char* prefix) {
        const size_t n = std::strlen(prefix);
        return text.size() > n && std::equal(prefix, prefix + n, text.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (!startsWith("https://") && !startsWith("http://")) {
        return;
    }
    if (brelo::BreloEngine* engine = getEngine()) {
        engine->openExternal(url, String(), String());
    }
}

void TitleView::onEnteredBackground() {
    BaseView::onEnteredBackground();
    // No request or download runs in the background; the ranking is fetched anew on return.
    if (rankingList != nullptr) {
        rankingList->pause();
    }
}

void TitleView::onEnteringForeground() {
    BaseView::onEnteringForeground();
    if (isFinishing() || rankingList == nullptr) {
        return;
    }
    rankingList->resume();
    // Without an application object the screen keeps its own start-up flag.
    if (isLaunchCompleted()) {
        rankingList->requestRanking();
    }
}

void TitleView::quitApplication() {
    if (brelo::BreloApplication::hasInstance()) {
        brelo::BreloApplication::getInstance()->closeAllWindows();
    }
}

void TitleView::continueStartup() {
    if (auto* engine = dynamic_cast<VeskPaintEngine*>(getEngine())) {
        if (LaunchNotificationAlertManager* notice = engine->getLaunchNotificationAlertManager();
            notice != nullptr && notice->shouldShowAlert()) {
            notice->showAlert();
        }
    }
    if (isLaunchCompleted()) {
        openFirstScreen();
        return;
    }
    if (currentAlert || isPrivacyPolicyPageOpen) {
        return;
    }
    if (brelo::NetworkManager::getNetworkType() != brelo::NetworkManager::kTypeNone &&
        waitForInitialConfiguration()) {
        return;
    }
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    const int region = ApplicationUtil::classifyRegion(ApplicationUtil::getCountryCode());
    if (configuration->getPrivacyConfirmedAge() == kAgeUnanswered && region == ApplicationUtil::kRegionGdpr) {
        showAgeVerificationAlert();
        return;
    }
    const String confirmedCountry = configuration->getPrivacyConfirmedCountry();
    if (!confirmedCountry.empty() && ApplicationUtil::classifyRegion(confirmedCountry) == region) {
        finishStartup();
        return;
    }
    if (!showPrivacyConsentAlert()) {
        showPrivacyPolicyAlert();
    }
}

bool TitleView::waitForInitialConfiguration() {
    // Without a service that can answer, or without the application that fetches, there is
    // nothing to wait for: the chain goes on as when the fetch has ended.
    InitialConfiguration* configuration = InitialConfiguration::getInstance();
    VeskPaintBreloApplication* app = application();
    if (configuration == nullptr || app == nullptr || !ApplicationUtil::getServiceSettings().isDeployed()) {
        return false;
    }
    const int state = configuration->getState();
    if (state != InitialConfiguration::kStateNone && state != InitialConfiguration::kStateFetching) {
        return false;
    }
    configuration->addEventListener(getWeak<InitialConfigurationListener>());
    isInitialConfigurationListenerAdded = true;
    if (state == InitialConfiguration::kStateNone) {
        app->requestInitialConfiguration();
    }
    // A fetch that ended inside the request (an answer already at hand, or a refusal before
    // any network access) has notified the view already and posted the resumption.
    return true;
}

void TitleView::removeInitialConfigurationListener(InitialConfiguration* configuration) {
    if (configuration != nullptr) {
        configuration->removeEventListener(getWeak<InitialConfigurationListener>());
    }
    isInitialConfigurationListenerAdded = false;
}

void TitleView::onInitialConfigurationFetched(InitialConfiguration* configuration) {
    removeInitialConfigurationListener(configuration);
    if (isLaunchCompleted()) {
        return;
    }
    brelo::Weak<TitleView> weakView = getWeak<TitleView>();
    auto resume = [weakView] {
        if (auto view = weakView.lock()) {
            view->continueStartup();
        }
    };
    if (!brelo::ThreadManager::isInitialized()) {
        // Without a thread manager there is only the calling thread.
        resume();
        return;
    }
    brelo::ThreadManager::getInstance()->dispatchMainThreadTaskAndDelete(
        std::make_unique<brelo::LambdaTaskObject>(std::move(resume)), 0, false);
}

void TitleView::finishStartup() {
    startupFinished = true;
    if (VeskPaintBreloApplication* app = application()) {
        app->completeLaunch();
    }
    requestRanking();
    // Artworks waiting to open and the account check come with the screens and services
    // that own them.
    openFirstScreen();
}

void TitleView::openFirstScreen() {
    brelo::BreloEngine* engine = getEngine();
    auto log = [engine](const char32_t* text) {
        if (engine != nullptr) {
            engine->log(kOpenFirstScreen, text);
        }
    };
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    const int32_t shown = configuration->getInformationDisplayedVersion();
    if (shown < kNewFeatureVersion) {
        if (shown == 0) {
            log(U"first launch.");
        } else {
            // The new-feature page opens in the in-app browser screen, which this build
            // does not have yet.
            log(U"showing new feature window.");
        }
        configuration->setInformationDisplayedVersion(ApplicationUtil::getVersionNumber());
        try {
            configuration->save(false);
            log(U"ConfigurationChunk::save ok.");
        } catch (const brelo::Exception& error) {
            // A failed save is shown here rather than thrown into the screen's lifecycle.
            showConfigurationErrorAlert(error);
        }
    } else if (std::unique_ptr<brelo::Exception> error = ConfigurationChunk::takeLastConfigurationError()) {
        log(U"config error.");
        showConfigurationErrorAlert(*error);
    }
    // The first choice of the process comes before any layout pass could show the tip.
    if (!firstOpenFirstScreenCall.exchange(false) && tutorialTool && myGalleryButton != nullptr) {
        tutorialTool->updateTutorialTip(myGalleryButton);
    }
}

void TitleView::resetFirstScreenChoiceForTesting() {
    firstOpenFirstScreenCall.store(true);
}

void TitleView::showConfigurationErrorAlert(const brelo::Exception& error) {
    const String format =
        StringUtil::replaceAll(localize(U"Configuration_Error_Message"), String(U"%@"), String(U"%ls"));
    const String message = StringUtil::format(format, brelo::ErrorUtil::getExceptionMessage(error).c_str());
    showAlert(kConfigurationErrorAlert, localize(U"Error"), message, {String(U"OK")}, 0, 0, false);
}

void TitleView::showAgeVerificationAlert() {
    showAlert(kAgeVerificationAlert, localize(U"Confirm"), localize(U"Privacy_Age_Verification"),
              {String(U"Privacy_Age_16OrOver"), String(U"Privacy_Age_Under16"), String(U"Privacy_Age_Under13")}, -1,
              -1, true);
}

String TitleView::getPrivacyConsentText(int region, int32_t age) {
    String text = localize(U"Privacy_Confirm_Consent_To_Collection");
    if (region == ApplicationUtil::kRegionOther) {
        text += U"\n" + localize(U"Privacy_Confirm_Parental_Consent_1");
    } else if (region == ApplicationUtil::kRegionGdpr && (age == kAgeUnderThirteen || age == kAgeUnderSixteen)) {
        text += U"\n" + localize(U"Privacy_Confirm_Parental_Consent_2");
    }
    text += U"\n\n\u30FB" + localize(U"Privacy_Confirm_Analytics");
    return text;
}

bool TitleView::showPrivacyConsentAlert() {
    closeCurrentAlert();
    const int region = ApplicationUtil::classifyRegion(ApplicationUtil::getCountryCode());
    if (region != ApplicationUtil::kRegionOther && region != ApplicationUtil::kRegionGdpr) {
        return false;
    }
    const int32_t age = ConfigurationChunk::getConfigurationChunk()->getPrivacyConfirmedAge();
    showAlert(kPrivacyConsentAlert, String(), getPrivacyConsentText(region, age),
              {String(U"Privacy_Confirm_See_Privacy_Policy"), String(U"Privacy_Confirm_Yes"),
               String(U"Privacy_Confirm_No")},
              -1, -1, true);
    return true;
}

void TitleView::showPrivacyPolicyAlert() {
    showAlert(kPrivacyPolicyAlert, localize(U"Confirm"), localize(U"Privacy_Policy_Alert_Message"),
              {String(U"Privacy_Confirm_See_Privacy_Policy"), String(U"Privacy_Policy_Alert_Close")}, -1, -1, true);
}

void TitleView::acceptPrivacyConsent() {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setPrivacyConfirmedCountry(ApplicationUtil::getCountryCode());
    configuration->setProvideAnalyticsData(true);
    configuration->saveWithoutThrowing(true);
    finishStartup();
}

void TitleView::declinePrivacyConsent() {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setPrivacyConfirmedCountry(ApplicationUtil::getCountryCode());
    configuration->setProvideAnalyticsData(ApplicationUtil::isUsRegion());
    configuration->saveWithoutThrowing(true);
    finishStartup();
}

void TitleView::openPrivacyPolicyPage() {
    // The policy page opens in the in-app browser screen, which this build does not have:
    // the screen counts as closed at once, so the prompt comes back as it would after it.
    isPrivacyPolicyPageOpen = false;
    if (!showPrivacyConsentAlert()) {
        acceptPrivacyConsent();
    }
}

void TitleView::saveState(brelo::DataOutputStream* out) {
    BaseView::saveState(out);
    out->writeBoolean(isPrivacyPolicyPageOpen);
    out->writeBoolean(isServiceAccountListenerAdded);
    out->writeBoolean(isSettingsBadgeShown);
}

void TitleView::onStateRestored(brelo::DataInputStream* in) {
    BaseView::onStateRestored(in);
    if (in == nullptr) {
        return;
    }
    // Read together so that a truncated record changes nothing.
    const bool pageOpen = in->readBoolean();
    const bool listenerAdded = in->readBoolean();
    const bool badgeShown = in->readBoolean();
    isPrivacyPolicyPageOpen = pageOpen;
    isServiceAccountListenerAdded = listenerAdded;
    isSettingsBadgeShown = badgeShown;
}

bool TitleView::dispatchStartupAnswer(int tag, int buttonIndex) {
    switch (tag) {
        case kMigrationFailedAlert:
            quitApplication();
            return true;
        case kMigrationConfirmAlert:
            if (buttonIndex == 1) {
                quitApplication();
            } else {
                startMigration();
            }
            return true;
        case kMigrationFinishedAlert:
            // Artworks handed over meanwhile and an artwork to reopen come with the gallery.
            continueStartup();
            return true;
        case kAgeVerificationAlert: {
            static constexpr int32_t kAges[] = {kAgeSixteenOrOver, kAgeUnderSixteen, kAgeUnderThirteen};
            const int32_t age = buttonIndex >= 0 && buttonIndex < 3 ? kAges[buttonIndex] : kAgeUnanswered;
            ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
            configuration->setPrivacyConfirmedAge(age);
            configuration->saveWithoutThrowing(true);
            if (!showPrivacyConsentAlert()) {
                showPrivacyPolicyAlert();
            }
            return true;
        }
        case kPrivacyConsentAlert:
            if (buttonIndex == 0) {
                openPrivacyPolicyPage();
            } else if (buttonIndex == 1) {
                acceptPrivacyConsent();
            } else if (buttonIndex == 2) {
                declinePrivacyConsent();
            }
            return true;
        case kPrivacyPolicyAlert:
            if (buttonIndex == 0) {
                openPrivacyPolicyPage();
            } else if (buttonIndex == 1) {
                acceptPrivacyConsent();
            }
            return true;
        default:
            return false;
    }
}

}  // namespace veskpaint

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/runtime/AlertBoxEventListener.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "veskpaint/service/InitialConfigurationListener.h"
#include "veskpaint/shell/BaseView.h"
#include "veskpaint/title/ArtRankingListListener.h"
#include "veskpaint/title/MigrateToUserProfileTaskListener.h"

namespace brelo {
class AlertBox;
class DataInputStream;
class DataOutputStream;
class Exception;
class Button;
class ViewCommandSelector;
class Control;
class FrameLayout;
class HorizontalLayout;
class Label;
class Sprite;
class SpriteDecorator;
class VerticalLayout;
}  // namespace brelo

namespace veskpaint {

class ArtRankingList;
class ArtRankingTool;
class MigrateToUserProfileTask;
class TapGameStage;
class TitleTextMetrics;
class TitleTutorialTool;

// The start screen: the logo with the application's name and version, the two gallery
// buttons, the header's lecture and settings buttons and the ranking band at the bottom.
// Its layout gives the ranking band as much room as the logo and buttons leave, shrinks
// them a little to keep a band of useful height, and hides the band when even that fails.
class TitleView : public BaseView,
                  public brelo::AlertBoxEventListener,
                  public brelo::ButtonBaseEventListener,
                  public ArtRankingListListener,
                  public InitialConfigurationListener,
                  public MigrateToUserProfileTaskListener {
public:
    static constexpr char32_t kIdentifier[] = U"Title";

    // Control ids.
    static constexpr int32_t kRootLayoutId = 12288;
    static constexpr int32_t kHeaderLayoutId = 12289;
    static constexpr int32_t kLectureButtonId = 12291;
    static constexpr int32_t kSettingsButtonId = 12292;
    static constexpr int32_t kLogoSpriteId = 12293;
    static constexpr int32_t kAppNameLayoutId = 12294;
    static constexpr int32_t kAppNameLabelId = 12295;
    static constexpr int32_t kVersionLabelId = 12296;
    static constexpr int32_t kUpperSpacerId = 12297;
    static constexpr int32_t kGalleryButtonLayoutId = 12298;
    static constexpr int32_t kMyGalleryButtonId = 12299;
    static constexpr int32_t kOnlineGalleryButtonId = 12301;
    static constexpr int32_t kLowerSpacerId = 12302;
    static constexpr int32_t kRankingAreaId = 12303;
    static constexpr int32_t kRankingListId = 13568;
    static constexpr int32_t kVersionButtonId = 13569;

    // Sprite table entries.
    static constexpr int32_t kLogoSprite = 1073;
    static constexpr int32_t kLectureSprite = 1076;
    static constexpr int32_t kSettingsSprite = 1077;
    static constexpr int32_t kMyGallerySprite = 1079;
    static constexpr int32_t kOnlineGallerySprite = 1080;
    static constexpr int32_t kBadgeSprite = 1095;

    // Alert tags.
    static constexpr int kVersionInformationAlert = 100;
    static constexpr int kDeviceInformationAlert = 109;
    static constexpr int kConfigurationErrorAlert = 101;
    static constexpr int kAgeVerificationAlert = 102;
    static constexpr int kPrivacyConsentAlert = 103;
    static constexpr int kPrivacyPolicyAlert = 104;
    static constexpr int kMigrationFailedAlert = 106;
    static constexpr int kMigrationConfirmAlert = 107;
    static constexpr int kMigrationFinishedAlert = 108;

    // The version from which the new-feature page is no longer shown after an update.
    static constexpr int32_t kNewFeatureVersion = 140000;
    // Answers stored for the age question, by button.
    static constexpr int32_t kAgeSixteenOrOver = 16;
    static constexpr int32_t kAgeUnderSixteen = 13;
    static constexpr int32_t kAgeUnderThirteen = 0;
    static constexpr int32_t kAgeUnanswered = -1;

    static constexpr float kMinimumRankingHeight = 140.0f;
    static constexpr float kMinimumGalleryImageSize = 40.0f;

    // Sizes of the gallery buttons and their row for the room available.
    struct GalleryButtonMetrics {
        float buttonWidth = 0.0f;
        float buttonHeight = 0.0f;
        float rowWidth = 0.0f;
        float imageSize = 0.0f;
        float textHeight = 0.0f;
        // Zero or negative: the buttons then reach into the spacers beside them.
        float buttonMargin = 0.0f;
    };

    // What the layout of the screen depends on, once the texts are measured.
    struct LayoutInput {
        float availableWidth = 0.0f;
        float availableHeight = 0.0f;
        bool large = false;
        bool tablet = false;
        // The larger width and height of the two gallery titles.
        float titleWidth = 0.0f;
        float titleHeight = 0.0f;
        brelo::Vector logoNaturalSize;
        float versionLabelHeight = 0.0f;
        int headerButtonCount = 2;
    };

    struct LayoutResult {
        GalleryButtonMetrics buttons;
        float logoWidth = 0.0f;
        float logoHeight = 0.0f;
        float headerMinimumHeight = 0.0f;
        bool rankingHidden = false;
        float rankingHeight = 0.0f;
    };

    // Null metrics measure with the platform's text services.
    explicit TitleView(TitleTextMetrics* metrics = nullptr);
    ~TitleView() override;

    // BaseView and View.
    void openArt(const brelo::File& folder, const brelo::String& artName) override {}
    bool canSaveWindow(brelo::ViewWindow* window) override { return false; }
    brelo::String getWindowClassName(brelo::ViewWindow* window) override { return brelo::String(); }
    std::unique_ptr<brelo::ViewWindow> createWindow(const brelo::String& className) override { return nullptr; }
    std::unique_ptr<brelo::ViewData> createViewData(int type) override { return nullptr; }
    brelo::Color getClearColor() const override { return kBackgroundColor; }
    void layoutSubComponents() override;
    void onChangeScreenScale() override;
    void drawBackground() override;
    // Commands: the start screen's condition 0 holds while the tutorial tip shows, and the
    // framework's Close under it is the tip's.
    std::unique_ptr<brelo::ViewCommandSelector> createCommandSelector() override;
    bool isConditionMet(int condition, bool* unrecognised) override;
    int getCommandStateOverride(int command, int condition, int trigger) override;
    bool executeCommandOverride(int command, int condition, int trigger) override;
    TitleTutorialTool* getTutorialTool() const { return tutorialTool.get(); }
    bool isTutorialTipShowing() const;
    // The view's state, then where the start-up waits: the privacy page, the account
    // listener and the settings badge, one byte each.
    void saveState(brelo::DataOutputStream* out) override;
    void onStateRestored(brelo::DataInputStream* in) override;

    void createTitleControls();
    void updateTitleLayout(bool force);
    brelo::String getApplicationNameText() const;

    // The header button size: 68 on large-screen device classes (the desktop among them), else 42.
    static float getHeaderButtonSize(bool tablet);
    static GalleryButtonMetrics calculateGalleryButtonMetrics(float availableWidth, float availableHeight,
                                                              bool isLargeScreen, float titleWidth,
                                                              float titleHeight);
    static brelo::Vector calculateLogoSize(float availableWidth, float availableHeight, float rowWidth,
                                           float buttonWidth, float heightLimit, float buttonMargin,
                                           const brelo::Vector& naturalSize);
    static LayoutResult calculateLayout(const LayoutInput& input);

    // The version alert: product name, version, file version and the device identifier, with
    // a button that copies the identifier.
    void showVersionInformationAlert();
    // The device alert: the text below, with a button that copies it.
    void showDeviceInformationAlert();
    // Seven lines (system, its version, machine, processor, GL renderer, GL ES version, GPU
    // behaviour) without a line feed after the last. Reads the calling thread's GL state.
    brelo::String getDeviceInformationText() const;
    // The start-up chain: launch notice, privacy prompts, then the first screen. Each step
    // that waits for an answer stops the chain; the answer resumes it.
    void onEnteredForeground() override;
    void continueStartup();
    void finishStartup();
    void openFirstScreen();
    // The first choice of a process leaves the tutorial tip alone; tests start over with it.
    static void resetFirstScreenChoiceForTesting();
    void showConfigurationErrorAlert(const brelo::Exception& error);
    // The documents-folder move: the question, the move under a wait indicator, its outcome.
    void showMigrationConfirmAlert();
    void showMigrationFinishedAlert();
    void onMigrateToUserProfileTaskFinished(MigrateToUserProfileTask* task) override;
    void onMigrateToUserProfileTaskFailed(MigrateToUserProfileTask* task, const brelo::String& message) override;
    MigrateToUserProfileTask* getMigrationTask() const { return migrationTask.get(); }
    // The ranking of the selected category (the news feed for -1); only from a service that
    // can answer.
    void requestRanking();
    // ArtRankingListListener: a tapped artwork or news entry opens its web page.
    void onArtRankingListOpenUrl(ArtRankingList* list, brelo::String url) override;
    ArtRankingTool* getRankingTool() const { return rankingTool.get(); }
    // In the background no ranking request or thumbnail download runs; back in front the
    // ranking is asked for again once the start-up has finished.
    void onEnteredBackground() override;
    void onEnteringForeground() override;
    // InitialConfigurationListener: any thread; the chain resumes on the main thread.
    void onInitialConfigurationFetched(InitialConfiguration* configuration) override;
    bool getIsWaitingForInitialConfiguration() const { return isInitialConfigurationListenerAdded; }
    // The privacy prompts of the user's country.
    void showAgeVerificationAlert();
    // False, showing nothing, outside the privacy regions 0 and 1.
    bool showPrivacyConsentAlert();
    void showPrivacyPolicyAlert();
    void acceptPrivacyConsent();
    void openPrivacyPolicyPage();
    // The text of the consent prompt for a privacy region and a stored age answer.
    static brelo::String getPrivacyConsentText(int region, int32_t age);
    // Whether the start-up has finished in this process (the application's flag, or this
    // screen's own when it runs without an application).
    bool isLaunchCompleted() const;
    bool getIsPrivacyPolicyPageOpen() const { return isPrivacyPolicyPageOpen; }
    bool getIsSettingsBadgeShown() const { return isSettingsBadgeShown; }

    // Closes the alert on screen without an answer reaching the view.
    void closeCurrentAlert();
    brelo::AlertBox* getCurrentAlert() const { return currentAlert.get(); }

    // ButtonBaseEventListener.
    void onButtonTap(brelo::ButtonBase* button, const brelo::PointerPosition& position) override;
    // A long press on the version offers the device information.
    void onButtonLongPress(brelo::ButtonBase* button, const brelo::PointerPosition& position) override;
    // AlertBoxEventListener.
    void onAlertBoxButtonTapped(brelo::AlertBox* alert, int buttonIndex) override;

    // The controls, for the start-up flow and tests; owned by the control tree.
    brelo::FrameLayout* getRootLayout() const { return rootLayout; }
    brelo::HorizontalLayout* getHeaderLayout() const { return headerLayout; }
    brelo::Button* getLectureButton() const { return lectureButton; }
    brelo::Button* getSettingsButton() const { return settingsButton; }
    brelo::Sprite* getLogoSprite() const { return logoSprite; }
    brelo::HorizontalLayout* getAppNameLayout() const { return appNameLayout; }
    brelo::Label* getAppNameLabel() const { return appNameLabel; }
    brelo::Label* getVersionLabel() const { return versionLabel; }
    brelo::Button* getVersionButton() const { return versionButton; }
    brelo::HorizontalLayout* getGalleryButtonLayout() const { return galleryButtonLayout; }
    brelo::Button* getMyGalleryButton() const { return myGalleryButton; }
    brelo::Button* getOnlineGalleryButton() const { return onlineGalleryButton; }
    brelo::VerticalLayout* getRankingArea() const { return rankingArea; }
    ArtRankingList* getRankingList() const { return rankingList; }
    // Only on 1 April (local date), else null.
    TapGameStage* getTapGameStage() const { return tapGameStage; }
    bool getIsLargeScreenLayout() const { return isLargeScreenLayout; }

    static const brelo::Color kBackgroundColor;
    static const brelo::Color kRankingBackgroundColor;

private:
    brelo::Button* addHeaderButton(int32_t id, int32_t spriteId);
    brelo::Button* addGalleryButton(int32_t id, int32_t spriteId, const brelo::String& titleKey);
    void addGalleryRowSpacer(float widthWeight);
    void measureTexts(bool large);
    void updateAppNameWidth(float logoWidth, bool remeasured);
    bool isTabletDevice() const;
    void showAlert(int tag, const brelo::String& title, const brelo::String& message,
                   const brelo::String& secondButtonKey);
    void showAlert(int tag, const brelo::String& title, const brelo::String& message,
                   const std::vector<brelo::String>& buttonKeys, int cancelIndex, int preferredIndex, bool vertical);
    bool dispatchStartupAnswer(int tag, int buttonIndex);
    // True when the chain must wait for the remote initial configuration: a fetch was started
    // or is running, and the view now listens for its end.
    bool waitForInitialConfiguration();
    void removeInitialConfigurationListener(InitialConfiguration* configuration);
    void startMigration();
    void quitApplication();
    void declinePrivacyConsent();
    void copyToClipboard(const brelo::String& text);

    TitleTextMetrics* metrics = nullptr;
    std::unique_ptr<TitleTutorialTool> tutorialTool;
    std::unique_ptr<MigrateToUserProfileTask> migrationTask;
    std::unique_ptr<ArtRankingTool> rankingTool;
    bool isLargeScreenLayout = false;
    brelo::FrameLayout* rootLayout = nullptr;
    brelo::VerticalLayout* mainLayout = nullptr;
    brelo::HorizontalLayout* headerLayout = nullptr;
    brelo::Button* lectureButton = nullptr;
    brelo::Button* settingsButton = nullptr;
    brelo::SpriteDecorator* settingsBadge = nullptr;
    brelo::Sprite* logoSprite = nullptr;
    brelo::HorizontalLayout* appNameLayout = nullptr;
    brelo::Label* appNameLabel = nullptr;
    brelo::Label* versionLabel = nullptr;
    brelo::Button* versionButton = nullptr;
    brelo::Control* upperSpacer = nullptr;
    brelo::HorizontalLayout* galleryButtonLayout = nullptr;
    brelo::Button* myGalleryButton = nullptr;
    brelo::Button* onlineGalleryButton = nullptr;
    brelo::Control* lowerSpacer = nullptr;
    brelo::VerticalLayout* rankingArea = nullptr;
    ArtRankingList* rankingList = nullptr;
    TapGameStage* tapGameStage = nullptr;

    // Text sizes kept between layout passes: measured again only when the size class changes
    // or a rebuild forces it.
    float titleWidth = 0.0f;
    float titleHeight = 0.0f;
    float versionLabelWidth = 0.0f;
    float versionLabelHeight = 0.0f;
    float appNameWidth = 0.0f;
    float appNameMaxWidth = -1.0f;

    std::unique_ptr<brelo::AlertBox> currentAlert;
    // Answered alerts stay alive until the next answer: each is on the call stack that
    // reports its answer.
    std::vector<std::unique_ptr<brelo::AlertBox>> answeredAlerts;
    bool isPrivacyPolicyPageOpen = false;
    bool isInitialConfigurationListenerAdded = false;
    bool startupFinished = false;
    bool isServiceAccountListenerAdded = false;
    bool isSettingsBadgeShown = false;
};

}  // namespace veskpaint

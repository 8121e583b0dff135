#include "veskpaint/title/TitleView.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/runtime/ClipboardManager.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/LayoutAlignment.h"
#include "brelo/ui/control/SpriteDecorator.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/layout/FrameLayout.h"
#include "brelo/ui/layout/FrameLayoutInfo.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "brelo/ui/layout/VerticalLayoutInfo.h"
#include "brelo/ui/view/CommandState.h"
#include "brelo/ui/view/ViewCommandSelector.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "brelo/engine/SystemClock.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/service/InitialConfiguration.h"
#include "veskpaint/title/ArtRankingList.h"
#include "veskpaint/title/ArtRankingTool.h"
#include "veskpaint/title/MigrateToUserProfileTask.h"
#include "veskpaint/title/TapGameStage.h"
#include "veskpaint/title/TitleCommandSelector.h"
#include "veskpaint/title/TitleTextMetrics.h"
#include "veskpaint/title/TitleTutorialTool.h"

namespace veskpaint {

using brelo::Button;
using brelo::Color;
using brelo::LayoutAlignment;
using brelo::LayoutInfo;
using brelo::String;
using brelo::StringUtil;
using brelo::Vector;

const Color TitleView::kBackgroundColor{35, 75, 115, 255};
const Color TitleView::kRankingBackgroundColor{20, 50, 80, 255};

namespace {

const Color kWhite{255, 255, 255, 255};
const Color kBadgeColor{246, 76, 73, 255};

// The space kept round the version text by the button laid over it (the theme's metric).
constexpr float kVersionButtonMargin = 4.0f;
constexpr float kLogoToNameGap = 5.0f;
constexpr float kRankingGap = 10.0f;
constexpr float kRankingMaxTablet = 320.0f;
constexpr float kRankingMaxPhone = 210.0f;
constexpr char32_t kMyGalleryKey[] = U"Title_MyGallery";
constexpr char32_t kOnlineGalleryKey[] = U"Title_OnlineGallery";

int32_t alignment(LayoutAlignment value) {
    return static_cast<int32_t>(value);
}

std::unique_ptr<brelo::FrameLayoutInfo> fillingFrameInfo() {
    auto info = std::make_unique<brelo::FrameLayoutInfo>();
    info->setLayoutFlag(LayoutInfo::kMatchParentWidth | LayoutInfo::kMatchParentHeight);
    return info;
}

template <typename T>
T* adopt(brelo::Layout* layout, std::unique_ptr<T> child, std::unique_ptr<LayoutInfo> info) {
    T* raw = child.get();
    layout->addChild(std::move(child), std::move(info));
    return raw;
}

bool isFirstOfApril() {
    return TapGameStage::isFirstOfApril(brelo::SystemClock::getCurrentTime());
}

}  // namespace

TitleView::TitleView(TitleTextMetrics* metrics)
    : metrics(metrics != nullptr ? metrics : TitleTextMetrics::getPlatformMetrics()) {
    rankingTool = std::make_unique<ArtRankingTool>();
    tutorialTool = std::make_unique<TitleTutorialTool>(this);
    setBackgroundColor(kBackgroundColor);
    createTitleControls();
    updateTitleLayout(true);
    setNeedsLayout(true);
}

TitleView::~TitleView() {
    // The band goes with the control tree, after the tool it listens to.
    if (rankingList != nullptr) {
        rankingList->setRankingTool(nullptr);
    }
    removeInitialConfigurationListener(InitialConfiguration::getInstance());
    // A fetch ending on another thread now finds no listener to post to (it waits while it
    // is inside the notification).
    setDestroyed<InitialConfigurationListener>();
    closeCurrentAlert();
    // A running move ends before the screen it reports to goes.
    migrationTask.reset();
    setDestroyed<TitleView>();
}

bool TitleView::isTabletDevice() const {
    // The desktop counts as a large-screen device class: its group carries the large bit.
    return (brelo::DeviceInformation::getDeviceTypeGroup() & 1U) != 0 ||
           brelo::DeviceInformation::getDeviceTypeCategory() == brelo::DeviceInformation::kCategoryWindows;
}

float TitleView::getHeaderButtonSize(bool tablet) {
    return tablet ? 68.0f : 42.0f;
}

String TitleView::getApplicationNameText() const {
    if (ApplicationUtil::getLanguage() == String(ApplicationUtil::kJapaneseLanguage) && isFirstOfApril()) {
        return StringUtil::localize(StringUtil::format(String(ApplicationUtil::kAprilFoolNameKeyFormat),
                                                       ApplicationUtil::getAprilFoolNameIndex()));
    }
    return StringUtil::localize(String(ApplicationUtil::kLocalizedNameKey));
}

Button* TitleView::addHeaderButton(int32_t id, int32_t spriteId) {
    const float side = getHeaderButtonSize(isTabletDevice());
    auto button = std::make_unique<Button>(id);
    button->setButtonType(Button::kTypeImage);
    button->setColorScheme(Button::kSchemeCustom);
    button->setBackgroundSpriteId(-1);
    button->setPressedBackgroundSpriteId(-1);
    button->setTextColor(kWhite);
    button->setPressedTextColor(kWhite);
    button->setImage(spriteId, kWhite);
    button->setPressedImageColor(Color(255, 255, 255, 127));
    button->setIsStretchImage(false);
    button->setSize(side, side, false);
    button->setEventListener(this);
    auto info = std::make_unique<brelo::HorizontalLayoutInfo>();
    info->setAlignment(alignment(LayoutAlignment::Top));
    info->setSize(Vector(side, side));
    return adopt(headerLayout, std::move(button), std::move(info));
}

Button* TitleView::addGalleryButton(int32_t id, int32_t spriteId, const String& titleKey) {
    auto button = std::make_unique<Button>(id);
    button->setButtonType(Button::kTypeImageAndText);
    button->setText(StringUtil::localize(titleKey));
    button->setFontName(brelo::TextControlBase::getDefaultBoldFontName());
    button->setColorScheme(Button::kSchemeCustom);
    button->setBackgroundSpriteId(-1);
    button->setPressedBackgroundSpriteId(-1);
    button->setTextColor(kWhite);
    button->setPressedTextColor(kWhite);
    button->setImage(spriteId, kWhite);
    button->setPressedImageColor(Color(255, 255, 255, 127));
    button->setIsStretchImage(false);
    button->setContentPosition(Button::kPositionBottom);
    button->setTextHorizontalMargin(0.0f);
    button->setTextVerticalMargin(0.0f);
    button->setEventListener(this);
    auto info = std::make_unique<brelo::HorizontalLayoutInfo>();
    info->setAlignment(alignment(LayoutAlignment::Center));
    return adopt(galleryButtonLayout, std::move(button), std::move(info));
}

void TitleView::addGalleryRowSpacer(float widthWeight) {
    auto spacer = std::make_unique<brelo::Control>();
    spacer->setMinWidth(5.0f);
    auto info = std::make_unique<brelo::HorizontalLayoutInfo>();
    info->setWidthPercent(widthWeight);
    info->setLayoutFlag(LayoutInfo::kMatchParentHeight);
    galleryButtonLayout->addChild(std::move(spacer), std::move(info));
}

void TitleView::createTitleControls() {
    auto root = std::make_unique<brelo::FrameLayout>(kRootLayoutId);
    rootLayout = root.get();
    setContentControl(std::move(root));

    mainLayout = adopt(rootLayout, std::make_unique<brelo::VerticalLayout>(), fillingFrameInfo());

    {
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setAlignment(alignment(LayoutAlignment::Right));
        info->setHeightPercent(0.4f);
        headerLayout = adopt(mainLayout, std::make_unique<brelo::HorizontalLayout>(kHeaderLayoutId), std::move(info));
    }
    lectureButton = addHeaderButton(kLectureButtonId, kLectureSprite);
    settingsButton = addHeaderButton(kSettingsButtonId, kSettingsSprite);
    headerLayout->setWidth(2.0f * getHeaderButtonSize(isTabletDevice()), false);
    {
        auto badge = std::make_unique<brelo::SpriteDecorator>(kBadgeSprite);
        badge->setColor(kBadgeColor);
        badge->setIsVisible(false);
        settingsBadge = badge.get();
        settingsButton->addDecorator(std::move(badge));
    }

    {
        auto logo = std::make_unique<brelo::Sprite>(kLogoSprite);
        logo->setTag(kLogoSpriteId);
        const Vector natural = logo->getSpriteSize();
        logo->setMaxWidth(natural.x);
        logo->setMaxHeight(natural.y);
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setAlignment(alignment(LayoutAlignment::Center));
        logoSprite = adopt(mainLayout, std::move(logo), std::move(info));
    }

    {
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setWidthPercent(1.0f);
        info->setMargin(LayoutInfo::kMarginTop, kLogoToNameGap);
        info->setAlignment(alignment(LayoutAlignment::Center));
        appNameLayout = adopt(mainLayout, std::make_unique<brelo::HorizontalLayout>(kAppNameLayoutId), std::move(info));

        auto spaceInfo = std::make_unique<brelo::HorizontalLayoutInfo>();
        spaceInfo->setWidthPercent(1.0f);
        spaceInfo->setLayoutFlag(LayoutInfo::kMatchParentHeight);
        appNameLayout->addChild(std::make_unique<brelo::Control>(), std::move(spaceInfo));

        auto name = std::make_unique<brelo::Label>(getApplicationNameText());
        name->setTag(kAppNameLabelId);
        name->setFontName(brelo::TextControlBase::getDefaultBoldFontName());
        name->setTextColor(kWhite);
        auto nameInfo = std::make_unique<brelo::HorizontalLayoutInfo>();
        nameInfo->setMargin(LayoutInfo::kMarginRight, 3.0f);
        appNameLabel = adopt(appNameLayout, std::move(name), std::move(nameInfo));

        auto version = std::make_unique<brelo::Label>(ApplicationUtil::getVersionText());
        version->setTag(kVersionLabelId);
        version->setFontName(brelo::TextControlBase::getDefaultBoldFontName());
        version->setTextColor(kWhite);
        versionLabel = adopt(appNameLayout, std::move(version), std::make_unique<brelo::HorizontalLayoutInfo>());
    }

    auto addVerticalSpacer = [&](int32_t id, float weight) {
        auto spacer = std::make_unique<brelo::Control>(id);
        spacer->setMinHeight(5.0f);
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setLayoutFlag(LayoutInfo::kMatchParentWidth);
        info->setHeightPercent(weight);
        return adopt(mainLayout, std::move(spacer), std::move(info));
    };
    upperSpacer = addVerticalSpacer(kUpperSpacerId, 0.25f);

    {
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setAlignment(alignment(LayoutAlignment::Center));
        galleryButtonLayout =
            adopt(mainLayout, std::make_unique<brelo::HorizontalLayout>(kGalleryButtonLayoutId), std::move(info));
    }
    addGalleryRowSpacer(1.0f);
    myGalleryButton = addGalleryButton(kMyGalleryButtonId, kMyGallerySprite, String(kMyGalleryKey));
    addGalleryRowSpacer(1.0f);
    onlineGalleryButton = addGalleryButton(kOnlineGalleryButtonId, kOnlineGallerySprite, String(kOnlineGalleryKey));
    addGalleryRowSpacer(1.0f);

    lowerSpacer = addVerticalSpacer(kLowerSpacerId, 0.35f);

    {
        auto area = std::make_unique<brelo::VerticalLayout>(kRankingAreaId);
        area->setBackgroundColor(kRankingBackgroundColor);
        auto info = std::make_unique<brelo::VerticalLayoutInfo>();
        info->setLayoutFlag(LayoutInfo::kMatchParentWidth);
        rankingArea = adopt(mainLayout, std::move(area), std::move(info));

        auto list = std::make_unique<ArtRankingList>(kRankingListId, metrics);
        list->setMinHeight(kMinimumRankingHeight);
        list->setRankingTool(rankingTool.get());
        list->setArtRankingListListener(this);
        auto listInfo = std::make_unique<brelo::VerticalLayoutInfo>();
        listInfo->setLayoutFlag(LayoutInfo::kMatchParentWidth);
        rankingList = adopt(rankingArea, std::move(list), std::move(listInfo));
    }

    {
        auto button = std::make_unique<Button>(kVersionButtonId);
        button->setButtonType(Button::kTypeText);
        button->setEventListener(this);
        versionButton = adopt(rootLayout, std::move(button), std::make_unique<brelo::FrameLayoutInfo>());
    }
    tapGameStage = nullptr;
    if (TapGameStage::isFirstOfApril(brelo::SystemClock::getCurrentTime())) {
        tapGameStage = adopt(rootLayout, std::make_unique<TapGameStage>(), fillingFrameInfo());
    }
    appNameMaxWidth = -1.0f;
}

TitleView::GalleryButtonMetrics TitleView::calculateGalleryButtonMetrics(float availableWidth, float availableHeight,
                                                                         bool isLargeScreen, float titleWidth,
                                                                         float titleHeight) {
    const float b = isLargeScreen ? std::min(availableWidth, availableHeight) : availableWidth;
    const float l = isLargeScreen ? 120.0f : 70.0f;
    const float g = std::ceil(titleWidth);
    const float h = std::ceil(titleHeight);
    float m = std::max(g, l);
    float o = l;
    if (3.0f * m + 20.0f > b) {
        m = std::floor(std::max(b - 20.0f, 0.0f) / 3.0f);
        o = std::min(m, l);
    }
    const float t = 3.0f * g <= b ? o - m : m - b / 3.0f;
    GalleryButtonMetrics result;
    result.buttonWidth = m;
    result.buttonHeight = std::min(l, m) + h + (isLargeScreen ? 12.0f : 8.0f);
    result.rowWidth = b;
    result.imageSize = o;
    result.textHeight = h;
    result.buttonMargin = std::min(t, 0.0f) * 0.5f;
    return result;
}

Vector TitleView::calculateLogoSize(float availableWidth, float availableHeight, float rowWidth, float buttonWidth,
                                    float heightLimit, float buttonMargin, const Vector& naturalSize) {
    if (naturalSize.x <= 0.0f || naturalSize.y <= 0.0f) {
        return Vector(0.0f, 0.0f);
    }
    const float widthLimit = std::min((rowWidth + 3.0f * buttonWidth) * 0.5f + 2.0f * buttonMargin,
                                      std::min(availableWidth, availableHeight));
    const float scale = std::min({heightLimit / naturalSize.y, widthLimit / naturalSize.x, 1.0f});
    return Vector(std::round(naturalSize.x * scale), std::round(naturalSize.y * scale));
}

TitleView::LayoutResult TitleView::calculateLayout(const LayoutInput& in) {
    const float aw = in.availableWidth;
    const float ah = in.availableHeight;
    const float vh = in.versionLabelHeight;
    LayoutResult r;
    r.buttons = calculateGalleryButtonMetrics(aw, ah, in.large, in.titleWidth, in.titleHeight);
    GalleryButtonMetrics& b = r.buttons;
    Vector logo = calculateLogoSize(aw, ah, b.rowWidth, b.buttonWidth, b.buttonHeight, b.buttonMargin,
                                    in.logoNaturalSize);

    const float rankingMax = in.tablet ? kRankingMaxTablet : kRankingMaxPhone;
    float ranking = std::min(rankingMax, std::floor(ah - logo.y - kLogoToNameGap - vh - b.buttonHeight - kRankingGap));
    const float freeHeight = ah - logo.y - kLogoToNameGap - vh - b.buttonHeight - ranking;

    const float side = getHeaderButtonSize(in.tablet);
    const float logoRight = (aw - logo.x) * 0.5f + logo.x;
    if (logoRight > aw - static_cast<float>(in.headerButtonCount) * side && side > freeHeight * 0.4f) {
        r.headerMinimumHeight = side;
        ranking = std::min(rankingMax,
                           std::floor(ah - side - logo.y - kLogoToNameGap - vh - b.buttonHeight - kRankingGap));
    }

    if (ranking < kMinimumRankingHeight) {
        const float d = std::ceil((kMinimumRankingHeight - ranking) * 0.5f);
        if (b.imageSize - d < kMinimumGalleryImageSize) {
            r.rankingHidden = true;
        } else {
            const float shrunkButtons = b.buttonHeight - d;
            const Vector shrunkLogo = calculateLogoSize(aw, ah, b.rowWidth, b.buttonWidth, logo.y - d,
                                                        b.buttonMargin, in.logoNaturalSize);
            const float space = std::floor(ah - r.headerMinimumHeight - shrunkLogo.y - kLogoToNameGap - vh -
                                           shrunkButtons - kRankingGap);
            if (space >= kMinimumRankingHeight) {
                b.imageSize -= d;
                b.buttonHeight = shrunkButtons;
                logo = shrunkLogo;
                ranking = space;
            } else {
                r.rankingHidden = true;
            }
        }
    }
    if (!r.rankingHidden) {
        const float half = std::floor(ah * 0.5f);
        if (half >= kMinimumRankingHeight) {
            ranking = std::min(ranking, half);
        }
    }
    r.logoWidth = logo.x;
    r.logoHeight = logo.y;
    r.rankingHeight = ranking;
    return r;
}

void TitleView::measureTexts(bool large) {
    const float fontSize = large ? 20.0f : 10.0f;
    const float lineHeight = metrics->getLineHeight(appNameLabel->getFontName(), fontSize);
    for (brelo::Label* label : {appNameLabel, versionLabel}) {
        label->setFontSize(fontSize);
        label->setHeight(lineHeight, false);
    }
    versionLabelWidth = std::ceil(metrics->measureText(versionLabel->getText(), versionLabel->getFontName(), fontSize).x);
    versionLabelHeight = lineHeight;
    versionLabel->setWidth(versionLabelWidth, false);
    appNameLayout->setHeight(lineHeight, false);
    versionButton->setSize(versionLabelWidth + 2.0f * kVersionButtonMargin,
                           versionLabelHeight + 2.0f * kVersionButtonMargin, false);

    float buttonFontSize = 18.0f;
    float spacing = 12.0f;
    if (!large) {
        const String language = ApplicationUtil::getLanguage();
        const bool cjk = language == String(U"ja") || language.startsWith(String(U"zh")) || language == String(U"ko");
        buttonFontSize = cjk ? 10.0f : 12.0f;
        spacing = 8.0f;
    }
    titleWidth = 0.0f;
    titleHeight = 0.0f;
    for (Button* button : {myGalleryButton, onlineGalleryButton}) {
        button->setFontSize(buttonFontSize);
        button->setSpacing(spacing);
        const Vector size = metrics->measureText(button->getText(), button->getFontName(), buttonFontSize);
        titleWidth = std::max(titleWidth, size.x);
        titleHeight = std::max(titleHeight, size.y);
    }
}

void TitleView::updateAppNameWidth(float logoWidth, bool remeasured) {
    if (appNameMaxWidth == logoWidth && !remeasured) {
        return;
    }
    appNameMaxWidth = logoWidth;
    appNameLayout->setMaxWidth(logoWidth);
    appNameWidth = std::ceil(
        metrics->measureText(appNameLabel->getText(), appNameLabel->getFontName(), appNameLabel->getFontSize()).x);
    const float room = std::max(std::floor(logoWidth - versionLabelWidth), 0.0f);
    if (room >= appNameWidth) {
        appNameLabel->setHorizontalAlignment(brelo::TextControlBase::kHorizontalAlignmentLeft);
        appNameLabel->setWidth(appNameWidth, false);
    } else {
        appNameLabel->setHorizontalAlignment(brelo::TextControlBase::kHorizontalAlignmentRight);
        appNameLabel->setWidth(room, false);
    }
}

void TitleView::updateTitleLayout(bool force) {
    const Vector viewSize = getSize();
    const float top = getSafeAreaInset(brelo::Control::kSideTop);
    const float right = getSafeAreaInset(brelo::Control::kSideRight);
    const float bottom = getSafeAreaInset(brelo::Control::kSideBottom);
    const float left = getSafeAreaInset(brelo::Control::kSideLeft);
    rootLayout->setPadding(brelo::Control::kSideTop, top);
    if (LayoutInfo* info = mainLayout->getLayoutInfo(headerLayout)) {
        info->setMargin(LayoutInfo::kMarginLeft, left);
        info->setMargin(LayoutInfo::kMarginRight, right);
    }
    rankingArea->setPadding(brelo::Control::kSideBottom, bottom);
    rankingList->setInsets(left, right);

    const bool large = viewSize.x > 0.0f && viewSize.y > 0.0f ? isLargeScreen()
                                                              : brelo::DeviceInformation::getIsLargeScreen();
    const bool remeasure = force || large != isLargeScreenLayout;
    if (remeasure) {
        measureTexts(large);
    }
    isLargeScreenLayout = large;

    const float width = getContentWidth();
    const float height = getContentHeight();
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    LayoutInput input;
    input.availableWidth = width - left - right;
    input.availableHeight = height - top - bottom;
    input.large = large;
    input.tablet = isTabletDevice();
    input.titleWidth = titleWidth;
    input.titleHeight = titleHeight;
    input.logoNaturalSize = Vector(logoSprite->getMaxWidth(), logoSprite->getMaxHeight());
    input.versionLabelHeight = versionLabelHeight;
    const LayoutResult r = calculateLayout(input);

    headerLayout->setMinHeight(r.headerMinimumHeight);
    for (Button* button : {myGalleryButton, onlineGalleryButton}) {
        button->setSize(r.buttons.buttonWidth, r.buttons.buttonHeight, false);
        button->setMinimumTextHeight(r.buttons.textHeight);
        const Vector icon = button->getImageSize();
        if (icon.x > 0.0f && icon.y > 0.0f) {
            button->setImageScale(std::min(r.buttons.imageSize / icon.x, r.buttons.imageSize / icon.y));
        }
        if (LayoutInfo* info = galleryButtonLayout->getLayoutInfo(button)) {
            info->setMargin(LayoutInfo::kMarginLeft, r.buttons.buttonMargin);
            info->setMargin(LayoutInfo::kMarginRight, r.buttons.buttonMargin);
        }
    }
    galleryButtonLayout->setSize(r.buttons.rowWidth, r.buttons.buttonHeight, false);
    logoSprite->setSize(r.logoWidth, r.logoHeight, false);
    updateAppNameWidth(r.logoWidth, remeasure);

    if (r.rankingHidden) {
        rankingArea->setVisible(false, true);
    } else {
        rankingArea->setVisible(true, true);
        rankingList->setHeight(r.rankingHeight, false);
        rankingArea->setHeight(r.rankingHeight + bottom, false);
    }
    if (tapGameStage != nullptr) {
        // The game and its end screen take the room of the band, and of the buttons too
        // on a screen too small for the band.
        const bool playing = tapGameStage->getGameState() != Idle;
        rankingList->setVisible(!playing, true);
        galleryButtonLayout->setVisible(!playing || !r.rankingHidden, true);
    }
    // The tip follows the button; on the very first run the start-up prompts come first.
    if (tutorialTool && myGalleryButton != nullptr &&
        !ConfigurationChunk::getConfigurationChunk()->getIsFirstLaunch()) {
        tutorialTool->updateTutorialTip(myGalleryButton);
    }
}

void TitleView::layoutSubComponents() {
    updateTitleLayout(false);
    BaseView::layoutSubComponents();
    rootLayout->layoutIfNeeded();
    mainLayout->layoutIfNeeded();
    appNameLayout->layoutIfNeeded();
    const Vector labelPosition =
        versionLabel->getPosition() + appNameLayout->getPosition() + mainLayout->getPosition();
    versionButton->setPosition(labelPosition.x - kVersionButtonMargin, labelPosition.y - kVersionButtonMargin, false);
}

void TitleView::onChangeScreenScale() {
    BaseView::onChangeScreenScale();
    // The new band reopens where the old one stood.
    brelo::ByteArrayOutputStream bytes;
    {
        brelo::DataOutputStream out(&bytes, false);
        rankingList->saveState(&out);
    }
    const bool wasActive = rankingList->getIsActive();
    rankingList->setRankingTool(nullptr);
    createTitleControls();
    if (wasActive) {
        brelo::ByteArrayInputStream in(bytes.getBuffer(), static_cast<int32_t>(bytes.getLength()));
        brelo::DataInputStream data(&in, false);
        rankingList->restoreState(&data);
    }
    updateTitleLayout(true);
    setNeedsLayout(true);
}

void TitleView::drawBackground() {
    // Unlike other controls the start screen keeps its colour when disabled.
    Color fill = getBackgroundColor();
    if (fill.a == 0) {
        return;
    }
    fill.a = static_cast<uint8_t>(std::clamp(std::lround(fill.a * getAlpha()), 0L, 255L));
    const Vector quad[4] = {{0.0f, getHeight()}, {getWidth(), getHeight()}, {0.0f, 0.0f}, {getWidth(), 0.0f}};
    brelo::BlendScope blend(brelo::UiBlendScope::getCurrentConfiguration());
    brelo::GlState::getInstance()->drawVerticesWithColor(brelo::GlState::kModeTriangleStrip, quad, 4, fill);
}

void TitleView::onButtonTap(brelo::ButtonBase* button, const brelo::PointerPosition& position) {
    // The gallery, the browser, the lectures and the settings window open from screens that
    // do not exist yet; their buttons answer once they do.
    if (button != nullptr && button == versionButton) {
        showVersionInformationAlert();
    } else if (button != nullptr && button == myGalleryButton && tutorialTool) {
        tutorialTool->closeTutorialTip(true);
    }
}

std::unique_ptr<brelo::ViewCommandSelector> TitleView::createCommandSelector() {
    return std::make_unique<TitleCommandSelector>();
}

bool TitleView::isTutorialTipShowing() const {
    return tutorialTool && tutorialTool->isTutorialTipShowing();
}

bool TitleView::isConditionMet(int condition, bool* unrecognised) {
    if (condition == TitleTutorialTool::kTipCondition) {
        if (unrecognised != nullptr) {
            *unrecognised = false;
        }
        return isTutorialTipShowing();
    }
    return BaseView::isConditionMet(condition, unrecognised);
}

int TitleView::getCommandStateOverride(int command, int condition, int trigger) {
    if (command == kCommandCancel && condition == TitleTutorialTool::kTipCondition) {
        return isTutorialTipShowing() ? brelo::CommandState::kRunnable : brelo::CommandState::kDisabled;
    }
    return BaseView::getCommandStateOverride(command, condition, trigger);
}

bool TitleView::executeCommandOverride(int command, int condition, int trigger) {
    // The framework's own Close never leaves the start screen while the tip is its to close.
    if (command == kCommandCancel && condition == TitleTutorialTool::kTipCondition) {
        return true;
    }
    return BaseView::executeCommandOverride(command, condition, trigger);
}

void TitleView::onButtonLongPress(brelo::ButtonBase* button, const brelo::PointerPosition& position) {
    if (button != nullptr && button == versionButton) {
        showDeviceInformationAlert();
    }
}

void TitleView::closeCurrentAlert() {
    if (currentAlert) {
        currentAlert->setEventListener(brelo::Weak<brelo::AlertBoxEventListener>());
        currentAlert->close();
        currentAlert.reset();
    }
}

void TitleView::showAlert(int tag, const String& title, const String& message, const String& secondButtonKey) {
    // Escape and Enter both answer "OK".
    showAlert(tag, title, message, {String(U"OK"), secondButtonKey}, 0, 0, false);
}

void TitleView::showAlert(int tag, const String& title, const String& message, const std::vector<String>& buttonKeys,
                          int cancelIndex, int preferredIndex, bool vertical) {
    closeCurrentAlert();
    auto alert = std::make_unique<brelo::AlertBox>(tag, title, message, false);
    for (const String& key : buttonKeys) {
        alert->addButton(StringUtil::localize(key));
    }
    alert->cancelButtonIndex = cancelIndex;
    alert->preferredButtonIndex = preferredIndex;
    alert->verticalButtons = vertical;
    alert->setEventListener(getWeak<brelo::AlertBoxEventListener>());
    currentAlert = std::move(alert);
    currentAlert->show();
}

void TitleView::showVersionInformationAlert() {
    String productName = ApplicationUtil::getApplicationName();
    String fileVersion = ApplicationUtil::getFullVersionString();
    if (brelo::BreloApplication* application = brelo::BreloApplication::getInstance()) {
        if (!application->getProductName().empty()) {
            productName = application->getProductName();
        }
        if (!application->getFileVersion().empty()) {
            fileVersion = application->getFileVersion();
        }
    }
    String deviceUuid;
    if (ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk()) {
        deviceUuid = configuration->getDeviceUuid();
    }
    const String message =
        StringUtil::format(StringUtil::localize(String(U"VersionInformation_Message")), productName.c_str(),
                           ApplicationUtil::getVersionString().c_str(), fileVersion.c_str(), deviceUuid.c_str());
    showAlert(kVersionInformationAlert, StringUtil::localize(String(U"VersionInformation_Title")), message,
              String(U"VersionInformation_CopyUUID"));
}

void TitleView::showDeviceInformationAlert() {
    showAlert(kDeviceInformationAlert, StringUtil::localize(String(U"VersionInformation_Device_Info")),
              getDeviceInformationText(), String(U"VersionInformation_Copy_Device_Info"));
}

String TitleView::getDeviceInformationText() const {
    const String deviceName = brelo::DeviceInformation::getOsName();
    const String machineName = brelo::DeviceInformation::getOsNameWithBuild();
    const String cpuName = brelo::DeviceInformation::getDeviceName();
    const String osVersion = brelo::DeviceInformation::getOsVersion();
    String renderer;
    String glVersion;
    String gpuBehavior;
    if (brelo::GlState* gl = brelo::GlState::getInstance()) {
        renderer = gl->getRendererName();
        const String version = gl->getGlVersionString();
        if (version.startsWith(String(U"OpenGL ES "))) {
            glVersion = version;
        }
        gpuBehavior = gl->getGpuBehaviorString();
    }
    return String(U"Device Name: ") + deviceName + U"\n" + U"OS version: " + osVersion + U"\n" + U"Machine Name: " +
           machineName + U"\n" + U"CPU: " + cpuName + U"\n" + U"Renderer: " + renderer + U"\n" +
           U"OpenGL ES Version: " + glVersion + U"\n" + U"GPU Behavior: " + gpuBehavior;
}

void TitleView::copyToClipboard(const String& text) {
    brelo::BreloEngine* engine = getEngine();
    brelo::ClipboardManager* clipboard = engine != nullptr ? engine->getClipboardManager() : nullptr;
    if (clipboard == nullptr) {
        return;
    }
    // A failed copy is not reported on the start screen.
    String error;
    clipboard->setText(text, &error);
}

void TitleView::onAlertBoxButtonTapped(brelo::AlertBox* alert, int buttonIndex) {
    if (alert == nullptr) {
        return;
    }
    // Alerts answered before this one have left their call stacks.
    std::erase_if(answeredAlerts, [alert](const std::unique_ptr<brelo::AlertBox>& old) { return old.get() != alert; });
    switch (alert->getTag()) {
        case kVersionInformationAlert:
            if (buttonIndex == 1) {
                if (ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk()) {
                    copyToClipboard(configuration->getDeviceUuid());
                }
            }
            break;
        case kDeviceInformationAlert:
            if (buttonIndex == 1) {
                copyToClipboard(getDeviceInformationText());
            }
            break;
        default:
            break;
    }
    // The answered alert stops being current before the answer moves the start-up on, so
    // that the next step may show its own.
    const bool current = alert == currentAlert.get();
    if (current) {
        answeredAlerts.push_back(std::move(currentAlert));
    }
    dispatchStartupAnswer(alert->getTag(), buttonIndex);
}

}  // namespace veskpaint

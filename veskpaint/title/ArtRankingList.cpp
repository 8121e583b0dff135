#include "veskpaint/title/ArtRankingList.h"

#include <algorithm>
#include <cmath>

#include "brelo/animation/ScrollAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/engine/Timer.h"
#include "brelo/gl/GlState.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/LayoutAlignment.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/control/WaitIndicator.h"
#include "brelo/ui/widget/GridControl.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/shell/VeskPaintBreloApplication.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/ArtRankingListListener.h"
#include "veskpaint/title/ArtRankingTool.h"
#include "veskpaint/title/RankingArtItem.h"
#include "veskpaint/title/RankingItem.h"
#include "veskpaint/title/RankingNewsItem.h"
#include "veskpaint/title/TitleTextMetrics.h"

namespace veskpaint {

using brelo::Color;
using brelo::String;
using brelo::StringUtil;
using brelo::Vector;

namespace {

const Color kListWhite{255, 255, 255, 255};
const Color kListMessageGrey{127, 127, 127, 255};
constexpr float kMessageFontSize = 18.0f;
constexpr float kListWaitIndicatorSize = 30.0f;
constexpr float kCategoryButtonHeight = 48.0f;
constexpr float kArrowButtonSize = 30.0f;

void requestListRedraw() {
    if (brelo::GlState* state = brelo::GlState::getInstance()) {
        state->requestRender(1);
    }
}

}  // namespace

ArtRankingList::Metrics ArtRankingList::getMetrics(bool tablet) {
    Metrics m;
    m.topMargin = tablet ? 10.0f : 5.0f;
    m.fontSize = tablet ? 24.0f : 16.0f;
    m.categoryButtonWidth = tablet ? 250.0f : 150.0f;
    m.arrowOffset = tablet ? -2.0f : -6.0f;
    m.itemWidthLimit = tablet ? 220.0f : 120.0f;
    m.itemHeightLimit = tablet ? 262.0f : 162.0f;
    m.thumbnailLimit = tablet ? 200.0f : 100.0f;
    return m;
}

bool ArtRankingList::isTabletDevice() {
    // This program runs on the desktop, which always counts as a tablet-class device.
    return true;
}

ArtRankingList::ArtRankingList(int32_t id, TitleTextMetrics* metrics)
    : brelo::Control(id),
      metrics(metrics != nullptr ? metrics : TitleTextMetrics::getPlatformMetrics()),
      sizes(getMetrics(isTabletDevice())) {
    rankingItems.max_load_factor(1.0f);
    createControls();
}

ArtRankingList::~ArtRankingList() {
    autoScrollTimer->listener = brelo::Weak<brelo::TimerEventListener>();
    if (autoScrollTimer->isRunning()) {
        autoScrollTimer->stop();
    }
    waitIndicator->stopAnimation();
    if (rankingTool != nullptr) {
        rankingTool->removeArtRankingToolListener(getWeak<ArtRankingToolListener>());
    }
    setDestroyed<ArtRankingToolListener>();
    // The grid hands its items back while this list can still hear it.
    gridControl->clearItems();
    gridControl->setItemListener(nullptr, false);
    gridControl->setEventListener(nullptr);
    gridControl->setScrollableControlListener(nullptr);
    categoryButton->setEventListener(nullptr);
    categoryArrowButton->setEventListener(nullptr);
    autoScrollTimer.reset();
    rankingItems.clear();
}

void ArtRankingList::createControls() {
    autoScrollTimer = std::make_unique<brelo::Timer>(kAutoScrollTimerId, kAutoScrollInterval, false);
    autoScrollTimer->listener = getWeak<brelo::TimerEventListener>();

    {
        auto label = std::make_unique<brelo::Label>();
        label->setFontName(brelo::TextControlBase::getDefaultBoldFontName());
        label->setFontSize(sizes.fontSize);
        label->setLabelType(brelo::TextControlBase::kLabelTypeNormal);
        // It only reserves the header row.
        label->setHeight(metrics->getLineHeight(label->getFontName(), sizes.fontSize), false);
        label->setHorizontalAlignment(brelo::TextControlBase::kHorizontalAlignmentCenter);
        label->setVerticalAlignment(brelo::TextControlBase::kVerticalAlignmentMiddle);
        label->setTextColor(kListWhite);
        label->setVisible(false, false);
        titleLabel = label.get();
        addChild(std::move(label));
    }
    {
        auto label = std::make_unique<brelo::Label>();
        label->setFontSize(kMessageFontSize);
        label->setHorizontalAlignment(brelo::TextControlBase::kHorizontalAlignmentCenter);
        label->setVerticalAlignment(brelo::TextControlBase::kVerticalAlignmentMiddle);
        label->setTextColor(kListMessageGrey);
        label->setVisible(false, false);
        messageLabel = label.get();
        addChild(std::move(label));
    }
    {
        auto indicator = std::make_unique<brelo::WaitIndicator>();
        indicator->setColor(kListWhite);
        indicator->setSize(kListWaitIndicatorSize, kListWaitIndicatorSize, false);
        indicator->setVisible(false, false);
        waitIndicator = indicator.get();
        addChild(std::move(indicator));
    }
    {
        auto grid = std::make_unique<brelo::GridControl>();
        grid->setItemsPerLine(1);
        grid->setScrollDirection(brelo::GridControl::kDirectionHorizontal);
        grid->setIsShowingScrollbars(false);
        grid->setScrollableControlListener(this);
        grid->setEventListener(this);
        gridControl = grid.get();
        addChild(std::move(grid));
        gridControl->setItemListener(this, true);
    }
    {
        auto button = std::make_unique<brelo::Button>(kCategoryButtonId);
        button->setButtonType(brelo::Button::kTypeText);
        button->setTextLayoutMode(1);
        button->setSize(sizes.categoryButtonWidth, kCategoryButtonHeight, false);
        button->setFontName(brelo::TextControlBase::getDefaultBoldFontName());
        button->setFontSize(sizes.fontSize);
        button->setTextHorizontalMargin(2.0f);
        button->setTextVerticalMargin(0.0f);
        button->setEventListener(this);
        categoryButton = button.get();
        addChild(std::move(button));
    }
    {
        auto button = std::make_unique<brelo::Button>(kCategoryArrowButtonId);
        button->setButtonType(brelo::Button::kTypeImage);
        button->setImage(kCategoryArrowSprite, kListWhite);
        button->setSize(kArrowButtonSize, kArrowButtonSize, false);
        button->setEventListener(this);
        categoryArrowButton = button.get();
        addChild(std::move(button));
    }
}

Vector ArtRankingList::calculateItemSize(float available) const {
    return Vector(std::min(sizes.itemWidthLimit, available), std::min(sizes.itemHeightLimit, available));
}

void ArtRankingList::layoutSubComponents() {
    const float width = getContentWidth();
    const float height = getContentHeight();
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return;
    }
    const float m = sizes.topMargin;
    waitIndicator->setPosition(std::round((width - waitIndicator->getWidth()) * 0.5f),
                               std::round((height - waitIndicator->getHeight()) * 0.5f), false);
    titleLabel->setPadding(0.0f, rightInset, 0.0f, leftInset);
    titleLabel->setWidth(width, false);
    titleLabel->setPosition(0.0f, m, false);
    categoryButton->setPosition(width * 0.5f - categoryButton->getWidth() * 0.5f, m, false);
    categoryArrowButton->setPosition(width * 0.5f + categoryButton->getWidth() * 0.5f, m + sizes.arrowOffset, false);
    messageLabel->setSize(width, height, false);
    messageLabel->setPosition(0.0f, 0.0f, false);

    // The header keeps its row only when the items below it still get a useful picture.
    const float gridBorders = gridControl->getBorderWidth(kSideTop) + gridControl->getBorderWidth(kSideBottom);
    const float top = std::round(titleLabel->getY() + titleLabel->getHeight());
    const float below = std::max(std::floor(height - top), 0.0f);
    const float available = std::max(below - gridBorders - 2.0f * m, 0.0f);
    const Vector box = RankingItem::getThumbnailBox(calculateItemSize(available), sizes.thumbnailLimit);
    if (available > 0.0f && box.x >= sizes.thumbnailLimit * 0.5f && box.y >= sizes.thumbnailLimit * 0.5f) {
        gridControl->setSize(width, below, false);
        gridControl->setPosition(0.0f, top, false);
        isHeaderShown = true;
    } else {
        gridControl->setSize(width, std::floor(height), false);
        gridControl->setPosition(0.0f, 0.0f, false);
        isHeaderShown = false;
    }
    updateHeaderVisibility();

    const float k = std::max(gridControl->getHeight() - gridBorders - 2.0f * m, 0.0f);
    const float itemHeight = std::min(sizes.itemHeightLimit, k);
    const float v = std::floor(std::max(gridControl->getHeight() - itemHeight, 0.0f) * 0.5f);
    gridControl->setPadding(v, rightInset, v, leftInset);

    brelo::Control::layoutSubComponents();

    const Vector size = calculateItemSize(gridControl->getContentHeight());
    if (size.x != itemSize.x || size.y != itemSize.y) {
        itemSize = size;
        reloadGrid();
    } else {
        updateLooping();
    }
}

void ArtRankingList::reloadGrid() {
    gridControl->reloadItems();
    updateLooping();
}

void ArtRankingList::updateLooping() {
    // The grid's looping shows only one round of items however wide it is: a carousel that
    // fits its band does not loop, so that every item shows.
    const bool loops = gridControl->getScrollContentWidth() > gridControl->getContentWidth();
    if (loops != gridControl->isLooping()) {
        gridControl->setIsLooping(loops);
        gridControl->setNeedsLayout(true);
    }
}

void ArtRankingList::setInsets(float left, float right) {
    if (left == leftInset && right == rightInset) {
        return;
    }
    leftInset = left;
    rightInset = right;
    setNeedsLayout(true);
}

void ArtRankingList::updateHeaderVisibility() {
    const bool shown =
        rankingTool != nullptr && rankingTool->getRequestState() == ArtRankingTool::kStateLoaded && isHeaderShown;
    titleLabel->setVisible(shown, true);
    categoryButton->setVisible(shown, true);
    categoryArrowButton->setVisible(shown, true);
}

void ArtRankingList::refreshState() {
    const int32_t state = rankingTool != nullptr ? rankingTool->getRequestState() : ArtRankingTool::kStateNone;
    if (state == ArtRankingTool::kStateRequesting) {
        if (!waitIndicator->isVisible()) {
            waitIndicator->setVisible(true, true);
            waitIndicator->startAnimation();
        }
        gridControl->setVisible(false, true);
        updateHeaderVisibility();
        messageLabel->setVisible(false, true);
        requestListRedraw();
        return;
    }
    if (waitIndicator->isVisible()) {
        waitIndicator->setVisible(false, true);
        waitIndicator->stopAnimation();
    }
    if (state == ArtRankingTool::kStateLoaded) {
        const char32_t* title = U"";
        switch (rankingTool->getRankingMode()) {
            case 1:
                title = U"Title_DailyRanking";
                break;
            case 2:
                title = U"Title_WeeklyRanking";
                break;
            case 3:
                title = U"Title_MonthlyRanking";
                break;
            default:
                break;
        }
        const bool news = ConfigurationChunk::getConfigurationChunk()->getRankingCategoryId() == kNewsCategory;
        categoryButton->setText(StringUtil::localize(String(news ? U"Title_RankingNews" : title)));
        categoryButton->setTextColor(kListWhite);
        gridControl->setVisible(true, true);
        updateHeaderVisibility();
        messageLabel->setVisible(false, true);
    } else if (state == ArtRankingTool::kStateRequestFailed || state == ArtRankingTool::kStateInvalidResponse) {
        gridControl->setVisible(false, true);
        updateHeaderVisibility();
        // The tool's own message is for the log, not the user.
        messageLabel->setText(StringUtil::localize(String(
            state == ArtRankingTool::kStateRequestFailed ? U"Title_ConnectionError" : U"Title_Ranking_ParseError")));
        messageLabel->setVisible(true, true);
    } else {
        gridControl->setVisible(false, true);
        updateHeaderVisibility();
        messageLabel->setVisible(false, true);
    }
    requestListRedraw();
}

void ArtRankingList::requestRanking() {
    // Only a service that can answer is asked.
    if (rankingTool == nullptr || !ApplicationUtil::getServiceSettings().isDeployed()) {
        return;
    }
    int32_t category = ConfigurationChunk::getConfigurationChunk()->getRankingCategoryId();
    if (rankingTool->getDefaultCategoryId() == kForcedDefaultCategory && category != kNewsCategory) {
        category = kForcedDefaultCategory;
    }
    const bool news = category == kNewsCategory;
    rankingTool->requestRankingData(0, news ? 0 : kRankingSize, news ? kRankingSize : 1, ApplicationUtil::getLanguage(),
                                    String(), category);
}

void ArtRankingList::setRankingTool(ArtRankingTool* tool) {
    if (tool == rankingTool) {
        return;
    }
    if (rankingTool != nullptr) {
        rankingTool->removeArtRankingToolListener(getWeak<ArtRankingToolListener>());
    }
    rankingTool = tool;
    if (rankingTool != nullptr) {
        rankingTool->addArtRankingToolListener(getWeak<ArtRankingToolListener>());
    }
    for (RankingItem* item : rankingItems) {
        item->setRankingTool(tool);
    }
    refreshState();
}

bool ArtRankingList::isStartupFinished() {
    if (!brelo::BreloApplication::hasInstance()) {
        return false;
    }
    auto* app = dynamic_cast<VeskPaintBreloApplication*>(brelo::BreloApplication::getInstance());
    return app != nullptr && app->isLaunchCompleted();
}

void ArtRankingList::startTimerIfIdle() {
    if (isActive && !autoScrollTimer->isRunning()) {
        autoScrollTimer->start();
    }
}

void ArtRankingList::resume() {
    if (isActive) {
        return;
    }
    isActive = true;
    startTimerIfIdle();
    if (waitIndicator->isVisible()) {
        waitIndicator->startAnimation();
    }
    for (RankingItem* item : rankingItems) {
        item->startWaitIndicator();
    }
    if (isStartupFinished()) {
        requestRanking();
    }
}

void ArtRankingList::pause() {
    if (!isActive) {
        return;
    }
    isActive = false;
    if (rankingTool != nullptr && rankingTool->getRequestState() == ArtRankingTool::kStateRequesting) {
        rankingTool->cancelRankingRequest();
    }
    if (autoScrollTimer->isRunning()) {
        autoScrollTimer->stop();
    }
    if (waitIndicator->isVisible()) {
        waitIndicator->stopAnimation();
    }
    for (RankingItem* item : rankingItems) {
        item->stopWaitIndicator();
    }
    if (rankingTool != nullptr) {
        rankingTool->clearRankingData();
    }
    reloadGrid();
    refreshState();
}

void ArtRankingList::saveState(brelo::DataOutputStream* stream) {
    if (stream == nullptr) {
        return;
    }
    // No category menu is ever open (it comes with the popup menu rows).
    stream->writeBoolean(false);
    const Vector offset = gridControl->getScrollOffset();
    stream->writeFloat(offset.x);
    stream->writeFloat(offset.y);
}

void ArtRankingList::restoreState(brelo::DataInputStream* stream) {
    if (stream == nullptr) {
        return;
    }
    stream->readBoolean();
    const float x = stream->readFloat();
    const float y = stream->readFloat();
    // A damaged position is no position.
    savedScrollPosition = std::isfinite(x) && std::isfinite(y) ? Vector(x, y) : Vector();
    resume();
}

// ---- The tool's notifications ----

void ArtRankingList::onArtRankingRequestStart(ArtRankingTool* tool) {
    refreshState();
}

void ArtRankingList::onArtRankingRequestSuccess(ArtRankingTool* tool) {
    refreshState();
    reloadGrid();
    if (savedScrollPosition.x == 0.0f && savedScrollPosition.y == 0.0f) {
        gridControl->setScrollOffsetX(0.0f, false, true);
    } else {
        gridControl->setScrollOffset(savedScrollPosition, false, true);
        savedScrollPosition = Vector();
    }
}

void ArtRankingList::onArtRankingRequestFail(ArtRankingTool* tool, int32_t state, String message) {
    refreshState();
}

void ArtRankingList::onArtRankingRequestCancel(ArtRankingTool* tool) {
    refreshState();
}

// ---- Feeding the grid ----

int ArtRankingList::getGridItemCount(brelo::GridControl* grid) {
    if (rankingTool == nullptr) {
        return 0;
    }
    const int n = rankingTool->getNewsCount() + rankingTool->getArtCount();
    // A blank item keeps a gap between the last and the first item of the loop.
    return n == 0 ? 0 : n + 1;
}

Vector ArtRankingList::getGridItemSize(brelo::GridControl* grid, int index) {
    return calculateItemSize(gridControl->getContentHeight());
}

std::unique_ptr<brelo::Component> ArtRankingList::createGridItem(brelo::GridControl* grid, int index,
                                                                 brelo::Component* reusable, bool placeholder) {
    if (rankingTool == nullptr || placeholder || index < 0) {
        return nullptr;
    }
    const int newsCount = rankingTool->getNewsCount();
    const int artCount = rankingTool->getArtCount();
    if (index < newsCount) {
        std::unique_ptr<RankingNewsItem> made;
        auto* item = dynamic_cast<RankingNewsItem*>(reusable);
        if (item != nullptr) {
            item->setRankingTool(rankingTool);
        } else {
            made = std::make_unique<RankingNewsItem>(rankingTool, metrics);
            made->setRankingItemListener(this);
            item = made.get();
            rankingItems.insert(item);
        }
        RankingNews* record = rankingTool->getNews(index);
        if (record != item->getRecord()) {
            item->setRecord(record);
        } else {
            item->updateContents();
        }
        return made;
    }
    if (index < newsCount + artCount) {
        std::unique_ptr<RankingArtItem> made;
        auto* item = dynamic_cast<RankingArtItem*>(reusable);
        if (item != nullptr) {
            item->setRankingTool(rankingTool);
        } else {
            made = std::make_unique<RankingArtItem>(rankingTool, metrics);
            made->setRankingItemListener(this);
            item = made.get();
            rankingItems.insert(item);
        }
        RankingArt* record = rankingTool->getArt(index - newsCount);
        if (record != item->getRecord()) {
            item->setRecord(record);
        } else {
            item->updateContents();
        }
        return made;
    }
    if (index == newsCount + artCount) {
        auto blank = std::make_unique<brelo::Control>();
        blank->setVisible(false, false);
        return blank;
    }
    return nullptr;
}

int ArtRankingList::getGridItemAlignment(brelo::GridControl* grid, int index, brelo::Component* item) {
    return static_cast<int>(brelo::LayoutAlignment::Center);
}

void ArtRankingList::onGridItemRemoved(brelo::GridControl* grid, std::unique_ptr<brelo::Component>& item) {
    if (auto* ranking = dynamic_cast<RankingItem*>(item.get())) {
        rankingItems.erase(ranking);
    }
}

// ---- Taps ----

void ArtRankingList::onRankingItemTap(RankingItem* item) {
    if (rankingItems.find(item) == rankingItems.end()) {
        return;
    }
    const String* url = item->getLinkUrl();
    if (url != nullptr && !url->empty() && rankingListListener != nullptr) {
        rankingListListener->onArtRankingListOpenUrl(this, String(*url));
    }
}

// ---- The automatic advance ----

void ArtRankingList::onTimerElapsed(brelo::Timer* timer) {
    if (timer != autoScrollTimer.get()) {
        return;
    }
    if (!scrollToNextItem() && brelo::ThreadManager::isInitialized()) {
        // A step that could not run is tried again three seconds later.
        brelo::ThreadManager::getInstance()->dispatchMainThreadTask(this, kAutoScrollTaskId, nullptr, false, false);
    }
}

void ArtRankingList::runTask(int what, void* parameter) {
    if (what == kAutoScrollTaskId) {
        startTimerIfIdle();
    }
}

void ArtRankingList::onAnimationEnded(brelo::Animation* animation) {
    if (animation != nullptr && animation->getId() == kAdvanceAnimationId) {
        startTimerIfIdle();
    }
}

void ArtRankingList::onScrollStarted(brelo::ScrollableControl* control) {
    if (autoScrollTimer->isRunning()) {
        autoScrollTimer->stop();
        isAutoScrollPausedByScroll = true;
    }
}

void ArtRankingList::onScrollEnded(brelo::ScrollableControl* control, bool animated) {
    if (isAutoScrollPausedByScroll) {
        startTimerIfIdle();
        isAutoScrollPausedByScroll = false;
    }
}

bool ArtRankingList::scrollToNextItem() {
    if (rankingTool == nullptr || !isActive || !gridControl->isVisible() || gridControl->isMoving()) {
        return false;
    }
    const float innerWidth = gridControl->getContentWidth();
    const float contentWidth = gridControl->getScrollContentWidth();
    if (!(contentWidth > innerWidth)) {
        return false;
    }
    const int n = rankingTool->getNewsCount() + rankingTool->getArtCount();
    const int count = n + 1;
    // The carousel waits for the pictures it shows.
    const int last = gridControl->getLastVisibleIndex();
    const int shown = ((last - 1) % count + count) % count;
    if (shown < n) {
        auto* item = dynamic_cast<RankingItem*>(gridControl->getItemComponent(shown));
        if (item == nullptr || !(item->isThumbnailLoaded() || item->isThumbnailFailed())) {
            return false;
        }
    }
    float x = gridControl->getScrollOffsetX();
    if (x < 0.0f) {
        x = std::fmod(x, contentWidth) + contentWidth;
    }
    const int first = std::max(gridControl->getIndexAt(Vector(x, 0.0f)), 0);
    const int target = (first + 1) % count;
    const float w = std::min(sizes.itemWidthLimit, gridControl->getContentHeight());
    const float g = gridControl->getColumnSpacing();
    const float endX = (w + g) * static_cast<float>(target) + g;
    const float startX = first < target ? x : std::fmod(x, contentWidth - innerWidth) - innerWidth;
    if (startX > endX) {
        return false;
    }
    brelo::AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return false;
    }
    auto animation = std::make_unique<brelo::ScrollAnimation>(gridControl->getWeak<brelo::Component>(),
                                                              kAdvanceSeconds);
    animation->setId(kAdvanceAnimationId);
    animation->setEaseType(brelo::EaseType::Linear);
    animation->setListener(this);
    // The carousel stays touchable while it moves.
    animation->setFlags(brelo::Animation::kFlagKeepsHits);
    animation->startOffset = Vector(startX, 0.0f);
    animation->endOffset = Vector(endX, 0.0f);
    manager->startAnimation(std::move(animation));
    return true;
}

}  // namespace veskpaint

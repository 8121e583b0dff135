#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "brelo/component/AnimationListener.h"
#include "brelo/engine/String.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/geometry/Vector.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/ScrollableControlListener.h"
#include "brelo/ui/widget/GridControlEventListener.h"
#include "brelo/ui/widget/GridControlItemListener.h"
#include "veskpaint/title/ArtRankingToolListener.h"
#include "veskpaint/title/RankingItemListener.h"

namespace brelo {
class Button;
class DataInputStream;
class DataOutputStream;
class GridControl;
class Label;
class Timer;
class WaitIndicator;
}  // namespace brelo

namespace veskpaint {

class ArtRankingListListener;
class ArtRankingTool;
class RankingItem;
class TitleTextMetrics;

// The ranking band of the start screen: an endless, horizontally scrolling carousel of the
// ranked artworks and news entries of an ArtRankingTool, headed by a button naming the
// ranking. A wait indicator turns while the ranking loads and a grey message replaces it
// when loading fails. While active, the carousel moves on by one item three seconds after it
// last came to rest, waiting for the pictures it shows. Main thread only.
class ArtRankingList : public brelo::Control,
                       public brelo::AnimationListener,
                       public ArtRankingToolListener,
                       public brelo::GridControlEventListener,
                       public brelo::GridControlItemListener,
                       public RankingItemListener,
                       public brelo::ScrollableControlListener,
                       public brelo::TaskObject,
                       public brelo::ButtonBaseEventListener,
                       public brelo::TimerEventListener {
public:
    static constexpr int32_t kCategoryButtonId = 12567;
    static constexpr int32_t kCategoryArrowButtonId = 12568;
    static constexpr int32_t kCategoryArrowSprite = 1094;
    static constexpr int kAutoScrollTimerId = 100;
    static constexpr double kAutoScrollInterval = 3.0;
    static constexpr int kAutoScrollTaskId = 100;
    static constexpr int32_t kAdvanceAnimationId = 100;
    static constexpr double kAdvanceSeconds = 0.75;
    static constexpr int32_t kNewsCategory = -1;
    // A service default that wins over a stored category (never over the news feed).
    static constexpr int32_t kForcedDefaultCategory = 6;
    static constexpr int32_t kRankingSize = 20;

    // The sizes of a device class (the desktop counts as tablet-class).
    struct Metrics {
        float topMargin = 0.0f;
        float fontSize = 0.0f;
        float categoryButtonWidth = 0.0f;
        float arrowOffset = 0.0f;
        float itemWidthLimit = 0.0f;
        float itemHeightLimit = 0.0f;
        float thumbnailLimit = 0.0f;
    };
    static Metrics getMetrics(bool tablet);
    static bool isTabletDevice();

    // Null metrics measure with the platform's text services.
    explicit ArtRankingList(int32_t id, TitleTextMetrics* metrics = nullptr);
    ~ArtRankingList() override;

    void setArtRankingListListener(ArtRankingListListener* listener) { rankingListListener = listener; }
    void setRankingTool(ArtRankingTool* tool);
    ArtRankingTool* getRankingTool() const { return rankingTool; }
    void setInsets(float left, float right);
    // Starts the timer and, once the start-up has finished, asks for the ranking.
    void resume();
    // Stops the timer and any request and drops the ranking: it is fetched anew on return.
    void pause();
    void requestRanking();
    // The carousel's position across a rebuild of the screen.
    void saveState(brelo::DataOutputStream* stream);
    void restoreState(brelo::DataInputStream* stream);

    brelo::Vector calculateItemSize(float available) const;
    void refreshState();
    void updateHeaderVisibility();
    // One advance step; true when it started the animation.
    bool scrollToNextItem();

    void layoutSubComponents() override;

    // ArtRankingToolListener.
    void onArtRankingRequestStart(ArtRankingTool* tool) override;
    void onArtRankingRequestSuccess(ArtRankingTool* tool) override;
    void onArtRankingRequestFail(ArtRankingTool* tool, int32_t state, brelo::String message) override;
    void onArtRankingRequestCancel(ArtRankingTool* tool) override;
    // GridControlItemListener.
    int getGridItemCount(brelo::GridControl* grid) override;
    brelo::Vector getGridItemSize(brelo::GridControl* grid, int index) override;
    std::unique_ptr<brelo::Component> createGridItem(brelo::GridControl* grid, int index, brelo::Component* reusable,
                                                     bool placeholder) override;
    int getGridItemAlignment(brelo::GridControl* grid, int index, brelo::Component* item) override;
    void onGridItemRemoved(brelo::GridControl* grid, std::unique_ptr<brelo::Component>& item) override;
    // RankingItemListener.
    void onRankingItemTap(RankingItem* item) override;
    // ScrollableControlListener: the user's scrolling postpones the next step.
    void onScrollStarted(brelo::ScrollableControl* control) override;
    void onScrollEnded(brelo::ScrollableControl* control, bool animated) override;
    // TaskObject.
    void runTask(int what, void* parameter) override;
    // AnimationListener.
    void onAnimationEnded(brelo::Animation* animation) override;
    // TimerEventListener.
    void onTimerStart(brelo::Timer* timer) override {}
    void onTimerStop(brelo::Timer* timer) override {}
    void onTimerElapsed(brelo::Timer* timer) override;
    // ButtonBaseEventListener: the category menu comes with the menu rows of the popup tables.
    void onButtonTap(brelo::ButtonBase* button, const brelo::PointerPosition& position) override {}

    // The parts, for the screen and tests; owned by the control tree.
    brelo::Label* getTitleLabel() const { return titleLabel; }
    brelo::Label* getMessageLabel() const { return messageLabel; }
    brelo::Button* getCategoryButton() const { return categoryButton; }
    brelo::Button* getCategoryArrowButton() const { return categoryArrowButton; }
    brelo::WaitIndicator* getWaitIndicator() const { return waitIndicator; }
    brelo::GridControl* getGridControl() const { return gridControl; }
    brelo::Timer* getAutoScrollTimer() const { return autoScrollTimer.get(); }
    bool getIsActive() const { return isActive; }
    bool getIsHeaderShown() const { return isHeaderShown; }
    brelo::Vector getItemSize() const { return itemSize; }
    brelo::Vector getSavedScrollPosition() const { return savedScrollPosition; }
    size_t getRankingItemCount() const { return rankingItems.size(); }

private:
    void createControls();
    void startTimerIfIdle();
    void reloadGrid();
    void updateLooping();
    // Whether the start-up chain has finished in this process.
    static bool isStartupFinished();

    TitleTextMetrics* metrics = nullptr;
    Metrics sizes;
    ArtRankingListListener* rankingListListener = nullptr;
    ArtRankingTool* rankingTool = nullptr;
    brelo::Label* titleLabel = nullptr;
    brelo::Label* messageLabel = nullptr;
    brelo::Button* categoryButton = nullptr;
    brelo::Button* categoryArrowButton = nullptr;
    brelo::WaitIndicator* waitIndicator = nullptr;
    brelo::GridControl* gridControl = nullptr;
    float leftInset = 0.0f;
    float rightInset = 0.0f;
    bool isActive = false;
    // The items this list made that the grid still holds (the grid owns them).
    std::unordered_set<RankingItem*> rankingItems;
    std::unique_ptr<brelo::Timer> autoScrollTimer;
    bool isAutoScrollPausedByScroll = false;
    brelo::Vector itemSize;
    bool isHeaderShown = false;
    brelo::Vector savedScrollPosition;
};

}  // namespace veskpaint

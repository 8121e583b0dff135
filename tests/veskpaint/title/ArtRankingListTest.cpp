#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ImageBox.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/WaitIndicator.h"
#include "brelo/ui/gesture/TapGesture.h"
#include "brelo/ui/layout/FrameLayout.h"
#include "brelo/ui/widget/GridControl.h"
#include "tests/veskpaint/title/RankingTestSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/ArtRankingList.h"
#include "veskpaint/title/RankingArt.h"
#include "veskpaint/title/RankingArtItem.h"
#include "veskpaint/title/RankingItem.h"
#include "veskpaint/title/RankingNewsItem.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {
namespace {

using brelo::Vector;
using test::FedRankingTool;
using test::rankingAnswer;

// A list on its own, fed by a tool the test answers for, with timers run by hand.
class ArtRankingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationUtil::initialize();
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        savedCategory = configuration->getRankingCategoryId();
        configuration->setRankingCategoryId(0);
        list = std::make_unique<ArtRankingList>(1, &metrics);
        list->setRankingTool(&tool);
        list->setArtRankingListListener(&opened);
    }
    void TearDown() override {
        list.reset();
        ConfigurationChunk::getConfigurationChunk()->setRankingCategoryId(savedCategory);
    }
    void layOut(float width, float height) {
        list->setSize(width, height, true);
        test::layOutTree(list.get());
    }

    test::ManualTimers timers;
    test::FixedRankingMetrics metrics;
    test::OpenedUrls opened;
    FedRankingTool tool;
    std::unique_ptr<ArtRankingList> list;
    int32_t savedCategory = 0;
};

TEST_F(ArtRankingListTest, TheHeaderKeepsItsRowOnlyWhenThePicturesStayUseful) {
    // The desktop is a tablet-class device: margin 10, title line 24 x 1.2, pictures up to 200.
    tool.answer(rankingAnswer(1, 3));
    ASSERT_EQ(tool.getRequestState(), ArtRankingTool::kStateLoaded) << tool.getErrorMessage().toUtf8();
    struct Case {
        float height;
        bool header;
        float gridY;
        float gridHeight;
        float padding;
        Vector itemSize;
    };
    const Case cases[] = {
        // Title row ends at round(10 + 28.8) = 39; the header needs 162 left for the items.
        {400.0f, true, 39.0f, 361.0f, 49.0f, Vector(220.0f, 262.0f)},
        {221.0f, true, 39.0f, 182.0f, 10.0f, Vector(162.0f, 162.0f)},
        {220.0f, false, 0.0f, 220.0f, 10.0f, Vector(200.0f, 200.0f)},
        {100.0f, false, 0.0f, 100.0f, 10.0f, Vector(80.0f, 80.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        layOut(1000.0f, c.height);
        brelo::GridControl* grid = list->getGridControl();
        EXPECT_EQ(list->getIsHeaderShown(), c.header);
        EXPECT_EQ(grid->getY(), c.gridY);
        EXPECT_EQ(grid->getHeight(), c.gridHeight);
        EXPECT_EQ(grid->getWidth(), 1000.0f);
        EXPECT_EQ(grid->getPadding(brelo::Control::kSideTop), c.padding);
        EXPECT_EQ(grid->getPadding(brelo::Control::kSideBottom), c.padding);
        EXPECT_EQ(list->getItemSize().x, c.itemSize.x);
        EXPECT_EQ(list->getItemSize().y, c.itemSize.y);
        EXPECT_EQ(list->getCategoryButton()->isVisible(), c.header);
        EXPECT_EQ(list->getCategoryArrowButton()->isVisible(), c.header);
        // The category button is centred with its arrow to its right, two points higher.
        EXPECT_EQ(list->getCategoryButton()->getX(), 500.0f - 125.0f);
        EXPECT_EQ(list->getCategoryArrowButton()->getX(), 625.0f);
        EXPECT_EQ(list->getCategoryArrowButton()->getY(), 8.0f);
    }
    // The insets pad the carousel at its sides.
    list->setInsets(12.0f, 30.0f);
    layOut(1000.0f, 400.0f);
    EXPECT_EQ(list->getGridControl()->getPadding(brelo::Control::kSideLeft), 12.0f);
    EXPECT_EQ(list->getGridControl()->getPadding(brelo::Control::kSideRight), 30.0f);
}

TEST_F(ArtRankingListTest, NewsThenArtworksByRankThenOneBlankItemCloseTheLoop) {
    tool.answer(rankingAnswer(1, 3));
    layOut(2000.0f, 400.0f);
    brelo::GridControl* grid = list->getGridControl();
    ASSERT_EQ(grid->getItemCount(), 5);
    auto* news = dynamic_cast<RankingNewsItem*>(grid->getItemComponent(0));
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->getRecord(), tool.getNews(0));
    EXPECT_EQ(news->getHeaderLabel()->getText().toUtf8(), "News");
    EXPECT_EQ(news->getNameLabel()->getText().toUtf8(), "News 1");
    for (int i = 1; i <= 3; ++i) {
        auto* art = dynamic_cast<RankingArtItem*>(grid->getItemComponent(i));
        ASSERT_NE(art, nullptr) << i;
        EXPECT_EQ(art->getRecord(), tool.getArt(i - 1));
        // The name template of the text table uses the "%@" placeholder.
        EXPECT_EQ(art->getNameLabel()->getText().toUtf8(), "Art " + std::to_string(i));
        EXPECT_EQ(art->getHeaderLabel()->getText().toUtf8(), "No. " + std::to_string(i));
    }
    brelo::Component* blank = grid->getItemComponent(4);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(dynamic_cast<RankingItem*>(blank), nullptr);
    EXPECT_EQ(dynamic_cast<brelo::Control*>(blank)->getBackgroundColor().a, 0);
    EXPECT_EQ(list->getRankingItemCount(), 4u);
    EXPECT_EQ(grid->getScrollOffsetX(), 0.0f);

    // An answer without records leaves no items at all, not even the blank one, but the header.
    tool.answer(rankingAnswer(0, 0));
    list->layoutIfNeeded();
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->getItemCount(), 0);
    EXPECT_EQ(list->getRankingItemCount(), 0u);
    EXPECT_TRUE(list->getCategoryButton()->isVisible());
}

TEST_F(ArtRankingListTest, TheBandShowsTheStateOfTheRanking) {
    layOut(1000.0f, 400.0f);
    // Nothing before the first request.
    EXPECT_FALSE(list->getGridControl()->isVisible());
    EXPECT_FALSE(list->getMessageLabel()->isVisible());
    EXPECT_FALSE(list->getCategoryButton()->isVisible());

    struct Case {
        const char* name;
        int32_t category;
        std::string answer;  // empty: the request failed
        bool grid;
        std::string message;  // empty: hidden
        std::string title;
    };
    const Case cases[] = {
        {"daily", 0, rankingAnswer(1, 2, "daily"), true, "", "Daily Ranking"},
        {"monthly", 0, rankingAnswer(1, 2, "monthly"), true, "", "Monthly Ranking"},
        {"the news feed", -1, rankingAnswer(2, 0, "daily"), true, "", "News"},
        {"no connection", 0, "", false, "Could not connect to the server. Please check your connection.", ""},
        {"not a ranking", 0, "{}", false, "The ranking could not be read. Please try again later.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationChunk::getConfigurationChunk()->setRankingCategoryId(c.category);
        if (c.answer.empty()) {
            tool.fail();
        } else {
            tool.answer(c.answer);
        }
        EXPECT_EQ(list->getGridControl()->isVisible(), c.grid);
        EXPECT_EQ(list->getCategoryButton()->isVisible(), c.grid);
        EXPECT_EQ(list->getMessageLabel()->isVisible(), !c.message.empty());
        EXPECT_FALSE(list->getWaitIndicator()->isVisible());
        if (!c.message.empty()) {
            EXPECT_EQ(list->getMessageLabel()->getText().toUtf8(), c.message);
        } else {
            EXPECT_EQ(list->getCategoryButton()->getText().toUtf8(), c.title);
        }
    }
}

TEST_F(ArtRankingListTest, ATapOnAPictureOpensItsRecordsPageAndNothingElseDoes) {
    tool.answer(rankingAnswer(1, 2));
    layOut(2000.0f, 400.0f);
    brelo::GridControl* grid = list->getGridControl();
    auto tap = [&](int index) {
        auto* item = dynamic_cast<RankingItem*>(grid->getItemComponent(index));
        ASSERT_NE(item, nullptr);
        item->getTapGesture()->onTap(Vector(1.0f, 1.0f), 0.0);
    };
    tap(0);
    tap(2);
    EXPECT_EQ(opened.urls, (std::vector<std::string>{"https://n/1", "https://a/2"}));
    // The whole tap area takes the tap, not the parts inside it.
    auto* item = dynamic_cast<RankingItem*>(grid->getItemComponent(1));
    EXPECT_TRUE(item->getThumbnailTapArea()->isChildHitTestDisabled());

    // An item the list did not make, or one without a record, reports nothing.
    RankingArtItem stranger(&tool, &metrics);
    stranger.setRecord(tool.getArt(0));
    list->onRankingItemTap(&stranger);
    auto* first = dynamic_cast<RankingArtItem*>(grid->getItemComponent(1));
    first->setRecord(nullptr);
    list->onRankingItemTap(first);
    EXPECT_EQ(opened.urls.size(), 2u);
}

TEST_F(ArtRankingListTest, PauseStopsEverythingAndDropsTheRankingAndResumeStartsTheTimer) {
    tool.answer(rankingAnswer(1, 2));
    layOut(2000.0f, 400.0f);
    brelo::Timer* timer = list->getAutoScrollTimer();
    EXPECT_FALSE(timers.isRunning(timer));
    list->resume();
    EXPECT_TRUE(list->getIsActive());
    EXPECT_TRUE(timers.isRunning(timer));
    EXPECT_EQ(timer->getId(), ArtRankingList::kAutoScrollTimerId);
    EXPECT_EQ(timer->getInterval(), 3.0);
    EXPECT_FALSE(timer->getIsRepeat());

    // The user's scrolling holds the timer until the movement ends.
    list->onScrollStarted(list->getGridControl());
    EXPECT_FALSE(timers.isRunning(timer));
    list->onScrollEnded(list->getGridControl(), true);
    EXPECT_TRUE(timers.isRunning(timer));
    // An end without a start of the user's own changes nothing.
    list->pause();
    list->onScrollEnded(list->getGridControl(), true);
    EXPECT_FALSE(timers.isRunning(timer));

    EXPECT_FALSE(list->getIsActive());
    EXPECT_EQ(tool.getArtCount(), 0);
    list->getGridControl()->layoutIfNeeded();
    EXPECT_EQ(list->getGridControl()->getItemCount(), 0);
    EXPECT_EQ(list->getRankingItemCount(), 0u);
    EXPECT_FALSE(list->getGridControl()->isVisible());
    // Without a view there is nothing to animate with: no step.
    list->resume();
    EXPECT_FALSE(list->scrollToNextItem());
}

TEST_F(ArtRankingListTest, ItemsFitTheirPicturesAndBreakLongNames) {
    struct FitCase {
        Vector image;
        Vector box;
        Vector drawn;
    };
    const FitCase fits[] = {
        {Vector(100.0f, 300.0f), Vector(180.0f, 200.0f), Vector(67.0f, 200.0f)},
        {Vector(768.0f, 1024.0f), Vector(200.0f, 200.0f), Vector(150.0f, 200.0f)},
        {Vector(400.0f, 100.0f), Vector(200.0f, 200.0f), Vector(200.0f, 50.0f)},
        {Vector(0.5f, 100.0f), Vector(200.0f, 200.0f), Vector(0.0f, 0.0f)},
        {Vector(0.0f, 0.0f), Vector(200.0f, 200.0f), Vector(0.0f, 0.0f)},
    };
    for (const FitCase& c : fits) {
        const Vector drawn = RankingItem::fitImage(c.image, c.box);
        EXPECT_EQ(drawn.x, c.drawn.x) << c.image.x << "x" << c.image.y;
        EXPECT_EQ(drawn.y, c.drawn.y) << c.image.x << "x" << c.image.y;
    }
    EXPECT_EQ(RankingItem::getThumbnailBox(Vector(200.0f, 262.0f), 200.0f).x, 180.0f);
    EXPECT_EQ(RankingItem::getThumbnailBox(Vector(200.0f, 262.0f), 200.0f).y, 200.0f);
    EXPECT_EQ(RankingItem::getThumbnailBox(Vector(15.0f, 40.0f), 200.0f).x, 0.0f);
    EXPECT_EQ(RankingItem::countLines(brelo::String(U"a\r\nb")), 2);
    EXPECT_EQ(RankingItem::countLines(brelo::String(U"a\n\rb\rc")), 4);
    EXPECT_EQ(RankingItem::countLines(brelo::String(U"abc")), 1);

    // A 100 x 300 picture in an item of 200 x 262: drawn 67 x 200 in a tap area of 180 x 200.
    tool.answer(rankingAnswer(0, 1, "daily", "https://t/", "100x300"));
    RankingArtItem item(&tool, &metrics);
    item.setRecord(tool.getArt(0));
    item.setSize(200.0f, 262.0f, true);
    test::layOutTree(&item);
    EXPECT_EQ(item.getThumbnailImageBox()->getWidth(), 67.0f);
    EXPECT_EQ(item.getThumbnailImageBox()->getHeight(), 200.0f);
    EXPECT_EQ(item.getThumbnailTapArea()->getWidth(), 180.0f);
    EXPECT_EQ(item.getThumbnailTapArea()->getHeight(), 200.0f);
    // The picture is asked for and waited for.
    EXPECT_EQ(tool.askedPictures, (std::vector<std::string>{"https://t/1"}));
    EXPECT_TRUE(item.getWaitIndicator()->isVisible());
    EXPECT_FALSE(item.isThumbnailLoaded());
    EXPECT_FALSE(item.isThumbnailFailed());
    // "Art 1" (40 points) fits the 180 inside: one line, as high as the header icon at least.
    EXPECT_EQ(item.getNameLabel()->getHeight(), 18.0f);
    EXPECT_EQ(item.getNameLabel()->getWidth(), 40.0f);

    // The tool's word on a picture counts only for the item's own picture and tool.
    FedRankingTool other;
    item.onArtRankingThumbnailDownloadFail(&other, brelo::String(U"https://t/1"), brelo::String(U"404"));
    item.onArtRankingThumbnailDownloadFail(&tool, brelo::String(U"https://t/2"), brelo::String(U"404"));
    EXPECT_TRUE(item.getWaitIndicator()->isVisible());
    item.onArtRankingThumbnailDownloadFail(&tool, brelo::String(U"https://t/1"), brelo::String(U"404"));
    EXPECT_FALSE(item.getWaitIndicator()->isVisible());
    EXPECT_EQ(item.getThumbnailImageBox()->getTexture(), nullptr);
    // A cancelled download is forgotten and asked for again at the next update.
    item.onArtRankingThumbnailDownloadCancel(&tool, brelo::String(U"https://t/1"));
    EXPECT_TRUE(item.getShownThumbnailUrl().empty());
    const size_t asked = tool.askedPictures.size();
    item.updateThumbnail();
    EXPECT_EQ(tool.askedPictures.size(), asked + 1);
    EXPECT_EQ(tool.askedPictures.back(), "https://t/1");
    EXPECT_TRUE(item.getWaitIndicator()->isVisible());

    // A name wider than the inner width takes two lines.
    tool.answer(rankingAnswer(0, 1, "daily", "https://t/", "100x300"));
    tool.getArt(0)->artName = brelo::String(U"A very long name of an artwork");
    RankingArtItem wide(&tool, &metrics);
    wide.setRecord(tool.getArt(0));
    wide.setSize(200.0f, 262.0f, true);
    test::layOutTree(&wide);
    EXPECT_NEAR(wide.getNameLabel()->getHeight(), 2.0f * 14.0f * 1.2f, 1e-4f);
    EXPECT_EQ(wide.getNameLabel()->getVerticalAlignment(), brelo::TextControlBase::kVerticalAlignmentTop);

    // Without a tool the item shows nothing.
    RankingNewsItem lonely(nullptr, &metrics);
    lonely.updateContents();
    EXPECT_FALSE(lonely.getThumbnailImageBox()->isVisible());
    EXPECT_FALSE(lonely.getNameLabel()->isVisible());
}

// The list inside the start screen, where the view's animation manager runs the advance.
class ArtRankingCarouselTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationUtil::initialize();
        brelo::SpriteManager* sprites = brelo::SpriteManager::getInstance();
        sprites->registerSprite(TitleView::kLogoSprite, nullptr, 0, 0, 424, 110, 1, 1, 1, 1.0f);
        for (int32_t id : {TitleView::kMyGallerySprite, TitleView::kOnlineGallerySprite}) {
            sprites->registerSprite(id, nullptr, 0, 0, 120, 120, 1, 1, 1, 1.0f);
        }
        for (int32_t id : {TitleView::kLectureSprite, TitleView::kSettingsSprite, TitleView::kBadgeSprite}) {
            sprites->registerSprite(id, nullptr, 0, 0, 68, 68, 1, 1, 1, 1.0f);
        }
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        savedCategory = configuration->getRankingCategoryId();
        configuration->setRankingCategoryId(0);
    }
    void TearDown() override {
        ConfigurationChunk::getConfigurationChunk()->setRankingCategoryId(savedCategory);
        brelo::SpriteManager::destroyInstance();
    }

    test::ManualTimers timers;
    test::FixedRankingMetrics metrics;
    int32_t savedCategory = 0;
};

TEST_F(ArtRankingCarouselTest, TheCarouselWaitsForItsPicturesAndARebuildKeepsItsPlace) {
    FedRankingTool tool;
    auto view = std::make_unique<TitleView>(&metrics);
    ArtRankingList* list = view->getRankingList();
    list->setRankingTool(&tool);
    view->setSize(1000.0f, 800.0f, true);
    view->layoutIfNeeded();
    test::layOutTree(view->getRootLayout());
    tool.answer(rankingAnswer(1, 9));
    test::layOutTree(view->getRootLayout());
    brelo::GridControl* grid = list->getGridControl();
    ASSERT_EQ(grid->getItemCount(), 11);
    ASSERT_GT(grid->getScrollContentWidth(), grid->getContentWidth());
    EXPECT_TRUE(grid->isLooping());
    brelo::AnimationManager* animations = view->getAnimationManager();
    ASSERT_NE(animations, nullptr);

    // The pictures on screen are still loading: the timer's step does not run.
    list->resume();
    brelo::Timer* timer = list->getAutoScrollTimer();
    ASSERT_TRUE(timers.isRunning(timer));
    timer->fire();
    EXPECT_EQ(animations->findAnimationById(ArtRankingList::kAdvanceAnimationId), nullptr);
    EXPECT_FALSE(list->scrollToNextItem());

    // A rebuild for a new scale keeps the position for the next answer.
    grid->setScrollOffsetX(300.0f, false, true);
    brelo::ByteArrayOutputStream bytes;
    {
        brelo::DataOutputStream out(&bytes, false);
        list->saveState(&out);
    }
    ArtRankingList rebuilt(2, &metrics);
    rebuilt.setRankingTool(&tool);
    brelo::ByteArrayInputStream in(bytes.getBuffer(), static_cast<int32_t>(bytes.getLength()));
    brelo::DataInputStream data(&in, false);
    rebuilt.restoreState(&data);
    EXPECT_TRUE(rebuilt.getIsActive());
    EXPECT_EQ(rebuilt.getSavedScrollPosition().x, 300.0f);
    rebuilt.setSize(1000.0f, 300.0f, true);
    test::layOutTree(&rebuilt);
    tool.answer(rankingAnswer(1, 9));
    test::layOutTree(&rebuilt);
    EXPECT_EQ(rebuilt.getGridControl()->getScrollOffsetX(), 300.0f);
    EXPECT_EQ(rebuilt.getSavedScrollPosition().x, 0.0f);
    // Without a saved place a new answer starts at the beginning.
    tool.answer(rankingAnswer(1, 9));
    EXPECT_EQ(rebuilt.getGridControl()->getScrollOffsetX(), 0.0f);
    rebuilt.setRankingTool(nullptr);

    // The screen does the same for itself when its scale changes.
    grid->setScrollOffsetX(300.0f, false, true);
    view->onChangeScreenScale();
    ArtRankingList* replaced = view->getRankingList();
    ASSERT_NE(replaced, nullptr);
    EXPECT_TRUE(replaced->getIsActive());
    EXPECT_EQ(replaced->getSavedScrollPosition().x, 300.0f);
    EXPECT_EQ(replaced->getRankingTool(), view->getRankingTool());
    view.reset();
}

}  // namespace
}  // namespace veskpaint

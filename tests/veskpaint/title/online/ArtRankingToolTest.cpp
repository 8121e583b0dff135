#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/ui/control/ImageBox.h"
#include "brelo/ui/layout/FrameLayout.h"
#include "brelo/ui/control/WaitIndicator.h"
#include "brelo/ui/widget/GridControl.h"
#include "brelo/image/ImageIO.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/title/RankingTestSupport.h"
#include "tests/support/WaitSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/ServiceSettings.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/ArtRankingTool.h"
#include "veskpaint/title/ArtRankingList.h"
#include "veskpaint/title/ArtRankingToolListener.h"
#include "veskpaint/title/RankingArtItem.h"
#include "veskpaint/title/RankingItem.h"
#include "veskpaint/title/TitleTextMetrics.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {
namespace {

using brelo::String;

constexpr char kRankingPage[] = "/getArtRankingData.jsp";

std::string pngOf(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 200;
        pixels[i + 1] = 40;
        pixels[i + 2] = 10;
        pixels[i + 3] = 255;
    }
    brelo::ByteArrayOutputStream out;
    brelo::ImageIO::saveAsPng(out, width, height, pixels.data(), nullptr, false);
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), static_cast<size_t>(out.getLength()));
}

// The service on 127.0.0.1: the ranking answer as set, thumbnails "/thumb/<w>x<h>.png" drawn
// to that size, "/thumb/bad.png" not an image. Answers held while asked to; the greatest
// number of thumbnail downloads at once is counted.
class RankingServer {
public:
    RankingServer() {
        server.Get(kRankingPage, [this](const httplib::Request& request, httplib::Response& response) {
            Answer answer;
            {
                std::lock_guard<std::mutex> guard(mutex);
                queries.push_back(request.target.substr(request.target.find('?') + 1));
                answer = ranking;
            }
            if (answer.hold) {
                arrived.open();
                release.wait();
            }
            response.status = answer.status;
            response.set_content(answer.body, "application/json");
        });
        server.Get(R"(/thumb/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string name = request.matches[1];
            bool hold = false;
            {
                std::lock_guard<std::mutex> guard(mutex);
                ++thumbnailsNow;
                mostThumbnailsAtOnce = std::max(mostThumbnailsAtOnce, thumbnailsNow);
                thumbnailOrder.push_back(name);
                hold = holdThumbnails;
            }
            if (hold) {
                arrived.open();
                release.wait();
            }
            int width = 0;
            int height = 0;
            if (std::sscanf(name.c_str(), "%dx%d.png", &width, &height) == 2) {
                response.set_content(pngOf(width, height), "image/png");
            } else {
                response.set_content("not an image", "image/png");
            }
            std::lock_guard<std::mutex> guard(mutex);
            --thumbnailsNow;
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        brelo::testing::waitUntil([this] { return server.is_running(); });
    }
    ~RankingServer() {
        release.open();
        server.stop();
        thread.join();
    }

    struct Answer {
        int status = 200;
        std::string body;
        bool hold = false;
    };
    void answer(Answer value) {
        std::lock_guard<std::mutex> guard(mutex);
        ranking = std::move(value);
    }
    void holdThumbnailAnswers(bool value) {
        std::lock_guard<std::mutex> guard(mutex);
        holdThumbnails = value;
    }
    std::vector<std::string> rankingQueries() {
        std::lock_guard<std::mutex> guard(mutex);
        return queries;
    }
    std::vector<std::string> thumbnails() {
        std::lock_guard<std::mutex> guard(mutex);
        return thumbnailOrder;
    }
    int mostAtOnce() {
        std::lock_guard<std::mutex> guard(mutex);
        return mostThumbnailsAtOnce;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string thumbnail(const std::string& name) const { return base() + "thumb/" + name; }

    brelo::testing::Gate arrived;
    brelo::testing::Gate release;

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    Answer ranking;
    bool holdThumbnails = false;
    std::vector<std::string> queries;
    std::vector<std::string> thumbnailOrder;
    int thumbnailsNow = 0;
    int mostThumbnailsAtOnce = 0;
};

std::string rankingBody(const std::string& firstName) {
    return R"({"mode":"daily","artID":[1,2],"artName":[")" + firstName +
           R"(","Two"],"rank":[1,2],"artURL":["https://a/1","https://a/2"],)"
           R"("thumbnailURL":["https://t/1","https://t/2"],"thumbnailSize":["2x2","2x2"],)"
           R"("thumbnailIsNearest":[false,false],"newsID":[3],"newsTitle":["News"],"newsURL":["https://n/3"],)"
           R"("newsImage":["https://n/3.png"],"newsImageSize":["4x2"],"categoryIds":[0,5],)"
           R"("categoryNames":["All","Paint"],"defaultCategoryId":5})";
}

class FixedMetrics : public TitleTextMetrics {
public:
    brelo::Vector measureText(const String& text, const String&, float fontSize) override {
        return brelo::Vector(8.0f * static_cast<float>(text.length()), fontSize);
    }
    float getLineHeight(const String&, float fontSize) override { return fontSize; }
};

// Writes every notification as one line.
class RecordingListener : public brelo::WeakProvider, public ArtRankingToolListener {
public:
    void onArtRankingRequestStart(ArtRankingTool*) override { events.push_back("start"); }
    void onArtRankingRequestSuccess(ArtRankingTool*) override { events.push_back("success"); }
    void onArtRankingRequestFail(ArtRankingTool*, int32_t state, String message) override {
        events.push_back("fail " + std::to_string(state) + " " + message.toUtf8());
    }
    void onArtRankingRequestCancel(ArtRankingTool*) override { events.push_back("cancel"); }
    void onArtRankingThumbnailDownloadStart(ArtRankingTool*, String url) override {
        events.push_back("thumbnail start " + url.toUtf8());
    }
    void onArtRankingThumbnailDownloadSuccess(ArtRankingTool*, String url, brelo::Texture*) override {
        events.push_back("thumbnail loaded " + url.toUtf8());
    }
    void onArtRankingThumbnailDownloadFail(ArtRankingTool*, String url, String message) override {
        events.push_back("thumbnail failed " + url.toUtf8() + " " + message.toUtf8());
    }
    void onArtRankingThumbnailDownloadCancel(ArtRankingTool*, String url) override {
        events.push_back("thumbnail cancelled " + url.toUtf8());
    }
    void onArtRankingThumbnailTextureRelease(ArtRankingTool*, String url, brelo::Texture*) override {
        events.push_back("thumbnail released " + url.toUtf8());
    }
    bool has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    std::vector<std::string> events;
};

// The tool with a listener, the service on a local server and the GL state's texture manager
// that the thumbnail textures are registered with (nothing is drawn, so no context is
// needed). The test's thread plays the main thread.
class ArtRankingToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationUtil::initialize();
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        server = std::make_unique<RankingServer>();
        savedSettings = ApplicationUtil::getServiceSettings();
        ServiceSettings settings = savedSettings;
        settings.baseUrl = String::fromUtf8Text(server->base());
        ApplicationUtil::setServiceSettings(settings);
        resetStatistics();
        tool = std::make_unique<ArtRankingTool>();
        tool->addArtRankingToolListener(listener.getWeak<ArtRankingToolListener>());
    }
    void TearDown() override {
        tool.reset();
        server.reset();
        brelo::ThreadManager::getInstance()->joinAllThreads();
        brelo::ThreadManager::terminate();
        ApplicationUtil::setServiceSettings(savedSettings);
        resetStatistics();
        brelo::GlState::destroyInstance();
    }
    static void resetStatistics() {
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        configuration->setIsStatisticsSent(false);
        configuration->setUserCountry(String());
        configuration->setRankingCategoryId(0);
        configuration->save(true);
    }
    void request() { tool->requestRankingData(0, 20, 1, String(U"en"), String(), 0); }
    bool pumpUntil(const std::function<bool()>& done) { return callback.pumpUntil(done); }
    bool settled() { return tool->getRequestState() != ArtRankingTool::kStateRequesting; }

    // The wait indicators of the ranking band run on timers.
    test::ManualTimers timers;
    brelo::testing::RecordingCallback callback;
    std::unique_ptr<RankingServer> server;
    ServiceSettings savedSettings;
    RecordingListener listener;
    std::unique_ptr<ArtRankingTool> tool;
};

TEST_F(ArtRankingToolTest, AnswersEndInTheirStatesAndARejectedAnswerKeepsTheRecords) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        int32_t state;
        std::string event;
        const char* firstArtName;  // the records afterwards
    };
    const Case cases[] = {
        {"accepted", 200, rankingBody("One"), ArtRankingTool::kStateLoaded, "success", "One"},
        {"not a ranking", 200, R"({"artID":[]})", ArtRankingTool::kStateInvalidResponse,
         "fail 4 Required key not found: mode", "One"},
        {"not JSON", 200, "<html>", ArtRankingTool::kStateInvalidResponse, "", "One"},
        {"a name that is not UTF-8", 200, rankingBody("\xC3\x28"), ArtRankingTool::kStateInvalidResponse, "",
         "One"},
        {"the service is down", 503, "busy", ArtRankingTool::kStateRequestFailed, "fail 3 503 Service Unavailable",
         "One"},
        {"accepted again", 200, rankingBody("Uno"), ArtRankingTool::kStateLoaded, "success", "Uno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener.events.clear();
        server->answer({c.status, c.body, false});
        request();
        EXPECT_EQ(tool->getRequestState(), ArtRankingTool::kStateRequesting);
        ASSERT_TRUE(pumpUntil([&] { return settled(); }));
        EXPECT_EQ(tool->getRequestState(), c.state);
        ASSERT_GE(listener.events.size(), 2u);
        EXPECT_EQ(listener.events[0], "start");
        if (!c.event.empty()) {
            EXPECT_EQ(listener.events[1], c.event);
        } else {
            EXPECT_EQ(listener.events[1].rfind("fail 4 ", 0), 0u) << listener.events[1];
        }
        ASSERT_EQ(tool->getArtCount(), 2);
        EXPECT_EQ(tool->getArt(0)->artName.toUtf8(), c.firstArtName);
        EXPECT_EQ(tool->getArt(-1), nullptr);
        EXPECT_EQ(tool->getArt(2), nullptr);
        EXPECT_EQ(tool->getNewsCount(), 1);
        EXPECT_EQ(tool->getRankingMode(), 1);
        EXPECT_EQ(tool->getDefaultCategoryId(), 5);
    }
}

TEST_F(ArtRankingToolTest, TheRequestNamesItsChoicesAndTheFirstOneAlsoTheInstallation) {
    std::unordered_map<std::string, std::string> pairs;
    brelo::HttpRequest::parseQueryString(
        ArtRankingTool::createRankingDataUrl(7, 0, 0, String(), String(), -1).substr(server->base().size() +
                                                                                    sizeof("getArtRankingData.jsp")),
        &pairs);
    EXPECT_EQ(pairs["mode"], "");
    EXPECT_EQ(pairs["category"], "-1");
    EXPECT_EQ(pairs.count("size") + pairs.count("news") + pairs.count("lang") + pairs.count("device"), 0u);
    EXPECT_EQ(pairs["platformType"], "windows");
    EXPECT_EQ(pairs["terminalID"], ConfigurationChunk::getConfigurationChunk()->getDeviceUuid().toUtf8());

    // Before the first accepted answer the installation's facts go along, afterwards not.
    server->answer({200, rankingBody("One"), false});
    request();
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    request();
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    const std::vector<std::string> queries = server->rankingQueries();
    ASSERT_EQ(queries.size(), 2u);
    std::unordered_map<std::string, std::string> first;
    std::unordered_map<std::string, std::string> second;
    brelo::HttpRequest::parseQueryString(queries[0], &first);
    brelo::HttpRequest::parseQueryString(queries[1], &second);
    EXPECT_EQ(first["mode"], "default");
    EXPECT_EQ(first["size"], "20");
    EXPECT_EQ(first["news"], "1");
    EXPECT_EQ(first["lang"], "en");
    EXPECT_EQ(first["appliType"], "1");
    EXPECT_EQ(first.count("platformType2") + first.count("consentAge"), 2u);
    EXPECT_EQ(second.count("platformType2") + second.count("appliType") + second.count("consentAge"), 0u);
    // The fact survives a restart.
    EXPECT_TRUE(ConfigurationChunk::loadConfigurationChunk()->getIsStatisticsSent());
}

TEST_F(ArtRankingToolTest, ACancelledRequestIgnoresItsLateAnswerAndTheScreenCancelsInTheBackground) {
    server->answer({200, rankingBody("One"), true});
    request();
    ASSERT_TRUE(server->arrived.wait());
    // A second request while one runs changes nothing.
    request();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start"}));
    tool->cancelRankingRequest();
    EXPECT_EQ(tool->getRequestState(), ArtRankingTool::kStateCancelled);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "cancel"}));
    server->release.open();
    brelo::ThreadManager::getInstance()->joinAllThreads();
    ASSERT_TRUE(pumpUntil([] { return true; }));
    EXPECT_EQ(tool->getRequestState(), ArtRankingTool::kStateCancelled);
    EXPECT_EQ(tool->getArtCount(), 0);
    // Cancelling in another state does nothing.
    tool->cancelRankingRequest();
    EXPECT_EQ(listener.events.size(), 2u);

    // The start screen asks at the end of its start-up and stops asking in the background.
    server = std::make_unique<RankingServer>();
    ServiceSettings settings = savedSettings;
    settings.baseUrl = String::fromUtf8Text(server->base());
    ApplicationUtil::setServiceSettings(settings);
    server->answer({200, rankingBody("One"), true});
    FixedMetrics metrics;
    TitleView view(&metrics);
    view.finishStartup();
    ASSERT_TRUE(server->arrived.wait());
    EXPECT_EQ(view.getRankingTool()->getRequestState(), ArtRankingTool::kStateRequesting);
    view.onEnteredBackground();
    EXPECT_EQ(view.getRankingTool()->getRequestState(), ArtRankingTool::kStateNone);
    server->release.open();
    // Back in front it asks again.
    server->answer({200, rankingBody("Again"), false});
    view.onEnteringForeground();
    ASSERT_TRUE(pumpUntil([&] { return view.getRankingTool()->getRequestState() == ArtRankingTool::kStateLoaded; }));
    EXPECT_EQ(view.getRankingTool()->getArt(0)->artName.toUtf8(), "Again");
}

TEST_F(ArtRankingToolTest, ThumbnailsDownloadOneAtATimeIntoTextures) {
    const String small = String::fromUtf8Text(server->thumbnail("2x2.png"));
    const String wide = String::fromUtf8Text(server->thumbnail("8x4.png"));
    const String bad = String::fromUtf8Text(server->thumbnail("bad.png"));
    tool->requestThumbnail(small);
    tool->requestThumbnail(wide);
    tool->requestThumbnail(small);  // already queued: no second download
    tool->requestThumbnail(bad);
    tool->requestThumbnail(String());
    EXPECT_TRUE(tool->isThumbnailLoading(small));
    EXPECT_FALSE(tool->isThumbnailLoading(String()));
    ASSERT_TRUE(pumpUntil([&] { return !tool->isThumbnailLoading(bad) && !tool->isThumbnailLoading(small) &&
                                       !tool->isThumbnailLoading(wide); }));
    EXPECT_EQ(server->thumbnails(), (std::vector<std::string>{"2x2.png", "8x4.png", "bad.png"}));
    EXPECT_EQ(server->mostAtOnce(), 1);
    ASSERT_TRUE(tool->isThumbnailLoaded(small));
    ASSERT_TRUE(tool->isThumbnailLoaded(wide));
    brelo::Texture* texture = tool->getThumbnailTexture(wide);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 8u);
    EXPECT_EQ(texture->getHeight(), 4u);
    EXPECT_TRUE(tool->isThumbnailFailed(bad));
    EXPECT_EQ(tool->getThumbnailTexture(bad), nullptr);
    // The image decoder's refusal is the message.
    ASSERT_FALSE(listener.events.empty());
    EXPECT_EQ(listener.events.back().rfind("thumbnail failed " + bad.toUtf8() + " ", 0), 0u);
    EXPECT_NE(listener.events.back().find("Failed to decode an image"), std::string::npos) << listener.events.back();

    // Asked again, a loaded thumbnail lets its texture go and downloads anew.
    listener.events.clear();
    tool->requestThumbnail(small);
    ASSERT_GE(listener.events.size(), 2u);
    EXPECT_EQ(listener.events[0], "thumbnail released " + small.toUtf8());
    EXPECT_EQ(listener.events[1], "thumbnail start " + small.toUtf8());
    ASSERT_TRUE(pumpUntil([&] { return tool->isThumbnailLoaded(small); }));
}

TEST_F(ArtRankingToolTest, ReleasingCancelsQueuedThenRunningDownloadsAndLetsTexturesGo) {
    const String loaded = String::fromUtf8Text(server->thumbnail("2x2.png"));
    tool->requestThumbnail(loaded);
    ASSERT_TRUE(pumpUntil([&] { return tool->isThumbnailLoaded(loaded); }));
    server->holdThumbnailAnswers(true);
    std::vector<String> urls;
    for (const char* name : {"3x3.png", "4x4.png", "5x5.png", "6x6.png"}) {
        urls.push_back(String::fromUtf8Text(server->thumbnail(name)));
        tool->requestThumbnail(urls.back());
    }
    ASSERT_TRUE(server->arrived.wait());
    listener.events.clear();
    tool->releaseThumbnails();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"thumbnail cancelled " + urls[1].toUtf8(),
                                                          "thumbnail cancelled " + urls[2].toUtf8(),
                                                          "thumbnail cancelled " + urls[3].toUtf8(),
                                                          "thumbnail cancelled " + urls[0].toUtf8(),
                                                          "thumbnail released " + loaded.toUtf8()}));
    for (const String& url : urls) {
        EXPECT_FALSE(tool->isThumbnailLoading(url));
        EXPECT_FALSE(tool->isThumbnailLoaded(url));
    }
    EXPECT_EQ(tool->getThumbnailTexture(loaded), nullptr);
    server->release.open();
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

// The band's own pictures come from the service: each artwork's thumbnail is drawn 64 wide and
// 61 high ("64x61.png", ...) in the colour (200, 40, 10).
class ArtRankingBandTest : public ArtRankingToolTest {
protected:
    std::string band(int artCount) {
        return test::rankingAnswer(0, artCount, "daily", server->thumbnail("64x6"), "64x61");
    }
    void layOut(brelo::Control* control) { test::layOutTree(control); }
};

TEST_F(ArtRankingBandTest, ThumbnailsArriveOneAtATimeAndTheRendererDrawsThem) {
    brelo::ThreadManager::setMainThread();
    brelo::DrawingShaderRegistration::registerShaderClasses();
    brelo::test::GlTestContext::makeCurrent();
    brelo::test::bindTestGlState(true);

    server->answer({200, band(3), false});
    test::FixedRankingMetrics metrics;
    ArtRankingList list(1, &metrics);
    list.setRankingTool(tool.get());
    list.setSize(1000.0f, 400.0f, true);
    layOut(&list);
    list.requestRanking();
    // While the ranking loads, the wait indicator turns in the middle of the band.
    EXPECT_TRUE(list.getWaitIndicator()->isVisible());
    EXPECT_FALSE(list.getGridControl()->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    ASSERT_EQ(tool->getRequestState(), ArtRankingTool::kStateLoaded);
    EXPECT_FALSE(list.getWaitIndicator()->isVisible());
    layOut(&list);
    brelo::GridControl* grid = list.getGridControl();
    ASSERT_EQ(grid->getItemCount(), 4);
    std::vector<RankingItem*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(dynamic_cast<RankingItem*>(grid->getItemComponent(i)));
        ASSERT_NE(items.back(), nullptr);
        EXPECT_TRUE(items.back()->getWaitIndicator()->isVisible());
    }
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(items.begin(), items.end(), [](RankingItem* item) { return item->isThumbnailLoaded(); });
    }));
    EXPECT_EQ(server->mostAtOnce(), 1);
    EXPECT_EQ(server->thumbnails(), (std::vector<std::string>{"64x61", "64x62", "64x63"}));
    for (RankingItem* item : items) {
        EXPECT_FALSE(item->getWaitIndicator()->isVisible());
        // The tool's own texture, not a copy; its real size from the next layout on.
        EXPECT_EQ(item->getThumbnailImageBox()->getTexture(), tool->getThumbnailTexture(item->getThumbnailUrl()));
        EXPECT_TRUE(item->getIsThumbnailOpaque());
    }
    EXPECT_EQ(items[1]->getShownThumbnailSize().y, 62.0f);

    // An item of 84 x 126 leaves a box of 64 x 64 for its picture: the 64 x 61 thumbnail
    // fills it and is drawn over the white of a waiting picture. (Interface drawing keeps
    // the target's alpha.)
    RankingArtItem item(tool.get(), &metrics);
    item.setRecord(tool->getArt(0));
    item.setSize(84.0f, 126.0f, true);
    layOut(&item);
    brelo::ImageBox* box = item.getThumbnailImageBox();
    ASSERT_EQ(box->getWidth(), 64.0f);
    ASSERT_EQ(box->getHeight(), 61.0f);
    box->setPosition(0.0f, 0.0f, false);
    box->drawWithCache();
    const auto pixelAt = [](int x, int y) {
        return brelo::test::readBoundPixels(x, brelo::test::GlTestContext::kPbufferSize - 1 - y, 1, 1);
    };
    EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(32, 30), brelo::test::solidPixels(1, 1, 200, 40, 10, 0), 1, 2));
    EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(5, 55), brelo::test::solidPixels(1, 1, 200, 40, 10, 0), 1, 2));

    // The tool lets its pictures go: the box shows its white again.
    tool->releaseThumbnails();
    EXPECT_EQ(box->getTexture(), nullptr);
    brelo::test::bindTestGlState(true);
    box->drawWithCache();
    EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(32, 30), brelo::test::solidPixels(1, 1, 255, 255, 255, 0), 1, 2));
    list.setRankingTool(nullptr);
}

TEST_F(ArtRankingBandTest, OnceItsPicturesAreInTheCarouselMovesOnOneItemAndRestsAgain) {
    server->answer({200, band(9), false});
    FixedMetrics metrics;
    TitleView view(&metrics);
    view.setSize(1000.0f, 800.0f, true);
    view.layoutIfNeeded();
    layOut(view.getRootLayout());
    ArtRankingList* list = view.getRankingList();
    view.finishStartup();
    ASSERT_TRUE(pumpUntil([&] { return view.getRankingTool()->getRequestState() != ArtRankingTool::kStateRequesting; }));
    ASSERT_EQ(view.getRankingTool()->getRequestState(), ArtRankingTool::kStateLoaded);
    layOut(view.getRootLayout());
    brelo::GridControl* grid = list->getGridControl();
    ASSERT_EQ(grid->getItemCount(), 10);
    ASSERT_GT(grid->getScrollContentWidth(), grid->getContentWidth());
    const int last = grid->getLastVisibleIndex();
    ASSERT_GT(last, 0);
    auto* shown = dynamic_cast<RankingItem*>(grid->getItemComponent(last - 1));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return shown->isThumbnailLoaded(); }));

    brelo::AnimationManager* animations = view.getAnimationManager();
    ASSERT_NE(animations, nullptr);
    animations->setFixedTime(true);
    list->resume();
    brelo::Timer* timer = list->getAutoScrollTimer();
    ASSERT_TRUE(timers.isRunning(timer));
    timer->fire();
    brelo::Animation* step = animations->findAnimationById(ArtRankingList::kAdvanceAnimationId);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getDuration(), ArtRankingList::kAdvanceSeconds);
    // The carousel still takes touches while it moves.
    EXPECT_FALSE(step->isBlockingHits());
    const float w = std::min(220.0f, grid->getContentHeight());
    const float g = grid->getColumnSpacing();
    for (int i = 0; i < 3; ++i) {
        animations->executeAnimations(animations->getFrameTime() + 1.0);
    }
    EXPECT_FLOAT_EQ(grid->getScrollOffsetX(), w + 2.0f * g);
    EXPECT_TRUE(timers.isRunning(timer));

    // Into the background: the timer stops and the ranking goes; back in front it is asked for again.
    view.onEnteredBackground();
    EXPECT_FALSE(timers.isRunning(timer));
    EXPECT_EQ(view.getRankingTool()->getArtCount(), 0);
    view.onEnteringForeground();
    EXPECT_TRUE(timers.isRunning(timer));
    EXPECT_EQ(view.getRankingTool()->getRequestState(), ArtRankingTool::kStateRequesting);
    ASSERT_TRUE(pumpUntil([&] { return view.getRankingTool()->getRequestState() == ArtRankingTool::kStateLoaded; }));
}

}  // namespace
}  // namespace veskpaint

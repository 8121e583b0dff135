#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/io/File.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/brush/BrushArrayManagerListener.h"
#include "veskpaint/brush/CustomBrushPatternService.h"
#include "veskpaint/brush/DefaultBrushEntry.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;

const PatternMd5 kKeyA{0xa1};
const PatternMd5 kKeyB{0xb2};
const PatternMd5 kKeyCached{0xcc};

// The online pattern store as the tests command it: cached images, and downloads that only
// end when the test reports them.
class PatternStore : public CustomBrushPatternService {
public:
    bool getBrushPatternTextureId(const PatternMd5& key, int32_t* textureIndex) const override {
        if (cached.count(key) == 0) {
            return false;
        }
        *textureIndex = 900;
        return true;
    }
    void download(const PatternMd5& key, brelo::Weak<CustomBrushPatternManagerListener>) override {
        downloads.push_back(key);
    }
    void cancelDownload(const PatternMd5& key, brelo::Weak<CustomBrushPatternManagerListener>) override {
        cancels.push_back(key);
    }

    std::set<PatternMd5> cached{kKeyCached};
    std::vector<PatternMd5> downloads;
    std::vector<PatternMd5> cancels;
};

class Recorder : public BrushArrayManagerListener, public brelo::WeakProvider {
public:
    ~Recorder() override { setDestroyed<BrushArrayManagerListener>(); }
    void onBrushArrayManagerPrepareCompleted(int32_t n, int32_t tag) override { add("completed", n, tag); }
    void onBrushArrayManagerPrepareFailed(int32_t n, int32_t tag, const brelo::String& message) override {
        add("failed " + message.toUtf8(), n, tag);
    }
    void onBrushArrayManagerPrepareProgress(int32_t n, int32_t percent) override { add("progress", n, percent); }
    void onBrushArrayManagerPrepareCancelled(int32_t n, int32_t tag) override { add("cancelled", n, tag); }

    std::vector<std::string> events;

private:
    void add(const std::string& what, int32_t n, int32_t value) {
        events.push_back(what + " " + std::to_string(n) + " " + std::to_string(value));
    }
};

Sub brushWith(const PatternMd5* pattern, const PatternMd5* texture) {
    Sub brush;
    if (pattern != nullptr) {
        storeBrushPatternMd5(brush, pattern->data());
        brush.BrushPatternCustomNo = 4317055;
    }
    if (texture != nullptr) {
        storeTexturePatternMd5(brush, texture->data());
        brush.TexturePatternCustomNo = 4317066;
    }
    return brush;
}

class BrushArrayPrepareTest : public ::testing::Test {
protected:
    void SetUp() override {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        manager = std::make_unique<BrushArrayManager>(brelo::File(U"/nonexistent"));
        manager->setCustomBrushPatternService(&store);
    }
    void TearDown() override {
        manager.reset();
        brelo::ThreadManager::terminate();
    }
    void runMainLoopTurn() { brelo::ThreadManager::getInstance()->executeMainThreadTasks(); }
    brelo::Weak<BrushArrayManagerListener> weakRecorder() { return recorder.getWeak<BrushArrayManagerListener>(); }

    brelo::testing::RecordingCallback callback;
    PatternStore store;
    Recorder recorder;
    std::unique_ptr<BrushArrayManager> manager;
};

TEST_F(BrushArrayPrepareTest, AvailableBrushesCompleteOnALaterTurnNeverInsideTheCall) {
    const Sub builtIn;
    const Sub cached = brushWith(&kKeyCached, nullptr);
    const int32_t first = manager->prepare({&builtIn, &cached}, weakRecorder(), 7);
    const int32_t empty = manager->prepare({}, weakRecorder(), 8);
    EXPECT_TRUE(recorder.events.empty());
    runMainLoopTurn();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"completed " + std::to_string(first) + " 7",
                                                        "completed " + std::to_string(empty) + " 8"}));
    EXPECT_TRUE(store.downloads.empty());
    EXPECT_TRUE(manager->checkBrushPatternsAvailable(cached, nullptr));
}

TEST_F(BrushArrayPrepareTest, WithoutAListenerNothingIsKeptButTheNumberIsUsed) {
    const Sub builtIn;
    const int32_t n = manager->prepare({&builtIn}, brelo::Weak<BrushArrayManagerListener>(), 1);
    EXPECT_FALSE(manager->isPreparePending(n));
    EXPECT_EQ(manager->prepare({&builtIn}, brelo::Weak<BrushArrayManagerListener>(), 1), n + 1);
}

TEST_F(BrushArrayPrepareTest, TwoBrushesSharingAnImageDownloadItOnce) {
    const Sub first = brushWith(&kKeyA, nullptr);
    const Sub second = brushWith(&kKeyA, &kKeyCached);
    std::set<PatternMd5> missing;
    EXPECT_FALSE(manager->checkBrushPatternsAvailable(second, &missing));
    EXPECT_EQ(missing, (std::set<PatternMd5>{kKeyA}));
    const int32_t n = manager->prepare({&first, &second}, weakRecorder(), 3);
    EXPECT_TRUE(store.downloads.empty()) << "downloads start on the next turn";
    runMainLoopTurn();
    EXPECT_EQ(store.downloads, (std::vector<PatternMd5>{kKeyA}));
    EXPECT_TRUE(recorder.events.empty());
    const int32_t texture = 900;
    manager->onCustomBrushPatternManagerDownloadCompleted(kKeyA.data(), &texture);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"completed " + std::to_string(n) + " 3"}));
    EXPECT_FALSE(manager->isPreparePending(n));
}

TEST_F(BrushArrayPrepareTest, CancellingOneOfTwoWaitingRequestsKeepsTheDownload) {
    const Sub brush = brushWith(&kKeyA, nullptr);
    const int32_t first = manager->prepare({&brush}, weakRecorder(), 1);
    const int32_t second = manager->prepare({&brush}, weakRecorder(), 2);
    runMainLoopTurn();
    manager->cancelPrepare(first);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"cancelled " + std::to_string(first) + " 1"}));
    EXPECT_TRUE(store.cancels.empty());
    manager->cancelPrepare(second);
    EXPECT_EQ(store.cancels, (std::vector<PatternMd5>{kKeyA}));
    manager->cancelPrepare(second);
    EXPECT_EQ(recorder.events.size(), 2u) << "a number no longer pending is ignored";
    manager->onCustomBrushPatternManagerDownloadCancelled(kKeyA.data());
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(BrushArrayPrepareTest, FailureOfOneImageIsReportedOnce) {
    const Sub brush = brushWith(&kKeyA, &kKeyB);
    const int32_t n = manager->prepare({&brush}, weakRecorder(), 5);
    runMainLoopTurn();
    manager->onCustomBrushPatternManagerDownloadProgress(kKeyA.data(), 100);
    manager->onCustomBrushPatternManagerDownloadProgress(kKeyB.data(), 0);
    manager->onCustomBrushPatternManagerDownloadFailed(kKeyA.data(), U"offline");
    const int32_t texture = 1;
    manager->onCustomBrushPatternManagerDownloadCompleted(kKeyB.data(), &texture);
    const std::string number = std::to_string(n);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"progress " + number + " 50", "progress " + number + " 50",
                                                        "failed offline " + number + " 5"}));
}

TEST_F(BrushArrayPrepareTest, CancelBeforeTheDownloadsStartStartsNone) {
    const Sub brush = brushWith(&kKeyA, nullptr);
    const int32_t n = manager->prepare({&brush}, weakRecorder(), 9);
    manager->cancelPrepare(n);
    runMainLoopTurn();
    EXPECT_TRUE(store.downloads.empty());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"cancelled " + std::to_string(n) + " 9"}));
}

TEST_F(BrushArrayPrepareTest, CachedOnlinePatternsGiveTheirTextures) {
    Sub brush = brushWith(nullptr, &kKeyCached);
    EXPECT_EQ(manager->getTexturePatternTextureIndex(brush), 900);
    brush = brushWith(nullptr, &kKeyA);
    EXPECT_EQ(manager->getTexturePatternTextureIndex(brush), 84);
}

TEST_F(BrushArrayPrepareTest, AManagerGoneBeforeItsTurnLeavesNothingBehind) {
    const Sub brush = brushWith(&kKeyA, nullptr);
    manager->prepare({&brush}, weakRecorder(), 1);
    const Sub builtIn;
    manager->prepare({&builtIn}, weakRecorder(), 2);
    manager.reset();
    runMainLoopTurn();
    EXPECT_TRUE(store.downloads.empty());
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
}  // namespace veskpaint

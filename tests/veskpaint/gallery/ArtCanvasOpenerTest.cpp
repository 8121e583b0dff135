#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/gallery/ArtCanvasOpener.h"
#include "veskpaint/gallery/ArtCanvasOpenerListener.h"
#include "veskpaint/gallery/ArtEditScreen.h"
#include "veskpaint/gallery/ArtEditScreenFactory.h"
#include "veskpaint/gallery/ArtOpenRequest.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint::test {
namespace {

struct Journal {
    std::vector<std::string> events;
    int liveScreens = 0;
};

// Records what the gallery asks of it; a screen can be told to fail its start.
class JournalScreen : public ArtEditScreen {
public:
    JournalScreen(Journal* journal, int32_t mode, bool failing) : journal(journal), mode(mode), failing(failing) {
        ++journal->liveScreens;
    }
    ~JournalScreen() override { --journal->liveScreens; }
    void startLoading(ArtOpenRequest& request) override {
        check();
        journal->events.push_back("load mode " + std::to_string(mode));
        received = std::move(request.viewData);
    }
    void startNewCanvas(const brelo::String& name, ArtOpenRequest& request) override {
        check();
        journal->events.push_back("new " + name.toUtf8() + " " + std::to_string(static_cast<int>(request.canvasWidth)) +
                                  "x" + std::to_string(static_cast<int>(request.canvasHeight)));
    }
    std::unique_ptr<brelo::Object> received;

private:
    void check() {
        if (failing) {
            throw std::runtime_error("the screen could not start");
        }
    }
    Journal* journal;
    int32_t mode;
    bool failing;
};

class JournalFactory : public ArtEditScreenFactory {
public:
    explicit JournalFactory(Journal* journal) : journal(journal) {}
    std::unique_ptr<ArtEditScreen> createEditScreen(int32_t mode, const brelo::File& folder) override {
        journal->events.push_back("screen in " + folder.toPathString().toUtf8());
        return std::make_unique<JournalScreen>(journal, mode, failingScreen);
    }
    brelo::String createNewArt(const brelo::File& folder) override {
        if (failingStore) {
            throw brelo::Exception(brelo::Exception::kStorageFull, "The storage is full.");
        }
        return newName;
    }
    bool failingScreen = false;
    bool failingStore = false;
    brelo::String newName = U"art-1";

private:
    Journal* journal;
};

class JournalListener : public ArtCanvasOpenerListener {
public:
    explicit JournalListener(Journal* journal) : journal(journal) {}
    void onArtOpeningStarted() override { journal->events.push_back("progress"); }
    void onArtOpeningFailed(const brelo::String& message) override {
        journal->events.push_back("alert " + message.toUtf8());
    }

private:
    Journal* journal;
};

std::shared_ptr<ArtInfoSubChunk> artOfType(ArtType type) {
    auto art = std::make_shared<ArtInfoSubChunk>();
    art->setArtType(type, false);
    return art;
}

ArtOpenRequest existing(int32_t mode, ArtType type = ArtType::Illustration) {
    ArtOpenRequest request;
    request.mode = mode;
    request.art = artOfType(type);
    return request;
}

ArtOpenRequest newCanvas(float width, float height, int32_t sizeKind = 1, uint8_t creationKind = 0) {
    ArtOpenRequest request;
    request.sizeKind = sizeKind;
    request.canvasWidth = width;
    request.canvasHeight = height;
    request.creationKind = creationKind;
    return request;
}

class ArtCanvasOpenerTest : public ::testing::Test {
protected:
    Journal journal;
    JournalFactory factory{&journal};
    JournalListener listener{&journal};
    ArtCanvasOpener opener{&factory, &listener};
    const brelo::File top = ArtTool::getRootDirectory();
    const brelo::File downloads = ArtTool::getDownloadsDirectory();
};

TEST_F(ArtCanvasOpenerTest, RequestsThatAreDroppedSilently) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<ArtOpenRequest()> make;
        bool inDownloads;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"edit", [] { return existing(0); }, false, true},
        {"play without art", [] { ArtOpenRequest r; r.mode = 1; return r; }, false, false},
        {"edit in downloads", [] { return existing(0); }, true, false},
        {"upload in downloads", [] { return existing(2); }, true, false},
        {"play in downloads", [] { return existing(1); }, true, true},
        {"restore in downloads", [] { return existing(3); }, true, true},
        {"movie of an illustration in downloads", [] { return existing(4); }, true, false},
        {"movie of an animation in downloads", [] { return existing(4, ArtType::Animation); }, true, true},
        {"new canvas in downloads", [] { return newCanvas(100, 200); }, true, false},
        {"new canvas", [] { return newCanvas(100, 200); }, false, true},
        {"half pixel", [] { return newCanvas(100.5f, 200); }, false, false},
        {"zero side", [] { return newCanvas(0, 100); }, false, false},
        {"infinite side", [inf] { return newCanvas(inf, 100); }, false, false},
        {"NaN side", [nan] { return newCanvas(100, nan); }, false, false},
        {"existing-art size for a new canvas", [] { return newCanvas(100, 100, 11); }, false, false},
        {"negative resolution", [] { auto r = newCanvas(100, 100); r.resolution = -1; return r; }, false, false},
        {"negative physical size", [] { auto r = newCanvas(100, 100); r.physicalWidth = -0.5f; return r; }, false, false},
        {"NaN physical size", [nan] { auto r = newCanvas(100, 100); r.physicalHeight = nan; return r; }, false, false},
        {"template size without template", [] { return newCanvas(100, 100, 5); }, false, false},
        {"template size with template",
         [] { auto r = newCanvas(100, 100, 5); r.canvasTemplate = std::make_unique<brelo::Object>(); return r; },
         false, true},
        {"play position while editing", [] { auto r = existing(0); r.playPosition = 3; return r; }, false, false},
        {"play position while playing", [] { auto r = existing(1); r.playPosition = 3; return r; }, false, true},
        {"animation size without template", [] { return newCanvas(100, 100, 7, 1); }, false, false},
        {"animation with template",
         [] { auto r = newCanvas(100, 100, 8, 1); r.animationTemplate = std::make_unique<brelo::Object>(); return r; },
         false, true},
        {"animation of a plain size", [] { return newCanvas(100, 100, 1, 1); }, false, false},
        {"brush pattern without description", [] { return newCanvas(100, 100, 10, 3); }, false, false},
        {"brush pattern",
         [] { auto r = newCanvas(100, 100, 10, 3); r.brushPatternDescription = std::make_unique<brelo::Object>(); return r; },
         false, true},
        {"brush pattern of a plain size", [] { return newCanvas(100, 100, 1, 2); }, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.make().isValid(c.inDownloads ? downloads : top), c.valid) << c.name;
    }
    // A dropped request shows nothing and prepares nothing.
    EXPECT_FALSE(opener.startCanvasView(existing(0), downloads));
    EXPECT_FALSE(opener.startCanvasView(newCanvas(0, 100), top));
    EXPECT_TRUE(journal.events.empty());
    EXPECT_EQ(opener.getOpeningScreen(), nullptr);
}

TEST_F(ArtCanvasOpenerTest, OpensAnArtworkAndANewCanvasOnThePreparedScreen) {
    ArtOpenRequest request = existing(0);
    request.flag = 1;
    request.viewData = std::make_unique<brelo::Object>();
    ASSERT_TRUE(opener.startCanvasView(std::move(request), brelo::File(brelo::String(U"Sketches"))));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"screen in Sketches", "progress", "load mode 0"}));
    auto* screen = static_cast<JournalScreen*>(opener.getOpeningScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->received, nullptr);
    EXPECT_EQ(opener.getOpeningFlag(), 1);

    // A second request before the first has loaded replaces the prepared screen.
    journal.events.clear();
    ASSERT_TRUE(opener.startCanvasView(newCanvas(640, 480), top));
    EXPECT_EQ(journal.liveScreens, 1);
    EXPECT_EQ(opener.getOpeningFlag(), 0);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"screen in " + top.toPathString().toUtf8(), "progress",
                                                        "new art-1 640x480"}));
    std::unique_ptr<ArtEditScreen> shown = opener.takeOpeningScreen();
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(opener.getOpeningScreen(), nullptr);
}

TEST_F(ArtCanvasOpenerTest, FailuresEndInOneAlertAndNoPreparedScreen) {
    struct Case {
        const char* name;
        bool failingScreen, failingStore;
        const char32_t* newName;
        bool newArt;
        std::string alert;
    };
    const Case cases[] = {
        {"no name", false, false, U"", true, "alert Failed to generate a new artwork name."},
        {"store failure", false, true, U"art-1", true, "alert The storage is full."},
        {"screen failure on a new canvas", true, false, U"art-1", true, "alert the screen could not start"},
        {"screen failure on an artwork", true, false, U"art-1", false, "alert the screen could not start"},
    };
    for (const Case& c : cases) {
        journal.events.clear();
        factory.failingScreen = c.failingScreen;
        factory.failingStore = c.failingStore;
        factory.newName = c.newName;
        ArtOpenRequest request = c.newArt ? newCanvas(64, 64) : existing(0);
        request.flag = 1;
        EXPECT_FALSE(opener.startCanvasView(std::move(request), top)) << c.name;
        EXPECT_EQ(journal.events.back(), c.alert) << c.name;
        EXPECT_EQ(std::count(journal.events.begin(), journal.events.end(), c.alert), 1) << c.name;
        EXPECT_EQ(opener.getOpeningScreen(), nullptr) << c.name;
        EXPECT_EQ(opener.getOpeningFlag(), 0) << c.name;
        EXPECT_EQ(journal.liveScreens, 0) << c.name;
    }
}

}  // namespace
}  // namespace veskpaint::test

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/sprite/GlString.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/layout/HorizontalLayout.h"
#include "veskpaint/title/ArtRankingList.h"
#include "brelo/gl/SpriteManager.h"
#include "compat/win32/Time.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/TapGameCharacter.h"
#include "veskpaint/title/TapGameStage.h"
#include "veskpaint/title/TitleView.h"
#include "veskpaint/title/TitleTextMetrics.h"

namespace veskpaint {
namespace {

using brelo::Color;
using brelo::String;

// The wall clock the tests set: local noon of a given date.
double fakeWallSeconds = 0.0;
double readFakeWall() {
    return fakeWallSeconds;
}
double localNoon(int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

const Color kWhite{255, 255, 255, 255};
const Color kRed{255, 0, 0, 255};

// The game on a fake clock: the event clock stands still until the test moves it, and the
// wall clock says 1 April.
class TapGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        setWallDate(2027, 4, 1);
        brelo::SystemClock::setPlatformClock(&readFakeWall);
        configuration = ConfigurationChunk::getConfigurationChunk();
        storeBest(0, 0.0);
    }
    void TearDown() override {
        stage.reset();
        storeBest(0, 0.0);
        brelo::SystemClock::setPlatformClock(nullptr);
        brelo::SystemClock::resetCurrentTime();
    }
    void setWallDate(int year, int month, int day) {
        fakeWallSeconds = localNoon(year, month, day);
        // The clock never runs backwards on its own: a test going back a day starts over.
        brelo::SystemClock::resetCurrentTime();
    }
    void storeBest(int32_t score, double date) {
        configuration->setTapGameHighScore(score);
        configuration->setTapGameHighScoreDate(date);
        configuration->save(true);
    }
    void makeStage(float width, float height) {
        stage = std::make_unique<TapGameStage>();
        stage->setSize(width, height, true);
    }
    // Frames every tenth of a second for the given time.
    void run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 10.0));
        for (int i = 0; i < frames; ++i) {
            compat::win32::advanceTickCount(100);
            stage->advanceFrame();
        }
    }
    // Frames until the game shows its result; false when it does not within the time.
    bool runUntilResult(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 10.0)); ++i) {
            compat::win32::advanceTickCount(100);
            stage->advanceFrame();
            if (stage->getGameState() == Result) {
                return true;
            }
        }
        return false;
    }
    void wait(double seconds) { compat::win32::advanceTickCount(static_cast<DWORD>(std::lround(seconds * 1000.0))); }
    std::vector<TapGameCharacter*> active() const {
        std::vector<TapGameCharacter*> out;
        for (TapGameCharacter* c : stage->getCharacters()) {
            if (c->getIsActive()) {
                out.push_back(c);
            }
        }
        return out;
    }
    void press(TapGameCharacter* character) { stage->onButtonPress(character, {}, 1); }
    // Waits for the idle chick and presses it: the game starts.
    TapGameCharacter* startGame() {
        run(3.1);
        EXPECT_EQ(active().size(), 1u);
        TapGameCharacter* chick = active().front();
        press(chick);
        EXPECT_EQ(stage->getGameState(), Playing);
        return chick;
    }
    // Keeps one bird standing in the middle of the stage.
    void hold(TapGameCharacter* bird) {
        bird->setPosition(stage->getWidth() / 2.0f, stage->getHeight() / 2.0f, true);
        bird->setSpeed(0.0f);
    }

    compat::win32::FrozenTickCount frozen;
    ConfigurationChunk* configuration = nullptr;
    std::unique_ptr<TapGameStage> stage;
};

TEST_F(TapGameTest, IdleChickCrossesFromTheRightEdgeAfterThreeSecondsAndAgainAfterItLeft) {
    struct Case {
        const char* name;
        float width;
        float height;
        float speedDivisor;
    };
    const Case cases[] = {{"small layout", 480, 320, 0.3f}, {"large layout", 1000, 700, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage(c.width, c.height);
        EXPECT_TRUE(stage->isIgnoringHits());
        run(3.0);
        EXPECT_TRUE(active().empty()) << "exactly 3 seconds is not yet more than 3";
        compat::win32::advanceTickCount(1);
        stage->advanceFrame();
        ASSERT_EQ(active().size(), 1u);
        EXPECT_FALSE(stage->isIgnoringHits()) << "the chick can be pressed";
        TapGameCharacter* chick = active().front();
        EXPECT_EQ(chick, stage->getCharacters().front());
        EXPECT_TRUE(chick->isVisible());
        EXPECT_EQ(chick->getCharacterType(), ChickSide);
        // Placed just beyond the right edge, then moved by the spawning frame's millisecond.
        EXPECT_NEAR(chick->getPosition().x, c.width + TapGameCharacter::kWidth / 2.0f - 0.001f * chick->getSpeed(),
                    0.01f);
        EXPECT_FLOAT_EQ(chick->getPosition().y, 0.6f * c.height);
        EXPECT_FLOAT_EQ(chick->getSpeed(), c.width / c.speedDivisor);
        EXPECT_FLOAT_EQ(chick->getDirection(), 180.0f);
        EXPECT_FALSE(stage->spawnIdleCharacter(TapGameStage::now())) << "one idle chick at a time";

        // A tenth of a second moves it leftwards by a tenth of its speed.
        compat::win32::advanceTickCount(100);
        stage->advanceFrame();
        EXPECT_NEAR(chick->getPosition().x, c.width + 57.0f - 0.101f * c.width / c.speedDivisor, 0.5f);
        EXPECT_FLOAT_EQ(chick->getPosition().y, 0.6f * c.height);

        run(1.0);
        EXPECT_TRUE(active().empty());
        EXPECT_FALSE(chick->isVisible());
        EXPECT_TRUE(stage->isIgnoringHits());
        // The next chick comes more than 3 seconds after the previous one left.
        const double left = stage->getStateStartTime();
        wait(left + 3.0 - TapGameStage::now());
        stage->advanceFrame();
        EXPECT_TRUE(active().empty());
        EXPECT_DOUBLE_EQ(stage->getStateStartTime(), left) << "an empty frame does not restart the wait";
        compat::win32::advanceTickCount(1);
        stage->advanceFrame();
        EXPECT_EQ(active().size(), 1u);
        EXPECT_EQ(stage->getGameState(), Idle);
        EXPECT_EQ(stage->getScore(), 0);
    }
}

TEST_F(TapGameTest, PressesScoreByTheBirdsSpeedAndPhase) {
    struct Case {
        const char* name;
        float width;
        float height;
        int phase;
        float speed;
        int points;
    };
    const Case cases[] = {
        {"small, phase 1, 420", 480, 320, 1, 420.0f, 10},  {"small, phase 1, 630", 480, 320, 1, 630.0f, 31},
        {"small, phase 2, 420", 480, 320, 2, 420.0f, 11},  {"small, phase 3, 420", 480, 320, 3, 420.0f, 12},
        {"large, phase 1, 600", 1000, 700, 1, 600.0f, 10}, {"large, phase 1, 900", 1000, 700, 1, 900.0f, 31},
        {"large, phase 2, 900", 1000, 700, 2, 900.0f, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage(c.width, c.height);
        TapGameCharacter* bird = startGame();
        EXPECT_EQ(stage->getScore(), 100) << "the press that starts the game";
        EXPECT_EQ(bird->getCharacterType(), ChickTop);
        EXPECT_FLOAT_EQ(bird->getSpeed(), c.width > 600 ? 600.0f : 420.0f);
        EXPECT_TRUE(stage->getTimeLabel()->isVisible());
        EXPECT_TRUE(stage->getScoreLabel()->isVisible());
        hold(bird);
        if (c.phase >= 2) {
            wait(6.5);
            press(bird);
        }
        if (c.phase >= 3) {
            wait(7.0);
            press(bird);
        }
        ASSERT_EQ(stage->getPhase(), c.phase);
        // The phase changes first, its new speed then scores: set the speed under test now.
        TapGameCharacter* target = active().front();
        target->setSpeed(c.speed);
        const int before = stage->getScore();
        press(target);
        EXPECT_EQ(stage->getScore() - before, c.points);
        stage.reset();
    }
}

TEST_F(TapGameTest, PhasesTurnTheBirdsIntoChickensAndTheThirdSplitsThemWithinThePool) {
    makeStage(480, 320);
    TapGameCharacter* bird = startGame();
    hold(bird);
    stage->advanceFrame();
    EXPECT_EQ(stage->getTimeText().toUtf8(), "20.0");

    // Before 6 seconds a press only speeds the bird up and widens its wandering.
    wait(5.9);
    press(bird);
    EXPECT_EQ(stage->getPhase(), 1);
    EXPECT_FLOAT_EQ(bird->getSpeed(), 3.5f);
    EXPECT_FLOAT_EQ(bird->getDirectionSpread(), 35.0f);

    wait(0.6);
    hold(bird);
    bird->setSpeed(500.0f);
    press(bird);
    EXPECT_EQ(stage->getPhase(), 2);
    EXPECT_EQ(bird->getCharacterType(), ChickenTop);
    EXPECT_FLOAT_EQ(bird->getSpeed(), 423.5f) << "reset to 420 by the phase, then one press more";

    // The press that reaches phase 3 already bursts the bird into five around its centre.
    wait(7.0);
    hold(bird);
    bird->setSpeed(100.0f);
    const brelo::Vector centre = bird->getPosition();
    press(bird);
    EXPECT_EQ(stage->getPhase(), 3);
    std::vector<TapGameCharacter*> birds = active();
    ASSERT_EQ(birds.size(), 5u);
    for (TapGameCharacter* b : birds) {
        const brelo::Vector offset = b->getPosition() - centre;
        EXPECT_NEAR(std::hypot(offset.x, offset.y), 30.0f, 0.01f);
        EXPECT_FLOAT_EQ(b->getSpeed(), 103.5f);
        const float radians = b->getDirection() * 3.14159265f / 180.0f;
        EXPECT_NEAR(std::cos(radians), offset.x / 30.0f, 1e-3f) << "runs outwards";
        EXPECT_NEAR(std::sin(radians), offset.y / 30.0f, 1e-3f) << "runs outwards";
        EXPECT_TRUE(b->getCharacterType() == ChickSide || b->getCharacterType() == ChickenSide);
    }
    // Splits stop at the pool's 30 birds; the pressed one still goes.
    while (static_cast<int>(active().size()) < TapGameStage::kPoolSize) {
        press(active().front());
    }
    const int before = stage->getScore();
    TapGameCharacter* last = active().front();
    press(last);
    EXPECT_GT(stage->getScore(), before);
    EXPECT_EQ(static_cast<int>(active().size()), TapGameStage::kPoolSize);
}

TEST_F(TapGameTest, CountdownFlashesRedInTheFirstHalfOfTheLastFiveSeconds) {
    struct Case {
        double seconds;
        const char* text;
        Color color;
    };
    const Case cases[] = {{20.0, "20.0", kWhite}, {5.7, "5.7", kWhite}, {5.0, "5.0", kWhite}, {4.7, "4.7", kRed},
                          {4.4, "4.4", kWhite},   {0.6, "0.6", kRed},   {-0.3, "0.0", kWhite}};
    makeStage(480, 320);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        stage->showRemainingTime(c.seconds);
        EXPECT_EQ(stage->getTimeText().toUtf8(), c.text);
        EXPECT_EQ(stage->getTimeColor(), c.color);
    }
}

TEST_F(TapGameTest, AllBirdsGoneBeforeTheTimeIsGameOverAndALatePressReturnsToIdle) {
    makeStage(480, 320);
    startGame();
    ASSERT_TRUE(runUntilResult(5.0)) << "the chick ran off";
    EXPECT_FALSE(stage->getIsCleared());
    EXPECT_TRUE(stage->getGameOverLabel()->isVisible());
    EXPECT_FALSE(stage->getClearedLabel()->isVisible());
    EXPECT_TRUE(stage->getResultScoreLabel()->isVisible());
    EXPECT_FALSE(stage->getTimeLabel()->isVisible());
    EXPECT_EQ(stage->getScore(), 100);

    // The result stays for 5 seconds whatever is pressed.
    wait(4.9);
    stage->handleTouchPressed({}, 0.0, 1);
    EXPECT_EQ(stage->getGameState(), Result);
    wait(0.2);
    stage->handleTouchPressed({}, 0.0, 1);
    EXPECT_EQ(stage->getGameState(), Idle);
    EXPECT_FALSE(stage->getGameOverLabel()->isVisible());
    EXPECT_FALSE(stage->getResultScoreLabel()->isVisible());
    EXPECT_EQ(stage->getScore(), 0);
    EXPECT_EQ(stage->getPhase(), 1);
    EXPECT_TRUE(stage->isIgnoringHits());
    EXPECT_TRUE(stage->getScoreLabel()->isVisible()) << "the board stays from the first game on";
}

TEST_F(TapGameTest, BirdsLeftAtTwentySecondsClearTheGameWithARainbowOnceTheyRunOff) {
    makeStage(480, 320);
    TapGameCharacter* bird = startGame();
    hold(bird);
    run(20.1);
    EXPECT_EQ(stage->getPhase(), 4);
    EXPECT_TRUE(stage->getIsCleared());
    EXPECT_EQ(stage->getTimeText().toUtf8(), "0.0");
    EXPECT_TRUE(stage->isChildHitTestDisabled()) << "presses are ignored while the birds run off";
    EXPECT_EQ(stage->getGameState(), Playing);

    bird->setSpeed(2000.0f);
    ASSERT_TRUE(runUntilResult(1.0));
    EXPECT_TRUE(stage->getClearedLabel()->isVisible());
    EXPECT_FALSE(stage->getGameOverLabel()->isVisible());
    EXPECT_FALSE(stage->isChildHitTestDisabled());
    // The rainbow shifts by one letter every tenth of a second; frames in the middle of
    // each tenth.
    compat::win32::advanceTickCount(50);
    for (int step = 0; step <= 8; ++step) {
        SCOPED_TRACE(step);
        compat::win32::advanceTickCount(step == 0 ? 0 : 100);
        stage->advanceFrame();
        const std::vector<Color>& colors = stage->getClearedColors();
        ASSERT_EQ(colors.size(), 8u);
        const size_t row = static_cast<size_t>(step % 7);
        ASSERT_NEAR(TapGameStage::now() - stage->getStateStartTime(), 0.1 * step + 0.05, 1e-9);
        EXPECT_EQ(colors[0], tapGameRainbowColors[row]);
        EXPECT_EQ(colors[1], tapGameRainbowColors[(row + 1) % 7]);
        EXPECT_EQ(colors[7], colors[0]);
    }
}

TEST_F(TapGameTest, TheDaysBestIsStoredAndCountsOnlyOnItsDay) {
    makeStage(480, 320);
    EXPECT_EQ(stage->getHighestScore(), 0);
    startGame();
    ASSERT_TRUE(runUntilResult(5.0));
    EXPECT_EQ(stage->getHighestScore(), 100);
    std::unique_ptr<ConfigurationChunk> stored = ConfigurationChunk::loadConfigurationChunk();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getTapGameHighScore(), 100);
    EXPECT_DOUBLE_EQ(stored->getTapGameHighScoreDate(), fakeWallSeconds);

    struct Case {
        const char* name;
        int month;
        int day;
        int expected;
    };
    const Case cases[] = {{"the same day", 4, 1, 100}, {"the next day", 4, 2, 0}, {"the day before", 3, 31, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWallDate(2027, c.month, c.day);
        TapGameStage later;
        EXPECT_EQ(later.getHighestScore(), c.expected);
    }

    // An equal score replaces the best and refreshes its date.
    setWallDate(2027, 4, 1);
    fakeWallSeconds += 3600.0;
    wait(5.1);
    stage->handleTouchPressed({}, 0.0, 1);
    ASSERT_EQ(stage->getGameState(), Idle);
    startGame();
    ASSERT_TRUE(runUntilResult(5.0));
    stored = ConfigurationChunk::loadConfigurationChunk();
    EXPECT_EQ(stored->getTapGameHighScore(), 100);
    EXPECT_DOUBLE_EQ(stored->getTapGameHighScoreDate(), fakeWallSeconds);

    // A stored date no calendar can show reads as no best.
    storeBest(500, 1e300);
    TapGameStage damaged;
    EXPECT_EQ(damaged.getHighestScore(), 0);
}

TEST_F(TapGameTest, SideBirdsMirrorInsteadOfStandingOnTheirHeads) {
    makeStage(480, 320);
    TapGameCharacter* bird = stage->getCharacters().front();
    struct Case {
        int type;
        float direction;
        float rotation;
        float flip;
    };
    const Case cases[] = {{ChickSide, 180, 0, 1},     {ChickSide, 0, -180, -1},    {ChickSide, 360, 180, -1},
                          {ChickenSide, -45, -225, -1}, {ChickenSide, 270, 90, 1}, {ChickTop, 90, 0, 1},
                          {ChickenTop, 0, -90, 1},    {7, 10, -170, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        bird->setCharacterType(c.type);
        bird->setDirection(c.direction);
        EXPECT_FLOAT_EQ(bird->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(bird->getFlipScale(), c.flip);
        EXPECT_FLOAT_EQ(bird->getPivot().x, -57.0f);
        EXPECT_FLOAT_EQ(bird->getPivot().y, -76.0f);
    }
    // The flee direction points to the corner across from the bird.
    bird->setPosition(100, 80, true);
    EXPECT_NEAR(bird->getFleeDirection(), std::atan2(240.0f, 380.0f) * 180.0f / 3.14159265f, 0.01f);
    bird->setPosition(400, 300, true);
    EXPECT_NEAR(bird->getFleeDirection(), 180.0f + std::atan(300.0f / 400.0f) * 180.0f / 3.14159265f, 0.01f);
}

TEST_F(TapGameTest, WanderingBirdsTurnAwayFromTheNearestEdgeEveryThreeTenthsOfASecond) {
    struct Case {
        const char* name;
        float width;
        float height;
        float x;
        float y;
        float expected;
    };
    const Case cases[] = {
        {"left edge", 480, 320, 30, 160, 0},          {"top edge", 480, 320, 240, 20, 90},
        {"right edge", 480, 320, 460, 160, 180},      {"bottom edge", 480, 320, 240, 300, 270},
        {"corner: the later edge wins", 480, 320, 20, 20, 90},
        {"inside the small margin keeps its way", 480, 320, 50, 160, 45},
        {"inside the large margin turns", 1000, 700, 60, 350, 0},
        {"middle keeps its way", 1000, 700, 500, 350, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage(c.width, c.height);
        TapGameCharacter* bird = startGame();
        hold(bird);
        // Turning waits for phase 2.
        EXPECT_FALSE(bird->turnIfDue(bird->getLastTurnTime() + 1.0));
        wait(6.5);
        press(bird);
        ASSERT_EQ(stage->getPhase(), 2);
        bird->setPosition(c.x, c.y, true);
        bird->setDirectionSpread(0.0f);
        bird->setDirection(45.0f);
        const double last = bird->getLastTurnTime();
        EXPECT_FALSE(bird->turnIfDue(last + 0.29));
        EXPECT_TRUE(bird->turnIfDue(last + 0.31));
        EXPECT_FLOAT_EQ(bird->getDirection(), c.expected);
        EXPECT_DOUBLE_EQ(bird->getLastTurnTime(), last + 0.31);
        stage.reset();
    }
}

// The stage drawn for real on the headless GL surface: only its birds cover the screen.
class TapGameDrawingTest : public TapGameTest {
protected:
    void TearDown() override {
        TapGameTest::TearDown();
        brelo::GlState::destroyInstance();
    }
};

TEST_F(TapGameDrawingTest, TheIdleChickIsDrawnWhereItRunsAndTheRestOfTheScreenShowsThrough) {
    brelo::ThreadManager::setMainThread();
    brelo::DrawingShaderRegistration::registerShaderClasses();
    brelo::test::GlTestContext::makeCurrent();
    brelo::test::bindTestGlState(true);
    const float side = static_cast<float>(brelo::test::GlTestContext::kPbufferSize);
    makeStage(side, side);
    run(3.1);
    ASSERT_EQ(active().size(), 1u);
    TapGameCharacter* chick = active().front();
    // Its centre on the left quarter: it covers the left of the surface, not the far right.
    chick->setPosition(0.0f, side / 2.0f, true);
    stage->drawWithCache();
    const auto pixelAt = [](int x, int y) {
        return brelo::test::readBoundPixels(x, brelo::test::GlTestContext::kPbufferSize - 1 - y, 1, 1);
    };
    const std::vector<uint8_t> chickPixel = pixelAt(10, 32);
    ASSERT_EQ(chickPixel.size(), 4u);
    EXPECT_EQ(chickPixel[0], 255);
    EXPECT_GT(chickPixel[1], 180);
    EXPECT_LT(chickPixel[2], 120);
    EXPECT_TRUE(brelo::test::pixelsNear(pixelAt(62, 32), brelo::test::solidPixels(1, 1, 0, 0, 0, 0), 1, 2));
    // Drawing runs the frame: the clock stood still, so the chick did too.
    EXPECT_FLOAT_EQ(chick->getPosition().x, 0.0f);
}

class FixedMetrics : public TitleTextMetrics {
public:
    brelo::Vector measureText(const String& text, const String&, float fontSize) override {
        return brelo::Vector(8.0f * static_cast<float>(text.length()), fontSize);
    }
    float getLineHeight(const String&, float fontSize) override { return fontSize; }
};

TEST_F(TapGameTest, TheStartScreenCarriesTheGameOnlyOnTheFirstOfAprilAndMakesRoomForIt) {
    ApplicationUtil::initialize();
    brelo::SpriteManager* sprites = brelo::SpriteManager::getInstance();
    for (int32_t id : {TitleView::kLogoSprite, TitleView::kMyGallerySprite, TitleView::kOnlineGallerySprite,
                       TitleView::kLectureSprite, TitleView::kSettingsSprite, TitleView::kBadgeSprite}) {
        sprites->registerSprite(id, nullptr, 0, 0, 68, 68, 1, 1, 1, 1.0f);
    }
    FixedMetrics metrics;
    struct Case {
        int month;
        int day;
        bool game;
    };
    for (const Case& c : {Case{4, 1, true}, Case{4, 2, false}, Case{3, 31, false}}) {
        SCOPED_TRACE(c.day);
        setWallDate(2027, c.month, c.day);
        TitleView view(&metrics);
        view.setSize(1000, 700, true);
        view.layoutIfNeeded();
        ASSERT_EQ(view.getTapGameStage() != nullptr, c.game);
        if (!c.game) {
            continue;
        }
        TapGameStage* game = view.getTapGameStage();
        EXPECT_FLOAT_EQ(game->getWidth(), 1000.0f) << "the game covers the screen";
        EXPECT_FLOAT_EQ(game->getHeight(), 700.0f);
        EXPECT_TRUE(view.getRankingList()->isVisible());
        game->advanceGameState();
        view.layoutIfNeeded();
        EXPECT_FALSE(view.getRankingList()->isVisible()) << "playing hides the ranking";
        EXPECT_TRUE(view.getGalleryButtonLayout()->isVisible());
        game->advanceGameState();
        game->advanceGameState();
        view.layoutIfNeeded();
        EXPECT_TRUE(view.getRankingList()->isVisible()) << "back to idle shows it again";
    }
    brelo::SpriteManager::destroyInstance();
}

}  // namespace
}  // namespace veskpaint

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"

namespace brelo {
class GlString;
class Random;
}  // namespace brelo

namespace veskpaint {

class TapGameCharacter;

enum TapGameState : int32_t {
    Idle = 0,
    Playing = 1,
    Result = 2,
};

// The rainbow the letters of "CLEARED!" cycle through, and its seven rows shifted by one.
extern const std::array<brelo::Color, 7> tapGameRainbowColors;
extern const std::array<std::array<brelo::Color, 8>, 7> tapGameRainbowRows;

// The 1 April game of the start screen: a chick crosses now and then; pressing it starts a
// 20-second game in which every press sends a bird fleeing and scores. The game ends when
// no bird is left on the stage. The day's best score is kept in the settings. The stage
// advances from its drawing, on the event clock.
class TapGameStage : public brelo::Control, public brelo::ButtonBaseEventListener {
public:
    static constexpr int kPoolSize = 30;
    static constexpr double kGameSeconds = 20.0;
    static constexpr double kIdleWaitSeconds = 3.0;
    static constexpr double kResultHoldSeconds = 5.0;
    static constexpr double kSecondPhaseSeconds = 6.0;
    static constexpr double kThirdPhaseSeconds = 13.0;
    static constexpr int32_t kFontKind = 5;

    TapGameStage();
    ~TapGameStage() override;

    // The seconds of the event clock.
    static double now();
    // Whether the local calendar date of a wall-clock time (seconds since 1970) is 1 April.
    static bool isFirstOfApril(double seconds);

    // The per-frame step, run by drawing; tests run it on their own clock.
    void advanceFrame();
    bool spawnIdleCharacter(double now);
    TapGameCharacter* spawnCharacter();
    void deactivateCharacter(TapGameCharacter* character);
    void advanceGameState();
    void addScore(int points);
    void showRemainingTime(double seconds);
    void showResult();
    bool isNearEdge(const brelo::Vector& position) const;
    bool isLargeLayout() const;
    // A random value in [0, 1).
    float nextRandom();
    int typeForState();

    void drawCore() override;
    void handleTouchPressed(const brelo::PointerPosition& position, double time, uint64_t touchCount) override;
    void layoutSubComponents() override;
    void onButtonPress(brelo::ButtonBase* button, const brelo::PointerPosition& position,
                       uint64_t touchCount) override;

    int getGameState() const { return gameState; }
    int getPhase() const { return phase; }
    int getScore() const { return score; }
    int getHighestScore() const { return highestScore; }
    bool getIsCleared() const { return isCleared; }
    double getLastFrameTime() const { return lastFrameTime; }
    double getStateStartTime() const { return stateStartTime; }
    const std::vector<TapGameCharacter*>& getCharacters() const { return characters; }
    int getActiveCount() const;
    brelo::Control* getScoreBoard() const { return scoreBoard; }
    brelo::GlString* getHighestScoreLabel() const { return highestScoreLabel; }
    brelo::GlString* getScoreLabel() const { return scoreLabel; }
    brelo::GlString* getTimeLabel() const { return timeLabel; }
    brelo::GlString* getResultScoreLabel() const { return resultScoreLabel; }
    brelo::GlString* getGameOverLabel() const { return gameOverLabel; }
    brelo::GlString* getClearedLabel() const { return clearedLabel; }
    // The colour last given to the remaining time.
    const brelo::Color& getTimeColor() const { return timeColor; }
    const brelo::String& getTimeText() const { return timeText; }
    const std::vector<brelo::Color>& getClearedColors() const { return clearedColors; }

private:
    void buildControls();
    void requestViewLayout();
    brelo::GlString* addLabel(brelo::Control* parent, const char32_t* text);
    void centreLabel(brelo::GlString* label, float x, float y, float scale);

    std::vector<TapGameCharacter*> characters;
    int score = 0;
    int highestScore = 0;
    brelo::Control* scoreBoard = nullptr;
    brelo::GlString* highestTitleLabel = nullptr;
    brelo::GlString* highestScoreLabel = nullptr;
    brelo::GlString* scoreTitleLabel = nullptr;
    brelo::GlString* scoreLabel = nullptr;
    brelo::GlString* timeLabel = nullptr;
    brelo::GlString* resultScoreLabel = nullptr;
    brelo::GlString* gameOverLabel = nullptr;
    brelo::GlString* clearedLabel = nullptr;
    int gameState = Idle;
    int phase = 1;
    bool isCleared = false;
    double lastFrameTime = 0.0;
    double stateStartTime = 0.0;
    std::unique_ptr<brelo::Random> random;
    brelo::Color timeColor{255, 255, 255, 255};
    brelo::String timeText;
    std::vector<brelo::Color> clearedColors;
};

}  // namespace veskpaint

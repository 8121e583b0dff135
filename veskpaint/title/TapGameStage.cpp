#include "veskpaint/title/TapGameStage.h"

#include <cmath>
#include <ctime>
#include <string>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Random.h"
#include "brelo/engine/String.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"
#include "brelo/sprite/GlString.h"
#include "brelo/ui/view/View.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/TapGameCharacter.h"

namespace veskpaint {

const std::array<brelo::Color, 7> tapGameRainbowColors = {{
    {255, 0, 0, 255},
    {255, 127, 0, 255},
    {255, 255, 0, 255},
    {127, 255, 0, 255},
    {0, 255, 0, 255},
    {0, 0, 255, 255},
    {255, 0, 255, 255},
}};

const std::array<std::array<brelo::Color, 8>, 7> tapGameRainbowRows = [] {
    std::array<std::array<brelo::Color, 8>, 7> rows{};
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            rows[i][j] = tapGameRainbowColors[(i + j) % tapGameRainbowColors.size()];
        }
    }
    return rows;
}();

namespace {

const brelo::Color kTimeWhite{255, 255, 255, 255};
const brelo::Color kTimeRed{255, 0, 0, 255};

// The local calendar day of a wall-clock time, or false when it cannot be known.
bool localCalendarDay(double seconds, std::tm& out) {
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e15) {
        return false;
    }
    return brelo::SystemClock::toLocalTime(static_cast<int64_t>(seconds), &out) == 0;
}

brelo::String scoreText(int value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

}  // namespace

double TapGameStage::now() {
    return brelo::SystemClock::getEventTime();
}

bool TapGameStage::isFirstOfApril(double seconds) {
    std::tm local{};
    return localCalendarDay(seconds, local) && local.tm_mon == 3 && local.tm_mday == 1;
}

TapGameStage::TapGameStage() {
    characters.assign(kPoolSize, nullptr);
    // The best score counts only on the day it was made.
    if (ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk()) {
        std::tm today{};
        std::tm stored{};
        if (localCalendarDay(brelo::SystemClock::getCurrentTime(), today) &&
            localCalendarDay(configuration->getTapGameHighScoreDate(), stored) && today.tm_year == stored.tm_year &&
            today.tm_yday == stored.tm_yday) {
            highestScore = configuration->getTapGameHighScore();
        }
    }
    lastFrameTime = now();
    stateStartTime = lastFrameTime;
    random = std::make_unique<brelo::Random>();
    setIsIgnoringHits(true);
    buildControls();
}

TapGameStage::~TapGameStage() = default;

brelo::GlString* TapGameStage::addLabel(brelo::Control* parent, const char32_t* text) {
    auto label = std::make_unique<brelo::GlString>(brelo::String(text), kFontKind);
    label->setVisible(false, true);
    label->setIsIgnoringHits(true);
    brelo::GlString* raw = label.get();
    parent->addChild(std::move(label));
    return raw;
}

void TapGameStage::buildControls() {
    auto board = std::make_unique<brelo::Control>();
    board->setIsIgnoringHits(true);
    scoreBoard = board.get();
    addChild(std::move(board));
    highestTitleLabel = addLabel(scoreBoard, U"HIGHEST");
    highestScoreLabel = addLabel(scoreBoard, U"");
    highestScoreLabel->setText(scoreText(highestScore));
    scoreTitleLabel = addLabel(scoreBoard, U"SCORE");
    scoreLabel = addLabel(scoreBoard, U"");
    timeLabel = addLabel(this, U"");
    resultScoreLabel = addLabel(this, U"");
    gameOverLabel = addLabel(this, U"GAME OVER");
    clearedLabel = addLabel(this, U"CLEARED!");
    for (int i = 0; i < kPoolSize; ++i) {
        auto character = std::make_unique<TapGameCharacter>(ChickSide, this);
        character->setEventListener(this);
        character->setVisible(false, true);
        characters[i] = character.get();
        addChild(std::move(character));
    }
}

bool TapGameStage::isLargeLayout() const {
    if (auto* view = dynamic_cast<brelo::View*>(getView())) {
        return view->isLargeScreenSize(getSize());
    }
    return brelo::DeviceInformation::isLargeScreenSize(getWidth(), getHeight());
}

float TapGameStage::nextRandom() {
    return static_cast<float>(random->next(24)) / static_cast<float>(1 << 24);
}

int TapGameStage::getActiveCount() const {
    int count = 0;
    for (const TapGameCharacter* character : characters) {
        count += character->getIsActive() ? 1 : 0;
    }
    return count;
}

bool TapGameStage::isNearEdge(const brelo::Vector& position) const {
    const float margin = isLargeLayout() ? 70.0f : 49.0f;
    return position.x < margin || position.y < margin || getWidth() - position.x < margin ||
           getHeight() - position.y < margin;
}

int TapGameStage::typeForState() {
    if (gameState == Idle) {
        return ChickSide;
    }
    switch (phase) {
    case 1:
        return ChickTop;
    case 2:
        return ChickenTop;
    case 3:
        return nextRandom() < 0.4f ? ChickSide : ChickenSide;
    default:
        return -1;
    }
}

TapGameCharacter* TapGameStage::spawnCharacter() {
    for (TapGameCharacter* character : characters) {
        if (!character->getIsActive()) {
            character->setVisible(true, true);
            character->setActive(true);
            const int type = typeForState();
            if (type >= 0) {
                character->setCharacterType(type);
            }
            return character;
        }
    }
    return nullptr;
}

bool TapGameStage::spawnIdleCharacter(double now) {
    if (now - stateStartTime <= kIdleWaitSeconds || getActiveCount() > 0) {
        return false;
    }
    TapGameCharacter* character = spawnCharacter();
    if (character == nullptr) {
        return false;
    }
    character->setDirection(character->getDirection());
    character->setPosition(getWidth() + character->getWidth() / 2.0f, 0.6f * getHeight(), true);
    return true;
}

void TapGameStage::deactivateCharacter(TapGameCharacter* character) {
    character->setVisible(false, true);
    character->setActive(false);
}

void TapGameStage::advanceFrame() {
    const double time = now();
    if (gameState == Idle) {
        if (spawnIdleCharacter(time)) {
            setIsIgnoringHits(false);
        }
        bool moved = false;
        for (TapGameCharacter* character : characters) {
            if (character->getIsActive()) {
                character->move(time);
                moved = true;
                break;
            }
        }
        // The wait starts again only when a chick has just left: restarting it on every
        // empty frame would keep the first chick from ever coming.
        if (moved && getActiveCount() == 0) {
            stateStartTime = time;
            setIsIgnoringHits(true);
        }
    } else if (gameState == Playing) {
        for (TapGameCharacter* character : characters) {
            if (character->getIsActive()) {
                character->move(time);
            }
        }
        if (phase != 4) {
            const double remaining = kGameSeconds - (time - stateStartTime);
            showRemainingTime(remaining);
            if (remaining < 0.0) {
                isCleared = true;
                phase = 4;
                // The survivors run off undisturbed.
                setIsChildHitTestDisabled(true);
            }
        }
        if (getActiveCount() == 0) {
            advanceGameState();
        }
    } else if (gameState == Result && isCleared) {
        const auto row = static_cast<size_t>(static_cast<int64_t>(std::floor((time - stateStartTime) * 10.0)) % 7);
        clearedColors.assign(tapGameRainbowRows[row].begin(), tapGameRainbowRows[row].end());
        clearedLabel->setGlyphColors(clearedColors);
    }
    lastFrameTime = time;
    if (brelo::GlState* state = brelo::GlState::getInstance()) {
        state->requestRender(1);
    }
}

void TapGameStage::drawCore() {
    advanceFrame();
    brelo::Control::drawCore();
}

void TapGameStage::handleTouchPressed(const brelo::PointerPosition& position, double time, uint64_t touchCount) {
    if (gameState == Result && now() - stateStartTime > kResultHoldSeconds) {
        advanceGameState();
    }
    brelo::Control::handleTouchPressed(position, time, touchCount);
}

void TapGameStage::onButtonPress(brelo::ButtonBase* button, const brelo::PointerPosition&, uint64_t) {
    const double time = now();
    if (gameState == Playing && ((phase == 1 && time - stateStartTime > kSecondPhaseSeconds) ||
                                 (phase == 2 && time - stateStartTime > kThirdPhaseSeconds))) {
        ++phase;
        for (TapGameCharacter* character : characters) {
            if (character->getIsActive()) {
                character->changeTypeForPhase();
            }
        }
    }
    for (TapGameCharacter* character : characters) {
        if (character == button) {
            const bool starting = gameState == Idle;
            character->onTapped();
            if (starting) {
                advanceGameState();
            }
            return;
        }
    }
}

void TapGameStage::addScore(int points) {
    score += points;
    scoreLabel->setText(scoreText(score));
}

void TapGameStage::requestViewLayout() {
    setNeedsLayout(true);
    // The start screen hides or shows its own controls by the state of the game.
    if (auto* view = dynamic_cast<brelo::Control*>(getView())) {
        view->setNeedsLayout(true);
    }
}

void TapGameStage::advanceGameState() {
    gameState = (gameState + 1) % 3;
    stateStartTime = now();
    if (gameState == Playing) {
        setIsIgnoringHits(false);
        requestViewLayout();
        phase = 1;
        for (brelo::GlString* label : {highestTitleLabel, highestScoreLabel, scoreTitleLabel, scoreLabel, timeLabel}) {
            label->setVisible(true, true);
        }
    } else if (gameState == Result) {
        setIsChildHitTestDisabled(false);
        timeLabel->setText(brelo::String());
        timeLabel->setVisible(false, true);
        showResult();
        if (score >= highestScore) {
            highestScore = score;
            highestScoreLabel->setText(scoreText(highestScore));
            const double wallClock = brelo::SystemClock::getCurrentTime();
            ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
            if (configuration != nullptr && std::isfinite(wallClock) && wallClock != -1.0) {
                configuration->setTapGameHighScore(highestScore);
                configuration->setTapGameHighScoreDate(wallClock);
                // A full disk must not end the game: the best score then lasts the session.
                configuration->saveWithoutThrowing(false);
            }
        }
    } else {
        (isCleared ? clearedLabel : gameOverLabel)->setVisible(false, true);
        resultScoreLabel->setText(brelo::String());
        resultScoreLabel->setVisible(false, true);
        setIsIgnoringHits(true);
        requestViewLayout();
        score = 0;
        phase = 1;
        isCleared = false;
        for (TapGameCharacter* character : characters) {
            character->reset();
        }
    }
}

void TapGameStage::showResult() {
    (isCleared ? clearedLabel : gameOverLabel)->setVisible(true, true);
    resultScoreLabel->setText(brelo::String::fromUtf8Text("SCORE  " + std::to_string(score)));
    resultScoreLabel->setPivot(-resultScoreLabel->getWidth() / 2.0f, -resultScoreLabel->getHeight() / 2.0f, true);
    resultScoreLabel->setVisible(true, true);
}

void TapGameStage::showRemainingTime(double seconds) {
    const double s = seconds < 0.0 ? 0.0 : seconds;
    // The first half of each of the last five seconds flashes red.
    timeColor = (s <= 5.0 && s - std::floor(s) > 0.5) ? kTimeRed : kTimeWhite;
    timeLabel->setColor(timeColor);
    timeText = brelo::String::formatDouble(s, "%3.1f");
    timeLabel->setText(timeText);
    timeLabel->setPivot(-timeLabel->getWidth() / 2.0f, -timeLabel->getHeight() / 2.0f, true);
}

void TapGameStage::centreLabel(brelo::GlString* label, float x, float y, float scale) {
    label->setScale(scale);
    label->setPosition(x, y, true);
    label->setPivot(-label->getWidth() / 2.0f, -label->getHeight() / 2.0f, true);
}

void TapGameStage::layoutSubComponents() {
    const bool large = isLargeLayout();
    const float w = getWidth();
    const float h = getHeight();
    scoreBoard->setPosition(large ? 15.0f : 9.0f, large ? 10.0f : 6.0f, true);
    const float boardScale = large ? 2.0f : 1.0f;
    const float valueX = large ? 130.0f : 70.0f;
    const float secondRow = large ? 24.0f : 12.0f;
    for (brelo::GlString* label : {highestTitleLabel, highestScoreLabel, scoreTitleLabel, scoreLabel}) {
        label->setScale(boardScale);
    }
    highestTitleLabel->setPosition(0.0f, 0.0f, true);
    highestScoreLabel->setPosition(valueX, 0.0f, true);
    scoreTitleLabel->setPosition(0.0f, secondRow, true);
    scoreLabel->setPosition(valueX, secondRow, true);
    centreLabel(timeLabel, w / 2.0f, 0.78f * h, large ? 5.0f : 4.0f);
    centreLabel(gameOverLabel, w / 2.0f, 0.78f * h, large ? 4.0f : 3.0f);
    centreLabel(clearedLabel, w / 2.0f, 0.78f * h, large ? 4.0f : 3.0f);
    centreLabel(resultScoreLabel, w / 2.0f, 0.78f * h + (large ? 45.0f : 30.0f), large ? 4.0f : 3.0f);
    setFlag(kFlagNeedsLayout, false);
}

}  // namespace veskpaint

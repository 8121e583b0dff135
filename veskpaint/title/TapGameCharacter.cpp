#include "veskpaint/title/TapGameCharacter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brelo/engine/Color.h"
#include "veskpaint/title/TapGameStage.h"

namespace veskpaint {

namespace {

// Chicks are yellow, chickens white; the top views a shade darker so that the change of
// phase shows.
brelo::Color birdColor(int type) {
    switch (type) {
    case ChickTop:
        return {235, 200, 40, 255};
    case ChickenTop:
        return {225, 225, 225, 255};
    case ChickenSide:
        return {255, 255, 255, 255};
    default:
        return {255, 220, 60, 255};
    }
}

float birdRadians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

}  // namespace

TapGameCharacter::TapGameCharacter(int type, TapGameStage* stage) : stage(stage) {
    setCharacterType(type);
    setDirection(180.0f);
    isActive = false;
    directionSpread = kInitialSpread;
    setCornerRadius(24.0f);
}

TapGameCharacter::~TapGameCharacter() = default;

void TapGameCharacter::setCharacterType(int type) {
    characterType = (type >= ChickSide && type <= ChickenSide) ? type : ChickSide;
    setSize(kWidth, kHeight, true);
    setBackgroundColor(birdColor(characterType));
    setPivot(-kWidth / 2.0f, -kHeight / 2.0f, true);
}

void TapGameCharacter::setDirection(float degrees) {
    direction = degrees;
    if (!isSideType()) {
        setRotation(degrees - 90.0f, true);
        flipScale = 1.0f;
        return;
    }
    setRotation(degrees - 180.0f, true);
    float normalised = degrees;
    if (normalised != 0.0f) {
        normalised = std::fmod(normalised, 360.0f);
        if (normalised < 0.0f) {
            normalised += 360.0f;
        }
        if (normalised == 360.0f) {
            normalised = 0.0f;
        }
    }
    // A side view turned by more than a quarter would stand on its head: mirror it instead.
    flipScale = (normalised < 90.0f || normalised > 270.0f) ? -1.0f : 1.0f;
}

void TapGameCharacter::setActive(bool active) {
    isActive = active;
    if (!active) {
        return;
    }
    lastTurnTime = TapGameStage::now();
    if (stage->getGameState() == Idle) {
        speed = stage->getWidth() / (stage->isLargeLayout() ? 0.5f : 0.3f);
    }
}

void TapGameCharacter::reset() {
    setCharacterType(ChickSide);
    setDirection(180.0f);
    speed = 0.0f;
    directionSpread = kInitialSpread;
}

float TapGameCharacter::nextDirectionAround(float base) const {
    return base + (2.0f * stage->nextRandom() - 1.0f) * directionSpread;
}

bool TapGameCharacter::turnIfDue(double now) {
    const int phase = stage->getPhase();
    if (stage->getGameState() != Playing || (phase != 2 && phase != 3) || now - lastTurnTime < kTurnInterval) {
        return false;
    }
    float base = direction;
    const brelo::Vector centre = getCentre();
    if (stage->isNearEdge(centre)) {
        const float distances[4] = {centre.x, centre.y, stage->getWidth() - centre.x, stage->getHeight() - centre.y};
        const float away[4] = {0.0f, 90.0f, 180.0f, 270.0f};
        int nearest = 0;
        for (int i = 1; i < 4; ++i) {
            if (distances[i] <= distances[nearest]) {
                nearest = i;
            }
        }
        base = away[nearest];
    }
    setDirection(nextDirectionAround(base));
    lastTurnTime = now;
    return true;
}

void TapGameCharacter::move(double now) {
    turnIfDue(now);
    const double dt = now - stage->getLastFrameTime();
    const float d = birdRadians(direction);
    const brelo::Vector centre = getCentre();
    const float step = static_cast<float>(speed * dt);
    const float x = centre.x + std::cos(d) * step;
    const float y = centre.y + std::sin(d) * step;
    setPosition(x, y, true);
    const float half = std::sqrt(kWidth * kWidth + kHeight * kHeight) / 2.0f;
    const float w = stage->getWidth();
    const float h = stage->getHeight();
    if (!(x > -half && x < w + half && y > -half && y < h + half)) {
        stage->deactivateCharacter(this);
    }
}

float TapGameCharacter::getFleeDirection() const {
    const float w = stage->getWidth();
    const float h = stage->getHeight();
    if (w == 0.0f) {
        return 0.0f;
    }
    const brelo::Vector centre = getCentre();
    const float targetX = centre.x < w / 2.0f ? w : 0.0f;
    const float targetY = centre.y < h / 2.0f ? h : 0.0f;
    float degrees = std::atan((targetY - centre.y) / (targetX - centre.x)) * 180.0f / std::numbers::pi_v<float>;
    if (targetX < centre.x) {
        degrees += 180.0f;
    }
    return degrees;
}

void TapGameCharacter::changeTypeForPhase() {
    switch (stage->getPhase()) {
    case 1:
        setCharacterType(ChickTop);
        break;
    case 2:
        setCharacterType(ChickenTop);
        speed = stage->isLargeLayout() ? 600.0f : 420.0f;
        break;
    case 3:
        setCharacterType(ChickenSide);
        break;
    default:
        return;
    }
    setDirection(direction);
}

void TapGameCharacter::onTapped() {
    const bool large = stage->isLargeLayout();
    const int state = stage->getGameState();
    const int phase = stage->getPhase();
    if (state == Idle) {
        stage->addScore(100);
    } else {
        const int p = static_cast<int>(std::pow(10.0, speed / (large ? 600.0 : 420.0)));
        const double factor = phase == 1 ? 1.0 : (phase == 2 ? 1.1 : 1.2);
        stage->addScore(static_cast<int>(p * factor));
    }
    const float maximumSpeed = large ? 900.0f : 630.0f;
    const float speedStep = large ? 5.0f : 3.5f;
    if (state == Idle) {
        setCharacterType(ChickTop);
        setDirection(nextDirectionAround(getFleeDirection()));
        speed = large ? 600.0f : 420.0f;
        return;
    }
    if (state != Playing) {
        return;
    }
    if (phase == 1 || phase == 2) {
        setDirection(nextDirectionAround(getFleeDirection()));
        directionSpread = std::min(directionSpread + 5.0f, kMaximumSpread);
        lastTurnTime = TapGameStage::now();
        speed = std::min(speed + speedStep, maximumSpeed);
        return;
    }
    if (phase != 3) {
        return;
    }
    // The bird bursts into a ring of new ones, each running outwards.
    stage->deactivateCharacter(this);
    const int n = large ? 7 : 5;
    const float r = stage->nextRandom();
    const brelo::Vector centre = getCentre();
    // The pool may hand this very bird out again: its values are read first.
    const float childSpeed = std::min(speed + speedStep, maximumSpeed);
    const float childSpread = std::min(directionSpread + 5.0f, kMaximumSpread);
    for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) * 360.0f / static_cast<float>(n) + r * 360.0f;
        TapGameCharacter* child = stage->spawnCharacter();
        if (child == nullptr) {
            continue;
        }
        child->setPosition(centre.x + 30.0f * std::cos(birdRadians(a)), centre.y + 30.0f * std::sin(birdRadians(a)), true);
        child->speed = childSpeed;
        child->setDirection(a);
        child->directionSpread = childSpread;
    }
}

}  // namespace veskpaint

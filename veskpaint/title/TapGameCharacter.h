#pragma once

#include <cstdint>

#include "brelo/ui/control/ButtonBase.h"

namespace veskpaint {

class TapGameStage;

// The kinds of bird of the tap game.
enum TapCharacterType : int32_t {
    ChickSide = 0,
    ChickTop = 1,
    ChickenTop = 2,
    ChickenSide = 3,
};

// One bird of the tap game: a button whose position is its centre and which turns about it.
// The stage owns it, listens to its presses and moves it every frame while it is active.
class TapGameCharacter : public brelo::ButtonBase {
public:
    static constexpr float kWidth = 114.0f;
    static constexpr float kHeight = 152.0f;
    static constexpr float kInitialSpread = 30.0f;
    static constexpr float kMaximumSpread = 45.0f;
    // Seconds between two turns while the birds wander.
    static constexpr double kTurnInterval = 0.3;

    TapGameCharacter(int type, TapGameStage* stage);
    ~TapGameCharacter() override;

    // A type outside the four counts as a side-view chick.
    void setCharacterType(int type);
    int getCharacterType() const { return characterType; }
    // Degrees: 0 right, 90 down, 180 left, 270 up.
    void setDirection(float degrees);
    float getDirection() const { return direction; }
    void setActive(bool active);
    bool getIsActive() const { return isActive; }
    void reset();
    void move(double now);
    bool turnIfDue(double now);
    // Towards the corner of the quadrant opposite the bird.
    float getFleeDirection() const;
    void changeTypeForPhase();
    void onTapped();

    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    float getDirectionSpread() const { return directionSpread; }
    void setDirectionSpread(float value) { directionSpread = value; }
    float getFlipScale() const { return flipScale; }
    double getLastTurnTime() const { return lastTurnTime; }
    // Position and centre are the same point.
    brelo::Vector getCentre() const { return getPosition(); }

private:
    bool isSideType() const { return characterType == ChickSide || characterType == ChickenSide; }
    float nextDirectionAround(float base) const;

    int characterType = ChickSide;
    TapGameStage* stage = nullptr;
    float direction = 180.0f;
    float speed = 0.0f;
    bool isActive = false;
    double lastTurnTime = 0.0;
    float directionSpread = kInitialSpread;
    float flipScale = 1.0f;
};

}  // namespace veskpaint

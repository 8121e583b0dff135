#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Slider.h"

namespace brelo {

// A slider whose track shows the hues from 0 to 360 degrees: two sprite caps and between
// them an untextured strip with a stop every sixth of its length. Main thread only.
class HueSlider : public Slider {
public:
    static constexpr int32_t kStartCapSpriteId = 128;
    static constexpr int32_t kEndCapSpriteId = 130;
    static constexpr float kStripHeight = 8.0f;
    static constexpr int kStopCount = 7;
    static constexpr int kCapVertexCount = 10;

    HueSlider();
    HueSlider(int32_t id, float x, float y, float width, float height);
    ~HueSlider() override;

    // Where the ramp lies, in the slider's coordinates (along y when vertical).
    const Rectangle& getRampRect() const { return rampRect; }
    // The strip as last built, along x before a vertical slider turns it; empty without room.
    const std::vector<Vector>& getStripPositions() const { return stripPositions; }
    const std::array<Vector, kCapVertexCount>& getCapPositions() const { return capPositions; }

    void drawContent() override;
    void layoutSubComponents() override;
    void layoutHorizontally() override;
    void layoutVertically() override;

protected:
    bool fitsButtons(float length) const override;

private:
    void buildRamp();

    Rectangle rampRect;
    std::array<Vector, kCapVertexCount> capPositions{};
    std::array<Vector, kCapVertexCount> capTexCoords{};
    std::vector<Vector> stripPositions;
    std::vector<float> stripHues;
    bool rampDirty = true;
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Slider.h"

namespace brelo {

// A slider whose track is a two-colour ramp over the ramp sprite (a colour's alpha ramp, or
// any other two-colour ramp such as black to white). The sprite's fully transparent texels
// stay transparent; elsewhere the ramp colour is laid over the texel. Main thread only.
class AlphaColorSlider : public Slider {
public:
    static constexpr int32_t kRampSpriteId = 126;
    static constexpr int kThemeDisabledRampColor = 200011;
    // The ramp's end caps, and the slice of the sprite that repeats between them.
    static constexpr float kRampCap = 8.0f;
    static constexpr float kRampEndCapTexture = 12.0f;

    AlphaColorSlider();
    explicit AlphaColorSlider(int32_t id);
    AlphaColorSlider(int32_t id, float x, float y, float width, float height);
    ~AlphaColorSlider() override;

    // The ramp colour at the minimum end.
    void setColor(const Color& color);
    // The ramp colour at the maximum end. The ramp is the slider's background, so the
    // control's own background fill is left alone.
    void setBackgroundColor(const Color& color) override;
    const Color& getColor() const { return startColor; }
    Color getBackgroundColor() const override { return endColor; }

    // Where the ramp lies, in the slider's coordinates (along y when vertical).
    const Rectangle& getRampRect() const { return rampRect; }
    bool isRampDirty() const { return rampDirty; }
    // The ramp geometry as last built, along x before a vertical slider turns it.
    const std::vector<Vector>& getRampPositions() const { return rampPositions; }
    const std::vector<float>& getRampColorPositions() const { return rampColorPositions; }

    // A ramp colour as a disabled slider shows it: the theme's disabled colour scaled by the
    // colour's luminance, with alpha alpha.
    static Color greyed(const Color& color, uint8_t alpha);

    void drawContent() override;
    void layoutSubComponents() override;
    void layoutHorizontally() override;
    void layoutVertically() override;

protected:
    bool fitsButtons(float length) const override;

private:
    void buildRamp();

    Color startColor = Color(0, 0, 0, 255);
    Color endColor = Color(0, 0, 0, 255);
    Rectangle rampRect;
    std::vector<Vector> rampPositions;
    std::vector<Vector> rampTexCoords;
    std::vector<float> rampColorPositions;
    bool rampDirty = true;
};

}  // namespace brelo

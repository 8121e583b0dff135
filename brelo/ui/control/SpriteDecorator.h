#pragma once

#include <array>
#include <cstdint>

#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "brelo/ui/control/ControlDecorator.h"
#include "brelo/ui/control/LayoutAlignment.h"

namespace brelo {

struct SpriteInfo;

// Draws one icon of the sprite table over a control, at one of nine places kept clear of
// the control's edges by margins.
class SpriteDecorator : public ControlDecorator {
public:
    static constexpr int32_t kMinFilterLinear = 1;
    static constexpr int32_t kMagFilterNearest = 0;
    static constexpr int32_t kWrapClampToEdge = 7;

    explicit SpriteDecorator(int32_t spriteId);

    void decorate(Control* control) override;

    // Sides 0 top, 1 right, 2 bottom, 3 left; a negative value is ignored.
    void setMargin(int side, float value);
    // A LayoutAlignment value; others leave the icon where it was.
    void setPositionType(int type) { positionType = type; }
    void setSize(const Vector& value) { size = value; }
    void setColor(const Color& value) { color = value; }
    void setIsVisible(bool value) { isVisible = value; }
    const Vector& getPosition() const { return position; }
    const Vector& getSize() const { return size; }
    const std::array<Vector, 4>& getTexCoords() const { return texCoords; }

private:
    void placeOn(const Control& control);

    std::array<Vector, 4> vertices{};
    std::array<Vector, 4> texCoords{};
    SpriteInfo* sprite = nullptr;
    Color color{255, 255, 255, 255};
    Vector position;
    Vector size;
    std::array<float, 4> margins{};
    int positionType = static_cast<int>(LayoutAlignment::RightTop);
    bool isVisible = true;
};

}  // namespace brelo

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

// A thin frame along the four sides of a quadrilateral, 1-pixel lines whose colour comes
// from a border sprite laid like a nine-slice over the control: its corner piece at the
// control's corners, its edge piece along the sides. Main thread only.
class FrameControl : public Control {
public:
    FrameControl();
    ~FrameControl() override;

    // In the control's coordinates, in drawing order (0 to 1, 1 to 2, 2 to 3, 3 to 0). Owners
    // rewrite them when the framed shape changes.
    std::array<Vector, 4> corners;

    // The border sizes become the sprite's size: top and bottom its height, left and right
    // its width.
    void setSpriteId(int32_t spriteId);
    int32_t getSpriteId() const { return spriteId; }
    float getBorderTop() const { return borderTop; }
    float getBorderRight() const { return borderRight; }
    float getBorderBottom() const { return borderBottom; }
    float getBorderLeft() const { return borderLeft; }

    // The frame's line pieces as vertex pairs, with their coordinates in the sprite's texture.
    // False, with nothing collected, when the sprite is not in the sprite table.
    bool collectPieces(std::vector<Vector>* positions, std::vector<Vector>* texCoords) const;

    void drawContent() override;

private:
    int32_t spriteId = -1;
    float borderTop = 1.0f;
    float borderRight = 1.0f;
    float borderBottom = 1.0f;
    float borderLeft = 1.0f;
};

}  // namespace brelo

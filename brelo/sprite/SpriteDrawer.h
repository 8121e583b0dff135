#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class ComponentView;
class Sprite;

// Draws any number of sprites of one texture with a single draw call. Each slot holds one
// owned sprite (or none) and six vertices of the combined strip; changing one sprite
// updates only its own six.
class SpriteDrawer {
public:
    static constexpr int32_t kVerticesPerSprite = 6;

    explicit SpriteDrawer(int32_t textureId);
    SpriteDrawer(const SpriteDrawer&) = delete;
    SpriteDrawer& operator=(const SpriteDrawer&) = delete;
    virtual ~SpriteDrawer();

    void addSprite(std::unique_ptr<Sprite> sprite);
    // Null empties the slot.
    void replaceSprite(int32_t index, std::unique_ptr<Sprite> sprite);
    void removeLastSprite();
    void setSpriteVisible(int32_t index, bool visible);
    void updateSprite(int32_t index);
    void calculateVertices();
    void clear();
    Sprite* getSprite(int32_t index) const;
    int32_t getSpriteCount() const { return static_cast<int32_t>(sprites.size()); }
    // The table size times the screen scale and the display scale; zero for an empty slot.
    Vector getSpriteDisplaySize(int32_t index) const;
    float getDisplayScale() const { return displayScale; }
    void setDisplayScale(float value) { displayScale = value; }
    void setAlpha(float alpha);
    void setColor(const Color& color);
    void setView(ComponentView* view);
    void setNeedsCalculation() { needsCalculation = true; }
    void draw();

    const std::vector<Vector>& getPositions() const { return positions; }
    const std::vector<Vector>& getTexCoords() const { return texCoords; }

private:
    void calculateSlot(size_t index);

    int32_t textureId;
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<Vector> positions;
    std::vector<Vector> texCoords;
    bool needsCalculation = false;
    float displayScale = 1.0f;
};

}  // namespace brelo

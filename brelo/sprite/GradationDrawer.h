#pragma once

#include <cstdint>
#include <memory>

#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "brelo/gl/GradationData.h"
#include "brelo/gl/TextureEventListener.h"

namespace brelo {

class Texture;
class TileTexture;

// Owns one gradient and turns it into a 256 x 1 lookup texture on demand; every change
// of the gradient drops the texture, and the next use builds a new one. It also draws the
// gradient as a preview bar over a tiled backdrop.
class GradationDrawer : public TextureEventListener {
public:
    static constexpr int32_t kTextureWidth = 256;
    static constexpr uint64_t kFormatErrorCode = 0x0001000100000000ULL;
    // The texture manager's light grey interface tile, shown through transparent colours.
    static constexpr int32_t kBackdropTextureIndex = 2;

    GradationDrawer();
    GradationDrawer(const GradationDrawer&) = delete;
    GradationDrawer& operator=(const GradationDrawer&) = delete;
    ~GradationDrawer() override;

    std::unique_ptr<PlainImageInner<true>> createTextureImage(Texture* texture) override;

    int32_t addNode(const GradationNode& node);
    void removeNode(int32_t index);
    void setNode(int32_t index, const GradationNode& node);
    // Index-checked: std::out_of_range for an index outside the nodes.
    void setNodeColor(int32_t index, const Color& color);
    void setNodePosition(int32_t index, float position);
    void setNodeFlag(int32_t index, uint32_t flag);
    void setNodeId(int32_t index, int32_t id);
    GradationNode* getNode(int32_t index);
    int32_t getNodeCount() const;
    uint32_t getNodeFlag(int32_t index) const;
    int32_t getNodeIndexById(int32_t id) const;
    GradationNode* findNodeById(int32_t id);
    int32_t getFunctionType() const;
    void setFunctionType(int16_t type);
    void setGradationData(GradationData data);
    void copyGradationFrom(const GradationDrawer& other);
    void reverseNodes();
    void clearNodeMarks();
    const GradationData& getGradationData() const { return *data; }

    // Transparent black for a gradient without nodes, as its texture shows.
    Color getColorAt(float position) const;
    // Owned by the drawer and valid until the next change of the gradient.
    Texture* getTexture();
    void fillTextureImage(PlainImageInner<true>* image) const;
    // The preview bar into area: backdrop, gradient, border; alpha is the opacity of the
    // control showing it.
    void draw(float alpha);
    TileTexture* getBackdrop() const { return backdrop.get(); }

    Rectangle area{0.0f, 0.0f, 40.0f, 40.0f};
    Color borderColor{255, 255, 255, 255};

private:
    void releaseTexture();
    // The nodes in position order: the gradient itself, or a sorted copy when its nodes
    // were added out of order.
    const GradationData& sortedData(GradationData* scratch) const;

    std::unique_ptr<GradationData> data;
    std::unique_ptr<TileTexture> backdrop;
    std::unique_ptr<Texture> texture;
};

}  // namespace brelo

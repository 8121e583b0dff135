#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/VectorShape.h"

namespace veskpaint {

// A layer whose pixels are rendered from shapes, bottom to top. After an edit only the area
// the changed shapes cover (and where their stacking against others changed) is drawn again.
class VectorLayer : public Layer {
public:
    static constexpr uint64_t kMissingGroupCode = 0x0001000100000000ULL;

    using ShapeSet = std::unordered_set<const VectorShape*>;
    using GroupMap = std::unordered_map<int32_t, int32_t>;

    VectorLayer(LayerManager* manager, const LayerSubChunk& record, const brelo::Vector& size, float scale);
    ~VectorLayer() override;

    bool hasVectorContent() const override { return true; }
    const std::vector<std::unique_ptr<VectorShape>>& getShapes() const { return shapes; }
    void setShapes(std::vector<std::unique_ptr<VectorShape>> value);
    void addShape(std::unique_ptr<VectorShape> shape);
    std::unique_ptr<VectorShape> removeShape(int32_t shapeId);
    bool moveShape(int32_t shapeId, size_t index);
    int32_t indexOfShape(int32_t shapeId) const;

    void redrawAllShapes();
    // changed: the shapes edited (still in the layer); area: where removed or moved shapes
    // were; formerIds and formerGroups: the shape order and composing groups before the edit.
    void redrawChangedShapes(const std::vector<const VectorShape*>& changed, brelo::Rectangle area,
                             const std::vector<int32_t>& formerIds, const GroupMap& formerGroups);
    // Whether the shape at index must be redrawn where it overlaps shapes above it; overlaps
    // are united into area when given. A former group map without the shape's id throws.
    bool isStackingChangedAbove(int32_t index, const ShapeSet& skip, const std::vector<int32_t>& formerIds,
                                const GroupMap& formerGroups, brelo::Rectangle* area) const;
    void collectRedrawTargets(const ShapeSet& changed, const brelo::Rectangle& area,
                              const std::vector<int32_t>& formerIds, const GroupMap& formerGroups,
                              brelo::Rectangle* redrawArea, brelo::Rectangle* drawingArea, ShapeSet* targets) const;

private:
    brelo::Rectangle canvasRectangle() const { return brelo::Rectangle(0.0f, 0.0f, width, height); }
    void drawInto(Layer* target, const std::vector<VectorShape*>& list);
    void copyArea(Layer* source, const brelo::Rectangle& area);

    std::vector<std::unique_ptr<VectorShape>> shapes;
};

}  // namespace veskpaint

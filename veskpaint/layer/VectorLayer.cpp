#include "veskpaint/layer/VectorLayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "brelo/engine/Exception.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/WorkingLayerScope.h"

namespace veskpaint {

namespace {

bool isEmpty(const brelo::Rectangle& r) {
    return r.state == brelo::Rectangle::kStateEmpty || (r.state == brelo::Rectangle::kStateNormal && (r.width <= 0.0f || r.height <= 0.0f));
}

bool overlap(const brelo::Rectangle& a, const brelo::Rectangle& b, brelo::Rectangle* out) {
    brelo::Rectangle i = a.getIntersection(b);
    if (isEmpty(i)) {
        return false;
    }
    *out = i;
    return true;
}

// Whole pixels covering r.
brelo::Rectangle pixelCover(const brelo::Rectangle& r) {
    const float x0 = std::floor(r.x);
    const float y0 = std::floor(r.y);
    return brelo::Rectangle(x0, y0, std::ceil(r.x + r.width) - x0, std::ceil(r.y + r.height) - y0);
}

}  // namespace

VectorLayer::VectorLayer(LayerManager* owner, const LayerSubChunk& stored, const brelo::Vector& size, float layerScale)
    : Layer(owner, stored, size.x, size.y, layerScale, true) {
    record.Flag |= LayerSubChunk::kFlagShapeLayer;
}

VectorLayer::~VectorLayer() = default;

void VectorLayer::setShapes(std::vector<std::unique_ptr<VectorShape>> value) { shapes = std::move(value); }

void VectorLayer::addShape(std::unique_ptr<VectorShape> shape) {
    if (shape != nullptr) {
        shapes.push_back(std::move(shape));
    }
}

int32_t VectorLayer::indexOfShape(int32_t shapeId) const {
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i]->getShapeId() == shapeId) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

std::unique_ptr<VectorShape> VectorLayer::removeShape(int32_t shapeId) {
    const int32_t index = indexOfShape(shapeId);
    if (index < 0) {
        return nullptr;
    }
    std::unique_ptr<VectorShape> out = std::move(shapes[static_cast<size_t>(index)]);
    shapes.erase(shapes.begin() + index);
    return out;
}

bool VectorLayer::moveShape(int32_t shapeId, size_t index) {
    const int32_t from = indexOfShape(shapeId);
    if (from < 0 || index >= shapes.size()) {
        return false;
    }
    std::unique_ptr<VectorShape> shape = std::move(shapes[static_cast<size_t>(from)]);
    shapes.erase(shapes.begin() + from);
    shapes.insert(shapes.begin() + static_cast<std::ptrdiff_t>(index), std::move(shape));
    return true;
}

void VectorLayer::drawInto(Layer* target, const std::vector<VectorShape*>& list) {
    target->clear();
    for (VectorShape* shape : list) {
        shape->draw(target);
    }
}

void VectorLayer::redrawAllShapes() {
    std::vector<VectorShape*> all;
    for (const auto& shape : shapes) {
        all.push_back(shape.get());
    }
    drawInto(this, all);
    updateIsAllClear();
    markWholeAreaChanged();
}

void VectorLayer::copyArea(Layer* source, const brelo::Rectangle& area) {
    brelo::Rectangle inside = pixelCover(area).getIntersection(canvasRectangle());
    if (isEmpty(inside)) {
        return;
    }
    std::unique_ptr<brelo::PlainImageInner<true>> pixels = source->readSubPixels(inside);
    writeSubPixels(inside, pixels->pixels);
}

bool VectorLayer::isStackingChangedAbove(int32_t index, const ShapeSet& skip, const std::vector<int32_t>& formerIds,
                                         const GroupMap& formerGroups, brelo::Rectangle* area) const {
    if (index < 0 || static_cast<size_t>(index) >= shapes.size()) {
        return false;
    }
    const VectorShape* x = shapes[static_cast<size_t>(index)].get();
    auto own = formerGroups.find(x->getShapeId());
    if (own == formerGroups.end()) {
        // A record of the former order that does not name the shape cannot be trusted.
        throw brelo::Exception(kMissingGroupCode, U"The former shape groups do not name the shape.");
    }
    const int32_t g = own->second;
    const bool inGroup = g != -1;
    std::unordered_set<int32_t> below;
    std::unordered_set<int32_t> run;
    bool passed = false;
    for (int32_t id : formerIds) {
        if (id == x->getShapeId()) {
            passed = true;
            continue;
        }
        if (!passed) {
            below.insert(id);
        }
        if (inGroup) {
            auto group = formerGroups.find(id);
            const int32_t other = group != formerGroups.end() ? group->second : -1;
            if (other == g) {
                run.insert(id);
            } else if (!passed) {
                run.clear();
            } else {
                break;
            }
        }
    }
    bool still = inGroup;
    bool changed = false;
    for (size_t j = static_cast<size_t>(index) + 1; j < shapes.size(); ++j) {
        const VectorShape* y = shapes[j].get();
        if (still && y->getComposingGroupId() != g) {
            still = false;
        }
        brelo::Rectangle common;
        if (skip.count(y) != 0 || !overlap(x->getRecordBounds(), y->getRecordBounds(), &common)) {
            continue;
        }
        const bool inRun = run.count(y->getShapeId()) != 0;
        const bool wasBelow = below.count(y->getShapeId()) != 0;
        if (inRun != still || (!inRun && !still && wasBelow)) {
            if (area == nullptr) {
                return true;
            }
            changed = true;
            area->unionWith(common);
        }
    }
    return changed;
}

void VectorLayer::collectRedrawTargets(const ShapeSet& changed, const brelo::Rectangle& area,
                                       const std::vector<int32_t>& formerIds, const GroupMap& formerGroups,
                                       brelo::Rectangle* r1, brelo::Rectangle* r2, ShapeSet* targets) const {
    if (r1 == nullptr || r2 == nullptr || targets == nullptr) {
        return;
    }
    *r1 = area;
    *r2 = brelo::Rectangle();
    for (const auto& shape : shapes) {
        if (changed.count(shape.get()) != 0 || shape->needsRedraw()) {
            targets->insert(shape.get());
        }
    }
    const brelo::Rectangle canvas = canvasRectangle();
    if (targets->size() == shapes.size()) {
        *r1 = canvas;
        *r2 = canvas;
        return;
    }
    const bool orderKnown = !formerIds.empty() && formerIds.size() == formerGroups.size();
    for (size_t i = 0; i < shapes.size(); ++i) {
        const VectorShape* x = shapes[i].get();
        if (targets->count(x) != 0) {
            r1->unionWith(x->getRecordBounds());
            r2->unionWith(x->getDrawingBoundingBox());
            continue;
        }
        r1->intersectWith(canvas);
        r2->intersectWith(canvas);
        const bool whole = r1->state == canvas.state && r1->x == canvas.x && r1->y == canvas.y &&
                           r1->width == canvas.width && r1->height == canvas.height;
        if (!whole && orderKnown && i + 1 < shapes.size() && !r1->containsRectangle(x->getRecordBounds())) {
            isStackingChangedAbove(static_cast<int32_t>(i), *targets, formerIds, formerGroups, r1);
        }
    }
    r1->intersectWith(canvas);
    r2->intersectWith(canvas);
}

void VectorLayer::redrawChangedShapes(const std::vector<const VectorShape*>& changed, brelo::Rectangle area,
                                      const std::vector<int32_t>& formerIds, const GroupMap& formerGroups) {
    if (!isEmpty(area)) {
        area.intersectWith(canvasRectangle());
        markAreaChanged(area);
    }
    if (changed.size() >= shapes.size()) {
        redrawAllShapes();
        return;
    }
    const ShapeSet changedSet(changed.begin(), changed.end());
    brelo::Rectangle r1;
    brelo::Rectangle r2;
    ShapeSet targets;
    collectRedrawTargets(changedSet, area, formerIds, formerGroups, &r1, &r2, &targets);
    if (targets.size() == shapes.size()) {
        redrawAllShapes();
        return;
    }
    if (isEmpty(r1) && isEmpty(r2) && targets.empty()) {
        return;
    }
    std::vector<VectorShape*> list;
    for (const auto& shape : shapes) {
        brelo::Rectangle common;
        if (targets.count(shape.get()) != 0 || overlap(shape->getRecordBounds(), r1, &common) ||
            overlap(shape->getRecordBounds(), r2, &common) || overlap(shape->getDrawingBoundingBox(), r1, &common) ||
            overlap(shape->getDrawingBoundingBox(), r2, &common)) {
            list.push_back(shape.get());
        }
    }
    if (list.size() == shapes.size()) {
        redrawAllShapes();
        return;
    }
    // The shapes drawn again go into a working layer; only the affected areas are copied back.
    WorkingLayerScope scope;
    Layer* work = manager != nullptr ? manager->getWorkingLayer(&scope)->get() : nullptr;
    if (work == nullptr) {
        redrawAllShapes();
        return;
    }
    drawInto(work, list);
    brelo::Rectangle r;
    for (const VectorShape* shape : targets) {
        r.unionWith(shape->getDrawingBoundingBox());
    }
    r.intersectWith(canvasRectangle());
    brelo::Rectangle f = r;
    f.unionWith(r1);
    f.unionWith(r2);
    if (!isEmpty(f)) {
        copyArea(work, f);
    }
    updateIsAllClear();
    markAreaChanged(f);
}

}  // namespace veskpaint

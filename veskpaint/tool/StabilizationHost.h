#pragma once

#include <cstdint>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector.h"

namespace brelo {
class Texture;
}  // namespace brelo

namespace veskpaint {

class StabilizationPaintTool;

// The grid plane of an array or perspective-array symmetry ruler, as the figure builders
// carry a figure onto it and back. A failed conversion (the view ray misses the plane)
// answers false.
class FigurePlane {
public:
    virtual ~FigurePlane() = default;
    virtual bool convertToPlanePoint(const brelo::Vector& canvasPoint, brelo::Vector* planePoint) const = 0;
    virtual bool projectPlanePoint(const brelo::Vector& planePoint, brelo::Vector* canvasPoint) const = 0;
    // The side of the plane's horizon a plane point lies on: negative beyond it.
    virtual float getHorizonSideValue(const brelo::Vector& planePoint) const = 0;
};

// The editing screen as the stabilization tool sees it: the current paint tool, the
// symmetry ruler in force, the ruler tool and the shape being readjusted. The canvas view
// implements it; without one the tool behaves as if no artwork were open.
class StabilizationHost {
public:
    virtual ~StabilizationHost() = default;

    virtual StabilizationPaintTool* getCurrentPaintTool() const = 0;
    virtual bool isArtworkOpen() const { return true; }
    virtual bool getModeFlag() const { return false; }
    // No ruler tool, or a ruler kind other than 255 active while none is selected: figures
    // give way to the ruler.
    virtual bool isRulerOverridingDrawingMode() const { return false; }
    // 0 off, 1 mirror, 2 kaleidoscope, 3 rotation, 4 array, 5 perspective array.
    virtual int32_t getSymmetryType() const { return 0; }
    // The plane of the array symmetry in force; null when it has no usable grid.
    virtual const FigurePlane* getSymmetryPlane() const { return nullptr; }
    // The mirror, kaleidoscope and rotation rulers: centre in canvas pixels, number of
    // copies and the angle parameter.
    virtual brelo::Vector getSymmetryCentre() const { return {}; }
    virtual int32_t getSymmetryCopyCount() const { return 0; }
    virtual float getSymmetryAngleParameter() const { return 0.0f; }
    virtual bool isReadjustingShape() const { return false; }
    virtual bool isCurrentShapeRedrawn() const { return false; }
    virtual bool isCurrentShapeMirrored() const { return false; }
    virtual float getCurrentShapeAngle() const { return 0.0f; }
    virtual float getCanvasRotation() const { return 0.0f; }
    // The selection that limits drawing into the current layer: null when the selection is
    // empty or the current layer is the selection layer itself.
    virtual brelo::Texture* getSelectionMask() const { return nullptr; }
    virtual bool isCurrentLayerAlphaLocked() const { return false; }
    // The canvas control's current scale and the screen's pixels per point, which set how
    // closely a guide line is sampled.
    virtual float getCanvasZoom() const { return 1.0f; }
    virtual float getScreenScale() const { return 1.0f; }
    // Which way a new speech bubble's tail points, as the canvas control keeps it.
    virtual int32_t getSpeechBubbleOrientation() const { return 0; }
    // Width and height of the canvas in pixels.
    virtual brelo::Vector getCanvasSize() const { return {}; }
    // Puts a colour at the front of the screen's colour history.
    virtual void addColorToHistory(const brelo::Color& color) { (void)color; }
};

}  // namespace veskpaint

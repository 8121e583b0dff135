#pragma once

namespace brelo {

class FloatingWindow;
class Vector;

// Hears a floating window being moved and resized by its handles.
class FloatingWindowListener {
public:
    virtual ~FloatingWindowListener() = default;

    virtual void onFloatingWindowSizeChanged(FloatingWindow* window, const Vector& newSize, const Vector& oldSize) {}
    virtual void onFloatingWindowPositionChanged(FloatingWindow* window, const Vector& newPosition,
                                                 const Vector& oldPosition) {}
    virtual void onFloatingWindowInteractionFinished(FloatingWindow* window) {}
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class BezierGraphEventListener;
class Button;
class Control;
class ScrollableControl;

// What a curve graph row hands to the graph it makes: the area control whose size the
// graph follows, its id and starting size, the two value pairs and two numbers that shape
// it, its option flags, the scrollable control it holds still while a point is dragged,
// and the listener that supplies its first control points.
struct BezierGraphSetup {
    Weak<Control> area;
    int32_t id = 0;
    float width = 0.0f;
    float height = 0.0f;
    Vector firstPair;
    Vector secondPair;
    float firstNumber = 0.0f;
    float secondNumber = 0.0f;
    int32_t options = 0;
    ScrollableControl* scrollLockTarget = nullptr;
    BezierGraphEventListener* listener = nullptr;
};

// Makes the controls that some table rows wrap but that live in layers above the tables
// (the link button, the curve graph, the histogram graph). The layer that builds them
// installs one factory; until then those rows hold no control and the builder's add
// operations for them answer an empty reference. Main thread only.
class TableItemControlFactory {
public:
    virtual ~TableItemControlFactory() = default;

    // A button that shows its text as a link; the row sizes it and gives it text and listener.
    virtual std::unique_ptr<Button> createLinkButton(int32_t id) = 0;
    // A curve editor placed at (0, 0) of its area and following the area's size.
    virtual std::unique_ptr<Control> createBezierGraph(const BezierGraphSetup& setup) = 0;
    // A histogram that draws its one-unit outline around frame's rectangle.
    virtual std::unique_ptr<Control> createHistogramGraph(int32_t id, float width, float height, Control* frame) = 0;

    // Not owned; null uninstalls. The installer uninstalls before its factory goes.
    static void install(TableItemControlFactory* factory);
    static TableItemControlFactory* get();
};

}  // namespace brelo

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class Component;
class Texture;

// One channel handed to the histogram graph: the count per bin, and the colour whose red,
// green and blue are added into the bars (its alpha is not used).
struct HistogramChannel {
    std::unordered_map<int32_t, float> counts;
    Color color;
};

// A passive graph of histograms as vertical bars (bins left to right, counts bottom to top)
// with curves in unit coordinates (y up) over them. The owner counts; the graph only draws.
// The bar image is sized by the first histogram that has room for it, from the bin range
// and the graph's height at that moment, and keeps that size. Main thread only.
class HistogramGraph : public Control {
public:
    static constexpr int32_t kThemeReferenceFrameColor = 200001;

    struct CurveRecord {
        Polyline curve;
        Color color = Color(0, 0, 0, 255);
    };

    HistogramGraph(int32_t id, float width, float height);
    ~HistogramGraph() override;

    void setMinimumBin(int32_t value) { minimumBin = value; }
    void setMaximumBin(int32_t value) { maximumBin = value; }
    int32_t getMinimumBin() const { return minimumBin; }
    int32_t getMaximumBin() const { return maximumBin; }
    void setBarAlpha(uint8_t value) { barAlpha = value; }
    uint8_t getBarAlpha() const { return barAlpha; }
    // Not owned; a frame is drawn around it while set.
    void setReferenceComponent(Component* component) { referenceComponent = component; }

    void setHistogram(const std::vector<HistogramChannel>& channels);
    // Replaces the curve of that id, creating it when missing; curves are never removed.
    void setCurve(int32_t id, const Polyline& curve, const Color& color);

    // Null until a histogram with room for bars was set: one column per point of height,
    // one row per bin.
    const PlainImageInner<true>* getImage() const { return image.get(); }
    Texture* getTexture() const { return texture.get(); }
    const std::unordered_map<int32_t, CurveRecord>& getCurves() const { return curves; }

    void drawContent() override;

    // The bars of the channels into the RGBA pixels of a width × height image (width columns
    // of height, one row per bin from minimumBin), cleared first. Exposed for measuring.
    static void fillBars(const std::vector<HistogramChannel>& channels, int32_t minimumBin, int32_t width,
                         int32_t height, uint8_t* pixels);

private:
    std::unique_ptr<Texture> texture;
    std::unique_ptr<PlainImageInner<true>> image;
    int32_t minimumBin = -100;
    int32_t maximumBin = 100;
    uint8_t barAlpha = 255;
    std::unordered_map<int32_t, CurveRecord> curves;
    Component* referenceComponent = nullptr;
};

}  // namespace brelo

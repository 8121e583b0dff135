#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/layer/LayerManagerListener.h"

namespace veskpaint {

class Layer;
class LayerManager;
class LayerSelectionToolView;

// Picks the layer under a pointer: searches the visible, unlocked layers top down for the
// first one with a non-transparent pixel at the point, a few layers a tick, and offers it
// on the editing screen's button.
class LayerSelectionTool : public LayerManagerListener, public brelo::WeakProvider {
public:
    static constexpr double kTickBudget = 0.0083333338;

    LayerSelectionTool(LayerManager* manager, LayerSelectionToolView* view);
    ~LayerSelectionTool() override;
    LayerSelectionTool(const LayerSelectionTool&) = delete;
    LayerSelectionTool& operator=(const LayerSelectionTool&) = delete;

    // Mode 1 from the canvas gesture, 2 from the colour picker.
    void startSelection(int32_t mode);
    bool moveSelection(const brelo::Vector& point, int32_t mode);
    bool completeTouch(const brelo::Vector& point, int32_t mode);
    bool endSelection(int32_t mode);
    bool cancelSelection(int32_t mode);
    void dismiss(bool animated);
    void onButtonTapped(int32_t buttonId);
    void onTimerElapsed(int timerId);
    void onLayerReplaced(Layer* old, Layer* replacement) override;

    // One tick of the search: tests candidates until more than timeLimit seconds passed
    // (no limit when not positive); the seconds used when it yielded, else 0.
    double stepSearch(double timeLimit);
    // Whether the layer shows a pixel at the point (clipped layers through their base).
    bool isLayerOpaqueAt(Layer* layer, const brelo::Vector& point);

    int32_t getMode() const { return mode; }
    bool isSearching() const { return searching; }
    Layer* getFoundLayer() const;
    size_t getCandidateCount() const { return candidates.size(); }
    // Pixel reads made since the tool was made.
    int64_t getPixelReadCount() const { return pixelReads; }

private:
    void prepareCandidateLayers();
    void receivePoint(const brelo::Vector& point);
    bool useNextCandidate();
    void resetCandidate();
    void flushSearch();
    void submitSelection();
    void updateButton();
    void endMode(bool animated);

    LayerManager* manager;
    LayerSelectionToolView* view;
    brelo::Weak<Layer> foundLayer;
    bool searching = false;
    brelo::Weak<Layer> candidate;
    brelo::Vector searchPoint;
    brelo::Vector latestPoint;
    std::vector<brelo::Weak<Layer>> candidates;
    int32_t candidateIndex = -1;
    int32_t mode = 0;
    bool searchTimerRunning = false;
    bool hideTimerRunning = false;
    std::unordered_map<const Layer*, bool> opacityCache;
    int64_t pixelReads = 0;
};

}  // namespace veskpaint

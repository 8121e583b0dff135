#pragma once

namespace veskpaint {

class ParabolaMapMaker;

// Receives a maker's outcomes on the main thread; the maker pointer tells several apart.
class ParabolaMapMakerListener {
public:
    virtual ~ParabolaMapMakerListener() = default;
    virtual void onDistanceFinished(ParabolaMapMaker* maker) {}
    virtual void onReliefFinished(ParabolaMapMaker* maker) {}
    virtual void onStopComplete(ParabolaMapMaker* maker) {}
};

}  // namespace veskpaint

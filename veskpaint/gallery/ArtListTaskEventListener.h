#pragma once

namespace veskpaint {

class ArtListTask;

// Told on the main thread when a gallery task starts and when it ends. Every started task ends
// with exactly one of finish (its work is done), cancel (it stopped itself) and terminate (it was
// stopped on request).
class ArtListTaskEventListener {
public:
    virtual ~ArtListTaskEventListener() = default;

    virtual void onArtListTaskStart(ArtListTask* task) {}
    virtual void onArtListTaskFinish(ArtListTask* task) {}
    virtual void onArtListTaskCancel(ArtListTask* task) {}
    virtual void onArtListTaskTerminate(ArtListTask* task) {}
};

}  // namespace veskpaint

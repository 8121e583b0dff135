#pragma once

namespace veskpaint {

// The gallery screen: told on the main thread, before many entries are added to the folder
// lists at once, so that it drops the task it runs and shows the folder afresh.
class ArtToolListener {
public:
    virtual ~ArtToolListener() = default;

    virtual void onArtToolFileListWillChange() {}
};

}  // namespace veskpaint

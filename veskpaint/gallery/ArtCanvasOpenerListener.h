#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

// The gallery screen's side of an opening: the progress it shows while the editing screen
// prepares, and the error alert when the opening fails.
class ArtCanvasOpenerListener {
public:
    virtual ~ArtCanvasOpenerListener() = default;

    // The editing screen is being prepared: show progress and let no background work compete.
    virtual void onArtOpeningStarted() {}
    // The prepared screen is gone; message is what the user is shown.
    virtual void onArtOpeningFailed(const brelo::String& message) {}
};

}  // namespace veskpaint

#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

struct ArtOpenRequest;

// The editing screen as the gallery prepares it: made while the gallery is still shown, it loads
// an artwork or starts a new canvas and reports back through its own listener, which the
// application connects to the gallery. The application supplies it (see ArtEditScreenFactory).
class ArtEditScreen {
public:
    virtual ~ArtEditScreen() = default;

    // The request's owned records pass to the screen; a failure throws the framework Exception.
    virtual void startLoading(ArtOpenRequest& request) = 0;
    virtual void startNewCanvas(const brelo::String& artName, ArtOpenRequest& request) = 0;
};

}  // namespace veskpaint

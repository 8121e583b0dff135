#pragma once

#include <cstdint>
#include <memory>

#include "brelo/io/File.h"

namespace veskpaint {

class ArtCanvasOpenerListener;
class ArtEditScreen;
class ArtEditScreenFactory;
struct ArtOpenRequest;

// Hands artworks and new canvases from the gallery to the editing screen: checks the request,
// prepares the editing screen while the gallery stays visible and keeps it until it is shown.
// At most one screen is prepared: a new request replaces the earlier one.
class ArtCanvasOpener {
public:
    ArtCanvasOpener(ArtEditScreenFactory* factory, ArtCanvasOpenerListener* listener);
    ~ArtCanvasOpener();
    ArtCanvasOpener(const ArtCanvasOpener&) = delete;
    ArtCanvasOpener& operator=(const ArtCanvasOpener&) = delete;

    // False when the request was dropped (silently) or the preparation failed (reported to the
    // listener); nothing is thrown.
    bool startCanvasView(ArtOpenRequest request, const brelo::File& currentFolder);

    void setFactory(ArtEditScreenFactory* value) { factory = value; }
    ArtEditScreen* getOpeningScreen() const { return openingScreen.get(); }
    uint8_t getOpeningFlag() const { return openingFlag; }
    // The prepared screen once it has loaded, for the push.
    std::unique_ptr<ArtEditScreen> takeOpeningScreen();
    // Forgets the prepared screen (its load failed or was cancelled).
    void discardOpeningScreen();

private:
    void fail(const brelo::String& message);

    ArtEditScreenFactory* factory;
    ArtCanvasOpenerListener* listener;
    std::unique_ptr<ArtEditScreen> openingScreen;
    uint8_t openingFlag = 0;
};

}  // namespace veskpaint

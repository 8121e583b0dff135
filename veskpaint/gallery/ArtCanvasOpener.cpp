#include "veskpaint/gallery/ArtCanvasOpener.h"

#include <exception>
#include <utility>

#include "brelo/engine/Exception.h"
#include "veskpaint/gallery/ArtCanvasOpenerListener.h"
#include "veskpaint/gallery/ArtEditScreen.h"
#include "veskpaint/gallery/ArtEditScreenFactory.h"
#include "veskpaint/gallery/ArtOpenRequest.h"

namespace veskpaint {

ArtCanvasOpener::ArtCanvasOpener(ArtEditScreenFactory* factory, ArtCanvasOpenerListener* listener)
    : factory(factory), listener(listener) {}

ArtCanvasOpener::~ArtCanvasOpener() = default;

bool ArtCanvasOpener::startCanvasView(ArtOpenRequest request, const brelo::File& currentFolder) {
    if (factory == nullptr || !request.isValid(currentFolder)) {
        return false;
    }
    try {
        std::unique_ptr<ArtEditScreen> screen = factory->createEditScreen(request.mode, currentFolder);
        if (!screen) {
            return false;
        }
        // The earlier screen goes first: it may still hold the drawing file the new one opens.
        openingScreen.reset();
        openingScreen = std::move(screen);
        openingFlag = request.flag;
        if (listener != nullptr) {
            listener->onArtOpeningStarted();
        }
        if (request.art) {
            openingScreen->startLoading(request);
            return true;
        }
        brelo::String name = factory->createNewArt(currentFolder);
        if (name.empty()) {
            throw brelo::Exception(brelo::Exception::kStandardException, "Failed to generate a new artwork name.");
        }
        openingScreen->startNewCanvas(name, request);
        return true;
    } catch (const brelo::Exception& exception) {
        fail(exception.getMessage());
    } catch (const std::exception& exception) {
        fail(brelo::String(exception.what()));
    }
    return false;
}

std::unique_ptr<ArtEditScreen> ArtCanvasOpener::takeOpeningScreen() {
    openingFlag = 0;
    return std::move(openingScreen);
}

void ArtCanvasOpener::discardOpeningScreen() {
    openingScreen.reset();
    openingFlag = 0;
}

void ArtCanvasOpener::fail(const brelo::String& message) {
    discardOpeningScreen();
    if (listener != nullptr) {
        listener->onArtOpeningFailed(message);
    }
}

}  // namespace veskpaint

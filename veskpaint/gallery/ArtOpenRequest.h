#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/io/File.h"

namespace veskpaint {

class ArtInfoSubChunk;

// One request to show an artwork, or a new canvas, on the editing screen. The owned records come
// from the new-canvas window and the other screens and go to the editing screen unread.
struct ArtOpenRequest {
    enum Mode : int32_t { kModeEdit = 0, kModePlay = 1, kModeUpload = 2, kModeRestore = 3, kModeSave = 4 };
    static constexpr int32_t kSizeKindTemplate = 5;
    static constexpr int32_t kSizeKindAnimation = 7;
    static constexpr int32_t kSizeKindAnimationTemplate = 8;
    static constexpr int32_t kSizeKindBrushPattern = 10;
    static constexpr int32_t kSizeKindExistingArt = 11;

    int32_t mode = kModeEdit;
    // Null for a new canvas; the screen shares the artwork's information.
    std::shared_ptr<ArtInfoSubChunk> art;
    int32_t sizeKind = kSizeKindExistingArt;
    float canvasWidth = 0.0f;
    float canvasHeight = 0.0f;
    int16_t resolution = 0;
    int32_t resolutionUnit = 0;
    float physicalWidth = 0.0f;
    float physicalHeight = 0.0f;
    int32_t playPosition = -1;
    uint8_t flag = 0;
    // 0 normal canvas, 1 animation, 2 to 5 brush-pattern canvases.
    uint8_t creationKind = 0;
    int32_t creationOption = 0;
    std::unique_ptr<brelo::Object> viewData;
    std::unique_ptr<brelo::Object> canvasTemplate;
    std::unique_ptr<brelo::Object> manuscriptSettings;
    std::unique_ptr<brelo::Object> animationTemplate;
    std::unique_ptr<brelo::Object> brushPatternDescription;

    // Whether the gallery may hand the request on while it shows folder: requests that would edit
    // downloaded artworks, make canvases of impossible sizes or mix the kinds of canvas are dropped.
    bool isValid(const brelo::File& folder) const;
};

}  // namespace veskpaint

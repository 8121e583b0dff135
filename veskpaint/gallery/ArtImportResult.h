#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

// Where an import reports its outcome; every pointer may be null. A second message is
// appended to the first after a line feed.
struct ArtImportResult {
    brelo::String* errorMessage = nullptr;
    bool* isDetailError = nullptr;
    bool* isGeneralFailure = nullptr;
    bool* isSilent = nullptr;
    bool* isStorageFailure = nullptr;

    void report(const brelo::String& message, bool detail, bool general, bool silent, bool storage) const {
        if (errorMessage != nullptr) {
            if (errorMessage->empty()) {
                *errorMessage = message;
            } else {
                errorMessage->push_back(U'\n');
                *errorMessage += message;
            }
        }
        if (detail && isDetailError != nullptr) {
            *isDetailError = true;
        }
        if (general && isGeneralFailure != nullptr) {
            *isGeneralFailure = true;
        }
        if (silent && isSilent != nullptr) {
            *isSilent = true;
        }
        if (storage && isStorageFailure != nullptr) {
            *isStorageFailure = true;
        }
    }
};

}  // namespace veskpaint

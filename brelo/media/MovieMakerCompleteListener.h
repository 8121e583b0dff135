#pragma once

#include "brelo/engine/String.h"

namespace brelo {

// Receives the outcome of a movie on the main thread.
class MovieMakerCompleteListener {
public:
    virtual ~MovieMakerCompleteListener() = default;
    virtual void onMovieMakerComplete() {}
    virtual void onMovieMakerError(int errorCode, const String& message) {}
    virtual void onMovieMakerCancel() {}
};

}  // namespace brelo

#pragma once

#include "brelo/engine/String.h"
#include "veskpaint/vectorfile/PaintVectorFileScope.h"

namespace brelo {
class File;
}

namespace veskpaint {

class PaintVectorFileManager;

// Told how an asynchronous open of a drawing file goes, on the main thread.
class PaintVectorFileManagerListener {
public:
    virtual ~PaintVectorFileManagerListener() = default;
    virtual void onPaintVectorFileOpenRequested(PaintVectorFileManager*, const brelo::String&, const brelo::File*) {}
    // Kind 1: the queue moved; value of the total requests that were ahead have left.
    virtual void onPaintVectorFileOpenWaiting(PaintVectorFileManager*, int, int, int) {}
    // The listener keeps the scope for as long as it uses the file.
    virtual void onPaintVectorFileOpened(PaintVectorFileManager*, const brelo::String&, PaintVectorFileScope) {}
    virtual void onPaintVectorFileOpenFailed(PaintVectorFileManager*, const brelo::String&, int, const brelo::String&) {}
    virtual void onPaintVectorFileOpenCancelled(PaintVectorFileManager*, const brelo::String&) {}
};

}  // namespace veskpaint

#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

class PaintVectorFile;
class UndoCacheFile;

// Rebuilds a damaged drawing file from its version-5 undo cache. The undo cache holds
// every edit's image changes; the fixer decides how far the drawing is rebuilt (the
// destination time) and cuts the edit records that no rebuilt image stands behind.
class PaintVectorFileFixer {
public:
    // Neither is owned; undoCache may be null when it could not be opened.
    PaintVectorFileFixer(PaintVectorFile& file, UndoCacheFile* undoCache, bool playAllUndoCache);

    // The operation time the drawing is rebuilt up to; the largest double for all of it.
    double decideDestinationTime(bool isEdited);
    // The file ends at an edit session's end while the whole undo cache is newer: the
    // state left when the chunks that trail a session were cut off.
    bool checkIsJustTruncatedLastStateChunks(bool isEdited);
    // Cuts the records after the rebuilt state; the first chunk of the file always stays.
    void truncateChunksAfterFix(double lastOperationTime, double destinationTime, bool metaInfoHadNoLayers);

private:
    void log(const char* operation, const brelo::String& text);

    PaintVectorFile& file;
    UndoCacheFile* undoCache;
    bool playAllUndoCache;
};

}  // namespace veskpaint

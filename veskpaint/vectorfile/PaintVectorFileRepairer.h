#pragma once

#include "veskpaint/vectorfile/PaintVectorFileFixType.h"

namespace veskpaint {

class PaintVectorFile;

// The repair of damaged drawing files, which lives above this library. Until one is
// installed a damaged file is only reported: opening leaves it unchanged with its state
// code and damaged flag, as with fix type 0.
class PaintVectorFileRepairer {
public:
    virtual ~PaintVectorFileRepairer() = default;
    // Repairs file in place; sets the file's re-open flag when it rewrote the file.
    virtual void startFixDamage(PaintVectorFile& file, PaintVectorFileFixType fixType) = 0;

    // Not owned; null removes it.
    static void setInstance(PaintVectorFileRepairer* repairer);
    static PaintVectorFileRepairer* getInstance();
};

}  // namespace veskpaint

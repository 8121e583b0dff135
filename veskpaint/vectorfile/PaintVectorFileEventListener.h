#pragma once

namespace veskpaint {

// Progress of a long drawing-file operation (opening, repair) for whoever shows it.
class PaintVectorFileEventListener {
public:
    virtual ~PaintVectorFileEventListener() = default;
    virtual void onPaintVectorFileBusy(bool busy) = 0;
    virtual void onPaintVectorFileProgress(float ratio, bool animated) = 0;
    // A repair of the file begins (true) or ends (false).
    virtual void onFixDamageStateChanged(bool /*fixing*/) {}
};

}  // namespace veskpaint

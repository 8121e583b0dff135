#pragma once

namespace veskpaint {

// An end of an edit session that an undo passed over: written back as one end record when
// the history moves on, so that the drawing file keeps its session boundaries.
struct EndEditMark {
    double operationTime = 0.0;
    double totalTime = 0.0;
};

}  // namespace veskpaint

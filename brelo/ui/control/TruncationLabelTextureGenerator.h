#pragma once

#include "brelo/ui/control/LabelTextureGenerator.h"

namespace brelo {

// Cuts each paragraph to the width and marks the cut with "..." at the head, the middle or
// the tail, by the label type.
class TruncationLabelTextureGenerator : public LabelTextureGenerator {
public:
    explicit TruncationLabelTextureGenerator(int type) : LabelTextureGenerator(type) {}
    ~TruncationLabelTextureGenerator() override;

    std::vector<LabelLine> layoutLines(const Vector& maxPixels, LabelDrawingContext& context) override;

protected:
    String truncate(const String& paragraph, float limit, LabelDrawingContext& context);
};

}  // namespace brelo

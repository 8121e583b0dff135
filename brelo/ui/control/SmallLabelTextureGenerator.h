#pragma once

#include "brelo/ui/control/NormalLabelTextureGenerator.h"

namespace brelo {

// Chooses one font size at which every paragraph fits the label, then lays out as Normal.
class SmallLabelTextureGenerator : public NormalLabelTextureGenerator {
public:
    SmallLabelTextureGenerator() : NormalLabelTextureGenerator(kLabelTypeSmall) {}
    ~SmallLabelTextureGenerator() override;

    std::vector<LabelLine> layoutLines(const Vector& maxPixels, LabelDrawingContext& context) override;
};

}  // namespace brelo

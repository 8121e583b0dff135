#pragma once

#include "brelo/ui/control/LabelTextureGenerator.h"

namespace brelo {

// One line per paragraph at the requested size.
class NormalLabelTextureGenerator : public LabelTextureGenerator {
public:
    NormalLabelTextureGenerator() : LabelTextureGenerator(kLabelTypeNormal) {}
    ~NormalLabelTextureGenerator() override;

    std::vector<LabelLine> layoutLines(const Vector& maxPixels, LabelDrawingContext& context) override;

protected:
    explicit NormalLabelTextureGenerator(int type) : LabelTextureGenerator(type) {}
};

}  // namespace brelo

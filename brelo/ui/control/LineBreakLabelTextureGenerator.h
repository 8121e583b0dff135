#pragma once

#include "brelo/ui/control/LabelTextureGenerator.h"

namespace brelo {

// Wraps paragraphs at line-break opportunities; a line still too large gets a smaller size.
class LineBreakLabelTextureGenerator : public LabelTextureGenerator {
public:
    LineBreakLabelTextureGenerator() : LabelTextureGenerator(kLabelTypeLineBreak) {}
    ~LineBreakLabelTextureGenerator() override;

    std::vector<LabelLine> layoutLines(const Vector& maxPixels, LabelDrawingContext& context) override;

protected:
    std::vector<String> getBreakedLines(const String& text, float width, const String& fontName, float fontSize);
};

}  // namespace brelo

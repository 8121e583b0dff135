#include "brelo/ui/control/NormalLabelTextureGenerator.h"

namespace brelo {

NormalLabelTextureGenerator::~NormalLabelTextureGenerator() = default;

std::vector<LabelLine> NormalLabelTextureGenerator::layoutLines(const Vector&, LabelDrawingContext& context) {
    return layoutParagraphs(getText().splitLines(), context);
}

}  // namespace brelo

#include "veskpaint/chunk/CurrentToolType.h"

namespace veskpaint {

brelo::String CurrentToolType::getName(int32_t tool) {
    static const char32_t* const names[] = {U"Brush",  U"Eraser",       U"Spuit",   U"Flood fill", U"Magic Wand",
                                            U"Lasso",  U"Smudge",       U"Blur",    U"Text",       U"Frame Divider",
                                            U"Effect Brush", U"Special", U"Vector"};
    return tool >= 0 && tool <= kVector ? brelo::String(names[tool]) : brelo::String(U"Unknown");
}

}  // namespace veskpaint

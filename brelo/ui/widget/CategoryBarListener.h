#pragma once

#include <cstdint>

namespace brelo {

class CategoryBar;

// Told of a tap on a category button, before the button is shown as selected.
class CategoryBarListener {
public:
    virtual ~CategoryBarListener() = default;
    virtual void onCategoryBarButtonTap(CategoryBar* bar, int32_t categoryId) {}
};

}  // namespace brelo

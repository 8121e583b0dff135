#pragma once

#include <memory>
#include <vector>

#include "brelo/image/Color.h"

namespace veskpaint {

// Deep copy of an owned record list through each element's copy constructor.
template <typename T>
std::vector<std::unique_ptr<T>> copyRecordList(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(list.size());
    for (const auto& element : list) {
        copy.push_back(element ? std::make_unique<T>(*element) : nullptr);
    }
    return copy;
}

// Red, green and blue inverted; alpha kept.
inline brelo::Color invertedColor(const brelo::Color& color) {
    return brelo::Color(static_cast<uint8_t>(255 - color.r), static_cast<uint8_t>(255 - color.g),
                        static_cast<uint8_t>(255 - color.b), color.a);
}

}  // namespace veskpaint

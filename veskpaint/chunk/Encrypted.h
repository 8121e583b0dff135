#pragma once

#include <utility>

#include "veskpaint/chunk/Binary.h"

namespace veskpaint {

// A value stored sealed, kept with the sealed bytes it was read from so that an unchanged
// value (or one that could not be opened on this device) is written back byte for byte.
// The owner sets needsSeal whenever it changes value.
template <typename T>
struct Encrypted {
    T value{};
    Binary sealed;
    bool needsSeal = true;

    Encrypted() = default;
    Encrypted(T initial, Binary bytes, bool seal) : value(std::move(initial)), sealed(std::move(bytes)), needsSeal(seal) {}
    Encrypted(Encrypted&&) noexcept = default;
    Encrypted& operator=(Encrypted&&) noexcept = default;
};

}  // namespace veskpaint

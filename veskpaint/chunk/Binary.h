#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace veskpaint {

// A byte block owned by its holder; no pointer means no data.
struct Binary {
    std::unique_ptr<uint8_t[]> data;
    int32_t length = 0;

    Binary() = default;
    Binary(std::unique_ptr<uint8_t[]> bytes, int32_t size) : data(std::move(bytes)), length(size) {}
    Binary(Binary&&) noexcept = default;
    Binary& operator=(Binary&&) noexcept = default;

    static Binary copyOf(const uint8_t* bytes, int32_t size) {
        if (bytes == nullptr || size <= 0) {
            return Binary(nullptr, size < 0 ? 0 : size);
        }
        auto copy = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
        std::memcpy(copy.get(), bytes, static_cast<size_t>(size));
        return Binary(std::move(copy), size);
    }
    Binary clone() const { return copyOf(data.get(), length); }
    bool hasData() const { return data != nullptr; }
    // Plain bytes of keys and opened values are wiped before they are released.
    void wipe() {
        if (data && length > 0) {
            volatile uint8_t* bytes = data.get();
            for (int32_t i = 0; i < length; ++i) {
                bytes[i] = 0;
            }
        }
    }
    void reset() {
        data.reset();
        length = 0;
    }
};

}  // namespace veskpaint

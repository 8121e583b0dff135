#pragma once

#include <cstdint>
#include <memory>

namespace brelo {

// A movable owner of a byte block.
class Buffer {
public:
    Buffer() = default;
    Buffer(std::unique_ptr<uint8_t[]> data, uint64_t size) : size(size), data(std::move(data)) {}
    Buffer(Buffer&& other) noexcept : size(other.size), data(std::move(other.data)) { other.size = 0; }
    Buffer& operator=(Buffer&& other) noexcept {
        if (this != &other) {
            size = other.size;
            data = std::move(other.data);
            other.size = 0;
        }
        return *this;
    }
    virtual ~Buffer() = default;

    std::unique_ptr<uint8_t[]> release() {
        size = 0;
        return std::move(data);
    }
    uint8_t* getData() const { return data.get(); }
    uint64_t getSize() const { return size; }

private:
    uint64_t size = 0;
    std::unique_ptr<uint8_t[]> data;
};

}  // namespace brelo

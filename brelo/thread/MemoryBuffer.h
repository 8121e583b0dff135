#pragma once

namespace brelo {

// One use of a memory block: while it holds an id, the block is in use and is never
// freed. Copies count as further uses.
class MemoryBuffer {
public:
    MemoryBuffer() = default;
    explicit MemoryBuffer(int id);
    MemoryBuffer(const MemoryBuffer& other);
    MemoryBuffer(MemoryBuffer&& other) noexcept;
    MemoryBuffer& operator=(const MemoryBuffer& other);
    MemoryBuffer& operator=(MemoryBuffer&& other) noexcept;
    ~MemoryBuffer();

    // True for no block, or when the manager dropped the block's contents: the holder
    // rebuilds them.
    bool isFreed() const;
    void reset();
    int getId() const { return id; }

private:
    int id = -1;
};

}  // namespace brelo

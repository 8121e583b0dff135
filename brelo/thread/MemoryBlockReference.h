#pragma once

namespace brelo {

// Keeps a memory block's record (and a cached block in the cache) without using it, so
// that its owner can later learn whether the contents were dropped.
class MemoryBlockReference {
public:
    MemoryBlockReference() = default;
    explicit MemoryBlockReference(int id);
    MemoryBlockReference(const MemoryBlockReference& other);
    MemoryBlockReference(MemoryBlockReference&& other) noexcept;
    MemoryBlockReference& operator=(const MemoryBlockReference& other);
    MemoryBlockReference& operator=(MemoryBlockReference&& other) noexcept;
    ~MemoryBlockReference();

    void reset();
    int getId() const { return id; }

private:
    int id = -1;
};

}  // namespace brelo

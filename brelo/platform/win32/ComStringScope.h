#pragma once

namespace brelo {

// Frees a string that a shell or COM call allocated in task memory on every way out.
class ComStringScope {
public:
    ComStringScope() = default;
    explicit ComStringScope(char16_t* string) : string(string) {}
    ComStringScope(const ComStringScope&) = delete;
    ComStringScope& operator=(const ComStringScope&) = delete;
    virtual ~ComStringScope();

    // The address the COM call writes the string to; the scope owns what it writes.
    char16_t** put() { return &string; }
    const char16_t* get() const { return string; }

private:
    char16_t* string = nullptr;
};

}  // namespace brelo

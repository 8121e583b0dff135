#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace brelo {

struct NativeMutex;

// A named mutex. A plain lock refuses a second lock by its holder (it throws rather
// than deadlocks); a recursive lock counts its holder's nesting. The name only serves
// the texts of failures.
class Lock : public Object {
public:
    static constexpr uint64_t kInitializeFailed = 0x0001001000000000ULL;
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;

    Lock();
    explicit Lock(bool recursive);
    explicit Lock(const String& name);
    explicit Lock(const char32_t* name);
    Lock(bool recursive, const String& name);
    // A narrow literal would otherwise pick the bool constructor.
    explicit Lock(const char* name) = delete;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() override;

    void lock();
    // Releases one hold; ownership is not checked.
    void unlock();
    bool tryLock();

    const String& getName() const { return name; }

protected:
    NativeMutex* getMutex() const;

private:
    String name;
    std::unique_ptr<NativeMutex> plainMutex;
    std::unique_ptr<NativeMutex> recursiveMutex;
};

}  // namespace brelo

#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace brelo {

// Shared block behind every weak reference to one object. Entry 0 of the list marks
// the object alive; later entries are the types whose part of the object is gone;
// an empty list means the object itself is gone.
struct WeakData {
    std::recursive_mutex mutex;
    std::vector<size_t> typeHashes;

    // Caller holds the mutex.
    bool isDestroyed(size_t typeHash) const {
        if (typeHashes.empty()) {
            return true;
        }
        for (size_t i = 1; i < typeHashes.size(); ++i) {
            if (typeHashes[i] == typeHash) {
                return true;
            }
        }
        return false;
    }
};

// Keeps the object alive (its provider's destructor waits) for as long as it is held.
template <typename T>
class WeakLock {
public:
    WeakLock() = default;
    WeakLock(T* object, std::shared_ptr<WeakData> data, std::unique_lock<std::recursive_mutex> lock)
        : object(object), data(std::move(data)), lock(std::move(lock)) {}
    WeakLock(WeakLock&&) noexcept = default;
    WeakLock& operator=(WeakLock&& other) noexcept {
        if (this != &other) {
            lock = std::unique_lock<std::recursive_mutex>();
            data.reset();
            object = other.object;
            data = std::move(other.data);
            lock = std::move(other.lock);
            other.object = nullptr;
        }
        return *this;
    }
    // Members die in reverse order: the lock goes before the shared block it lives in.
    ~WeakLock() = default;

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
    std::shared_ptr<WeakData> data;
    std::unique_lock<std::recursive_mutex> lock;
};

// A reference that yields null once its object, or the part of it typed T, is destroyed.
// Safe to query from any thread; use lock() to keep the object alive while using it.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* object, std::weak_ptr<WeakData> data) : object(object), data(std::move(data)) {}
    Weak(const Weak&) = default;
    Weak& operator=(const Weak&) = default;
    // A moved-from reference keeps its pointer but yields null.
    Weak(Weak&& other) noexcept : object(other.object), data(std::move(other.data)) {}
    Weak& operator=(Weak&& other) noexcept {
        object = other.object;
        data = std::move(other.data);
        return *this;
    }

    T* get() const {
        std::shared_ptr<WeakData> shared = data.lock();
        if (!shared) {
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(shared->mutex);
        return shared->isDestroyed(typeid(T).hash_code()) ? nullptr : object;
    }

    WeakLock<T> lock() const {
        std::shared_ptr<WeakData> shared = data.lock();
        if (!shared) {
            return WeakLock<T>();
        }
        std::unique_lock<std::recursive_mutex> guard(shared->mutex);
        if (shared->isDestroyed(typeid(T).hash_code()) || object == nullptr) {
            return WeakLock<T>();
        }
        return WeakLock<T>(object, std::move(shared), std::move(guard));
    }

    const std::weak_ptr<WeakData>& getData() const { return data; }
    std::weak_ptr<WeakData> takeData() { return std::move(data); }

private:
    T* object = nullptr;
    std::weak_ptr<WeakData> data;
};

template <typename U, typename T>
Weak<U> dynamicWeakCast(Weak<T> source) {
    Weak<U> result;
    {
        WeakLock<T> locked = source.lock();
        if (locked) {
            if (U* cast = dynamic_cast<U*>(locked.get())) {
                result = Weak<U>(cast, source.takeData());
            }
        }
    }
    return result;
}

}  // namespace brelo

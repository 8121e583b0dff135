#pragma once

#include <memory>
#include <mutex>
#include <typeinfo>

#include "brelo/engine/Weak.h"

namespace brelo {

// Base of every object that hands out weak references to itself.
class WeakProvider {
public:
    WeakProvider() = default;
    WeakProvider(const WeakProvider&) = delete;
    WeakProvider& operator=(const WeakProvider&) = delete;
    virtual ~WeakProvider();

    template <typename T>
    Weak<T> getWeak() {
        std::call_once(weakDataOnce, [this] { createWeakData(); });
        return Weak<T>(dynamic_cast<T*>(this), std::weak_ptr<WeakData>(weakData));
    }

    // Called early in a destructor so that references typed T die before the
    // members they reach are torn down.
    template <typename T>
    void setDestroyed() {
        std::call_once(weakDataOnce, [this] { createWeakData(); });
        std::lock_guard<std::recursive_mutex> guard(weakData->mutex);
        weakData->typeHashes.push_back(typeid(T).hash_code());
    }

private:
    void createWeakData();

    std::shared_ptr<WeakData> weakData;
    std::once_flag weakDataOnce;
};

}  // namespace brelo

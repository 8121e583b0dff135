#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "compat/win32/Com.h"

// Reference counting for the stand-in's COM objects, and a counted pointer that holds one
// reference.

namespace compat {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(T* pointer) : pointer(pointer) {
        if (pointer != nullptr) {
            pointer->AddRef();
        }
    }
    ComPtr(const ComPtr& other) : ComPtr(other.pointer) {}
    ComPtr(ComPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(pointer, other.pointer);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset() {
        if (T* old = std::exchange(pointer, nullptr)) {
            old->Release();
        }
    }
    // For out parameters that hand over a reference already counted.
    T** put() {
        reset();
        return &pointer;
    }
    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    explicit operator bool() const { return pointer != nullptr; }

private:
    T* pointer = nullptr;
};

// One interface (and IUnknown) with a thread-safe count; the last Release deletes.
template <typename Interface>
class ComImpl : public Interface {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++count; }
    uint32_t Release() override {
        uint32_t left = --count;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    ComImpl() = default;

private:
    std::atomic<uint32_t> count{1};
};

}  // namespace compat

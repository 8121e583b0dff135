#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/winrt/xaml/XamlCall.h"

namespace winrt::Windows::Foundation::Collections {

// A runtime vector of handles; copies share the items.
template <class T>
class IVector {
public:
    IVector() : items(std::make_shared<std::vector<T>>()) {}
    IVector(std::nullptr_t) {}
    explicit operator bool() const { return items != nullptr; }

    uint32_t Size() const {
        compat::winrt::checkXamlCall("IVector.Size");
        return static_cast<uint32_t>(items->size());
    }
    T GetAt(uint32_t index) const {
        compat::winrt::checkXamlCall("IVector.GetAt");
        if (index >= items->size()) {
            outOfBounds();
        }
        return (*items)[index];
    }
    void RemoveAt(uint32_t index) const {
        compat::winrt::checkXamlCall("IVector.RemoveAt");
        if (index >= items->size()) {
            outOfBounds();
        }
        items->erase(items->begin() + index);
    }
    void Append(const T& value) const {
        compat::winrt::checkXamlCall("IVector.Append");
        items->push_back(value);
    }
    void Clear() const {
        compat::winrt::checkXamlCall("IVector.Clear");
        items->clear();
    }
    // The items without a runtime call, for the stand-in's own readers and builders.
    const std::vector<T>& getItems() const { return *items; }
    std::vector<T>& editItems() const { return *items; }

private:
    [[noreturn]] static void outOfBounds();

    std::shared_ptr<std::vector<T>> items;
};

// E_BOUNDS, as the runtime's vectors answer an index past the end.
[[noreturn]] void throwOutOfBounds();

template <class T>
void IVector<T>::outOfBounds() {
    throwOutOfBounds();
}

}  // namespace winrt::Windows::Foundation::Collections

#pragma once

#include <cstdint>

#include "compat/winrt/xaml/RuntimeObject.h"

namespace winrt::Windows::Foundation {

// A boxed runtime value; only the unsigned 64-bit kind is used here (element tags).
class PropertyValue {
public:
    static IInspectable CreateUInt64(uint64_t value);
};

}  // namespace winrt::Windows::Foundation

namespace winrt {

// The value inside a boxed runtime value; throws hresult_error(E_NOINTERFACE) for an
// object that is no such value.
template <class T>
T unbox_value(const Windows::Foundation::IInspectable& value);
template <>
uint64_t unbox_value<uint64_t>(const Windows::Foundation::IInspectable& value);

}  // namespace winrt

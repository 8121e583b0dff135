#include "compat/winrt/HString.h"

#include <new>
#include <string>

struct HSTRING__ {
    std::u16string units;
};

namespace {
constexpr HRESULT S_OK_VALUE = 0;
constexpr HRESULT E_INVALIDARG_VALUE = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_OUTOFMEMORY_VALUE = static_cast<HRESULT>(0x8007000E);
}  // namespace

HRESULT WindowsCreateString(const char16_t* sourceString, uint32_t length, HSTRING* string) {
    if (string == nullptr || (sourceString == nullptr && length != 0)) {
        return E_INVALIDARG_VALUE;
    }
    if (length == 0) {
        *string = nullptr;
        return S_OK_VALUE;
    }
    auto* handle = new (std::nothrow) HSTRING__;
    if (handle == nullptr) {
        return E_OUTOFMEMORY_VALUE;
    }
    handle->units.assign(sourceString, length);
    *string = handle;
    return S_OK_VALUE;
}

HRESULT WindowsDeleteString(HSTRING string) {
    delete string;
    return S_OK_VALUE;
}

const char16_t* WindowsGetStringRawBuffer(HSTRING string, uint32_t* length) {
    static const char16_t empty[1] = {0};
    if (string == nullptr) {
        if (length != nullptr) {
            *length = 0;
        }
        return empty;
    }
    if (length != nullptr) {
        *length = static_cast<uint32_t>(string->units.size());
    }
    return string->units.c_str();
}

#include "compat/winrt/xaml/IVector.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"

namespace {

constexpr HRESULT kBoundsError = static_cast<HRESULT>(0x8000000B);

}  // namespace

namespace winrt::Windows::Foundation::Collections {

void throwOutOfBounds() {
    throw winrt::hresult_error(kBoundsError);
}

}  // namespace winrt::Windows::Foundation::Collections

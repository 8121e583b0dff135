#include "compat/winrt/xaml/RuntimeObject.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"

namespace winrt::Windows::Foundation {

void IInspectable::throwNoInterface() {
    throw winrt::hresult_error(E_NOINTERFACE);
}

}  // namespace winrt::Windows::Foundation

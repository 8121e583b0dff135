#include "brelo/platform/win32/CoreWebView2EnvironmentOptions.h"

#include <algorithm>
#include <string>

namespace brelo {

CoreWebView2EnvironmentOptions::~CoreWebView2EnvironmentOptions() {
    CoTaskMemFree(additionalBrowserArguments);
    CoTaskMemFree(language);
    CoTaskMemFree(targetCompatibleBrowserVersion);
}

HRESULT CoreWebView2EnvironmentOptions::QueryInterface(const IID& iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown) {
        *object = static_cast<ICoreWebView2EnvironmentOptions*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t CoreWebView2EnvironmentOptions::AddRef() {
    return ++count;
}

uint32_t CoreWebView2EnvironmentOptions::Release() {
    uint32_t left = --count;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT CoreWebView2EnvironmentOptions::copyOut(const WCHAR* value, LPWSTR* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (value == nullptr) {
        return S_OK;
    }
    size_t length = std::char_traits<WCHAR>::length(value);
    auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc((length + 1) * sizeof(WCHAR)));
    if (copy == nullptr) {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    std::copy(value, value + length + 1, copy);
    *out = copy;
    return S_OK;
}

HRESULT CoreWebView2EnvironmentOptions::store(LPCWSTR value, WCHAR** field) {
    CoTaskMemFree(*field);
    *field = nullptr;
    if (value == nullptr) {
        return S_OK;
    }
    return copyOut(value, field);
}

HRESULT CoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) {
    return copyOut(additionalBrowserArguments, value);
}

HRESULT CoreWebView2EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
    return store(value, &additionalBrowserArguments);
}

HRESULT CoreWebView2EnvironmentOptions::get_Language(LPWSTR* value) {
    return copyOut(language, value);
}

HRESULT CoreWebView2EnvironmentOptions::put_Language(LPCWSTR value) {
    return store(value, &language);
}

HRESULT CoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
    return copyOut(targetCompatibleBrowserVersion, value);
}

HRESULT CoreWebView2EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
    return store(value, &targetCompatibleBrowserVersion);
}

HRESULT CoreWebView2EnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
    if (allow == nullptr) {
        return E_POINTER;
    }
    *allow = allowSingleSignOnUsingOSPrimaryAccount;
    return S_OK;
}

HRESULT CoreWebView2EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
    allowSingleSignOnUsingOSPrimaryAccount = allow;
    return S_OK;
}

}  // namespace brelo

#include "compat/winrt/HresultError.h"

#include "compat/win32/Error.h"

namespace {
thread_local std::shared_ptr<IErrorInfo> currentErrorInfo;
}

HRESULT SetErrorInfo(uint32_t reserved, std::shared_ptr<IErrorInfo> info) {
    if (reserved != 0) {
        return E_INVALIDARG;
    }
    currentErrorInfo = std::move(info);
    return S_OK;
}

HRESULT GetErrorInfo(uint32_t reserved, std::shared_ptr<IErrorInfo>* info) {
    if (reserved != 0 || info == nullptr) {
        return E_INVALIDARG;
    }
    *info = std::move(currentErrorInfo);
    currentErrorInfo.reset();
    return *info ? S_OK : S_FALSE;
}

namespace winrt {

std::u16string hresult_error::message() const {
    if (info && !info->description.empty()) {
        return info->description;
    }
    std::u16string text = compat::win32::systemMessageText(static_cast<uint32_t>(value));
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\r' || text.back() == u'\n' || text.back() == u'\t')) {
        text.pop_back();
    }
    return text;
}

}  // namespace winrt

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "compat/winrt/HString.h"

// Error information a runtime call leaves on its thread (the platform's IErrorInfo).
struct IErrorInfo {
    std::u16string description;
};

// Makes info the calling thread's current error information; reserved must be 0.
HRESULT SetErrorInfo(uint32_t reserved, std::shared_ptr<IErrorInfo> info);
// Takes the calling thread's current error information (and clears it), as the platform does.
HRESULT GetErrorInfo(uint32_t reserved, std::shared_ptr<IErrorInfo>* info);

namespace winrt {

// A failed runtime call: an HRESULT with an optional restricted description.
class hresult_error {
public:
    explicit hresult_error(HRESULT code) : value(code) {}
    hresult_error(HRESULT code, std::u16string description)
        : value(code), info(std::make_shared<IErrorInfo>(IErrorInfo{std::move(description)})) {}

    HRESULT code() const { return value; }
    // The restricted description when there is one, else the system's text of the code
    // without trailing white space.
    std::u16string message() const;
    const std::shared_ptr<IErrorInfo>& errorInfo() const { return info; }

private:
    HRESULT value;
    std::shared_ptr<IErrorInfo> info;
};

}  // namespace winrt

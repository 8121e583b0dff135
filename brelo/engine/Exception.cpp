#include "brelo/engine/Exception.h"

#include <cinttypes>
#include <cstdio>

#include "brelo/engine/Backtrace.h"
#include "brelo/engine/ErrorUtil.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {
constexpr int kGdiplusOutOfMemory = 3;
}

Exception::Exception(uint64_t code, int32_t customCode, String message, String detail)
    : code(code), message(std::move(message)), detail(std::move(detail)), customCode(customCode),
      backtrace(Backtrace::getText()) {}

Exception::Exception(uint64_t code, String message) : Exception(code, 0, std::move(message), String()) {}

Exception::Exception(const std::exception& e)
    : Exception(kStandardException, 0, String::fromUtf8Text(e.what() != nullptr ? e.what() : ""), String()) {}

Exception Exception::fromErrno(int error, uint64_t code, String message) {
    if (message.empty()) {
        message = ErrorUtil::getStringFromErrno(error);
    }
    if (error == 12) {
        code = kOutOfMemory;
    } else if (ErrorUtil::isNoSpaceErrno(error)) {
        code = kStorageFull;
    }
    return Exception(code, std::move(message));
}

Exception Exception::fromWin32Error(uint32_t error, uint64_t code, String message) {
    if (message.empty()) {
        message = ErrorUtil::getStringFromWin32Error(error);
    }
    if (ErrorUtil::isStorageFullError(static_cast<int32_t>(error))) {
        code = kStorageFull;
    } else if (ErrorUtil::isOutOfMemoryError(static_cast<int32_t>(error))) {
        code = kOutOfMemory;
    }
    return Exception(code, std::move(message));
}

Exception Exception::fromHresultError(const winrt::hresult_error& error, uint64_t code, String message) {
    // Keep the error information current for the platform's own error reporting.
    if (error.errorInfo()) {
        SetErrorInfo(0, error.errorInfo());
    }
    if (message.empty()) {
        message = ErrorUtil::getStringFromHresultError(error);
    }
    int32_t value = error.code();
    if (ErrorUtil::isStorageFullError(value)) {
        code = kStorageFull;
    } else if (ErrorUtil::isOutOfMemoryError(value)) {
        code = kOutOfMemory;
    }
    return Exception(code, std::move(message));
}

Exception Exception::fromGdiplusStatus(int status, uint64_t code, String message) {
    if (status == kGdiplusOutOfMemory) {
        code = kOutOfMemory;
    }
    return Exception(code, std::move(message));
}

String Exception::toString() const {
    char digits[20];
    std::snprintf(digits, sizeof digits, "%016" PRIx64, code);
    String text = U"EXCEPTION CODE: 0x";
    text += String(digits);
    if (!message.empty()) {
        text += U" (";
        text += message;
        text += U")";
    }
    if (customCode != 0) {
        text += U" CUSTOM CODE: ";
        text += String::fromInt(customCode);
    }
    return text;
}

void Exception::appendMessage(String* out) const {
    if (out != nullptr && !message.empty()) {
        out->push_back(U'\n');
        *out += message;
    }
}

}  // namespace brelo

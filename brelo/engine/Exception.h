#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace winrt {
class hresult_error;
}

namespace brelo {

// The one exception type of the system. The high half of the code names the kind of
// failure (its high 16 bits the area), the low half carries a detail of that kind.
class Exception : public Object {
public:
    static constexpr uint64_t kStandardException = 0x0001000300000000ULL;
    static constexpr uint64_t kOutOfMemory = 0x0001000500000000ULL;
    static constexpr uint64_t kStorageFull = 0x1001002900000000ULL;

    Exception(uint64_t code, int32_t customCode, String message, String detail);
    Exception(uint64_t code, String message);
    explicit Exception(const std::exception& e);
    Exception(const Exception& other) = default;
    Exception& operator=(const Exception& other) = default;
    ~Exception() override = default;

    static Exception fromErrno(int error, uint64_t code, String message);
    static Exception fromWin32Error(uint32_t error, uint64_t code, String message);
    static Exception fromHresultError(const winrt::hresult_error& error, uint64_t code, String message);
    static Exception fromGdiplusStatus(int status, uint64_t code, String message);

    String toString() const override;
    void appendMessage(String* out) const;

    uint64_t getCode() const { return code; }
    int32_t getCustomCode() const { return customCode; }
    const String& getMessage() const { return message; }
    const String& getDetail() const { return detail; }
    const std::string& getBacktrace() const { return backtrace; }

private:
    uint64_t code = 0;
    String message;
    String detail;
    int32_t customCode = 0;
    std::string backtrace;
};

}  // namespace brelo

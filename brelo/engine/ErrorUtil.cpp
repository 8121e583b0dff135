#include "brelo/engine/ErrorUtil.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <iterator>

#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/engine/ErrorMessageLocalizer.h"
#include "compat/win32/Error.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

ErrorUtil::CustomMessageProvider ErrorUtil::customMessageProvider = nullptr;

namespace {

std::atomic<const ErrorMessageLocalizer*> messageLocalizer{nullptr};

}  // namespace

void ErrorUtil::setMessageLocalizer(const ErrorMessageLocalizer* localizer) {
    messageLocalizer.store(localizer, std::memory_order_release);
}

namespace {

constexpr int kNoSpaceErrno = 28;
constexpr uint32_t kInternetErrorFirst = 12000;
constexpr uint32_t kInternetErrorLast = 12175;
constexpr uint32_t kUserDefaultLanguage = 0x0400;

constexpr uint32_t kStorageFullErrors[] = {0x00000027, 0x00000070, 0x0000050F, 0x00002755, 0x00003CF4,
                                           0xC00D1BA3, 0x80100006, 0x80100028, 0x80030070, 0x80090023};
constexpr uint32_t kOutOfMemoryErrors[] = {0x00000008, 0x0000000E, 0x0000046A, 0x00001744, 0x80010101,
                                           0x8007000E, 0x8009000E, 0x80090300, 0x80093008, 0x80093106,
                                           0x80290105, 0x8029020C, 0xC0262100};

struct MessageRow {
    uint64_t code;
    const char32_t* key;
    bool passesDetail;
};

constexpr MessageRow kMessageRows[] = {
    {0x0001000100000000ULL, U"Brelo_Error_General_Invalid_Parameter", false},
    {0x0001000200000000ULL, U"Brelo_Error_General_Invalid_State", false},
    {0x0001000300000000ULL, U"Brelo_Error_General_Invalid_Memory", false},
    {0x0001000400000000ULL, U"Brelo_Error_General_Invalid_Memory", false},
    {0x0001000500000000ULL, U"Brelo_Error_General_Invalid_Memory", false},
    {0x0001001000000000ULL, U"Brelo_Error_General_Failed_Initialize", false},
    {0x1001000100000000ULL, U"Brelo_Error_File_Open", false},
    {0x1001000200000000ULL, U"Brelo_Error_File_No_Open", false},
    {0x1001000300000000ULL, U"Brelo_Error_File_Flush", false},
    {0x1001000400000000ULL, U"Brelo_Error_File_EOF", false},
    {0x1001002100000000ULL, U"Brelo_Error_File_Write", false},
    {0x1001002200000000ULL, U"Brelo_Error_File_Read", false},
    {0x1001002300000000ULL, U"Brelo_Error_File_Skip", false},
    {0x1001002400000000ULL, U"Brelo_Error_File_Delete", false},
    {0x1001002500000000ULL, U"Brelo_Error_File_Get_Info", false},
    {0x1001002600000000ULL, U"Brelo_Error_File_Create_Directory", false},
    {0x1001002700000000ULL, U"Brelo_Error_File_Move", false},
    {0x1001002800000000ULL, U"Brelo_Error_File_Not_Found", false},
    {0x1001002900000000ULL, U"Brelo_Error_File_Write_NoSpace", false},
    {0x1001002A00000000ULL, U"Brelo_Error_File_Delete_Directory", false},
    {0x1001002B00000000ULL, U"Brelo_Error_File_Truncate", false},
    {0x1001002C00000000ULL, U"Brelo_Error_File_Copy", false},
    {0x2001001000000000ULL, U"Brelo_Error_Data_Unicode", true},
    {0x2001001100000000ULL, U"Brelo_Error_Data_Utf8", true},
    {0x2001001200000000ULL, U"Brelo_Error_Data_Image", true},
    {0x2001001300000000ULL, U"Brelo_Error_Data_Font", true},
    {0x4001001000000000ULL, U"Brelo_Error_File_System_Get_Attr", true},
};

String withNumber(const String& text, const String& number) {
    String result = text;
    result += U" (";
    result += number;
    result += U")";
    return result;
}

}  // namespace

int ErrorUtil::getExitCode(uint64_t code) {
    return static_cast<int>(code >> 32);
}

String ErrorUtil::getStringFromErrno(int errorNumber) {
    const char* text = compat::win32::windowsErrnoText(errorNumber);
    String number = String::fromInt(errorNumber);
    if (text == nullptr) {
        // The Windows C runtime's text for every number it does not know.
        return withNumber(String(U"Unknown error"), number);
    }
    return withNumber(String(text), number);
}

bool ErrorUtil::isNoSpaceErrno(int errorNumber) {
    return errorNumber == kNoSpaceErrno;
}

String ErrorUtil::getStringFromSystemError(const std::system_error& error) {
    String number = String::fromInt(error.code().value());
    std::string message = error.code().message();
    if (message.empty()) {
        return number;
    }
    return withNumber(String::fromUtf8Text(message), number);
}

String ErrorUtil::formatWin32ErrorCode(int32_t error) {
    char buffer[24];
    if (error < 0) {
        std::snprintf(buffer, sizeof buffer, "0x%08" PRIx32, static_cast<uint32_t>(error));
    } else {
        std::snprintf(buffer, sizeof buffer, "%" PRIu32, static_cast<uint32_t>(error));
    }
    return String(buffer);
}

String ErrorUtil::getStringFromWin32Error(uint32_t error) {
    String codeText = formatWin32ErrorCode(static_cast<int32_t>(error));
    uint32_t number = error;
    if (static_cast<int32_t>(error) < 0 && ((error >> 16) & 0x1FFF) == 7) {
        number = error & 0xFFFF;
    }
    DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    const void* module = nullptr;
    DWORD messageId = error;
    if (number >= kInternetErrorFirst && number <= kInternetErrorLast) {
        // The internet functions' table is used only when that module is already loaded.
        module = GetModuleHandleW(u"wininet.dll");
        if (module == nullptr) {
            return codeText;
        }
        flags |= FORMAT_MESSAGE_FROM_HMODULE;
        messageId = number;
    } else {
        flags |= FORMAT_MESSAGE_FROM_SYSTEM;
    }
    char16_t* buffer = nullptr;
    FinallyScope releaseBuffer([&buffer] {
        if (buffer != nullptr) {
            LocalFree(buffer);
        }
    });
    DWORD length = FormatMessageW(flags, module, messageId, kUserDefaultLanguage,
                                  reinterpret_cast<char16_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        return codeText;
    }
    std::u16string text(buffer, length);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0) {
        text.resize(text.size() - 2);
    }
    return withNumber(String(text), codeText);
}

String ErrorUtil::getStringFromHresultError(const winrt::hresult_error& error) {
    if (error.errorInfo()) {
        SetErrorInfo(0, error.errorInfo());
    }
    String number = String::fromInt(error.code());
    String message(error.message());
    if (message.empty()) {
        return number;
    }
    return withNumber(message, number);
}

bool ErrorUtil::isStorageFullError(int32_t error) {
    return std::find(std::begin(kStorageFullErrors), std::end(kStorageFullErrors), static_cast<uint32_t>(error)) !=
           std::end(kStorageFullErrors);
}

bool ErrorUtil::isOutOfMemoryError(int32_t error) {
    return std::find(std::begin(kOutOfMemoryErrors), std::end(kOutOfMemoryErrors), static_cast<uint32_t>(error)) !=
           std::end(kOutOfMemoryErrors);
}

String ErrorUtil::getExceptionMessage(const Exception& e) {
    const uint64_t codeWithoutDetail = e.getCode() & 0xFFFFFFFF00000000ULL;
    const auto detail = static_cast<uint32_t>(e.getCode() & 0xFFFFFFFFULL);
    String text;
    if (customMessageProvider != nullptr) {
        text = customMessageProvider(codeWithoutDetail, detail);
    }
    if (text.empty()) {
        const MessageRow* row = nullptr;
        for (const MessageRow& candidate : kMessageRows) {
            if (candidate.code == codeWithoutDetail) {
                row = &candidate;
                break;
            }
        }
        if (row == nullptr) {
            char buffer[24];
            std::snprintf(buffer, sizeof buffer, "0x%016" PRIx64, codeWithoutDetail);
            text = String(buffer);
        } else {
            text = String(row->key);
            if (const ErrorMessageLocalizer* localizer = messageLocalizer.load(std::memory_order_acquire)) {
                text = localizer->localize(text);
                if (row->passesDetail) {
                    text = localizer->formatDetail(text, static_cast<int32_t>(detail));
                }
            }
        }
    }
    e.appendMessage(&text);
    return text;
}

}  // namespace brelo

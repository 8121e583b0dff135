#include "compat/win32/Error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

thread_local DWORD lastError = 0;

struct MessageEntry {
    uint32_t id;
    const char* text;
};

// English texts of the system message table for the errors this platform layer can
// raise or the system names. HRESULTs of the Win32 facility share their error's text.
constexpr MessageEntry kMessages[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {12, "The access code is invalid."},
    {13, "The data is invalid."},
    {14, "Not enough memory resources are available to complete this operation."},
    {15, "The system cannot find the drive specified."},
    {16, "The directory cannot be removed."},
    {17, "The system cannot move the file to a different disk drive."},
    {18, "There are no more files."},
    {19, "The media is write protected."},
    {21, "The device is not ready."},
    {23, "Data error (cyclic redundancy check)."},
    {25, "The drive cannot locate a specific area or track on the disk."},
    {29, "The system cannot write to the specified device."},
    {30, "The system cannot read from the specified device."},
    {31, "A device attached to the system is not functioning."},
    {32, "The process cannot access the file because it is being used by another process."},
    {33, "The process cannot access the file because another process has locked a portion of the file."},
    {38, "Reached the end of the file."},
    {39, "The disk is full."},
    {50, "The request is not supported."},
    {53, "The network path was not found."},
    {80, "The file exists."},
    {82, "The directory or file cannot be created."},
    {87, "The parameter is incorrect."},
    {109, "The pipe has been ended."},
    {110, "The system cannot open the device or file specified."},
    {111, "The file name is too long."},
    {112, "There is not enough space on the disk."},
    {122, "The data area passed to a system call is too small."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {126, "The specified module could not be found."},
    {127, "The specified procedure could not be found."},
    {145, "The directory is not empty."},
    {158, "The segment is already unlocked."},
    {161, "The specified path is invalid."},
    {183, "Cannot create a file when that file already exists."},
    {234, "More data is available."},
    {206, "The filename or extension is too long."},
    {267, "The directory name is invalid."},
    {317, "The system cannot find message text for message number 0x%1 in the message file for %2."},
    {1004, "Invalid flags."},
    {1114, "A dynamic link library (DLL) initialization routine failed."},
    {1167, "The device is not connected."},
    {1168, "Element not found."},
    {1223, "The operation was canceled by the user."},
    {1400, "Invalid window handle."},
    {1418, "Thread does not have a clipboard open."},
    {1407, "Cannot find window class."},
    {1410, "Class already exists."},
    {1411, "Class does not exist."},
    {1412, "Class still has open windows."},
    {1460, "This operation returned because the timeout period expired."},
    {1784, "The supplied user buffer is not valid for the requested operation."},
    {1812, "The specified image file did not contain a resource section."},
    {1813, "The specified resource type cannot be found in the image file."},
    {1814, "The specified resource name cannot be found in the image file."},
    {0x80004001, "Not implemented"},
    {0x80004002, "No such interface supported"},
    {0x80004003, "Invalid pointer"},
    {0x80004004, "Operation aborted"},
    {0x80004005, "Unspecified error"},
    {0x8000FFFF, "Catastrophic failure"},
    {0x800704C7, "The operation was canceled by the user."},
    {0x80040154, "Class not registered"},
    {0x80040110, "Class does not support aggregation (or class object is remote)"},
};

}  // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD error) {
    lastError = error;
}

namespace compat::win32 {

std::u16string systemMessageText(uint32_t messageId) {
    uint32_t lookup = messageId;
    // HRESULTs of the Win32 facility carry the Win32 error in their low 16 bits.
    if ((messageId & 0x80000000u) != 0 && ((messageId >> 16) & 0x1FFF) == 7) {
        lookup = messageId & 0xFFFF;
    }
    for (const MessageEntry& entry : kMessages) {
        if (entry.id == lookup) {
            std::u16string text;
            for (const char* c = entry.text; *c != '\0'; ++c) {
                text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
            }
            text += u"\r\n";
            return text;
        }
    }
    return std::u16string();
}

int windowsErrno(int linuxErrno) {
    // Numbers 1 to 34 agree; the rest of the Windows C runtime numbering follows.
    static const std::unordered_map<int, int> kMap = {
        {EDEADLK, 36}, {ENAMETOOLONG, 38}, {ENOLCK, 39}, {ENOSYS, 40}, {ENOTEMPTY, 41}, {EILSEQ, 42},
        {EADDRINUSE, 100}, {ECONNREFUSED, 107}, {ECONNRESET, 108}, {EEXIST, 17}, {ETIMEDOUT, 138},
        {EOVERFLOW, 132}, {ENOTSUP, 129}, {ELOOP, 114}, {ECANCELED, 105},
    };
    if (linuxErrno >= 0 && linuxErrno <= 34) {
        return linuxErrno;
    }
    auto found = kMap.find(linuxErrno);
    return found != kMap.end() ? found->second : linuxErrno;
}

const char* windowsErrnoText(int number) {
    static const std::unordered_map<int, const char*> kTexts = {
        {0, "No error"},
        {1, "Operation not permitted"},
        {2, "No such file or directory"},
        {3, "No such process"},
        {4, "Interrupted function call"},
        {5, "Input/output error"},
        {6, "No such device or address"},
        {7, "Arg list too long"},
        {8, "Exec format error"},
        {9, "Bad file descriptor"},
        {10, "No child processes"},
        {11, "Resource temporarily unavailable"},
        {12, "Not enough space"},
        {13, "Permission denied"},
        {14, "Bad address"},
        {16, "Resource device"},
        {17, "File exists"},
        {18, "Improper link"},
        {19, "No such device"},
        {20, "Not a directory"},
        {21, "Is a directory"},
        {22, "Invalid argument"},
        {23, "Too many open files in system"},
        {24, "Too many open files"},
        {25, "Inappropriate I/O control operation"},
        {27, "File too large"},
        {28, "No space left on device"},
        {29, "Invalid seek"},
        {30, "Read-only file system"},
        {31, "Too many links"},
        {32, "Broken pipe"},
        {33, "Domain error"},
        {34, "Result too large"},
        {36, "Resource deadlock avoided"},
        {38, "Filename too long"},
        {39, "No locks available"},
        {40, "Function not implemented"},
        {41, "Directory not empty"},
        {42, "Illegal byte sequence"},
    };
    auto found = kTexts.find(number);
    return found != kTexts.end() ? found->second : nullptr;
}

}  // namespace compat::win32

DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char16_t* buffer,
                     DWORD size, void* arguments) {
    (void)languageId;
    (void)size;
    (void)arguments;
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) == 0 || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if ((flags & FORMAT_MESSAGE_FROM_HMODULE) != 0 && source == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // No module of the system's optional message tables is ever loaded here.
    std::u16string text = (flags & FORMAT_MESSAGE_FROM_HMODULE) != 0 ? std::u16string()
                                                                        : compat::win32::systemMessageText(messageId);
    if (text.empty()) {
        SetLastError(317);  // ERROR_MR_MID_NOT_FOUND
        return 0;
    }
    auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (copy == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    *reinterpret_cast<char16_t**>(buffer) = copy;
    return static_cast<DWORD>(text.size());
}

HLOCAL LocalFree(HLOCAL memory) {
    std::free(memory);
    return nullptr;
}

HMODULE GetModuleHandleW(const char16_t* moduleName) {
    // The native layer is part of every process; its exports are looked up by name
    // (GetProcAddress in Module.h).
    if (moduleName != nullptr && compat::win32::isNativeLayerModule(moduleName)) {
        return compat::win32::nativeLayerModule();
    }
    SetLastError(126);
    return nullptr;
}

#pragma once

#include <cstdint>

// Start-up and shut-down of the GDI+ library: each successful start-up hands out a token
// that one shut-down releases.

using ULONG_PTR = uintptr_t;

namespace Gdiplus {

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

using DebugEventProc = void (*)(int level, char* message);

struct GdiplusStartupInput {
    uint32_t GdiplusVersion = 1;
    DebugEventProc DebugEventCallback = nullptr;
    int SuppressBackgroundThread = 0;
    int SuppressExternalCodecs = 0;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Versions 1 to 3 are served; output is needed only when the background thread is suppressed.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Releases a token of GdiplusStartup; an unknown token is ignored.
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

namespace compat::gdiplus {

// Tokens handed out and not yet shut down.
int getActiveStartupCount();
// Test control: while status is not Ok, GdiplusStartup fails with it.
void setStartupFailure(Gdiplus::Status status);

}  // namespace compat::gdiplus
